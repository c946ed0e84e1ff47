// Word and Excel documents in the folder a user names: converted by the built-in converter, counted like
// text, recorded as processed only when their text was read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/code_page.h"
#include "support/run_tavrik.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

namespace fs = std::filesystem;
using testing::Read_file;
using testing::Run_tavrik;
using ::testing::HasSubstr;
using ::testing::Not;

const fs::path kFixtures = fs::path(TAVRIK_SOURCE_DIR) / "tests/data/documents";

// A folder made by init whose documents/ holds a Word document, a workbook of three sheets (the third
// empty) and a text file.
class OfficeDocumentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Run_tavrik(m_temp.Path(), {"init", "work"}).m_code, 0);
        m_work = m_temp / "work";
        fs::copy_file(kFixtures / "letter.docx", m_work / "documents" / "letter.docx");
        fs::copy_file(kFixtures / "book.xlsx", m_work / "documents" / "book.xlsx");
        std::ofstream(m_work / "documents" / "memo.txt") << "テキスト文書の本文です。\n";
    }

    testing::Temp_folder m_temp;
    fs::path m_work;
};

TEST_F(OfficeDocumentsTest, EveryDocumentIsCountedAndALaterRunRefusesThemAsProcessed) {
    const testing::Process_result wkl_first = Run_tavrik(m_work, {"run", "--yes"});
    ASSERT_EQ(wkl_first.m_code, 0) << wkl_first.m_err;
    // One text for the Word document, one per sheet, one for the text file.
    EXPECT_THAT(wkl_first.m_out, HasSubstr("documents read:     3 (5 texts)"));
    // The stream list holds every text, each sheet a document of its own between form feeds.
    const std::string wkl_stream = Cp932_to_utf8(Read_file(m_work / "WordListOutA.txt"));
    EXPECT_THAT(wkl_stream, HasSubstr("テキスト文書の本文です。"));
    EXPECT_THAT(wkl_stream, HasSubstr("吾輩は猫である。"));
    EXPECT_THAT(wkl_stream, HasSubstr("売上報告\\t\\t2024\\n\\n\\t注記\\n\\f東京\\tTRUE\\n合計\\t12.5\\n\\f\\f"));
    const std::string wkl_log = Read_file(m_work / "Log101.txt");
    for (const char* wkl_sheet : {"book.xlsx_00011.txt", "book.xlsx_00012.txt", "book.xlsx_00013.txt"}) {
        EXPECT_THAT(wkl_log, HasSubstr(wkl_sheet));
    }

    const testing::Process_result wkl_second =
        Run_tavrik(m_work, {"run", "--yes", "--set", "UseDictionary=USE_DIC_IN_OUT", "--set", "DataInput=documents"});
    EXPECT_EQ(wkl_second.m_code, 1);
    EXPECT_THAT(Cp932_to_utf8(Read_file(m_work / "NameFileDuplicate.dat")),
                AllOf(HasSubstr("letter.docx"), HasSubstr("book.xlsx"), HasSubstr("memo.txt")));
}

TEST_F(OfficeDocumentsTest, ADocumentThatCouldNotBeReadIsNotRecordedAsProcessed) {
    // A first run over the text alone gives the dictionary a later run adds to.
    fs::create_directory(m_work / "first");
    fs::rename(m_work / "documents" / "memo.txt", m_work / "first" / "memo.txt");
    ASSERT_EQ(Run_tavrik(m_work, {"run", "--yes", "--set", "DataInput=first"}).m_code, 0);

    fs::copy_file(kFixtures / "damaged.docx", m_work / "documents" / "letter.docx",
                  fs::copy_options::overwrite_existing);
    const std::string wkl_ini = Read_file(m_work / "ini.ini");
    const std::string wkl_dictionary = Read_file(m_work / "dictionaryV0001.dat");
    const testing::Process_result wkl_failed =
        Run_tavrik(m_work, {"run", "--yes", "--set", "UseDictionary=USE_DIC_IN_OUT", "--set", "DataInput=documents"});
    EXPECT_EQ(wkl_failed.m_code, 1);
    EXPECT_THAT(wkl_failed.m_err, HasSubstr("letter.docx」 を読み取れません。"));
    EXPECT_THAT(wkl_failed.m_err, HasSubstr("もう一度実行してください。"));
    EXPECT_EQ(Read_file(m_work / "ini.ini"), wkl_ini);
    EXPECT_EQ(Read_file(m_work / "dictionaryV0001.dat"), wkl_dictionary);
    EXPECT_FALSE(fs::exists(m_work / "dictionaryV0002.dat"));

    // Mended, the same documents are read: nothing of them was recorded by the failed run.
    fs::copy_file(kFixtures / "letter.docx", m_work / "documents" / "letter.docx",
                  fs::copy_options::overwrite_existing);
    const testing::Process_result wkl_mended =
        Run_tavrik(m_work, {"run", "--yes", "--set", "UseDictionary=USE_DIC_IN_OUT", "--set", "DataInput=documents"});
    ASSERT_EQ(wkl_mended.m_code, 0) << wkl_mended.m_err;
    EXPECT_THAT(wkl_mended.m_out, HasSubstr("documents read:     2 (4 texts)"));
    EXPECT_THAT(wkl_mended.m_out, HasSubstr("dictionary written: dictionaryV0002.dat"));
    EXPECT_THAT(wkl_mended.m_err, Not(HasSubstr("既に処理済み")));
}

}  // namespace
}  // namespace tavrik
