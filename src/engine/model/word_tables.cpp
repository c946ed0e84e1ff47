/*
 * Builds and reads the three word tables: single characters, strings and runs between delimiters,
 * each with a placeholder in slot 0. Text is turned into a key by starting from the first
 * character's key in the character map and following the string pair map one character at a time.
 * A new bound word takes the slot after the last one used and gets a key derived from that slot.
 * It enters its (left, right) pair in its table's pair map unless the caller enters it later. Word
 * text is made as UTF-16, changed by mode, then appended as code page 932.
 */
#include "engine/model/word_tables.h"

#include <algorithm>
#include <climits>
#include <type_traits>

#include "engine/model/defines.h"
#include "engine/model/linkage_common.h"
#include "foundation/text_helpers.h"
#include "platform/code_page.h"

namespace tavrik {

// The 65536 keys, one per UTF-16 unit, are allocated at the first call and start at zero. m_cnt
// counts nonzero slots: only a change from 0 to nonzero or back moves it, so replacing one key
// with another, or setting 0 twice, leaves it as it was.
void Wchar_map::Set(char16_t lk_WCHAR, int lk_no_key) {
    if (m_p_keys == nullptr) m_p_keys = std::make_unique<int[]>(65536);
    int& wkl_key = m_p_keys[lk_WCHAR];
    if (wkl_key == 0 && lk_no_key != 0) ++m_cnt;
    if (wkl_key != 0 && lk_no_key == 0) --m_cnt;
    wkl_key = lk_no_key;
}

void Word_tables::Create_empty_tables(int lk_8_limit_Table_Link_1_Word, int lk_9_limit_Table_Link_2_Word,
                                      int lk_13_limit_Table_Link_2_Word_Kugirimojikan) {
    // The refer-to lists are indexed by slot, so they are emptied before the tables they index are
    // replaced.
    Clear_refer_to();
    m_p_table_Link_1_Word = Make_table<Link_1_Word>(
        "Link_1_Word Array", lk_8_limit_Table_Link_1_Word,
        " Main画面の　文字 テーブル上限値 を増加してください"_sj, " 文字　Table 作成　失敗 "_sj,
        "T_Array_Save<Link_1_Word >(_T(\"Link_1_Word Array\"), lk_8_limit_Table_Link_1_Word)");
    m_p_table_Link_2_Word = Make_table<Link_2_Word>(
        "Link_2_Word Array", lk_9_limit_Table_Link_2_Word,
        " Main画面の　文字列 テーブル上限値 を増加してください"_sj, " 文字列　Table 作成　失敗 "_sj,
        "T_Array_Save <Link_2_Word >(_T(\"Link_2_Word Array\"), lk_9_limit_Table_Link_2_Word)");
    m_p_table_Link_2_Word_Kugirimojikan =
        Make_table<Link_Run>("Link_2_Word Array", lk_13_limit_Table_Link_2_Word_Kugirimojikan,
                             " Main画面の　文字列(区切り文字間) テーブル上限値 を増加してください"_sj,
                             " 文字列　Table 作成　失敗 "_sj,
                             "T_Array_Save <Link_2_Word >(_T(\"Link_2_Word Array\"), "
                             "lk_13_limit_Table_Link_2_Word_Kugirimojikan)");
    // On the command line the report of a full table names its key; slots cost nothing until they are
    // used, so the largest capacity is the one to try.
    const auto Note_full = [](const char* lk_key, int lk_limit, Table_limit lk_range) {
        return Note_ini_range(lk_key, lk_limit, lk_range.m_min, lk_range.m_max, lk_range.m_max);
    };
    m_p_table_Link_1_Word->m_note_full =
        Note_full("LimitTCHAR", lk_8_limit_Table_Link_1_Word, kLimit_table_single);
    m_p_table_Link_2_Word->m_note_full =
        Note_full("LimitLink", lk_9_limit_Table_Link_2_Word, kLimit_table_strings);
    m_p_table_Link_2_Word_Kugirimojikan->m_note_full =
        Note_full("LimitLinkKugrikan", lk_13_limit_Table_Link_2_Word_Kugirimojikan, kLimit_table_strings);

    // Slot 0 of every table holds a placeholder, so that no real word gets key 0. Its key has no low
    // 31 bits and its parts are 0: it is never printed, mapped or given a text.
    Link_1_Word wkl_placeholder_1;
    wkl_placeholder_1.m_no_key = INT_MIN;
    m_p_table_Link_1_Word->Add(wkl_placeholder_1, 1);
    const Link_2_Word wkl_placeholder_2;
    m_p_table_Link_2_Word->Add(wkl_placeholder_2, 1);
    m_p_table_Link_2_Word_Kugirimojikan->Add(Link_Run(), 1);
}

int Word_tables::Return_no_word_from_text(std::u16string_view lk_1_text) const {
    if (lk_1_text.empty()) return 0;
    // A one-character text answers its character's key directly, 0 when unregistered. For longer
    // text each further character's key is bound onto the key so far: with a→-1, b→-2, c→-3,
    // Find_bound(-1,-2) gives the key of (ab), say 7, then Find_bound(7,-3) gives ((ab)c). An
    // unregistered character answers 0 at once; a missing pair turns the key to 0 and ends the
    // loop.
    int wkl_no_key = m_map_no_key_wchar.Find(lk_1_text[0]);
    for (std::size_t wkl_i = 1; wkl_i < lk_1_text.size() && wkl_no_key != 0; ++wkl_i) {
        const int wkl_no_key_char = m_map_no_key_wchar.Find(lk_1_text[wkl_i]);
        if (wkl_no_key_char == 0) return 0;
        wkl_no_key = Find_bound(wkl_no_key, wkl_no_key_char);
    }
    return wkl_no_key;
}

void Word_tables::Return_word_text_wide(const Link_Entry_Basis& lk_1_word, int lk_2_mode,
                                        std::u16string& lk_3_text) const {
    // The text is built in its own buffer because the mode loop below reads it while writing
    // lk_3_text; for modes other than 1 and 2 that buffer is simply moved in.
    std::u16string wkl_text;
    lk_1_word.Return_word_wide(0, wkl_text, *this);
    lk_3_text.clear();
    if (lk_2_mode != 1 && lk_2_mode != 2) {
        lk_3_text = std::move(wkl_text);
        return;
    }
    lk_3_text.reserve(wkl_text.size());
    for (const char16_t wkl_char : wkl_text) {
        if (lk_2_mode == 1) {
            lk_3_text += Mode_1_unit(wkl_char);
            continue;
        }
        // Mode 2 only: each of the four control units becomes two units, so "a", TAB, "b" (3
        // units) becomes a, backslash, t, b (4 units).
        switch (wkl_char) {
            case u'\n':
                lk_3_text += u"\\n";
                break;
            case u'\r':
                lk_3_text += u"\\r";
                break;
            case u'\f':
                lk_3_text += u"\\f";
                break;
            case u'\t':
                lk_3_text += u"\\t";
                break;
            default:
                lk_3_text += wkl_char;
        }
    }
}

void Word_tables::Return_word_text(const Link_Entry_Basis& lk_1_word, int lk_2_mode,
                                   std::string& lk_3_text) const {
    lk_3_text.clear();
    Append_word_text(lk_1_word, lk_2_mode, lk_3_text);
}

void Word_tables::Append_word_text(const Link_Entry_Basis& lk_1_word, int lk_2_mode,
                                   std::string& lk_3_text) const {
    // One buffer per thread, kept between calls: no allocation once it has grown.
    thread_local std::u16string tl_text;
    tl_text.clear();
    // Mode 2 lengthens the text with escapes, so it goes through Return_word_text_wide; modes 0
    // and 1 read the word straight into the buffer.
    if (lk_2_mode == 2) {
        Return_word_text_wide(lk_1_word, lk_2_mode, tl_text);
    } else {
        lk_1_word.Return_word_wide(0, tl_text, *this);
        // Mode 1 only swaps units one for one.
        if (lk_2_mode == 1) std::transform(tl_text.begin(), tl_text.end(), tl_text.begin(), Mode_1_unit);
    }
    // The UTF-16 text becomes code page 932 only here, appended after whatever lk_3_text already
    // holds.
    Append_cp932(lk_3_text, tl_text);
}

int Word_tables::Make_Link_2_Word__map_2int(int lk_1_no_word_left, int lk_2_no_word_right,
                                            int lk_3_kind_table, std::uint32_t lk_4_hindo, int lk_5_bits) {
    // Any kind other than kTable_kugiri, not only kTable_string, goes to the string table and its
    // map.
    return lk_3_kind_table == kTable_kugiri
               ? Make_bound(*m_p_table_Link_2_Word_Kugirimojikan, &m_map_no_key_2int_kugiri, Parts_of_runs(),
                            lk_1_no_word_left, lk_2_no_word_right, lk_4_hindo, lk_5_bits)
               : Make_bound(*m_p_table_Link_2_Word, &m_map_no_key_2int, Parts_of_strings(), lk_1_no_word_left,
                            lk_2_no_word_right, lk_4_hindo, lk_5_bits);
}

int Word_tables::Make_run_unmapped(int lk_1_no_word_left, int lk_2_no_word_right, std::uint32_t lk_4_hindo,
                                   int lk_5_bits) {
    return Make_bound(*m_p_table_Link_2_Word_Kugirimojikan, nullptr, Parts_of_runs(), lk_1_no_word_left,
                      lk_2_no_word_right, lk_4_hindo, lk_5_bits);
}

int Word_tables::Make_string_unmapped(int lk_1_no_word_left, int lk_2_no_word_right, std::uint32_t lk_4_hindo,
                                      int lk_5_bits) {
    return Make_bound(*m_p_table_Link_2_Word, nullptr, Parts_of_strings(), lk_1_no_word_left,
                      lk_2_no_word_right, lk_4_hindo, lk_5_bits);
}

void Word_tables::Map_strings_from(int lk_index_first) {
    Map_pairs_of(*m_p_table_Link_2_Word, lk_index_first, m_map_no_key_2int, Parts_of_strings());
}

template <class T, class Parts_of>
int Word_tables::Make_bound(T_Array_Save<T>& lk_table, Pair_map* lk_p_map, const Parts_of& lk_parts_of,
                            int lk_1_no_word_left, int lk_2_no_word_right, std::uint32_t lk_4_hindo,
                            int lk_5_bits) {
    // True for the runs table: it picks the limit checked, the key form (Key_between rather than
    // Key_string) and whether the left part may be any entry.
    constexpr bool kRuns = std::is_same_v<T, Link_Run>;
    // The next slot, not the count of slots in use: a slot loaded from a dictionary may hold a word
    // without this run's frequency, and a key taken from the count would then name a slot in use.
    const int wkl_index = lk_table.m_index_last + 1;
    if (!kRuns && wkl_index == INT_MAX) {
        Report_end(Form_named_int(Report_site{"No_Char_Control::Make_Link_2_Word__map_2int"},
                                  "文字列番号　上限値に達した為　処理　終了"_sj, "wkl_index", wkl_index));
    }
    // Runs reach their limit kKey_offset_between slots sooner than strings.
    if (kRuns && wkl_index == INT_MAX - kKey_offset_between) {
        Report_end(Form_named_int(Report_site{"No_Char_Control::Make_Link_2_Word__map_2int"},
                                  "文字列番号(区切文字間)　上限値に達した為　処理　終了"_sj, "wkl_index",
                                  wkl_index));
    }
    const int wkl_no_key = kRuns ? Key_between(wkl_index) : Key_string(wkl_index);
    // A run's left part may be a shorter run; a string's parts are words.
    const Link_Entry_Basis& wkl_left =
        kRuns ? *Return_p_entry(lk_1_no_word_left) : *Return_p_word(lk_1_no_word_left);
    const Link_Word_Basis& wkl_right = *Return_p_word(lk_2_no_word_right);

    // The key length is the sum of the parts': a left part of length 2 and a right part of 1 give
    // 3. The attribute keeps only the kKind_mask bits of either part, joined by OR, plus
    // lk_5_bits.
    const int wkl_len_key = wkl_left.Ref_T_len_key() + wkl_right.Ref_T_len_key();
    const int wkl_attribute_word =
        ((wkl_left.m_attribute_word | wkl_right.m_attribute_word) & kKind_mask) | lk_5_bits;
    // Add_default answers null when the table is full; nothing is then filled in or mapped, and 0
    // is returned.
    T* wkl_p_word = lk_table.Add_default(lk_4_hindo);
    if (wkl_p_word == nullptr) return 0;
    wkl_p_word->m_no_key = wkl_no_key;
    wkl_p_word->m_no_word_left = lk_1_no_word_left;
    wkl_p_word->m_no_word_right = lk_2_no_word_right;
    wkl_p_word->m_T_len_key = wkl_len_key;
    wkl_p_word->m_attribute_word = wkl_attribute_word;
    wkl_p_word->m_flg_error = 2;
    // With no map, as in the unmapped variants, Find_bound and Find_run cannot find the pair until
    // the caller enters it.
    if (lk_p_map != nullptr) lk_p_map->Set(lk_1_no_word_left, lk_2_no_word_right, wkl_no_key, lk_parts_of);
    return wkl_no_key;
}

}  // namespace tavrik
