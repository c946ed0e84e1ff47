/*
 * Implements the entries of the word tables: single-character words, bound words made of a left
 * and a right key, and runs of words. It covers their copying, their reading and writing as
 * version-3 dictionary records, the tests that decide whether an entry is printed under a
 * selection, and building an entry's text by walking its left and right keys through Word_tables.
 * Each read and write path handles its fields in one fixed order, so one routine serves both
 * directions. A word's optional lists live in a Word_lists object that is allocated only when
 * something is written into it.
 */
#include "engine/model/link_word.h"

#include <algorithm>
#include <cstdint>

#include "engine/model/defines.h"
#include "engine/model/word_tables.h"
#include "foundation/error_report.h"
#include "foundation/record_file.h"
#include "platform/code_page.h"

namespace tavrik {
namespace {

// The placeholders' keys (0 and 0x80000000) are the only ones with no low 31 bits.
bool Is_placeholder_key(int lk_no_key) {
    // The mask keeps the low 31 bits. Key 0 and INT32_MIN both give 0, while a key such as -5 or 7
    // gives a non-zero value and is not treated as a placeholder.
    return (static_cast<std::uint32_t>(lk_no_key) & 0x7FFFFFFFu) == 0;
}

// Selection bits of Hantei_print.
constexpr int kSelect_in_out = 1;  // the dictionary is used IN/OUT
constexpr int kSelect_ruikei = 2;  // cumulative output
constexpr int kSelect_full = 4;    // full display

// Smallest size of one Int_pair record in a file (no class header).
constexpr std::uint64_t kBytes_int_pair = 16;
// The highest use counter of a document pair a dictionary may hold.
constexpr std::uint32_t kLimit_cnt_add_read = INT32_MAX;

// A dictionary made before version 3 of the records: the user must build it again.
[[noreturn]] void Report_old_dictionary(const char* lk_function, int lk_1_no_version) {
    // Report_end ends the process, so the [[noreturn]] declaration holds and callers need no path
    // after this call.
    Report_end(Form_named_int(Report_site(lk_function),
                              "DictionaryのVersionは、3のみ対応。再度Dictionaryを作成してくだとさい。　"
                              "現在のDictionaryの Versionは:"_sj,
                              "lk_1_no_version", lk_1_no_version));
}

// The head of a bound word's record (class header "class Link_2_Word" version 3): left key, right key,
// length. Version-1 and -2 records end the process asking for a new dictionary.
void Read_Write_bound_head(int lk_1_direction, File0_Class& lk_2_file, int& lk_3_no_word_left,
                           int& lk_4_no_word_right, int& lk_5_len_key) {
    // The version comes from the class header of the record and is compared with ms_version_io
    // below. Versions 1 and 2 are refused, and so is any other version that differs from it.
    const int wkl_version_io_work =
        lk_2_file.Get_no_version(lk_1_direction, Link_2_Word::ms_name_class, Link_2_Word::ms_version_io);
    if (wkl_version_io_work == 1 || wkl_version_io_work == 2) {
        // The two keys of an old record are still read before the process ends.
        lk_2_file.Read_Write_int(lk_1_direction, lk_3_no_word_left, "m_no_word_left");
        lk_2_file.Read_Write_int(lk_1_direction, lk_4_no_word_right, "m_no_word_right");
        Report_old_dictionary("Link_2_Word::Read_Write", wkl_version_io_work);
    }
    // Any version other than the current one, for example 0 or 4, ends the process with that
    // number in the message.
    if (wkl_version_io_work != Link_2_Word::ms_version_io) {
        Report_end(Form_named_int(Report_site("Link_2_Word::Read_Write"),
                                  " Link_2_Word Read_Write wkl_version_io_work no エラー   "_sj,
                                  "wkl_version_io_work", wkl_version_io_work));
    }
    // The order is left key, right key, then length. A read and a write use this same order, so
    // one routine serves both directions.
    lk_2_file.Read_Write_int(lk_1_direction, lk_3_no_word_left, "m_no_word_left");
    lk_2_file.Read_Write_int(lk_1_direction, lk_4_no_word_right, "m_no_word_right");
    lk_2_file.Read_Write_int(lk_1_direction, lk_5_len_key, "m_T_len_key");
}

// A cumulative selection is only made with the IN/OUT dictionary; anything else ends the process.
void Check_select_ruikei(int lk_select) {
    // Only bits 1 and 2 are looked at. A select of 2 or 6 gives 2 and ends the process. A select
    // of 0, 1 or 3 returns without error.
    if ((lk_select & (kSelect_in_out | kSelect_ruikei)) != kSelect_ruikei) return;
    Report_end(Form_message(Report_site("Link_2_Word::Hantei_print"),
                            " Accum 指定にかかわらず　Dictionary IN/OUTでない　Error"_sj),
               Show_log::kYes);
}

}  // namespace

void Report_no_word_zero() {
    Report_end(Form_named_int(Report_site("Link_Word_Basis::Change_No_to_Address"),
                              " Link_Word_Basis lk_2_no_word = 0 エラー   "_sj, "lk_2_no_word", 0));
}

void Report_run_as_word(int lk_no_key) {
    Report_end(Form_named_int(Report_site("Word_tables::Return_p_word"),
                              " Program logic error , the key of a run of words given for a word ",
                              "lk_no_key", lk_no_key));
}

// This is the single empty Word_lists instance defined for the class.
const Word_lists Word_lists::ms_empty{};

Link_Entry_Basis::Link_Entry_Basis(const Link_Entry_Basis& lk_other)
    : Class0_Basis(lk_other), m_attribute_word(lk_other.m_attribute_word), m_no_key(lk_other.m_no_key) {
    // The document pairs are copied with Copy_from after the base and the plain fields are set.
    m_T_list_no_file_bunsyou.Copy_from(lk_other.m_T_list_no_file_bunsyou);
}

Link_Entry_Basis& Link_Entry_Basis::operator=(const Link_Entry_Basis& lk_other) {
    if (this == &lk_other) return *this;
    Class0_Basis::operator=(lk_other);
    m_T_list_no_file_bunsyou.Copy_from(lk_other.m_T_list_no_file_bunsyou);
    m_attribute_word = lk_other.m_attribute_word;
    m_no_key = lk_other.m_no_key;
    return *this;
}

Link_Word_Basis::Link_Word_Basis(const Link_Word_Basis& lk_other)
    : Link_Entry_Basis(lk_other),
      m_hindo_ruikei_2(lk_other.m_hindo_ruikei_2),
      m_hindo_konkai_2(lk_other.m_hindo_konkai_2) {
    // Lists are allocated only when the source has them. A copy of a word without lists stays
    // without an allocation.
    if (lk_other.m_p_lists != nullptr) Edit_lists() = *lk_other.m_p_lists;
}

Link_Word_Basis& Link_Word_Basis::operator=(const Link_Word_Basis& lk_other) {
    if (this == &lk_other) return *this;
    Link_Entry_Basis::operator=(lk_other);
    // If the source has lists, its lists are copied into this word's own, allocating them if
    // needed. If it has none, this word's lists are emptied, but the Word_lists object is kept
    // rather than freed.
    if (lk_other.m_p_lists != nullptr) {
        Edit_lists() = *lk_other.m_p_lists;
    } else if (m_p_lists != nullptr) {
        m_p_lists->Clear_lists();
    }
    m_hindo_ruikei_2 = lk_other.m_hindo_ruikei_2;
    m_hindo_konkai_2 = lk_other.m_hindo_konkai_2;
    return *this;
}

int Link_Entry_Basis::Hantei_print(int lk_select) const {
    // The test compares lk_select with kSelect_ruikei exactly. A select of 2 with m_cnt_add 0
    // returns 1, but a select of 6 (cumulative and full) with the same count returns 0.
    if (Is_placeholder_key(m_no_key) || (lk_select == kSelect_ruikei && m_cnt_add == 0)) return 1;
    return 0;
}

void Link_Entry_Basis::Set_T_len_key(int /*lk_1_len_key*/) {
    // The base class holds no length. Any entry type that is asked for one must override this, or
    // the process ends here.
    Report_end(Form_message(Report_site("Link_Word_Basis::Set_T_len_key"),
                            " Link_Word_Basis Set_T_len_key 派生クラスが作成されていない エラー   "_sj),
               Show_log::kYes);
}

int Link_Entry_Basis::Ref_T_len_key() const {
    Report_end(Form_message(Report_site("Link_Word_Basis::Ref_T_len_key"),
                            " Link_Word_Basis Ref_T_len_key 派生クラスが作成されていない エラー   "_sj),
               Show_log::kYes);
}

void Link_Word_Basis::Sub_hindo_konkai_2(Word_tables& lk_1_tables) {
    // Only keys two or more characters long hold this count. Single characters return at once,
    // which ends the recursion.
    if (Ref_T_len_key() < 2) return;
    --m_hindo_konkai_2;
    // Only bound words are two characters or longer.
    const auto& wkl_self = static_cast<const Link_2_Word&>(*this);
    // First the right part and then the left part are walked. For "abc" built from "ab" and "c",
    // the count drops for "abc" and for "ab". The parts "a", "b" and "c" are not visited, since
    // each is one character.
    Link_Word_Basis* wkl_p_right = lk_1_tables.Return_p_word(wkl_self.m_no_word_right);
    if (wkl_p_right->Ref_T_len_key() >= 2) wkl_p_right->Sub_hindo_konkai_2(lk_1_tables);
    Link_Word_Basis* wkl_p_left = lk_1_tables.Return_p_word(wkl_self.m_no_word_left);
    if (wkl_p_left->Ref_T_len_key() >= 2) wkl_p_left->Sub_hindo_konkai_2(lk_1_tables);
}

std::u16string Link_Entry_Basis::Ref_Update_T_wstring(int /*lk_1_function*/, Word_tables& /*lk_2_tables*/) {
    Report_end(Form_message(Report_site("Link_Word_Basis::Ref_Update_T_wstring"),
                            " Link_Word_Basis Ref_Update_T_wstring logic エラー   "_sj),
               Show_log::kYes);
}

Word_lists& Link_Word_Basis::Edit_lists() {
    // The lists are allocated with nothrow on first use, and a failed allocation ends the process.
    // Read-only paths never allocate them.
    if (m_p_lists == nullptr) {
        m_p_lists.reset(new (std::nothrow) Word_lists);
        if (m_p_lists == nullptr) {
            Report_end(Form_named_int(Report_site("Link_Word_Basis::Edit_lists"), "  memory get error  ",
                                      "sizeof(Word_lists)", static_cast<int>(sizeof(Word_lists))));
        }
    }
    return *m_p_lists;
}

void Link_Entry_Basis::Return_word_wide(int lk_1_function, std::u16string& /*lk_2_text*/,
                                        const Word_tables& /*lk_3_tables*/) const {
    Report_end(Form_named_int(Report_site("Link_Word_Basis::Return_word_wide"),
                              " Link_Word_Basis Return_word_wide logic エラー   "_sj, "lk_1_function",
                              lk_1_function));
}

void Link_Entry_Basis::Read_Write_counts(int lk_1_direction, File0_Class& lk_2_file) {
    // The key and both counters are read or written in this order, which every entry record
    // shares.
    lk_2_file.Read_Write_int(lk_1_direction, m_no_key, "m_no_key");
    lk_2_file.Read_Write_int(lk_1_direction, m_cnt_add, "m_cnt_add");
    lk_2_file.Read_Write_int(lk_1_direction, m_cnt_used, "m_cnt_used");
}

void Link_Entry_Basis::Read_Write_documents(int lk_1_direction, File0_Class& lk_2_file) {
    // Writing goes through Write_documents, which puts the same fields in the same order as the
    // read below.
    if (lk_1_direction != kDirection_read) {
        Write_documents(lk_2_file);
        return;
    }
    lk_2_file.Read_Write_int(lk_1_direction, m_attribute_word, "m_attribute_word");
    std::int32_t wkl_cnt_pair = 0;
    lk_2_file.Read_Write_int(lk_1_direction, wkl_cnt_pair, "m_T_list_no_file_bunsyou.size()");
    // Each pair takes at least 16 bytes, so the count is checked against the bytes left in the
    // file before any pair is read.
    lk_2_file.Check_count_left(wkl_cnt_pair, 0, kBytes_int_pair, "m_T_list_no_file_bunsyou.size()",
                               "Link_Word_Basis::Read_Write_word");
    // The list is emptied first, so reading into an entry that was already filled does not merge
    // old pairs with new ones.
    m_T_list_no_file_bunsyou.Clear();
    for (int wkl_i = 0; wkl_i < wkl_cnt_pair; ++wkl_i) {
        Int_pair wkl_record;
        wkl_record.Read_Write(lk_1_direction, lk_2_file);
        // A use counter counts the operations on its pair (occurrences, copies): no run writes one near the
        // limit, and one there could not count the uses this read and the run after it add.
        if (wkl_record.m_cnt_add > kLimit_cnt_add_read) {
            lk_2_file.Report_damaged(
                "Link_Word_Basis::Read_Write_word",
                "m_T_list_no_file_bunsyou m_cnt_add : " + std::to_string(wkl_record.m_cnt_add));
        }
        // Add_T counts the copy, as the list did when the Windows program read the record.
        m_T_list_no_file_bunsyou.Add_T(wkl_record);
    }
}

void Link_Entry_Basis::Write_documents(File0_Class& lk_2_file) const {
    const int wkl_cnt_pair = m_T_list_no_file_bunsyou.size();
    // The attribute and the count are written as two plain integers, matching the two
    // Read_Write_int reads of the read path.
    const std::uint32_t wkl_head[2] = {static_cast<std::uint32_t>(m_attribute_word),
                                       static_cast<std::uint32_t>(wkl_cnt_pair)};
    lk_2_file.Write_ints(wkl_head, 2);
    if (wkl_cnt_pair == 0) return;
    // The pairs are Int_pair records: the class header goes before the first one the first time one is
    // written, then each is its four integers.
    lk_2_file.Get_no_version(kDirection_write, Int_pair::ms_name_class, Int_pair::ms_version_io);
    // Pairs are written 64 at a time, 256 integers in a stack buffer. For 150 pairs the batches
    // hold 64, 64 and 22 pairs.
    constexpr int kPairs_batch = 64;
    std::uint32_t wkl_values[4 * kPairs_batch];
    auto wkl_it = m_T_list_no_file_bunsyou.begin();
    for (int wkl_first = 0; wkl_first < wkl_cnt_pair; wkl_first += kPairs_batch) {
        const int wkl_cnt = std::min(kPairs_batch, wkl_cnt_pair - wkl_first);
        // A single iterator runs across all batches, so each pair is visited exactly once and in
        // list order.
        for (int wkl_i = 0; wkl_i < wkl_cnt; ++wkl_i, ++wkl_it) {
            const Document_pair& wkl_pair = *wkl_it;
            wkl_values[4 * wkl_i] = static_cast<std::uint32_t>(wkl_pair.m_int_1);
            wkl_values[4 * wkl_i + 1] = static_cast<std::uint32_t>(wkl_pair.m_int_2);
            wkl_values[4 * wkl_i + 2] = wkl_pair.m_cnt_add;
            wkl_values[4 * wkl_i + 3] = wkl_pair.m_cnt_used;
        }
        lk_2_file.Write_ints(wkl_values, 4 * static_cast<std::size_t>(wkl_cnt));
    }
}

void Link_Word_Basis::Read_Write_word(int lk_1_direction, File0_Class& lk_2_file) {
    Read_Write_counts(lk_1_direction, lk_2_file);
    // When writing, this is the real list size. When reading, it is overwritten by the count in
    // the file.
    std::int32_t wkl_cnt_ganyu = Lists().m_T_list_no_word_ganyu.size();
    lk_2_file.Read_Write_int(lk_1_direction, wkl_cnt_ganyu, "m_T_list_no_word_ganyu.size()");
    if (lk_1_direction == kDirection_read) {
        // Each key takes 4 bytes, and the count is checked against the bytes left before the loop
        // reads any keys.
        lk_2_file.Check_count_left(wkl_cnt_ganyu, 0, 4, "m_T_list_no_word_ganyu.size()",
                                   "Link_Word_Basis::Read_Write_word");
        // The list is cleared only when the lists already exist. Edit_lists in the loop then
        // allocates them only if at least one key is read.
        if (m_p_lists != nullptr) m_p_lists->m_T_list_no_word_ganyu.Clear();
        for (int wkl_i = 0; wkl_i < wkl_cnt_ganyu; ++wkl_i) {
            std::int32_t wkl_key = 0;
            lk_2_file.Read_Write_int(lk_1_direction, wkl_key, "m_T_list_no_word_ganyu");
            Edit_lists().m_T_list_no_word_ganyu.Append(wkl_key);
        }
    } else {
        // The loop variable is a copy, because Read_Write_int takes an int reference even when
        // writing.
        for (int wkl_key : Lists().m_T_list_no_word_ganyu) {
            lk_2_file.Read_Write_int(lk_1_direction, wkl_key, "m_T_list_no_word_ganyu");
        }
    }
    Read_Write_documents(lk_1_direction, lk_2_file);
    lk_2_file.Read_Write_int(lk_1_direction, m_hindo_konkai_2, "m_hindo_konkai_2");
    lk_2_file.Read_Write_int(lk_1_direction, m_hindo_ruikei_2, "m_hindo_ruikei_2");
}

int Link_1_Word::Read_Write(int lk_1_direction, File0_Class& lk_2_file) {
    // Version 1 still reads its character before the process ends, and any version other than the
    // current one ends it too.
    const int wkl_version_io_work = lk_2_file.Get_no_version(lk_1_direction, ms_name_class, ms_version_io);
    if (wkl_version_io_work == 1) {
        lk_2_file.Read_Write_WCHAR(lk_1_direction, m_WCHAR, "m_WCHAR");
        Report_old_dictionary("Link_1_Word::Read_Write", wkl_version_io_work);
    }
    if (wkl_version_io_work != ms_version_io) {
        Report_end(Form_named_int(Report_site("Link_1_Word::Read_Write"),
                                  " Link_1_Word Read_Write wkl_version_io_work no エラー   "_sj,
                                  "wkl_version_io_work", wkl_version_io_work));
    }
    lk_2_file.Read_Write_WCHAR(lk_1_direction, m_WCHAR, "m_WCHAR");
    Read_Write_word(lk_1_direction, lk_2_file);
    return 1;
}

int Link_1_Word::Hantei_print(int lk_select) const {
    if (Is_placeholder_key(m_no_key)) return 1;
    // The word is printed, with 0 returned, when the cumulative bit is set, when it was added in
    // this run, or when its check list has items. A placeholder is never printed.
    if ((lk_select & kSelect_ruikei) != 0 || m_cnt_add != 0 || !Lists().m_list_p_check_kousei.empty())
        return 0;
    return 1;
}

std::u16string Link_1_Word::Ref_Update_T_wstring(int /*lk_1_function*/, Word_tables& /*lk_2_tables*/) {
    return std::u16string(1, m_WCHAR);
}

void Link_1_Word::Return_word_wide(int /*lk_1_function*/, std::u16string& lk_2_text,
                                   const Word_tables& /*lk_3_tables*/) const {
    lk_2_text += m_WCHAR;
}

int Link_1_Word::Set_no_key(char16_t lk_1_WCHAR, int lk_2_no_file_bunsyou, Word_tables& lk_3_tables,
                            Occurrence_tally* lk_4_p_tally) {
    T_Array_Save<Link_1_Word>& wkl_table = *lk_3_tables.m_p_table_Link_1_Word;
    // A map result of 0 means the character has no word yet. Single-character keys are negative,
    // so the key -k sits at table index k.
    const int wkl_no_key_known = lk_3_tables.m_map_no_key_wchar.Find(lk_1_WCHAR);
    if (wkl_no_key_known != 0) {
        Link_1_Word& wkl_word = wkl_table[-wkl_no_key_known];
        wkl_word.Add_cnt_add(1);
        if (lk_4_p_tally != nullptr) {
            // When a tally is given, the occurrence is counted there by table index instead of in
            // the word's document list.
            lk_4_p_tally->Add(static_cast<std::size_t>(-wkl_no_key_known));
        } else {
            wkl_word.m_T_list_no_file_bunsyou.Add_occurrence(lk_2_no_file_bunsyou);
        }
        return wkl_no_key_known;
    }
    const int wkl_index_last = wkl_table.m_index_last;
    // The new word takes the slot after the last one. With m_index_last 4, the key is -5 for index
    // 5.
    const int wkl_no_key = -(wkl_index_last + 1);
    // With m_index_last below 0, the key would be 0 or positive and would leave the negative range
    // of single-character keys.
    if (wkl_index_last < 0) {
        Report_end(Form_named_int(Report_site("Link_1_Word::Set_no_key"),
                                  " Link_Word_Basis 数字がプラス エラー   "_sj, "lk_1_no_key", wkl_no_key));
    }
    Link_1_Word wkl_word;
    wkl_word.m_no_key = wkl_no_key;
    wkl_word.m_WCHAR = lk_1_WCHAR;
    wkl_word.m_cnt_add = 1;
    wkl_word.m_flg_error = SW_NO_ERROR;
    wkl_word.m_T_list_no_file_bunsyou.Add_occurrence(lk_2_no_file_bunsyou);
    // If Add fails, 0 is returned and the map is not changed, so the character stays unknown.
    if (wkl_table.Add(wkl_word, 1) < 0) return 0;
    lk_3_tables.m_map_no_key_wchar.Set(lk_1_WCHAR, wkl_no_key);
    return wkl_no_key;
}

Link_2_Word::Link_2_Word(const Link_2_Word& lk_other)
    : Link_Word_Basis(lk_other),
      m_no_word_left(lk_other.m_no_word_left),
      m_no_word_right(lk_other.m_no_word_right),
      m_T_len_key(lk_other.m_T_len_key) {}

Link_2_Word& Link_2_Word::operator=(const Link_2_Word& lk_other) {
    // There is no self check here. The base assignment guards itself, and copying the three plain
    // fields onto themselves changes nothing.
    Link_Word_Basis::operator=(lk_other);
    m_no_word_left = lk_other.m_no_word_left;
    m_no_word_right = lk_other.m_no_word_right;
    m_T_len_key = lk_other.m_T_len_key;
    return *this;
}

int Link_2_Word::Read_Write(int lk_1_direction, File0_Class& lk_2_file) {
    Read_Write_bound_head(lk_1_direction, lk_2_file, m_no_word_left, m_no_word_right, m_T_len_key);
    Read_Write_word(lk_1_direction, lk_2_file);
    return 1;
}

int Link_2_Word::Hantei_print(int lk_select) const {
    Check_select_ruikei(lk_select);
    // Placeholders and entries without the bound attribute bit are never printed. Full display
    // prints every other entry.
    if (Is_placeholder_key(m_no_key) || (m_attribute_word & DEFINE_bit24_Bound) == 0) return 1;
    if ((lk_select & kSelect_full) != 0) return 0;
    // The cumulative bit chooses which frequency is tested. An entry is skipped only if that
    // frequency is 0 and its check list is empty.
    const int wkl_hindo_2 = (lk_select & kSelect_ruikei) != 0 ? m_hindo_ruikei_2 : m_hindo_konkai_2;
    if (wkl_hindo_2 == 0 && Lists().m_list_p_check_kousei.empty()) return 1;
    return 0;
}

std::u16string Link_2_Word::Ref_Update_T_wstring(int lk_1_function, Word_tables& lk_2_tables) {
    // Stored text is returned as it is, with no walk through the parts.
    if (!Lists().m_T_wstring.empty()) return std::u16string(Ref_T_wstring());
    std::u16string wkl_text =
        lk_2_tables.Return_p_word(m_no_word_left)->Ref_Update_T_wstring(lk_1_function, lk_2_tables);
    wkl_text += lk_2_tables.Return_p_word(m_no_word_right)->Ref_Update_T_wstring(lk_1_function, lk_2_tables);
    // Only when lk_1_function is 1 is the built text stored. The parts get the same lk_1_function,
    // so they store their own text too.
    if (lk_1_function == 1)
        Edit_lists().m_T_wstring.Assign(wkl_text.data(), static_cast<int>(wkl_text.size()));
    return wkl_text;
}

void Link_2_Word::Return_word_wide(int lk_1_function, std::u16string& lk_2_text,
                                   const Word_tables& lk_3_tables) const {
    // A bound word with a zero part key adds nothing to the text.
    if (m_no_word_left == 0 || m_no_word_right == 0) return;
    if (!Lists().m_T_wstring.empty()) {
        lk_2_text += Ref_T_wstring();
        return;
    }
    // The text is appended to lk_2_text, left part then right part, rather than returned.
    lk_3_tables.Return_p_word(m_no_word_left)->Return_word_wide(lk_1_function, lk_2_text, lk_3_tables);
    lk_3_tables.Return_p_word(m_no_word_right)->Return_word_wide(lk_1_function, lk_2_text, lk_3_tables);
}

int Link_Run::Read_Write(int lk_1_direction, File0_Class& lk_2_file) {
    if (lk_1_direction != kDirection_read) {
        // Tens of millions of records: the same bytes as the fields one by one, in three batches.
        lk_2_file.Get_no_version(lk_1_direction, ms_name_class, ms_version_io);
        // The seven integers follow the read order below: the bound head, the three counts, then a
        // zero count of containing keys.
        const std::uint32_t wkl_head[7] = {static_cast<std::uint32_t>(m_no_word_left),
                                           static_cast<std::uint32_t>(m_no_word_right),
                                           static_cast<std::uint32_t>(m_T_len_key),
                                           static_cast<std::uint32_t>(m_no_key),
                                           m_cnt_add,
                                           m_cnt_used,
                                           0};  // no containing keys
        lk_2_file.Write_ints(wkl_head, 7);
        Write_documents(lk_2_file);
        // These two zeros stand where a bound word keeps its two frequencies, and they are checked
        // as zero when read back.
        const std::uint32_t wkl_hindo_2[2] = {0, 0};  // no exclusive frequencies
        lk_2_file.Write_ints(wkl_hindo_2, 2);
        return 1;
    }
    // The read uses the bound-word head and count routines, so a run record is read field by field
    // like a bound word's.
    Read_Write_bound_head(lk_1_direction, lk_2_file, m_no_word_left, m_no_word_right, m_T_len_key);
    Read_Write_counts(lk_1_direction, lk_2_file);
    // What a bound word has beyond an entry is always empty in a run (written as such above): a record
    // that gives more is damaged.
    const auto Read_none = [&](const char* lk_field) {
        std::int32_t wkl_value = 0;
        lk_2_file.Read_Write_int(kDirection_read, wkl_value, lk_field);
        // A non-zero value is passed to Report_damaged with the field's name and value.
        if (wkl_value == 0) return;
        lk_2_file.Report_damaged("Link_2_Word::Read_Write",
                                 std::string(lk_field) + " of a run of words : " + std::to_string(wkl_value));
    };
    Read_none("m_T_list_no_word_ganyu.size()");
    Read_Write_documents(lk_1_direction, lk_2_file);
    Read_none("m_hindo_konkai_2");
    Read_none("m_hindo_ruikei_2");
    return 1;
}

int Link_Run::Hantei_print(int lk_select) const {
    Check_select_ruikei(lk_select);
    if (Is_placeholder_key(m_no_key) || (m_attribute_word & DEFINE_bit24_Bound) == 0) return 1;
    // Apart from placeholders and entries without the bound bit, a run is printed only under full
    // display.
    return (lk_select & kSelect_full) != 0 ? 0 : 1;
}

std::u16string Link_Run::Ref_Update_T_wstring(int lk_1_function, Word_tables& lk_2_tables) {
    // The parts are looked up with Return_p_entry, and the text is built anew on each call because
    // a run stores none.
    std::u16string wkl_text =
        lk_2_tables.Return_p_entry(m_no_word_left)->Ref_Update_T_wstring(lk_1_function, lk_2_tables);
    wkl_text += lk_2_tables.Return_p_entry(m_no_word_right)->Ref_Update_T_wstring(lk_1_function, lk_2_tables);
    return wkl_text;
}

void Link_Run::Return_word_wide(int lk_1_function, std::u16string& lk_2_text,
                                const Word_tables& lk_3_tables) const {
    // As with bound words, a zero part key adds nothing, and otherwise both parts append their
    // text in order.
    if (m_no_word_left == 0 || m_no_word_right == 0) return;
    lk_3_tables.Return_p_entry(m_no_word_left)->Return_word_wide(lk_1_function, lk_2_text, lk_3_tables);
    lk_3_tables.Return_p_entry(m_no_word_right)->Return_word_wide(lk_1_function, lk_2_text, lk_3_tables);
}

}  // namespace tavrik
