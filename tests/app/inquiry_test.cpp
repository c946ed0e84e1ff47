/*
 * Tests the inquiry logic over tables that a small run leaves behind. String_search finds a key
 * and lists its derived (hasei) and contained (ganyu) strings. Document_counts counts a word per
 * document and hands a scan over to a macro document. Link_chain grows a chain of words forward or
 * backward from one word. InquiryTest reads the documents into a Bound_state, whose tables these
 * classes read and whose dialogs and launcher record the boxes and commands. Screen lines are in
 * code page 932, so expected UTF-8 text goes through Sj or Cp932_to_utf8, and the list files are
 * written in the fixture's fresh current folder.
 */
#include "app/inquiry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/bound_state.h"
#include "platform/code_page.h"
#include "support/inquiry_tables.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Reads the file as binary, so CR LF line ends reach the comparison unchanged.
std::string Read_file(const std::string& lk_name) {
    std::ifstream wkl_in(lk_name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(wkl_in), {});
}

// UTF-8 lines as the screens hold them (code page 932).
std::vector<std::string> Sj(std::initializer_list<const char*> lk_lines) {
    std::vector<std::string> wkl_lines;
    // Converts each line to code page 932, the form String_search and Link_chain give their lines
    // in.
    for (const char* wkl_line : lk_lines) wkl_lines.push_back(Utf8_to_cp932(wkl_line));
    return wkl_lines;
}

// The tables a run over small documents leaves (Read_bound_documents), and the values of the main screen.
class InquiryTest : public ::testing::Test {
protected:
    InquiryTest() : m_in_folder(m_folder.Path()) {}

    void Read(const std::vector<std::u16string>& lk_documents) {
        // The run must return 2 before its tables are used. The ASSERT stops the test there if the
        // read fails.
        ASSERT_EQ(testing::Read_bound_documents(m_state, lk_documents), 2);
    }

    Inquiry_values Values(int lk_sw_out_kind = 1, int lk_join = 1, int lk_limit_bind = 1) const {
        // The arguments are the output kind (2 is cumulative), the join count for contained
        // strings, and the bind limit, each defaulting to 1.
        return testing::Make_test_values(lk_sw_out_kind, lk_join, lk_limit_bind);
    }

    std::vector<std::string> Messages() const {
        std::vector<std::string> wkl_texts;
        // Only the message texts are collected, in the order the boxes were shown.
        for (const Message_box& wkl_box : m_state.m_dialogs.m_shown) wkl_texts.push_back(wkl_box.m_text);
        return wkl_texts;
    }

    testing::Temp_folder m_folder;
    testing::Current_folder_guard m_in_folder;
    Bound_state m_state;
};

// 山 stands alone once and begins the bound strings 山川, 山川海 and 山空; 海山 is never bound.
const std::vector<std::u16string> kMountains = {u"山川海 山空 山"};

// "川海" is not found even though it is bound text, because its prefix "川" is never a word of its
// own. The empty key is not found either.
TEST_F(InquiryTest, KeyIsFoundOnlyWhenEveryPrefixIsAWord) {
    Read(kMountains);
    struct Case {
        const char* m_key;
        bool m_sw_found;
        int m_len_key;
    };
    for (const Case& wkl_case : {Case{"山", true, 1}, Case{"山川", true, 2}, Case{"山川海", true, 3},
                                 Case{"海山", false, 0}, Case{"川海", false, 0}, Case{"", false, 0}}) {
        SCOPED_TRACE(wkl_case.m_key);
        m_state.m_dialogs.m_shown.clear();
        String_search wkl_search(m_state.m_tables, Values());
        // Search returns 2 for a found key and a missing key alike; whether the key was found is
        // told by m_no_word being nonzero.
        EXPECT_EQ(wkl_search.Search(Utf8_to_cp932(wkl_case.m_key)), 2);
        EXPECT_EQ(wkl_search.m_no_word != 0, wkl_case.m_sw_found);
        EXPECT_EQ(wkl_search.m_len_key, wkl_case.m_len_key);
        EXPECT_EQ(wkl_search.Sw_show_key_count(), wkl_case.m_sw_found);
        if (wkl_case.m_sw_found) {
            EXPECT_THAT(Messages(), IsEmpty());
        } else {
            EXPECT_THAT(Messages(), ElementsAre(" 検索Keyは見つかりませんでした"));
            EXPECT_THAT(wkl_search.Lines_hasei(), IsEmpty());
            EXPECT_THAT(wkl_search.Lines_ganyu(), IsEmpty());
        }
    }
}

TEST_F(InquiryTest, BothListsAreSortedByTextNotByWalk) {
    Read(kMountains);
    // Output kind 2 shows four count columns: cumulative and this run, for the string and for its
    // _2 counts.
    String_search wkl_search(m_state.m_tables, Values(2));
    wkl_search.Search(Utf8_to_cp932("山"));
    // The walk meets 山川海 (through 山川) before 山空; 空 (8B F3) sorts before 川 (90 EC). 山川 itself is
    // never the longest string at a place, so it is no derived string, and the key is not its own
    // contained string.
    const std::vector<int> wkl_walked = {m_state.Key(u"山川海"), m_state.Key(u"山空")};
    // The number lists keep the order of the walk. Only the text lines below are sorted, by their
    // code page 932 bytes.
    EXPECT_EQ(wkl_search.m_list_no_hasei, wkl_walked);
    EXPECT_EQ(wkl_search.m_list_no_ganyu, wkl_walked);
    EXPECT_EQ(wkl_search.Lines_hasei(), Sj({"(1) (1) (1) (1)  山空", "(1) (1) (1) (1)  山川海"}));
    EXPECT_EQ(wkl_search.Lines_ganyu(), Sj({"(1) (1) (1) (1)  山空", "(1) (1) (1) (1)  山川海"}));
    EXPECT_TRUE(wkl_search.Sw_show_hasei_count());
    EXPECT_TRUE(wkl_search.Sw_show_link());
}

// Kind 1 shows only this run's counts, and kind 2 adds the cumulative ones. A join count of 2
// drops the _2 columns from the contained header alone, while the derived header and rows stay as
// they are.
TEST_F(InquiryTest, OutputKindOneLeavesTheCumulativeColumnsOut) {
    Read(kMountains);
    struct Case {
        int m_sw_out_kind;
        int m_join;
        const char* m_header_hasei;
        const char* m_header_ganyu;
        const char* m_line_hasei;
        const char* m_file;
    };
    const Case wkl_cases[] = {
        {1, 1, "(頻度今回)(頻度今回_2)       文字列", "(頻度今回)(頻度今回_2)       文字列", "(1) (1)  山空",
         "1 \t1 \t山空\n"},
        {2, 1, "(頻度累計)(頻度今回)(頻度累計_2)(頻度今回_2)       文字列",
         "(頻度累計)(頻度今回)(頻度累計_2)(頻度今回_2)       文字列", "(1) (1) (1) (1)  山空",
         "1 \t1 \t1 \t1 \t山空\n"},
        {1, 2, "(頻度今回)(頻度今回_2)       文字列", "(頻度今回)       文字列", "(1) (1)  山空",
         "1 \t1 \t山空\n"},
        {2, 2, "(頻度累計)(頻度今回)(頻度累計_2)(頻度今回_2)       文字列",
         "(頻度累計)(頻度今回)       文字列", "(1) (1) (1) (1)  山空", "1 \t1 \t1 \t1 \t山空\n"},
    };
    for (const Case& wkl_case : wkl_cases) {
        SCOPED_TRACE(::testing::Message()
                     << "kind " << wkl_case.m_sw_out_kind << " join " << wkl_case.m_join);
        String_search wkl_search(m_state.m_tables, Values(wkl_case.m_sw_out_kind, wkl_case.m_join));
        wkl_search.Search(Utf8_to_cp932("山"));
        EXPECT_EQ(wkl_search.Sw_cumulative(), wkl_case.m_sw_out_kind == 2);
        EXPECT_EQ(Cp932_to_utf8(wkl_search.Header_hasei()), wkl_case.m_header_hasei);
        EXPECT_EQ(Cp932_to_utf8(wkl_search.Header_ganyu()), wkl_case.m_header_ganyu);
        EXPECT_EQ(Cp932_to_utf8(wkl_search.Lines_hasei().front()), wkl_case.m_line_hasei);
        std::ostringstream wkl_file;
        // Write_ListCtl writes the title with 25 spaces before it and 37 after, then the time
        // text, the file name and the key, a blank line, and then one tab-separated row per
        // record.
        wkl_search.Write_ListCtl(wkl_file, "派生文字列 List (検索対象)"_sj, {wkl_search.m_list_hasei.front()},
                                 "2024/01/02 03:04:05");
        EXPECT_EQ(Cp932_to_utf8(wkl_file.str()),
                  std::string(25, ' ') + "派生文字列 List (検索対象)" + std::string(37, ' ') +
                      "2024/01/02 03:04:05\n   ファイル　名 :  dic.dat\n   検索　文字列 :  山\n\n" +
                      wkl_case.m_file);
    }
}

TEST_F(InquiryTest, JoinedRunsStandInTheContainedListUpToTheJoinCount) {
    Read(kMountains);
    // The runs of the one segment: 山川海 山空, 山川海 山空 山, 山空 山. A contained string with runs of its
    // own is shown as its runs, each followed up to the join count or its end.
    String_search wkl_join_2(m_state.m_tables, Values(1, 2));
    wkl_join_2.Search(Utf8_to_cp932("山"));
    // With join 2, each run is cut to two words, giving "山空 山" and "山川海 山空". They are sorted by
    // bytes, and the link button is hidden.
    EXPECT_EQ(wkl_join_2.Lines_ganyu(), Sj({"(1)  山空 山", "(1)  山川海 山空"}));
    EXPECT_FALSE(wkl_join_2.Sw_show_link());
    String_search wkl_join_3(m_state.m_tables, Values(1, 3));
    wkl_join_3.Search(Utf8_to_cp932("山"));
    // With join 3, the longest run "山川海 山空 山" is shown whole, because it has only three words.
    EXPECT_EQ(wkl_join_3.Lines_ganyu(), Sj({"(1)  山空 山", "(1)  山川海 山空 山"}));
}

TEST_F(InquiryTest, BindLimitAboveOneAddsTheNotShownLineAlsoAfterAKeyNotFound) {
    Read(kMountains);
    // A bind limit of 2 adds the not-shown line at the end of both lists, after a found key and
    // after a missing one.
    String_search wkl_search(m_state.m_tables, Values(1, 1, 2));
    const std::string wkl_line = " ****  文字列Bind頻度下限値  : 1 でない為　非表示　****"_sj;
    for (const char* wkl_key : {"山", "海山"}) {
        SCOPED_TRACE(wkl_key);
        wkl_search.Search(Utf8_to_cp932(wkl_key));
        EXPECT_EQ(wkl_search.Lines_hasei().back(), wkl_line);
        EXPECT_EQ(wkl_search.Lines_ganyu().back(), wkl_line);
    }
    // After the missing key, the contained list holds only that line.
    EXPECT_THAT(wkl_search.Lines_ganyu(), ElementsAre(wkl_line));
}

TEST_F(InquiryTest, JoinCountOutOfRangeRefusesTheSearch) {
    Read(kMountains);
    // 0, -1 and 4 fall outside the accepted join counts 1 to 3.
    for (const int wkl_join : {0, -1, 4}) {
        SCOPED_TRACE(wkl_join);
        m_state.m_dialogs.m_shown.clear();
        String_search wkl_search(m_state.m_tables, Values(1, 1));
        wkl_search.Search(Utf8_to_cp932("山"));
        // Edit_values changes the values after construction, and the next Search checks them
        // first.
        wkl_search.Edit_values().m_limit_display_string_kugiri = wkl_join;
        // The results of the search before stay; nothing ends the process.
        EXPECT_EQ(wkl_search.Search(Utf8_to_cp932("山川")), 1);
        // The refused search leaves the earlier key's word in place.
        EXPECT_EQ(wkl_search.m_no_word, m_state.Key(u"山"));
        EXPECT_THAT(
            Messages(),
            ElementsAre(
                "設定 Main 画面　の　含有文字列　結合表示数 が　0　又　は上限値を超えて指定されています:  "
                "入力値:  " +
                std::to_string(wkl_join) + "   上限値　:  3 "));
    }
}

TEST_F(InquiryTest, KeyReplacementShowsTheReplacementAndEscapedLineEnds) {
    Read({u"山\n川 山"});
    String_search wkl_search(m_state.m_tables, Values());
    wkl_search.Search(Utf8_to_cp932("山"));
    // A contained string here spans a line feed, and by default it is shown as it is.
    EXPECT_EQ(wkl_search.Lines_ganyu(), Sj({"(1) (1)  山\n川"}));
    wkl_search.Set_sw_replace(1);
    // With switch 1, the key is shown as "*" and the line feed as the two characters \n.
    EXPECT_EQ(wkl_search.Lines_ganyu(), Sj({"(1) (1)  *\\n川"}));
    std::ostringstream wkl_file;
    wkl_search.Write_ListCtl(wkl_file, "t", wkl_search.m_list_ganyu, "d");
    // The file gets the same replacement text as the screen.
    EXPECT_THAT(wkl_file.str(), ::testing::EndsWith("1 \t1 \t*\\n"_sj + "川\n"_sj));
    // A new search puts the switch back.
    wkl_search.Search(Utf8_to_cp932("山"));
    // Each new Search sets the switch back to 2, so lines show the plain text again.
    EXPECT_EQ(wkl_search.m_sw_replace, 2);
    EXPECT_EQ(wkl_search.Lines_ganyu(), Sj({"(1) (1)  山\n川"}));
}

TEST_F(InquiryTest, NotepadAfterAKeyNotFoundWritesNoRecordOfTheSearchBefore) {
    Read(kMountains);
    String_search wkl_search(m_state.m_tables, Values());
    wkl_search.Search(Utf8_to_cp932("山"));
    wkl_search.Write_hasei();
    // Write_hasei writes WordHaseiList.txt with CR LF line ends and opens it in Notepad.
    EXPECT_THAT(Cp932_to_utf8(Read_file(kName_file_hasei)), ::testing::EndsWith("1 \t1 \t山川海\r\n"));
    wkl_search.Search(Utf8_to_cp932("海山"));
    wkl_search.Write_hasei();
    wkl_search.Write_ganyu();
    // After a key that is not found, the file holds only the heading with the new key. No rows
    // from the earlier search are written.
    EXPECT_THAT(Cp932_to_utf8(Read_file(kName_file_hasei)),
                ::testing::EndsWith("   検索　文字列 :  海山\r\n\r\n"));
    EXPECT_THAT(Cp932_to_utf8(Read_file(kName_file_ganyu)),
                ::testing::EndsWith("   検索　文字列 :  海山\r\n\r\n"));
    // Each write launches Notepad once, so the three writes give three commands.
    EXPECT_THAT(m_state.m_launcher.m_commands,
                ElementsAre("start notepad.exe WordHaseiList.txt", "start notepad.exe WordHaseiList.txt",
                            "start notepad.exe WordGanyuList.txt"));
}

// ---- per-document counts ------------------------------------------------------------------------------

class DocumentCountsTest : public InquiryTest {
protected:
    // Builds counts over the run's tables and the document list. The key is passed both as a word
    // number, found through m_state.Key, and as code page 932 text.
    Document_counts Counts(const char* lk_key) {
        return Document_counts(Inquiry_source{m_state.m_tables, m_files},
                               m_state.Key(To_wide(Utf8_to_cp932(lk_key))), Utf8_to_cp932(lk_key), 3);
    }
    std::vector<std::string> Lines(const Document_counts& lk_counts) const {
        std::vector<std::string> wkl_lines;
        // Line_of formats each record as "(count) name", adding the sheet for workbook records.
        for (const Int2_CString& wkl_record : lk_counts.Records()) {
            wkl_lines.push_back(Cp932_to_utf8(Document_counts::Line_of(wkl_record)));
        }
        return wkl_lines;
    }

    class_file_bunsyou m_files;
};

TEST_F(DocumentCountsTest, MostFrequentFirstThenNamesAsBytes) {
    m_files.Add_file("a.txt", kKind_text);
    m_files.Add_file("b.txt", kKind_text);
    m_files.Add_file("book.xlsx", kKind_excel);
    // 山 5 times in a.txt and 12 times in b.txt; 川 twice in sheets 2 and 10 of the workbook.
    m_state.Append_words(0, u"山 山 山 山 山");
    m_state.Append_words(1000, u"山 山 山 山 山 山 山 山 山 山 山 山");
    m_state.Append_words(2002, u"川 川");
    m_state.Append_words(2010, u"川 川");
    // The most frequent document comes first: 12 before 5.
    EXPECT_THAT(Lines(Counts("山")), ElementsAre("(  12) b.txt", "(   5) a.txt"));
    // With equal counts, names are compared as bytes. "( 10 )" therefore comes before "( 2 )",
    // because '1' sorts before '2'.
    EXPECT_THAT(Lines(Counts("川")),
                ElementsAre("(   2) book.xlsx  Sheet ( 10 )", "(   2) book.xlsx  Sheet ( 2 )"));
}

TEST_F(DocumentCountsTest, ScanHandsOverTheDocumentItsSheetAndTheKey) {
    m_files.Add_file("a.txt", kKind_text);
    m_files.Add_file("letter.docx", kKind_word);
    m_files.Add_file("book.xlsx", kKind_excel);
    m_state.Append_words(0, u"山");
    m_state.Append_words(1000, u"山 山");
    m_state.Append_words(2003, u"山 山 山");
    // Open_scan needs each document to exist; what the file contains does not matter.
    for (const char* wkl_name : {"a.txt", "letter.docx", "book.xlsx"}) m_folder.Write(wkl_name, "x");
    struct Case {
        const char* m_line;
        const char* m_data;
        const char* m_command;
    };
    const Case wkl_cases[] = {
        {"(   3) book.xlsx  Sheet ( 3 )", "book.xlsx\r\n0003\r\n山\r\n", "START ScanExcel.xlsm"},
        {"(   2) letter.docx", "letter.docx\r\n0000\r\n山\r\n", "START ScanWord.docm"},
        {"(   1) a.txt", "a.txt\r\n0000\r\n山\r\n", "START ScanWord.docm"},
    };
    const Document_counts wkl_counts = Counts("山");
    for (std::size_t wkl_i = 0; wkl_i < std::size(wkl_cases); ++wkl_i) {
        SCOPED_TRACE(wkl_cases[wkl_i].m_line);
        EXPECT_EQ(Cp932_to_utf8(Document_counts::Line_of(wkl_counts.Records()[wkl_i])),
                  wkl_cases[wkl_i].m_line);
        // Open_scan returns 2 once it has written the hand-over file (name, sheet as four digits,
        // key, each line ending in CR LF) and launched the macro document. That is ScanExcel.xlsm
        // for a workbook and ScanWord.docm for text or Word documents.
        EXPECT_EQ(wkl_counts.Open_scan(wkl_i), 2);
        EXPECT_EQ(Cp932_to_utf8(Read_file(kName_file_scan_data)), wkl_cases[wkl_i].m_data);
        EXPECT_EQ(m_state.m_launcher.m_commands.back(), wkl_cases[wkl_i].m_command);
    }
    EXPECT_THAT(Messages(), IsEmpty());
}

TEST_F(DocumentCountsTest, DeletedDocumentIsAMessageAndWritesNothing) {
    m_files.Add_file("gone.txt", kKind_text);
    m_state.Append_words(0, u"山");
    // A document that no longer exists returns 1 and shows the message, without writing the
    // hand-over file or launching anything.
    EXPECT_EQ(Counts("山").Open_scan(0), 1);
    EXPECT_THAT(Messages(), ElementsAre("gone.txt 選択されたFileが消されたか、移動されています"));
    EXPECT_FALSE(std::filesystem::exists(kName_file_scan_data));
    EXPECT_THAT(m_state.m_launcher.m_commands, IsEmpty());
}

TEST_F(DocumentCountsTest, RunOfWordsIsScannedForItsFirstWord) {
    m_files.Add_file("a.txt", kKind_text);
    m_folder.Write("a.txt", "x");
    Read({u"山川 海"});
    // The key here is a run: its word number comes from the first link in the word record of 山川.
    const int wkl_run = m_state.m_tables.Return_p_word(m_state.Key(u"山川"))->m_T_list_no_word_link[0];
    const Document_counts wkl_counts(Inquiry_source{m_state.m_tables, m_files}, wkl_run, "山川 海"_sj, 3);
    EXPECT_EQ(wkl_counts.Open_scan(0), 2);
    // Only the run's first word, 山川, is handed over, and a message says so.
    EXPECT_EQ(Cp932_to_utf8(Read_file(kName_file_scan_data)), "a.txt\r\n0000\r\n山川\r\n");
    EXPECT_THAT(Messages(),
                ElementsAre(" 検索Keyが複数文字列で構成されている為、先頭の文字列を検索Keyとします"));
}

// ---- link chain ---------------------------------------------------------------------------------------

TEST_F(InquiryTest, LinkNextGrowsTheChainAfterItsEnd) {
    Read(kMountains);
    // The chain starts at 山川海. Candidates are the words that follow the chain's last word, shown
    // with this run's count.
    Link_chain wkl_chain(m_state.m_tables, kLink_next, 1, "dic.dat",
                         Make_word_record(m_state.m_tables, m_state.Key(u"山川海"), "山川海"_sj));
    EXPECT_EQ(Cp932_to_utf8(wkl_chain.Header()), "(頻度今回)   文字列");
    EXPECT_EQ(wkl_chain.Lines_candidate(), Sj({"(   1) 山空"}));
    EXPECT_FALSE(wkl_chain.Sw_show_undo());
    // Link(0) appends the first candidate. The candidates then become the words that follow 山空,
    // and Undo becomes available.
    wkl_chain.Link(0);
    EXPECT_EQ(wkl_chain.Lines_chain(), Sj({"山川海", "山空"}));
    EXPECT_EQ(wkl_chain.Chain().back().m_CString, "山空"_sj);
    EXPECT_EQ(wkl_chain.Lines_candidate(), Sj({"(   3) 山"}));
    EXPECT_TRUE(wkl_chain.Sw_show_undo());
    // Undo takes the last word off the chain, and with only the start word left the undo button is
    // hidden.
    wkl_chain.Undo();
    EXPECT_EQ(wkl_chain.Lines_chain(), Sj({"山川海"}));
    EXPECT_FALSE(wkl_chain.Sw_show_undo());
    // The last word of the segment has nothing after it.
    Link_chain wkl_end(m_state.m_tables, kLink_next, 2, "dic.dat",
                       Make_word_record(m_state.m_tables, m_state.Key(u"海"), "海"_sj));
    EXPECT_THAT(wkl_end.Candidates(), IsEmpty());
    // Output kind 2 adds the cumulative column to the header.
    EXPECT_EQ(Cp932_to_utf8(wkl_end.Header()), "(頻度累計)(頻度今回)   文字列");
}

TEST_F(InquiryTest, LinkPreviousListsTheChainInReadingOrder) {
    Read(kMountains);
    // Going backward, the candidates are the words that come before 山.
    Link_chain wkl_chain(m_state.m_tables, kLink_prev, 2, "dic.dat",
                         Make_word_record(m_state.m_tables, m_state.Key(u"山"), "山"_sj));
    EXPECT_EQ(Cp932_to_utf8(wkl_chain.Text_direction()), "前方文字列");
    EXPECT_EQ(wkl_chain.Lines_candidate(), Sj({"(   1) (   1) 山空"}));
    wkl_chain.Link(0);
    // The chain is listed in reading order, so the word linked before 山 is shown first.
    EXPECT_EQ(wkl_chain.Lines_chain(), Sj({"山空", "山"}));
    // Write_memo writes WordLinkList.txt and opens it in Notepad.
    wkl_chain.Write_memo();
    EXPECT_EQ(Cp932_to_utf8(Read_file(kName_file_link))
                  .substr(25 + std::string(" Link 済文字列 ").size() + 37 + 19),
              "\r\n   ファイル　名 :  dic.dat\r\n\r\n山空 \r\n山 \r\n");
    EXPECT_THAT(m_state.m_launcher.m_commands, ElementsAre("start notepad.exe WordLinkList.txt"));
}

}  // namespace
}  // namespace tavrik
