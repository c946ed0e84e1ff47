#include "foundation/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <new>
#include <set>
#include <utility>

#include "foundation/record.h"
#include "foundation/run_log.h"
#include "foundation/t_list.h"
#include "platform/background_writer.h"
#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/platform.h"

namespace tavrik {
namespace {

// Bytes moved to or from the system at a time.
constexpr std::size_t kBlock = 64 * 1024;
// Output goes in larger blocks: each is handed to the writer thread, and fewer hand-overs cost less.
constexpr std::size_t kBlock_output = 1024 * 1024;

// The longest string the 2-byte length can carry.
constexpr std::size_t kMax_length_string = 65535;

// Temporary files of writes still in progress. A report ends the process without unwinding, so it removes
// them here and the file being replaced stays as it was.
std::mutex& Temp_mutex() {
    static std::mutex mutex;
    return mutex;
}

std::set<std::string>& Temp_names() {
    static std::set<std::string> names;
    return names;
}

void Remember_temp(const std::string& lk_name) {
    static std::once_flag once;
    std::call_once(once, [] {
        Add_flush_at_report([] {
            std::lock_guard lock(Temp_mutex());
            for (const std::string& name : Temp_names()) ::unlink(name.c_str());
            Temp_names().clear();
        });
    });
    std::lock_guard lock(Temp_mutex());
    Temp_names().insert(lk_name);
}

void Forget_temp(const std::string& lk_name) {
    std::lock_guard lock(Temp_mutex());
    Temp_names().erase(lk_name);
}

// The counters are 32-bit as in the file's own tools; a file past 2 GiB wraps them instead of overflowing.
void Add_count(int& lk_counter, std::size_t lk_bytes) {
    lk_counter =
        static_cast<int>(static_cast<std::uint32_t>(lk_counter) + static_cast<std::uint32_t>(lk_bytes));
}

std::string Mode_text(int lk_1_mode) {
    std::string wkl_text = (lk_1_mode & (kRecord_write | kRecord_create | kRecord_keep)) != 0
                               ? " モード     : Output"_sj
                               : " モード     : Input"_sj;
    wkl_text += (lk_1_mode & kRecord_binary) != 0 ? " バイナリー"_sj : " テキスト"_sj;
    return wkl_text;
}

[[noreturn]] void Report_damaged_file(const Report_site& lk_site, const std::string& lk_name_file,
                                      const std::string& lk_item) {
    Report_end(Form_two_texts(lk_site, " Record file is damaged or truncated : ", "File name", lk_name_file,
                              "Item", lk_item));
}

// "m_int_1 : 4 bytes needed, 1 left".
std::string Shortfall(const char* lk_name_field, std::size_t lk_needed, std::size_t lk_got) {
    return std::string(lk_name_field) + " : " + std::to_string(lk_needed) + " bytes needed, " +
           std::to_string(lk_got) + " left";
}

[[noreturn]] void Report_not_open(const Report_site& lk_site, const std::string& lk_name_file) {
    Report_end(Form_named_text(lk_site, " Program logic error ( record file not open for this transfer ) : ",
                               "m_name_file", lk_name_file));
}

}  // namespace

struct File0_Class::Impl {
    ~Impl() { Discard(); }

    // Input: the file's size is known up front so that damaged lengths are caught before anything is read.
    bool Open_input(const std::filesystem::path& lk_path) {
        Reset();
        m_fd = ::open(lk_path.c_str(), O_RDONLY | O_CLOEXEC);
        if (m_fd < 0) return false;
        struct stat wkl_stat;
        if (::fstat(m_fd, &wkl_stat) != 0 || !S_ISREG(wkl_stat.st_mode)) {
            Discard();
            return false;
        }
        m_output = false;
        m_size = static_cast<std::uint64_t>(wkl_stat.st_size);
        return true;
    }

    // Output. Create without keep replaces the file: the bytes go to a temporary file beside it that is
    // renamed over it at Close, so a run that ends early leaves the old file whole.
    bool Open_output(const std::filesystem::path& lk_path, int lk_1_mode) {
        Reset();
        m_output = true;
        if ((lk_1_mode & kRecord_create) == 0 || (lk_1_mode & kRecord_keep) != 0) {
            struct stat wkl_stat;
            // A device or folder is never written as a file.
            if (::stat(lk_path.c_str(), &wkl_stat) == 0 && !S_ISREG(wkl_stat.st_mode)) {
                m_errno = EISDIR;
                return false;
            }
            const int wkl_flags = O_WRONLY | O_CLOEXEC | ((lk_1_mode & kRecord_create) != 0 ? O_CREAT : 0);
            m_fd = ::open(lk_path.c_str(), wkl_flags, 0666);
            if (m_fd < 0) {
                m_errno = errno;
                return false;
            }
            m_out.Start(m_fd);
            return true;
        }
        // A device, a folder or a read-only file is not replaced either.
        Temporary_file wkl_temp;
        m_errno = Create_temporary_beside(lk_path, wkl_temp);
        if (m_errno != 0) return false;
        m_fd = wkl_temp.m_fd;
        m_out.Start(m_fd);
        m_path_temp = wkl_temp.m_path.native();
        Remember_temp(m_path_temp);
        m_path = lk_path;
        return true;
    }

    bool Is_open() const { return m_fd >= 0; }

    std::uint64_t Remaining() const {
        if (m_fd < 0 || m_output) return 0;
        return (m_end - m_begin) + (m_size > m_pulled ? m_size - m_pulled : 0);
    }

    // Answers the bytes delivered: fewer than asked only at the end of the file.
    std::size_t Read(unsigned char* lk_out, std::size_t lk_count) {
        std::size_t wkl_done = 0;
        while (wkl_done < lk_count) {
            if (m_begin == m_end && !Fill()) break;
            const std::size_t wkl_take = std::min(lk_count - wkl_done, m_end - m_begin);
            std::memcpy(lk_out + wkl_done, m_buffer.get() + m_begin, wkl_take);
            m_begin += wkl_take;
            wkl_done += wkl_take;
        }
        return wkl_done;
    }

    // One line without its LF; a CR before the LF goes as well (text mode). False when nothing is left.
    bool Read_line(std::string& lk_line) {
        lk_line.clear();
        bool wkl_any = false;
        while (true) {
            if (m_begin == m_end && !Fill()) return wkl_any;
            wkl_any = true;
            const unsigned char* const wkl_start = m_buffer.get() + m_begin;
            const auto* wkl_lf =
                static_cast<const unsigned char*>(std::memchr(wkl_start, '\n', m_end - m_begin));
            if (wkl_lf == nullptr) {
                lk_line.append(reinterpret_cast<const char*>(wkl_start), m_end - m_begin);
                m_begin = m_end;
                continue;
            }
            lk_line.append(reinterpret_cast<const char*>(wkl_start),
                           static_cast<std::size_t>(wkl_lf - wkl_start));
            m_begin += static_cast<std::size_t>(wkl_lf - wkl_start) + 1;
            if (!lk_line.empty() && lk_line.back() == '\r') lk_line.pop_back();
            return true;
        }
    }

    // Answers false, with errno kept in m_errno, when the system refused the bytes.
    bool Write(const unsigned char* lk_data, std::size_t lk_count) {
        m_errno = m_out.Write(lk_data, lk_count);
        return m_errno == 0;
    }

    // Writes every byte waiting: a file of less than one block never starts the writer thread.
    bool Flush() {
        m_errno = m_out.Flush();
        return m_errno == 0;
    }

    // Completes the file: the bytes reach the disk before the temporary file takes the real name.
    bool Finish() {
        bool wkl_ok = true;
        if (m_output) {
            wkl_ok = Flush();
            m_out.Stop();
            if (wkl_ok && !m_path_temp.empty() && ::fsync(m_fd) != 0) {
                m_errno = errno;
                wkl_ok = false;
            }
        }
        if (::close(m_fd) != 0 && wkl_ok && m_output) {
            m_errno = errno;
            wkl_ok = false;
        }
        m_fd = -1;
        if (wkl_ok && !m_path_temp.empty()) {
            if (::rename(m_path_temp.c_str(), m_path.c_str()) != 0) {
                m_errno = errno;
                wkl_ok = false;
            } else {
                Forget_temp(m_path_temp);
                m_path_temp.clear();
            }
        }
        return wkl_ok;
    }

    // Closes without completing: a temporary file is removed.
    void Discard() {
        m_out.Stop();  // before its file is closed
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
        if (!m_path_temp.empty()) {
            ::unlink(m_path_temp.c_str());
            Forget_temp(m_path_temp);
            m_path_temp.clear();
        }
    }

    int m_fd = -1;
    bool m_output = false;
    std::unique_ptr<unsigned char[]> m_buffer{new unsigned char[kBlock]};  // input
    Block_output m_out{kBlock_output};                                     // output
    std::size_t m_begin = 0;  // input: next unread byte of the buffer
    std::size_t m_end = 0;    // input: end of the bytes read
    std::uint64_t m_size = 0;
    std::uint64_t m_pulled = 0;  // bytes taken from the file so far
    std::uint64_t m_hinted = 0;  // bytes the system was asked to read ahead
    std::filesystem::path m_path;
    std::string m_path_temp;
    int m_errno = 0;

private:
    static constexpr std::uint64_t kBytes_read_ahead = std::uint64_t{64} << 20;
    static constexpr std::uint64_t kBytes_hint_step = std::uint64_t{8} << 20;

    // Nothing of a file served before stays in the buffer.
    void Reset() {
        m_begin = m_end = 0;
        m_size = m_pulled = m_hinted = 0;
        m_path.clear();
        m_errno = 0;
    }

    bool Fill() {
        m_begin = m_end = 0;
        // The system is asked to read well ahead of what is taken: a large file written past the page
        // cache (see Background_writer) comes from the disk, which then works while the caller parses.
        while (m_hinted < m_size && m_hinted < m_pulled + kBytes_read_ahead) {
            ::posix_fadvise(m_fd, static_cast<off_t>(m_hinted), static_cast<off_t>(kBytes_hint_step),
                            POSIX_FADV_WILLNEED);
            m_hinted += kBytes_hint_step;
        }
        while (true) {
            const ssize_t wkl_read = ::read(m_fd, m_buffer.get(), kBlock);
            if (wkl_read < 0 && errno == EINTR) continue;
            if (wkl_read <= 0) return false;
            m_end = static_cast<std::size_t>(wkl_read);
            m_pulled += m_end;
            // A file that grew since it was opened.
            m_size = std::max(m_size, m_pulled);
            return true;
        }
    }
};

File0_Class::File0_Class() : m_list_version(std::make_unique<T_List_Save<No_version>>()), m_impl(new Impl) {}

// A file still open is completed quietly, as closing it would have done.
File0_Class::~File0_Class() {
    if (m_impl->Is_open()) m_impl->Finish();
}

void File0_Class::Open(int lk_1_mode, const std::string& lk_p2_name_file, const Report_site& lk_caller) {
    if (m_impl->Is_open()) m_impl->Finish();
    m_name_file = lk_p2_name_file;
    const std::string wkl_message_open = Mode_text(lk_1_mode);
    m_sw_binary = (lk_1_mode & kRecord_binary) != 0 ? 1 : 2;
    const std::filesystem::path wkl_path = Native_path(lk_p2_name_file);
    const bool wkl_output = (lk_1_mode & (kRecord_write | kRecord_create | kRecord_keep)) != 0;
    const bool wkl_opened =
        wkl_output ? m_impl->Open_output(wkl_path, lk_1_mode) : m_impl->Open_input(wkl_path);
    if (!wkl_opened) {
        // The reason goes after the mode, on the mode's line.
        const std::string wkl_reason =
            m_impl->m_errno != 0
                ? "  (" + Utf8_to_cp932(Reason_of_error(m_impl->m_errno, lk_p2_name_file)) + ")"
                : std::string();
        m_impl->Discard();
        Report_end(Form_two_texts(Report_site{"File0_Class::Open"}, "Unable to open file ", "lk_p2_name_file",
                                  lk_p2_name_file, "wkl_message_open", wkl_message_open + wkl_reason));
    }
    Log_entry(kMarker_file, "File0_Class::Open")
        << " < File Open >    Name     : " << m_name_file << "\n\t\t\t\t     " << wkl_message_open
        << "\n\t\t\t\t      From Pgm   : " << lk_caller.m_file
        << "\n\t\t\t\t      Function   : " << lk_caller.m_function
        << "\n\t\t\t\t      Line       : " << lk_caller.m_line;
}

void File0_Class::Close() {
    if (!m_impl->Is_open()) return;
    if (!m_impl->Finish()) {
        const std::string wkl_reason = std::strerror(m_impl->m_errno);
        m_impl->Discard();
        Report_end(Form_two_texts(Report_site{"File0_Class::Close"}, " Record file could not be written : ",
                                  "File name", m_name_file, "Reason", wkl_reason));
    }
    Log_entry(kMarker_file, "File0_Class::Close")
        << " < File Close > Name       : " << m_name_file << "\n\t\t\t\t      INPUT cnt  : " << m_cnt_input
        << " バイト "_sj
        << "\n\t\t\t\t      OUTPUT cnt : " << m_cnt_output << " バイト "_sj;
}

std::uint64_t File0_Class::Remaining_input() const {
    return m_impl->Remaining();
}

void File0_Class::Report_damaged(const Report_site& lk_site, const std::string& lk_item) const {
    Report_damaged_file(lk_site, m_name_file, lk_item);
}

void File0_Class::Check_count_left(std::int64_t lk_cnt, std::int64_t lk_cnt_min, std::uint64_t lk_bytes_each,
                                   const std::string& lk_field, const Report_site& lk_site) const {
    const std::uint64_t wkl_remaining = Remaining_input();
    if (lk_cnt >= lk_cnt_min && static_cast<std::uint64_t>(lk_cnt) * lk_bytes_each <= wkl_remaining) return;
    Report_damaged(lk_site, lk_field + " : count " + std::to_string(lk_cnt) + ", " +
                                std::to_string(wkl_remaining) + " bytes left");
}

void File0_Class::Read_Write_CString(int lk_direction, std::string& lk_text, const char* lk_name_field) {
    if (lk_direction == kDirection_read) {
        Read_CString(lk_text, lk_name_field);
    } else {
        Write_CString(lk_text);
    }
}

void File0_Class::Read_CString(std::string& lk_text, const char* lk_name_field) {
    if (!m_impl->Is_open() || m_impl->m_output)
        Report_not_open(Report_site{"File0_Class::Read_CString"}, m_name_file);
    if (m_sw_binary != 1) {
        if (!m_impl->Read_line(lk_text)) {
            Report_damaged("File0_Class::Read_CString", std::string(lk_name_field) + " : no line left");
        }
        lk_text.resize(::strnlen(lk_text.data(), lk_text.size()));
        Add_count(m_cnt_input, lk_text.size());
        return;
    }
    unsigned char wkl_head[2];
    std::size_t wkl_got = m_impl->Read(wkl_head, 2);
    Add_count(m_cnt_input, wkl_got);
    if (wkl_got < 2) {
        Report_damaged("File0_Class::Read_CString",
                       Shortfall(lk_name_field, 2, wkl_got) + " (length of the text)");
    }
    const std::size_t wkl_length = static_cast<std::size_t>(wkl_head[0] | wkl_head[1] << 8);
    const std::uint64_t wkl_remaining = m_impl->Remaining();
    if (wkl_length > wkl_remaining) {
        Report_damaged("File0_Class::Read_CString", std::string(lk_name_field) + " : a text of " +
                                                        std::to_string(wkl_length) + " bytes, " +
                                                        std::to_string(wkl_remaining) + " left");
    }
    std::string wkl_buffer;
    try {
        wkl_buffer.resize(wkl_length);
    } catch (const std::bad_alloc&) {
        Report_end(
            Form_message(Report_site{"File0_Class::Read_CString"}, " Info_Bind_T_List_Save 作成　失敗"_sj),
            Show_log::kYes);
    }
    wkl_got = m_impl->Read(reinterpret_cast<unsigned char*>(wkl_buffer.data()), wkl_length);
    Add_count(m_cnt_input, wkl_got);
    if (wkl_got < wkl_length) {
        Report_damaged("File0_Class::Read_CString", Shortfall(lk_name_field, wkl_length, wkl_got));
    }
    // The text ends at a zero byte, as a C string would.
    wkl_buffer.resize(::strnlen(wkl_buffer.data(), wkl_length));
    lk_text = std::move(wkl_buffer);
}

void File0_Class::Write_CString(const std::string& lk_text) {
    if (!m_impl->Is_open() || !m_impl->m_output)
        Report_not_open(Report_site{"File0_Class::Write_CString"}, m_name_file);
    if (m_sw_binary != 1) {
        // Text mode: every LF becomes CR LF; the count is of the text as given.
        std::string wkl_out;
        wkl_out.reserve(lk_text.size());
        for (const char wkl_byte : lk_text) {
            if (wkl_byte == '\n') wkl_out += '\r';
            wkl_out += wkl_byte;
        }
        Write_bytes(wkl_out.data(), wkl_out.size(), "File0_Class::Write_CString");
        Add_count(m_cnt_output, lk_text.size());
        return;
    }
    if (lk_text.size() > kMax_length_string) {
        // Up to 100 bytes, without splitting a double-byte character.
        std::size_t wkl_shown = 0;
        while (wkl_shown < lk_text.size()) {
            const std::size_t wkl_step =
                Is_lead_byte_932(static_cast<unsigned char>(lk_text[wkl_shown])) ? 2 : 1;
            if (wkl_shown + wkl_step > 100) break;
            wkl_shown += wkl_step;
        }
        Message_box wkl_box;
        wkl_box.m_text = Cp932_to_utf8("出力データ サイズ　制限　over ; データ　先頭から　100 表示　: "_sj +
                                       lk_text.substr(0, wkl_shown));
        wkl_box.m_buttons = Dialog_buttons::kOk;
        wkl_box.m_icon = Dialog_icon::kNone;
        wkl_box.m_topmost = false;
        Get_platform().m_p_dialogs->Show(wkl_box);
        Report_end(Form_named_int(Report_site{"File0_Class::Write_CString"},
                                  "出力データサイズ　> 65535　エラー"_sj, "Get_length_byte(&lk_1_ioarea)",
                                  static_cast<int>(lk_text.size())));
    }
    const unsigned char wkl_head[2] = {static_cast<unsigned char>(lk_text.size() & 0xFF),
                                       static_cast<unsigned char>(lk_text.size() >> 8)};
    Write_bytes(wkl_head, 2, "File0_Class::Write_CString");
    Write_bytes(lk_text.data(), lk_text.size(), "File0_Class::Write_CString");
    Add_count(m_cnt_output, 2 + lk_text.size());
}

void File0_Class::Read_Write_WCHAR(int lk_direction, char16_t& lk_unit, const char* lk_name_field) {
    if (lk_direction == kDirection_read) {
        if (m_sw_binary != 1) {
            Report_end(Form_message(Report_site{"File0_Class::Read_WCHAR"},
                                    " TEXT open で　Read_WCHAR　使用不可"_sj),
                       Show_log::kYes);
        }
        unsigned char wkl_bytes[2];
        Read_exact(wkl_bytes, 2, lk_name_field, "File0_Class::Read_WCHAR");
        lk_unit = static_cast<char16_t>(wkl_bytes[0] | wkl_bytes[1] << 8);
        return;
    }
    if (m_sw_binary != 1) {
        Report_end(
            Form_message(Report_site{"File0_Class::Write_WCHAR"}, " TEXT open で　Write_WCHAR　使用不可"_sj),
            Show_log::kYes);
    }
    const unsigned char wkl_bytes[2] = {static_cast<unsigned char>(lk_unit & 0xFF),
                                        static_cast<unsigned char>(lk_unit >> 8)};
    Write_bytes(wkl_bytes, 2, "File0_Class::Write_WCHAR");
    Add_count(m_cnt_output, 2);
}

void File0_Class::Read_Write_int(int lk_direction, std::uint32_t& lk_value, const char* lk_name_field) {
    unsigned char wkl_bytes[4];
    if (lk_direction == kDirection_read) {
        // Most of a dictionary is integers: take them straight from the block while it holds them.
        Impl& wkl_impl = *m_impl;
        if (wkl_impl.Is_open() && !wkl_impl.m_output && wkl_impl.m_end - wkl_impl.m_begin >= 4) {
            std::memcpy(wkl_bytes, wkl_impl.m_buffer.get() + wkl_impl.m_begin, 4);
            wkl_impl.m_begin += 4;
            Add_count(m_cnt_input, 4);
        } else {
            Read_exact(wkl_bytes, 4, lk_name_field, "File0_Class::Read_int");
        }
        lk_value = static_cast<std::uint32_t>(wkl_bytes[0]) | static_cast<std::uint32_t>(wkl_bytes[1]) << 8 |
                   static_cast<std::uint32_t>(wkl_bytes[2]) << 16 |
                   static_cast<std::uint32_t>(wkl_bytes[3]) << 24;
        return;
    }
    Write_ints(&lk_value, 1);
}

void File0_Class::Write_ints(const std::uint32_t* lk_p_values, std::size_t lk_cnt) {
    // Little-endian, whatever the machine.
    const auto Put = [](unsigned char* lk_p_out, std::uint32_t lk_value) {
        for (int wkl_b = 0; wkl_b < 4; ++wkl_b)
            lk_p_out[wkl_b] = static_cast<unsigned char>(lk_value >> (8 * wkl_b));
    };
    Impl& wkl_impl = *m_impl;
    for (std::size_t wkl_n = 0; wkl_n < lk_cnt;) {
        if (!wkl_impl.Is_open() || !wkl_impl.m_output || wkl_impl.m_out.Room_left() < 4) {
            // The block is full (or the file not open for writing, which Write_bytes reports).
            unsigned char wkl_bytes[4];
            Put(wkl_bytes, lk_p_values[wkl_n++]);
            Write_bytes(wkl_bytes, 4, "File0_Class::Write_int");
            Add_count(m_cnt_output, 4);
            continue;
        }
        // Most of a dictionary is integers: as many as the block has room for go straight into it.
        const std::size_t wkl_take = std::min(lk_cnt - wkl_n, wkl_impl.m_out.Room_left() / 4);
        unsigned char* wkl_p_out = wkl_impl.m_out.Room();
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(wkl_p_out, lk_p_values + wkl_n, 4 * wkl_take);
        } else {
            for (std::size_t wkl_i = 0; wkl_i < wkl_take; ++wkl_i)
                Put(wkl_p_out + 4 * wkl_i, lk_p_values[wkl_n + wkl_i]);
        }
        wkl_impl.m_out.Filled(4 * wkl_take);
        Add_count(m_cnt_output, 4 * wkl_take);
        wkl_n += wkl_take;
    }
}

void File0_Class::Read_Write_int(int lk_direction, std::int32_t& lk_value, const char* lk_name_field) {
    std::uint32_t wkl_value = static_cast<std::uint32_t>(lk_value);
    Read_Write_int(lk_direction, wkl_value, lk_name_field);
    // A write leaves the field untouched: another thread may be reading the record meanwhile.
    if (lk_direction == kDirection_read) lk_value = static_cast<std::int32_t>(wkl_value);
}

int File0_Class::Get_no_version_listed(int lk_direction, std::string_view lk_3_name_class, int lk_version) {
    for (const No_version* wkl_p_known : *m_list_version) {
        if (wkl_p_known->m_name_class == lk_3_name_class) {
            Note_recent_version(wkl_p_known->m_name_class, wkl_p_known->m_version);
            return wkl_p_known->m_version;
        }
    }
    std::string wkl_name_class(lk_3_name_class);
    std::int32_t wkl_version = lk_version;
    const std::string wkl_field = "class header \"" + std::string(lk_3_name_class) + "\"";
    Read_Write_CString(lk_direction, wkl_name_class, (wkl_field + " (name)").c_str());
    Read_Write_int(lk_direction, wkl_version, (wkl_field + " (version)").c_str());
    No_version wkl_no_version(wkl_version, wkl_name_class);
    No_version* wkl_p_No_version = m_list_version->Add_T(wkl_no_version);
    // Records are read in the order they were written: another class here means the file is damaged.
    if (lk_direction == kDirection_read && wkl_p_No_version->Ref_name_class() != lk_3_name_class) {
        Report_damaged("File0_Class::Get_no_version",
                       wkl_field + " (name) : " + wkl_p_No_version->Ref_name_class());
    }
    Note_recent_version(wkl_p_No_version->m_name_class, wkl_version);
    return wkl_version;
}

void File0_Class::Note_recent_version(const std::string& lk_name_class, int lk_version) {
    m_recent_version[m_index_recent_next] = Recent_version{lk_name_class, lk_version};
    m_index_recent_next ^= 1;
}

void File0_Class::Read_exact(unsigned char* lk_out, std::size_t lk_count, const char* lk_name_field,
                             const char* lk_function) {
    if (!m_impl->Is_open() || m_impl->m_output) Report_not_open(Report_site{lk_function}, m_name_file);
    const std::size_t wkl_got = m_impl->Read(lk_out, lk_count);
    Add_count(m_cnt_input, wkl_got);
    if (wkl_got < lk_count) {
        Report_damaged(lk_function, Shortfall(lk_name_field, lk_count, wkl_got));
    }
}

void File0_Class::Write_bytes(const void* lk_data, std::size_t lk_count, const char* lk_function) {
    if (!m_impl->Is_open() || !m_impl->m_output) Report_not_open(Report_site{lk_function}, m_name_file);
    if (!m_impl->Write(static_cast<const unsigned char*>(lk_data), lk_count)) {
        const std::string wkl_reason = std::strerror(m_impl->m_errno);
        m_impl->Discard();
        Report_end(Form_two_texts(Report_site{lk_function}, " Record file could not be written : ",
                                  "File name", m_name_file, "Reason", wkl_reason));
    }
}

}  // namespace tavrik
