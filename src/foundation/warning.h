// The warning list: problems found in the definition files a run reads. Reading goes on after a
// warning so that one run reports every faulty line; then the run driver stops the run if anything was
// collected, after writing the entries to Warning.txt and showing it.
#pragma once

#include <string>

#include "foundation/error_report.h"
#include "foundation/record.h"
#include "foundation/t_list.h"
#include "foundation/text_file.h"

namespace tavrik {

class Warning {
public:
    // An empty list named " =====   Warning List  =====".
    Warning();
    // Closes the list (see close).
    ~Warning();
    Warning(const Warning&) = delete;
    Warning& operator=(const Warning&) = delete;

    // Creates or truncates the warning file (code page 932 name); it stays empty unless warnings are
    // written at close.
    void open(const std::string& lk_name_file);
    // Appends "<function> <line> <message>".
    void Add_to_list(const std::string& lk_function, int lk_line, const std::string& lk_message);
    // Appends the message with the file name and the faulty record, each part after lk_separator.
    void Add_to_list_record(const std::string& lk_function, int lk_line, const std::string& lk_message,
                            const std::string& lk_separator, const std::string& lk_name_file,
                            int lk_no_record, const std::u16string& lk_record);
    // With entries: writes and shows the warning file, shows the run log and ends the program with the
    // report naming lk_driver. Without entries it returns.
    void Stop_if_warning(const Report_site& lk_driver);
    // Writes the entries (if any) to the file, closes it and shows it when something was written. Once
    // closed, later calls do nothing.
    void close();

    int m_sw_warning = 2;
    int m_sw_added = 2;
    FileS0_Class m_file;
    std::string m_name_file;
    T_List_Save<Class_CString> m_list_warning;

private:
    bool m_sw_closed = false;
};

// The separator that puts each location part of a record warning on its own line, indented.
std::string Warning_record_separator();

// The warning list of the program; none until the start-up creates it.
extern Warning* GLOBAL_p_Warning;

}  // namespace tavrik
