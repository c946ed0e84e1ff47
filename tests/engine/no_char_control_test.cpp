/*
 * Runs the whole No_Char_Control job over a temporary folder that holds two UTF-8 documents, then
 * checks what the job leaves behind: progress captions, files written, launched commands, dialogs
 * shown and the CP932 log. Stepping_progress records each caption in UTF-8 and moves the fake
 * clock on, so the elapsed times in the log come out the same on every run. The fixture writes the
 * definition and character-class files and fills the settings. Each test then changes the
 * dictionary mode and builds the controller again. Later runs in one test share the folder, so
 * they see the files that earlier runs wrote.
 */
#include "engine/no_char_control.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/output/dictionary.h"
#include "foundation/run_log.h"
#include "foundation/warning.h"
#include "platform/code_page.h"
#include "platform/platform.h"
#include "support/telling_dialogs.h"
#include "support/run_world.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Every caption moves the clock on by 125 seconds, so each stage takes 2 minutes 5 seconds.
class Stepping_progress final : public Progress {
public:
    // Keeps a reference to the fixture's clock, so the clock must outlive this object.
    explicit Stepping_progress(Fake_clock& lk_clock) : m_clock(lk_clock) {}
    void Post_caption(const std::string& lk_caption) override {
        // Captions arrive in code page 932; converting them lets the tests compare against UTF-8
        // literals.
        m_captions.push_back(Cp932_to_utf8(lk_caption));
        // 125000 ms is 2 min 5 s, which is the elapsed time the first test finds in the log for a
        // stage.
        m_clock.Advance_ms(125000);
    }
    // Public so tests can read the captions and clear them between two runs in one test.
    std::vector<std::string> m_captions;

private:
    Fake_clock& m_clock;
};

// A folder with the suffix lists, the definition files and two UTF-8 documents, and the settings of a
// run over them with bind limit 2.
class NoCharControlTest : public testing::Run_world {
protected:
    // m_texts is declared before m_common, so it is already constructed when m_common receives it;
    // m_progress gets the base fixture's fake clock.
    NoCharControlTest()
        : m_common(m_texts),
          m_progress(m_clock) {
        // Stays open for the fixture's lifetime and is closed in the destructor.
        m_warning.open("Warning.txt");
        std::filesystem::create_directory(m_folder / "Define_File");
        m_folder.Write("Define_File/DefSuffixWord.txt", ".docx");
        m_folder.Write("Define_File/DefSuffixExcel.txt", ".xlsx");
        m_folder.Write("Define_File/DefSuffixText.txt", ".txt");
        // One delimiter pair: a group number, the opening and the closing delimiter, tab
        // separated; the warning test rewrites this file with a doubled opening delimiter.
        m_folder.Write("kugiri.txt", "1\t「\t」\n");
        // Character-class lists; every class below is put in group 1 further down.
        m_folder.Write("hira.txt", "あいうえおかきくけこのはをがでし\n");
        m_folder.Write("kata.txt", "アイウ\n");
        m_folder.Write("eiji.txt", "ab\n");
        m_folder.Write("suji.txt", "12\n");
        // 東京の会社 occurs twice in doc1 and once in doc2, so binding meets strings that repeat within
        // and across documents.
        m_folder.Write("doc1.txt", "東京の会社で東京の会社を");
        m_folder.Write("doc2.txt", "東京の会社は大きい");
        m_texts.m_name_file_kugiri = "kugiri.txt";
        m_texts.m_name_file_hiragana = "hira.txt";
        m_texts.m_name_file_katakana = "kata.txt";
        m_texts.m_name_file_eiji = "eiji.txt";
        m_texts.m_name_file_suji = "suji.txt";
        // This input name heads the history record's file list, before the two document paths.
        m_texts.m_name_file_input = "docs";
        // With the workbook name DUMMY, the first test expects only the history list and the
        // history workbook launch.
        m_texts.m_file_excel_out = "DUMMY";
        // Absolute paths, so the documents are found wherever the run resolves relative names.
        m_texts.m_list_name_file = {(m_folder / "doc1.txt").string(), (m_folder / "doc2.txt").string()};
        m_common.m_code_char_input = kCode_utf8;
        // Bind limit 2, with binds at most 10 long and 3 characters between delimiters.
        m_common.m_limit_bind = 2;
        m_common.m_limit_length_bind = 10;
        m_common.m_limit_bind_string_kugiri = 3;
        m_common.m_limit_display_string_kugiri = 3;
        m_common.m_limit_Table_Link_1_Word = 1000;
        m_common.m_limit_Table_Link_2_Word = 10000;
        m_common.m_limit_Table_Link_2_Word_Kugirimojikan = 10000;
        m_common.m_no_group_kugiri = 1;
        m_common.m_no_group_kanji = 1;
        m_common.m_no_group_hiragana = 1;
        m_common.m_no_group_katakana = 1;
        m_common.m_no_group_eiji = 1;
        m_common.m_no_group_suji = 1;
    }
    // Closes the warning stream opened in the constructor.
    ~NoCharControlTest() override {
        m_warning.close();
    }

    // Only the captions of the seven stages, in order.
    std::vector<std::string> Stage_captions() const {
        // Sub-step captions such as 第五段階 (2) - ... contain " - " and are dropped, leaving one
        // caption per stage plus the final message.
        std::vector<std::string> wkl_stages;
        for (const std::string& wkl_caption : m_progress.m_captions) {
            if (wkl_caption.find(" - ") == std::string::npos) wkl_stages.push_back(wkl_caption);
        }
        return wkl_stages;
    }
    Settings_texts m_texts;
    Linkage_Common m_common;
    Stepping_progress m_progress;
};

// Seven stage captions in order, then the caption posted at the end of the run.
const std::vector<std::string> kAll_stages = {"第一段階 (初期処理) / 第七段階",
                                              "第二段階 (File入力) / 第七段階",
                                              "第三段階 (Bind処理) / 第七段階",
                                              "第四段階 (Link ポインターList 作成) / 第七段階",
                                              "第五段階 (チェック) / 第七段階",
                                              "第六段階 (Excel Data　出力) / 第七段階",
                                              "第七段階 (Dictionary出力) / 第七段階",
                                              "ABCメッセージXYZ"};

// The default dictionary use logs as 3 (Not Use): all stages run, but only the history side is
// written.
TEST_F(NoCharControlTest, DummyRunWritesOnlyTheHistoryAndLaunchesTheHistoryWorkbook) {
    m_texts.m_name_dictionary = "dic.dat";
    // The constructor performs the whole run; the const object is only inspected afterwards.
    const No_Char_Control wkl_run(0, m_common, m_progress);

    // m_sw_complete becomes 1 when the run finishes.
    EXPECT_EQ(m_common.m_sw_complete, 1);
    EXPECT_EQ(Stage_captions(), kAll_stages);
    EXPECT_TRUE(std::filesystem::exists(m_folder / "WordHistoryA.txt"));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "WordBasisListA.txt"));
    EXPECT_THAT(m_launcher.m_commands, ElementsAre("START 作成履歴文書V04.xlsm"_sj));
    // Dictionary use 3 writes no dictionary and hands the name back unchanged.
    EXPECT_EQ(m_texts.m_name_dictionary, "dic.dat");
    EXPECT_FALSE(std::filesystem::exists(m_folder / "dicV0001.dat"));
    // The run's history record: both documents after the input name.
    ASSERT_EQ(wkl_run.m_list_history.m_cnt_element, 1);
    EXPECT_THAT((*wkl_run.m_list_history.begin())->m_vector_name_file_bunsyou,
                ElementsAre("docs", m_texts.m_list_name_file[0], m_texts.m_list_name_file[1]));

    // The log is written in CP932 and converted here for matching.
    const std::string wkl_log = Cp932_to_utf8(m_folder.Read("Log101.txt"));
    EXPECT_THAT(wkl_log, HasSubstr(" * SW Dictionary Use\t: 3 :  (Not Use)\t \r\n"));
    EXPECT_THAT(wkl_log, Not(HasSubstr(" * Dictionary Name")));
    // Each stage took 125 seconds of the stepping clock.
    EXPECT_THAT(wkl_log, HasSubstr("　第一段階　  経過時間　 = 2分  5秒"));
    EXPECT_THAT(wkl_log, HasSubstr(" 終了時間　 = "));
}

// OUT mode writes dicV0001.dat and hands that name back in the settings; a second run in IN/OUT
// mode then reads that dictionary alone.
TEST_F(NoCharControlTest, OutModeWritesTheNextVersionAndIsReadBackAlone) {
    m_common.m_sw_use_dictionary = kDictionary_out;
    m_texts.m_name_dictionary = "dic.dat";
    m_texts.m_file_excel_out = "out";
    { const No_Char_Control wkl_run(0, m_common, m_progress); }
    EXPECT_EQ(m_common.m_sw_complete, 1);
    EXPECT_EQ(m_texts.m_name_dictionary, "dicV0001.dat");
    EXPECT_TRUE(std::filesystem::exists(m_folder / "dicV0001.dat"));
    EXPECT_EQ(m_launcher.m_commands.back(), "START 作成Zelmora表V04.xlsm"_sj);
    // The lists are written beside the dictionary, yet the log tells one stage after the other.
    const std::string wkl_log_out = Cp932_to_utf8(m_folder.Read("Log101.txt"));
    const std::size_t wkl_at_lists = wkl_log_out.find("Name     : WordHistoryA.txt");
    const std::size_t wkl_at_stage_6 = wkl_log_out.find("第六段階　Excel Data　出力  経過時間");
    const std::size_t wkl_at_dictionary = wkl_log_out.find("Name     : dicV0001.dat");
    const std::size_t wkl_at_stage_7 = wkl_log_out.find("第七段階　dictionary process　  経過時間");
    EXPECT_LT(wkl_at_lists, wkl_at_stage_6);
    EXPECT_LT(wkl_at_stage_6, wkl_at_dictionary);
    EXPECT_LT(wkl_at_dictionary, wkl_at_stage_7);
    // If the stage 7 line were missing, find would return npos and the EXPECT_LT above it would
    // still pass, so presence is checked here.
    EXPECT_NE(wkl_at_stage_7, std::string::npos);

    // The read-dictionary request: every stage captioned (the checks with their two steps), no document
    // read, nothing bound.
    std::filesystem::remove(m_folder / "WordBasisListA.txt");
    m_progress.m_captions.clear();
    m_common.m_sw_use_dictionary = kDictionary_in_out;
    m_common.m_sw_dictionary_only = 1;
    // Setting 2 first means the 1 checked afterwards comes from this run.
    m_common.m_sw_complete = 2;
    // No documents, so any table content can only come from the dictionary.
    m_texts.m_list_name_file.clear();
    const No_Char_Control wkl_read(0, m_common, m_progress);
    EXPECT_EQ(m_common.m_sw_complete, 1);
    EXPECT_EQ(Stage_captions(), kAll_stages);
    EXPECT_THAT(m_progress.m_captions, ::testing::Contains("第五段階 (2) - (ゆれチェツク) / 第七段階"));
    EXPECT_THAT(m_progress.m_captions, Not(::testing::Contains("第三段階 (1) - (Bind処理) / 第七段階")));
    EXPECT_TRUE(std::filesystem::exists(m_folder / "WordBasisListA.txt"));
    // An empty stream means no document text was read.
    EXPECT_EQ(wkl_read.m_stream.Size(), 0u);
    // More than the placeholder slot means the strings came from the dictionary file.
    EXPECT_GT(wkl_read.m_tables.m_p_table_Link_2_Word->m_cnt_element, 1);
    EXPECT_FALSE(std::filesystem::exists(m_folder / "dicV0002.dat"));
}

// The second run in IN/OUT mode is given the same two documents that the dictionary already
// records, and it stops at stage 2.
TEST_F(NoCharControlTest, DocumentOfTheDictionaryEndsTheRunAfterTheSecondCaption) {
    m_common.m_sw_use_dictionary = kDictionary_out;
    m_texts.m_name_dictionary = "dic.dat";
    { const No_Char_Control wkl_run(0, m_common, m_progress); }
    // The log grows across runs; its earlier length is kept so only the second run's part is
    // searched.
    const std::string wkl_log_before = m_folder.Read("Log101.txt");
    m_progress.m_captions.clear();
    m_launcher.m_commands.clear();
    m_common.m_sw_use_dictionary = kDictionary_in_out;
    m_common.m_sw_complete = 2;

    const No_Char_Control wkl_again(0, m_common, m_progress);
    // m_sw_complete staying at 2 shows the run did not finish.
    EXPECT_EQ(m_common.m_sw_complete, 2);
    EXPECT_EQ(wkl_again.Ref_no_stage(), 2);
    EXPECT_THAT(m_progress.m_captions, ElementsAre(kAll_stages[0], kAll_stages[1]));
    // The slice is taken on the raw CP932 bytes, because that is the encoding the stored length
    // was measured in.
    const std::string wkl_log = Cp932_to_utf8(m_folder.Read("Log101.txt").substr(wkl_log_before.size()));
    EXPECT_THAT(wkl_log, Not(HasSubstr("第二段階　File入力")));
    // The list of refused documents is shown; no workbook, no new dictionary.
    EXPECT_THAT(m_launcher.m_commands, Not(::testing::Contains("START 作成Zelmora表V04.xlsm"_sj)));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "dicV0002.dat"));
}

TEST_F(NoCharControlTest, CancelledOverwriteKeepsTheOldDictionaryAndFinishes) {
    m_common.m_sw_use_dictionary = kDictionary_out;
    m_texts.m_name_dictionary = "dic.dat";
    // An existing dicV0001.dat makes the next version name collide, which brings up the overwrite
    // question.
    m_folder.Write("dicV0001.dat", "an older file");
    // The scripted dialog answers cancel to that question.
    m_dialogs.m_answers = {kAnswer_cancel};
    {
        const No_Char_Control wkl_run(0, m_common, m_progress);
        // The colliding name is kept as declined, and no dictionary name is recorded as written.
        EXPECT_EQ(wkl_run.Ref_name_dictionary_declined(), "dicV0001.dat");
        EXPECT_TRUE(wkl_run.Ref_name_dictionary_written().empty());
    }
    EXPECT_EQ(m_common.m_sw_complete, 1);
    EXPECT_EQ(m_folder.Read("dicV0001.dat"), "an older file");
    // The settings keep the name they had: the declined file is not this run's dictionary.
    EXPECT_EQ(m_texts.m_name_dictionary, "dic.dat");
    ASSERT_FALSE(m_dialogs.m_shown.empty());
    EXPECT_THAT(m_dialogs.m_shown.back().m_text, HasSubstr("上書きしますか　File Name : dicV0001.dat"));
}

TEST_F(NoCharControlTest, OneWarningEndsTheProgramAfterShowingTheLog) {
    // Fast death tests fork without re-executing the binary, so the fixture's folder and state
    // carry into the child.
    GTEST_FLAG_SET(death_test_style, "fast");
    // A doubled opening delimiter in the delimiter file raises the warning.
    m_folder.Write("kugiri.txt", "1\t「「\t」\n");
    testing::Telling_dialogs wkl_telling(m_launcher);
    // Installs the fixture's clock and launcher with the telling dialogs for the child; the second
    // entry is left null.
    Scoped_platform wkl_platform({&m_clock, nullptr, &m_launcher, &wkl_telling});
    // The child must exit with code 2, and its output must show the notepad launch of the log
    // before the stop message.
    EXPECT_EXIT({ const No_Char_Control wkl_run(0, m_common, m_progress); }, ::testing::ExitedWithCode(2),
                "launched: START notepad Log101.txt(.|\n)*Warning あり　、処理停止");
}

}  // namespace
}  // namespace tavrik
