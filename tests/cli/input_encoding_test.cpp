// Documents and definition files as users save them: in another encoding than the run reads them in, or
// with Windows line ends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "platform/code_page.h"
#include "support/run_tavrik.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::Process_result;
using testing::Read_file;
using testing::Run_tavrik;

constexpr const char* kQuestion = "次の文書を最後まで読み込めませんでした。";

// A folder made by init (documents read as UTF-8) whose documents/ holds one document saved in Shift-JIS,
// and a first run over another document that wrote dictionaryV0001.dat.
class InputEncodingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Run_tavrik(m_temp.Path(), {"init", "work"}).m_code, 0);
        m_work = m_temp / "work";
        // "2024" is ASCII: the first byte UTF-8 cannot read is the fifth.
        std::ofstream(m_work / "documents" / "点検記録.txt", std::ios::binary)
            << Utf8_to_cp932("2024年 ブレーキの点検記録。ブレーキの交換をしました。\r\n");
        fs::create_directory(m_work / "first");
        std::ofstream(m_work / "first" / "memo.txt") << "タイヤの点検をしました。\n";
        const Process_result wkl_first = Run_tavrik(m_work, {"run", "--yes", "--set", "DataInput=first"});
        ASSERT_EQ(wkl_first.m_code, 0) << wkl_first.m_err;
        ASSERT_TRUE(fs::exists(m_work / "dictionaryV0001.dat"));
    }

    testing::Temp_folder m_temp;
    fs::path m_work;
};

TEST_F(InputEncodingTest, AShiftJisDocumentReadAsUtf8IsNamedAndCancelRecordsNothing) {
    const std::string wkl_dictionary = Read_file(m_work / "dictionaryV0001.dat");
    // A user at the terminal answers every question with OK but this one.
    const Process_result wkl_cancelled = testing::Run_tavrik_on_terminal(
        m_work, {"run", "--set", "UseDictionary=USE_DIC_IN_OUT", "--set", "DataInput=documents"},
        [](const std::string& lk_shown) {
            return lk_shown.find(kQuestion) != std::string::npos ? "n" : "y";
        });
    EXPECT_EQ(wkl_cancelled.m_code, 1) << wkl_cancelled.m_out;
    EXPECT_THAT(wkl_cancelled.m_out,
                AllOf(HasSubstr(kQuestion), HasSubstr("入力文字コード (CodeCharIn = UTF8)"),
                      HasSubstr("documents/点検記録.txt」 先頭から 4 バイトの位置で読み込みが終わりました"),
                      HasSubstr("no dictionary was written")));
    EXPECT_FALSE(fs::exists(m_work / "dictionaryV0002.dat"));
    EXPECT_EQ(Read_file(m_work / "dictionaryV0001.dat"), wkl_dictionary);

    // Read again with the right code, the document is no duplicate: the cancelled run recorded nothing.
    const Process_result wkl_right =
        Run_tavrik(m_work, {"run", "--yes", "--set", "UseDictionary=USE_DIC_IN_OUT", "--set",
                            "DataInput=documents", "--set", "CodeCharIn=SJIS"});
    ASSERT_EQ(wkl_right.m_code, 0) << wkl_right.m_err;
    EXPECT_THAT(wkl_right.m_out, HasSubstr("dictionary written: dictionaryV0002.dat"));
    EXPECT_THAT(wkl_right.m_err, AllOf(Not(HasSubstr("既に処理済み")), Not(HasSubstr(kQuestion))));
    EXPECT_THAT(Cp932_to_utf8(Read_file(m_work / "WordListOutA.txt")), HasSubstr("ブレーキの交換をしました"));
}

TEST_F(InputEncodingTest, WithYesTheRunGoesOnWithWhatWasRead) {
    const Process_result wkl_result = Run_tavrik(m_work, {"run", "--yes", "--set", "DataInput=documents"});
    ASSERT_EQ(wkl_result.m_code, 0) << wkl_result.m_err;
    EXPECT_THAT(wkl_result.m_err, AllOf(HasSubstr(kQuestion), HasSubstr("先頭から 4 バイトの位置"),
                                        HasSubstr("tavrik: answered OK (--yes)")));
    EXPECT_THAT(wkl_result.m_out, HasSubstr("documents read:     1 (1 texts)"));
    EXPECT_THAT(Read_file(m_work / "Log101.txt"), HasSubstr("(I-W) No_Char_Control::Set_from_file"));
}

TEST_F(InputEncodingTest, ADefinitionFileInShiftJisStopsTheRunNamingTheFile) {
    const fs::path wkl_hiragana = m_work / "Define_File" / "DefHiragana.txt";
    const std::string wkl_utf8 = Read_file(wkl_hiragana);
    std::ofstream(wkl_hiragana, std::ios::binary | std::ios::trunc) << Utf8_to_cp932(wkl_utf8);
    const Process_result wkl_result =
        Run_tavrik(m_work, {"run", "--yes", "--set", "DataInput=documents", "--set", "CodeCharIn=SJIS"});
    EXPECT_EQ(wkl_result.m_code, 1);
    EXPECT_THAT(
        wkl_result.m_err,
        AllOf(HasSubstr("次の定義ファイルを最後まで読み込めませんでした。"),
              HasSubstr("「Define_File/DefHiragana.txt」 先頭から 0 バイトの位置で読み込みが終わりました"),
              HasSubstr("UTF-8 で保存し直してから")));
    EXPECT_FALSE(fs::exists(m_work / "dictionaryV0002.dat"));
}

// The definition files init writes have Windows line ends; the same files with LF alone give the same run.
TEST(DefinitionLineEndsTest, CrLfAndLfDefinitionFilesGiveTheSameLists) {
    std::map<std::string, std::string> wkl_lists[2];
    for (const bool wkl_sw_crlf : {true, false}) {
        testing::Temp_folder wkl_temp;
        ASSERT_EQ(Run_tavrik(wkl_temp.Path(), {"init", "work"}).m_code, 0);
        const fs::path wkl_work = wkl_temp / "work";
        testing::Copy_samples(wkl_work / "documents");
        for (const fs::directory_entry& wkl_entry : fs::directory_iterator(wkl_work / "Define_File")) {
            std::string wkl_bytes = Read_file(wkl_entry.path());
            ASSERT_NE(wkl_bytes.find("\r\n"), std::string::npos) << wkl_entry.path();
            if (wkl_sw_crlf) continue;
            std::erase(wkl_bytes, '\r');
            std::ofstream(wkl_entry.path(), std::ios::binary | std::ios::trunc) << wkl_bytes;
        }
        const Process_result wkl_result = Run_tavrik(wkl_work, {"run", "--yes"});
        ASSERT_EQ(wkl_result.m_code, 0) << wkl_result.m_err;
        EXPECT_EQ(Read_file(wkl_work / "Warning.txt"), "");
        // The two runs may fall in different seconds: the lists' date lines are left out of the comparison.
        static const std::regex kDate(R"( \d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} )");
        for (const char* wkl_list : {"WordInputListA.txt", "WordBasisListA.txt", "WordListOutA.txt"})
            wkl_lists[wkl_sw_crlf ? 0 : 1][wkl_list] = std::regex_replace(Read_file(wkl_work / wkl_list), kDate, " (date) ");
        // Every sample was read as text: the suffix ".txt\r" would have made them unsupported.
        EXPECT_THAT(wkl_result.m_out, HasSubstr("documents read:     5 (5 texts)"));
    }
    EXPECT_EQ(wkl_lists[0], wkl_lists[1]);
}

}  // namespace
}  // namespace tavrik
