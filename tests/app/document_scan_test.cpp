/*
 * Tests the document scan. Find_key_in_context finds a key in UTF-16 text and gives each
 * occurrence its line number and up to a given number of characters of context on each side.
 * Read_scan_text decodes a text file with the run's input code, or reads one sheet of a workbook.
 * Scan data is written to a hand-over file and read back. Each failed read shows one box through
 * the fixture's scripted dialogs.
 */
#include "app/document_scan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "foundation/text_file.h"
#include "platform/code_page.h"

namespace tavrik {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Each hit as "line|left|right" in UTF-8.
std::vector<std::string> Hits(std::u16string_view lk_text, std::u16string_view lk_key, int lk_context) {
    // Turns each hit into "line|left|right" in UTF-8, so that a whole list of hits can be compared
    // in one matcher.
    std::vector<std::string> wkl_hits;
    for (const Scan_hit& wkl_hit : Find_key_in_context(lk_text, lk_key, lk_context)) {
        wkl_hits.push_back(std::to_string(wkl_hit.m_no_line) + "|" + Utf16_to_utf8(wkl_hit.m_left) + "|" +
                           Utf16_to_utf8(wkl_hit.m_right));
    }
    return wkl_hits;
}

TEST(DocumentScanTest, OccurrencesWithTheirLineAndContext) {
    // Context cut at the text's ends, line ends shown on one line, occurrences not overlapping.
    EXPECT_THAT(Hits(u"前のブレーキ\n後ろのブレーキ。", u"ブレーキ", 3),
                ElementsAre("1|前の|↵後ろ", "2|後ろの|。"));
    // In "あああ" the key "ああ" is found once, at index 0, with "あ" to its right. The overlapping
    // match at index 1 is not counted.
    EXPECT_THAT(Hits(u"あああ", u"ああ", 5), ElementsAre("1||あ"));
    EXPECT_THAT(Hits(u"a\n\nb\nkey", u"key", 0), ElementsAre("4||"));
    // An empty key gives no hits at all.
    EXPECT_THAT(Hits(u"text", u"", 3), IsEmpty());
    EXPECT_THAT(Hits(u"text", u"none", 3), IsEmpty());
    const std::vector<Scan_hit> wkl_hits = Find_key_in_context(u"前のブレーキ", u"ブレーキ", 30);
    ASSERT_EQ(wkl_hits.size(), 1u);
    // m_position is the key's UTF-16 index: "前の" is two units, so the key starts at 2.
    EXPECT_EQ(wkl_hits[0].m_position, 2u);
    // The line number is padded to a width of 5, and the key is shown in brackets after its left
    // context.
    EXPECT_EQ(Line_of_hit(wkl_hits[0], u"ブレーキ"), "(行     1) 前の【ブレーキ】");
}

TEST(DocumentScanTest, KeyEndsAtItsFirstLineFeed) {
    EXPECT_EQ(Key_for_scan(u"前の\n後ろ"), u"前の");
    EXPECT_EQ(Key_for_scan(u"前の"), u"前の");
}

class DocumentScanFileTest : public testing::App_test {};

TEST_F(DocumentScanFileTest, TextDocumentIsDecodedWithTheRunsInputCode) {
    m_folder.Write("utf8.txt", "一行目\r\n二行目の鍵\r\n");
    m_folder.Write("sjis.txt", Utf8_to_cp932("鍵\r\n"));
    std::u16string wkl_text;
    // Text files take sheet 0, and CR LF comes back as LF.
    ASSERT_TRUE(Read_scan_text("utf8.txt", 0, kCode_utf8, wkl_text));
    EXPECT_EQ(wkl_text, u"一行目\n二行目の鍵\n");
    // The same call decodes Shift JIS bytes when it is given kCode_shift_jis.
    ASSERT_TRUE(Read_scan_text("sjis.txt", 0, kCode_shift_jis, wkl_text));
    EXPECT_EQ(wkl_text, u"鍵\n");
    EXPECT_THAT(m_dialogs.m_shown, IsEmpty());
}

TEST_F(DocumentScanFileTest, OneSheetOfAWorkbook) {
    std::filesystem::copy_file(std::filesystem::path(TAVRIK_TEST_DATA) / "documents" / "book.xlsx",
                               m_folder.Path() / "book.xlsx");
    std::u16string wkl_text;
    // Sheet 2 is read as cells joined by tabs, with each row ending in LF. A boolean cell comes
    // out as TRUE and a number as 12.5.
    ASSERT_TRUE(Read_scan_text("book.xlsx", 2, kCode_utf8, wkl_text));
    EXPECT_EQ(wkl_text, u"東京\tTRUE\n合計\t12.5\n");
    // In the context, a tab is shown as a space and a line feed as ↵, so the hit stays on one
    // line.
    EXPECT_THAT(Hits(wkl_text, u"合計", 30), ElementsAre("2|東京 TRUE↵| 12.5↵"));
    // Asking for a sheet the workbook lacks returns false and shows a message naming the sheet
    // number.
    EXPECT_FALSE(Read_scan_text("book.xlsx", 4, kCode_utf8, wkl_text));
    ASSERT_EQ(m_dialogs.m_shown.size(), 1u);
    EXPECT_THAT(m_dialogs.m_shown[0].m_text, HasSubstr("シート 4 がありません"));
}

TEST_F(DocumentScanFileTest, MissingOrDamagedDocumentIsAMessage) {
    std::filesystem::copy_file(std::filesystem::path(TAVRIK_TEST_DATA) / "documents" / "damaged.docx",
                               m_folder.Path() / "damaged.docx");
    std::u16string wkl_text;
    EXPECT_FALSE(Read_scan_text("gone.txt", 0, kCode_utf8, wkl_text));
    // A missing file and an unreadable document each return false and show one box, so there are
    // two boxes in all.
    EXPECT_FALSE(Read_scan_text("damaged.docx", 0, kCode_utf8, wkl_text));
    ASSERT_EQ(m_dialogs.m_shown.size(), 2u);
    EXPECT_THAT(m_dialogs.m_shown[0].m_text,
                HasSubstr("gone.txt」 選択されたFileが消されたか、移動されています"));
    EXPECT_THAT(m_dialogs.m_shown[1].m_text, HasSubstr("damaged.docx」 を読み取れません"));
}

TEST_F(DocumentScanFileTest, HandOverFileReadsBackAsWritten) {
    // The sheet number and the code page 932 key survive a write followed by a read of the
    // hand-over file.
    Write_scan_data(Scan_data{"book.xlsx", 3, Utf8_to_cp932("合計")});
    Scan_data wkl_data;
    ASSERT_TRUE(Read_scan_data(wkl_data));
    EXPECT_EQ(wkl_data.m_name_file, "book.xlsx");
    EXPECT_EQ(wkl_data.m_no_sheet, 3);
    EXPECT_EQ(wkl_data.m_key, Utf8_to_cp932("合計"));
    // A sheet line that is not a number makes the read fail. A missing hand-over file fails too,
    // and each failure shows a box.
    m_folder.Write(kName_file_scan_data, "book.xlsx\r\nthree\r\nkey\r\n");
    EXPECT_FALSE(Read_scan_data(wkl_data));
    std::filesystem::remove(kName_file_scan_data);
    EXPECT_FALSE(Read_scan_data(wkl_data));
    EXPECT_EQ(m_dialogs.m_shown.size(), 2u);
}

}  // namespace
}  // namespace tavrik
