/*
 * Turns the result lists into .xlsx workbooks with libxlsxwriter in constant-memory mode, where
 * each sheet's rows must go out in ascending order. Book owns the open workbook and its temporary
 * file until Commit. Sheet_series creates all of a list's sheets and their heading rows up front
 * from a row estimate, then hands out data rows in order. The Write_* functions read each
 * List_file into those sheets while gathering a Summary, which Write_summary lays out through a
 * Cell_grid with its charts. Write_result_workbook and Write_history_workbook run it all inside
 * Catching, which turns list and workbook errors into a Workbook_outcome.
 */
#include "report/workbook.h"

#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/code_page.h"
#include "platform/file_system.h"
#include "report/list_file.h"

namespace tavrik {
namespace {

namespace fs = std::filesystem;

// The lists are opened by these names in the current folder.
constexpr const char* kName_list_input = "WordInputListA.txt";
constexpr const char* kName_list_basis = "WordBasisListA.txt";
constexpr const char* kName_list_ext = "WordExtListA.txt";
constexpr const char* kName_list_yure = "WordYure.txt";
constexpr const char* kName_list_history = "WordHistoryA.txt";
// A history list naming this output means there is no result workbook; the history workbook is
// written instead.
constexpr std::string_view kName_output_dummy = "DUMMY";

// How many strings the summary ranks and charts.
constexpr int kCnt_top = 30;
// A spreadsheet cell holds at most 32,767 characters; longer texts are shortened with a visible note.
constexpr std::size_t kBytes_cell_max = 32000;

// How a list column is shown: its Japanese heading, whether its values stay text even when they look
// like numbers, and its width.
struct Column_spec {
    std::string_view m_raw;  // the list's heading, blanks trimmed (UTF-8)
    const char* m_japanese;
    // True keeps a cell that parses as an integer as text rather than a number.
    bool m_sw_text;
    // Column width in the workbook's character units.
    double m_width;
};

// Searched by Make_column; a heading not listed here keeps its own text and the defaults of
// Column.
constexpr Column_spec kColumn_specs[] = {
    {"NO", "番号", false, 9},
    {"m_WCHAR", "文字", true, 6},
    {"Word", "文字列", true, 24},
    {"m_no_key", "キー", false, 11},
    {"m_no_word_left", "左キー", false, 11},
    {"1 Word", "左の語", true, 16},
    {"m_no_word_right", "右キー", false, 11},
    {"2 Word", "右の語", true, 16},
    {"m_hindo_ruikei", "累積頻度", false, 10},
    {"m_hindo_konkai", "今回頻度", false, 10},
    {"m_hindo_ruikei_2", "累積独立頻度", false, 12},
    {"m_hindo_konkai_2", "今回独立頻度", false, 12},
    {"m_T_len_key", "長さ", false, 6},
    {"wkl_list_no_word_hasei / cnt", "派生数", false, 8},
    {"data2", "派生文字列", true, 30},
    {"wkl_list_no_word_ganyu / cnt", "含有数", false, 8},
    {"data3", "含有文字列", true, 30},
    {"m_level_error", "校正レベル", true, 12},
    {"m_msg_error", "校正メッセージ", true, 30},
    {"m_setumei", "説明", true, 30},
    {"m_list_msg_advice", "助言", true, 30},
    // The character stream.
    {"m_cnt_add", "頻度", false, 8},
    {"int", "キー", false, 11},
    {"Bind Word", "結合先", true, 16},
    {"Bind int　", "結合先キー", false, 11},
    {"Attribute", "属性", false, 11},
    {"Inhibit", "禁則", false, 8},
    {"No_file_bunsyou", "文書番号", false, 10},
    // The run history.
    {"m_cnt_Link_1_Word", "文字表の要素数", false, 12},
    {"m_cnt_Link_2_Word", "文字列表の要素数", false, 14},
    {"m_vector_name_file_bunsyou", "文書", true, 36},
    {"m_code_char_input", "文字コード", true, 10},
    {"m_date_time", "実行日時", true, 19},
    {"m_time_elapsed", "処理時間", true, 12},
    {"m_total_char", "総文字数", false, 12},
    {"m_table_total[0]", "漢字 %", false, 7},
    {"m_table_total[1]", "平仮名 %", false, 7},
    {"m_table_total[2]", "片仮名 %", false, 7},
    {"m_table_total[3]", "英字 %", false, 7},
    {"m_table_total[4]", "数字 %", false, 7},
    {"m_table_total[5]", "閉じ区切 %", false, 7},
    {"m_table_total[6]", "開き区切 %", false, 7},
    {"m_limit_bind", "結合下限頻度", false, 10},
    {"m_limit_length_bind", "最大文字列長", false, 10},
    {"m_no_group_bind", "結合の組", true, 10},
    {"m_cnt_file_process", "文書数", false, 8},
    {"m_sw_inhibit", "禁則", true, 6},
    {"m_sw_omit_NL", "改行省略", true, 8},
    {"m_sw_use_dictionary", "辞書", true, 8},
    {"m_out_kind", "出力", true, 6},
    {"m_sw_full_print", "表示", true, 6},
    {"m_sw_err_com", "共通校正", true, 8},
    {"m_sw_err_uniq", "個別校正", true, 8},
    {"m_sw_kugiri_string", "区切文字間", true, 9},
    {"m_name_file_hiragana", "平仮名定義", true, 20},
    {"m_name_file_katakana", "片仮名定義", true, 20},
    {"m_name_file_eiji", "英字定義", true, 20},
    {"m_name_file_suji", "数字定義", true, 20},
    {"m_name_file_kugiri", "区切文字定義", true, 20},
    {"m_name_file_inhibit", "禁則定義", true, 20},
    {"m_file_data_err_com", "共通校正ファイル", true, 20},
    {"m_file_data_err_uniq", "個別校正ファイル", true, 20},
    {"m_suffix_select", "拡張子", true, 14},
    {"m_name_dictionary_in", "辞書ファイル", true, 20},
};

// The resolved form of one column; the defaults (number cells allowed, width 12) hold for headings
// not in kColumn_specs.
struct Column {
    std::string m_raw;  // UTF-8, trimmed
    std::string m_heading;
    bool m_sw_text = false;
    double m_width = 12;
};

// First match wins; an unknown heading is shown as it stands.
Column Make_column(const std::string& lk_heading_932) {
    Column wkl_column;
    wkl_column.m_raw = Cp932_to_utf8(lk_heading_932);
    for (const Column_spec& wkl_spec : kColumn_specs) {
        if (wkl_spec.m_raw == wkl_column.m_raw) {
            wkl_column.m_heading = wkl_spec.m_japanese;
            wkl_column.m_sw_text = wkl_spec.m_sw_text;
            wkl_column.m_width = wkl_spec.m_width;
            return wkl_column;
        }
    }
    wkl_column.m_heading = wkl_column.m_raw;
    return wkl_column;
}

std::vector<Column> Make_columns(const List_file& lk_list) {
    // NO is put back here because Read_frame checks it and leaves it out of Headings(), so column
    // i of a sheet is cell i of a row.
    std::vector<Column> wkl_columns = {Make_column("NO")};
    for (const std::string& wkl_heading : lk_list.Headings()) wkl_columns.push_back(Make_column(wkl_heading));
    return wkl_columns;
}

// Returns -1 when no column has that heading, and every caller checks for it.
int Find_column(const std::vector<Column>& lk_columns, std::string_view lk_raw) {
    for (std::size_t wkl_i = 0; wkl_i < lk_columns.size(); ++wkl_i) {
        if (lk_columns[wkl_i].m_raw == lk_raw) return static_cast<int>(wkl_i);
    }
    return -1;
}

// A text fit for one cell: control characters other than the line feed shown as blanks, and no more
// than a cell holds.
std::string Cell_text(std::string lk_text) {
    // A text within the limit is returned untouched.
    if (lk_text.size() <= kBytes_cell_max) return lk_text;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) so the cut never splits a character.
    std::size_t wkl_cut = kBytes_cell_max;
    while (wkl_cut > 0 && (static_cast<unsigned char>(lk_text[wkl_cut]) & 0xC0) == 0x80) --wkl_cut;
    const std::size_t wkl_line = lk_text.rfind('\n', wkl_cut);
    // Prefers to end at a line break, but only one in the second half, so more than half the limit
    // is always kept.
    if (wkl_line != std::string::npos && wkl_line > kBytes_cell_max / 2) wkl_cut = wkl_line;
    // Lines of the whole text before the cut, for the note. Example: 40,000 bytes with 999 line
    // feeds give "全 1000 行".
    const std::size_t wkl_cnt_lines =
        static_cast<std::size_t>(std::count(lk_text.begin(), lk_text.end(), '\n')) + 1;
    lk_text.resize(wkl_cut);
    // The note runs a little past 32,000 bytes, within the margin up to 32,767 characters.
    lk_text += "\n…(セルに入りきらないため省略。全 " + std::to_string(wkl_cnt_lines) + " 行)";
    return lk_text;
}

// Thrown for workbook problems; Catching puts the workbook's name in front of its message.
class Workbook_failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Turns a libxlsxwriter status into a Workbook_failure carrying the library's text for it.
void Check(lxw_error lk_error, const char* lk_what) {
    if (lk_error != LXW_NO_ERROR) {
        throw Workbook_failure(std::string(lk_what) + ": " + lxw_strerror(lk_error));
    }
}

// An open workbook written to a temporary file beside its target; Commit renames it into place, and a
// workbook never committed leaves nothing behind.
class Book {
public:
    // The code page 932 name becomes a native path; the temporary is a hidden sibling with the
    // pid, e.g. ".name.xlsx.1234.tmp".
    Book(const std::string& lk_name_932, bool lk_sw_large) : m_target(Native_path(lk_name_932)) {
        m_temporary = m_target;
        m_temporary.replace_filename("." + m_target.filename().string() + "." + std::to_string(::getpid()) +
                                     ".tmp");
        lxw_workbook_options wkl_options{};
        // Rows go out as they are written, so a sheet of a million rows never sits in memory.
        wkl_options.constant_memory = LXW_TRUE;
        wkl_options.use_zip64 = lk_sw_large ? LXW_TRUE : LXW_FALSE;
        // The sheets wait in temporary files until the archive is made: beside the workbook, not in a /tmp
        // that may be memory, since a large run's sheets take hundreds of megabytes.
        m_folder_work = m_target.parent_path().empty() ? std::string(".") : m_target.parent_path().string();
        // Points into m_folder_work, a member, so the string outlives this constructor.
        wkl_options.tmpdir = m_folder_work.data();
        // The library writes to the temporary name; only Commit moves it to the target.
        m_p_book = workbook_new_opt(m_temporary.c_str(), &wkl_options);
        if (m_p_book == nullptr) {
            throw Workbook_failure("the workbook cannot be made in this folder (" + m_temporary.string() +
                                   ")");
        }
        Make_formats();
    }
    // Without Commit, closing here still writes the temporary file, which is then removed; after
    // Commit the pointer is null and the temporary has been renamed, so remove finds nothing.
    ~Book() {
        if (m_p_book != nullptr) workbook_close(m_p_book);
        std::error_code wkl_ignored;
        fs::remove(m_temporary, wkl_ignored);
    }
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;

    void Commit() {
        // Closing writes the whole archive; the pointer is cleared before Check so the destructor
        // does not close it again when Check throws.
        const lxw_error wkl_error = workbook_close(m_p_book);
        m_p_book = nullptr;
        Check(wkl_error, "the workbook could not be written");
        std::error_code wkl_ec;
        // Replaces any existing workbook of the same name.
        fs::rename(m_temporary, m_target, wkl_ec);
        if (wkl_ec) throw Workbook_failure("the workbook could not be put in place: " + wkl_ec.message());
    }

    // Refuses a duplicate or invalid sheet name by throwing, so the result is never null.
    lxw_worksheet* Add_sheet(const std::string& lk_name) {
        lxw_worksheet* wkl_p = workbook_add_worksheet(m_p_book, lk_name.c_str());
        if (wkl_p == nullptr) throw Workbook_failure("the sheet " + lk_name + " could not be added");
        return wkl_p;
    }
    lxw_chart* Add_chart(std::uint8_t lk_type) { return workbook_add_chart(m_p_book, lk_type); }

    // Formats shared by every sheet, made once with the workbook and owned by it.
    lxw_format* m_p_heading = nullptr;
    lxw_format* m_p_number = nullptr;
    lxw_format* m_p_wrap = nullptr;
    lxw_format* m_p_title = nullptr;
    lxw_format* m_p_label = nullptr;
    lxw_format* m_p_differ = nullptr;
    lxw_format* m_p_note = nullptr;

private:
    void Make_formats() {
        m_p_heading = workbook_add_format(m_p_book);
        format_set_bold(m_p_heading);
        // Colours are 0xRRGGBB.
        format_set_bg_color(m_p_heading, 0xDDEBF7);
        format_set_bottom(m_p_heading, LXW_BORDER_THIN);
        format_set_text_wrap(m_p_heading);
        format_set_align(m_p_heading, LXW_ALIGN_VERTICAL_CENTER);
        m_p_number = workbook_add_format(m_p_book);
        // Thousands separators, no decimals.
        format_set_num_format(m_p_number, "#,##0");
        format_set_align(m_p_number, LXW_ALIGN_VERTICAL_TOP);
        m_p_wrap = workbook_add_format(m_p_book);
        format_set_text_wrap(m_p_wrap);
        format_set_align(m_p_wrap, LXW_ALIGN_VERTICAL_TOP);
        m_p_title = workbook_add_format(m_p_book);
        format_set_bold(m_p_title);
        format_set_font_size(m_p_title, 14);
        m_p_label = workbook_add_format(m_p_book);
        format_set_bg_color(m_p_label, 0xF2F2F2);
        m_p_differ = workbook_add_format(m_p_book);
        format_set_bold(m_p_differ);
        format_set_font_color(m_p_differ, 0xC00000);
        m_p_note = workbook_add_format(m_p_book);
        format_set_italic(m_p_note);
        format_set_font_color(m_p_note, 0x595959);
    }

    // The final path, made from the code page 932 name.
    fs::path m_target;
    fs::path m_temporary;
    std::string m_folder_work;
    // Null after Commit.
    lxw_workbook* m_p_book = nullptr;
};

// Turns a failed cell write into an error naming the sheet and the cell in A1 form.
void Check_cell(lxw_error lk_error, lxw_worksheet* lk_p_sheet, std::uint32_t lk_row, int lk_col) {
    if (lk_error == LXW_NO_ERROR) return;
    char wkl_ref[16];
    lxw_rowcol_to_cell(wkl_ref, lk_row, static_cast<lxw_col_t>(lk_col));
    Check(lk_error,
          ("the cell " + std::string(lk_p_sheet->name) + "!" + wkl_ref + " could not be written").c_str());
}

void Write_text(lxw_worksheet* lk_p_sheet, std::uint32_t lk_row, int lk_col, const std::string& lk_utf8,
                lxw_format* lk_p_format = nullptr) {
    // An empty text writes nothing, so the cell stays blank.
    if (lk_utf8.empty()) return;
    Check_cell(worksheet_write_string(lk_p_sheet, lk_row, static_cast<lxw_col_t>(lk_col),
                                      Cell_text(lk_utf8).c_str(), lk_p_format),
               lk_p_sheet, lk_row, lk_col);
}

void Write_number(lxw_worksheet* lk_p_sheet, std::uint32_t lk_row, int lk_col, double lk_value,
                  lxw_format* lk_p_format) {
    Check_cell(
        worksheet_write_number(lk_p_sheet, lk_row, static_cast<lxw_col_t>(lk_col), lk_value, lk_p_format),
        lk_p_sheet, lk_row, lk_col);
}

// One list cell as a workbook shows it: a formula fragment as its lines, a number as a number.
void Write_list_cell(Book& lk_book, lxw_worksheet* lk_p_sheet, std::uint32_t lk_row, int lk_col,
                     std::string_view lk_cell, const Column& lk_column) {
    // Empty cells are left blank.
    if (lk_cell.empty()) return;
    // A formula cell is written as its decoded text, never as a formula, and wraps only when it
    // has more than one line.
    if (const std::optional<std::string> wkl_lines = Decode_formula(lk_cell)) {
        const bool wkl_sw_multi = wkl_lines->find('\n') != std::string::npos;
        Write_text(lk_p_sheet, lk_row, lk_col, Cp932_to_utf8(*wkl_lines),
                   wkl_sw_multi ? lk_book.m_p_wrap : nullptr);
        return;
    }
    // In a text column digits stay text; elsewhere an integer, after trimming, becomes a number
    // cell with separators.
    if (!lk_column.m_sw_text) {
        if (const std::optional<long long> wkl_value = Parse_integer(lk_cell)) {
            Write_number(lk_p_sheet, lk_row, lk_col, static_cast<double>(*wkl_value), lk_book.m_p_number);
            return;
        }
    }
    // Everything else is written as its UTF-8 text, blanks included.
    Write_text(lk_p_sheet, lk_row, lk_col, Cp932_to_utf8(lk_cell));
}

// A list's sheets: the first under the list's name, and when the rows pass the limit of a sheet the next
// ones as "name (2)", "name (3)", each with the heading row, frozen and filtered.
class Sheet_series {
public:
    // lk_cnt_rows is the estimate used to create every sheet now; too low an estimate makes
    // Next_row throw.
    Sheet_series(Book& lk_book, const std::string& lk_name, std::vector<Column> lk_columns,
                 std::size_t lk_cnt_rows, const Workbook_options& lk_options)
        : m_columns(std::move(lk_columns)),
          m_limit_data(std::max<std::uint32_t>(lk_options.m_limit_rows, 2) - 1) {
        // Rounds up, with one sheet even for no rows. Example: a limit of 1,048,576 leaves
        // 1,048,575 data rows, so 2,000,000 rows need 2 sheets.
        const std::size_t wkl_cnt_sheets =
            std::max<std::size_t>(1, (lk_cnt_rows + m_limit_data - 1) / m_limit_data);
        for (std::size_t wkl_i = 0; wkl_i < wkl_cnt_sheets; ++wkl_i) {
            lxw_worksheet* wkl_p =
                lk_book.Add_sheet(wkl_i == 0 ? lk_name : lk_name + " (" + std::to_string(wkl_i + 1) + ")");
            // m_last_row 0 is the heading row; data start at row 1.
            m_parts.push_back({wkl_p, 0});
            for (std::size_t wkl_c = 0; wkl_c < m_columns.size(); ++wkl_c) {
                Write_text(wkl_p, 0, static_cast<int>(wkl_c), m_columns[wkl_c].m_heading,
                           lk_book.m_p_heading);
            }
        }
    }

    // The sheet and row of the next data row.
    lxw_worksheet* Next_row(std::uint32_t& lk_row) {
        // A full sheet moves on to the next one, which already exists.
        if (m_parts[m_current].m_last_row >= m_limit_data) {
            // The count made before writing was too low only when the file changed meanwhile.
            if (m_current + 1 >= m_parts.size())
                throw Workbook_failure("a list grew while it was being read");
            ++m_current;
        }
        Part& wkl_part = m_parts[m_current];
        // Incremented first, so the first data row of a sheet is row 1.
        lk_row = ++wkl_part.m_last_row;
        return wkl_part.m_p_sheet;
    }

    const std::vector<Column>& Columns() const { return m_columns; }
    lxw_worksheet* First() const { return m_parts.front().m_p_sheet; }
    std::size_t Cnt_sheets() const { return m_parts.size(); }

    void Finish() {
        // Every Sheet_series here has at least the NO column, so size() - 1 does not wrap.
        const auto wkl_last_col = static_cast<lxw_col_t>(m_columns.size() - 1);
        for (const Part& wkl_part : m_parts) {
            // Freezes the heading row.
            worksheet_freeze_panes(wkl_part.m_p_sheet, 1, 0);
            // The filter ends at the last row written; a sheet with no data filters only its
            // headings.
            worksheet_autofilter(wkl_part.m_p_sheet, 0, 0, wkl_part.m_last_row, wkl_last_col);
            for (std::size_t wkl_c = 0; wkl_c < m_columns.size(); ++wkl_c) {
                worksheet_set_column(wkl_part.m_p_sheet, static_cast<lxw_col_t>(wkl_c),
                                     static_cast<lxw_col_t>(wkl_c), m_columns[wkl_c].m_width, nullptr);
            }
        }
    }

private:
    // m_last_row is the last row written in that sheet, 0 while only the heading is there.
    struct Part {
        lxw_worksheet* m_p_sheet;
        std::uint32_t m_last_row;
    };
    std::vector<Column> m_columns;
    std::uint32_t m_limit_data;
    std::vector<Part> m_parts;
    // Index of the sheet being filled; it only moves forward.
    std::size_t m_current = 0;
};

// A bound string among the most frequent of the run.
struct Top_entry {
    long long m_own = 0;  // occurrences not inside a longer bound string
    // This run's frequency, from the m_hindo_konkai column.
    long long m_all = 0;
    // From m_hindo_ruikei, 0 when that column is missing.
    long long m_cumulative = 0;
    std::string m_text;  // UTF-8

    // Most frequent first: own occurrences, then all, then the text.
    bool operator<(const Top_entry& lk_other) const {
        // The reversed comparisons make "less" mean more frequent, so a priority_queue keeps the
        // least frequent entry on top. Example: own 5 against own 3 gives true.
        if (m_own != lk_other.m_own) return m_own > lk_other.m_own;
        if (m_all != lk_other.m_all) return m_all > lk_other.m_all;
        // Equal counts fall back to the text, which fixes the order of ties.
        return m_text < lk_other.m_text;
    }
};

// What the summary sheet shows, gathered while the lists are written.
struct Summary {
    std::string m_name_output;        // UTF-8
    std::size_t m_cnt_rule_hits = 0;  // characters and strings with a proofreading hit
    std::size_t m_cnt_variant_pairs = 0;
    std::string m_text_yure_limits;  // the limits the variation list names in its heading row
    // Layout number of the string list's "Print no" line.
    int m_no_function = 0;
    bool m_sw_own = false;                     // the string list has the independent frequency
    bool m_sw_cumulative = false;              // the string list has the cumulative frequency
    std::priority_queue<Top_entry> m_top;      // the kCnt_top best, worst on top
    // Only strings with a positive frequency; Write_summary sorts them in descending order.
    std::vector<std::uint32_t> m_frequencies;  // this run's frequency of every listed string
    // Raw heading and cell text pairs from the history's last row.
    std::vector<std::pair<std::string, std::string>> m_last_run;  // headings and values of the last run
};

// Fills up to kCnt_top, then an entry better than the worst on top replaces it; an entry equal to
// the worst is not taken.
void Offer_top(Summary& lk_summary, Top_entry lk_entry) {
    if (static_cast<int>(lk_summary.m_top.size()) < kCnt_top) {
        lk_summary.m_top.push(std::move(lk_entry));
    } else if (lk_entry < lk_summary.m_top.top()) {
        lk_summary.m_top.pop();
        lk_summary.m_top.push(std::move(lk_entry));
    }
}

// A missing column (-1), a short row or a cell that is not an integer counts as 0.
long long Cell_number(const std::vector<std::string_view>& lk_cells, int lk_col) {
    if (lk_col < 0 || static_cast<std::size_t>(lk_col) >= lk_cells.size()) return 0;
    return Parse_integer(lk_cells[static_cast<std::size_t>(lk_col)]).value_or(0);
}

// A cell that does not parse gives an empty optional, which never equals lk_expected.
void Check_running_number(List_file& lk_list, std::string_view lk_cell, long long lk_expected) {
    if (Parse_integer(lk_cell) != lk_expected) {
        lk_list.Fail("the row should start with its number " + std::to_string(lk_expected) +
                     "; a row is missing or the file was changed");
    }
}

// A list of one row per line (characters, strings, the character stream), into its sheets.
void Write_table_list(Book& lk_book, List_file& lk_list, Sheet_series& lk_sheets, Summary* lk_p_summary,
                      bool lk_sw_strings) {
    // Any of these may be -1 in a layout that lacks the column, and each use below checks for it.
    const std::vector<Column>& wkl_columns = lk_sheets.Columns();
    const int wkl_col_level = Find_column(wkl_columns, "m_level_error");
    const int wkl_col_word = Find_column(wkl_columns, "Word");
    const int wkl_col_all = Find_column(wkl_columns, "m_hindo_konkai");
    const int wkl_col_own = Find_column(wkl_columns, "m_hindo_konkai_2");
    const int wkl_col_cumulative = Find_column(wkl_columns, "m_hindo_ruikei");
    // Only the string list reports which frequency columns its layout has.
    if (lk_sw_strings && lk_p_summary != nullptr) {
        lk_p_summary->m_sw_own = wkl_col_own >= 0;
        lk_p_summary->m_sw_cumulative = wkl_col_cumulative >= 0;
    }
    std::vector<std::string_view> wkl_cells;
    std::string_view wkl_line;
    long long wkl_no_row = 0;
    while (lk_list.Next_line(wkl_line)) {
        Split_cells(wkl_line, wkl_cells);
        // Rows must be numbered 1, 2, 3 ... without a gap; an empty line has no cells and fails
        // here.
        Check_running_number(lk_list, wkl_cells.empty() ? std::string_view() : wkl_cells[0], ++wkl_no_row);
        // Fewer cells than columns are allowed; the missing cells stay blank.
        if (wkl_cells.size() > wkl_columns.size())
            lk_list.Fail("the row has more cells than the list has columns");
        std::uint32_t wkl_row = 0;
        // Taken after the checks, so a refused row uses no sheet row.
        lxw_worksheet* wkl_p_sheet = lk_sheets.Next_row(wkl_row);
        for (std::size_t wkl_c = 0; wkl_c < wkl_cells.size(); ++wkl_c) {
            Write_list_cell(lk_book, wkl_p_sheet, wkl_row, static_cast<int>(wkl_c), wkl_cells[wkl_c],
                            wkl_columns[wkl_c]);
        }
        // The character stream passes no summary and is only copied.
        if (lk_p_summary == nullptr) continue;
        // A row with a non-empty m_level_error cell counts as a rule hit, in the character and the
        // string list alike.
        if (wkl_col_level >= 0 && static_cast<std::size_t>(wkl_col_level) < wkl_cells.size() &&
            !wkl_cells[static_cast<std::size_t>(wkl_col_level)].empty())
            ++lk_p_summary->m_cnt_rule_hits;
        if (!lk_sw_strings) continue;
        const long long wkl_all = Cell_number(wkl_cells, wkl_col_all);
        // Strings with no occurrence this run are left out of the ranking and the rank chart.
        if (wkl_all <= 0) continue;
        // Narrowed to 32 bits for the rank chart's data.
        lk_p_summary->m_frequencies.push_back(static_cast<std::uint32_t>(wkl_all));
        Top_entry wkl_entry;
        wkl_entry.m_all = wkl_all;
        // Without an independent-frequency column this run's frequency stands in, which the
        // summary notes below its table.
        wkl_entry.m_own = wkl_col_own >= 0 ? Cell_number(wkl_cells, wkl_col_own) : wkl_all;
        // 0 when the cumulative column is missing.
        wkl_entry.m_cumulative = Cell_number(wkl_cells, wkl_col_cumulative);
        if (wkl_col_word >= 0 && static_cast<std::size_t>(wkl_col_word) < wkl_cells.size())
            wkl_entry.m_text = Cp932_to_utf8(wkl_cells[static_cast<std::size_t>(wkl_col_word)]);
        Offer_top(*lk_p_summary, std::move(wkl_entry));
    }
    lk_sheets.Finish();
}

// The texts of a variant: the characters outside the matched runs ("start,length,...", counted from 1
// in UTF-16 units) marked; plain when nothing or everything differs.
void Write_variant_text(Book& lk_book, lxw_worksheet* lk_p_sheet, std::uint32_t lk_row, int lk_col,
                        std::string_view lk_text_932, std::string_view lk_runs, long long lk_length) {
    // Positions count UTF-16 units, so the text is decoded to UTF-16 before marking.
    const std::u16string wkl_text = Cp932_to_utf16(lk_text_932);
    std::vector<bool> wkl_matched(wkl_text.size(), false);
    std::vector<long long> wkl_numbers;
    std::size_t wkl_start = 0;
    // Splits lk_runs at commas and keeps only the parts that parse; an empty lk_runs gives no
    // numbers and no matched character.
    while (wkl_start <= lk_runs.size() && !lk_runs.empty()) {
        const std::size_t wkl_comma = lk_runs.find(',', wkl_start);
        // With no comma left, npos - start still reaches the end of the view.
        const std::string_view wkl_part = lk_runs.substr(wkl_start, wkl_comma - wkl_start);
        if (const std::optional<long long> wkl_number = Parse_integer(wkl_part))
            wkl_numbers.push_back(*wkl_number);
        if (wkl_comma == std::string_view::npos) break;
        wkl_start = wkl_comma + 1;
    }
    // A character the code page could not hold was written as "?" and may have changed the length: then
    // the positions no longer fit and the text is shown unmarked.
    const bool wkl_sw_fits = static_cast<long long>(wkl_text.size()) == lk_length;
    // Numbers go in pairs of start and length; a trailing odd number is ignored. Example:
    // "1,2,5,1" on a text of 6 units marks units 1, 2 and 5, so 3, 4 and 6 show as differing.
    for (std::size_t wkl_i = 0; wkl_sw_fits && wkl_i + 1 < wkl_numbers.size(); wkl_i += 2) {
        for (long long wkl_p = wkl_numbers[wkl_i]; wkl_p < wkl_numbers[wkl_i] + wkl_numbers[wkl_i + 1];
             ++wkl_p) {
            // Positions outside 1 to the text's length are skipped.
            if (wkl_p >= 1 && static_cast<std::size_t>(wkl_p) <= wkl_matched.size())
                wkl_matched[static_cast<std::size_t>(wkl_p - 1)] = true;
        }
    }
    std::vector<std::pair<bool, std::string>> wkl_pieces;  // differs, text
    for (std::size_t wkl_i = 0; wkl_i < wkl_text.size(); ++wkl_i) {
        // When the length does not fit nothing differs, so the whole text becomes one plain piece.
        const bool wkl_sw_differs = wkl_sw_fits && !wkl_matched[wkl_i];
        // Neighbouring units with the same marking are merged into one piece.
        if (wkl_pieces.empty() || wkl_pieces.back().first != wkl_sw_differs)
            wkl_pieces.push_back({wkl_sw_differs, {}});
        wkl_pieces.back().second += Utf16_to_utf8(std::u16string_view(&wkl_text[wkl_i], 1));
    }
    // One piece means all alike: written plain or all in the differ format; an empty text writes
    // nothing, as Write_text skips it.
    if (wkl_pieces.size() <= 1) {
        Write_text(lk_p_sheet, lk_row, lk_col, Utf16_to_utf8(wkl_text),
                   !wkl_pieces.empty() && wkl_pieces[0].first ? lk_book.m_p_differ : nullptr);
        return;
    }
    // Rich strings take two or more pieces, and the pointer list ends with a null as the library
    // expects.
    std::vector<lxw_rich_string_tuple> wkl_tuples(wkl_pieces.size());
    std::vector<lxw_rich_string_tuple*> wkl_pointers;
    for (std::size_t wkl_i = 0; wkl_i < wkl_pieces.size(); ++wkl_i) {
        wkl_tuples[wkl_i].format = wkl_pieces[wkl_i].first ? lk_book.m_p_differ : nullptr;
        // Points into wkl_pieces, which outlives the write call.
        wkl_tuples[wkl_i].string = wkl_pieces[wkl_i].second.data();
        wkl_pointers.push_back(&wkl_tuples[wkl_i]);
    }
    wkl_pointers.push_back(nullptr);
    Check(worksheet_write_rich_string(lk_p_sheet, lk_row, static_cast<lxw_col_t>(lk_col), wkl_pointers.data(),
                                      nullptr),
          "a marked text could not be written");
}

// Twelve fixed columns: NO, the larger unmatched count, then five for each side A and B; the empty
// raw headings keep Find_column from matching them.
std::vector<Column> Make_yure_columns() {
    std::vector<Column> wkl_columns = {{"NO", "番号", false, 7}, {"cnt_unmatch_max", "違う文字数", false, 9}};
    for (const char* wkl_side : {"A", "B"}) {
        const std::string wkl_s = wkl_side;
        wkl_columns.push_back({"", "表記" + wkl_s, true, 24});
        wkl_columns.push_back({"", "長さ" + wkl_s, false, 6});
        wkl_columns.push_back({"", "今回頻度" + wkl_s, false, 9});
        wkl_columns.push_back({"", "累積頻度" + wkl_s, false, 9});
        wkl_columns.push_back({"", "文書" + wkl_s, true, 36});
    }
    return wkl_columns;
}

// The variation list: each pair (two lines and an empty one) becomes one row, its two texts with the
// differing characters marked.
void Write_yure_list(Book& lk_book, List_file& lk_list, Sheet_series& lk_sheets, Summary& lk_summary) {
    // Both lines of a pair are split before any cell is written.
    std::vector<std::string_view> wkl_cells[2];
    std::string_view wkl_line;
    long long wkl_no_pair = 0;
    while (lk_list.Next_line(wkl_line)) {
        ++wkl_no_pair;
        Split_cells(wkl_line, wkl_cells[0]);
        // A pair is two lines with the same running number followed by an empty line.
        if (!lk_list.Next_line(wkl_line)) lk_list.Fail("the second line of the pair is missing");
        Split_cells(wkl_line, wkl_cells[1]);
        for (const std::vector<std::string_view>& wkl_side : wkl_cells) {
            Check_running_number(lk_list, wkl_side.empty() ? std::string_view() : wkl_side[0], wkl_no_pair);
            // Cells used: 1 text, 2 length, 3 this run's and 4 the cumulative frequency, 5
            // unmatched count, 6 the runs; cell 7, the documents, is optional.
            if (wkl_side.size() < 7)
                lk_list.Fail("the line of the pair has fewer cells than the list has columns");
        }
        if (!lk_list.Next_line(wkl_line) || !wkl_line.empty())
            lk_list.Fail("an empty line should end the pair");
        std::uint32_t wkl_row = 0;
        lxw_worksheet* wkl_p_sheet = lk_sheets.Next_row(wkl_row);
        Write_number(wkl_p_sheet, wkl_row, 0, static_cast<double>(wkl_no_pair), lk_book.m_p_number);
        // The pair's unmatched count is the larger of its two sides.
        const long long wkl_unmatched = std::max(Cell_number(wkl_cells[0], 5), Cell_number(wkl_cells[1], 5));
        Write_number(wkl_p_sheet, wkl_row, 1, static_cast<double>(wkl_unmatched), lk_book.m_p_number);
        for (int wkl_s = 0; wkl_s < 2; ++wkl_s) {
            const std::vector<std::string_view>& wkl_side = wkl_cells[wkl_s];
            // Side A fills columns 2 to 6, side B columns 7 to 11.
            const int wkl_col = 2 + 5 * wkl_s;
            const std::string_view wkl_runs = wkl_side.size() > 6 ? wkl_side[6] : std::string_view();
            // Cell 2 is the text's length in UTF-16 units, which tells whether the marked
            // positions still fit.
            Write_variant_text(lk_book, wkl_p_sheet, wkl_row, wkl_col, wkl_side[1], wkl_runs,
                               Cell_number(wkl_side, 2));
            // Cells 2, 3 and 4 go to the length and the two frequency columns.
            for (int wkl_k = 0; wkl_k < 3; ++wkl_k) {
                Write_number(wkl_p_sheet, wkl_row, wkl_col + 1 + wkl_k,
                             static_cast<double>(Cell_number(wkl_side, 2 + wkl_k)), lk_book.m_p_number);
            }
            if (wkl_side.size() > 7) {
                // A text column, so a documents cell of digits stays text; a formula in it is
                // decoded as in the other lists.
                const Column wkl_text_column{"", "", true, 0};
                Write_list_cell(lk_book, wkl_p_sheet, wkl_row, wkl_col + 4, wkl_side[7], wkl_text_column);
            }
        }
    }
    // Checked after the last pair; a mismatch throws, and the workbook is then never committed.
    if (wkl_no_pair != lk_list.Cnt_element()) {
        lk_list.Fail("the list holds " + std::to_string(wkl_no_pair) + " pairs, its count line says " +
                     std::to_string(lk_list.Cnt_element()) + "; it was cut short or changed");
    }
    lk_summary.m_cnt_variant_pairs = static_cast<std::size_t>(wkl_no_pair);
    lk_sheets.Finish();
}

// One run of the history, as the sheet shows it (UTF-8 texts).
struct History_run {
    std::vector<std::string> m_cells;  // NO, then one text per heading; the names of all chunks joined
};

// The history list: each run is a row; the continuation lines of a run with many documents join its
// names cell.
std::vector<History_run> Read_history(List_file& lk_list) {
    std::vector<History_run> wkl_runs;
    std::vector<std::string_view> wkl_cells;
    std::string_view wkl_line;
    const std::size_t wkl_col_names = 3;  // NO, two table sizes, then the names
    while (lk_list.Next_line(wkl_line)) {
        Split_cells(wkl_line, wkl_cells);
        if (wkl_cells.empty()) lk_list.Fail("the row is empty");
        // A run's first line has its number right-aligned in ten places, a continuation line without blanks.
        const bool wkl_sw_continuation = !wkl_cells[0].empty() && wkl_cells[0][0] != ' ';
        // A first line has its number right-aligned ("         3"), a continuation starts without
        // a blank ("3"); a continuation before any run is read as a first line and passes only if
        // its number is 1.
        if (wkl_sw_continuation && !wkl_runs.empty()) {
            // A continuation must carry the number of the run it extends.
            Check_running_number(lk_list, wkl_cells[0], static_cast<long long>(wkl_runs.size()));
            if (wkl_cells.size() > wkl_col_names) {
                const std::string_view wkl_chunk = wkl_cells[wkl_col_names];
                // Each chunk of names may be a formula or plain text; it joins the names cell
                // after a line break.
                const std::string wkl_names = Decode_formula(wkl_chunk).value_or(std::string(wkl_chunk));
                if (!wkl_names.empty())
                    wkl_runs.back().m_cells[wkl_col_names] += "\n" + Cp932_to_utf8(wkl_names);
            }
            continue;
        }
        Check_running_number(lk_list, wkl_cells[0], static_cast<long long>(wkl_runs.size()) + 1);
        // Fewer cells are allowed; the resize below pads them with empty texts.
        if (wkl_cells.size() > lk_list.Headings().size() + 1)
            lk_list.Fail("the row has more cells than the list has columns");
        History_run wkl_run;
        for (const std::string_view wkl_cell : wkl_cells) {
            wkl_run.m_cells.push_back(
                Cp932_to_utf8(Decode_formula(wkl_cell).value_or(std::string(wkl_cell))));
        }
        // One cell per column (NO plus each heading), so later code can index any column.
        wkl_run.m_cells.resize(lk_list.Headings().size() + 1);
        wkl_runs.push_back(std::move(wkl_run));
    }
    // Every run, continued or not, counts once against the count line.
    if (static_cast<long long>(wkl_runs.size()) != lk_list.Cnt_element()) {
        lk_list.Fail("the list holds " + std::to_string(wkl_runs.size()) + " runs, its count line says " +
                     std::to_string(lk_list.Cnt_element()) + "; it was cut short or changed");
    }
    return wkl_runs;
}

// Numbers become number cells unless the column is a text column; other cells are trimmed, and
// multi-line ones such as joined names wrap.
void Write_history_sheet(Book& lk_book, const std::vector<History_run>& lk_runs, Sheet_series& lk_sheets) {
    const std::vector<Column>& wkl_columns = lk_sheets.Columns();
    for (const History_run& wkl_run : lk_runs) {
        std::uint32_t wkl_row = 0;
        lxw_worksheet* wkl_p_sheet = lk_sheets.Next_row(wkl_row);
        // Read_history already makes the cell count equal the heading count plus one.
        for (std::size_t wkl_c = 0; wkl_c < wkl_run.m_cells.size() && wkl_c < wkl_columns.size(); ++wkl_c) {
            const std::string& wkl_text = wkl_run.m_cells[wkl_c];
            const std::optional<long long> wkl_value =
                wkl_columns[wkl_c].m_sw_text ? std::nullopt : Parse_integer(wkl_text);
            if (wkl_value) {
                Write_number(wkl_p_sheet, wkl_row, static_cast<int>(wkl_c), static_cast<double>(*wkl_value),
                             lk_book.m_p_number);
            } else {
                const std::string_view wkl_trimmed = Trim_blanks(wkl_text);
                Write_text(wkl_p_sheet, wkl_row, static_cast<int>(wkl_c), std::string(wkl_trimmed),
                           wkl_trimmed.find('\n') != std::string_view::npos ? lk_book.m_p_wrap : nullptr);
            }
        }
    }
    lk_sheets.Finish();
}

// Cells of a sheet made in any order and written row by row at the end: the rows of a sheet must go
// out in order, and the summary fills its tables and the chart data side by side.
class Cell_grid {
public:
    // A later write to the same cell replaces the earlier one.
    void Text(std::uint32_t lk_row, int lk_col, std::string lk_utf8, lxw_format* lk_p_format = nullptr) {
        m_cells[{lk_row, lk_col}] = {false, 0, std::move(lk_utf8), lk_p_format};
    }
    void Number(std::uint32_t lk_row, int lk_col, double lk_value, lxw_format* lk_p_format) {
        m_cells[{lk_row, lk_col}] = {true, lk_value, {}, lk_p_format};
    }
    // The map orders cells by row, then column, so rows go out in ascending order as
    // constant-memory mode requires, whatever order they were filled in.
    void Write(lxw_worksheet* lk_p_sheet) const {
        for (const auto& [wkl_at, wkl_cell] : m_cells) {
            if (wkl_cell.m_sw_number) {
                Write_number(lk_p_sheet, wkl_at.first, wkl_at.second, wkl_cell.m_number, wkl_cell.m_p_format);
            } else {
                Write_text(lk_p_sheet, wkl_at.first, wkl_at.second, wkl_cell.m_text, wkl_cell.m_p_format);
            }
        }
    }

private:
    struct Cell {
        bool m_sw_number;
        double m_number;
        std::string m_text;
        lxw_format* m_p_format;
    };
    std::map<std::pair<std::uint32_t, int>, Cell> m_cells;
};

// First match by raw heading, trimmed; a missing heading gives an empty text, which Put writes as
// no cell at all.
std::string Value_of(const std::vector<std::pair<std::string, std::string>>& lk_pairs,
                     std::string_view lk_raw) {
    for (const auto& [wkl_raw, wkl_value] : lk_pairs) {
        if (wkl_raw == lk_raw) return std::string(Trim_blanks(wkl_value));
    }
    return {};
}

// Rows lk_first to lk_last (zero-based) of one column as categories and of another as values, on
// the sheet named lk_sheet.
void Set_series_range(lxw_chart_series* lk_p_series, const char* lk_sheet, std::uint32_t lk_first,
                      std::uint32_t lk_last, int lk_col_categories, int lk_col_values) {
    chart_series_set_categories(lk_p_series, lk_sheet, lk_first, static_cast<lxw_col_t>(lk_col_categories),
                                lk_last, static_cast<lxw_col_t>(lk_col_categories));
    chart_series_set_values(lk_p_series, lk_sheet, lk_first, static_cast<lxw_col_t>(lk_col_values), lk_last,
                            static_cast<lxw_col_t>(lk_col_values));
}

// Scales are multiples of the library's default chart size.
void Insert_chart(lxw_worksheet* lk_p_sheet, std::uint32_t lk_row, int lk_col, lxw_chart* lk_p_chart,
                  double lk_x_scale, double lk_y_scale) {
    lxw_chart_options wkl_options{};
    wkl_options.x_scale = lk_x_scale;
    wkl_options.y_scale = lk_y_scale;
    Check(worksheet_insert_chart_opt(lk_p_sheet, lk_row, static_cast<lxw_col_t>(lk_col), lk_p_chart,
                                     &wkl_options),
          "a chart could not be placed");
}

// Chart ranges refer to the summary sheet by this name, so it must equal the name given to
// Add_sheet.
constexpr const char* kName_summary = "概要";
// In the order of m_table_total[0] to m_table_total[6] in the history.
constexpr const char* kKinds[7] = {"漢字", "平仮名", "片仮名", "英字", "数字", "閉じ区切", "開き区切"};

// The ranks of a frequency list worth a point on log-log axes: every rank up to 100, then about 40 a
// decade, and the last.
std::vector<std::size_t> Ranks_to_plot(std::size_t lk_cnt) {
    // wkl_next is about 1.059 times the last rank plotted. Example: after rank 100 it is 105.9, so
    // rank 106 is plotted, then 112.3 gives 113; the last rank always appears, and an empty list
    // gives no ranks.
    std::vector<std::size_t> wkl_ranks;
    double wkl_next = 1;
    for (std::size_t wkl_rank = 1; wkl_rank <= lk_cnt; ++wkl_rank) {
        if (wkl_rank <= 100 || static_cast<double>(wkl_rank) >= wkl_next || wkl_rank == lk_cnt) {
            wkl_ranks.push_back(wkl_rank);
            wkl_next = static_cast<double>(wkl_rank) * std::pow(10.0, 1.0 / 40);
        }
    }
    return wkl_ranks;
}

// A bar chart of strings, the most frequent on top, every string named.
void Show_every_category(lxw_chart* lk_p_chart) {
    // Reversed so the first row, the most frequent string, is at the top.
    chart_axis_set_reverse(lk_p_chart->y_axis);
    // Every category is labelled, in small type, so all 30 names show.
    chart_axis_set_interval_unit(lk_p_chart->y_axis, 1);
    lxw_chart_font wkl_font{};
    wkl_font.size = 8;
    chart_axis_set_num_font(lk_p_chart->y_axis, &wkl_font);
    chart_legend_set_position(lk_p_chart, LXW_CHART_LEGEND_BOTTOM);
}

// The summary sheet: the run in figures, its settings, and the charts. Tables on the left, charts on the
// right; the data of the rank chart lies past the printed area.
void Write_summary(Book& lk_book, lxw_worksheet* lk_p_sheet, Summary& lk_summary) {
    // Charts start at column F, to the right of the two-column tables.
    constexpr int kCol_charts = 5;
    const auto& wkl_run = lk_summary.m_last_run;
    Cell_grid wkl_grid;
    std::uint32_t wkl_row = 0;
    wkl_grid.Text(wkl_row, 0, "Tavrik 分析結果", lk_book.m_p_title);
    wkl_grid.Text(wkl_row, 1, lk_summary.m_name_output, lk_book.m_p_title);
    wkl_row = 2;
    wkl_grid.Text(wkl_row, 0, "項目", lk_book.m_p_heading);
    wkl_grid.Text(wkl_row, 1, "値", lk_book.m_p_heading);
    // Puts a label and its value in the next row; a value meant as a number becomes one only if it
    // parses, and otherwise stays text.
    const auto Put = [&](const char* lk_label, const std::string& lk_value, bool lk_sw_number) {
        ++wkl_row;
        wkl_grid.Text(wkl_row, 0, lk_label, lk_book.m_p_label);
        const std::optional<long long> wkl_number = lk_sw_number ? Parse_integer(lk_value) : std::nullopt;
        if (wkl_number) {
            wkl_grid.Number(wkl_row, 1, static_cast<double>(*wkl_number), lk_book.m_p_number);
        } else {
            wkl_grid.Text(wkl_row, 1, lk_value);
        }
    };
    // The run's figures and settings as its history record keeps them, and two counts of the lists.
    const struct {
        const char* m_label;
        const char* m_raw;
        bool m_sw_number;
        const char* m_raw_file = nullptr;        // a file shown after the value (a rule switch's rules)
        const std::size_t* m_p_count = nullptr;  // the count shown instead of a history value
    } wkl_items[] = {
        {"実行日時", "m_date_time", false},
        {"処理時間", "m_time_elapsed", false},
        {"文書数", "m_cnt_file_process", true},
        {"総文字数", "m_total_char", true},
        {"文字表の要素数", "m_cnt_Link_1_Word", true},
        {"文字列表の要素数", "m_cnt_Link_2_Word", true},
        {"校正ルールに該当した文字・文字列", nullptr, true, nullptr, &lk_summary.m_cnt_rule_hits},
        {"表記ゆれの組", nullptr, true, nullptr, &lk_summary.m_cnt_variant_pairs},
        {"結合の下限頻度", "m_limit_bind", true},
        {"文字列の最大長", "m_limit_length_bind", true},
        {"結合の組", "m_no_group_bind", false},
        {"入力文字コード", "m_code_char_input", false},
        {"辞書の使用", "m_sw_use_dictionary", false},
        {"辞書ファイル", "m_name_dictionary_in", false},
        {"出力する頻度", "m_out_kind", false},
        {"表示", "m_sw_full_print", false},
        {"禁則", "m_sw_inhibit", false},
        {"改行の省略", "m_sw_omit_NL", false},
        {"共通校正", "m_sw_err_com", false, "m_file_data_err_com"},
        {"個別校正", "m_sw_err_uniq", false, "m_file_data_err_uniq"},
        {"区切文字間の文字列", "m_sw_kugiri_string", false},
        {"選択する拡張子", "m_suffix_select", false},
    };
    for (const auto& wkl_item : wkl_items) {
        // Counts gathered from the lists take the place of history values; a heading the history
        // lacks leaves the value empty.
        std::string wkl_value = wkl_item.m_p_count != nullptr ? std::to_string(*wkl_item.m_p_count)
                                                              : Value_of(wkl_run, wkl_item.m_raw);
        // Example: a switch value X and a file f show as "X  f".
        if (wkl_item.m_raw_file != nullptr) wkl_value += "  " + Value_of(wkl_run, wkl_item.m_raw_file);
        Put(wkl_item.m_label, wkl_value, wkl_item.m_sw_number);
    }
    Put("表記ゆれの条件", lk_summary.m_text_yure_limits, false);
    // The layout number, 2, 3 or 4, from the string list.
    Put("リストの形式", std::to_string(lk_summary.m_no_function), true);

    // Characters per kind: the history keeps each kind's share of the characters read.
    wkl_row += 2;
    // The heading row of the kind table; the chart takes the seven rows below it.
    const std::uint32_t wkl_row_kinds = wkl_row;
    wkl_grid.Text(wkl_row, 0, "文字種", lk_book.m_p_heading);
    wkl_grid.Text(wkl_row, 1, "割合 (%)", lk_book.m_p_heading);
    for (int wkl_k = 0; wkl_k < 7; ++wkl_k) {
        ++wkl_row;
        wkl_grid.Text(wkl_row, 0, kKinds[wkl_k]);
        const std::string wkl_raw = "m_table_total[" + std::to_string(wkl_k) + "]";
        // A share that is missing or not an integer becomes 0.
        wkl_grid.Number(wkl_row, 1,
                        static_cast<double>(Parse_integer(Value_of(wkl_run, wkl_raw)).value_or(0)),
                        lk_book.m_p_number);
    }
    lxw_chart* wkl_p_kinds = lk_book.Add_chart(LXW_CHART_COLUMN);
    lxw_chart_series* wkl_p_series = chart_add_series(wkl_p_kinds, nullptr, nullptr);
    // Kinds in column A and shares in column B, rows wkl_row_kinds + 1 to wkl_row.
    Set_series_range(wkl_p_series, kName_summary, wkl_row_kinds + 1, wkl_row, 0, 1);
    chart_series_set_name(wkl_p_series, "割合 (%)");
    chart_series_set_labels(wkl_p_series);
    chart_title_set_name(wkl_p_kinds, "文字種ごとの文字の割合 (%)");
    chart_legend_set_position(wkl_p_kinds, LXW_CHART_LEGEND_NONE);
    // Placed at row 3, column F.
    Insert_chart(lk_p_sheet, 2, kCol_charts, wkl_p_kinds, 1.2, 1.0);

    // The most frequent strings, most frequent first.
    std::vector<Top_entry> wkl_top;
    // Popping gives the worst first, so the vector is reversed to put the most frequent first.
    while (!lk_summary.m_top.empty()) {
        wkl_top.push_back(lk_summary.m_top.top());
        lk_summary.m_top.pop();
    }
    std::reverse(wkl_top.begin(), wkl_top.end());
    wkl_row += 2;
    const std::uint32_t wkl_row_top = wkl_row;
    const char* wkl_headings[] = {"文字列 (頻度順)", "独立頻度", "今回頻度", "累積頻度"};
    // The cumulative column appears only when the string list has one.
    const int wkl_cnt_top_columns = lk_summary.m_sw_cumulative ? 4 : 3;
    for (int wkl_c = 0; wkl_c < wkl_cnt_top_columns; ++wkl_c)
        wkl_grid.Text(wkl_row, wkl_c, wkl_headings[wkl_c], lk_book.m_p_heading);
    for (const Top_entry& wkl_entry : wkl_top) {
        ++wkl_row;
        wkl_grid.Text(wkl_row, 0, wkl_entry.m_text);
        wkl_grid.Number(wkl_row, 1, static_cast<double>(wkl_entry.m_own), lk_book.m_p_number);
        wkl_grid.Number(wkl_row, 2, static_cast<double>(wkl_entry.m_all), lk_book.m_p_number);
        if (lk_summary.m_sw_cumulative)
            wkl_grid.Number(wkl_row, 3, static_cast<double>(wkl_entry.m_cumulative), lk_book.m_p_number);
    }
    // The note stands below the table, outside the chart ranges.
    if (!lk_summary.m_sw_own) {
        ++wkl_row;
        wkl_grid.Text(wkl_row, 0, "この形式のリストには独立頻度がないため、今回頻度を示しています。",
                      lk_book.m_p_note);
    }
    if (!wkl_top.empty()) {
        // Last row of the top table; the heading row is left out of the ranges.
        const std::uint32_t wkl_last = wkl_row_top + static_cast<std::uint32_t>(wkl_top.size());
        lxw_chart* wkl_p_chart = lk_book.Add_chart(LXW_CHART_BAR);
        for (int wkl_c = 1; wkl_c <= 2; ++wkl_c) {
            lxw_chart_series* wkl_p = chart_add_series(wkl_p_chart, nullptr, nullptr);
            Set_series_range(wkl_p, kName_summary, wkl_row_top + 1, wkl_last, 0, wkl_c);
            chart_series_set_name(wkl_p, wkl_headings[wkl_c]);
        }
        chart_title_set_name(wkl_p_chart, "よく現れる文字列 30 (独立頻度と今回頻度)");
        Show_every_category(wkl_p_chart);
        // Row 19, column F, drawn tall so 30 names fit.
        Insert_chart(lk_p_sheet, 18, kCol_charts, wkl_p_chart, 1.2, 2.6);
        if (lk_summary.m_sw_cumulative) {
            lxw_chart* wkl_p_cumulative = lk_book.Add_chart(LXW_CHART_BAR);
            for (const int wkl_c : {2, 3}) {
                lxw_chart_series* wkl_p = chart_add_series(wkl_p_cumulative, nullptr, nullptr);
                Set_series_range(wkl_p, kName_summary, wkl_row_top + 1, wkl_last, 0, wkl_c);
                chart_series_set_name(wkl_p, wkl_headings[wkl_c]);
            }
            chart_title_set_name(wkl_p_cumulative, "今回と累積 (辞書に蓄えた頻度)");
            Show_every_category(wkl_p_cumulative);
            // Beside the first bar chart, nine columns further right.
            Insert_chart(lk_p_sheet, 18, kCol_charts + 9, wkl_p_cumulative, 1.2, 2.6);
        }
    }
    // No table goes below this row, so the print area is sized from it.
    const std::uint32_t wkl_row_end = wkl_row;

    // Frequency against rank, past the printed area.
    std::vector<std::uint32_t>& wkl_frequencies = lk_summary.m_frequencies;
    // Descending, so rank r is at index r - 1.
    std::sort(wkl_frequencies.begin(), wkl_frequencies.end(), std::greater<>());
    // Column AA, past the print area, which ends at column Y.
    constexpr int kCol_rank = 26;
    wkl_grid.Text(2, kCol_rank, "順位", lk_book.m_p_heading);
    wkl_grid.Text(2, kCol_rank + 1, "今回頻度", lk_book.m_p_heading);
    std::uint32_t wkl_row_rank = 2;
    for (const std::size_t wkl_rank : Ranks_to_plot(wkl_frequencies.size())) {
        ++wkl_row_rank;
        wkl_grid.Number(wkl_row_rank, kCol_rank, static_cast<double>(wkl_rank), lk_book.m_p_number);
        // Only the sampled ranks get a row; each frequency is exact for its rank.
        wkl_grid.Number(wkl_row_rank, kCol_rank + 1, wkl_frequencies[wkl_rank - 1], lk_book.m_p_number);
    }
    // No chart when no string had a positive frequency.
    if (wkl_row_rank > 2) {
        lxw_chart* wkl_p_rank = lk_book.Add_chart(LXW_CHART_SCATTER);
        lxw_chart_series* wkl_p = chart_add_series(wkl_p_rank, nullptr, nullptr);
        Set_series_range(wkl_p, kName_summary, 3, wkl_row_rank, kCol_rank, kCol_rank + 1);
        chart_series_set_name(wkl_p, "今回頻度");
        chart_series_set_marker_size(wkl_p, 4);
        chart_title_set_name(wkl_p_rank, "順位と頻度 (両対数)");
        chart_axis_set_name(wkl_p_rank->x_axis, "順位");
        chart_axis_set_name(wkl_p_rank->y_axis, "今回頻度");
        chart_axis_set_log_base(wkl_p_rank->x_axis, 10);
        chart_axis_set_log_base(wkl_p_rank->y_axis, 10);
        chart_legend_set_position(wkl_p_rank, LXW_CHART_LEGEND_NONE);
        Insert_chart(lk_p_sheet, 2, kCol_charts + 9, wkl_p_rank, 1.2, 1.0);
    }

    // All cells go out now, after the charts are placed, in the row order Cell_grid keeps.
    wkl_grid.Write(lk_p_sheet);
    worksheet_set_column(lk_p_sheet, 0, 0, 30, nullptr);
    worksheet_set_column(lk_p_sheet, 1, 1, 26, nullptr);
    worksheet_set_column(lk_p_sheet, 2, 4, 10, nullptr);
    worksheet_set_column(lk_p_sheet, kCol_rank, kCol_rank + 1, 10, nullptr);
    worksheet_set_landscape(lk_p_sheet);
    worksheet_set_paper(lk_p_sheet, 9);  // A4
    worksheet_fit_to_pages(lk_p_sheet, 1, 0);
    // At least 61 rows and columns A to Y, one page wide and as many pages tall as needed.
    worksheet_print_area(lk_p_sheet, 0, 0, std::max<std::uint32_t>(wkl_row_end, 60), kCol_rank - 2);
    // The workbook opens on the summary.
    worksheet_activate(lk_p_sheet);
}

// Lines of data below the frame of an array list.
std::size_t Cnt_rows_of(const List_file& lk_list) {
    const std::size_t wkl_lines = lk_list.Cnt_lines();
    // The frame takes four lines; fewer lines give 0. Counted from the line ends alone, so it is
    // an estimate of the rows later read.
    return wkl_lines > 4 ? wkl_lines - 4 : 0;
}

// Reads the history's frame; the output name is the text after the layout number on its "Print no"
// line.
std::string Name_of_output(List_file& lk_history) {
    lk_history.Read_frame();
    std::string wkl_name(Trim_blanks(lk_history.Text_extra()));
    if (wkl_name.empty()) lk_history.Fail("the output name after the layout number is missing");
    return wkl_name;
}

bool Is_large(const std::vector<const List_file*>& lk_lists) {
    std::size_t wkl_lines = 0;
    // Sums the line ends of all lists as a quick size measure; above 4,000,000 lines ZIP64 is
    // used.
    for (const List_file* wkl_p : lk_lists) wkl_lines += wkl_p->Cnt_lines();
    // ZIP64 only where a part may pass 4 GB: a plain archive is the one every reader takes.
    return wkl_lines > 4000000;
}

std::vector<Column> History_columns(const List_file& lk_list) {
    return Make_columns(lk_list);
}

// Runs lk_write and reports success, or the UTF-8 message of a List_error (which names its list)
// or of a Workbook_failure (prefixed here with the workbook's name); other exceptions pass
// through.
template <class F>
Workbook_outcome Catching(const std::string& lk_name_932, F lk_write) {
    Workbook_outcome wkl_outcome;
    wkl_outcome.m_name_file = lk_name_932;
    try {
        lk_write();
        wkl_outcome.m_sw_written = true;
    } catch (const List_error& wkl_error) {
        wkl_outcome.m_error = wkl_error.what();
    } catch (const Workbook_failure& wkl_error) {
        wkl_outcome.m_error = Cp932_to_utf8(lk_name_932) + ": " + wkl_error.what();
    }
    return wkl_outcome;
}

void Write_history_book(const Workbook_options& lk_options, List_file& lk_history) {
    // The runs are read whole before the workbook is made, so a bad history list creates no file.
    const std::vector<History_run> wkl_runs = Read_history(lk_history);
    Book wkl_book(kName_history_workbook, false);
    // Added first, so it is the first sheet; the "履歴" sheets follow.
    lxw_worksheet* wkl_p_trend = wkl_book.Add_sheet("推移");
    Sheet_series wkl_sheets(wkl_book, "履歴", History_columns(lk_history), wkl_runs.size(), lk_options);
    Write_history_sheet(wkl_book, wkl_runs, wkl_sheets);

    const std::vector<Column>& wkl_columns = wkl_sheets.Columns();
    // A column the layout lacks is -1 and leaves its table column empty.
    const int wkl_cols[] = {
        Find_column(wkl_columns, "m_date_time"), Find_column(wkl_columns, "m_cnt_file_process"),
        Find_column(wkl_columns, "m_total_char"), Find_column(wkl_columns, "m_cnt_Link_2_Word")};
    const char* wkl_headings[] = {"実行日時", "文書数", "総文字数", "文字列表の要素数"};
    Write_text(wkl_p_trend, 0, 0, "Tavrik 実行履歴", wkl_book.m_p_title);
    for (int wkl_c = 0; wkl_c < 4; ++wkl_c)
        Write_text(wkl_p_trend, 2, wkl_c, wkl_headings[wkl_c], wkl_book.m_p_heading);
    std::uint32_t wkl_row = 2;
    for (const History_run& wkl_run : wkl_runs) {
        ++wkl_row;
        for (int wkl_c = 0; wkl_c < 4; ++wkl_c) {
            if (wkl_cols[wkl_c] < 0) continue;
            const std::string& wkl_text = wkl_run.m_cells[static_cast<std::size_t>(wkl_cols[wkl_c])];
            // Column 0 is the date and time, kept as trimmed text.
            if (wkl_c == 0) {
                Write_text(wkl_p_trend, wkl_row, 0, std::string(Trim_blanks(wkl_text)));
            } else {
                // The other columns as numbers, 0 when the cell does not parse.
                Write_number(wkl_p_trend, wkl_row, wkl_c,
                             static_cast<double>(Parse_integer(wkl_text).value_or(0)), wkl_book.m_p_number);
            }
        }
    }
    if (!wkl_runs.empty()) {
        for (int wkl_c = 1; wkl_c <= 2; ++wkl_c) {
            lxw_chart* wkl_p_chart = wkl_book.Add_chart(wkl_c == 1 ? LXW_CHART_COLUMN : LXW_CHART_LINE);
            lxw_chart_series* wkl_p = chart_add_series(wkl_p_chart, nullptr, nullptr);
            // Data rows 3 to wkl_row: dates in column A as categories, the document count (B) as
            // columns and the total characters (C) as a line.
            Set_series_range(wkl_p, "推移", 3, wkl_row, 0, wkl_c);
            chart_series_set_name(wkl_p, wkl_headings[wkl_c]);
            if (wkl_c == 2) chart_series_set_marker_type(wkl_p, LXW_CHART_MARKER_CIRCLE);
            chart_title_set_name(wkl_p_chart, wkl_c == 1 ? "実行ごとの文書数" : "実行ごとの総文字数");
            chart_legend_set_position(wkl_p_chart, LXW_CHART_LEGEND_NONE);
            // The two charts at rows 3 and 19, column F.
            Insert_chart(wkl_p_trend, wkl_c == 1 ? 2 : 18, 5, wkl_p_chart, 1.3, 1.0);
        }
    }
    worksheet_set_column(wkl_p_trend, 0, 0, 20, nullptr);
    worksheet_set_column(wkl_p_trend, 1, 3, 14, nullptr);
    // Freezes the title and heading rows 0 to 2.
    worksheet_freeze_panes(wkl_p_trend, 3, 0);
    worksheet_activate(wkl_p_trend);
    wkl_book.Commit();
}

}  // namespace

Workbook_outcome Write_history_workbook(const Workbook_options& lk_options) {
    return Catching(kName_history_workbook, [&] {
        // The frame is read here; Write_history_book goes straight to the runs.
        List_file wkl_history(kName_list_history);
        wkl_history.Read_frame();
        Write_history_book(lk_options, wkl_history);
    });
}

// The history list is opened first for the output name; a failure there answers an outcome with no
// file name.
Workbook_outcome Write_result_workbook(const Workbook_options& lk_options) {
    std::string wkl_name_output;
    std::unique_ptr<List_file> wkl_p_history;
    try {
        wkl_p_history = std::make_unique<List_file>(kName_list_history);
        wkl_name_output = Name_of_output(*wkl_p_history);
    } catch (const List_error& wkl_error) {
        Workbook_outcome wkl_outcome;
        wkl_outcome.m_error = wkl_error.what();
        return wkl_outcome;
    }
    // A DUMMY output writes only the history workbook, which opens the history list again.
    if (wkl_name_output == kName_output_dummy) return Write_history_workbook(lk_options);

    // The workbook name keeps the output name's code page 932 bytes.
    const std::string wkl_name_book = wkl_name_output + ".xlsx";
    return Catching(wkl_name_book, [&] {
        List_file wkl_input(kName_list_input);
        List_file wkl_basis(kName_list_basis);
        List_file wkl_ext(kName_list_ext);
        List_file wkl_yure(kName_list_yure);
        List_file& wkl_history = *wkl_p_history;
        // All frames are read before any sheet is made, so a list with a bad frame leaves no
        // workbook.
        for (List_file* wkl_p : {&wkl_input, &wkl_basis, &wkl_ext, &wkl_yure}) wkl_p->Read_frame();
        // The run's history is small and read first: the summary needs its last run.
        const std::vector<History_run> wkl_runs = Read_history(wkl_history);

        Summary wkl_summary;
        wkl_summary.m_name_output = Cp932_to_utf8(wkl_name_output);
        // The string list's layout number stands for the run.
        wkl_summary.m_no_function = wkl_ext.No_function();
        if (!wkl_runs.empty()) {
            const std::vector<Column> wkl_columns = History_columns(wkl_history);
            for (std::size_t wkl_c = 0; wkl_c < wkl_columns.size(); ++wkl_c)
                wkl_summary.m_last_run.push_back({wkl_columns[wkl_c].m_raw, wkl_runs.back().m_cells[wkl_c]});
        }
        // The variation list names its two limits after its headings.
        for (std::size_t wkl_i = 7; wkl_i < wkl_yure.Headings().size(); ++wkl_i) {
            // Headings from index 7 on, past the seven data columns of the pair lines, are joined
            // with two spaces.
            if (!wkl_summary.m_text_yure_limits.empty()) wkl_summary.m_text_yure_limits += "  ";
            wkl_summary.m_text_yure_limits += Cp932_to_utf8(wkl_yure.Headings()[wkl_i]);
        }

        // The summary sheet is added first so it comes first, but it is filled last from what the
        // other lists gathered.
        Book wkl_book(wkl_name_book, Is_large({&wkl_input, &wkl_basis, &wkl_ext, &wkl_yure}));
        lxw_worksheet* wkl_p_summary = wkl_book.Add_sheet(kName_summary);
        Sheet_series wkl_sheet_basis(wkl_book, "文字", Make_columns(wkl_basis), Cnt_rows_of(wkl_basis),
                                     lk_options);
        Sheet_series wkl_sheet_ext(wkl_book, "文字列", Make_columns(wkl_ext), Cnt_rows_of(wkl_ext),
                                   lk_options);
        // Sized from the count line, one row per pair; a negative count gives 0.
        Sheet_series wkl_sheet_yure(wkl_book, "ゆれ", Make_yure_columns(),
                                    static_cast<std::size_t>(std::max(wkl_yure.Cnt_element(), 0)),
                                    lk_options);
        Sheet_series wkl_sheet_history(wkl_book, "履歴", History_columns(wkl_history), wkl_runs.size(),
                                       lk_options);
        // The stream is listed only in the debug mode; an empty list gives no sheet.
        std::unique_ptr<Sheet_series> wkl_p_sheet_input;
        // Cnt_rows_of counts the mapping's line ends again on each call.
        if (Cnt_rows_of(wkl_input) > 0) {
            wkl_p_sheet_input = std::make_unique<Sheet_series>(wkl_book, "入力文字", Make_columns(wkl_input),
                                                               Cnt_rows_of(wkl_input), lk_options);
        }

        // The character and string lists must be written before Write_summary, since they fill the
        // rule hits, the ranking and the frequencies it shows.
        Write_table_list(wkl_book, wkl_basis, wkl_sheet_basis, &wkl_summary, false);
        Write_table_list(wkl_book, wkl_ext, wkl_sheet_ext, &wkl_summary, true);
        Write_yure_list(wkl_book, wkl_yure, wkl_sheet_yure, wkl_summary);
        Write_history_sheet(wkl_book, wkl_runs, wkl_sheet_history);
        if (wkl_p_sheet_input) Write_table_list(wkl_book, wkl_input, *wkl_p_sheet_input, nullptr, false);
        // Last, as it uses everything gathered; it also empties m_top.
        Write_summary(wkl_book, wkl_p_summary, wkl_summary);
        // Nothing stands under the target name until this rename.
        wkl_book.Commit();
    });
}

}  // namespace tavrik
