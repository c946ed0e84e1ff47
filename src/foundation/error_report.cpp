/*
 * Forms the error texts that open with file, function and line, shows them in a topmost OK box,
 * and can end the process. Report_end first sets a flag that other threads can read through
 * Is_report_in_progress. It can open Log101.txt in Notepad, then shows the box, runs the flush
 * callbacks registered by Add_flush_at_report, flushes the run logs and the standard streams, and
 * exits with code 2. Report_show shows the same box and lets the run go on.
 */
#include "foundation/error_report.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <vector>

#include "foundation/format.h"
#include "foundation/run_log.h"
#include "platform/code_page.h"
#include "platform/platform.h"

namespace tavrik {
namespace {

// The pointer stays valid only while the argument string lives, which covers the one Format call
// it is passed to.
const char* F(const std::string& text) { return text.c_str(); }

// A function-local static is built on first use, so registrations made during static
// initialisation find it ready.
std::mutex& Flush_mutex() {
    static std::mutex mutex;
    return mutex;
}

// This flag is set by Report_end and never cleared.
std::atomic<bool> g_sw_reporting{false};

std::vector<std::function<void()>>& Flushes() {
    static std::vector<std::function<void()>> flushes;
    return flushes;
}

// Report texts are in code page 932, and the dialog receives UTF-8.
void Show_box(const std::string& text, const std::string& note_console = {}) {
    Message_box box;
    box.m_text = Cp932_to_utf8(text);
    box.m_note_console = note_console;
    box.m_buttons = Dialog_buttons::kOk;
    box.m_icon = Dialog_icon::kNone;
    box.m_topmost = true;
    Get_platform().m_p_dialogs->Show(box);
}

}  // namespace

std::string Form_message(const Report_site& site, const std::string& message) {
    return Format("File :  %s  \nFunction : %s  \nLine : %d \n  %s", F(site.m_file), F(site.m_function),
                  site.m_line, F(message));
}

std::string Form_named_int(const Report_site& site, const std::string& message, const std::string& name,
                           int value) {
    return Format("File :  %s  \nFunction : %s  \nLine : %d  \n %s \n %s : %d \n", F(site.m_file),
                  F(site.m_function), site.m_line, F(message), F(name), value);
}

std::string Form_text_line(const Report_site& site, const std::string& message, const std::string& text) {
    return Format("File :  %s  \nFunction : %s  \nLine : %d  \n %s \n %s \n ", F(site.m_file), F(site.m_function),
                  site.m_line, F(message), F(text));
}

std::string Form_named_text(const Report_site& site, const std::string& message, const std::string& name,
                            const std::string& text) {
    return Format("File :  %s  \nFunction : %s  \nLine : %d  \n %s \n %s : %s", F(site.m_file),
                  F(site.m_function), site.m_line, F(message), F(name), F(text));
}

std::string Form_named_pointer(const Report_site& site, const std::string& message, const std::string& name,
                               std::uint64_t value) {
    return Format("File :  %s  \nFunction : %s  \nLine : %d  \n %s \n %s : %p", F(site.m_file),
                  F(site.m_function), site.m_line, F(message), F(name), static_cast<unsigned long long>(value));
}

std::string Form_two_ints(const Report_site& site, const std::string& message, const std::string& name1,
                          int value1, const std::string& name2, int value2) {
    return Format("File :  %s  \nFunction : %s  \nLine : %d  \n %s \n %s : %d \n %s : %d", F(site.m_file),
                  F(site.m_function), site.m_line, F(message), F(name1), value1, F(name2), value2);
}

std::string Form_two_texts(const Report_site& site, const std::string& message, const std::string& name1,
                           const std::string& text1, const std::string& name2, const std::string& text2) {
    return Format("File :  %s  \nFunction : %s  \nLine : %d \n %s \n %s : %s \n %s : %s", F(site.m_file),
                  F(site.m_function), site.m_line, F(message), F(name1), F(text1), F(name2), F(text2));
}

std::string Form_int_text(const Report_site& site, const std::string& message, const std::string& name1,
                          int value, const std::string& name2, const std::string& text) {
    return Format("File :  %s  \nFunction : %s  \nLine : %d  \n %s \n %s : %d \n %s : %s", F(site.m_file),
                  F(site.m_function), site.m_line, F(message), F(name1), value, F(name2), F(text));
}

std::string Form_two_ints_text(const Report_site& site, const std::string& message, const std::string& name1,
                               int value1, const std::string& name2, int value2, const std::string& text) {
    return Format("File :  %s  \nFunction : %s  \nLine : %d  \n %s \n %s : %d \n %s : %d \n %s", F(site.m_file),
                  F(site.m_function), site.m_line, F(message), F(name1), value1, F(name2), value2, F(text));
}

// The callbacks run while Report_end holds this lock, so a callback must not register another one.
void Add_flush_at_report(std::function<void()> flush) {
    std::lock_guard lock(Flush_mutex());
    Flushes().push_back(std::move(flush));
}

bool Is_report_in_progress() {
    return g_sw_reporting.load();
}

void Report_end(const std::string& text, Show_log show, const std::string& note_console) {
    g_sw_reporting.store(true);
    // The launcher runs the command "START notepad Log101.txt" only when the caller asks for the
    // log.
    if (show == Show_log::kYes) Get_platform().m_p_launcher->Run_command("START notepad Log101.txt");
    Show_box(text, note_console);
    {
        std::lock_guard lock(Flush_mutex());
        for (const auto& flush : Flushes()) flush();
    }
    // The run logs and streams are flushed after the callbacks, so any output the callbacks leave
    // in them is written too.
    Flush_run_logs();
    std::cout.flush();
    std::cerr.flush();
    // std::fflush(nullptr) flushes every open C output stream.
    std::fflush(nullptr);
    // No static destructors: another thread (the screens) may still be using what they would free.
    std::_Exit(2);
}

// Unlike Report_end, this sets no flag, runs no flushes and returns.
void Report_show(const std::string& text, const std::string& note_console) {
    Show_box(text, note_console);
}

// Worked case: key "A", value 0, range 1 to 9 and try 5 give "ini.ini key A: allowed 1 to 9, it is
// 0; try A=5".
std::string Note_ini_range(std::string_view key, int value, int min, int max, int value_to_try) {
    const std::string name(key);
    return "ini.ini key " + name + ": allowed " + std::to_string(min) + " to " + std::to_string(max) +
           ", it is " + std::to_string(value) + "; try " + name + "=" + std::to_string(value_to_try);
}

}  // namespace tavrik
