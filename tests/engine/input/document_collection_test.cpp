/*
 * Tests how the selected documents are collected for reading. The suffix lists decide each file's
 * kind; text documents are read as they are, while Word and Excel documents are converted into
 * working files in the tool folder, named with a process number and a sheet number. Each entry's
 * number is its process number times 1000 plus its sheet number, and process numbers continue
 * after the documents class_file_bunsyou already holds. The fixture replaces the conversion
 * programs, dialogs and launcher, and runs in a temporary folder made current, so the handover
 * file, the log and the working files can be read back. Death tests check that faulty input stops
 * the run with exit code 2.
 */
#include "engine/input/document_collection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "converter/document_converter.h"
#include "foundation/run_log.h"
#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/platform.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::ExitedWithCode;
using ::testing::HasSubstr;
using ::testing::Not;

// One call of the reader: the single flag and the entry.
struct Read_call {
    // 1 when a single document is collected, 2 when there are several, as the tests below show.
    int m_sw_single;
    Document_entry m_document;
    // The defaulted comparison lets ElementsAre and EXPECT_EQ compare recorded calls field by
    // field.
    bool operator==(const Read_call&) const = default;
};

// Works in a fresh folder with the run logs open, answers from a script and records what it launches.
class DocumentCollectionTest : public ::testing::Test {
protected:
    // Members are constructed in declaration order, so m_in_folder follows m_folder, m_platform
    // follows the launcher and dialogs, and m_common follows m_texts.
    DocumentCollectionTest()
        : m_in_folder(m_folder.Path()),
          m_launcher(m_launched),
          m_platform({nullptr, nullptr, &m_launcher, &m_dialogs}),
          m_common(m_texts) {
        // A re-run death-test child made its own folder and ends without destructors.
        Add_flush_at_report([wkl_path = m_folder.Path(), wkl_pid = ::getpid()] {
            // A forked fast-style child has another pid and leaves the folder alone, because the
            // parent still reads it after the child exits. A re-run child built this fixture
            // itself, so it removes its own folder.
            if (::getpid() != wkl_pid) return;
            std::error_code wkl_ignored;
            std::filesystem::remove_all(wkl_path, wkl_ignored);
        });
        Open_run_logs();
        m_launcher.Set_converter([this](Parsed_command::Kind lk_kind) {
            Stand_in_converter(lk_kind);
            return true;
        });
    }
    ~DocumentCollectionTest() override { Close_run_logs(); }

    // A file whose name and text are given in UTF-8 and stored in code page 932.
    void Write_cp932(const std::string& lk_name, const std::string& lk_text) const {
        // Suffix file names include a folder, which must exist before writing.
        std::filesystem::create_directories((m_folder / lk_name).parent_path());
        m_folder.Write(lk_name, Utf8_to_cp932(lk_text));
    }
    void Write_suffix_files(const std::string& lk_word, const std::string& lk_excel,
                            const std::string& lk_text) {
        Write_cp932(kName_file_suffix_word, lk_word);
        Write_cp932(kName_file_suffix_excel, lk_excel);
        Write_cp932(kName_file_suffix_text, lk_text);
    }
    void Load_suffix_lists() {
        m_suffix.Set_suffix_list_From_file_main(kName_file_suffix_word, kName_file_suffix_excel,
                                                kName_file_suffix_text, 0);
    }
    std::string Log() const { return m_folder.Read("Log101.txt"); }
    std::string Current() const { return m_folder.Path().string(); }

    // Runs the collection on lk_names (UTF-8) with a reader that records its calls and answers 2.
    int Collect(const std::vector<std::string>& lk_names) {
        // Only the name list is reset. m_file_bunsyou, m_read and m_list_document carry over
        // between calls within a test.
        m_texts.m_list_name_file.clear();
        for (const std::string& wkl_name : lk_names)
            m_texts.m_list_name_file.push_back(Utf8_to_cp932(wkl_name));
        // Returns 2 when the run goes on and 1 when it ends early, either because the reader
        // answered 1 or because no confirmation was given.
        return Set_int_list_From_word_file_main(m_common, m_suffix, m_file_bunsyou, m_list_document,
                                                [this](int lk_sw_single, const Document_entry& lk_document) {
                                                    m_read.push_back({lk_sw_single, lk_document});
                                                    return m_answer_reader;
                                                });
    }

    // Stands in for the conversion programs: keeps NameFile.txt as it was at the command and writes one
    // working file for a Word document, two sheets for a workbook.
    void Stand_in_converter(Parsed_command::Kind lk_kind) {
        const std::string wkl_hand_over = m_folder.Read(kName_file_name_file);
        m_name_files.push_back(Cp932_to_utf8(wkl_hand_over));
        // The handover file holds three CR LF lines: folder, document name and four-digit process
        // number. getline drops each LF and pop_back drops the CR, so "book.xlsx\r" and "0003\r"
        // give the stem DirectoryFromTool/book.xlsx_0003. A workbook then gets book.xlsx_00031.txt
        // and book.xlsx_00032.txt.
        std::istringstream wkl_lines(wkl_hand_over);
        std::string wkl_folder, wkl_name, wkl_number;
        std::getline(wkl_lines, wkl_folder);
        std::getline(wkl_lines, wkl_name);
        std::getline(wkl_lines, wkl_number);
        wkl_name.pop_back();  // the CR
        wkl_number.pop_back();
        const std::string wkl_stem = std::string(kName_folder_from_tool) + "/" + wkl_name + "_" + wkl_number;
        std::filesystem::create_directories(m_folder / kName_folder_from_tool);
        if (lk_kind == Parsed_command::kConvert_word) {
            // The stem is in code page 932 while Write takes UTF-8 names, hence the conversion.
            m_folder.Write(Cp932_to_utf8(wkl_stem + ".txt"), "text");
        } else {
            m_folder.Write(Cp932_to_utf8(wkl_stem + "1.txt"), "sheet 1");
            m_folder.Write(Cp932_to_utf8(wkl_stem + "2.txt"), "sheet 2");
        }
    }

    testing::Temp_folder m_folder;
    testing::Current_folder_guard m_in_folder;
    std::ostringstream m_launched;
    Headless_launcher m_launcher;
    Scripted_dialogs m_dialogs;
    Scoped_platform m_platform;
    Settings_texts m_texts;
    Linkage_Common m_common;
    class_suffix_file m_suffix;
    class_file_bunsyou m_file_bunsyou;
    Document_list m_list_document;
    std::vector<Read_call> m_read;
    int m_answer_reader = 2;
    std::vector<std::string> m_name_files;  // UTF-8
    // Death tests read the report, and what was launched before it, on stderr.
    Console_dialogs m_console{std::cin, std::cerr, false, true};
    Headless_launcher m_launcher_stderr{std::cerr};
};

using DocumentCollectionDeathTest = DocumentCollectionTest;

TEST_F(DocumentCollectionTest, SuffixDecidesTheKindByteForByte) {
    // Lines are separated by CR LF with no final line end; a final CR LF is an error, as the next
    // test shows.
    Write_suffix_files(".docx\r\n.doc", ".xlsx", ".txt\r\n.テキスト");
    Load_suffix_lists();
    // The last line is read without a line end.
    EXPECT_EQ(m_suffix.m_list_suffix_word, (std::vector<std::string>{".docx", ".doc"}));

    const struct {
        const char* m_name;
        int m_kind;
    } wkl_cases[] = {
        {"a.docx", kKind_word},       {"a.doc", kKind_word},
        {"b.xlsx", kKind_excel},      {"dir/c.txt", kKind_text},
        {"d.tar.txt", kKind_text},   // only the last suffix counts
        {"e.テキスト", kKind_text},  // compared as code page 932 bytes
        {"REPORT.TXT", kKind_none},  // case counts
        {"a.docx.bak", kKind_none},   {"README", kKind_none},
        {"dir.d/README", kKind_none},  // the last period may lie in the folder
    };
    for (const auto& wkl_case : wkl_cases) {
        EXPECT_EQ(m_suffix.Return_kind_file(Utf8_to_cp932(wkl_case.m_name)), wkl_case.m_kind)
            << wkl_case.m_name;
    }
}

TEST_F(DocumentCollectionDeathTest, FaultySuffixFilesStopTheRunAfterLoggingWhy) {
    Scoped_platform wkl_report_on_stderr({nullptr, nullptr, &m_launcher_stderr, &m_console});
    // Fast style lets the parent read the log the child wrote before it stopped.
    GTEST_FLAG_SET(death_test_style, "fast");
    const std::string wkl_bad_line = "(I-W) class_suffix_file::Set_suffix_list_From_file ";
    const std::string wkl_bad_text = " (E) Suffix 定義　先頭1文字　not = .　エラー：　Input Data : ";
    const std::string wkl_in_text_file = "   File Name :  Define_File/DefSuffixText.txt\r\n";
    // An empty record, including the one after a final CR LF, fails the leading-period check with
    // empty input data. A suffix in two lists passes that check but is caught by the duplicate
    // check in the main loading function.
    const struct {
        const char* m_case;
        const char* m_text;  // the text suffix file; the Word file holds .docx, the Excel file .xlsx
        std::vector<std::string> m_logged;
        std::string m_function;
        std::string m_report;
    } wkl_cases[] = {
        {"empty line",
         ".txt\r\n\r\n.csv",
         {wkl_bad_line, wkl_bad_text + wkl_in_text_file},
         "class_suffix_file::Set_suffix_list_From_file",
         "   Suffix 定義　先頭1文字　not = .　エラー　"},
        {"line end after the last line",
         ".txt\r\n",
         {wkl_bad_text + wkl_in_text_file},
         "class_suffix_file::Set_suffix_list_From_file",
         "   Suffix 定義　先頭1文字　not = .　エラー　"},
        {"no period",
         ".txt\r\ncsv",
         {wkl_bad_text + "csv" + wkl_in_text_file},
         "class_suffix_file::Set_suffix_list_From_file",
         "   Suffix 定義　先頭1文字　not = .　エラー　"},
        {"suffix in two lists",
         ".docx\r\n.csv",
         {"(I-W) class_suffix_file::Check_duplicate ",
          " Suffix Duplicate エラー　 = .docx　suffix　定義　1 :  suffix_word　suffix　定義　2 :  "
          "suffix_text\r\n"},
         "class_suffix_file::Set_suffix_list_From_file_main",
         "   Suffix 定義　Duplicate　エラー　"},
    };
    for (const auto& wkl_case : wkl_cases) {
        Write_suffix_files(".docx", ".xlsx", wkl_case.m_text);
        Close_run_logs();
        Open_run_logs();
        EXPECT_EXIT(
            Load_suffix_lists(), ExitedWithCode(2),
            AllOf(HasSubstr("not opened: Log101.txt"),
                  HasSubstr("Function : " + wkl_case.m_function + "  \n"), HasSubstr(wkl_case.m_report)))
            << wkl_case.m_case;
        for (const std::string& wkl_logged : wkl_case.m_logged) {
            // These checks run in the parent after the child has exited, on the log in the shared
            // folder.
            EXPECT_THAT(Log(), HasSubstr(Utf8_to_cp932(wkl_logged))) << wkl_case.m_case;
        }
    }
}

TEST_F(DocumentCollectionTest, DeletingEmptiesTheWorkingFolderOfOldWorkingFiles) {
    // A missing working folder is not an error and gives 2.
    EXPECT_EQ(Delete_file(kName_folder_from_tool), 2);  // none yet

    std::filesystem::create_directories(m_folder / kName_folder_from_tool);
    m_folder.Write("DirectoryFromTool/a.docx_0001.txt", "x");
    m_folder.Write("DirectoryFromTool/帳簿.xlsx_00012.txt", "y");
    // Both names match the working-file pattern and are removed; the folder itself is kept.
    EXPECT_EQ(Delete_file(kName_folder_from_tool), 2);

    EXPECT_TRUE(std::filesystem::is_empty(m_folder / kName_folder_from_tool));
    EXPECT_THAT(Log(), AllOf(HasSubstr(" ファイルを削除しました。 wkl_name_file_delete : "
                                       "DirectoryFromTool/a.docx_0001.txt\r\n"_sj),
                             HasSubstr("  (I-F) No_Char_Control::Delete_file "),
                             HasSubstr("DirectoryFromTool/帳簿.xlsx_00012.txt\r\n"_sj)));
}

TEST_F(DocumentCollectionDeathTest, ForeignFileInTheWorkingFolderStopsTheRunAndStays) {
    Scoped_platform wkl_report_on_stderr({nullptr, nullptr, &m_launcher_stderr, &m_console});
    GTEST_FLAG_SET(death_test_style, "fast");
    // Each name lacks a required part: notes.md has neither .do/.xl nor .txt, the .csv file has
    // .do but no .txt, and memo.txt has .txt but neither .do nor .xl.
    for (const char* wkl_name : {"notes.md", "a.docx_0001.csv", "memo.txt"}) {
        // The folder is emptied for each case so that only the file under test is present.
        std::filesystem::remove_all(m_folder / kName_folder_from_tool);
        std::filesystem::create_directories(m_folder / kName_folder_from_tool);
        m_folder.Write(std::string("DirectoryFromTool/") + wkl_name, "keep me");
        EXPECT_EXIT(Delete_file(kName_folder_from_tool), ExitedWithCode(2),
                    AllOf(HasSubstr("Function : No_Char_Control::Delete_file"),
                          HasSubstr(" File name  に (.xlが含まれてない 且つ　.do　含まれてない)　又は　.txt　"
                                    "含まれてない　エラー　 \n *wkl_iterattor_list : DirectoryFromTool/" +
                                    std::string(wkl_name))))
            << wkl_name;
        // The parent confirms that the child stopped without deleting the foreign file.
        EXPECT_EQ(m_folder.Read(std::string("DirectoryFromTool/") + wkl_name), "keep me");
    }
}

TEST_F(DocumentCollectionTest, AlreadyProcessedDocumentsAreListedAndRefused) {
    m_file_bunsyou.Add_file("old.txt", kKind_text);
    m_file_bunsyou.Add_file("古い.docx"_sj, kKind_word);
    // With no match the result is 2, and no dialog or list file appears.
    EXPECT_EQ(Check_duplicate_file_bunsyou({"new.txt"}, m_file_bunsyou), 2);
    EXPECT_TRUE(m_dialogs.m_shown.empty());
    EXPECT_FALSE(std::filesystem::exists(m_folder / kName_file_duplicate));

    // Two matches give 1. The list file names them in the order they were checked, not the order
    // they were stored, after a count of 2, and the launcher is asked to show it.
    EXPECT_EQ(Check_duplicate_file_bunsyou({"古い.docx"_sj, "new.txt", "old.txt"}, m_file_bunsyou), 1);
    const std::string wkl_title = " Duplication File 名一覧\r\n";
    EXPECT_EQ(m_folder.Read(kName_file_duplicate),
              Utf8_to_cp932(wkl_title + wkl_title + wkl_title +
                            "\r\n  file 件数　: 2\r\n\r\n古い.docx\r\nold.txt\r\n"));
    EXPECT_EQ(m_launched.str(), "not opened: NameFileDuplicate.dat\n");
    ASSERT_EQ(m_dialogs.m_shown.size(), 1u);
    EXPECT_EQ(m_dialogs.m_shown[0].m_text,
              " 処理対象Fileが既に処理済みです。表示された Duplication File 名一覧を確認してください");
    EXPECT_TRUE(m_dialogs.m_shown[0].m_topmost);
}

// The digits read are the run just before the last period, never including the name's first
// character. The first four form the process number and any further digits the sheet number:
// "0012123" gives 12 and 123, and a sheet number too large for an int is held at INT_MAX.
TEST_F(DocumentCollectionTest, WorkingFileNamesGiveProcessAndSheetNumbers) {
    const struct {
        const char* m_name;
        int m_no_process;
        int m_no_sheet;
    } wkl_cases[] = {
        {"DirectoryFromTool/report.docx_0003.txt", 3, 0},
        {"DirectoryFromTool/book.xlsx_00032.txt", 3, 2},
        {"DirectoryFromTool/my.book.xlsx_0012123.txt", 12, 123},
        {"DirectoryFromTool/帳簿2024.xlsx_00011.txt", 1, 1},
        {"DirectoryFromTool/a.docx_12.txt", 12, 0},                   // fewer than four digits
        {"DirectoryFromTool/a.docx_x.txt", 0, 0},                     // no digits at all
        {"12345.txt", 2345, 0},                                       // the first character is never a digit
        {"DirectoryFromTool/a.xlsx_00019999999999.txt", 1, INT_MAX},  // too large to hold
    };
    for (const auto& wkl_case : wkl_cases) {
        // Both outputs start at -1, so each case shows that both are written, with 0 when there
        // are no digits.
        int wkl_no_process = -1;
        int wkl_no_sheet = -1;
        Separate_no_process_no_sheet(Utf8_to_cp932(wkl_case.m_name), wkl_no_process, wkl_no_sheet);
        EXPECT_EQ(wkl_no_process, wkl_case.m_no_process) << wkl_case.m_name;
        EXPECT_EQ(wkl_no_sheet, wkl_case.m_no_sheet) << wkl_case.m_name;
    }
}

TEST_F(DocumentCollectionDeathTest, WorkingFileNameWithoutPeriodEndsTheRun) {
    Scoped_platform wkl_report_on_stderr({nullptr, nullptr, &m_launcher_stderr, &m_console});
    int wkl_no_process = 0;
    int wkl_no_sheet = 0;
    // The same call is checked twice, once for the function header and once for the detail lines,
    // where the missing period shows as position -1.
    EXPECT_EXIT(Separate_no_process_no_sheet("DirectoryFromTool/x_0001", wkl_no_process, wkl_no_sheet),
                ExitedWithCode(2),
                HasSubstr("Function : No_Char_Control::Separate_no_process_no_sheet  \nLine : "));
    EXPECT_EXIT(Separate_no_process_no_sheet("DirectoryFromTool/x_0001", wkl_no_process, wkl_no_sheet),
                ExitedWithCode(2),
                HasSubstr(" 作業ファイル名にピリオドが存在しない \n wkl_pos_1_period_last : -1 \n"
                          " *lk_p1_name_file : DirectoryFromTool/x_0001"));
}

TEST_F(DocumentCollectionTest, TwoTextDocumentsAreNumberedZeroAndThousandInSelectionOrder) {
    Write_suffix_files(".docx", ".xlsx", ".txt");
    Load_suffix_lists();
    // Two documents give flag 2. Numbers follow selection position, so b.txt, selected first, gets
    // 0 and a.txt gets 1000.
    EXPECT_EQ(Collect({"b.txt", "a.txt"}), 2);

    const Document_list wkl_expected{{"b.txt", 0}, {"a.txt", 1000}};
    EXPECT_EQ(m_list_document, wkl_expected);
    EXPECT_THAT(m_read, ElementsAre(Read_call{2, wkl_expected[0]}, Read_call{2, wkl_expected[1]}));
    EXPECT_EQ(m_file_bunsyou.m_vector_name_file, (std::vector<std::string>{"b.txt", "a.txt"}));
    EXPECT_EQ(m_file_bunsyou.m_vector_kind_file, (std::vector<std::int32_t>{kKind_text, kKind_text}));
    // Text documents need no conversion, so there is no dialog, no launch and no handover file.
    EXPECT_TRUE(m_dialogs.m_shown.empty());
    EXPECT_EQ(m_launched.str(), "");
    EXPECT_FALSE(std::filesystem::exists(m_folder / kName_file_name_file));
}

TEST_F(DocumentCollectionTest, ConvertedDocumentsAreNumberedAfterTheDictionarysDocuments) {
    Write_suffix_files(".docx", ".xlsx", ".txt");
    Load_suffix_lists();
    // old.txt takes process 0, so a.txt becomes 1 (1000), 報告.docx becomes 2 (handover number 0002)
    // and book.xlsx becomes 3 (sheets 3001 and 3002).
    m_file_bunsyou.Add_file("old.txt", kKind_text);  // from the dictionary
    EXPECT_EQ(Collect({"a.txt", "docs/報告.docx", "book.xlsx"}), 2);

    // Process numbers count the text document too; the Word document's folder is made absolute.
    EXPECT_THAT(m_name_files, ElementsAre(Current() + "/docs/\r\n報告.docx\r\n0002\r\n",
                                          Current() + "/\r\nbook.xlsx\r\n0003\r\n"));
    // Text documents first, then the working files in the order the folder lists them.
    const Document_list wkl_expected{{"a.txt", 1000},
                                     {"DirectoryFromTool/book.xlsx_00031.txt", 3001},
                                     {"DirectoryFromTool/book.xlsx_00032.txt", 3002},
                                     {"DirectoryFromTool/報告.docx_0002.txt"_sj, 2000}};
    EXPECT_EQ(m_list_document, wkl_expected);
    // There are four reads, one per list entry; the last is the Word document's working file,
    // still with flag 2.
    ASSERT_EQ(m_read.size(), 4u);
    EXPECT_EQ(m_read[3], (Read_call{2, wkl_expected[3]}));
    EXPECT_EQ(m_file_bunsyou.m_vector_kind_file,
              (std::vector<std::int32_t>{kKind_text, kKind_text, kKind_word, kKind_excel}));

    // One confirmation covers both programs, with one line for each kind being converted.
    ASSERT_EQ(m_dialogs.m_shown.size(), 1u);
    const Message_box& wkl_box = m_dialogs.m_shown[0];
    EXPECT_EQ(wkl_box.m_text,
              " Word を　動かしている時は　Word を閉じてください \n"
              " Excel を　動かしている時は　Excel を閉じてください \n");
    EXPECT_EQ(wkl_box.m_buttons, Dialog_buttons::kYes_no);
    EXPECT_EQ(wkl_box.m_default_button, 1);
    EXPECT_TRUE(wkl_box.m_topmost);
}

TEST_F(DocumentCollectionTest, ReaderSeesTheSingleFlagAndCanEndTheRun) {
    Write_suffix_files(".docx", ".xlsx", ".txt");
    Load_suffix_lists();
    EXPECT_EQ(Collect({"only.txt"}), 2);
    // A single document gives flag 1 and number 0.
    EXPECT_THAT(m_read, ElementsAre(Read_call{1, {"only.txt", 0}}));

    m_read.clear();
    m_list_document.clear();
    // m_file_bunsyou keeps only.txt at process 0, so a.txt is numbered 1000. Answering 1 stops the
    // run after the first read, so b.txt is never read.
    m_answer_reader = 1;
    EXPECT_EQ(Collect({"a.txt", "b.txt"}), 1);
    EXPECT_THAT(m_read, ElementsAre(Read_call{2, {"a.txt", 1000}}));
}

TEST_F(DocumentCollectionTest, ConversionWaitsUntilTheUserConfirms) {
    Write_suffix_files(".docx", ".xlsx", ".txt");
    Load_suffix_lists();
    // Each 'no' repeats the question; the fourth answer, 'yes', leads to exactly one conversion.
    m_dialogs.m_answers = {kAnswer_no, kAnswer_no, kAnswer_no, kAnswer_yes};
    EXPECT_EQ(Collect({"a.docx"}), 2);
    EXPECT_EQ(m_dialogs.m_shown.size(), 4u);
    EXPECT_EQ(m_name_files.size(), 1u);

    // Nobody can be asked (the console without a terminal): the run ends before anything.
    m_dialogs.m_shown.clear();
    // An empty answer ends the run with 1 before converting or recording anything. The one file
    // counted is a.docx from the first run.
    m_dialogs.m_answers = {kAnswer_no, kAnswer_none};
    EXPECT_EQ(Collect({"b.xlsx"}), 1);
    EXPECT_EQ(m_dialogs.m_shown.size(), 2u);
    EXPECT_EQ(m_name_files.size(), 1u);
    EXPECT_EQ(m_file_bunsyou.Ref_cnt_file(), 1);
}

TEST_F(DocumentCollectionDeathTest, UpperCaseSuffixIsRefusedAsUnsupported) {
    Scoped_platform wkl_report_on_stderr({nullptr, nullptr, &m_launcher_stderr, &m_console});
    Write_suffix_files(".docx", ".xlsx", ".txt");
    Load_suffix_lists();
    // Suffixes are matched case-sensitively, so REPORT.TXT has no kind and stops the run.
    EXPECT_EXIT(
        Collect({"a.txt", "REPORT.TXT"}), ExitedWithCode(2),
        AllOf(
            HasSubstr("Function : No_Char_Control::Set_int_list_From_word_file_main"),
            HasSubstr(" 対応していない　SUFFIX エラー    \n (LPCTSTR) wkl_name_file_CString : REPORT.TXT")));
}

TEST_F(DocumentCollectionDeathTest, WorkingFileOfNoSelectedDocumentIsRefused) {
    Scoped_platform wkl_report_on_stderr({nullptr, nullptr, &m_launcher_stderr, &m_console});
    // A leftover working file must match a selected document. With only a.txt selected, process
    // numbers 2 and 0 are both refused, and sheet number 1000 is reported as over the limit.
    const struct {
        const char* m_name;
        std::string m_report;
    } wkl_cases[] = {
        {"x.docx_0002.txt",
         " 作業ファイルの処理番号に対応する処理対象Fileがありません　エラー　 \n wkl_no_process : 2 \n"
         " *wkl_iterattor_list : DirectoryFromTool/x.docx_0002.txt"},
        {"x.docx_0000.txt", " wkl_no_process : 0 \n *wkl_iterattor_list : DirectoryFromTool/x.docx_0000.txt"},
        {"x.xlsx_00011000.txt",
         " 作業ファイルのシート番号が上限を超えています　エラー　 \n wkl_no_sheet : 1000 \n"
         " *wkl_iterattor_list : DirectoryFromTool/x.xlsx_00011000.txt"},
    };
    for (const auto& wkl_case : wkl_cases) {
        Write_suffix_files(".docx", ".xlsx", ".txt");
        Load_suffix_lists();
        std::filesystem::remove_all(m_folder / kName_folder_from_tool);
        std::filesystem::create_directories(m_folder / kName_folder_from_tool);
        // Each case leaves exactly one stale working file in a freshly emptied folder.
        m_folder.Write(std::string("DirectoryFromTool/") + wkl_case.m_name, "left over");
        EXPECT_EXIT(Collect({"a.txt"}), ExitedWithCode(2), HasSubstr(wkl_case.m_report)) << wkl_case.m_name;
    }
}

TEST_F(DocumentCollectionTest, BuiltInConverterFeedsTheReadingListAndTheNextRunCleansUp) {
    Write_suffix_files(".docx", ".xlsx", ".txt");
    Load_suffix_lists();
    for (const char* wkl_name : {"letter.docx", "book.xlsx"}) {
        // Real sample documents from the test data are converted by the built-in converter, which
        // writes UTF-8.
        std::filesystem::copy_file(std::filesystem::path(TAVRIK_TEST_DATA) / "documents" / wkl_name,
                                   m_folder / wkl_name);
    }
    m_launcher.Set_converter(Make_document_converter({kCode_utf8, ""}));
    EXPECT_EQ(Collect({"letter.docx", "book.xlsx", "a.txt"}), 2);

    // letter.docx is process 0 (0), book.xlsx is process 1 (one entry per sheet, 1001 to 1003) and
    // a.txt is process 2 (2000).
    const Document_list wkl_expected{{"a.txt", 2000},
                                     {"DirectoryFromTool/book.xlsx_00021.txt", 1001},
                                     {"DirectoryFromTool/book.xlsx_00022.txt", 1002},
                                     {"DirectoryFromTool/book.xlsx_00023.txt", 1003},
                                     {"DirectoryFromTool/letter.docx_0001.txt", 0}};
    EXPECT_EQ(m_list_document, wkl_expected);
    // In the converted sheet text, cells are separated by TAB and rows end with CR LF.
    EXPECT_THAT(m_folder.Read("DirectoryFromTool/book.xlsx_00022.txt"), HasSubstr("東京\tTRUE\r\n"));

    // The next run's cleanup removes every file the converter wrote, and the converter logged no
    // warning.
    EXPECT_EQ(Delete_file(kName_folder_from_tool), 2);
    EXPECT_TRUE(std::filesystem::is_empty(m_folder / kName_folder_from_tool));
    EXPECT_THAT(Log(), Not(HasSubstr("(I-W) Convert_document")));
}

}  // namespace
}  // namespace tavrik
