/*
 * Drives one run through up to seven stages, showing each stage's caption on the progress display
 * and logging its elapsed time. The constructor records the start and writes the settings header
 * to the log. It then either loads a dictionary for an inquiry and builds the link lists only, or
 * runs the stages and finishes when Run answers 2. The stages share m_tables, m_stream, m_stage
 * and the settings in m_common, each later stage using what earlier ones left there, so the order
 * in Run must hold. Run answers 1 when a step stops the run.
 */
#include "engine/no_char_control.h"

#include "engine/bind/bind.h"
#include "engine/bind/frequencies.h"
#include "engine/bind/links.h"
#include "engine/model/setting_words.h"
#include "engine/output/dictionary.h"
#include "engine/output/result_lists.h"
#include "engine/stage_drivers.h"
#include "foundation/error_report.h"
#include "foundation/file_names.h"
#include "foundation/format.h"
#include "foundation/warning.h"
#include "platform/code_page.h"
#include "platform/platform.h"

namespace tavrik {

namespace {

constexpr const char* kFunction = "No_Char_Control::No_Char_Control";

std::string Date_time_now() {
    const Local_time wkl_now = Get_platform().m_p_clock->Now_local();
    return Format_date(wkl_now) + " " + Format_time(wkl_now);
}

std::uint32_t Tick_now() {
    return Get_platform().m_p_clock->Tick_ms();
}

std::string On_off_text(int lk_sw) {
    return Header_text_of_code(kWords_switch, lk_sw);
}

}  // namespace

// The start date and time are taken before the header is written, the tick for elapsed time after
// it. An inquiry never calls Run or Finish and marks itself complete in Load_for_inquiry; a run
// that Run stops with 1 skips Finish, so m_sw_complete is not set here.
No_Char_Control::No_Char_Control(int /*lk_1_reserved*/, Linkage_Common& lk_2_common, Progress& lk_3_progress)
    : m_common(lk_2_common) {
    m_name_file_input = m_common.m_name_file_input;
    m_date_time_start = Date_time_now();
    Write_settings_header();
    m_time_start = Tick_now();
    m_timer.Start();
    m_stage.m_table_total = {};
    if (m_common.m_sw_inquiry_only == 1) {
        Load_for_inquiry(lk_3_progress);
        return;
    }
    if (Run(lk_3_progress) == 2) Finish(lk_3_progress);
}

No_Char_Control::~No_Char_Control() = default;

Dictionary_parts No_Char_Control::Make_dictionary_parts() {
    return Dictionary_parts{m_tables,
                            m_list_history,
                            m_file_bunsyou,
                            m_common.m_limit_Table_Link_1_Word,
                            m_common.m_limit_Table_Link_2_Word,
                            m_common.m_limit_Table_Link_2_Word_Kugirimojikan};
}

// Records the stage number, then shows its caption; each stage of Run and Load_for_inquiry starts
// with one call.
void No_Char_Control::Post(Progress& lk_progress, int lk_no_stage, const std::string& lk_caption) {
    m_no_stage = lk_no_stage;
    lk_progress.Post_caption(lk_caption);
}

int No_Char_Control::Run(Progress& lk_progress) {
    m_suffix_file.Set_suffix_list_From_file_main(kName_file_suffix_word, kName_file_suffix_excel,
                                                 kName_file_suffix_text, m_common.m_limit_display_input);
    // Delete_file answering 1 for the tool's output folder stops the run before anything is
    // loaded.
    if (Delete_file(kName_folder_from_tool) == 1) return 1;
    m_name_dictionary = m_common.m_name_dictionary_in;

    Dictionary_parts wkl_parts = Make_dictionary_parts();

    Post(lk_progress, 1, "第一段階 (初期処理) / 第七段階"_sj);
    Set_dictionary_map(m_common.m_sw_use_dictionary, m_name_dictionary, wkl_parts);
    m_timer.Log_elapsed(kFunction, "　第一段階　"_sj);
    // Reset_hindo_konkai and the bind of stage 3 are both skipped in a dictionary-only run.
    if (m_common.m_sw_dictionary_only != 1) Reset_hindo_konkai(m_tables);

    Post(lk_progress, 2, "第二段階 (File入力) / 第七段階"_sj);
    if (Stage_input(lk_progress) == 1) return 1;
    m_timer.Log_elapsed(kFunction, "　第二段階　File入力　"_sj);

    Post(lk_progress, 3, "第三段階 (Bind処理) / 第七段階"_sj);
    if (m_common.m_sw_dictionary_only != 1 &&
        Bind_Main(m_common, m_stream, m_stage.m_kugiri, m_tables, lk_progress, m_timer) == 1) {
        return 1;
    }

    // Runs are looked up by their parts only while they are counted (and when a dictionary is read): the
    // map goes before the link lists are made, the step where the run's memory peaks.
    m_tables.m_map_no_key_2int_kugiri = Pair_map();
    // Called after the bind and before the link lists are made, the step the comment above names
    // as the memory peak.
    m_tables.Give_back_unused();
    // Only the debug list reads the items after the bind; the text list needs their characters alone.
    if (m_common.m_debug_mode != "ON") Keep_stream_text_only(m_stream, m_tables);
    Post(lk_progress, 4, "第四段階 (Link ポインターList 作成) / 第七段階"_sj);
    Make_Link_Pointer_List(m_tables);
    m_timer.Log_elapsed(kFunction, "　第四段階　Link ポインターList 作成　"_sj);

    Post(lk_progress, 5, "第五段階 (チェック) / 第七段階"_sj);
    // The check runs only when an Excel output file is named; with "DUMMY" stage 6 still writes,
    // in its other mode.
    if (m_common.m_file_excel_out != "DUMMY") Stage_check(lk_progress);

    Post(lk_progress, 6, "第六段階 (Excel Data　出力) / 第七段階"_sj);
    Stage_lists();
    m_timer.Log_elapsed(kFunction, "　第六段階　Excel Data　出力"_sj);

    Post(lk_progress, 7, "第七段階 (Dictionary出力) / 第七段階"_sj);
    // Stage_dictionary then writes only when the dictionary use setting is 1 or 2.
    if (m_common.m_sw_dictionary_only != kSw_on) Stage_dictionary(lk_progress);
    m_timer.Log_elapsed(kFunction, "　第七段階　dictionary process　"_sj);
    return 2;
}

int No_Char_Control::Stage_input(Progress& /*lk_progress*/) {
    if (Check_duplicate_file_bunsyou(m_common.m_list_name_file, m_file_bunsyou) == 1) return 1;
    if (Set_from_file(m_common, m_stage, m_tables, m_stream, m_file_bunsyou, m_suffix_file) == 1) return 1;
    // Faulty definition lines stop the run here, before anything is bound or written.
    GLOBAL_p_Warning->Stop_if_warning(Report_site(kFunction));
    return 2;
}

void No_Char_Control::Stage_check(Progress& lk_progress) {
    Check_main(m_common, m_stage.m_list_check_kousei, m_list_yure, m_tables, m_file_bunsyou, lk_progress,
               m_timer);
}

void No_Char_Control::Add_history_record() {
    // A dictionary-only run adds no history row. m_time_end is taken when Write_ofstram_main calls
    // back, so the elapsed time covers the run up to that point of stage 6.
    if (m_common.m_sw_dictionary_only == 0) {
        m_time_end = Tick_now();
        History_run_values wkl_values;
        wkl_values.m_date_time = m_date_time_start;
        wkl_values.m_ms_elapsed = m_time_end - m_time_start;
        wkl_values.m_total_char = static_cast<int>(m_stream.Size());
        wkl_values.m_cnt_element_Link_1_Word = m_tables.m_p_table_Link_1_Word->m_cnt_element;
        wkl_values.m_cnt_element_Link_2_Word = m_tables.m_p_table_Link_2_Word->m_cnt_element;
        wkl_values.m_table_total = m_stage.m_table_total;
        m_list_history.Add_T(Make_history_record(m_common, wkl_values));
    }
}

void No_Char_Control::Stage_lists() {
    const bool wkl_sw_dummy = m_common.m_file_excel_out == "DUMMY";
    const Result_sources wkl_sources{m_common, m_stream, m_tables, m_list_history, &m_list_yure};
    // Mode 3 when the Excel file is "DUMMY", mode 1 otherwise; the history record is made through
    // the callback during the writing.
    Write_ofstram_main(wkl_sw_dummy ? 3 : 1, wkl_sources, [this] { Add_history_record(); });
}

void No_Char_Control::Stage_dictionary(Progress& /*lk_progress*/) {
    std::string wkl_name_output = m_name_dictionary;
    // Set to the input name first, so when the use setting is neither 1 nor 2 and nothing is
    // written, the output name still equals the input name.
    m_common.m_name_dictionary_out = m_name_dictionary;
    if (m_common.m_sw_use_dictionary != 1 && m_common.m_sw_use_dictionary != 2) return;
    // An empty name falls back to "DefaultDictionary.dat" before Gen_name_file forms the final
    // name, which the settings then record.
    if (wkl_name_output.empty()) wkl_name_output = "DefaultDictionary.dat";
    wkl_name_output = Gen_name_file(wkl_name_output);
    m_common.m_name_dictionary_out = wkl_name_output;

    // An existing file is overwritten only after the user answers OK; any other answer leaves it
    // untouched and keeps the refused name in m_name_dictionary_declined.
    if (Get_platform().m_p_files->Kind_file(wkl_name_output) != kFile_none) {
        Message_box wkl_box;
        wkl_box.m_text = Cp932_to_utf8(
            Format(" Dictionary 出力　File が既に存在しています。　上書きしますか　File Name : %s"_sj.c_str(),
                   wkl_name_output.c_str()));
        wkl_box.m_buttons = Dialog_buttons::kOk_cancel;
        wkl_box.m_topmost = true;
        if (Get_platform().m_p_dialogs->Show(wkl_box) != kAnswer_ok) {
            // Nothing was written under the new name: the settings keep naming the dictionary this run
            // started from, or the next accumulating run would continue from a file that is not ours.
            m_common.m_name_dictionary_out = m_name_dictionary;
            m_name_dictionary_declined = wkl_name_output;
            return;
        }
    }
    Dictionary_parts wkl_parts = Make_dictionary_parts();
    Write_dictionary(wkl_name_output, wkl_parts);
    // Set only after Write_dictionary returns, so a skipped or declined write leaves
    // m_name_dictionary_written as it was.
    m_name_dictionary_written = wkl_name_output;
}

void No_Char_Control::Finish(Progress& lk_progress) {
    // Whole seconds since m_time_start, logged as minutes and seconds: 125 seconds logs as 2 and
    // 5.
    const std::uint32_t wkl_seconds = (Tick_now() - m_time_start) / 1000;
    Log_entry(kMarker_info, kFunction)
        << " 経過時間　 = "_sj << wkl_seconds / 60 << "分  "_sj << wkl_seconds % 60 << "秒"_sj;
    m_date_time_end = Date_time_now();
    Log_entry(kMarker_info, kFunction) << " 終了時間　 = "_sj << m_date_time_end;
    // Opens the history workbook when the Excel output is "DUMMY", otherwise the result workbook,
    // through a START command.
    Get_platform().m_p_launcher->Run_command(
        "START " + (m_common.m_file_excel_out == "DUMMY" ? Name_history_workbook() : Name_result_workbook()));
    lk_progress.Post_caption(Caption_end_marker());
    m_common.m_sw_complete = 1;
}

void No_Char_Control::Write_settings_header() const {
    // With no log nothing is built. The header is gathered into one string, then written and
    // flushed at once, so it is in the log before any stage starts.
    if (GLOBAL_p_log == nullptr) return;
    const Linkage_Common& c = m_common;
    std::string h;
    const auto line = [&h](const std::string& lk_text) { h += lk_text + "\n"; };
    const auto number = [](int lk_value) { return std::to_string(lk_value); };
    const std::string wkl_stars =
        " *********************************************************************************************** ";
    line(wkl_stars);
    // The dictionary name appears only for use setting 1 or 2; the inhibit and check definition
    // files likewise appear only when their switch is 1.
    if (c.m_sw_use_dictionary == 1 || c.m_sw_use_dictionary == 2) {
        line(" * Dictionary Name\t: " + c.m_name_dictionary_in);
    }
    line(" * SW Dictionary Use\t: " + number(c.m_sw_use_dictionary) +
         Header_text_of_code(kWords_use_dictionary, c.m_sw_use_dictionary));
    line(" * Input File Name\t: " + c.m_name_file_input);
    line(" * Select Suffix\t: " + c.m_suffix_select);
    line(" * Input Code\t\t: " + number(c.m_code_char_input) +
         Header_text_of_code(kWords_code_char_in, c.m_code_char_input));
    line(" * Limit Link_1 Word\t: " + number(c.m_limit_Table_Link_1_Word));
    line(" * Limit Link_2 Word\t: " + number(c.m_limit_Table_Link_2_Word));
    line(" * Limit Bind\t\t: " + number(c.m_limit_bind));
    line(" * Limit Length Bind\t: " + number(c.m_limit_length_bind));
    line(" * Limit Display Input\t: " + number(c.m_limit_display_input));
    line(" * 表示データ\t\t: "_sj + number(c.m_out_kind) +
         Header_text_of_code(kWords_kind_out, c.m_out_kind));
    line(" * No Form Out\t\t: " + number(c.m_no_form_out));
    line(" * Bind 方式\t\t:  将来使用予定"_sj);
    line(" * 区切語　Group No     : "_sj + number(c.m_no_group_kugiri));
    line(" * 漢字　Group No\t: "_sj + number(c.m_no_group_kanji));
    line(" * 平仮名 Group No\t: "_sj + number(c.m_no_group_hiragana));
    line(" * 片仮名 Group No\t: "_sj + number(c.m_no_group_katakana));
    line(" * 英字　Group No\t: "_sj + number(c.m_no_group_eiji));
    line(" * 数字　Group No\t: "_sj + number(c.m_no_group_suji));
    line(" * 区切語定義 File\t: "_sj + c.m_name_file_kugiri);
    line(" * 平仮名語定義 File\t: "_sj + c.m_name_file_hiragana);
    line(" * 片仮名語定義 File\t: "_sj + c.m_name_file_katakana);
    line(" * 英字語定義 File\t: "_sj + c.m_name_file_eiji);
    line(" * 数字語定義 File\t: "_sj + c.m_name_file_suji);
    line(" * Full 表示 SW　　\t: "_sj + number(c.m_sw_full_print) +
         Header_text_of_code(kWords_full_display, c.m_sw_full_print));
    line(" * 禁止語 使用 SW\t: "_sj + number(c.m_sw_inhibit) + On_off_text(c.m_sw_inhibit));
    if (c.m_sw_inhibit == 1) line(" * 先頭　禁止語 File　　: "_sj + c.m_name_file_inhibit);
    line(" * 改行/TAB/space Omit 使用 SW\t: "_sj + number(c.m_sw_omit_NL) + On_off_text(c.m_sw_omit_NL));
    line(" * 区切文字間　文字列　作成 SW\t: "_sj + number(c.m_sw_kugiri_string) +
         On_off_text(c.m_sw_kugiri_string));
    line(" * 共通　校正Check 使用 SW\t: "_sj + number(c.m_sw_err_com) + On_off_text(c.m_sw_err_com));
    if (c.m_sw_err_com == 1) line(" * 共通　校正Check 定義 File　　: "_sj + c.m_file_data_err_com);
    line(" * 専用　校正Check 使用 SW\t: "_sj + number(c.m_sw_err_uniq) + On_off_text(c.m_sw_err_uniq));
    if (c.m_sw_err_uniq == 1) line(" * 専用　校正Check 定義 File　　: "_sj + c.m_file_data_err_uniq);
    line(" * 進捗表示　インターバル　　: "_sj + number(c.m_interval_timer));
    line(" * 文字列(区切り文字間) Limit Bind　　: "_sj + number(c.m_limit_bind_string_kugiri));
    line(" * 文字列(区切り文字間) Limit 表示　　: "_sj + number(c.m_limit_display_string_kugiri));
    line(" * 包含文字列　置換文字列　: "_sj + c.m_replace_char);
    line(" * Debug Mode　: "_sj + c.m_debug_mode);
    line(wkl_stars);
    GLOBAL_p_log->Write(h);
    GLOBAL_p_log->Flush();
}

void No_Char_Control::Load_for_inquiry(Progress& lk_progress) {
    m_name_dictionary = m_common.m_name_dictionary_in;
    Dictionary_parts wkl_parts = Make_dictionary_parts();
    Post(lk_progress, 1, "第一段階 (初期処理) / 第七段階"_sj);
    // Loads with kDictionary_in_out whatever m_sw_use_dictionary says, and skips stages 2, 3 and 5
    // to 7: the stage 4 caption follows stage 1 directly.
    Set_dictionary_map(kDictionary_in_out, m_name_dictionary, wkl_parts);
    // The inquiry never looks a run up by its parts.
    m_tables.m_map_no_key_2int_kugiri = Pair_map();
    m_tables.Give_back_unused();
    Post(lk_progress, 4, "第四段階 (Link ポインターList 作成) / 第七段階"_sj);
    Make_Link_Pointer_List(m_tables);
    lk_progress.Post_caption(Caption_end_marker());
    m_common.m_sw_complete = 1;
}

// Function-local statics: each name is built at its first call and the returned reference stays
// valid for the rest of the process.
const std::string& Name_result_workbook() {
    static const std::string wkl_name = "作成Zelmora表V04.xlsm"_sj;
    return wkl_name;
}

const std::string& Name_history_workbook() {
    static const std::string wkl_name = "作成履歴文書V04.xlsm"_sj;
    return wkl_name;
}

// The last caption posted by both Finish and Load_for_inquiry.
const std::string& Caption_end_marker() {
    static const std::string wkl_caption = "ABCメッセージXYZ"_sj;
    return wkl_caption;
}

}  // namespace tavrik
