// The run log: Log101.txt (code page 932 bytes as held) and Log101Wide.txt (UTF-8 without a byte-order
// mark), both with CR LF line ends, both flushed after every entry so that a report that ends the
// process leaves every completed entry on disk.
//
// An entry is a level marker, the writer's "Class::Method", a blank, the source line and the text:
//     Log_entry(kMarker_file, "FileS0_Class::Close") << " < File Close > " << name;
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <mutex>
#include <source_location>
#include <string>
#include <string_view>

namespace tavrik {

inline constexpr std::string_view kMarker_info = "(I) ";         // start-up, stage timings, echoed input
inline constexpr std::string_view kMarker_file = "  (I-F) ";     // file events
inline constexpr std::string_view kMarker_settings = "  (I-S) "; // dumps of settings and definition bits
inline constexpr std::string_view kMarker_warning = "(I-W) ";    // logged warnings that do not stop the run

class Text_output;

// One log file in text mode: every "\n" written becomes CR LF. Writes to a closed log go nowhere; a write
// the system refuses is the error report naming the log (see Text_output).
class Log_file {
public:
    Log_file();
    ~Log_file();
    Log_file(const Log_file&) = delete;
    Log_file& operator=(const Log_file&) = delete;

    // Creates or truncates the file (code page 932 name), never through a symbolic link; answers 0, or the
    // errno of the refusal.
    int Open(const std::string& name);
    void Close();
    bool Is_open() const;
    void Flush();

protected:
    void Write_bytes(std::string_view bytes);

private:
    // Reports a refused write, with the lock released: the report flushes the logs.
    void Report_failure(int lk_errno);

    std::mutex m_mutex;
    std::unique_ptr<Text_output> m_p_output;
};

// Log101.txt: narrow text, bytes written as held.
class Run_log final : public Log_file {
public:
    void Write(std::string_view bytes) { Write_bytes(bytes); }
};

// Log101Wide.txt: UTF-16 text written as UTF-8. A surrogate pair becomes one four-byte sequence, also when
// its halves arrive in two writes.
class Run_log_wide final : public Log_file {
public:
    void Write(std::u16string_view text);
    void Write(char16_t unit) { Write(std::u16string_view(&unit, 1)); }
    // Code page 932 text, converted.
    void Write_narrow(std::string_view bytes);

private:
    char16_t m_pending_high = 0;
};

// The two logs of the process; closed until Open_run_logs.
extern Run_log* GLOBAL_p_log;
extern Run_log_wide* GLOBAL_p_log_wide;

// Creates Log101.txt, then Log101Wide.txt, in the current folder; a log that cannot be created is the
// error report that ends the program.
void Open_run_logs();
void Close_run_logs();
void Flush_run_logs();

namespace log_detail {
template <class T>
concept Number = (std::integral<T> || std::floating_point<T>)&&!std::same_as<T, char> &&
                 !std::same_as<T, char16_t> && !std::same_as<T, bool>;
std::string Number_text(long long value);
std::string Number_text(unsigned long long value);
std::string Number_text(double value);

// A number as the stream's default formatting writes it.
template <Number T>
std::string Number_string(T value) {
    if constexpr (std::floating_point<T>) {
        return Number_text(static_cast<double>(value));
    } else if constexpr (std::signed_integral<T>) {
        return Number_text(static_cast<long long>(value));
    } else {
        return Number_text(static_cast<unsigned long long>(value));
    }
}
}  // namespace log_detail

// The entries of one record written as a group: while a group lives, entries are flushed once when the
// outermost group ends instead of one by one. Every report flushes the logs before the process ends, so
// no completed entry is lost to a report; a loop that logs several entries per item saves the system
// calls.
class Log_entry_group {
public:
    Log_entry_group() { ++ms_depth; }
    ~Log_entry_group();
    Log_entry_group(const Log_entry_group&) = delete;
    Log_entry_group& operator=(const Log_entry_group&) = delete;

    // Whether an entry that ends now is flushed at once.
    static bool Flush_each_entry() { return ms_depth == 0; }

private:
    static inline thread_local int ms_depth = 0;
};

// Holds back the entries that the thread making it writes, in both logs, while another thread's entries,
// which belong before them, go straight to the logs. Write_held (or the end of the hold) puts them in
// after those. One hold at a time. A report that ends the process writes the held entries first, so
// none is lost.
class Log_hold {
public:
    Log_hold();
    ~Log_hold() { Write_held(); }
    Log_hold(const Log_hold&) = delete;
    Log_hold& operator=(const Log_hold&) = delete;

    // The holding thread's entries go straight to the logs again; those held wait for Write_held.
    void Stop_holding();
    // Writes the held entries into the logs and stops holding.
    void Write_held();
};

// One entry of Log101.txt, written with its line end and flushed when the object ends (or with its group).
class Log_entry {
public:
    Log_entry(std::string_view marker, std::string_view function,
              std::source_location where = std::source_location::current());
    ~Log_entry();
    Log_entry(const Log_entry&) = delete;
    Log_entry& operator=(const Log_entry&) = delete;

    Log_entry& operator<<(std::string_view bytes) {
        m_text += bytes;
        return *this;
    }
    Log_entry& operator<<(char byte) {
        m_text += byte;
        return *this;
    }
    template <log_detail::Number T>
    Log_entry& operator<<(T value) {
        m_text += log_detail::Number_string(value);
        return *this;
    }

private:
    std::string m_text;
};

// One entry of Log101Wide.txt; narrow texts given to it are code page 932 and are converted.
class Wide_log_entry {
public:
    Wide_log_entry(std::string_view marker, std::string_view function,
                   std::source_location where = std::source_location::current());
    ~Wide_log_entry();
    Wide_log_entry(const Wide_log_entry&) = delete;
    Wide_log_entry& operator=(const Wide_log_entry&) = delete;

    Wide_log_entry& operator<<(std::u16string_view text) {
        m_text += text;
        return *this;
    }
    Wide_log_entry& operator<<(char16_t unit) {
        m_text += unit;
        return *this;
    }
    Wide_log_entry& operator<<(std::string_view bytes);
    template <log_detail::Number T>
    Wide_log_entry& operator<<(T value) {
        const std::string digits = log_detail::Number_string(value);
        m_text.append(digits.begin(), digits.end());
        return *this;
    }

private:
    std::u16string m_text;
};

// The start-up entry: "(I) <function> <line> 開始時間　 = yyyy/MM/dd HH:mm:ss".
void Write_startup_entry(std::string_view function, std::source_location where = std::source_location::current());

// Logs the time since the previous entry of this timer (or since Start) after a stage:
// "(I) <function> <line><caption>  経過時間　 = M分  S秒".
class Stage_timer {
public:
    void Start();
    void Log_elapsed(std::string_view function, const std::string& caption,
                     std::source_location where = std::source_location::current());

private:
    std::uint32_t m_tick_prev = 0;
};

}  // namespace tavrik
