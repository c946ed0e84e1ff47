// The result lists read back as a workbook reads them: the frame of four lines, then one data row per
// line, tab-separated, Shift-JIS, line ends CR LF. A list that is cut short or not Shift-JIS is refused
// with a message that names the file and the line.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

// A list that cannot be read; what() is a UTF-8 message naming the file and what is wrong.
class List_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One list file, mapped and read line by line. Texts stay code page 932 bytes.
class List_file {
public:
    // Maps lk_name (code page 932, current folder); throws List_error when it is missing or unreadable.
    explicit List_file(const std::string& lk_name);
    ~List_file();
    List_file(const List_file&) = delete;
    List_file& operator=(const List_file&) = delete;

    // Reads the frame: title, date and count, "Print no : " and the heading row. Throws List_error when
    // one of them is not there.
    void Read_frame();
    // The next line without its line end; false at the end of the file. Throws List_error for a last line
    // without a line end (the file was cut in the middle of a row) or a byte sequence that is not Shift-JIS.
    bool Next_line(std::string_view& lk_line);
    // Number of line ends in the whole file (a quick count made without checking the bytes).
    std::size_t Cnt_lines() const;

    const std::string& Name() const { return m_name; }
    std::size_t No_line() const { return m_no_line; }               // of the line Next_line gave last, from 1
    int Cnt_element() const { return m_cnt_element; }               // the count of the frame's second line
    int No_function() const { return m_no_function; }               // F of the "Print no : " line
    const std::string& Text_extra() const { return m_text_extra; }  // after F on that line, or empty
    // The heading row after "NO", one text per column, blanks trimmed.
    const std::vector<std::string>& Headings() const { return m_headings; }

    // A List_error naming this file and the line last read.
    [[noreturn]] void Fail(const std::string& lk_what_utf8) const;

private:
    std::string m_name;
    const char* m_p_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_pos = 0;
    std::size_t m_no_line = 0;
    int m_cnt_element = 0;
    int m_no_function = 0;
    std::string m_text_extra;
    std::vector<std::string> m_headings;
};

// Splits a line at its tabs. A row ends with a tab after its last cell, which gives no cell of its own.
void Split_cells(std::string_view lk_line, std::vector<std::string_view>& lk_cells);

// The running number at the start of a data row ("        12"), or none.
std::optional<long long> Parse_integer(std::string_view lk_text);

// A formula fragment of the lists (="a"&CHAR(10)&"b", ="(   3) x.txt" & char(10) & "...") as the text it
// shows, lines joined by "\n"; none when lk_cell is no such formula.
std::optional<std::string> Decode_formula(std::string_view lk_cell);

// The blanks of a heading or a number cell trimmed.
std::string_view Trim_blanks(std::string_view lk_text);

}  // namespace tavrik
