/*
 * Implements the three inquiry screens over the tables of a finished run, and the Notepad and scan
 * files they write. String_search looks a key up and walks the words built on it to collect
 * derived and contained strings. It spells their texts in one batch, sorts them by text and
 * formats the list lines. Document_counts lists the documents holding a word with their counts and
 * hands one of them to a scan workbook through the scan data file. Link_chain grows a chain of
 * neighbouring words forward or backward, one chosen candidate at a time.
 */
#include "app/inquiry.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>

#include "app/check_settings.h"
#include "engine/bind/kugirikan.h"
#include "engine/model/defines.h"
#include "engine/no_char_control.h"
#include "foundation/file_names.h"
#include "foundation/format.h"
#include "foundation/text_file.h"
#include "foundation/text_helpers.h"
#include "foundation/word_numbers.h"
#include "platform/code_page.h"
#include "platform/platform.h"

namespace tavrik {
namespace {

// One mark per word of the character and string tables: a bit each, cleared at once, where a hash set
// would allocate per word met.
class Word_marks {
public:
    // Positive word numbers index the first m_cnt_strings slots, sized by the second table's last
    // index; other numbers land after them, sized by the first table's last index. Both sizes are
    // clamped at 0 for an empty table.
    explicit Word_marks(const Word_tables& lk_tables)
        : m_cnt_strings(std::max(lk_tables.m_p_table_Link_2_Word->m_index_last, 0)),
          m_marks(static_cast<std::size_t>(m_cnt_strings) +
                  static_cast<std::size_t>(std::max(lk_tables.m_p_table_Link_1_Word->m_index_last, 0)) + 1) {}
    // Marks the word; false when it was marked already.
    bool Mark(int lk_no_word) {
        // A positive number maps to itself, and a negative one past the strings: with 10 strings,
        // word -3 goes to slot 13.
        const std::size_t wkl_index =
            static_cast<std::size_t>(lk_no_word > 0 ? lk_no_word : m_cnt_strings - lk_no_word);
        if (m_marks[wkl_index]) return false;
        m_marks[wkl_index] = true;
        return true;
    }

private:
    int m_cnt_strings;
    std::vector<bool> m_marks;
};

std::string Text_of_word(const Word_tables& lk_tables, int lk_no_word) {
    std::u16string wkl_text;
    // The entry's text is built wide and then narrowed for the scan key.
    lk_tables.Return_word_text_wide(*lk_tables.Return_p_entry(lk_no_word), 0, wkl_text);
    return To_narrow(wkl_text);
}

// "(n) " onto lk_line.
void Append_part(std::string& lk_line, int lk_value) {
    lk_line += '(';
    // Width 0, against 4 in the candidate lines, so the number takes only its own digits: 12 gives
    // "(12) ".
    Append_number(lk_line, lk_value, 0);
    lk_line += ") ";
}

// How many words ahead a loop over a list asks for their slots.
constexpr std::size_t kDistance_prefetch = 16;

// lk_no_words[lk_index + kDistance_prefetch] asked for, when there is one.
void Prefetch_ahead(const Word_tables& lk_tables, std::span<const int> lk_no_words, std::size_t lk_index) {
    // The last kDistance_prefetch positions ask for nothing, since nothing lies that far ahead.
    if (lk_index + kDistance_prefetch < lk_no_words.size())
        lk_tables.Prefetch_entry(lk_no_words[lk_index + kDistance_prefetch]);
}

// Records by text, bytes compared unsigned; equal texts keep the order they were collected in. A list
// has up to hundreds of thousands of records: the order is found on the first eight bytes of each text,
// packed as a number, with the texts compared only where those agree, and the records moved once.
void Sort_by_text(std::vector<Int5_CString>& lk_records) {
    struct Sort_key {
        std::uint64_t m_prefix;  // the first bytes, big end first, zeros after the end
        std::uint32_t m_index;
    };
    std::vector<Sort_key> wkl_keys(lk_records.size());
    for (std::size_t wkl_i = 0; wkl_i < lk_records.size(); ++wkl_i) {
        const std::string& wkl_text = lk_records[wkl_i].m_CString;
        std::uint64_t wkl_prefix = 0;
        // Bytes are packed big end first, so the numbers order as the bytes compared unsigned.
        // Short texts pad with zero bytes, so "ab" packs as 0x6162000000000000 and sorts before
        // "abc".
        for (std::size_t wkl_k = 0; wkl_k < 8; ++wkl_k) {
            wkl_prefix <<= 8;
            if (wkl_k < wkl_text.size()) wkl_prefix |= static_cast<unsigned char>(wkl_text[wkl_k]);
        }
        wkl_keys[wkl_i] = {wkl_prefix, static_cast<std::uint32_t>(wkl_i)};
    }
    std::sort(wkl_keys.begin(), wkl_keys.end(), [&](const Sort_key& a, const Sort_key& b) {
        if (a.m_prefix != b.m_prefix) return a.m_prefix < b.m_prefix;
        // std::string::compare goes through char_traits<char>, which compares bytes as unsigned
        // char, matching the order of the prefixes.
        const int wkl_order = lk_records[a.m_index].m_CString.compare(lk_records[b.m_index].m_CString);
        // Ties on the full text fall back to the collection index, which keeps equal texts in
        // their first order under std::sort.
        return wkl_order != 0 ? wkl_order < 0 : a.m_index < b.m_index;
    });
    std::vector<Int5_CString> wkl_sorted;
    wkl_sorted.reserve(lk_records.size());
    // Each record is moved once into its sorted place; the moved-from originals are discarded by
    // the swap.
    for (const Sort_key& wkl_key : wkl_keys) wkl_sorted.push_back(std::move(lk_records[wkl_key.m_index]));
    lk_records.swap(wkl_sorted);
}

// The Notepad buttons' file: created or truncated, then opened in Notepad.
template <class Writer>
void Write_and_open(const char* lk_name_file, const char* lk_function, const Writer& lk_write) {
    FileS0_Class wkl_file;
    wkl_file.Open(kOpen_output, lk_name_file, Report_site(lk_function), 0);
    lk_write(wkl_file.Out());
    wkl_file.Close();
    // Notepad is started only after Close, so it opens the finished file.
    Get_platform().m_p_launcher->Run_command("start notepad.exe " + std::string(lk_name_file));
}

// The first line of an inquiry file: the title between blanks, then the date and time.
void Write_title(std::ostream& lk_out, const std::string& lk_title, const std::string& lk_date_time) {
    // The blanks are fixed counts, 25 before the title and 37 after it, whatever the title's
    // length.
    lk_out << std::string(25, ' ') << lk_title << std::string(37, ' ') << lk_date_time << "\n";
}

}  // namespace

Inquiry_values Make_inquiry_values(const Main_settings& lk_settings) {
    Inquiry_values wkl_values;
    // Either dictionary switch at 1 makes the dictionary the named target of the lists; otherwise
    // it is the input file.
    const bool wkl_sw_dictionary =
        lk_settings.m_sw_read_dictionary == 1 || lk_settings.m_sw_use_dictionary == 1;
    wkl_values.m_name_target =
        wkl_sw_dictionary ? lk_settings.m_texts.m_name_dictionary : lk_settings.m_texts.m_name_file_input;
    wkl_values.m_sw_out_kind = lk_settings.m_sw_out_kind;
    wkl_values.m_limit_bind_string_kugiri = lk_settings.m_limit_bind_string_kugiri;
    wkl_values.m_limit_display_string_kugiri = lk_settings.m_limit_display_string_kugiri;
    wkl_values.m_replace_char = lk_settings.m_texts.m_replace_char;
    wkl_values.m_limit_bind = lk_settings.m_limit_bind;
    return wkl_values;
}

Inquiry_source Make_inquiry_source(const No_Char_Control& lk_run) {
    return Inquiry_source{lk_run.m_tables, lk_run.m_file_bunsyou};
}

int Check_join_count(int lk_join_count, int lk_limit_bind_string_kugiri) {
    // A negative count would end in the report of Link_Sel_kugirikan_2: it is refused as 0 is.
    if (lk_join_count > 0 && lk_join_count <= lk_limit_bind_string_kugiri) return 2;
    Show_topmost_message(
        Format("設定 Main 画面　の　含有文字列　結合表示数 が　0　又　は上限値を超えて指定されています:  "
               "入力値:  %d   上限値　:  %d ",
               lk_join_count, lk_limit_bind_string_kugiri));
    return 1;
}

Int5_CString Make_word_record(const Word_tables& lk_tables, int lk_no_word, std::string lk_text) {
    const Link_Entry_Basis& wkl_entry = *lk_tables.Return_p_entry(lk_no_word);
    Int5_CString wkl_record;
    wkl_record.m_int_1 = lk_no_word;
    // The list lines print m_int_2 (only in cumulative output) and m_int_3 as the first pair of
    // counts, and m_int_4 and m_int_5 as the second.
    wkl_record.m_int_2 = static_cast<int>(wkl_entry.m_cnt_used);
    wkl_record.m_int_3 = static_cast<int>(wkl_entry.m_cnt_add);
    // Runs of words have no exclusive frequencies.
    if (Is_key_word(lk_no_word)) {
        const auto& wkl_word = static_cast<const Link_Word_Basis&>(wkl_entry);
        wkl_record.m_int_4 = wkl_word.m_hindo_ruikei_2;
        wkl_record.m_int_5 = wkl_word.m_hindo_konkai_2;
    }
    wkl_record.m_CString = std::move(lk_text);
    return wkl_record;
}

const std::string& Text_line_not_shown() {
    // Built once, on first use, and shared by both lists.
    static const std::string wkl_text = " ****  文字列Bind頻度下限値  : 1 でない為　非表示　****"_sj;
    return wkl_text;
}

// ---- string search ------------------------------------------------------------------------------------

String_search::String_search(const Word_tables& lk_tables, const Inquiry_values& lk_values)
    : m_tables(lk_tables), m_values(lk_values) {}

void String_search::Clear_results() {
    m_no_word = 0;
    m_hindo_ruikei = m_hindo_konkai = m_len_key = m_hindo_ruikei_2 = m_hindo_konkai_2 = 0;
    // 2 is the no-replacement state: Line_of and Text_shown replace only at 1.
    m_sw_replace = 2;
    m_list_no_hasei.clear();
    m_list_no_ganyu.clear();
    m_list_no_ganyu_display.clear();
    // The Notepad buttons write these: a key not found must not leave the last search's records.
    m_list_hasei.clear();
    m_list_ganyu.clear();
    m_lines_hasei.clear();
    m_lines_ganyu.clear();
    m_header_hasei.clear();
    m_header_ganyu.clear();
}

int String_search::Search(const std::string& lk_key) {
    if (Check_join_count(m_values.m_limit_display_string_kugiri, m_values.m_limit_bind_string_kugiri) == 1)
        return 1;
    Clear_results();
    m_key = lk_key;
    // Word number 0 means the key's text is not in the tables; Search still returns 2 then.
    m_no_word = m_tables.Return_no_word_from_text(To_wide(lk_key));
    if (m_no_word == 0) {
        Show_topmost_message(kText_key_not_found);
    } else {
        // Collect must come first: Collect_ganyu_display expands m_list_no_ganyu, which Collect
        // fills.
        Collect(m_no_word);
        Collect_ganyu_display();
        const Link_Word_Basis& wkl_word = *m_tables.Return_p_word(m_no_word);
        m_hindo_ruikei = static_cast<int>(wkl_word.m_cnt_used);
        m_hindo_konkai = static_cast<int>(wkl_word.m_cnt_add);
        m_len_key = wkl_word.Ref_T_len_key();
        m_hindo_ruikei_2 = wkl_word.m_hindo_ruikei_2;
        m_hindo_konkai_2 = wkl_word.m_hindo_konkai_2;
        // The cumulative columns are in the header only in cumulative output, matching the parts
        // Line_of writes.
        const std::string wkl_ruikei = Sw_cumulative() ? "(頻度累計)"_sj : std::string();
        const std::string wkl_ruikei_2 = Sw_cumulative() ? "(頻度累計_2)"_sj : std::string();
        const std::string wkl_text = "       文字列"_sj;
        m_header_hasei = wkl_ruikei + "(頻度今回)"_sj + wkl_ruikei_2 + "(頻度今回_2)"_sj + wkl_text;
        // With a display join count of 1, the contained lines also print the second pair of
        // counts, so they share the derived header; Edit_ListBox_Ganyu makes the same choice.
        m_header_ganyu = m_values.m_limit_display_string_kugiri == 1
                             ? m_header_hasei
                             : wkl_ruikei + "(頻度今回)"_sj + wkl_text;
        // Both lists' texts are spelled together.
        Word_spelling wkl_spelling(m_tables);
        std::vector<int> wkl_cnt_texts_ganyu;  // texts that make each contained string shown
        wkl_cnt_texts_ganyu.reserve(m_list_no_ganyu_display.size());
        for (std::size_t wkl_i = 0; wkl_i < m_list_no_ganyu_display.size(); ++wkl_i) {
            Prefetch_ahead(m_tables, m_list_no_ganyu_display, wkl_i);
            // Each call adds the texts of one shown contained entry to wkl_spelling and returns
            // how many it added. Make_records_ganyu later takes exactly that many texts, in order.
            wkl_cnt_texts_ganyu.push_back(
                Link_Sel_kugirikan_2(*m_tables.Return_p_entry(m_list_no_ganyu_display[wkl_i]),
                                     m_values.m_limit_display_string_kugiri, 1, wkl_spelling));
        }
        // Derived texts are added after all contained ones, so their spellings start at this
        // index.
        const std::size_t wkl_first_hasei = wkl_spelling.Size();
        for (const int wkl_no_word : m_list_no_hasei) wkl_spelling.Add(wkl_no_word);
        wkl_spelling.Spell_all();
        Make_records_ganyu(wkl_spelling, wkl_cnt_texts_ganyu);
        Make_records_hasei(wkl_spelling, wkl_first_hasei);
        Edit_ListBox_Ganyu();
        Edit_ListBox_Hasei();
    }
    // The note line goes last in both lists even when the key was not found, where it is then the
    // only line.
    if (m_values.m_limit_bind != 1) {
        m_lines_ganyu.push_back(Text_line_not_shown());
        m_lines_hasei.push_back(Text_line_not_shown());
    }
    return 2;
}

void String_search::Set_sw_replace(int lk_sw_replace) {
    // Only the lines are rebuilt from the kept records, so the switch changes the shown text but
    // not the order, which was sorted on the unreplaced text.
    m_sw_replace = lk_sw_replace;
    Edit_ListBox_Ganyu();
    Edit_ListBox_Hasei();
}

void String_search::Collect(int lk_no_word) {
    // A word is reached once per way of building it; the second time adds nothing, since its whole walk
    // was done the first time, so each word is walked once (a frequent character has tens of thousands
    // of words built on it). The stack gives the order of the recursive walk. Derived words are met at
    // their first walk only, so only the walk and the contained list need marks.
    Word_marks wkl_walked(m_tables), wkl_ganyu(m_tables);
    std::vector<int> wkl_stack{lk_no_word};
    while (!wkl_stack.empty()) {
        const int wkl_no_word = wkl_stack.back();
        wkl_stack.pop_back();
        // The mark is taken when a word is popped, not pushed, so a word may sit on the stack more
        // than once yet is walked only once.
        if (!wkl_walked.Mark(wkl_no_word)) continue;
        const Link_Word_Basis& wkl_word = *m_tables.Return_p_word(wkl_no_word);
        const bool wkl_sw_top = wkl_no_word == lk_no_word;
        // The searched word is never listed as derived; any other walked word is listed only when
        // its contained bit is set.
        if (!wkl_sw_top && (wkl_word.m_attribute_word & DEFINE_bit11_Contained) != 0) {
            m_list_no_hasei.push_back(wkl_no_word);
        }
        const Word_lists& wkl_lists = wkl_word.Lists();
        for (const int wkl_no_ganyu : wkl_lists.m_T_list_no_word_ganyu) {
            // On the top word only, a contained entry equal to the word itself is skipped, so the
            // key is not listed as contained in itself.
            if (wkl_sw_top && wkl_no_ganyu == wkl_no_word) continue;
            if (wkl_ganyu.Mark(wkl_no_ganyu)) m_list_no_ganyu.push_back(wkl_no_ganyu);
        }
        const Key_list& wkl_refer_to = m_tables.Refer_to(wkl_no_word);
        // Pushed from the end backwards, so the first word of Refer_to is popped and walked first.
        for (const int* wkl_p = wkl_refer_to.end(); wkl_p != wkl_refer_to.begin();)
            wkl_stack.push_back(*--wkl_p);
    }
}

void String_search::Collect_ganyu_display() {
    for (const int wkl_no_ganyu : m_list_no_ganyu) {
        const Link_Entry_Basis& wkl_entry = *m_tables.Return_p_entry(wkl_no_ganyu);
        // With a display count of 1, or for an entry without links, the contained word itself is
        // shown; otherwise its links are followed from depth 2.
        if (m_values.m_limit_display_string_kugiri == 1 || wkl_entry.m_T_list_no_word_link.empty()) {
            m_list_no_ganyu_display.push_back(wkl_no_ganyu);
        } else {
            Follow_links(wkl_entry, 2);
        }
    }
}

void String_search::Follow_links(const Link_Entry_Basis& lk_entry, int lk_depth) {
    for (const int wkl_no_link : lk_entry.m_T_list_no_word_link) {
        const Link_Entry_Basis& wkl_link = *m_tables.Return_p_entry(wkl_no_link);
        // With limit 3, a contained entry's links are at depth 2 and their links at depth 3; those
        // are shown whatever links they have. Search refuses counts below 1, so the depth always
        // reaches the limit or a linkless entry.
        if (lk_depth == m_values.m_limit_display_string_kugiri || wkl_link.m_T_list_no_word_link.empty()) {
            m_list_no_ganyu_display.push_back(wkl_no_link);
        } else {
            Follow_links(wkl_link, lk_depth + 1);
        }
    }
}

void String_search::Make_records_ganyu(const Word_spelling& lk_spelling,
                                       const std::vector<int>& lk_cnt_texts) {
    m_list_ganyu.clear();
    m_list_ganyu.reserve(m_list_no_ganyu_display.size());
    std::u16string wkl_text;
    std::size_t wkl_index = 0;
    for (std::size_t wkl_i = 0; wkl_i < m_list_no_ganyu_display.size(); ++wkl_i) {
        Prefetch_ahead(m_tables, m_list_no_ganyu_display, wkl_i);
        // A run's words, one blank between each.
        wkl_text.clear();
        // wkl_index runs across all shown entries, so entry i takes lk_cnt_texts[i] texts after
        // those of the entries before it. Counts 2 and 1 take texts 0 and 1, then text 2, giving
        // "x y" and "z".
        for (int wkl_k = 0; wkl_k < lk_cnt_texts[wkl_i]; ++wkl_k) {
            if (wkl_k > 0) wkl_text += u' ';
            wkl_text += lk_spelling.Text(wkl_index++);
        }
        m_list_ganyu.push_back(
            Make_word_record(m_tables, m_list_no_ganyu_display[wkl_i], To_narrow(wkl_text)));
    }
    Sort_by_text(m_list_ganyu);
}

void String_search::Make_records_hasei(const Word_spelling& lk_spelling, std::size_t lk_first) {
    m_list_hasei.clear();
    m_list_hasei.reserve(m_list_no_hasei.size());
    for (std::size_t wkl_i = 0; wkl_i < m_list_no_hasei.size(); ++wkl_i) {
        Prefetch_ahead(m_tables, m_list_no_hasei, wkl_i);
        // Derived texts start at lk_first, one per word, in m_list_no_hasei order.
        m_list_hasei.push_back(Make_word_record(m_tables, m_list_no_hasei[wkl_i],
                                                To_narrow(lk_spelling.Text(lk_first + wkl_i))));
    }
    Sort_by_text(m_list_hasei);
}

void String_search::Edit_ListBox_Ganyu() {
    m_lines_ganyu.clear();
    m_lines_ganyu.reserve(m_list_ganyu.size());
    // The second pair of counts is printed for contained lines only with a display count of 1, as
    // the header chosen in Search shows.
    const bool wkl_sw_second = m_values.m_limit_display_string_kugiri == 1;
    for (const Int5_CString& wkl_record : m_list_ganyu)
        m_lines_ganyu.push_back(Line_of(wkl_record, wkl_sw_second));
}

void String_search::Edit_ListBox_Hasei() {
    m_lines_hasei.clear();
    m_lines_hasei.reserve(m_list_hasei.size());
    for (const Int5_CString& wkl_record : m_list_hasei) m_lines_hasei.push_back(Line_of(wkl_record, true));
}

std::string String_search::Line_of(const Int5_CString& lk_record, bool lk_sw_second) const {
    std::string wkl_line;
    wkl_line.reserve(48 + lk_record.m_CString.size());
    if (Sw_cumulative()) Append_part(wkl_line, lk_record.m_int_2);
    Append_part(wkl_line, lk_record.m_int_3);
    if (lk_sw_second) {
        if (Sw_cumulative()) Append_part(wkl_line, lk_record.m_int_4);
        Append_part(wkl_line, lk_record.m_int_5);
    }
    wkl_line += ' ';
    // Without replacement the text goes in as it is; with m_sw_replace 1, Text_shown replaces the
    // key and escapes line feeds and tabs so that each record stays on one list line.
    if (m_sw_replace != 1) return wkl_line += lk_record.m_CString;
    return wkl_line += Text_shown(lk_record.m_CString);
}

std::string String_search::Text_shown(const std::string& lk_text) const {
    if (m_sw_replace != 1) return lk_text;
    std::u16string wkl_text = To_wide(lk_text);
    // The key is replaced first, then line feeds and tabs become two-character escapes. With key
    // "ab" and replacement "*", "xab" then a tab then "y" shows as "x*\ty".
    Replace_all_in_place(wkl_text, To_wide(m_key), To_wide(m_values.m_replace_char));
    Replace_all_in_place(wkl_text, u"\n", u"\\n");
    Replace_all_in_place(wkl_text, u"\t", u"\\t");
    return To_narrow(wkl_text);
}

void String_search::Write_ListCtl(std::ostream& lk_out, const std::string& lk_title,
                                  const std::vector<Int5_CString>& lk_records,
                                  const std::string& lk_date_time) const {
    Write_title(lk_out, lk_title, lk_date_time);
    lk_out << "   ファイル　名 :  "_sj << m_values.m_name_target << "\n";
    lk_out << "   検索　文字列 :  "_sj << m_key << "\n\n";
    for (const Int5_CString& wkl_record : lk_records) {
        if (Sw_cumulative()) lk_out << wkl_record.m_int_2 << " \t";
        lk_out << wkl_record.m_int_3 << " \t";
        if (Sw_cumulative()) lk_out << wkl_record.m_int_4 << " \t";
        // Counts are tab-separated, with the cumulative ones only in cumulative output; the text
        // follows the screen's replacement switch through Text_shown.
        lk_out << wkl_record.m_int_5 << " \t" << Text_shown(wkl_record.m_CString) << "\n";
    }
}

void String_search::Write_list_file(const char* lk_name_file, const std::string& lk_title,
                                    const std::vector<Int5_CString>& lk_records) const {
    Write_and_open(lk_name_file, "CInquiry::Write_ListCtl", [&](std::ostream& lk_out) {
        Write_ListCtl(lk_out, lk_title, lk_records, Get_date_time());
    });
}

void String_search::Write_hasei() const {
    Write_list_file(kName_file_hasei, "派生文字列 List (検索対象)"_sj, m_list_hasei);
}

void String_search::Write_ganyu() const {
    Write_list_file(kName_file_ganyu, "含有文字列 List (検索対象)"_sj, m_list_ganyu);
}

// ---- per-document counts ------------------------------------------------------------------------------

Document_counts::Document_counts(const Inquiry_source& lk_source, int lk_no_word, std::string lk_key,
                                 int lk_limit_bind_string_kugiri)
    : m_source(lk_source),
      m_no_word(lk_no_word),
      m_key(std::move(lk_key)),
      m_limit_bind_string_kugiri(lk_limit_bind_string_kugiri) {
    const class_file_bunsyou& wkl_files = m_source.m_file_bunsyou;
    for (const Document_pair& wkl_pair :
         m_source.m_tables.Return_p_entry(m_no_word)->m_T_list_no_file_bunsyou) {
        // Each pair holds a document number (m_int_1) and a count (m_int_2). The number is kept in
        // the record so that Open_scan can find the file again.
        std::string wkl_name = wkl_files.Ref_name_file(wkl_files.Ref_index_file(wkl_pair.m_int_1));
        const int wkl_no_sheet = wkl_files.Ref_no_sheet(wkl_pair.m_int_1);
        // A non-zero sheet number is added to the name, so two sheets of one file make separate
        // lines.
        if (wkl_no_sheet != 0) wkl_name += Format("  Sheet ( %d )", wkl_no_sheet);
        m_records.emplace_back(wkl_pair.m_int_2, wkl_pair.m_int_1, std::move(wkl_name));
    }
    // Highest count first, then by name; stable_sort keeps the table order where both count and
    // name are equal.
    std::stable_sort(m_records.begin(), m_records.end(), [](const Int2_CString& a, const Int2_CString& b) {
        if (a.m_int_1 != b.m_int_1) return a.m_int_1 > b.m_int_1;
        return a.m_CString < b.m_CString;
    });
}

const std::string& Document_counts::Header() {
    static const std::string wkl_header = "(頻度累計)                  文章ファィル"_sj;
    return wkl_header;
}

std::string Document_counts::Line_of(const Int2_CString& lk_record) {
    // Right-aligned in four: count 7 gives "(   7) ".
    return Format("(%4d) ", lk_record.m_int_1) + lk_record.m_CString;
}

int Document_counts::Open_scan(std::size_t lk_index) const {
    const class_file_bunsyou& wkl_files = m_source.m_file_bunsyou;
    // at() throws std::out_of_range for an index past the list.
    const int wkl_no_file = m_records.at(lk_index).m_int_2;
    const int wkl_index_file = wkl_files.Ref_index_file(wkl_no_file);
    const std::string& wkl_name = wkl_files.Ref_name_file(wkl_index_file);
    const int wkl_kind = wkl_files.Ref_kind_file(wkl_index_file);
    if (Kind_file(wkl_name) == kFile_none) {
        Show_topmost_message(Cp932_to_utf8(wkl_name) + " 選択されたFileが消されたか、移動されています");
        return 1;
    }
    // Only workbook documents carry a sheet number; the others get 0, written as 0000.
    Scan_data wkl_data{wkl_name, wkl_kind == kKind_excel ? wkl_files.Ref_no_sheet(wkl_no_file) : 0, m_key};
    // A key that is a run of words is not searched as a whole: the text of the top word
    // Return_no_word_top finds is used instead, and the message says so.
    if (!Is_key_word(m_no_word)) {
        const Word_tables& wkl_tables = m_source.m_tables;
        const int wkl_no_top = Return_no_word_top(*wkl_tables.Return_p_entry(m_no_word),
                                                  m_limit_bind_string_kugiri, 1, wkl_tables);
        wkl_data.m_key = Text_of_word(wkl_tables, wkl_no_top);
        Show_topmost_message(" 検索Keyが複数文字列で構成されている為、先頭の文字列を検索Keyとします");
    }
    // Only a notice: the key is written whole, and cutting it at the line feed is left to the
    // reader of the scan data file.
    if (wkl_data.m_key.find('\n') != std::string::npos) {
        Show_topmost_message(" 検索Keyに改行文字がある為、改行文字以前の文字列をKeyとします");
    }
    // The data file is written before the workbook starts, so the workbook reads this choice.
    Write_scan_data(wkl_data);
    const char* const wkl_workbook =
        wkl_kind == kKind_excel ? kName_workbook_scan_excel : kName_workbook_scan_word;
    Get_platform().m_p_launcher->Run_command(std::string("START ") + wkl_workbook);
    return 2;
}

void Write_scan_data(std::ostream& lk_out, const Scan_data& lk_data) {
    // Three lines: the name, the sheet padded to four digits, and the key, in the form
    // Read_scan_data expects.
    lk_out << lk_data.m_name_file << "\n"
           << Format("%04d", lk_data.m_no_sheet) << "\n"
           << lk_data.m_key << "\n";
}

void Write_scan_data(const Scan_data& lk_data) {
    FileS0_Class wkl_file;
    wkl_file.Open(kOpen_output, kName_file_scan_data, Report_site("CInquiry_2::Write_scan_data"), 0);
    Write_scan_data(wkl_file.Out(), lk_data);
    wkl_file.Close();
}

// ---- link chain ---------------------------------------------------------------------------------------

Link_chain::Link_chain(const Word_tables& lk_tables, int lk_direction, int lk_sw_out_kind,
                       std::string lk_name_target, Int5_CString lk_start)
    : m_tables(lk_tables),
      m_direction(lk_direction),
      m_sw_out_kind(lk_sw_out_kind),
      m_name_target(std::move(lk_name_target)) {
    // The start record is never removed by Undo, so m_chain is never empty and back() is always
    // valid.
    m_chain.push_back(std::move(lk_start));
    Display_under_part();
}

void Link_chain::Link(std::size_t lk_index) {
    // The candidate is copied in, since Display_under_part clears m_candidates right after.
    m_chain.push_back(m_candidates.at(lk_index));
    Display_under_part();
}

void Link_chain::Undo() {
    // On a chain holding only its start, Undo just rebuilds the candidates.
    if (m_chain.size() > 1) m_chain.pop_back();
    Display_under_part();
}

void Link_chain::Display_under_part() {
    m_candidates.clear();
    const int wkl_no_word = m_chain.back().m_int_1;
    // Only words have neighbours; a run of words is never a link's end.
    if (wkl_no_word == 0 || !Is_key_word(wkl_no_word)) return;
    const Word_lists& wkl_lists = m_tables.Return_p_word(wkl_no_word)->Lists();
    const Key_list& wkl_neighbours =
        m_direction == kLink_next ? wkl_lists.m_T_list_no_word_next : wkl_lists.m_T_list_no_word_prev;
    m_candidates.reserve(static_cast<std::size_t>(wkl_neighbours.size()));
    Word_spelling wkl_spelling(m_tables);
    // All neighbours are spelled in one batch; the records are then built in neighbour order and
    // sorted by text.
    for (const int wkl_no_neighbour : wkl_neighbours) wkl_spelling.Add(wkl_no_neighbour);
    wkl_spelling.Spell_all();
    std::size_t wkl_index = 0;
    const std::span<const int> wkl_keys(wkl_neighbours.begin(), wkl_neighbours.end());
    for (std::size_t wkl_i = 0; wkl_i < wkl_keys.size(); ++wkl_i) {
        Prefetch_ahead(m_tables, wkl_keys, wkl_i);
        const int wkl_no_neighbour = wkl_keys[wkl_i];
        m_candidates.push_back(
            Make_word_record(m_tables, wkl_no_neighbour, To_narrow(wkl_spelling.Text(wkl_index++))));
    }
    Sort_by_text(m_candidates);
}

std::string Link_chain::Text_direction() const {
    return m_direction == kLink_next ? "後方文字列"_sj : "前方文字列"_sj;
}

std::string Link_chain::Header() const {
    // Out kind 2 adds the cumulative column, the same test Lines_candidate uses for its lines.
    return (m_sw_out_kind == 2 ? "(頻度累計)"_sj : std::string()) + "(頻度今回)"_sj + "   文字列"_sj;
}

std::vector<std::string> Link_chain::Lines_candidate() const {
    // A frequent character has some hundred thousand neighbours: each line is made in place, "(%4d) " as
    // the number right-aligned in four.
    std::vector<std::string> wkl_lines;
    wkl_lines.reserve(m_candidates.size());
    for (const Int5_CString& wkl_record : m_candidates) {
        std::string wkl_line;
        wkl_line.reserve(16 + wkl_record.m_CString.size());
        if (m_sw_out_kind == 2) {
            wkl_line += '(';
            Append_number(wkl_line, wkl_record.m_int_2, 4);
            wkl_line += ") ";
        }
        wkl_line += '(';
        Append_number(wkl_line, wkl_record.m_int_3, 4);
        wkl_line += ") ";
        wkl_line += wkl_record.m_CString;
        wkl_lines.push_back(std::move(wkl_line));
    }
    return wkl_lines;
}

std::vector<std::string> Link_chain::Lines_chain() const {
    std::vector<std::string> wkl_lines;
    for (const Int5_CString& wkl_record : m_chain) wkl_lines.push_back(wkl_record.m_CString);
    // The chain always reads in document order: a chain grown backwards is listed from its end.
    if (m_direction != kLink_next) std::reverse(wkl_lines.begin(), wkl_lines.end());
    return wkl_lines;
}

void Link_chain::Write_memo(std::ostream& lk_out, const std::string& lk_date_time) const {
    Write_title(lk_out, " Link 済文字列 "_sj, lk_date_time);
    lk_out << "   ファイル　名 :  "_sj << m_name_target << "\n\n";
    // Each chain line ends with a blank before the line feed.
    for (const std::string& wkl_line : Lines_chain()) lk_out << wkl_line << " \n";
}

void Link_chain::Write_memo() const {
    Write_and_open(kName_file_link, "CInquiry_3::OnBnClickedButtonMemo",
                   [&](std::ostream& lk_out) { Write_memo(lk_out, Get_date_time()); });
}

}  // namespace tavrik
