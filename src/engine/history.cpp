/*
 * Keeps the run history record. Read_Write moves its fields to or from a record file in one fixed
 * order, with the direction deciding which. Print1 writes the record as one row of a separated
 * list: either the header row of kHeadings, or a data row in the same column order. The data row
 * turns the per-kind totals into whole-percent shares through Ref_share_kind and packs the
 * document names into cells through Edit_list_name_file_bunsyou. When the names need more than one
 * cell, extra rows follow that carry only the print number and a names cell, padded so every row
 * has the same number of columns.
 */
#include "engine/history.h"

#include "foundation/error_report.h"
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

int class_History::Read_Write(int lk_1_direction, File0_Class& lk_2_file) {
    // Get_no_version runs in both directions and yields the record version; only 1 and 2 are
    // known, and any other value ends the program through Report_end.
    const int wkl_version_io_work = lk_2_file.Get_no_version(lk_1_direction, ms_name_class, ms_version_io);
    if (wkl_version_io_work != 1 && wkl_version_io_work != 2) {
        Report_end(Form_named_int(Report_site("class_History::Read_Write"),
                                  " class_History Read_Write wkl_version_io_work no エラー   "_sj,
                                  "wkl_version_io_work", wkl_version_io_work));
    }
    auto& f = lk_2_file;
    const int d = lk_1_direction;
    // On writing, the count written is the vector's current size; on reading, the same call
    // overwrites it with the count stored in the file.
    std::int32_t wkl_cnt_name = static_cast<std::int32_t>(m_vector_name_file_bunsyou.size());
    f.Read_Write_int(d, wkl_cnt_name, "m_vector_name_file_bunsyou.size()");
    // Reading only. The product is taken in 64 bits so a count near the int32 limit cannot
    // overflow, and a negative count is rejected before the cast; a count of 6 with 10 bytes left
    // needs at least 12 and ends the program.
    if (d == kDirection_read) {
        // Each name takes at least its two length bytes: a damaged count cannot grow the vector past the
        // file.
        if (wkl_cnt_name < 0 || static_cast<std::uint64_t>(wkl_cnt_name) * 2 > f.Remaining_input()) {
            Report_end(
                Form_two_texts(Report_site("class_History::Read_Write"),
                               " Record file is damaged or truncated : ", "File name", f.m_name_file, "Item",
                               "m_vector_name_file_bunsyou.size() : count " + std::to_string(wkl_cnt_name) +
                                   ", " + std::to_string(f.Remaining_input()) + " bytes left"));
        }
        // The vector becomes that many empty names so the loop below fills each one from the file;
        // on writing the vector is left as it is.
        m_vector_name_file_bunsyou.assign(static_cast<std::size_t>(wkl_cnt_name), std::string());
    }
    for (std::string& wkl_name : m_vector_name_file_bunsyou) {
        f.Read_Write_CString(d, wkl_name, "m_vector_name_file_bunsyou");
    }
    // From here the fields follow a fixed record order, which differs from the print order of
    // kHeadings; reading and writing share these calls, so inserting or moving one changes the
    // layout of every record file.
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
    // Each element of m_table_total is one int in turn, so the array's length is part of the
    // record layout.
    for (std::int32_t& wkl_total : m_table_total) f.Read_Write_int(d, wkl_total, "m_table_total");
    // Version 1 records end here; version 2 adds the two fields below, so reading a version 1
    // record leaves them as they were before the call.
    if (wkl_version_io_work == 1) return 1;
    f.Read_Write_CString(d, m_suffix_select, "m_suffix_select");
    f.Read_Write_CString(d, m_name_dictionary_in, "m_name_dictionary_in");
    return 1;
}

// Builds one names cell as a spreadsheet formula: chunk lk_1_chunk covers names from lk_1_chunk ×
// ms_cnt_name_cell up to the next chunk, each a quoted string joined by &CHAR(10)& so the cell
// shows one name per line. An empty list ends the program, a single name comes back bare with no
// formula, and a chunk past the end gives an empty string.
std::string class_History::Edit_list_name_file_bunsyou(int lk_1_chunk) const {
    const auto& wkl_names = m_vector_name_file_bunsyou;
    if (wkl_names.empty()) {
        Report_end(
            Form_message(Report_site("class_History::Edit_list_name_file_bunsyou"), "履歴　List が　0件"_sj),
            Show_log::kYes);
    }
    if (wkl_names.size() == 1) return wkl_names[0];
    std::string wkl_cell;
    const std::size_t wkl_first = static_cast<std::size_t>(lk_1_chunk) * ms_cnt_name_cell;
    for (std::size_t wkl_i = wkl_first; wkl_i < wkl_first + ms_cnt_name_cell && wkl_i < wkl_names.size();
         ++wkl_i) {
        if (wkl_i == 0) {
            // Name 0 always opens chunk 0, in parentheses and followed by the count of the other
            // names, size minus 1; with 4 names that count is 3.
            wkl_cell += "=\"(" + wkl_names[0] + ")  ファイル数　: "_sj +
                        Format_comma(static_cast<unsigned int>(wkl_names.size() - 1)) + "\"";
        } else if (wkl_i == wkl_first) {
            // A later chunk opens its own formula with its first name, since the index-0 branch
            // only serves chunk 0.
            wkl_cell += "=\"       " + wkl_names[wkl_i] + "\"";
        } else {
            wkl_cell += "&CHAR(10)&\"       " + wkl_names[wkl_i] + "\"";
        }
    }
    return wkl_cell;
}

// Share of kind lk_1_kind in the total, rounded to a whole percent: kind × 1000 / total gives
// tenths of a percent, then +5 and /10 rounds. For a kind of 2 in a total of 3, 2000 / 3 = 666 and
// (666 + 5) / 10 = 67; for 1 in 3 it is 33.
std::uint32_t class_History::Ref_share_kind(int lk_1_kind) const {
    // A zero total gives 0 instead of dividing by zero.
    if (m_total_char == 0) return 0;
    // 64-bit: a kind of more than 4,294,967 characters would wrap "× 1000" in 32 bits.
    const std::uint64_t wkl_total = static_cast<std::uint32_t>(m_total_char);
    // Both counts pass through uint32 first, so they are taken as unsigned before widening.
    const std::uint64_t wkl_kind = static_cast<std::uint32_t>(m_table_total[lk_1_kind]);
    return static_cast<std::uint32_t>((wkl_kind * 1000 / wkl_total + 5) / 10);
}

int class_History::Print1(int lk_1_function, int lk_2_Enum_list, std::ostream& lk_3_stream, int lk_4_no_print,
                          const Class0_Basis* /*lk_p5_prev*/, const std::string& lk_6_separator,
                          const Print_pass& /*lk_7_pass*/) const {
    // lk_1_function is only checked to be 2, 3 or 4; the row written is the same for each.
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
    // The header row writes the headings only, each followed by the separator; the NO column in
    // front of them is not written by this method.
    if (lk_2_Enum_list == kEnum_list_header) {
        for (const char* wkl_heading : kHeadings) o << wkl_heading << s;
        return 1;
    }
    // Data cells follow kHeadings one for one: 7 cells up to m_total_char, then 7 shares, then 22
    // more, 36 in all, each followed by the separator. m_name_dictionary_io is stored by
    // Read_Write but not printed.
    o << m_cnt_Link_1_Word << s << m_cnt_Link_2_Word << s << Edit_list_name_file_bunsyou(0) << s
      << m_code_char_input << s << m_date_time << s << m_time_elapsed << s << m_total_char << s;
    // The seven m_table_total columns hold shares from Ref_share_kind, not raw counts.
    for (int wkl_kind = 0; wkl_kind < 7; ++wkl_kind) o << Ref_share_kind(wkl_kind) << s;
    o << m_limit_bind << s << m_limit_length_bind << s << m_no_group_bind << s << m_cnt_file_process << s
      << m_sw_inhibit << s << m_sw_omit_NL << s << m_sw_use_dictionary << s << m_out_kind << s
      << m_sw_full_print << s << m_sw_err_com << s << m_sw_err_uniq << s << m_sw_kugiri_string << s
      << m_name_file_hiragana << s << m_name_file_katakana << s << m_name_file_eiji << s << m_name_file_suji
      << s << m_name_file_kugiri << s << m_name_file_inhibit << s << m_file_data_err_com << s
      << m_file_data_err_uniq << s << m_suffix_select << s << m_name_dictionary_in << s;
    const int wkl_cnt_name = static_cast<int>(m_vector_name_file_bunsyou.size());
    // Names that fit in chunk 0 need no further rows.
    if (wkl_cnt_name <= ms_cnt_name_cell - 1) return 1;
    // Chunks are counted as (names + cell) / cell, with chunk 0 already in the data row. With a
    // cell of 3 names and 7 names, (7 + 3) / 3 = 3, so chunks 1 and 2 follow, holding names 3 to 5
    // and name 6.
    const int wkl_cnt_chunk = (wkl_cnt_name + ms_cnt_name_cell) / ms_cnt_name_cell;
    for (int wkl_chunk = 1; wkl_chunk < wkl_cnt_chunk; ++wkl_chunk) {
        // Each extra row starts on a new line with lk_4_no_print in the NO column, blanks in the
        // two link-count columns, and the chunk's names cell in the third column.
        o << "\n"
          << static_cast<unsigned int>(lk_4_no_print) << s << " " << s << " " << s
          << Edit_list_name_file_bunsyou(wkl_chunk) << s;
        // The 33 blank cells are the 36 columns minus the three before the names cell, so every
        // row is as wide as the header.
        for (int wkl_i = 0; wkl_i < kCnt_blank_after_names; ++wkl_i) o << " " << s;
    }
    return 1;
}

}  // namespace tavrik
