/*
 * Implements the two process logs and the entry objects that write into them. An entry builds its
 * whole line in the object, and its destructor either adds it to the hold buffer of the holding
 * thread or writes it to its log. It is flushed at once unless a Log_entry_group is alive on the
 * same thread. Each Log_file serializes its output under its own mutex and reports a refused write
 * only after releasing that mutex. Log_hold registers Write_held_entries once with
 * Add_flush_at_report, so held text is written out by a report as well as by Write_held.
 */
#include "foundation/run_log.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <mutex>
#include <thread>

#include "foundation/error_report.h"
#include "foundation/text_file.h"
#include "foundation/text_helpers.h"
#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/platform.h"

namespace tavrik {
namespace {

Run_log g_log;
Run_log_wide g_log_wide;

// The entries of the thread that holds them (Log_hold), waiting for their turn.
struct Held_entries {
    std::mutex m_mutex;
    std::atomic<bool> m_sw_holding{false};
    std::thread::id m_thread;
    std::string m_narrow;
    std::u16string m_wide;
};
Held_entries g_held;

// Takes an entry for the hold when the calling thread holds; false when it goes to the log.
template <class Text>
bool Hold_entry(const Text& lk_text, Text Held_entries::*lk_p_buffer) {
    // The unlocked acquire load lets every thread skip the mutex while no hold exists. Under the
    // lock the flag and thread are checked again, since the hold may have ended or belong to
    // another thread.
    if (!g_held.m_sw_holding.load(std::memory_order_acquire)) return false;
    const std::lock_guard wkl_lock(g_held.m_mutex);
    if (!g_held.m_sw_holding.load(std::memory_order_relaxed) || g_held.m_thread != std::this_thread::get_id())
        return false;
    g_held.*lk_p_buffer += lk_text;
    return true;
}

// Writes the held entries into the logs, holding nothing more. They are taken out first: a refused write
// is a report, and the report writes what is held.
void Write_held_entries() {
    std::string wkl_narrow;
    std::u16string wkl_wide;
    {
        const std::lock_guard wkl_lock(g_held.m_mutex);
        // Clearing the flag and emptying both buffers in one locked step means nothing can be
        // added to the buffers after they are taken.
        g_held.m_sw_holding.store(false, std::memory_order_release);
        wkl_narrow.swap(g_held.m_narrow);
        wkl_wide.swap(g_held.m_wide);
    }
    if (!wkl_narrow.empty()) GLOBAL_p_log->Write(wkl_narrow);
    if (!wkl_wide.empty()) GLOBAL_p_log_wide->Write(wkl_wide);
    Flush_run_logs();
}

}  // namespace

Run_log* GLOBAL_p_log = &g_log;
Run_log_wide* GLOBAL_p_log_wide = &g_log_wide;

Log_file::Log_file() : m_p_output(std::make_unique<Text_output>(false)) {}

Log_file::~Log_file() = default;

int Log_file::Open(const std::string& name) {
    const std::lock_guard lock(m_mutex);
    return m_p_output->Open(name, true);
}

void Log_file::Close() {
    int error_number = 0;
    {
        const std::lock_guard lock(m_mutex);
        m_p_output->Close();
        error_number = m_p_output->Take_failure();
    }
    Report_failure(error_number);
}

bool Log_file::Is_open() const {
    return m_p_output->Is_open();
}

void Log_file::Flush() {
    int error_number = 0;
    {
        const std::lock_guard lock(m_mutex);
        m_p_output->pubsync();
        error_number = m_p_output->Take_failure();
    }
    Report_failure(error_number);
}

void Log_file::Write_bytes(std::string_view bytes) {
    int error_number = 0;
    {
        const std::lock_guard lock(m_mutex);
        // A write to a closed log is dropped, but any earlier failure is still taken and reported.
        if (m_p_output->Is_open())
            m_p_output->sputn(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        error_number = m_p_output->Take_failure();
    }
    Report_failure(error_number);
}

void Log_file::Report_failure(int error_number) {
    if (error_number != 0) Report_write_failure(m_p_output->Name(), error_number);
}

void Run_log_wide::Write(std::u16string_view text) {
    // An empty or dropped write returns before touching m_pending_high, so a waiting high half
    // stays for the next non-empty write.
    if (!Is_open() || text.empty()) return;
    std::u16string joined;
    // For example, a write of u"a\xD83D" sends only "a". A following write of u"\xDE00" is joined
    // to the held half and becomes one four-byte UTF-8 sequence.
    if (m_pending_high) {
        joined.push_back(m_pending_high);
        m_pending_high = 0;
    }
    joined.append(text);
    // A high surrogate at the end waits for its low half.
    if (joined.back() >= 0xD800 && joined.back() <= 0xDBFF) {
        m_pending_high = joined.back();
        joined.pop_back();
    }
    Write_bytes(Utf16_to_utf8(joined));
}

void Run_log_wide::Write_narrow(std::string_view bytes) { Write(Cp932_to_utf16(bytes)); }

void Open_run_logs() {
    const auto Open_log = [](Log_file& lk_log, const char* lk_name, const char* lk_name_shown) {
        const int wkl_errno = lk_log.Open(lk_name);
        if (wkl_errno == 0) return;
        // The report names the log, and the errno from Open is turned into its reason text,
        // converted to code page 932.
        Report_end(Form_two_texts({"CTavrikDlg::CTavrikDlg"}, "Unable to open file ", lk_name_shown, lk_name,
                                  "Reason", Utf8_to_cp932(Reason_of_error(wkl_errno, lk_name))));
    };
    Open_log(*GLOBAL_p_log, "Log101.txt", "&(_T(\"Log101.txt\"))");
    Open_log(*GLOBAL_p_log_wide, "Log101Wide.txt", "&(_T(\"Log101Wide.txt\"))");
}

void Close_run_logs() {
    GLOBAL_p_log->Close();
    GLOBAL_p_log_wide->Close();
}

void Flush_run_logs() {
    GLOBAL_p_log->Flush();
    GLOBAL_p_log_wide->Flush();
}

namespace log_detail {

std::string Number_text(long long value) { return std::to_string(value); }

std::string Number_text(unsigned long long value) { return std::to_string(value); }

std::string Number_text(double value) {
    // The stream's default: six significant digits, as "%g" gives them.
    char text[64];
    // For example, 1234567.0 gives "1.23457e+06" and 0.5 gives "0.5".
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace log_detail

namespace {

std::string Entry_head(std::string_view marker, std::string_view function, std::source_location where) {
    std::string head;
    head.reserve(64);
    head += marker;
    head += function;
    head += ' ';
    head += std::to_string(where.line());
    return head;
}

}  // namespace

Log_entry::Log_entry(std::string_view marker, std::string_view function, std::source_location where)
    : m_text(Entry_head(marker, function, where)) {}

Log_entry::~Log_entry() {
    m_text += '\n';
    // A held entry is neither written nor flushed here; Write_held_entries writes and flushes it
    // later.
    if (Hold_entry(m_text, &Held_entries::m_narrow)) return;
    GLOBAL_p_log->Write(m_text);
    if (Log_entry_group::Flush_each_entry()) GLOBAL_p_log->Flush();
}

Wide_log_entry::Wide_log_entry(std::string_view marker, std::string_view function, std::source_location where) {
    const std::string head = Entry_head(marker, function, where);
    // Each byte of the head becomes one UTF-16 unit, without the code page 932 conversion that
    // operator<< applies to narrow text.
    m_text.assign(head.begin(), head.end());
}

Wide_log_entry& Wide_log_entry::operator<<(std::string_view bytes) {
    m_text += Cp932_to_utf16(bytes);
    return *this;
}

Wide_log_entry::~Wide_log_entry() {
    m_text += u'\n';
    if (Hold_entry(m_text, &Held_entries::m_wide)) return;
    GLOBAL_p_log_wide->Write(m_text);
    if (Log_entry_group::Flush_each_entry()) GLOBAL_p_log_wide->Flush();
}

Log_entry_group::~Log_entry_group() {
    // The depth is per thread, so only the outermost group of this thread flushes, and groups on
    // other threads have no effect here.
    if (--ms_depth == 0) Flush_run_logs();
}

Log_hold::Log_hold() {
    // The static initializer runs once per process, so the hook is registered once however many
    // holds are made.
    static const bool wkl_sw_registered = [] {
        Add_flush_at_report(Write_held_entries);
        return true;
    }();
    (void)wkl_sw_registered;
    const std::lock_guard wkl_lock(g_held.m_mutex);
    // There is a single shared hold state, so making a hold replaces the holding thread with the
    // calling one.
    g_held.m_thread = std::this_thread::get_id();
    g_held.m_sw_holding.store(true, std::memory_order_release);
}

void Log_hold::Stop_holding() {
    const std::lock_guard wkl_lock(g_held.m_mutex);
    g_held.m_sw_holding.store(false, std::memory_order_release);
}

void Log_hold::Write_held() {
    Write_held_entries();
}

void Write_startup_entry(std::string_view function, std::source_location where) {
    Log_entry(kMarker_info, function, where) << " 開始時間　 = "_sj << Get_date_time();
}

void Stage_timer::Start() { m_tick_prev = Get_platform().m_p_clock->Tick_ms(); }

void Stage_timer::Log_elapsed(std::string_view function, const std::string& caption, std::source_location where) {
    const std::uint32_t now = Get_platform().m_p_clock->Tick_ms();
    // Unsigned subtraction keeps the difference right across a wrap: a previous tick of 4294967000
    // and a current tick of 704 give 1000 ms.
    const std::uint32_t elapsed_ms = now - m_tick_prev;  // wraps like the Windows tick
    // For example, 125500 ms gives 125 seconds, logged as "2分  5秒".
    const auto seconds = static_cast<long long>(std::trunc(elapsed_ms / 1000.0));
    Log_entry(kMarker_info, function, where) << caption << "  経過時間　 = "_sj << seconds / 60 << "分  "_sj
                                             << seconds % 60 << "秒"_sj;
    // The next Log_elapsed measures from this entry, not from Start.
    m_tick_prev = now;
}

}  // namespace tavrik
