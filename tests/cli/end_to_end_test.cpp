// The tavrik command as a user runs it: a fresh folder made by init, the sample documents, whole runs in
// a child process, and runs that fail without touching the user's files.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "support/run_tavrik.h"
#include "support/temp_folder.h"
#include "support/xlsx_reader.h"

namespace tavrik {
namespace {

namespace fs = std::filesystem;
using testing::Copy_samples;
using testing::Files_starting;
using testing::Process_result;
using testing::Read_file;
using testing::Run_tavrik;
using ::testing::ContainsRegex;
using ::testing::HasSubstr;

constexpr const char* kResult_lists[] = {"WordInputListA.txt", "WordBasisListA.txt", "WordExtListA.txt",
                                         "WordListOutA.txt",   "WordYure.txt",       "WordHistoryA.txt"};

// A folder made by init with the samples in documents/ and one finished run over them.
class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_work = m_temp / "work";
        const Process_result wkl_init = Run_tavrik(m_temp.Path(), {"init", "work"});
        ASSERT_EQ(wkl_init.m_code, 0) << wkl_init.m_err;
        Copy_samples(m_work / "documents");
        m_first = Run_tavrik(m_work, {"run", "--yes"});
        ASSERT_EQ(m_first.m_code, 0) << m_first.m_err;
    }

    // A run over the documents of Make_more_documents that adds to the first run's dictionary, with more
    // settings.
    Process_result Run_more_with_dictionary(const std::string& lk_setting) {
        Make_more_documents();
        return Run_tavrik(m_work, {"run", "--yes", "--set", "DataInput=more", "--set",
                                   "UseDictionary=USE_DIC_IN_OUT", "--set", lk_setting});
    }

    // A second folder of documents that no run has processed: a copy of one sample under a new name.
    void Make_more_documents() {
        fs::create_directory(m_work / "more");
        const fs::path wkl_sample = *fs::directory_iterator(m_work / "documents");
        fs::copy_file(wkl_sample, m_work / "more" / "copy.txt");
    }

    testing::Temp_folder m_temp;
    fs::path m_work;
    Process_result m_first;
};

TEST_F(EndToEndTest, FirstRunWritesTheListsTheDictionaryAndTheSummary) {
    for (const char* wkl_list : kResult_lists) EXPECT_TRUE(fs::exists(m_work / wkl_list)) << wkl_list;
    EXPECT_TRUE(fs::exists(m_work / "dictionaryV0001.dat"));
    EXPECT_THAT(m_first.m_out, HasSubstr("documents read:"));
    EXPECT_THAT(m_first.m_out, HasSubstr("dictionary written: dictionaryV0001.dat"));
    EXPECT_THAT(m_first.m_out, HasSubstr("most frequent bound strings of this run"));
    // Its lines: ranks from 1, own occurrences then all occurrences never rising, equal counts by text.
    {
        std::istringstream wkl_out(m_first.m_out.substr(m_first.m_out.find("most frequent bound strings")));
        std::string wkl_line;
        std::getline(wkl_out, wkl_line);
        struct Row {
            long m_own;
            long m_all;
            std::u16string m_text;
        };
        std::vector<Row> wkl_rows;
        while (std::getline(wkl_out, wkl_line)) {
            std::istringstream wkl_fields(wkl_line);
            long wkl_rank = 0;
            Row wkl_row{};
            if (!(wkl_fields >> wkl_rank >> wkl_row.m_own >> wkl_row.m_all)) break;
            EXPECT_EQ(wkl_rank, static_cast<long>(wkl_rows.size()) + 1) << wkl_line;
            std::string wkl_text;
            std::getline(wkl_fields, wkl_text);
            wkl_row.m_text = Utf8_to_utf16(wkl_text.substr(2));  // two blanks before the string
            wkl_rows.push_back(wkl_row);
        }
        EXPECT_EQ(wkl_rows.size(), 20u);
        for (std::size_t wkl_i = 1; wkl_i < wkl_rows.size(); ++wkl_i) {
            const Row& a = wkl_rows[wkl_i - 1];
            const Row& b = wkl_rows[wkl_i];
            EXPECT_TRUE(a.m_own > b.m_own || (a.m_own == b.m_own && a.m_all > b.m_all) ||
                        (a.m_own == b.m_own && a.m_all == b.m_all && a.m_text < b.m_text))
                << "row " << wkl_i << " before row " << wkl_i + 1;
        }
    }
    // The samples are written to show a proofreading hit and a notation variant.
    EXPECT_THAT(m_first.m_out,
                ContainsRegex("checks: +[1-9][0-9]* strings hit a proofreading rule, [0-9]+ notation-variant"));
    // The progress lines: every stage finished.
    EXPECT_THAT(m_first.m_err, HasSubstr("第七段階 (Dictionary出力) / 第七段階     (終了)"));
    // The settings are saved with the dictionary the run wrote.
    EXPECT_THAT(Read_file(m_work / "ini.ini"), HasSubstr("FileDictionary=dictionaryV0001.dat"));
}

TEST_F(EndToEndTest, SecondRunReadsTheDictionaryAndAddsToIt) {
    Make_more_documents();
    const Process_result wkl_second = Run_tavrik(
        m_work, {"run", "--yes", "--set", "DataInput=more", "--set", "UseDictionary=USE_DIC_IN_OUT"});
    ASSERT_EQ(wkl_second.m_code, 0) << wkl_second.m_err;
    EXPECT_THAT(wkl_second.m_out, HasSubstr("dictionary written: dictionaryV0002.dat"));
    // Both runs are in the history, and the new dictionary is larger than the first.
    const std::string wkl_history = Read_file(m_work / "WordHistoryA.txt");
    EXPECT_THAT(wkl_history, HasSubstr("copy.txt"));
    EXPECT_THAT(wkl_history, HasSubstr("documents"));
    EXPECT_GT(fs::file_size(m_work / "dictionaryV0002.dat"), fs::file_size(m_work / "dictionaryV0001.dat"));

    // The dictionary alone gives the lists again, without reading a document.
    const Process_result wkl_read = Run_tavrik(m_work, {"read-dictionary", "--yes", "--no-save"});
    ASSERT_EQ(wkl_read.m_code, 0) << wkl_read.m_err;
    EXPECT_THAT(wkl_read.m_out, HasSubstr("dictionary read:    dictionaryV0002.dat"));
}

TEST_F(EndToEndTest, QuestionWithoutAnswerStopsTheRunAndChangesNothing) {
    Make_more_documents();
    const std::string wkl_ini = Read_file(m_work / "ini.ini");
    const Process_result wkl_run = Run_tavrik(m_work, {"run", "--set", "DataInput=more"});
    EXPECT_EQ(wkl_run.m_code, 1);
    EXPECT_THAT(wkl_run.m_err, HasSubstr("--yes"));
    EXPECT_EQ(Read_file(m_work / "ini.ini"), wkl_ini);
    EXPECT_FALSE(fs::exists(m_work / "dictionaryV0002.dat"));
}

// A run holding the folder keeps a second one out before it writes anything, even its run log.
TEST_F(EndToEndTest, SecondRunInTheSameFolderStopsBeforeWritingAnything) {
    const int wkl_fd = ::open((m_work / ".tavrik.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(wkl_fd, 0);
    ASSERT_EQ(::flock(wkl_fd, LOCK_EX | LOCK_NB), 0);
    const std::string wkl_log = Read_file(m_work / "Log101.txt");
    const std::string wkl_ini = Read_file(m_work / "ini.ini");
    const Process_result wkl_run = Run_tavrik(m_work, {"run", "--yes"});
    ::close(wkl_fd);
    EXPECT_EQ(wkl_run.m_code, 1);
    EXPECT_THAT(wkl_run.m_err, HasSubstr("another run is working in " + m_work.string()));
    EXPECT_EQ(Read_file(m_work / "Log101.txt"), wkl_log);
    EXPECT_EQ(Read_file(m_work / "ini.ini"), wkl_ini);
    EXPECT_FALSE(fs::exists(m_work / "dictionaryV0002.dat"));
    // Given back, the folder is the next run's.
    EXPECT_EQ(Run_tavrik(m_work, {"run", "--yes"}).m_code, 0);
}

// Failed runs: the exit code, and ini.ini and every dictionary exactly as they were.
TEST_F(EndToEndTest, FailedRunsLeaveSettingsAndDictionariesAlone) {
    struct Case {
        const char* m_name;
        void (*m_break)(const fs::path&);
        std::vector<std::string> m_args;
        int m_code;
        const char* m_message;
    };
    const std::vector<Case> wkl_cases = {
        {"missing definition file",
         [](const fs::path& lk_work) {
             for (const fs::directory_entry& wkl_entry : fs::directory_iterator(lk_work / "Define_File")) {
                 if (wkl_entry.path().filename().string().find("Hiragana") != std::string::npos ||
                     wkl_entry.path().filename().string().find("hiragana") != std::string::npos) {
                     fs::rename(wkl_entry.path(), lk_work / "hiragana.moved");
                 }
             }
         },
         {"run", "--yes"},
         1,
         "平仮名文字定義"},
        {"duplicate document", [](const fs::path&) {}, {"run", "--yes", "--set", "UseDictionary=USE_DIC_IN_OUT"}, 1,
         "処理対象Fileが既に処理済みです"},
        {"damaged dictionary",
         [](const fs::path& lk_work) {
             const fs::path wkl_dictionary = lk_work / "dictionaryV0001.dat";
             fs::resize_file(wkl_dictionary, fs::file_size(wkl_dictionary) / 2);
             fs::create_directory(lk_work / "more");
             std::ofstream(lk_work / "more" / "new.txt") << "新しい文書です。\n";
         },
         {"run", "--yes", "--set", "UseDictionary=USE_DIC_IN_OUT", "--set", "DataInput=more"},
         2,
         "dictionaryV0001.dat"},
        // The converter cannot read it: the run stops before the document is recorded as processed.
        {"damaged Word document",
         [](const fs::path& lk_work) {
             fs::create_directory(lk_work / "more");
             std::ofstream(lk_work / "more" / "new.txt") << "新しい文書です。\n";
             fs::copy_file(fs::path(TAVRIK_SOURCE_DIR) / "tests/data/documents/damaged.docx",
                           lk_work / "more" / "report.docx");
         },
         {"run", "--yes", "--set", "UseDictionary=USE_DIC_IN_OUT", "--set", "DataInput=more"},
         1,
         "report.docx」 を読み取れません。ファイルが壊れているか、Word 文書の形式ではありません。処理を中止しました。"},
    };
    const fs::path wkl_pristine = m_temp / "pristine";
    fs::copy(m_work, wkl_pristine, fs::copy_options::recursive);
    for (const Case& wkl_case : wkl_cases) {
        SCOPED_TRACE(wkl_case.m_name);
        fs::remove_all(m_work);
        fs::copy(wkl_pristine, m_work, fs::copy_options::recursive);
        wkl_case.m_break(m_work);
        const std::string wkl_ini = Read_file(m_work / "ini.ini");
        const auto wkl_dictionaries = Files_starting(m_work, "dictionary");

        const Process_result wkl_run = Run_tavrik(m_work, wkl_case.m_args);
        EXPECT_EQ(wkl_run.m_code, wkl_case.m_code) << wkl_run.m_err;
        EXPECT_THAT(wkl_run.m_err, HasSubstr(wkl_case.m_message));
        EXPECT_EQ(Read_file(m_work / "ini.ini"), wkl_ini);
        EXPECT_EQ(Files_starting(m_work, "dictionary"), wkl_dictionaries);
    }
}

// The end of a run is a workbook read from the lists; `tavrik report` makes it again from the same lists
// and leaves them as they are.
TEST_F(EndToEndTest, RunEndsWithTheWorkbookOfItsLists) {
    EXPECT_THAT(m_first.m_out, HasSubstr("written: TavrikResult.xlsx\n"));
    // Making the workbook is a progress line of its own after the dictionary's.
    const std::size_t wkl_at_dictionary = m_first.m_err.find("第七段階 (Dictionary出力)");
    ASSERT_NE(wkl_at_dictionary, std::string::npos) << m_first.m_err;
    EXPECT_NE(m_first.m_err.find("結果ブック作成", wkl_at_dictionary), std::string::npos) << m_first.m_err;
    const testing::Xlsx_book wkl_book(m_work / "TavrikResult.xlsx");
    EXPECT_THAT(wkl_book.Sheet_names(), ::testing::ElementsAre("概要", "文字", "文字列", "ゆれ", "履歴"));
    // One row per listed string, under the heading row.
    const std::string wkl_strings = Read_file(m_work / "WordExtListA.txt");
    const auto wkl_cnt_lines = std::count(wkl_strings.begin(), wkl_strings.end(), '\n');
    EXPECT_EQ(wkl_book.Last_row("文字列"), wkl_cnt_lines - 3);
    EXPECT_EQ(wkl_book.Cell("概要", "A6")->m_text, "文書数");
    EXPECT_EQ(wkl_book.Cell("概要", "B6")->m_number, 5);
    EXPECT_EQ(wkl_book.Charts("概要").size(), 3u);  // no cumulative counts in this run's lists

    const std::map<std::string, std::string> wkl_lists = Files_starting(m_work, "Word");
    fs::remove(m_work / "TavrikResult.xlsx");
    const Process_result wkl_report = Run_tavrik(m_work, {"report"});
    ASSERT_EQ(wkl_report.m_code, 0) << wkl_report.m_err;
    EXPECT_EQ(wkl_report.m_out, "written: TavrikResult.xlsx\n");
    EXPECT_TRUE(fs::exists(m_work / "TavrikResult.xlsx"));
    EXPECT_EQ(Files_starting(m_work, "Word"), wkl_lists);

    // A list cut short: a message naming it, exit 1, and the workbook as it was.
    const std::string wkl_book_bytes = Read_file(m_work / "TavrikResult.xlsx");
    std::ofstream(m_work / "WordExtListA.txt", std::ios::binary)
        << wkl_strings.substr(0, wkl_strings.size() / 2);
    const Process_result wkl_damaged = Run_tavrik(m_work, {"report"});
    EXPECT_EQ(wkl_damaged.m_code, 1);
    EXPECT_THAT(wkl_damaged.m_err, HasSubstr("WordExtListA.txt, line "));
    EXPECT_THAT(wkl_damaged.m_err, HasSubstr("cut short"));
    EXPECT_EQ(Read_file(m_work / "TavrikResult.xlsx"), wkl_book_bytes);
}

TEST_F(EndToEndTest, RunWithDictionaryChartsThisRunAgainstTheCumulativeCounts) {
    const Process_result wkl_second = Run_more_with_dictionary("KindOut=ACCUM");
    ASSERT_EQ(wkl_second.m_code, 0) << wkl_second.m_err;
    const testing::Xlsx_book wkl_book(m_work / "TavrikResult.xlsx");
    EXPECT_EQ(wkl_book.Charts("概要").size(), 4u);
    EXPECT_EQ(wkl_book.Cell("文字列", "H1")->m_text, "累積頻度");  // layout 3: after the keys of the parts
    EXPECT_EQ(wkl_book.Last_row("履歴"), 3);
}

TEST_F(EndToEndTest, DummyRunWritesTheHistoryWorkbook) {
    const Process_result wkl_dummy = Run_more_with_dictionary("FileOutputExcel=DUMMY");
    ASSERT_EQ(wkl_dummy.m_code, 0) << wkl_dummy.m_err;
    EXPECT_THAT(wkl_dummy.m_out, HasSubstr("written: TavrikHistory.xlsx\n"));
    EXPECT_FALSE(fs::exists(m_work / "DUMMY.xlsx"));
    const testing::Xlsx_book wkl_book(m_work / "TavrikHistory.xlsx");
    EXPECT_THAT(wkl_book.Sheet_names(), ::testing::ElementsAre("推移", "履歴"));
    EXPECT_EQ(wkl_book.Last_row("履歴"), 3);  // the run of SetUp, from the dictionary, and this one
    EXPECT_EQ(wkl_book.Charts("推移").size(), 2u);
}

TEST_F(EndToEndTest, HelpNamesTheManualThatInitInstalled) {
    const Process_result wkl_help = Run_tavrik(m_work, {"help"});
    ASSERT_EQ(wkl_help.m_code, 0) << wkl_help.m_err;
    EXPECT_EQ(wkl_help.m_out, "manual: Tavrik説明書.html\n");
    EXPECT_THAT(Read_file(m_work / "Tavrik説明書.html"), ::testing::StartsWith("<!DOCTYPE html>"));
    // The usage text stays where it was.
    EXPECT_THAT(Run_tavrik(m_work, {"--help"}).m_out, ::testing::StartsWith("usage: tavrik COMMAND"));
}

TEST(ReportCommandTest, FolderWithoutListsIsAClearMessage) {
    const testing::Temp_folder wkl_folder;
    const Process_result wkl_report = Run_tavrik(wkl_folder.Path(), {"report"});
    EXPECT_EQ(wkl_report.m_code, 1);
    EXPECT_THAT(wkl_report.m_err, HasSubstr("there are no result lists in this folder"));
    EXPECT_TRUE(fs::is_empty(wkl_folder.Path()));
}

// The inquiry commands over the dictionary of the first run (bind limit 2: no contained strings).
TEST_F(EndToEndTest, SearchShowsTheKeyAndWritesBothLists) {
    const Process_result wkl_search = Run_tavrik(m_work, {"search", "ブレーキ"});
    ASSERT_EQ(wkl_search.m_code, 0) << wkl_search.m_err;
    EXPECT_THAT(wkl_search.m_out, HasSubstr("ファイル　名 :  dictionaryV0001.dat\n検索Key :  ブレーキ\n"));
    EXPECT_THAT(wkl_search.m_out, ContainsRegex("頻度今回 :  [1-9][0-9]*   文字列長 :  4\n"));
    EXPECT_THAT(wkl_search.m_out, HasSubstr(" ****  文字列Bind頻度下限値  : 1 でない為　非表示　****"));
    EXPECT_THAT(wkl_search.m_out, HasSubstr("not opened: WordHaseiList.txt"));
    EXPECT_THAT(Read_file(m_work / "WordGanyuList.txt"),
                HasSubstr(Utf8_to_cp932("   検索　文字列 :  ブレーキ\r\n")));
    // Looking is all it does: no list of the run, no dictionary, no setting changes.
    EXPECT_FALSE(fs::exists(m_work / "dictionaryV0002.dat"));
}

// With bind limit 1 the lists and the search follow each string to the longer strings built on it: in the
// run that bound them, and from the dictionary it wrote.
TEST(DerivedStringsTest, ListsAndSearchFollowAStringToTheStringsBuiltOnIt) {
    const testing::Temp_folder wkl_temp;
    ASSERT_EQ(Run_tavrik(wkl_temp.Path(), {"init", "work"}).m_code, 0);
    const fs::path wkl_work = wkl_temp / "work";
    fs::copy_file(fs::path(TAVRIK_SOURCE_DIR) / "samples" / "brakes.txt",
                  wkl_work / "documents" / "brakes.txt");
    const Process_result wkl_run = Run_tavrik(wkl_work, {"run", "--yes", "--set", "LimitBind=1"});
    ASSERT_EQ(wkl_run.m_code, 0) << wkl_run.m_err;
    // The row of ブレ lists the strings bound from it, the longer one too.
    const std::string wkl_strings = Read_file(wkl_work / "WordExtListA.txt");
    const std::size_t wkl_row = wkl_strings.find(Utf8_to_cp932("\tブレ\t"));
    ASSERT_NE(wkl_row, std::string::npos);
    const std::string wkl_line = wkl_strings.substr(wkl_row, wkl_strings.find('\n', wkl_row) - wkl_row);
    EXPECT_THAT(wkl_line, HasSubstr(Utf8_to_cp932("<ブレーキ>")));
    EXPECT_THAT(wkl_line, HasSubstr(Utf8_to_cp932("<ブレーキシュー>")));

    const Process_result wkl_search = Run_tavrik(wkl_work, {"search", "ブレーキ"});
    ASSERT_EQ(wkl_search.m_code, 0) << wkl_search.m_err;
    EXPECT_THAT(wkl_search.m_out, ContainsRegex("派生文字列数 :  [1-9][0-9]*"));
    EXPECT_THAT(wkl_search.m_out, HasSubstr("  ブレーキシュー\n"));
    EXPECT_THAT(Read_file(wkl_work / "WordHaseiList.txt"), HasSubstr(Utf8_to_cp932("\tブレーキシュー\r\n")));
}

TEST_F(EndToEndTest, InquiryCommandsReportAKeyNotFound) {
    const std::vector<std::vector<std::string>> wkl_commands = {
        {"search", "存在しない語"},
        {"docs", "存在しない語"},
        {"links", "存在しない語", "--next"},
        {"scan", "存在しない語", "documents/brakes.txt"},
    };
    for (const std::vector<std::string>& wkl_args : wkl_commands) {
        SCOPED_TRACE(wkl_args[0]);
        const Process_result wkl_run = Run_tavrik(m_work, wkl_args);
        EXPECT_EQ(wkl_run.m_code, 1);
        EXPECT_THAT(wkl_run.m_err, HasSubstr(" 検索Keyは見つかりませんでした"));
    }
}

TEST_F(EndToEndTest, InquiryWithoutADictionaryIsTheReadDictionaryMessage) {
    fs::remove(m_work / "dictionaryV0001.dat");
    const Process_result wkl_read =
        Run_tavrik(m_work, {"read-dictionary", "--set", "UseDictionary=USE_DIC_IN_OUT"});
    const Process_result wkl_search = Run_tavrik(m_work, {"search", "ブレーキ"});
    EXPECT_EQ(wkl_search.m_code, 1);
    const std::string wkl_message =
        " 存在しないDictionary名が 指定されています。　Bind処理　設定 Main画面 : ";
    EXPECT_THAT(wkl_read.m_err, HasSubstr(wkl_message));
    EXPECT_THAT(wkl_search.m_err, HasSubstr(wkl_message + "dictionaryV0001.dat\n"));
    // Outside the folder of a run there are no settings to find a dictionary or an input code by.
    const Process_result wkl_elsewhere =
        Run_tavrik(m_temp.Path(), {"scan", "ブレーキ", "work/documents/brakes.txt"});
    EXPECT_EQ(wkl_elsewhere.m_code, 1);
    EXPECT_THAT(wkl_elsewhere.m_err, HasSubstr("this folder has no ini.ini"));
}

TEST_F(EndToEndTest, DocsListsTheDocumentsMostFrequentFirst) {
    const Process_result wkl_docs = Run_tavrik(m_work, {"docs", "ブレーキ"});
    ASSERT_EQ(wkl_docs.m_code, 0) << wkl_docs.m_err;
    // brakes.txt is the sample about brakes; the others mention them less often, if at all.
    EXPECT_THAT(wkl_docs.m_out, ContainsRegex("文章ファィル\n\\( *[0-9]+\\) [^\n]*/documents/brakes.txt\n"));
}

TEST_F(EndToEndTest, ScanListsEveryOccurrenceInContext) {
    const Process_result wkl_scan =
        Run_tavrik(m_work, {"scan", "ワイヤー", "documents/brakes.txt", "--context", "4"});
    ASSERT_EQ(wkl_scan.m_code, 0) << wkl_scan.m_err;
    EXPECT_THAT(wkl_scan.m_out, HasSubstr("件数 :  4\n\n(行     3) が弱く、【ワイヤー】が伸びて\n"));
    EXPECT_THAT(wkl_scan.m_out, HasSubstr("(行     3) ていた。【ワイヤー】を張り直\n"));
    const Process_result wkl_gone = Run_tavrik(m_work, {"scan", "ワイヤー", "documents/gone.txt"});
    EXPECT_EQ(wkl_gone.m_code, 1);
    EXPECT_THAT(wkl_gone.m_err, HasSubstr("選択されたFileが消されたか、移動されています"));
}

TEST_F(EndToEndTest, LinksFollowsAChainAndWritesIt) {
    const Process_result wkl_next = Run_tavrik(m_work, {"links", "ブレーキ", "--next"});
    ASSERT_EQ(wkl_next.m_code, 0) << wkl_next.m_err;
    EXPECT_THAT(wkl_next.m_out, HasSubstr("Link 方向 :  後方文字列\n"));
    EXPECT_THAT(wkl_next.m_out, HasSubstr("not opened: WordLinkList.txt"));
    // The first candidate taken as the next step of the chain.
    const std::size_t wkl_at = wkl_next.m_out.find("(頻度今回)   文字列\n");
    ASSERT_NE(wkl_at, std::string::npos);
    const std::size_t wkl_start = wkl_next.m_out.find(") ", wkl_at + 30) + 2;
    const std::string wkl_step =
        wkl_next.m_out.substr(wkl_start, wkl_next.m_out.find('\n', wkl_start) - wkl_start);
    const Process_result wkl_path = Run_tavrik(m_work, {"links", "ブレーキ", "--next", "--path", wkl_step});
    ASSERT_EQ(wkl_path.m_code, 0) << wkl_path.m_err;
    EXPECT_THAT(wkl_path.m_out, HasSubstr("Link 済文字列\nブレーキ\n" + wkl_step + "\n"));
    EXPECT_THAT(Read_file(m_work / "WordLinkList.txt"),
                HasSubstr(Utf8_to_cp932("\r\n\r\nブレーキ \r\n" + wkl_step + " \r\n")));
    const Process_result wkl_bad = Run_tavrik(m_work, {"links", "ブレーキ", "--prev", "--path", "ブレーキ"});
    EXPECT_EQ(wkl_bad.m_code, 1);
    EXPECT_THAT(wkl_bad.m_err, HasSubstr("is not a candidate before"));
}

}  // namespace
}  // namespace tavrik
