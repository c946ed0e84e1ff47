// Line-oriented text files: FileS0_Class reads and writes code page 932 text; FileW0_Class reads code
// page 932, UTF-16 or UTF-8 text as UTF-16 units, a line or a character at a time; Char_Wide delivers
// the characters of a document with every line break as one line feed. Opens and closes are logged.
//
// "Text mode" is what it was on Windows: a CR LF pair in a code page 932 or UTF-8 file reaches the reader
// as one LF, and every LF written becomes CR LF. UTF-16 files are read in binary mode.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "foundation/error_report.h"
#include "platform/background_writer.h"

namespace tavrik {

// Open mode bits.
enum Open_mode : int {
    kOpen_input = 1,
    kOpen_output = 2,     // creates or truncates
    kOpen_binary = 0x20,  // no CR LF translation
};

// Character codes of input files.
enum Code_char : int { kCode_shift_jis = 1, kCode_utf16 = 2, kCode_utf8 = 3 };

// Output to a text file through a block buffer, for the lists, the name lists, Warning.txt and the run
// logs alike. The file is created or truncated and never written through a symbolic link in its place.
// In text mode every LF goes out as CR LF. A file of more than one output block (the lists of a large
// run, gigabytes) is written by a thread of its own, past the page cache where the system allows it (see
// Background_writer), while the caller makes the next block; a flush writes every byte waiting. A write
// the system refuses (a full disk, a file-size limit) is the error report that names the file and the
// system's reason, at the write or at the next block or flush after it: nothing is cut short silently.
class Text_output final : public std::streambuf {
public:
    // A refused write gives the file up. With lk_sw_report_at_once it is the report there and then; else
    // the owner takes it with Take_failure once it holds no lock of its own (the report flushes the logs).
    explicit Text_output(bool lk_sw_report_at_once = true);
    // Closes the file as Close does.
    ~Text_output() override;
    Text_output(const Text_output&) = delete;
    Text_output& operator=(const Text_output&) = delete;

    // Opens lk_name (code page 932) for writing; answers 0, or the errno of the refusal (ELOOP for a
    // symbolic link, see Reason_of_error).
    int Open(const std::string& lk_name, bool lk_text);
    // Writes the bytes waiting and closes the file; a refused write or close is the report.
    void Close();
    bool Is_open() const { return m_fd >= 0; }
    // The errno of a refused write not yet reported, or 0; cleared by taking it.
    int Take_failure() { return std::exchange(m_errno_failed, 0); }
    const std::string& Name() const { return m_name; }

protected:
    int_type overflow(int_type lk_char) override;
    int sync() override;

private:
    // Moves the put area into the output block (translated in text mode).
    bool Write_area();
    // Appends lk_size bytes to the output blocks.
    bool Put(const char* lk_bytes, std::size_t lk_size);
    // Writes every byte waiting.
    bool Flush_blocks();
    // Gives the file up and reports lk_errno (or keeps it for Take_failure).
    void Fail(int lk_errno);

    std::vector<char> m_area;
    Block_output m_output;  // bytes on their way to the file
    std::string m_name;
    int m_fd = -1;
    int m_errno_failed = 0;
    bool m_text = true;
    bool m_sw_report_at_once;
};

// The report of a write the system refused (lk_errno) to the text file lk_name; ends the process unless a
// report already does.
void Report_write_failure(const std::string& lk_name, int lk_errno);

class FileS0_Class {
public:
    FileS0_Class();
    // Closes an open file without the close entry.
    ~FileS0_Class();
    FileS0_Class(const FileS0_Class&) = delete;
    FileS0_Class& operator=(const FileS0_Class&) = delete;

    // Opens lk_p2_name_file (code page 932 name) for output when the mode has kOpen_output, else for
    // input, after writing the open entry; lk_caller names who opens it. A file that cannot be opened is
    // the error report that ends the program; output is a Text_output.
    void Open(int lk_1_mode, const std::string& lk_p2_name_file, const Report_site& lk_caller,
              int lk_limit_display_input);
    // The next line without its line feed, or nullptr at the end. A file that ends with a line feed
    // delivers one last empty line; an empty file delivers one empty line.
    const std::string* Getline(int& lk_out_no_line);
    // The output stream; writers insert code page 932 text into it.
    std::ostream& Out();
    void Close();

    int m_sw_open = 0;
    int m_cnt_line = 0;
    int m_limit_display_input = 0;
    int m_mode_open = 0;
    std::string m_name_file;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::string m_line;
};

class FileW0_Class {
public:
    FileW0_Class();
    virtual ~FileW0_Class();
    FileW0_Class(const FileW0_Class&) = delete;
    FileW0_Class& operator=(const FileW0_Class&) = delete;

    // Opens a file of the given character code for reading (UTF-16 files with kOpen_binary, the others
    // in text mode); a file that cannot be opened is the error report that ends the program.
    void Open_Wide(int lk_1_mode, const std::string& lk_p2_name_file, const Report_site& lk_caller,
                   int lk_code_char, int lk_limit_display_input);
    // The next line without its line feed, or nullptr at the end; a last line without a line feed is
    // delivered, a final line feed gives no extra empty line.
    const std::u16string* Getline_Wide(int& lk_out_no_line);
    // The next character, or nullptr at the end (or where an invalid sequence ends the text).
    const char16_t* Read_Wide(int& lk_out_no_line);
    void Close();
    // True once the text ended before the end of the file: an invalid UTF-8 sequence, or an incomplete
    // character at the very end (UTF-8, or an odd last byte of UTF-16). Find_text_cut tells where.
    bool Text_cut() const;

    int m_code_char = kCode_shift_jis;
    int m_sw_push_back = 2;
    int m_limit_display_input = 0;
    int m_cnt_line = 0;
    char16_t m_wchar_now = 0;
    char16_t m_wchar_prev = u' ';
    std::string m_name_file;

protected:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::u16string m_line_wide;

private:
    // Decodes the next block of the file into the unit buffer; false at the end of the text.
    bool Refill_units();
    void Echo_heading();
    void Echo_unit(char16_t lk_unit);

    // Decoded units not yet delivered; Read_Wide runs once per character of large documents, so it pops
    // from here inline and leaves the file and the decoders to Refill_units.
    const char16_t* m_p_unit = nullptr;
    const char16_t* m_p_unit_end = nullptr;
};

class Char_Wide : public FileW0_Class {
public:
    // The next character with CR LF and a lone CR turned into one line feed, or nullptr. At the end of
    // the file: lk_1_function 1 gives nullptr, 2 gives one form feed first; any other value is the
    // error report that ends the program.
    const char16_t* Read_char_wide(int lk_1_function);

    int m_code_char_copy = kCode_shift_jis;
    int m_sw_end = 2;
    int m_no_line = 0;
    char16_t m_wchar = u' ';

private:
    const char16_t* Reach_end(int lk_1_function);

    const char16_t* m_p_raw = nullptr;
};

// Where the readers above stop reading the text of lk_name_file (code page 932 name) in lk_code_char before
// its last byte: the byte offset of the first invalid UTF-8 sequence, of an incomplete UTF-8 character at the
// end, or of the odd last byte of UTF-16; nothing when they deliver the whole file (code page 932 always).
std::optional<std::uint64_t> Find_text_cut(const std::string& lk_name_file, int lk_code_char);

inline const char16_t* FileW0_Class::Read_Wide(int& lk_out_no_line) {
    if (m_sw_push_back == 1) [[unlikely]] {
        m_sw_push_back = 2;
        return &m_wchar_now;
    }
    if (m_cnt_line < m_limit_display_input) [[unlikely]] {
        Echo_heading();
    }
    if (m_cnt_line == 0) [[unlikely]] {
        m_cnt_line = 1;
    }
    if (m_p_unit == m_p_unit_end) [[unlikely]] {
        if (!Refill_units()) return nullptr;
    }
    const char16_t wkl_unit = *m_p_unit++;
    m_wchar_now = wkl_unit;
    // CR LF counts once: the CR ends the line only when no LF follows it.
    if (m_wchar_prev == u'\n' || (m_wchar_prev == u'\r' && wkl_unit != u'\n')) ++m_cnt_line;
    lk_out_no_line = m_cnt_line;
    if (m_cnt_line <= m_limit_display_input) [[unlikely]] {
        Echo_unit(wkl_unit);
    }
    m_wchar_prev = wkl_unit;
    return &m_wchar_now;
}

inline const char16_t* Char_Wide::Read_char_wide(int lk_1_function) {
    if (m_sw_end == 1) return nullptr;
    m_p_raw = Read_Wide(m_no_line);
    if (m_p_raw == nullptr) [[unlikely]] {
        return Reach_end(lk_1_function);
    }
    m_wchar = *m_p_raw;
    if (m_wchar == u'\r') [[unlikely]] {
        m_wchar = u'\n';
        // The LF of a CR LF pair is swallowed; anything else is handed out by the next call.
        const char16_t* wkl_p_next = Read_Wide(m_no_line);
        if (wkl_p_next != nullptr && *wkl_p_next != u'\n') m_sw_push_back = 1;
    }
    return &m_wchar;
}

}  // namespace tavrik
