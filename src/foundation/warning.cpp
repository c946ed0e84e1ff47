/*
 * Collects warning lines in a list held by Warning and writes them to the file given to open only
 * when the list is closed. Stop_if_warning and the destructor both end in close, whose one-shot
 * flag keeps the list from being written or shown twice; GLOBAL_p_Warning is the shared instance.
 */
#include "foundation/warning.h"

#include "platform/code_page.h"
#include "platform/platform.h"

namespace tavrik {

Warning* GLOBAL_p_Warning = nullptr;

std::string Warning_record_separator() {
    return "\n" + std::string(82, ' ');
}

Warning::Warning() {
    m_list_warning.m_name_list = " =====   Warning List  =====";
}

Warning::~Warning() {
    close();
}

void Warning::open(const std::string& lk_name_file) {
    m_file.Open(kOpen_output, lk_name_file, Report_site{"Warning::open"}, 0);
    m_name_file = lk_name_file;
}

void Warning::Add_to_list(const std::string& lk_function, int lk_line, const std::string& lk_message) {
    m_list_warning.Add_T(Class_CString(lk_function + " " + std::to_string(lk_line) + " " + lk_message));
    // m_sw_added starts at 2 and becomes 1 on the first entry.
    m_sw_added = 1;
}

void Warning::Add_to_list_record(const std::string& lk_function, int lk_line, const std::string& lk_message,
                                 const std::string& lk_separator, const std::string& lk_name_file,
                                 int lk_no_record, const std::u16string& lk_record) {
    const std::string wkl_message = lk_message + lk_separator + " (ファイル名)　:  "_sj + lk_name_file +
                                    lk_separator + " (レコード　)　:  <"_sj + std::to_string(lk_no_record) +
                                    "> " + Utf16_to_cp932(lk_record);
    Add_to_list(lk_function, lk_line, wkl_message);
}

void Warning::Stop_if_warning(const Report_site& lk_driver) {
    if (m_list_warning.m_cnt_element > 0) m_sw_warning = 1;
    if (m_sw_warning != 1) return;
    // Closing first puts the entries on disk before the file is shown and the program ends.
    close();
    Get_platform().m_p_launcher->Run_command("START notepad Log101.txt");
    Report_end(Form_message(lk_driver, " Warning あり　、処理停止　"_sj));
}

void Warning::close() {
    if (m_sw_closed) return;
    m_sw_closed = true;
    if (m_list_warning.m_cnt_element > 0 && m_file.m_sw_open == 1) {
        m_list_warning.Print1(m_file.Out(), 1, "\t");
        // Once the file is closed, m_sw_warning 1 also makes it be shown; a flag set to 1 from
        // outside shows it even with an empty list.
        m_sw_warning = 1;
    }
    if (m_file.m_sw_open == 1) m_file.Close();
    if (m_sw_warning == 1 && !m_name_file.empty())
        Get_platform().m_p_launcher->Run_command("START " + m_name_file);
}

}  // namespace tavrik
