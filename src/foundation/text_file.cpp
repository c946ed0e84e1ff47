#include "foundation/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <streambuf>
#include <utility>
#include <vector>

#include "foundation/run_log.h"
#include "platform/code_page.h"
#include "platform/file_system.h"

namespace tavrik {
namespace {

// Bytes asked of the system per read or write.
constexpr std::size_t kBlock = 64 * 1024;
// Output goes to the file in larger blocks: a file of more than one is handed over a block at a time.
constexpr std::size_t kBlock_output = 1024 * 1024;

// Room kept before a block for bytes a decoder left over from the previous one (at most a partial UTF-8
// sequence) plus one for a CR held back across a block boundary.
constexpr std::size_t kCarry = 8;

int Open_descriptor(const std::string& lk_name, int lk_flags) {
    const int wkl_fd = ::open(Native_path(lk_name).c_str(), lk_flags | O_CLOEXEC, 0666);
    if (wkl_fd < 0) return -1;
    // Linux lets a folder be opened for reading; it is still no text file.
    struct stat wkl_stat;
    if (::fstat(wkl_fd, &wkl_stat) != 0 || S_ISDIR(wkl_stat.st_mode)) {
        ::close(wkl_fd);
        return -1;
    }
    return wkl_fd;
}

// A file read in blocks. In text mode a CR LF pair arrives as one LF, also when the pair is split by a
// block boundary; a lone CR stays.
class Byte_input {
public:
    Byte_input() : m_data(new unsigned char[kBlock + kCarry]) {}
    ~Byte_input() { Close(); }
    Byte_input(const Byte_input&) = delete;
    Byte_input& operator=(const Byte_input&) = delete;

    bool Open(const std::string& lk_name, bool lk_text) {
        Close();
        m_fd = Open_descriptor(lk_name, O_RDONLY);
        m_text = lk_text;
        m_eof = false;
        m_pending_cr = false;
        m_begin = m_end = 0;
        return m_fd >= 0;
    }

    void Close() {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }

    const unsigned char* Begin() const { return m_data.get() + m_begin; }
    std::size_t Size() const { return m_end - m_begin; }
    void Consume(std::size_t lk_count) { m_begin += lk_count; }

    // Reads more bytes after the ones not yet consumed. Answers false at the end of the file when nothing
    // more came; true can also mean that only a held-back CR was taken in.
    bool Fill() {
        if (m_eof) return false;
        unsigned char* const wkl_data = m_data.get();
        const std::size_t wkl_kept = m_end - m_begin;
        std::memmove(wkl_data, wkl_data + m_begin, wkl_kept);
        m_begin = 0;
        m_end = wkl_kept;
        // A CR held back goes in front of the new bytes so that the scan below sees the pair whole.
        const std::size_t wkl_start = m_end;
        if (m_pending_cr) wkl_data[m_end++] = '\r';
        m_pending_cr = false;
        const ssize_t wkl_read = Read_some(wkl_data + m_end, kBlock + kCarry - 1 - m_end);
        if (wkl_read <= 0) {
            // A read error ends the text as the end of the file does.
            m_eof = true;
            return m_end > wkl_start;
        }
        m_end += static_cast<std::size_t>(wkl_read);
        if (m_text) m_end = Join_crlf(wkl_start);
        return true;
    }

    // Appends bytes up to the next LF (removed) to lk_line; false when the end of the file came first.
    bool Read_line(std::string& lk_line) {
        for (;;) {
            if (m_begin == m_end && !Fill()) return false;
            const unsigned char* const wkl_begin = Begin();
            const void* const wkl_lf = std::memchr(wkl_begin, '\n', Size());
            if (wkl_lf != nullptr) {
                const std::size_t wkl_count = static_cast<const unsigned char*>(wkl_lf) - wkl_begin;
                lk_line.append(reinterpret_cast<const char*>(wkl_begin), wkl_count);
                Consume(wkl_count + 1);
                return true;
            }
            lk_line.append(reinterpret_cast<const char*>(wkl_begin), Size());
            Consume(Size());
        }
    }

private:
    ssize_t Read_some(unsigned char* lk_to, std::size_t lk_size) {
        for (;;) {
            const ssize_t wkl_read = ::read(m_fd, lk_to, lk_size);
            if (wkl_read >= 0 || errno != EINTR) return wkl_read;
        }
    }

    // Drops the CR of every CR LF pair in [lk_start, m_end); a CR at the very end is held back until the
    // next block shows what follows it. Answers the new end.
    std::size_t Join_crlf(std::size_t lk_start) {
        unsigned char* const wkl_data = m_data.get();
        unsigned char* wkl_in = wkl_data + lk_start;
        unsigned char* const wkl_end = wkl_data + m_end;
        unsigned char* wkl_out = wkl_in;
        for (;;) {
            unsigned char* const wkl_cr = static_cast<unsigned char*>(
                std::memchr(wkl_in, '\r', static_cast<std::size_t>(wkl_end - wkl_in)));
            unsigned char* const wkl_stop = wkl_cr != nullptr ? wkl_cr : wkl_end;
            if (wkl_out != wkl_in) std::memmove(wkl_out, wkl_in, static_cast<std::size_t>(wkl_stop - wkl_in));
            wkl_out += wkl_stop - wkl_in;
            if (wkl_cr == nullptr) break;
            if (wkl_cr + 1 == wkl_end) {
                m_pending_cr = true;
                break;
            }
            if (wkl_cr[1] != '\n') *wkl_out++ = '\r';
            wkl_in = wkl_cr + 1;
        }
        return static_cast<std::size_t>(wkl_out - wkl_data);
    }

    std::unique_ptr<unsigned char[]> m_data;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    int m_fd = -1;
    bool m_text = true;
    bool m_eof = false;
    bool m_pending_cr = false;
};

[[noreturn]] void Report_open_error(const char* lk_function, const std::string& lk_name,
                                    std::source_location lk_where = std::source_location::current()) {
    Report_end(Form_named_text(Report_site{lk_function, lk_where},
                               " Open error : file name :", "lk_p2_name_file", lk_name));
}

[[noreturn]] void Report_open_output_error(const std::string& lk_name, int lk_errno) {
    Report_end(Form_two_texts(Report_site{"FileS0_Class::Open"},
                              " Open error : file name :", "lk_p2_name_file", lk_name, "Reason",
                              Utf8_to_cp932(Reason_of_error(lk_errno, lk_name))));
}

// The five tab-indented lines after the first line of an open entry.
std::string Open_details(int lk_1_mode, const std::string& lk_code_text, const Report_site& lk_caller,
                         int lk_limit_display_input) {
    const std::string wkl_tabs = "\n\t\t\t\t\t";
    std::string wkl_text = wkl_tabs;
    wkl_text += (lk_1_mode & kOpen_output) ? " モード     : Output"_sj : " モード     : Input"_sj;
    wkl_text += (lk_1_mode & kOpen_binary) ? " バイナリー"_sj : " テキスト"_sj;
    wkl_text += lk_code_text;
    wkl_text += wkl_tabs + "From Pgm   : " + lk_caller.m_file;
    wkl_text += wkl_tabs + "Function   : " + lk_caller.m_function;
    wkl_text += wkl_tabs + "Line       : " + std::to_string(lk_caller.m_line);
    wkl_text += wkl_tabs + "m_limit_display_input : " + std::to_string(lk_limit_display_input);
    return wkl_text;
}

// Two empty lines and the dashed line that set off the echo of a file's first lines.
std::string Echo_separator() {
    return "\n\n " + std::string(126, '-') + " \n";
}

}  // namespace

void Report_write_failure(const std::string& lk_name, int lk_errno) {
    if (Is_report_in_progress()) return;
    Report_end(Form_two_texts(Report_site{"Text_output::Write"},
                              " Text file could not be written : ", "File name", lk_name, "Reason",
                              Utf8_to_cp932(Reason_of_error(lk_errno, lk_name))));
}

Text_output::Text_output(bool lk_sw_report_at_once)
    : m_area(kBlock), m_output(kBlock_output), m_sw_report_at_once(lk_sw_report_at_once) {}

Text_output::~Text_output() {
    Close();
}

int Text_output::Open(const std::string& lk_name, bool lk_text) {
    Close();
    m_name = lk_name;
    m_text = lk_text;
    m_fd = Open_output_file(lk_name);
    if (m_fd < 0) return errno;
    setp(m_area.data(), m_area.data() + m_area.size());
    m_output.Start(m_fd);
    return 0;
}

void Text_output::Close() {
    if (m_fd < 0) return;
    if (!Write_area() || !Flush_blocks()) return;
    // The writer gives the file back as it was given (page-cache output) before it is closed.
    m_output.Stop();
    const int wkl_fd = m_fd;
    m_fd = -1;
    setp(nullptr, nullptr);
    // A file system may tell of a failed write only when the file is closed.
    if (::close(wkl_fd) != 0 && errno != EINTR) Fail(errno);
}

Text_output::int_type Text_output::overflow(int_type lk_char) {
    if (m_fd < 0 || !Write_area()) return traits_type::eof();
    if (!traits_type::eq_int_type(lk_char, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(lk_char);
        pbump(1);
    }
    return traits_type::not_eof(lk_char);
}

int Text_output::sync() {
    return m_fd < 0 || (Write_area() && Flush_blocks()) ? 0 : -1;
}

bool Text_output::Write_area() {
    const char* wkl_begin = pbase();
    const char* const wkl_end = pptr();
    setp(m_area.data(), m_area.data() + m_area.size());
    if (!m_text) return Put(wkl_begin, static_cast<std::size_t>(wkl_end - wkl_begin));
    for (;;) {
        const void* const wkl_lf =
            std::memchr(wkl_begin, '\n', static_cast<std::size_t>(wkl_end - wkl_begin));
        const char* const wkl_stop = wkl_lf != nullptr ? static_cast<const char*>(wkl_lf) : wkl_end;
        if (!Put(wkl_begin, static_cast<std::size_t>(wkl_stop - wkl_begin))) return false;
        if (wkl_lf == nullptr) return true;
        if (!Put("\r\n", 2)) return false;
        wkl_begin = wkl_stop + 1;
    }
}

bool Text_output::Put(const char* lk_bytes, std::size_t lk_size) {
    const int wkl_errno = m_output.Write(lk_bytes, lk_size);
    if (wkl_errno != 0) Fail(wkl_errno);
    return wkl_errno == 0;
}

bool Text_output::Flush_blocks() {
    const int wkl_errno = m_output.Flush();
    if (wkl_errno != 0) Fail(wkl_errno);
    return wkl_errno == 0;
}

void Text_output::Fail(int lk_errno) {
    m_output.Stop();
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    setp(nullptr, nullptr);
    if (m_sw_report_at_once) {
        Report_write_failure(m_name, lk_errno);
    } else {
        m_errno_failed = lk_errno;
    }
}

struct FileS0_Class::Impl {
    Byte_input m_input;
    Text_output m_output_buf;
    std::ostream m_output{nullptr};
    bool m_input_eof = false;
};

FileS0_Class::FileS0_Class() : m_impl(std::make_unique<Impl>()) {}

FileS0_Class::~FileS0_Class() = default;

void FileS0_Class::Open(int lk_1_mode, const std::string& lk_p2_name_file, const Report_site& lk_caller,
                        int lk_limit_display_input) {
    m_mode_open = lk_1_mode;
    m_name_file = lk_p2_name_file;
    m_limit_display_input = lk_limit_display_input;
    Log_entry(kMarker_file, "FileS0_Class::Open")
        << " < File Open >    Name     : " << lk_p2_name_file
        << Open_details(lk_1_mode, "  SHIFT JIS CODE", lk_caller, lk_limit_display_input);
    if (lk_limit_display_input != 0) {
        GLOBAL_p_log->Write(Echo_separator());
        Log_entry(kMarker_file, "FileS0_Class::Open") << " File name :  " << lk_p2_name_file;
    }
    const bool wkl_text = (lk_1_mode & kOpen_binary) == 0;
    if (lk_1_mode & kOpen_output) {
        const int wkl_errno = m_impl->m_output_buf.Open(lk_p2_name_file, wkl_text);
        if (wkl_errno != 0) Report_open_output_error(lk_p2_name_file, wkl_errno);
        m_impl->m_output.rdbuf(&m_impl->m_output_buf);
    } else {
        if (!m_impl->m_input.Open(lk_p2_name_file, wkl_text))
            Report_open_error("FileS0_Class::Open", lk_p2_name_file);
        m_impl->m_input_eof = false;
    }
    m_sw_open = 1;
}

const std::string* FileS0_Class::Getline(int& lk_out_no_line) {
    if (m_impl->m_input_eof) return nullptr;
    m_line.clear();
    if (!m_impl->m_input.Read_line(m_line)) m_impl->m_input_eof = true;
    ++m_cnt_line;
    lk_out_no_line = m_cnt_line;
    if (m_cnt_line <= m_limit_display_input) {
        Log_entry(kMarker_file, "FileS0_Class::Getline") << " 読み込み　データ : "_sj << m_line;
    }
    return &m_line;
}

std::ostream& FileS0_Class::Out() {
    return m_impl->m_output;
}

void FileS0_Class::Close() {
    Log_entry(kMarker_file, "FileS0_Class::Close") << "     < File Close >   Name     : " << m_name_file;
    if (m_mode_open & kOpen_output) {
        m_impl->m_output.flush();
        m_impl->m_output_buf.Close();
        m_impl->m_output.rdbuf(nullptr);
    } else {
        m_impl->m_input.Close();
        GLOBAL_p_log->Write("\t\t\t\t      Input/output Line : " + std::to_string(m_cnt_line) +
                            " ライン \n"_sj);
        GLOBAL_p_log->Flush();
    }
}

struct FileW0_Class::Impl {
    Byte_input m_input;
    // Decoded units; twice the block because the UTF-8 decoder asks for that much room.
    std::unique_ptr<char16_t[]> m_units{new char16_t[2 * (kBlock + kCarry)]};
    bool m_mark_checked = false;  // the byte-order mark at the start was looked for
    bool m_little_endian = false;
    bool m_text_ended = false;  // an invalid UTF-8 sequence ended the text
    bool m_text_cut = false;    // the text ended before the file did

    // Makes at least lk_count bytes available unless the file is shorter.
    void Fill_to(std::size_t lk_count) {
        while (m_input.Size() < lk_count && m_input.Fill()) {
        }
    }
    bool Starts_with(std::string_view lk_bytes) const {
        return m_input.Size() >= lk_bytes.size() &&
               std::memcmp(m_input.Begin(), lk_bytes.data(), lk_bytes.size()) == 0;
    }

    std::size_t Decode_shift_jis();
    std::size_t Decode_utf16();
    std::size_t Decode_utf8();
};

// Each decoder turns the bytes at hand into units and answers how many; 0 only at the end of the text.

std::size_t FileW0_Class::Impl::Decode_shift_jis() {
    const Cp932_tables& wkl_tables = Get_cp932_tables();
    char16_t* const wkl_out = m_units.get();
    for (;;) {
        const unsigned char* const wkl_in = m_input.Begin();
        const std::size_t wkl_size = m_input.Size();
        std::size_t wkl_i = 0;
        std::size_t wkl_units = 0;
        while (wkl_i < wkl_size) {
            const unsigned char wkl_byte = wkl_in[wkl_i];
            if (!wkl_tables.m_is_lead[wkl_byte]) {
                wkl_out[wkl_units++] = wkl_tables.m_single[wkl_byte];
                ++wkl_i;
            } else if (wkl_i + 1 < wkl_size) {
                // A lead byte takes the next byte whatever it is, a line feed too.
                wkl_out[wkl_units++] =
                    wkl_tables.m_pair[Cp932_tables::Index_lead(wkl_byte)][wkl_in[wkl_i + 1]];
                wkl_i += 2;
            } else {
                break;  // its trail byte is in the next block
            }
        }
        m_input.Consume(wkl_i);
        if (wkl_units > 0) return wkl_units;
        if (!m_input.Fill()) {
            if (m_input.Size() == 0) return 0;
            // A lead byte as the very last byte of the file.
            m_input.Consume(m_input.Size());
            wkl_out[0] = kCp932_replacement;
            return 1;
        }
    }
}

std::size_t FileW0_Class::Impl::Decode_utf16() {
    if (!m_mark_checked) {
        Fill_to(2);
        if (Starts_with("\xFF\xFE")) {
            m_little_endian = true;
            m_input.Consume(2);
        } else if (Starts_with("\xFE\xFF")) {
            m_input.Consume(2);
        }
        m_mark_checked = true;
    }
    char16_t* const wkl_out = m_units.get();
    for (;;) {
        const unsigned char* const wkl_in = m_input.Begin();
        const std::size_t wkl_units = m_input.Size() / 2;
        if (m_little_endian) {
            for (std::size_t wkl_i = 0; wkl_i < wkl_units; ++wkl_i) {
                wkl_out[wkl_i] = static_cast<char16_t>(wkl_in[2 * wkl_i] | wkl_in[2 * wkl_i + 1] << 8);
            }
        } else {
            for (std::size_t wkl_i = 0; wkl_i < wkl_units; ++wkl_i) {
                wkl_out[wkl_i] = static_cast<char16_t>(wkl_in[2 * wkl_i] << 8 | wkl_in[2 * wkl_i + 1]);
            }
        }
        m_input.Consume(2 * wkl_units);
        if (wkl_units > 0) return wkl_units;
        if (!m_input.Fill()) {
            // An odd byte at the very end is dropped.
            m_text_cut = m_input.Size() > 0;
            return 0;
        }
    }
}

std::size_t FileW0_Class::Impl::Decode_utf8() {
    if (!m_mark_checked) {
        Fill_to(3);
        if (Starts_with("\xEF\xBB\xBF")) m_input.Consume(3);
        m_mark_checked = true;
    }
    for (;;) {
        if (m_text_ended) return 0;
        const Utf8_chunk_result wkl_result =
            Decode_utf8_chunk(m_input.Begin(), m_input.Size(), m_units.get());
        m_input.Consume(wkl_result.m_bytes_used);
        // The text before an invalid sequence is still delivered.
        if (wkl_result.m_invalid) m_text_ended = m_text_cut = true;
        if (wkl_result.m_units_out > 0) return wkl_result.m_units_out;
        if (!m_text_ended && !m_input.Fill()) {
            // An incomplete character at the very end is dropped.
            m_text_cut = m_input.Size() > 0;
            return 0;
        }
    }
}

std::optional<std::uint64_t> Find_text_cut(const std::string& lk_name_file, int lk_code_char) {
    if (lk_code_char == kCode_shift_jis) return std::nullopt;
    if (lk_code_char == kCode_utf16) {
        std::error_code wkl_error;
        const std::uintmax_t wkl_size = std::filesystem::file_size(Native_path(lk_name_file), wkl_error);
        if (wkl_error || wkl_size % 2 == 0) return std::nullopt;
        return wkl_size - 1;
    }
    Byte_input wkl_input;
    if (!wkl_input.Open(lk_name_file, false)) return std::nullopt;
    // The bytes are decoded as the reader decodes them; dropping the CR of a CR LF pair, as it does in
    // text mode, moves no invalid sequence.
    while (wkl_input.Size() < 3 && wkl_input.Fill()) {
    }
    std::uint64_t wkl_offset = 0;
    if (wkl_input.Size() >= 3 && std::memcmp(wkl_input.Begin(), "\xEF\xBB\xBF", 3) == 0) {
        wkl_input.Consume(3);
        wkl_offset = 3;
    }
    std::vector<char16_t> wkl_units(2 * (kBlock + kCarry));
    for (;;) {
        const Utf8_chunk_result wkl_result =
            Decode_utf8_chunk(wkl_input.Begin(), wkl_input.Size(), wkl_units.data());
        wkl_input.Consume(wkl_result.m_bytes_used);
        wkl_offset += wkl_result.m_bytes_used;
        if (wkl_result.m_invalid) return wkl_offset;
        if (!wkl_input.Fill()) {
            if (wkl_input.Size() == 0) return std::nullopt;
            return wkl_offset;
        }
    }
}

FileW0_Class::FileW0_Class() : m_impl(std::make_unique<Impl>()) {}

FileW0_Class::~FileW0_Class() = default;

void FileW0_Class::Open_Wide(int lk_1_mode, const std::string& lk_p2_name_file, const Report_site& lk_caller,
                             int lk_code_char, int lk_limit_display_input) {
    m_code_char = lk_code_char;
    m_limit_display_input = lk_limit_display_input;
    m_name_file = lk_p2_name_file;
    const char* wkl_code_text = lk_code_char == kCode_utf16  ? "  UNI CODE : UTF16"
                                : lk_code_char == kCode_utf8 ? "  UNI CODE : UTF8"
                                                             : "  SHIFT JIS CODE";
    Log_entry(kMarker_file, "FileW0_Class::Open_Wide")
        << " < File Open >    Name     : " << lk_p2_name_file
        << Open_details(lk_1_mode, wkl_code_text, lk_caller, lk_limit_display_input);
    if (lk_limit_display_input != 0) {
        GLOBAL_p_log_wide->Write_narrow(Echo_separator());
        Wide_log_entry(kMarker_info, "FileW0_Class::Open_Wide") << " File name :  " << lk_p2_name_file;
    }
    // Code page 932 files are always read in text mode. UTF-16 is always read in binary mode: CR LF
    // translation on its bytes would corrupt the units. UTF-8 follows the mode bits.
    const bool wkl_text = lk_code_char == kCode_shift_jis ? true
                          : lk_code_char == kCode_utf16   ? false
                                                          : (lk_1_mode & kOpen_binary) == 0;
    if (!m_impl->m_input.Open(lk_p2_name_file, wkl_text))
        Report_open_error("FileW0_Class::Open_Wide", lk_p2_name_file);
    m_impl->m_mark_checked = false;
    m_impl->m_little_endian = false;
    m_impl->m_text_ended = false;
    m_impl->m_text_cut = false;
    m_p_unit = m_p_unit_end = nullptr;
}

bool FileW0_Class::Refill_units() {
    std::size_t wkl_units;
    switch (m_code_char) {
        case kCode_shift_jis:
            wkl_units = m_impl->Decode_shift_jis();
            break;
        case kCode_utf16:
            wkl_units = m_impl->Decode_utf16();
            break;
        default:  // any other code is read as UTF-8
            wkl_units = m_impl->Decode_utf8();
            break;
    }
    m_p_unit = m_impl->m_units.get();
    m_p_unit_end = m_p_unit + wkl_units;
    return wkl_units > 0;
}

void FileW0_Class::Echo_heading() {
    if (m_cnt_line != 0 && m_wchar_now != u'\n') return;
    // The heading opens an echo line; the characters that follow complete it, their LF ends it.
    const int wkl_line = __LINE__;
    GLOBAL_p_log_wide->Write_narrow(std::string(kMarker_info) + "FileW0_Class::Read_Wide " +
                                    std::to_string(wkl_line) + " 読み込み　データ : "_sj);
}

void FileW0_Class::Echo_unit(char16_t lk_unit) {
    if (lk_unit != u'\r') GLOBAL_p_log_wide->Write(lk_unit);
}

const std::u16string* FileW0_Class::Getline_Wide(int& lk_out_no_line) {
    m_line_wide.clear();
    bool wkl_found_lf = false;
    // Units already decoded (by Read_Wide) come first.
    while (!wkl_found_lf) {
        if (m_p_unit == m_p_unit_end) {
            // Code page 932 lines are cut at the LF byte before conversion: a lead byte does not take the LF.
            if (m_code_char == kCode_shift_jis || !Refill_units()) break;
        }
        const char16_t* const wkl_lf = std::find(m_p_unit, m_p_unit_end, u'\n');
        m_line_wide.append(m_p_unit, wkl_lf);
        wkl_found_lf = wkl_lf != m_p_unit_end;
        m_p_unit = wkl_found_lf ? wkl_lf + 1 : wkl_lf;
    }
    if (!wkl_found_lf && m_code_char == kCode_shift_jis) {
        std::string wkl_bytes;
        wkl_found_lf = m_impl->m_input.Read_line(wkl_bytes);
        m_line_wide += Cp932_to_utf16(wkl_bytes);
    }
    if (!wkl_found_lf && m_line_wide.empty()) return nullptr;
    ++m_cnt_line;
    lk_out_no_line = m_cnt_line;
    if (m_cnt_line <= m_limit_display_input) {
        Wide_log_entry(kMarker_info, "FileW0_Class::Getline_Wide")
            << " 読み込み　データ : "_sj << m_line_wide;
    }
    return &m_line_wide;
}

bool FileW0_Class::Text_cut() const {
    return m_impl->m_text_cut;
}

void FileW0_Class::Close() {
    m_impl->m_input.Close();
    Log_entry(kMarker_file, "FileW0_Class::Close")
        << "     < File Close >   Name     : " << m_name_file << "\n\t\t\t\t      Input Line : " << m_cnt_line
        << " ライン "_sj;
}

const char16_t* Char_Wide::Reach_end(int lk_1_function) {
    m_sw_end = 1;
    if (lk_1_function == 1) return nullptr;
    if (lk_1_function == 2) {
        m_wchar = u'\f';
        return &m_wchar;
    }
    Report_end(Form_named_int(Report_site{"Char_Wide::Read_char_wide"},
                              " Char_Wide Read_word function no エラー   "_sj, "lk_1_function",
                              lk_1_function));
}

}  // namespace tavrik
