// The error report: a fixed-format text naming the source file, function, line, a message and up to
// two named values, shown in a topmost box; then the process ends with exit code 2 after both run logs
// are flushed. Every internal fault of the program ends here; there is no exception path.
//
// Texts passed in are code page 932 bytes (Japanese literals through ""_sj).
#pragma once

#include <cstdint>
#include <functional>
#include <source_location>
#include <string>
#include <string_view>

namespace tavrik {

// Where a report comes from: the function as "Class::Method", file and line of the check.
struct Report_site {
    Report_site(const char* function, std::source_location where = std::source_location::current())
        : m_file(where.file_name()), m_function(function), m_line(static_cast<int>(where.line())) {}
    Report_site(std::string function, const char* file, int line)
        : m_file(file), m_function(std::move(function)), m_line(line) {}

    std::string m_file;
    std::string m_function;
    int m_line;
};

// The texts of the report forms.
std::string Form_message(const Report_site& site, const std::string& message);
std::string Form_named_int(const Report_site& site, const std::string& message, const std::string& name, int value);
std::string Form_text_line(const Report_site& site, const std::string& message, const std::string& text);
std::string Form_named_text(const Report_site& site, const std::string& message, const std::string& name,
                            const std::string& text);
std::string Form_named_pointer(const Report_site& site, const std::string& message, const std::string& name,
                               std::uint64_t value);
std::string Form_two_ints(const Report_site& site, const std::string& message, const std::string& name1,
                          int value1, const std::string& name2, int value2);
std::string Form_two_texts(const Report_site& site, const std::string& message, const std::string& name1,
                           const std::string& text1, const std::string& name2, const std::string& text2);
std::string Form_int_text(const Report_site& site, const std::string& message, const std::string& name1,
                          int value, const std::string& name2, const std::string& text);
std::string Form_two_ints_text(const Report_site& site, const std::string& message, const std::string& name1,
                               int value1, const std::string& name2, int value2, const std::string& text);

enum class Show_log {
    kNo,   // the box only
    kYes,  // "START notepad Log101.txt" first, so the user sees what the run did
};

// Shows the report text and ends the process with exit code 2. Never returns. A console note (UTF-8) is
// one more line the command line prints after the text: what to change in ini.ini.
[[noreturn]] void Report_end(const std::string& text, Show_log show = Show_log::kNo,
                             const std::string& note_console = {});

// Shows the report text in the same box and returns (the one check that goes on after its report).
void Report_show(const std::string& text, const std::string& note_console = {});

// The console note for an ini.ini number out of range, or too small for the run: the key, what it allows,
// the value it has and a value to try. UTF-8.
std::string Note_ini_range(std::string_view key, int value, int min, int max, int value_to_try);

// True while a report is ending the process: a write that fails in its last flushes is not reported again.
bool Is_report_in_progress();

// Work that must reach the disk before a report ends the process (the warning file, say). The run logs
// are always flushed.
void Add_flush_at_report(std::function<void()> flush);

}  // namespace tavrik
