// Word and Excel documents in the folder a user names: converted by the built-in converter, counted like
// text, recorded as processed only when their text was read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/code_page.h"
#include "support/office_packages.h"
#include "support/run_tavrik.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::Read_file;
using testing::Run_tavrik;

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
    EXPECT_THAT(wkl_stream,
                HasSubstr("売上報告\\t\\t2024\\n\\n\\t注記\\n\\f東京\\tTRUE\\n合計\\t12.5\\n\\f\\f"));
    const std::string wkl_log = Read_file(m_work / "Log101.txt");
    for (const char* wkl_sheet : {"book.xlsx_00011.txt", "book.xlsx_00012.txt", "book.xlsx_00013.txt"}) {
        EXPECT_THAT(wkl_log, HasSubstr(wkl_sheet));
    }

    const testing::Process_result wkl_second = Run_tavrik(
        m_work, {"run", "--yes", "--set", "UseDictionary=USE_DIC_IN_OUT", "--set", "DataInput=documents"});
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
    const testing::Process_result wkl_failed = Run_tavrik(
        m_work, {"run", "--yes", "--set", "UseDictionary=USE_DIC_IN_OUT", "--set", "DataInput=documents"});
    EXPECT_EQ(wkl_failed.m_code, 1);
    EXPECT_THAT(wkl_failed.m_err, HasSubstr("letter.docx」 を読み取れません。"));
    EXPECT_THAT(wkl_failed.m_err, HasSubstr("もう一度実行してください。"));
    EXPECT_EQ(Read_file(m_work / "ini.ini"), wkl_ini);
    EXPECT_EQ(Read_file(m_work / "dictionaryV0001.dat"), wkl_dictionary);
    EXPECT_FALSE(fs::exists(m_work / "dictionaryV0002.dat"));

    // Mended, the same documents are read: nothing of them was recorded by the failed run.
    fs::copy_file(kFixtures / "letter.docx", m_work / "documents" / "letter.docx",
                  fs::copy_options::overwrite_existing);
    const testing::Process_result wkl_mended = Run_tavrik(
        m_work, {"run", "--yes", "--set", "UseDictionary=USE_DIC_IN_OUT", "--set", "DataInput=documents"});
    ASSERT_EQ(wkl_mended.m_code, 0) << wkl_mended.m_err;
    EXPECT_THAT(wkl_mended.m_out, HasSubstr("documents read:     2 (4 texts)"));
    EXPECT_THAT(wkl_mended.m_out, HasSubstr("dictionary written: dictionaryV0002.dat"));
    EXPECT_THAT(wkl_mended.m_err, Not(HasSubstr("既に処理済み")));
}

// Packages made to hurt the reader, each alone in the documents of a fresh folder: deep nesting is read, the
// others are named and the run stops before anything is recorded.
TEST(HostileOfficeDocumentsTest, DeepNestingIsReadAndBombsAndCellsPastTheSheetAreRefusedByName) {
    const std::string wkl_nested =
        testing::Nested("w:sdt", "<w:p><w:r><w:t>入れ子の奥</w:t></w:r></w:p>", 300000);
    const auto Inline_cell = [](const std::string& lk_reference) {
        return "<c r=\"" + lk_reference + "\" t=\"inlineStr\"><is><t>値</t></is></c>";
    };
    const struct {
        const char* m_name;
        std::vector<testing::Package_part> m_parts;
        int m_code;
        std::vector<std::string> m_texts;  // on stderr, or on stdout for a run that went through
    } wkl_cases[] = {
        {"nested.docx", testing::Word_parts(wkl_nested), 0, {"documents read:     1 (1 texts)"}},
        {"bomb.docx",
         {testing::Main_relationship("word/document.xml"),
          testing::Repeated_part("word/document.xml", ' ', 300)},
         1,
         {"bomb.docx」 を読み取れません。", "100 倍と 256 MB をともに超えます"}},
        {"far_right.xlsx",
         testing::Excel_parts("<row r=\"1\">" + Inline_cell("A1") + Inline_cell("XFE1") + "</row>"),
         1,
         {"far_right.xlsx」 を読み取れません。", "cell XFE1 of row 1 lies past the last column XFD"}},
        {"far_down.xlsx",
         testing::Excel_parts("<row r=\"9223372036854775807\">" + Inline_cell("A1") + "</row>"),
         1,
         {"far_down.xlsx」 を読み取れません。", "row 9223372036854775807 is outside rows 1 to 1048576"}},
    };
    for (const auto& wkl_case : wkl_cases) {
        testing::Temp_folder wkl_temp;
        ASSERT_EQ(Run_tavrik(wkl_temp.Path(), {"init", "work"}).m_code, 0);
        const fs::path wkl_work = wkl_temp / "work";
        testing::Write_package(wkl_work / "documents" / wkl_case.m_name, wkl_case.m_parts);
        const testing::Process_result wkl_result = Run_tavrik(wkl_work, {"run", "--yes"});
        EXPECT_EQ(wkl_result.m_code, wkl_case.m_code) << wkl_case.m_name << wkl_result.m_err;
        for (const std::string& wkl_text : wkl_case.m_texts) {
            EXPECT_THAT(wkl_case.m_code == 0 ? wkl_result.m_out : wkl_result.m_err, HasSubstr(wkl_text))
                << wkl_case.m_name;
        }
        EXPECT_EQ(fs::exists(wkl_work / "dictionaryV0001.dat"), wkl_case.m_code == 0) << wkl_case.m_name;
    }
}

}  // namespace
}  // namespace tavrik
