/*
 * Builds the list of documents to read from the user's selection and hands each one to a reader.
 * Suffix files define which endings mark kKind_word, kKind_excel and kKind_text files.
 * Set_reading_list registers each selected file with class_file_bunsyou to get a block of document
 * numbers, reads text files directly, and for kKind_word and kKind_excel files runs a converter
 * command that writes text files into kName_folder_from_tool. Each working file's name carries its
 * process and sheet numbers, which Separate_no_process_no_sheet recovers to place the file in its
 * block. Write_name_file passes a file to the converter, and Delete_file clears the working
 * folder.
 */
#include "engine/input/document_collection.h"

#include <climits>
#include <string_view>

#include "foundation/codes.h"
#include "foundation/error_report.h"
#include "foundation/file_names.h"
#include "foundation/format.h"
#include "foundation/run_log.h"
#include "foundation/text_file.h"
#include "platform/code_page.h"
#include "platform/platform.h"

namespace tavrik {
namespace {

bool Contains(std::string_view lk_text, std::string_view lk_piece) {
    return lk_text.find(lk_piece) != std::string_view::npos;
}

bool Is_digit(char lk_byte) {
    return lk_byte >= '0' && lk_byte <= '9';
}

// Decimal value of an ASCII digit run; 0 for none, INT_MAX when it does not fit.
int Digits_value(std::string_view lk_digits) {
    // The caller passes digits only; the check after each digit stops the value before it can
    // overflow, so 0012 gives 12 and an empty run gives 0.
    long long wkl_value = 0;
    for (const char wkl_byte : lk_digits) {
        wkl_value = wkl_value * 10 + (wkl_byte - '0');
        if (wkl_value > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(wkl_value);
}

// Asks again after every No until the user confirms that Word and Excel are closed; false when nobody
// could be asked.
bool Ask_close_office(const std::string& lk_text_utf8) {
    Message_box wkl_box;
    wkl_box.m_text = lk_text_utf8;
    wkl_box.m_buttons = Dialog_buttons::kYes_no;
    wkl_box.m_icon = Dialog_icon::kQuestion;
    wkl_box.m_topmost = true;
    wkl_box.m_default_button = 1;  // No
    // The loop repeats while the answer is No; any other answer ends it, and only Yes counts as
    // confirmed.
    int wkl_answer = kAnswer_no;
    while (wkl_answer == kAnswer_no) wkl_answer = Get_platform().m_p_dialogs->Show(wkl_box);
    return wkl_answer == kAnswer_yes;
}

}  // namespace

int class_suffix_file::Set_suffix_list_From_file_main(const std::string& lk_1_name_file_word,
                                                      const std::string& lk_2_name_file_excel,
                                                      const std::string& lk_3_name_file_text,
                                                      int lk_4_limit_display_input) {
    // The three lists are appended to in this order; a line that does not start with a period ends
    // the program inside the call.
    Set_suffix_list_From_file(lk_1_name_file_word, m_list_suffix_word, lk_4_limit_display_input);
    Set_suffix_list_From_file(lk_2_name_file_excel, m_list_suffix_excel, lk_4_limit_display_input);
    Set_suffix_list_From_file(lk_3_name_file_text, m_list_suffix_text, lk_4_limit_display_input);

    // Every comparison runs, so the log names every duplicate before the run stops.
    bool wkl_sw_duplicate = false;
    // Check_duplicate answers 1 when it found a shared suffix and 2 otherwise.
    wkl_sw_duplicate |=
        Check_duplicate(m_list_suffix_word, m_list_suffix_excel, "suffix_word", "suffix_excel") == 1;
    wkl_sw_duplicate |=
        Check_duplicate(m_list_suffix_word, m_list_suffix_text, "suffix_word", "suffix_text") == 1;
    wkl_sw_duplicate |=
        Check_duplicate(m_list_suffix_excel, m_list_suffix_text, "suffix_excel", "suffix_text") == 1;
    if (wkl_sw_duplicate) {
        Report_end(Form_message(Report_site("class_suffix_file::Set_suffix_list_From_file_main"),
                                " Suffix 定義　Duplicate　エラー　"_sj),
                   Show_log::kYes);
    }
    return kGo;
}

// Every line must start with a period and is kept whole, so .docx is stored as .docx; an empty
// line counts as an error. All bad lines are logged before the program ends.
int class_suffix_file::Set_suffix_list_From_file(const std::string& lk_1_name_file,
                                                 std::vector<std::string>& lk_2_list,
                                                 int lk_3_limit_display_input) {
    FileS0_Class wkl_file;
    wkl_file.Open(kOpen_input, lk_1_name_file, Report_site("class_suffix_file::Set_suffix_list_From_file"),
                  lk_3_limit_display_input);
    bool wkl_sw_error = false;
    int wkl_no_line = 0;
    while (const std::string* wkl_p_line = wkl_file.Getline(wkl_no_line)) {
        if (!wkl_p_line->empty() && wkl_p_line->front() == '.') {
            lk_2_list.push_back(*wkl_p_line);
            continue;
        }
        Log_entry(kMarker_warning, "class_suffix_file::Set_suffix_list_From_file")
            << " (E) Suffix 定義　先頭1文字　not = .　エラー：　Input Data : "_sj << *wkl_p_line
            << "   File Name :  " << lk_1_name_file;
        wkl_sw_error = true;
    }
    wkl_file.Close();
    if (wkl_sw_error) {
        Report_end(Form_message(Report_site("class_suffix_file::Set_suffix_list_From_file"),
                                " Suffix 定義　先頭1文字　not = .　エラー　"_sj),
                   Show_log::kYes);
    }
    return kGo;
}

// Compares every entry with every other by exact, case-sensitive string equality and logs each
// match, so .DOC and .doc do not count as duplicates.
int class_suffix_file::Check_duplicate(const std::vector<std::string>& lk_1_list,
                                       const std::vector<std::string>& lk_2_list,
                                       const std::string& lk_3_label, const std::string& lk_4_label) {
    int wkl_result = 2;
    for (const std::string& wkl_suffix : lk_1_list) {
        for (const std::string& wkl_other : lk_2_list) {
            if (wkl_suffix != wkl_other) continue;
            Log_entry(kMarker_warning, "class_suffix_file::Check_duplicate")
                << " Suffix Duplicate エラー　 = "_sj << wkl_suffix << "　suffix　定義　1 :  "_sj
                << lk_3_label << "　suffix　定義　2 :  "_sj << lk_4_label;
            wkl_result = 1;
        }
    }
    return wkl_result;
}

// The suffix starts at the last period and keeps it: report.v2.docx gives .docx. The lists are
// searched in the order word, excel, text, and the first exact match decides; no period or no
// match gives kKind_none.
int class_suffix_file::Return_kind_file(const std::string& lk_1_name_file) const {
    const std::size_t wkl_pos_period = lk_1_name_file.rfind('.');
    if (wkl_pos_period == std::string::npos) return kKind_none;
    const std::string_view wkl_suffix = std::string_view(lk_1_name_file).substr(wkl_pos_period);
    for (const std::string& wkl_entry : m_list_suffix_word) {
        if (wkl_entry == wkl_suffix) return kKind_word;
    }
    for (const std::string& wkl_entry : m_list_suffix_excel) {
        if (wkl_entry == wkl_suffix) return kKind_excel;
    }
    for (const std::string& wkl_entry : m_list_suffix_text) {
        if (wkl_entry == wkl_suffix) return kKind_text;
    }
    return kKind_none;
}

// Deletes every file List_file reports for lk_1_folder. The program ends at the first file that
// does not look like a conversion output or cannot be deleted, and files before it are already
// gone.
int Delete_file(const std::string& lk_1_folder) {
    std::vector<std::string> wkl_list_name;
    if (List_file(lk_1_folder, wkl_list_name) == kStop) return kStop;
    for (const std::string& wkl_name_file_delete : wkl_list_name) {
        // A working file's name must hold .xl or .do, and also .txt and the working folder name
        // kName_folder_from_tool.
        const bool wkl_sw_working_file =
            (Contains(wkl_name_file_delete, ".xl") || Contains(wkl_name_file_delete, ".do")) &&
            Contains(wkl_name_file_delete, ".txt") && Contains(wkl_name_file_delete, kName_folder_from_tool);
        if (!wkl_sw_working_file) {
            // Only the conversions write here; anything else may be the user's and is not deleted.
            Report_end(Form_named_text(Report_site("No_Char_Control::Delete_file"),
                                       " File name  に (.xlが含まれてない 且つ　.do　含まれてない)　"
                                       "又は　.txt　含まれてない　エラー　"_sj,
                                       "*wkl_iterattor_list", wkl_name_file_delete));
        }
        if (!Get_platform().m_p_files->Delete_file(wkl_name_file_delete)) {
            Report_end(Form_named_text(Report_site("No_Char_Control::Delete_file"),
                                       " ファイルの削除に失敗しました　エラー　"_sj, "wkl_name_file_delete",
                                       wkl_name_file_delete));
        }
        Log_entry(kMarker_file, "No_Char_Control::Delete_file")
            << " ファイルを削除しました。 wkl_name_file_delete : "_sj << wkl_name_file_delete;
    }
    return kGo;
}

int Check_duplicate_file_bunsyou(const std::vector<std::string>& lk_1_list_name_file,
                                 const class_file_bunsyou& lk_2_file_bunsyou) {
    std::vector<std::string> wkl_list_duplicate;
    // Compares each selected name exactly with the names already recorded as processed; the break
    // lists each selected name at most once.
    for (const std::string& wkl_name : lk_1_list_name_file) {
        for (const std::string& wkl_name_done : lk_2_file_bunsyou.m_vector_name_file) {
            if (wkl_name == wkl_name_done) {
                wkl_list_duplicate.push_back(wkl_name);
                break;
            }
        }
    }
    if (wkl_list_duplicate.empty()) return kGo;

    const std::string wkl_title = " Duplication File 名一覧"_sj;
    // Any duplicate stops the run: the names go to kName_file_duplicate under the same title, the
    // user is told to check that list, and kStop comes back.
    Write_name_list(kName_file_duplicate, wkl_title, wkl_title, wkl_title, wkl_list_duplicate);
    Message_box wkl_box;
    wkl_box.m_text = " 処理対象Fileが既に処理済みです。表示された Duplication File 名一覧を確認してください";
    wkl_box.m_topmost = true;
    Get_platform().m_p_dialogs->Show(wkl_box);
    return kStop;
}

// Writes three lines for the converter: the folder, the file name, and the process number padded
// to four digits, so 7 becomes 0007.
void Write_name_file(const std::string& lk_1_name_file, int lk_2_no_process,
                     const class_suffix_file& lk_3_suffix_file) {
    FileS0_Class wkl_file;
    wkl_file.Open(kOpen_output, kName_file_name_file, Report_site("No_Char_Control::Write_name_file"), 0);
    // The conversion program does not share our current folder, so it gets the full path.
    std::string wkl_name_full = lk_1_name_file;
    // Text files are read by this program itself, so only their relative names are left unchanged.
    if (Is_relative(lk_1_name_file) && lk_3_suffix_file.Return_kind_file(lk_1_name_file) != kKind_text) {
        wkl_name_full = Full_path(lk_1_name_file);
    }
    std::string wkl_folder;
    std::string wkl_name;
    Split_path(wkl_name_full, wkl_folder, wkl_name);
    wkl_file.Out() << wkl_folder << '\n' << wkl_name << '\n' << Format("%04d", lk_2_no_process) << '\n';
    wkl_file.Close();
}

// Reads the process and sheet numbers from a working file name. For Book.xlsx00032.txt, the last
// suffix .txt is cut and the rest is cut back to its last period, giving .xlsx00032. The trailing
// digits are 00032: the first four give process 3 and the rest give sheet 2. With only four digits
// the sheet is 0; with no digits the process is 0.
void Separate_no_process_no_sheet(const std::string& lk_p1_name_file, int& lk_out_no_process,
                                  int& lk_out_no_sheet) {
    const std::size_t wkl_pos_1_period_last = lk_p1_name_file.rfind('.');
    // A name without any period ends the program.
    if (wkl_pos_1_period_last == std::string::npos) {
        Report_end(Form_int_text(Report_site("No_Char_Control::Separate_no_process_no_sheet"),
                                 "作業ファイル名にピリオドが存在しない"_sj, "wkl_pos_1_period_last", -1,
                                 "*lk_p1_name_file", lk_p1_name_file));
    }
    std::string_view wkl_base = std::string_view(lk_p1_name_file).substr(0, wkl_pos_1_period_last);
    const std::size_t wkl_pos_period = wkl_base.rfind('.');
    if (wkl_pos_period != std::string_view::npos) wkl_base = wkl_base.substr(wkl_pos_period);

    // The first character is never taken as a digit: it is the period, or the start of a bare name.
    std::size_t wkl_start = wkl_base.size();
    while (wkl_start > 1 && Is_digit(wkl_base[wkl_start - 1])) --wkl_start;
    const std::string_view wkl_digits = wkl_base.substr(wkl_start);

    // Digits_value clamps at INT_MAX, so a long digit run cannot overflow either number.
    lk_out_no_process = Digits_value(wkl_digits.substr(0, 4));
    lk_out_no_sheet = wkl_digits.size() > 4 ? Digits_value(wkl_digits.substr(4)) : 0;
}

// Works in three passes: find whether any kKind_word or kKind_excel file is selected and ask once
// for the editors to be closed; register and convert each file in selection order; then map every
// working file back to a document number.
int Set_reading_list(Linkage_Common& lk_1_common, const class_suffix_file& lk_2_suffix_file,
                     class_file_bunsyou& lk_3_file_bunsyou, Document_list& lk_out_list_document) {
    const std::vector<std::string> wkl_list_name_file = lk_1_common.m_list_name_file;

    bool wkl_sw_word = false;
    bool wkl_sw_excel = false;
    for (const std::string& wkl_name : wkl_list_name_file) {
        const int wkl_kind = lk_2_suffix_file.Return_kind_file(wkl_name);
        wkl_sw_word |= wkl_kind == kKind_word;
        wkl_sw_excel |= wkl_kind == kKind_excel;
    }
    std::string wkl_text_close;
    if (wkl_sw_word) wkl_text_close += " Word を　動かしている時は　Word を閉じてください \n";
    if (wkl_sw_excel) wkl_text_close += " Excel を　動かしている時は　Excel を閉じてください \n";
    if (!wkl_text_close.empty() && !Ask_close_office(wkl_text_close)) {
        Log_entry(kMarker_info, "No_Char_Control::Set_int_list_From_word_file_main")
            << " 変換の確認が得られないため処理を終了します"_sj;
        return kStop;
    }

    // Document number base of each process number; process numbers count from 1.
    std::vector<int> wkl_table_no_base{-1};
    // Counts selected files from 1 and indexes wkl_table_no_base, whose element 0 is a placeholder
    // -1 that the range check below never lets through.
    int wkl_no_process = 0;
    for (const std::string& wkl_name_file_CString : wkl_list_name_file) {
        ++wkl_no_process;
        const int wkl_kind = lk_2_suffix_file.Return_kind_file(wkl_name_file_CString);
        const int wkl_cnt_file = lk_3_file_bunsyou.Add_file(wkl_name_file_CString, wkl_kind);
        // Each registered file owns m_cnt_number_block document numbers. If the block were 100 and
        // Add_file returned 3, the base would be 200, and sheet 2 of that file would become
        // document 202.
        const int wkl_no_base = (wkl_cnt_file - 1) * lk_3_file_bunsyou.m_cnt_number_block;
        wkl_table_no_base.push_back(wkl_no_base);
        switch (wkl_kind) {
            case kKind_word:
            case kKind_excel: {
                Write_name_file(wkl_name_file_CString, wkl_no_process, lk_2_suffix_file);
                Launcher& wkl_launcher = *Get_platform().m_p_launcher;
                // The converter's failure count is read before and after the command, and a change
                // means this file failed.
                const int wkl_cnt_failed = wkl_launcher.Cnt_conversion_failed();
                wkl_launcher.Run_command(wkl_kind == kKind_word ? "作成TextFromWord.docm"_sj
                                                                : "作成TextFromExcel.xlsm"_sj);
                // The converter has told the user why; a document whose text was not read must not
                // go on to be recorded as processed.
                if (wkl_launcher.Cnt_conversion_failed() != wkl_cnt_failed) {
                    Log_entry(kMarker_info, "No_Char_Control::Set_int_list_From_word_file_main")
                        << " 文書を変換できないため処理を終了します : "_sj << wkl_name_file_CString;
                    return kStop;
                }
                break;
            }
            case kKind_text:
                // A text file is read as it is, at its block base with no sheet offset.
                lk_out_list_document.push_back({wkl_name_file_CString, wkl_no_base});
                break;
            default:
                // Any other kind ends the program.
                Report_end(Form_named_text(Report_site("No_Char_Control::Set_int_list_From_word_file_main"),
                                           " 対応していない　SUFFIX エラー   "_sj,
                                           "(LPCTSTR) wkl_name_file_CString", wkl_name_file_CString));
        }
    }

    std::vector<std::string> wkl_list_working;
    // Every file in the working folder is taken, in the order List_file gives, after the text
    // files already in the list.
    if (List_file(kName_folder_from_tool, wkl_list_working) == kStop) return kStop;
    for (const std::string& wkl_name_working : wkl_list_working) {
        int wkl_no_process_file = 0;
        int wkl_no_sheet = 0;
        Separate_no_process_no_sheet(wkl_name_working, wkl_no_process_file, wkl_no_sheet);
        // A number outside the selection, or a sheet past the block, would file the text under
        // another document.
        if (wkl_no_process_file < 1 || wkl_no_process_file > wkl_no_process) {
            Report_end(Form_int_text(Report_site("No_Char_Control::Set_int_list_From_word_file_main"),
                                     " 作業ファイルの処理番号に対応する処理対象Fileがありません　エラー　"_sj,
                                     "wkl_no_process", wkl_no_process_file, "*wkl_iterattor_list",
                                     wkl_name_working));
        }
        // A sheet number equal to or above the block size would spill into the next file's
        // numbers, so it ends the program.
        if (wkl_no_sheet >= lk_3_file_bunsyou.m_cnt_number_block) {
            Report_end(Form_int_text(Report_site("No_Char_Control::Set_int_list_From_word_file_main"),
                                     " 作業ファイルのシート番号が上限を超えています　エラー　"_sj,
                                     "wkl_no_sheet", wkl_no_sheet, "*wkl_iterattor_list", wkl_name_working));
        }
        // The process number indexes the base table; in the example above, process 3 and sheet 2
        // give 200 + 2.
        lk_out_list_document.push_back(
            {wkl_name_working,
             wkl_table_no_base[static_cast<std::size_t>(wkl_no_process_file)] + wkl_no_sheet});
    }

    return kGo;
}

int Set_int_list_From_word_file_main(Linkage_Common& lk_1_common, const class_suffix_file& lk_2_suffix_file,
                                     class_file_bunsyou& lk_3_file_bunsyou,
                                     Document_list& lk_out_list_document,
                                     const Document_reader& lk_4_reader) {
    if (Set_reading_list(lk_1_common, lk_2_suffix_file, lk_3_file_bunsyou, lk_out_list_document) == kStop) {
        return kStop;
    }
    // Tells the reader whether it reads the only document (1) or one of several (2).
    const int wkl_sw_single = lk_out_list_document.size() == 1 ? 1 : 2;
    for (const Document_entry& wkl_document : lk_out_list_document) {
        // Documents are read in list order, and the first kStop ends the loop.
        if (lk_4_reader(wkl_sw_single, wkl_document) == kStop) return kStop;
    }
    return kGo;
}

}  // namespace tavrik
