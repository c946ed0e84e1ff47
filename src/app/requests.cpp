#include "app/requests.h"

#include <exception>
#include <new>
#include <string>

#include "app/check_settings.h"
#include "app/settings_file.h"
#include "foundation/error_report.h"
#include "foundation/file_names.h"
#include "platform/code_page.h"

namespace tavrik {
namespace {

// The run constructs the controller; memory running out for it ends the program with the report.
Request_result Run_request(Main_settings& lk_settings, const Start_run& lk_start_run,
                           int lk_sw_dictionary_only, const char* lk_function, const std::string& lk_message,
                           int lk_sw_inquiry_only = 0) {
    Linkage_Common& wkl_common = lk_settings.m_linkage_common;
    Set_linkage_common(lk_settings, wkl_common);
    wkl_common.m_sw_dictionary_only = lk_sw_dictionary_only;
    wkl_common.m_sw_inquiry_only = lk_sw_inquiry_only;

    Request_result wkl_result;
    wkl_result.m_started = true;
    try {
        wkl_result.m_result_run = lk_start_run(wkl_common);
    } catch (const std::bad_alloc&) {
        Report_end(
            Form_text_line(Report_site(lk_function), lk_message, "No_Char_Control(0, &m_linkage_common)"));
    } catch (const std::exception& lk_error) {
        // Anything else a run's thread can meet (no thread to be had, a failed system call in the
        // standard library) ends the program with the same report, naming it.
        Report_end(Form_text_line(Report_site(lk_function), lk_message,
                                  "No_Char_Control(0, &m_linkage_common) : " + std::string(lk_error.what())));
    }
    wkl_result.m_sw_complete = wkl_common.m_sw_complete;
    return wkl_result;
}

// 1 after its message when the dictionary named in the settings does not exist, else 2.
int Check_dictionary_exists(const Main_settings& lk_settings) {
    const std::string& wkl_name_dictionary = lk_settings.m_texts.m_name_dictionary;
    if (Kind_file(wkl_name_dictionary) != kFile_none) return 2;
    Show_plain_message(" 存在しないDictionary名が 指定されています。　Bind処理　設定 Main画面 : " +
                           Cp932_to_utf8(wkl_name_dictionary),
                       Not_taken_note(lk_settings, "FileDictionary"));
    return 1;
}

}  // namespace

Request_result Request_process(Main_settings& lk_settings, const Start_run& lk_start_run) {
    // The list of the previous request stays until now: its controller may still be looking at it.
    std::vector<std::string>& wkl_list = lk_settings.m_texts.m_list_name_file;
    wkl_list.clear();
    const Settings_texts& wkl_texts = lk_settings.m_texts;
    if (Check_linkage_data(lk_settings, wkl_texts.m_name_file_input, wkl_texts.m_suffix_select, wkl_list,
                           wkl_texts.m_file_excel_out) == 1) {
        wkl_list.clear();
        return {};
    }
    Request_result wkl_result =
        Run_request(lk_settings, lk_start_run, 0, "CTavrikDlg::OnBnClickedButtonSyori",
                    "No_Char_Control new 作成 失敗"_sj);
    lk_settings.m_sw_read_dictionary = 0;
    return wkl_result;
}

Request_result Request_read_dictionary(Main_settings& lk_settings, const Start_run& lk_start_run) {
    lk_settings.m_sw_read_dictionary = 1;
    if (lk_settings.m_sw_use_dictionary != 1) {
        Show_plain_message(
            " Dictionary読み込みボタンを押されたがDictionary 使用が　IN/OUTでない。　Bind処理　設定 "
            "Main画面");
        return {};
    }
    if (Check_dictionary_exists(lk_settings) == 1) return {};
    lk_settings.m_texts.m_list_name_file.clear();
    return Run_request(lk_settings, lk_start_run, 1, "CTavrikDlg::OnBnClickedButtonReadDictionary",
                       "No_Char_Control 作成 失敗"_sj);
}

Request_result Request_inquiry(Main_settings& lk_settings, const Start_run& lk_start_run) {
    lk_settings.m_sw_read_dictionary = 1;
    if (Check_dictionary_exists(lk_settings) == 1) return {};
    lk_settings.m_texts.m_list_name_file.clear();
    return Run_request(lk_settings, lk_start_run, 1, "CTavrikDlg::OnBnClickedButtonReadDictionary",
                       "No_Char_Control 作成 失敗"_sj, 1);
}

}  // namespace tavrik
