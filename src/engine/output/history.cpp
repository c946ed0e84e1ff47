/*
 * Builds the history record of a run, stores it in the dictionary file and prints it as one row of
 * the history list. Make_history_record fills a record from the request settings and the run's
 * totals. Read_Write moves the fields in a fixed order that is the file layout: version 1 ends
 * after the table totals, and version 2 adds the suffix selection and the input dictionary name.
 * Print1 writes either the 36 headings or one data row in the same column order. When the document
 * names fill more than one cell, Print1 adds continuation lines whose name cells
 * Edit_list_name_file_bunsyou builds chunk by chunk.
 */
#include "engine/output/history.h"

#include "engine/model/linkage_common.h"
#include "engine/model/setting_words.h"
#include "foundation/error_report.h"
#include "foundation/format.h"
#include "foundation/record_file.h"
#include "foundation/text_helpers.h"
#include "platform/code_page.h"

namespace tavrik {
namespace {

// The 36 headings of the history list, after "NO".
const char* const kHeadings[] = {
    "m_cnt_Link_1_Word",     "m_cnt_Link_2_Word",    "m_vector_name_file_bunsyou",
    "m_code_char_input",     "m_date_time",          "m_time_elapsed",
    " m_total_char ",        " m_table_total[0] ",   " m_table_total[1] ",
    " m_table_total[2] ",    " m_table_total[3] ",   " m_table_total[4] ",
    " m_table_total[5] ",    " m_table_total[6] ",   "m_limit_bind",
    "m_limit_length_bind",   "m_no_group_bind ",     "m_cnt_file_process",
    "m_sw_inhibit ",         "m_sw_omit_NL ",        "m_sw_use_dictionary ",
    "m_out_kind ",           "m_sw_full_print ",     "m_sw_err_com ",
    "m_sw_err_uniq ",        "m_sw_kugiri_string ",  "m_name_file_hiragana ",
    "m_name_file_katakana ", "m_name_file_eiji",     "m_name_file_suji ",
    "m_name_file_kugiri ",   "m_name_file_inhibit ", "m_file_data_err_com ",
    "m_file_data_err_uniq ", "m_suffix_select ",     "m_name_dictionary_in "};

// Columns of a continuation line after the names cell.
constexpr int kCnt_blank_after_names = 33;

}  // namespace

// The same code reads and writes, so the order of the calls below is the record layout; moving,
// adding or removing a call changes the file format and breaks dictionaries already written.
int class_History::Read_Write(int lk_1_direction, File0_Class& lk_2_file) {
    const int wkl_version_io_work = lk_2_file.Get_no_version(lk_1_direction, ms_name_class, ms_version_io);
    // Only layouts 1 and 2 are known; any other version number is reported through Report_end
    // before any field is touched.
    if (wkl_version_io_work != 1 && wkl_version_io_work != 2) {
        Report_end(Form_named_int(Report_site("class_History::Read_Write"),
                                  " class_History Read_Write wkl_version_io_work no エラー   "_sj,
                                  "wkl_version_io_work", wkl_version_io_work));
    }
    auto& f = lk_2_file;
    const int d = lk_1_direction;
    // On write the count is the vector's size; on read it is replaced by the value read from the
    // file.
    std::int32_t wkl_cnt_name = static_cast<std::int32_t>(m_vector_name_file_bunsyou.size());
    f.Read_Write_int(d, wkl_cnt_name, "m_vector_name_file_bunsyou.size()");
    if (d == kDirection_read) {
        // Each name takes at least its two length bytes: a damaged count cannot grow the vector past the
        // file.
        f.Check_count_left(wkl_cnt_name, 0, 2, "m_vector_name_file_bunsyou.size()",
                           "class_History::Read_Write");
        // The vector is sized first, so the loop below fills each name in place on read and writes
        // the existing names on write.
        m_vector_name_file_bunsyou.assign(static_cast<std::size_t>(wkl_cnt_name), std::string());
    }
    for (std::string& wkl_name : m_vector_name_file_bunsyou) {
        f.Read_Write_CString(d, wkl_name, "m_vector_name_file_bunsyou");
    }
    f.Read_Write_CString(d, m_date_time, "m_date_time");
    f.Read_Write_CString(d, m_time_elapsed, "m_time_elapsed");
    f.Read_Write_int(d, m_total_char, "m_total_char");
    f.Read_Write_int(d, m_limit_bind, "m_limit_bind");
    f.Read_Write_int(d, m_limit_length_bind, "m_limit_length_bind");
    f.Read_Write_int(d, m_no_group_bind, "m_no_group_bind");
    f.Read_Write_int(d, m_cnt_file_process, "m_cnt_file_process");
    f.Read_Write_CString(d, m_sw_inhibit, "m_sw_inhibit");
    f.Read_Write_CString(d, m_sw_omit_NL, "m_sw_omit_NL");
    f.Read_Write_CString(d, m_sw_err_com, "m_sw_err_com");
    f.Read_Write_CString(d, m_sw_err_uniq, "m_sw_err_uniq");
    f.Read_Write_CString(d, m_sw_kugiri_string, "m_sw_kugiri_string");
    f.Read_Write_CString(d, m_name_file_hiragana, "m_name_file_hiragana");
    f.Read_Write_CString(d, m_name_file_katakana, "m_name_file_katakana");
    f.Read_Write_CString(d, m_name_file_eiji, "m_name_file_eiji");
    f.Read_Write_CString(d, m_name_file_suji, "m_name_file_suji");
    f.Read_Write_CString(d, m_name_file_kugiri, "m_name_file_kugiri");
    f.Read_Write_CString(d, m_name_file_inhibit, "m_name_file_inhibit");
    f.Read_Write_CString(d, m_file_data_err_com, "m_file_data_err_com");
    f.Read_Write_CString(d, m_file_data_err_uniq, "m_file_data_err_uniq");
    f.Read_Write_CString(d, m_name_dictionary_io, "m_name_dictionary_io");
    f.Read_Write_int(d, m_cnt_Link_1_Word, "m_cnt_Link_1_Word");
    f.Read_Write_int(d, m_cnt_Link_2_Word, "m_cnt_Link_2_Word");
    f.Read_Write_CString(d, m_code_char_input, "m_code_char_input");
    f.Read_Write_CString(d, m_sw_full_print, "m_sw_full_print");
    f.Read_Write_CString(d, m_sw_use_dictionary, "m_sw_use_dictionary");
    f.Read_Write_CString(d, m_out_kind, "m_out_kind");
    // The seven per-kind character totals, one int each, in array order.
    for (std::int32_t& wkl_total : m_table_total) f.Read_Write_int(d, wkl_total, "m_table_total");
    // A version 1 record leaves m_suffix_select and m_name_dictionary_in as they were before the
    // call.
    if (wkl_version_io_work == 1) return 1;
    f.Read_Write_CString(d, m_suffix_select, "m_suffix_select");
    f.Read_Write_CString(d, m_name_dictionary_in, "m_name_dictionary_in");
    return 1;
}

// Builds the names cell for chunk lk_1_chunk, which holds ms_cnt_name_cell names joined by
// CHAR(10) into one spreadsheet formula. Name 0 is shown in brackets with the count of documents
// after it. Example: names {in, a, b} with chunk 0 give ="(in) …: 2"&CHAR(10)&"
// a"&CHAR(10)&"       b".
std::string class_History::Edit_list_name_file_bunsyou(int lk_1_chunk) const {
    const auto& wkl_names = m_vector_name_file_bunsyou;
    // An empty list is an error. Make_history_record always adds the input name, so a record it
    // built never gets here.
    if (wkl_names.empty()) {
        Report_end(
            Form_message(Report_site("class_History::Edit_list_name_file_bunsyou"), "履歴　List が　0件"_sj),
            Show_log::kYes);
    }
    // With a single name, the name is returned as plain text rather than as a formula.
    if (wkl_names.size() == 1) return wkl_names[0];
    std::string wkl_cell;
    // A later chunk starts at lk_1_chunk × ms_cnt_name_cell, and its first name opens the formula.
    // The loop stops at the end of the vector, so a chunk that starts past the last name yields an
    // empty string.
    const std::size_t wkl_first = static_cast<std::size_t>(lk_1_chunk) * ms_cnt_name_cell;
    for (std::size_t wkl_i = wkl_first; wkl_i < wkl_first + ms_cnt_name_cell && wkl_i < wkl_names.size();
         ++wkl_i) {
        if (wkl_i == 0) {
            wkl_cell += "=\"(" + wkl_names[0] + ")  ファイル数　: "_sj +
                        Format_comma(static_cast<unsigned int>(wkl_names.size() - 1)) + "\"";
        } else if (wkl_i == wkl_first) {
            wkl_cell += "=\"       " + wkl_names[wkl_i] + "\"";
        } else {
            wkl_cell += "&CHAR(10)&\"       " + wkl_names[wkl_i] + "\"";
        }
    }
    return wkl_cell;
}

// Gives the share of kind lk_1_kind in whole percent, rounded half up: it takes per mille, adds 5
// and divides by 10. Example: 1234 of 5000 characters gives 1234000/5000 = 246, then (246+5)/10 =
// 25. A total of 0 answers 0 instead of dividing by zero.
std::uint32_t class_History::Ref_share_kind(int lk_1_kind) const {
    if (m_total_char == 0) return 0;
    // 64-bit: a kind of more than 4,294,967 characters would wrap "× 1000" in 32 bits.
    const std::uint64_t wkl_total = static_cast<std::uint32_t>(m_total_char);
    const std::uint64_t wkl_kind = static_cast<std::uint32_t>(m_table_total[lk_1_kind]);
    return static_cast<std::uint32_t>((wkl_kind * 1000 / wkl_total + 5) / 10);
}

// Only functions 2 to 4 and the header or data list kinds are accepted; anything else is reported
// through Report_end. The data row writes its 36 columns in the order of kHeadings, so a column
// added here needs a heading there, and kCnt_blank_after_names must be updated with it.
int class_History::Print1(int lk_1_function, int lk_2_Enum_list, std::ostream& lk_3_stream, int lk_4_no_print,
                          const Class0_Basis* /*lk_p5_prev*/, const std::string& lk_6_separator,
                          const Print_pass& /*lk_7_pass*/) const {
    if (lk_1_function < 2 || lk_1_function > 4) {
        Report_end(Form_named_int(Report_site("class_History::Print1"),
                                  " class_History Print1 function no エラー   "_sj, "lk_1_function",
                                  lk_1_function));
    }
    if (lk_2_Enum_list != kEnum_list_header && lk_2_Enum_list != kEnum_list_data) {
        Report_end(Form_named_int(Report_site("class_History::Print1"),
                                  " class_History Print1 lk_2_Enum_list no エラー   "_sj, "lk_2_Enum_list",
                                  lk_2_Enum_list));
    }
    std::ostream& o = lk_3_stream;
    const std::string& s = lk_6_separator;
    if (lk_2_Enum_list == kEnum_list_header) {
        // Each heading is followed by the separator, so the row ends with a separator just as a
        // data row does.
        for (const char* wkl_heading : kHeadings) o << wkl_heading << s;
        return 1;
    }
    // The first row carries chunk 0 of the names. The seven m_table_total columns show percentage
    // shares, not the raw totals.
    o << m_cnt_Link_1_Word << s << m_cnt_Link_2_Word << s << Edit_list_name_file_bunsyou(0) << s
      << m_code_char_input << s << m_date_time << s << m_time_elapsed << s << m_total_char << s;
    for (int wkl_kind = 0; wkl_kind < 7; ++wkl_kind) o << Ref_share_kind(wkl_kind) << s;
    o << m_limit_bind << s << m_limit_length_bind << s << m_no_group_bind << s << m_cnt_file_process << s
      << m_sw_inhibit << s << m_sw_omit_NL << s << m_sw_use_dictionary << s << m_out_kind << s
      << m_sw_full_print << s << m_sw_err_com << s << m_sw_err_uniq << s << m_sw_kugiri_string << s
      << m_name_file_hiragana << s << m_name_file_katakana << s << m_name_file_eiji << s << m_name_file_suji
      << s << m_name_file_kugiri << s << m_name_file_inhibit << s << m_file_data_err_com << s
      << m_file_data_err_uniq << s << m_suffix_select << s << m_name_dictionary_in << s;
    const int wkl_cnt_name = static_cast<int>(m_vector_name_file_bunsyou.size());
    // Continuation lines are needed only when the names do not fit one cell.
    if (wkl_cnt_name <= ms_cnt_name_cell - 1) return 1;
    // Example: with ms_cnt_name_cell 10 and 25 names, (25+10)/10 gives 3 chunks. Chunks 1 and 2 go
    // on two continuation lines, holding names 10–19 and 20–24.
    const int wkl_cnt_chunk = (wkl_cnt_name + ms_cnt_name_cell) / ms_cnt_name_cell;
    for (int wkl_chunk = 1; wkl_chunk < wkl_cnt_chunk; ++wkl_chunk) {
        // A continuation line repeats the row number, leaves the two table-count columns blank,
        // puts the names in the third column and then pads the 33 columns after it. That keeps it
        // at the width of a full row: 1 + 2 + 1 + 33 = 37 cells.
        o << "\n"
          << static_cast<unsigned int>(lk_4_no_print) << s << " " << s << " " << s
          << Edit_list_name_file_bunsyou(wkl_chunk) << s;
        for (int wkl_i = 0; wkl_i < kCnt_blank_after_names; ++wkl_i) o << " " << s;
    }
    return 1;
}

}  // namespace tavrik

namespace tavrik {
namespace {

// Turns a switch code into its history text through the kWords_switch word list.
std::string On_off(int lk_sw) {
    return History_text_of_code(kWords_switch, lk_sw);
}

}  // namespace

// Copies the request's settings into a record, with switches and codes turned into their history
// texts, and adds the run's totals, timing and document names.
class_History Make_history_record(const Linkage_Common& lk_1_common, const History_run_values& lk_2_values) {
    class_History wkl_record;
    wkl_record.m_total_char = lk_2_values.m_total_char;
    wkl_record.m_limit_bind = lk_1_common.m_limit_bind;
    wkl_record.m_limit_length_bind = lk_1_common.m_limit_length_bind;
    const int wkl_groups[kCnt_group_bind] = {lk_1_common.m_no_group_kugiri,   lk_1_common.m_no_group_kanji,
                                             lk_1_common.m_no_group_hiragana, lk_1_common.m_no_group_katakana,
                                             lk_1_common.m_no_group_eiji,     lk_1_common.m_no_group_suji};
    // The six group numbers are packed in the order kugiri, kanji, hiragana, katakana, eiji, suji;
    // a reader that unpacks them relies on that order.
    wkl_record.m_no_group_bind = static_cast<int>(Pack_no_group_bind(wkl_groups));
    wkl_record.m_cnt_file_process = static_cast<int>(lk_1_common.m_list_name_file.size());
    // The element counts include slot 0, the placeholder every table holds, so subtracting 1
    // leaves the number of words.
    wkl_record.m_cnt_Link_1_Word = lk_2_values.m_cnt_element_Link_1_Word - 1;
    wkl_record.m_cnt_Link_2_Word = lk_2_values.m_cnt_element_Link_2_Word - 1;
    for (int wkl_i = 0; wkl_i < 7; ++wkl_i) {
        wkl_record.m_table_total[wkl_i] = static_cast<std::int32_t>(lk_2_values.m_table_total[wkl_i]);
    }

    // The input name, then the documents; a single document that is the input itself is not repeated.
    const std::vector<std::string>& wkl_list = lk_1_common.m_list_name_file;
    wkl_record.m_vector_name_file_bunsyou.push_back(lk_1_common.m_name_file_input);
    // Example: input "a.txt" with documents {"a.txt"} gives {"a.txt"}; input "in" with documents
    // {"x", "y"} gives {"in", "x", "y"}.
    if (!(wkl_list.size() == 1 && wkl_list.front() == lk_1_common.m_name_file_input)) {
        wkl_record.m_vector_name_file_bunsyou.insert(wkl_record.m_vector_name_file_bunsyou.end(),
                                                     wkl_list.begin(), wkl_list.end());
    }

    // Milliseconds are truncated to whole seconds, then split into minutes and seconds. Example:
    // 125400 ms gives 125 s, shown as 2 minutes 5 seconds.
    const std::uint32_t wkl_seconds = lk_2_values.m_ms_elapsed / 1000;
    wkl_record.m_date_time = lk_2_values.m_date_time;
    wkl_record.m_time_elapsed = Format("%d 分 %d 秒"_sj.c_str(), static_cast<int>(wkl_seconds / 60),
                                       static_cast<int>(wkl_seconds % 60));
    wkl_record.m_sw_inhibit = On_off(lk_1_common.m_sw_inhibit);
    wkl_record.m_sw_omit_NL = On_off(lk_1_common.m_sw_omit_NL);
    wkl_record.m_name_file_hiragana = lk_1_common.m_name_file_hiragana;
    wkl_record.m_name_file_katakana = lk_1_common.m_name_file_katakana;
    wkl_record.m_name_file_eiji = lk_1_common.m_name_file_eiji;
    wkl_record.m_name_file_suji = lk_1_common.m_name_file_suji;
    wkl_record.m_name_file_kugiri = lk_1_common.m_name_file_kugiri;
    wkl_record.m_name_file_inhibit = lk_1_common.m_name_file_inhibit;
    // The dictionary read-and-written is recorded only in in-out mode. The name in
    // m_name_dictionary_in is also kept in output-only mode. In other modes both fields are left
    // as constructed.
    if (lk_1_common.m_sw_use_dictionary == kDictionary_in_out) {
        wkl_record.m_name_dictionary_io = lk_1_common.m_name_dictionary_in;
    }
    wkl_record.m_code_char_input = History_text_of_code(kWords_code_char_in, lk_1_common.m_code_char_input);
    wkl_record.m_sw_full_print = History_text_of_code(kWords_full_display, lk_1_common.m_sw_full_print);
    wkl_record.m_sw_use_dictionary =
        History_text_of_code(kWords_use_dictionary, lk_1_common.m_sw_use_dictionary);
    wkl_record.m_out_kind = History_text_of_code(kWords_kind_out, lk_1_common.m_out_kind);
    wkl_record.m_sw_err_com = On_off(lk_1_common.m_sw_err_com);
    wkl_record.m_file_data_err_com = lk_1_common.m_file_data_err_com;
    wkl_record.m_sw_err_uniq = On_off(lk_1_common.m_sw_err_uniq);
    wkl_record.m_file_data_err_uniq = lk_1_common.m_file_data_err_uniq;
    wkl_record.m_sw_kugiri_string = On_off(lk_1_common.m_sw_kugiri_string);
    wkl_record.m_suffix_select = lk_1_common.m_suffix_select;
    if (lk_1_common.m_sw_use_dictionary == kDictionary_in_out ||
        lk_1_common.m_sw_use_dictionary == kDictionary_out) {
        wkl_record.m_name_dictionary_in = lk_1_common.m_name_dictionary_in;
    }
    return wkl_record;
}

}  // namespace tavrik
