/*
 * Checks that Word and Excel documents listed in NameFile.txt become working files in
 * DirectoryFromTool, in the run's encoding and with one file per sheet. It also checks that an
 * unreadable document shows exactly one dialog and leaves no working file, and that other formats
 * go through an external office program. A last group checks Extract_document_texts against deep
 * nesting, oversized parts and cells outside the sheet. The fixture writes the hand-over file and
 * lists the working files that result.
 */
#include "converter/document_converter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/input/document_collection.h"
#include "foundation/run_log.h"
#include "platform/code_page.h"
#include "platform/platform.h"
#include "support/office_packages.h"
#include "support/run_world.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace fs = std::filesystem;

// What letter.docx and the sheets of book.xlsx hold (see tests/data/documents/make_fixtures.py).
const std::string kLetter =
    "吾輩は猫である。\r\n名前は\tまだ無い。\r\nどこで生れたか\r\n\r\n項目\t内容\r\n猫\t名無し\r\n黒い\r\n"
    "追加吾輩\r\nA B\r\n";
// An empty cell still adds its tab, so B1 empty gives "売上報告\t\t2024". An empty row 2 gives an
// empty line, and A3 empty gives "\t注記".
const std::string kSheet_cover = "売上報告\t\t2024\r\n\r\n\t注記\r\n";
const std::string kSheet_data = "東京\tTRUE\r\n合計\t12.5\r\n";

fs::path Fixture(const std::string& lk_name) {
    return fs::path(TAVRIK_TEST_DATA) / "documents" / lk_name;
}

// Works in a fresh folder with the run logs open; messages are recorded, never shown.
class DocumentConverterTest : public testing::Run_world {
protected:
    // NameFile.txt as the collection writes it, for a document in the test folder.
    void Hand_over(const std::string& lk_name_utf8, const std::string& lk_no_process) const {
        // The hand-over file has three CRLF-ended lines: the folder with a trailing "/", the
        // document name in CP932, and the process number. That number is copied into the working
        // file name, so "0007" gives "手紙.docx_0007.txt".
        m_folder.Write(kName_file_name_file, m_folder.Path().string() + "/\r\n" +
                                                 Utf8_to_cp932(lk_name_utf8) + "\r\n" + lk_no_process +
                                                 "\r\n");
    }
    void Copy_fixture(const std::string& lk_fixture, const std::string& lk_name_utf8) const {
        fs::copy_file(Fixture(lk_fixture), m_folder / lk_name_utf8);
    }
    // The working files written, by name (UTF-8).
    std::vector<std::string> Working_files() const {
        // The error code makes a missing DirectoryFromTool give an empty list instead of throwing.
        // Sorting makes ElementsAre independent of the order the directory lists its entries.
        std::vector<std::string> wkl_names;
        std::error_code wkl_ignored;
        for (const auto& wkl_entry : fs::directory_iterator(m_folder / kName_folder_from_tool, wkl_ignored)) {
            wkl_names.push_back(wkl_entry.path().filename().string());
        }
        std::sort(wkl_names.begin(), wkl_names.end());
        return wkl_names;
    }
    std::string Working(const std::string& lk_name_utf8) const {
        return m_folder.Read(std::string(kName_folder_from_tool) + "/" + lk_name_utf8);
    }
};

TEST_F(DocumentConverterTest, WordDocumentBecomesOneWorkingFileInTheRunsEncoding) {
    // UTF-16 little-endian with the FF FE mark: each code unit is written low byte first, so
    // U+5F7C becomes 7C 5F.
    std::string wkl_utf16 = "\xFF\xFE";
    for (const char16_t wkl_unit : Utf8_to_utf16(kLetter)) {
        wkl_utf16 += static_cast<char>(wkl_unit & 0xFF);
        wkl_utf16 += static_cast<char>(wkl_unit >> 8);
    }
    const struct {
        int m_code_char;
        std::string m_bytes;
    } wkl_cases[] = {
        {kCode_utf8, kLetter},
        {kCode_shift_jis, Utf8_to_cp932(kLetter)},
        {kCode_utf16, wkl_utf16},
    };
    // The Japanese name checks that the CP932 name in NameFile.txt is found and reused in the
    // UTF-8 working file name.
    Copy_fixture("letter.docx", "手紙.docx");
    Hand_over("手紙.docx", "0007");
    // One document is converted three times. Exactly one working file must remain each time, so
    // each conversion replaces the file of the same name left by the one before.
    for (const auto& wkl_case : wkl_cases) {
        EXPECT_TRUE(Convert_document(Parsed_command::kConvert_word, {wkl_case.m_code_char, ""}));
        EXPECT_THAT(Working_files(), ElementsAre("手紙.docx_0007.txt")) << wkl_case.m_code_char;
        EXPECT_EQ(Working("手紙.docx_0007.txt"), wkl_case.m_bytes) << wkl_case.m_code_char;
    }
    EXPECT_TRUE(m_dialogs.m_shown.empty());
    EXPECT_THAT(m_folder.Read("Log101.txt"),
                HasSubstr(" 作業ファイルを作成しました : DirectoryFromTool/手紙.docx_0007.txt"_sj));
}

// A sheet's working file name adds its position in the workbook after the process number: "0012"
// and sheet 1 give "book.xlsx_00121.txt".
TEST_F(DocumentConverterTest, EverySheetBecomesAWorkingFileInWorkbookOrder) {
    Copy_fixture("book.xlsx", "book.xlsx");
    Hand_over("book.xlsx", "0012");
    EXPECT_TRUE(Convert_document(Parsed_command::kConvert_excel, {kCode_utf8, ""}));

    EXPECT_THAT(Working_files(),
                ElementsAre("book.xlsx_00121.txt", "book.xlsx_00122.txt", "book.xlsx_00123.txt"));
    EXPECT_EQ(Working("book.xlsx_00121.txt"), kSheet_cover);
    EXPECT_EQ(Working("book.xlsx_00122.txt"), kSheet_data);
    // The empty third sheet still gets a file, with no bytes, because the workbook has other text.
    EXPECT_EQ(Working("book.xlsx_00123.txt"), "");
    EXPECT_TRUE(m_dialogs.m_shown.empty());
}

TEST_F(DocumentConverterTest, UnreadableDocumentIsNamedAndLeavesNoWorkingFile) {
    const struct {
        const char* m_fixture;
        const char* m_name;
        Parsed_command::Kind m_kind;
        const char* m_reason;
    } wkl_cases[] = {
        {"damaged.docx", "damaged.docx", Parsed_command::kConvert_word, "Not a zip archive"},
        // The first sheet reads well; nothing of the workbook may remain.
        {"broken_sheet.xlsx", "broken_sheet.xlsx", Parsed_command::kConvert_excel,
         "xl/worksheets/sheet2.xml"},
        {"letter.docx", "letter.xlsx", Parsed_command::kConvert_excel,
         "word/document.xml is not an Excel workbook"},
        // Well formed, but nothing to read: a run must not record it as read.
        {"blank_book.xlsx", "blank_book.xlsx", Parsed_command::kConvert_excel,
         "」 には読み取れる文字がありません（文字の入ったシートがありません）。"},
    };
    // The dialog list is cleared for each case, so exactly one dialog per document is required. It
    // must name the full path in 「」, give the reason, and tell the user to fix the document or
    // remove it from the folder.
    for (const auto& wkl_case : wkl_cases) {
        m_dialogs.m_shown.clear();
        Copy_fixture(wkl_case.m_fixture, wkl_case.m_name);
        Hand_over(wkl_case.m_name, "0001");
        EXPECT_FALSE(Convert_document(wkl_case.m_kind, {kCode_utf8, ""})) << wkl_case.m_name;

        // For broken_sheet.xlsx, this means the first sheet's file is not left behind either.
        EXPECT_TRUE(Working_files().empty()) << wkl_case.m_name;
        ASSERT_EQ(m_dialogs.m_shown.size(), 1u) << wkl_case.m_name;
        EXPECT_THAT(m_dialogs.m_shown[0].m_text,
                    AllOf(HasSubstr("「" + (m_folder / wkl_case.m_name).string() + "」"),
                          HasSubstr(wkl_case.m_reason),
                          HasSubstr("処理を中止しました。文書を直すか、処理対象のフォルダから外してから")))
            << wkl_case.m_name;
    }
    // The failures are also logged with the (I-W) mark and the function's name.
    EXPECT_THAT(m_folder.Read("Log101.txt"), HasSubstr("(I-W) Convert_document "));
}

// A stand-in for LibreOffice: writes its arguments one per line to args.txt, and unless told to fail
// puts letter.docx in the output folder under the document's name.
void Write_fake_office(const fs::path& lk_path, bool lk_sw_fail) {
    // The script writes every argument, one per line, to args.txt beside it. On success it takes
    // the value after --outdir and the base of the last argument, and copies letter.docx there
    // with the extension changed to .docx. For example, "a & b.doc" becomes "a & b.docx".
    std::ofstream wkl_script(lk_path);
    wkl_script << "#!/bin/sh\n"
               << "printf '%s\\n' \"$@\" > '" << (lk_path.parent_path() / "args.txt").string() << "'\n";
    if (lk_sw_fail) {
        wkl_script << "exit 1\n";
    } else {
        wkl_script
            << "out=''; prev=''; last=''\n"
            << "for a in \"$@\"; do [ \"$prev\" = --outdir ] && out=\"$a\"; prev=\"$a\"; last=\"$a\"; done\n"
            << "base=$(basename \"$last\")\n"
            << "cp '" << Fixture("letter.docx").string() << "' \"$out/${base%.*}.docx\"\n";
    }
    wkl_script.close();
    // owner_all includes execute permission, which the script needs to be run as a program.
    fs::permissions(lk_path, fs::perms::owner_all);
}

TEST_F(DocumentConverterTest, OtherFormatsGoThroughLibreOfficeWithTheNameAsOneArgument) {
    const fs::path wkl_office = m_folder / "office";
    Write_fake_office(wkl_office, false);
    m_folder.Write("a & b.doc", "old format");
    Hand_over("a & b.doc", "0003");
    // A name with a space and "&" checks that the path reaches the program as one argument, with
    // no shell splitting it.
    Convert_document(Parsed_command::kConvert_word, {kCode_utf8, wkl_office.string()});

    EXPECT_TRUE(m_dialogs.m_shown.empty());
    EXPECT_THAT(Working_files(), ElementsAre("a & b.doc_0003.txt"));
    EXPECT_EQ(Working("a & b.doc_0003.txt"), kLetter);
    const std::string wkl_args = m_folder.Read("args.txt");
    // Because the script copies letter.docx, the working file holds kLetter but keeps the original
    // "a & b.doc" name.
    EXPECT_THAT(wkl_args, AllOf(HasSubstr("--headless\n--norestore\n--convert-to\ndocx\n--outdir\n"),
                                HasSubstr("\n" + (m_folder / "a & b.doc").string() + "\n")));
    // The first argument must point the program at a user profile given as a file URL.
    EXPECT_TRUE(wkl_args.starts_with("-env:UserInstallation=file:///")) << wkl_args;
}

TEST_F(DocumentConverterTest, OtherFormatsWithoutAWorkingLibreOfficeAreNamedAndFail) {
    const fs::path wkl_failing = m_folder / "failing";
    Write_fake_office(wkl_failing, true);
    // A path that does not exist must be reported as the program not being found. A program that
    // exits with 1 must be reported as a conversion that failed. In both cases Convert_document
    // returns false.
    const struct {
        std::string m_office;
        const char* m_message;
    } wkl_cases[] = {
        {(m_folder / "not-installed").string(), "LibreOffice が必要ですが、見つかりません。"},
        {wkl_failing.string(), " を LibreOffice で変換できませんでした。"},
    };
    m_folder.Write("old.xls", "old format");
    Hand_over("old.xls", "0001");
    for (const auto& wkl_case : wkl_cases) {
        m_dialogs.m_shown.clear();
        EXPECT_FALSE(Convert_document(Parsed_command::kConvert_excel, {kCode_utf8, wkl_case.m_office}));
        EXPECT_TRUE(Working_files().empty()) << wkl_case.m_office;
        ASSERT_EQ(m_dialogs.m_shown.size(), 1u) << wkl_case.m_office;
        EXPECT_THAT(
            m_dialogs.m_shown[0].m_text,
            AllOf(HasSubstr("「" + (m_folder / "old.xls").string() + "」"), HasSubstr(wkl_case.m_message)));
    }
}

TEST_F(DocumentConverterTest, WorkingFileOfANameWithoutItsMarkStillSuitsTheCleanUp) {
    Copy_fixture("letter.docx", "MEMO.DOCX");
    Hand_over("MEMO.DOCX", "0001");
    Convert_document(Parsed_command::kConvert_word, {kCode_utf8, ""});

    // The upper-case ".DOCX" gets ".doc" added before the number, and the test requires that this
    // name still parses as process 1, sheet 0. Delete_file on DirectoryFromTool must return 2 and
    // empty it.
    EXPECT_THAT(Working_files(), ElementsAre("MEMO.DOCX.doc_0001.txt"));
    int wkl_no_process = 0;
    int wkl_no_sheet = -1;
    Separate_no_process_no_sheet("DirectoryFromTool/MEMO.DOCX.doc_0001.txt", wkl_no_process, wkl_no_sheet);
    EXPECT_EQ(wkl_no_process, 1);
    EXPECT_EQ(wkl_no_sheet, 0);
    EXPECT_EQ(Delete_file(kName_folder_from_tool), 2);
    EXPECT_TRUE(Working_files().empty());
}

TEST_F(DocumentConverterTest, DeeplyNestedXmlIsReadWithoutRunningOutOfStack) {
    // 300,000 levels take a few kilobytes packed; a walk that recursed per level overflowed the stack.
    constexpr int kDepth = 300000;
    testing::Write_package(
        m_folder / "nested.docx",
        testing::Word_parts(
            "<w:p><w:r><w:t>前</w:t></w:r></w:p>" +
            testing::Nested("w:sdt", "<w:p><w:r><w:t>奥</w:t></w:r></w:p>", kDepth) + "<w:tbl>" +
            testing::Nested("w:customXml", "<w:tr><w:tc><w:p><w:r><w:t>表</w:t></w:r></w:p></w:tc></w:tr>",
                            kDepth) +
            "</w:tbl>"));
    const std::vector<testing::Package_part> wkl_book =
        testing::Excel_parts("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is>" +
                             testing::Nested("r", "<t>深い</t>", kDepth) + "</is></c></row>");
    testing::Write_package(m_folder / "nested.xlsx", wkl_book);

    std::vector<std::u16string> wkl_texts;
    // The bool selects Word (true) or Excel (false). The expected texts show that every Word
    // paragraph ends in "\n", however deep it is nested.
    ASSERT_TRUE(
        Extract_document_texts((m_folder / "nested.docx").string(), true, {kCode_utf8, ""}, wkl_texts));
    EXPECT_THAT(wkl_texts, ElementsAre(u"前\n奥\n表\n"));
    wkl_texts.clear();
    ASSERT_TRUE(
        Extract_document_texts((m_folder / "nested.xlsx").string(), false, {kCode_utf8, ""}, wkl_texts));
    EXPECT_THAT(wkl_texts, ElementsAre(u"深い\n"));
    EXPECT_TRUE(m_dialogs.m_shown.empty());
}

TEST_F(DocumentConverterTest, PartOutOfProportionToItsPackingIsRefusedUnread) {
    // 300 MB of blanks packed into some 300 KB: more than 100 times its packed size and more than 256 MB.
    const testing::Package_part wkl_bomb = testing::Repeated_part("word/document.xml", ' ', 300);
    testing::Write_package(m_folder / "bomb.docx",
                           {testing::Main_relationship("word/document.xml"), wkl_bomb});
    // The same with headers that tell 1000 bytes: unpacking stops where the told size is passed.
    testing::Write_package(m_folder / "told.docx",
                           {testing::Main_relationship("word/document.xml"), wkl_bomb}, 1000);
    // 268435456 is 256 × 1024 × 1024. bomb.docx is refused because the part is over 100 times its
    // packed size and over that limit. told.docx is refused as soon as unpacking passes the 1000
    // bytes its header states.
    const struct {
        const char* m_name;
        std::vector<std::string> m_texts;
    } wkl_cases[] = {
        {"bomb.docx",
         {"word/document.xml は展開すると 268435456 バイトを超え", "100 倍と 256 MB をともに超えます"}},
        {"told.docx",
         {"ファイルが壊れているか",
          "word/document.xml unpacks to more than the 1000 bytes its header tells"}},
    };
    for (const auto& wkl_case : wkl_cases) {
        m_dialogs.m_shown.clear();
        std::vector<std::u16string> wkl_texts;
        EXPECT_FALSE(
            Extract_document_texts((m_folder / wkl_case.m_name).string(), true, {kCode_utf8, ""}, wkl_texts));
        ASSERT_EQ(m_dialogs.m_shown.size(), 1u) << wkl_case.m_name;
        EXPECT_THAT(m_dialogs.m_shown[0].m_text,
                    HasSubstr("「" + (m_folder / wkl_case.m_name).string() + "」 を読み取れません。"));
        for (const std::string& wkl_text : wkl_case.m_texts)
            EXPECT_THAT(m_dialogs.m_shown[0].m_text, HasSubstr(wkl_text)) << wkl_case.m_name;
    }
}

TEST_F(DocumentConverterTest, CellsBeyondTheSheetsLimitsAreADamagedWorkbook) {
    const auto Cell = [](const std::string& lk_reference) {
        return "<c r=\"" + lk_reference + "\" t=\"inlineStr\"><is><t>x</t></is></c>";
    };
    // XFD (column 16384) and row 1048576 are the last ones allowed and must read. One step past
    // either, a 24-letter column, row 0, and 9223372036854775807 (the largest signed 64-bit value)
    // must each fail, naming the cell or row.
    const struct {
        const char* m_case;
        std::string m_rows;
        const char* m_reason;  // empty: read
    } wkl_cases[] = {
        {"last column", "<row r=\"1\">" + Cell("A1") + Cell("XFD1") + "</row>", ""},
        {"last row", "<row r=\"1048576\">" + Cell("A1048576") + "</row>", ""},
        {"column past the last", "<row r=\"1\">" + Cell("A1") + Cell("XFE1") + "</row>", "XFE1"},
        {"column far past the last", "<row r=\"1\">" + Cell("AAAAAAAAAAAAAAAAAAAAAAAA1") + "</row>",
         "AAAAAAAAAAAAAAAAAAAAAAAA1"},
        {"row past the last", "<row r=\"1048577\">" + Cell("A1048577") + "</row>", "1048577"},
        {"row near 2^63",
         "<row r=\"1\">" + Cell("A1") + "</row><row r=\"9223372036854775807\">" + Cell("B2") + "</row>",
         "9223372036854775807"},
        {"row number 0", "<row r=\"0\">" + Cell("A1") + "</row>", "0"},
    };
    for (const auto& wkl_case : wkl_cases) {
        m_dialogs.m_shown.clear();
        testing::Write_package(m_folder / "sheet.xlsx", testing::Excel_parts(wkl_case.m_rows));
        std::vector<std::u16string> wkl_texts;
        const bool wkl_sw_read =
            Extract_document_texts((m_folder / "sheet.xlsx").string(), false, {kCode_utf8, ""}, wkl_texts);
        if (std::string(wkl_case.m_reason).empty()) {
            EXPECT_TRUE(wkl_sw_read) << wkl_case.m_case;
            EXPECT_TRUE(m_dialogs.m_shown.empty()) << wkl_case.m_case;
            continue;
        }
        EXPECT_FALSE(wkl_sw_read) << wkl_case.m_case;
        ASSERT_EQ(m_dialogs.m_shown.size(), 1u) << wkl_case.m_case;
        EXPECT_THAT(m_dialogs.m_shown[0].m_text,
                    AllOf(HasSubstr("sheet.xlsx」 を読み取れません。"), HasSubstr(wkl_case.m_reason)))
            << wkl_case.m_case;
    }
}

TEST_F(DocumentConverterTest, RowsOutOfOrderAddNoEmptyLinesBeforeTheFurthestRow) {
    // Every return to row 1 and jump to row 100000 added its hundred thousand empty lines again.
    std::string wkl_rows;
    // 50 pairs of row 1 then row 100000 make 100 rows that jump back and forth.
    for (int wkl_i = 0; wkl_i < 50; ++wkl_i) {
        wkl_rows +=
            "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"100000\"><c "
            "r=\"A100000\"><v>2</v></c></row>";
    }
    testing::Write_package(m_folder / "jumps.xlsx", testing::Excel_parts(wkl_rows));
    std::vector<std::u16string> wkl_texts;
    ASSERT_TRUE(
        Extract_document_texts((m_folder / "jumps.xlsx").string(), false, {kCode_utf8, ""}, wkl_texts));
    // All rows of the one sheet form one text. Rows 2 to 99999 count once, so 100 + 99998 = 100098
    // newlines are expected.
    ASSERT_EQ(wkl_texts.size(), 1u);
    // A line each of the hundred rows, and the empty lines between row 1 and row 100000 once.
    EXPECT_EQ(std::count(wkl_texts[0].begin(), wkl_texts[0].end(), u'\n'), 100 + (100000 - 2));
}

}  // namespace
}  // namespace tavrik
