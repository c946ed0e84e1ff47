/*
 * Tests the notation-variant check: pairs of bound strings whose lengths differ by at most the
 * upper limit and which align within it become records with both texts, their frequencies, match
 * positions and a documents cell, sorted by cnt_unmatch_max, and are then printed in the WordYure
 * list. Yure_table builds string tables by hand as left-nested binds, and YureTest runs Check_Yure
 * on them against one document list. Check_Yure_plain and an inline double loop give the plain i <
 * j order that the fast selection (Yure_pairs) must reproduce. Texts cached on each Link_2_Word
 * stay after a run, so Clear_texts must run before a second check on the same table.
 */
#include "engine/checks/yure.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/model/defines.h"
#include "engine/output/result_lists.h"
#include "foundation/run_log.h"
#include "platform/code_page.h"
#include "platform/platform.h"
#include "support/run_world.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A string table built by hand: every word is bound left-nested from its characters, so its prefixes
// are words too (those get no bound mark unless a test gives them one).
class Yure_table {
public:
    Yure_table() { m_tables.Create_empty_tables(1000, 100000, 10); }

    // The word of lk_text, made with its prefixes when new; counted once in document lk_no_file.
    int Add(const std::u16string& lk_text, int lk_no_file = 0) {
        // Builds the word from its first character's key, joining one character at a time: 漢字語
        // becomes (漢,字) and then ((漢字),語). A missing join is made with count 0 and no attribute,
        // so each prefix becomes an unmarked word; only the full word gets the occurrence in
        // lk_no_file.
        int wkl_key = Char_key(lk_text[0]);
        for (std::size_t wkl_i = 1; wkl_i < lk_text.size(); ++wkl_i) {
            const int wkl_right = Char_key(lk_text[wkl_i]);
            int wkl_next = m_tables.Find_bound(wkl_key, wkl_right);
            if (wkl_next == 0) {
                wkl_next =
                    m_tables.Make_Link_2_Word__map_2int(wkl_key, wkl_right, Word_tables::kTable_string, 0, 0);
            }
            wkl_key = wkl_next;
        }
        Link_Word_Basis& wkl_word = Word(wkl_key);
        wkl_word.m_T_list_no_file_bunsyou.Add_occurrence(lk_no_file);
        return wkl_key;
    }

    // A bound word with its frequencies: this run's, cumulative, and both independent ones.
    int Add_bound(const std::u16string& lk_text, int lk_hindo_konkai_2, int lk_hindo_ruikei_2) {
        const int wkl_key = Add(lk_text);
        Link_Word_Basis& wkl_word = Word(wkl_key);
        wkl_word.m_attribute_word |= DEFINE_bit24_Bound;
        // These counts are what a record reports as hindo_konkai and hindo_ruikei (7 and 9 in the
        // tests below); the two frequency arguments only decide which strings are compared.
        wkl_word.m_cnt_add = 7;
        wkl_word.m_cnt_used = 9;
        wkl_word.m_hindo_konkai_2 = lk_hindo_konkai_2;
        wkl_word.m_hindo_ruikei_2 = lk_hindo_ruikei_2;
        return wkl_key;
    }

    Link_Word_Basis& Word(int lk_no_key) { return *m_tables.Return_p_word(lk_no_key); }

    int Char_key(char16_t lk_char) {
        const int wkl_key = m_tables.m_map_no_key_wchar.Find(lk_char);
        // Reusing an existing key keeps one key per character, so two words that share a character
        // join from the same key, and adding a text twice gives the same word.
        return wkl_key != 0 ? wkl_key : m_tables.Set_no_key(lk_char, 0);
    }

    // Forgets the cached texts.
    void Clear_texts() {
        T_Array_Save<Link_2_Word>& wkl_table = *m_tables.m_p_table_Link_2_Word;
        // Runs from 1 through m_index_last inclusive, so every entry's cached text is cleared and
        // the next check rebuilds it.
        for (int wkl_i = 1; wkl_i <= wkl_table.m_index_last; ++wkl_i) wkl_table[wkl_i].Clear_T_wstring();
    }

    Word_tables m_tables;
};

// "WordYure.txt" of a list (function 2) without its date line.
std::string Print_list(Yure_list& lk_list, Word_tables& lk_tables) {
    // Only function 2 of the output settings is set; the stream and history are empty because the
    // list output reads only the tables, the documents and the variant list.
    Settings_texts wkl_texts;
    Linkage_Common wkl_common(wkl_texts);
    wkl_common.m_no_form_out = 2;
    Char_stream wkl_stream;
    T_List_Save<class_History> wkl_history;
    std::ostringstream wkl_out;
    Write_list_yure(wkl_out, Result_sources{wkl_common, wkl_stream, lk_tables, wkl_history, &lk_list});
    const std::string wkl_text = wkl_out.str();
    // Drops the second line: for "head\ndate\nrest" it keeps "head\n" and then everything after
    // the second line break.
    const std::size_t wkl_second = wkl_text.find('\n') + 1;
    return wkl_text.substr(0, wkl_second) + wkl_text.substr(wkl_text.find('\n', wkl_second) + 1);
}

// Run logs open in a fresh folder, a fixed clock, one processed document "a.txt".
class YureTest : public testing::Run_world {
protected:
    YureTest() {
        m_clock.m_now = Local_time{2026, 12, 13, 1, 2, 3};
        // The first document added is document 0, which Add counts by default, so every cell of
        // these tests shows "(   1) a.txt".
        m_file_bunsyou.Add_file("a.txt", kKind_text);
    }

    int Check(int lk_limit_length_bind, int lk_limit_upper_yure, int lk_limit_lower_yure_object) {
        return Check_Yure(m_list, lk_limit_length_bind, lk_limit_upper_yure, lk_limit_lower_yure_object,
                          m_table.m_tables, m_file_bunsyou);
    }

    // Each record as "key: side 0 text | side 1 text".
    std::vector<std::string> Pairs() const {
        std::vector<std::string> wkl_pairs;
        for (const class_yure* wkl_p_record : m_list) {
            wkl_pairs.push_back(std::to_string(wkl_p_record->cnt_unmatch_max) + ": " +
                                Utf16_to_utf8(wkl_p_record->word_hikaku[0]) + " | " +
                                Utf16_to_utf8(wkl_p_record->word_hikaku[1]));
        }
        return wkl_pairs;
    }

    class_file_bunsyou m_file_bunsyou;
    Yure_table m_table;
    Yure_list m_list;
};

TEST_F(YureTest, TwoStringsDifferingInTheirLastCharacter) {
    // Both texts have 5 characters, which is not the bind limit of 10 and not below the lower
    // limit of 5; they differ only in the last character, within an upper limit of 1, and 集 is
    // found in this run while 本 has a cumulative frequency, so the pair passes.
    m_table.Add_bound(u"漢字語彙集", 2, 2);
    m_table.Add_bound(u"漢字語彙本", 0, 3);
    EXPECT_EQ(Check(10, 1, 5), 0);
    ASSERT_EQ(m_list.m_cnt_element, 1);
    const class_yure& wkl_record = **m_list.begin();
    EXPECT_EQ(wkl_record.cnt_unmatch_max, 1);
    // The lower slot was found in this run: it is side 0.
    EXPECT_EQ(wkl_record.word_hikaku[0], u"漢字語彙集");
    EXPECT_EQ(wkl_record.word_hikaku[1], u"漢字語彙本");
    // Both sides report the cnt_add and cnt_used that Add_bound sets, 7 and 9, not the frequencies
    // passed to it.
    for (int wkl_side = 0; wkl_side < 2; ++wkl_side) {
        EXPECT_EQ(wkl_record.cnt_unmatch_[wkl_side], 1);
        EXPECT_EQ(wkl_record.pos_len_string_match[wkl_side], "1,4");
        EXPECT_EQ(wkl_record.hindo_konkai[wkl_side], 7u);
        EXPECT_EQ(wkl_record.hindo_ruikei[wkl_side], 9u);
        ASSERT_NE(wkl_record.m_bunsyou_cnt[wkl_side], nullptr);
        EXPECT_EQ(*wkl_record.m_bunsyou_cnt[wkl_side], "=\"(   1) a.txt\"");
    }
}

TEST_F(YureTest, SideZeroIsTheStringFoundInThisRun) {
    // 集 was not found in this run, but 本 was (4), so the pair still passes through 本 and 本 becomes
    // side 0.
    m_table.Add_bound(u"漢字語彙集", 0, 2);
    m_table.Add_bound(u"漢字語彙本", 4, 4);
    Check(10, 1, 5);
    EXPECT_THAT(Pairs(), ElementsAre("1: 漢字語彙本 | 漢字語彙集"));
}

TEST_F(YureTest, PairsThatAreNeverCompared) {
    struct Case {
        const char* m_name;
        std::vector<std::u16string> m_texts;
        int m_hindo_konkai_2[2];
        int m_limit_length_bind;
        int m_limit_upper_yure;
        int m_limit_lower_yure_object;
    };
    // In turn: lengths 4 and 6 differ by 2 > 1; length 5 equals the bind limit 5; length 5 is
    // below the lower limit 6; both this-run frequencies are 0; and the identical text is added
    // twice, so Add returns the one word and there is no second string. The unmarked prefixes are
    // never paired.
    const std::vector<Case> wkl_cases = {
        // One text holds the other, but the lengths differ by 2.
        {"lengths apart", {u"漢字語彙", u"漢字語彙集本"}, {1, 1}, 10, 1, 3},
        {"length of the bind limit", {u"漢字語彙集", u"漢字語彙本"}, {1, 1}, 5, 1, 3},
        {"shorter than the lower limit", {u"漢字語彙集", u"漢字語彙本"}, {1, 1}, 10, 1, 6},
        {"neither found in this run", {u"漢字語彙集", u"漢字語彙本"}, {0, 0}, 10, 1, 3},
        {"upper limit 0", {u"漢字語彙集", u"漢字語彙集"}, {1, 1}, 10, 0, 3},
    };
    for (const Case& wkl_case : wkl_cases) {
        Yure_table wkl_table;
        for (int wkl_i = 0; wkl_i < 2; ++wkl_i) {
            wkl_table.Add_bound(wkl_case.m_texts[static_cast<std::size_t>(wkl_i)],
                                wkl_case.m_hindo_konkai_2[wkl_i], 5);
        }
        Yure_list wkl_list;
        Check_Yure(wkl_list, wkl_case.m_limit_length_bind, wkl_case.m_limit_upper_yure,
                   wkl_case.m_limit_lower_yure_object, wkl_table.m_tables, m_file_bunsyou);
        EXPECT_EQ(wkl_list.m_cnt_element, 0) << wkl_case.m_name;
    }
}

TEST_F(YureTest, StringsWithoutTheBoundMarkOrAnyFrequencyAreLeftOut) {
    m_table.Add_bound(u"漢字語彙集", 2, 2);
    const int wkl_unbound = m_table.Add_bound(u"漢字語彙本", 2, 2);
    // Removing the bound mark leaves 本 out even though its frequencies would pass.
    m_table.Word(wkl_unbound).m_attribute_word &= ~DEFINE_bit24_Bound;
    // 書 has no frequency at all and is left out from both sides; 帳 has only a cumulative
    // frequency, which is enough as the sub of 集, which was found in this run.
    m_table.Add_bound(u"漢字語彙書", 0, 0);
    m_table.Add_bound(u"漢字語彙帳", 0, 1);
    Check(10, 1, 5);
    EXPECT_THAT(Pairs(), ElementsAre("1: 漢字語彙集 | 漢字語彙帳"));
}

TEST_F(YureTest, TabShowsAsABlankAndCountsInTheLength) {
    // The tab is one of the five characters, so the length is 5 and the pair is checked like the
    // others.
    m_table.Add_bound(u"漢\t語彙集", 2, 2);
    m_table.Add_bound(u"漢\t語彙本", 2, 2);
    Check(10, 1, 5);
    const std::string wkl_text = Print_list(m_list, m_table.m_tables);
    EXPECT_THAT(wkl_text, HasSubstr("\t漢 語彙集\t5\t7\t9\t1\t1,4\t=\"(   1) a.txt\"\t\n"_sj));
    // The wide log keeps the tab.
    Close_run_logs();
    EXPECT_THAT(m_folder.Read("Log101Wide.txt"), HasSubstr(" Yure  :  漢\t語彙集\r\n"));
}

TEST_F(YureTest, ListRowsAndHeading) {
    m_table.Add_bound(u"漢字語彙集", 2, 2);
    m_table.Add_bound(u"漢字語彙本", 2, 2);
    Check(10, 1, 5);
    // The frame is 100 blanks and a line break, then the function number, the heading with both
    // limits, and one row per side with a blank line after the record.
    const std::string wkl_expected =
        std::string(100, ' ') + "\n" + "Print no : \t2\n" +
        "        "
        "NO\tword_hikaku\tword_length\thindo_konkai\thindo_ruikei\tcnt_unmatch_\tpos_len_string_match\t"
        "m_bunsyou_cnt\t ゆれ判定　上限値 : 1\t ゆれ判定　対象文字列長さ下限値 : 5\n"_sj +
        "         1\t漢字語彙集\t5\t7\t9\t1\t1,4\t=\"(   1) a.txt\"\t\n"_sj +
        "1\t漢字語彙本\t5\t7\t9\t1\t1,4\t=\"(   1) a.txt\"\t\n\n"_sj;
    EXPECT_EQ(Print_list(m_list, m_table.m_tables), wkl_expected);
}

TEST_F(YureTest, UpperLimitZeroPrintsTheFrameAndHeadingWithZero) {
    m_table.Add_bound(u"漢字語彙集", 2, 2);
    m_table.Add_bound(u"漢字語彙集本", 2, 2);
    // With an upper limit of 0 no pair is recorded, but the frame and heading are still printed,
    // showing 0 and the lower limit 6.
    Check(10, 0, 6);
    EXPECT_EQ(m_list.m_cnt_element, 0);
    EXPECT_EQ(Print_list(m_list, m_table.m_tables),
              std::string(100, ' ') + "\n" + "Print no : \t2\n" +
                  "        NO\tword_hikaku\tword_length\thindo_konkai\thindo_ruikei\tcnt_unmatch_\t"
                  "pos_len_string_match\tm_bunsyou_cnt\t ゆれ判定　上限値 : 0\t"
                  " ゆれ判定　対象文字列長さ下限値 : 6\n"_sj);
}

TEST_F(YureTest, EachPairGoesToTheWideLog) {
    m_table.Add_bound(u"漢字語彙集", 2, 2);
    m_table.Add_bound(u"漢字語彙本", 2, 2);
    Check(10, 1, 5);
    Close_run_logs();
    const std::string wkl_log = m_folder.Read("Log101Wide.txt");
    // The entries are logged in this order for the one pair: the count, the two texts, and the
    // texts as the sub and the main strings.
    const std::vector<std::string> wkl_entries = {
        " cnt   :  1\r\n",
        " Yure  :  漢字語彙集\r\n",
        " Yure  :  漢字語彙本\r\n\r\n",
        " wkl_p_Link_2_Word_sub->Ref_Update_T_wstring()  :  漢字語彙本\r\n",
        " wkl_p_Link_2_Word_main->Ref_Update_T_wstring()  :  漢字語彙集\r\n",
    };
    std::size_t wkl_at = 0;
    for (const std::string& wkl_entry : wkl_entries) {
        // Each entry must follow its own head, found after the previous entry, so a missing head
        // or a change in order fails.
        const std::size_t wkl_head = wkl_log.find("(I) No_Char_Control::Check_Yure ", wkl_at);
        ASSERT_NE(wkl_head, std::string::npos) << wkl_entry;
        wkl_at = wkl_log.find(wkl_entry, wkl_head);
        ASSERT_NE(wkl_at, std::string::npos) << wkl_entry;
        // Nothing but the source line between the head and the text.
        EXPECT_EQ(wkl_log.find_first_not_of("0123456789", wkl_head + 32), wkl_at) << wkl_entry;
    }
}

TEST_F(YureTest, DocumentsCell) {
    m_file_bunsyou.Add_file("b.xlsx", kKind_excel);
    m_file_bunsyou.Add_file("c.txt", kKind_text);
    // A word found once in a.txt (sheet 0): one entry, no line break, no sheet.
    const int wkl_once = m_table.Add(u"漢字");
    // Read from the expected cells, the document numbers given to Add are 1000 times the
    // document's place plus the sheet, so 0 is a.txt, 1002 is b.xlsx sheet 2 and 2000 is c.txt.
    EXPECT_EQ(Edit_cell_bunsyou_cnt(wkl_once, m_table.m_tables, m_file_bunsyou), "=\"(   1) a.txt\"");
    // Counts descending, names ascending within a count; a sheet number other than 0 is shown.
    const int wkl_key = m_table.Add(u"語彙", 2000);
    for (int wkl_i = 0; wkl_i < 3; ++wkl_i) m_table.Add(u"語彙", 0);
    m_table.Add(u"語彙", 1002);
    // a.txt has 3 occurrences and comes first; b.xlsx and c.txt have one each and are in name
    // order, joined by char(10) for a line break in the cell.
    EXPECT_EQ(Edit_cell_bunsyou_cnt(wkl_key, m_table.m_tables, m_file_bunsyou),
              "=\"(   3) a.txt\" & char(10) & \"(   1) b.xlsx  Sheet ( 2 )\" & char(10) & \"(   1) c.txt\"");
    // No document: an empty cell.
    const int wkl_none = m_table.m_tables.Make_Link_2_Word__map_2int(
        m_table.Char_key(u'語'), m_table.Char_key(u'漢'), Word_tables::kTable_string, 0, 0);
    EXPECT_EQ(Edit_cell_bunsyou_cnt(wkl_none, m_table.m_tables, m_file_bunsyou), "");
}

TEST(YureSortTest, EqualKeysKeepTheExchangeOrder) {
    // Keys 2, 2, 1 in the order found: 1, then the second 2, then the first 2.
    std::vector<class_yure> wkl_records(3);
    wkl_records[0].cnt_unmatch_max = 2;
    wkl_records[1].cnt_unmatch_max = 2;
    wkl_records[2].cnt_unmatch_max = 1;
    std::vector<class_yure*> wkl_order = {&wkl_records[0], &wkl_records[1], &wkl_records[2]};
    Sort_yure_exchange(wkl_order);
    EXPECT_THAT(wkl_order, ElementsAre(&wkl_records[2], &wkl_records[1], &wkl_records[0]));
}

TEST(YureSortTest, MatchesTheExchangeSortOnRandomKeys) {
    std::mt19937 wkl_random(5);
    // 300 rounds of 0 to 59 records with keys from 0 to key_max, so empty lists, single records
    // and many equal keys all occur.
    for (int wkl_round = 0; wkl_round < 300; ++wkl_round) {
        const int wkl_cnt = static_cast<int>(wkl_random() % 60);
        const int wkl_key_max = 1 + static_cast<int>(wkl_random() % 10);
        std::vector<class_yure> wkl_records(static_cast<std::size_t>(wkl_cnt));
        for (class_yure& wkl_record : wkl_records) {
            wkl_record.cnt_unmatch_max = static_cast<int>(wkl_random() % (wkl_key_max + 1));
        }
        std::vector<class_yure*> wkl_fast;
        for (class_yure& wkl_record : wkl_records) wkl_fast.push_back(&wkl_record);
        std::vector<class_yure*> wkl_exchange = wkl_fast;
        // The reference is the exchange sort written out: swap whenever a later key is smaller
        // than the one at p.
        for (std::size_t p = 0; p < wkl_exchange.size(); ++p) {
            for (std::size_t q = p + 1; q < wkl_exchange.size(); ++q) {
                if (wkl_exchange[q]->cnt_unmatch_max < wkl_exchange[p]->cnt_unmatch_max)
                    std::swap(wkl_exchange[p], wkl_exchange[q]);
            }
        }
        Sort_yure_exchange(wkl_fast);
        ASSERT_EQ(wkl_fast, wkl_exchange) << "round " << wkl_round;
    }
}

TEST(YurePrintTest, UnknownFunctionOrListKindEndsTheProcess) {
    const class_yure wkl_record;
    std::ostringstream wkl_out;
    // Function 5 and list kind 3 are outside what Print1 handles; each ends the process with code
    // 2 and names the bad value.
    EXPECT_EXIT(wkl_record.Print1(5, kEnum_list_data, wkl_out, 1, nullptr, "\t", Yure_list_pass()),
                ::testing::ExitedWithCode(2),
                HasSubstr(" class_yure Print1 function no エラー    \n lk_1_function : 5 \n"));
    EXPECT_EXIT(wkl_record.Print1(2, 3, wkl_out, 1, nullptr, "\t", Yure_list_pass()),
                ::testing::ExitedWithCode(2),
                HasSubstr(" class_yure Print1 lk_2_Enum_list no エラー    \n lk_2_Enum_list : 3 \n"));
}

// The check as written out: every pair i < j visited, the sub string's text built and the tests applied
// one by one, every pair that passes them aligned, then the exchange sort itself.
void Check_Yure_plain(Yure_list& lk_list, int lk_limit_length_bind, int lk_limit_upper_yure,
                      int lk_limit_lower_yure_object, Word_tables& lk_tables,
                      const class_file_bunsyou& lk_file_bunsyou) {
    T_Array_Save<Link_2_Word>& wkl_table = *lk_tables.m_p_table_Link_2_Word;
    Yure_compare wkl_compare(lk_list, lk_limit_upper_yure, lk_tables, lk_file_bunsyou);
    for (int i = 1; i < wkl_table.m_cnt_element; ++i) {
        Link_2_Word& a = wkl_table[i];
        // The main string must be marked bound, at least the lower limit long, not the bind
        // limit's length, and have a cumulative frequency.
        if ((a.m_attribute_word & DEFINE_bit24_Bound) == 0) continue;
        // Builds and caches a's text; the cache is cleared after its inner loop, while b's cache
        // is kept for later passes and built only when empty.
        const std::u16string wkl_text_a = a.Ref_Update_T_wstring(1, lk_tables);
        const int n_a = static_cast<int>(wkl_text_a.size());
        if (n_a < lk_limit_lower_yure_object || n_a == lk_limit_length_bind || a.m_hindo_ruikei_2 == 0)
            continue;
        const int h = a.m_hindo_konkai_2;
        for (int j = i + 1; j < wkl_table.m_cnt_element; ++j) {
            Link_2_Word& b = wkl_table[j];
            if (b.Ref_T_wstring().empty()) b.Ref_Update_T_wstring(1, lk_tables);
            const std::u16string_view wkl_text_b = b.Ref_T_wstring();
            const int n_b = static_cast<int>(wkl_text_b.size());
            // A sub string needs the same length bounds, a length within the upper limit of a's,
            // the bound mark, and either a found in this run with b having a cumulative frequency,
            // or b found in this run.
            if (n_b >= lk_limit_lower_yure_object && n_b != lk_limit_length_bind &&
                std::abs(n_a - n_b) <= lk_limit_upper_yure &&
                ((h != 0 && b.m_hindo_ruikei_2 != 0) || b.m_hindo_konkai_2 != 0) &&
                (b.m_attribute_word & DEFINE_bit24_Bound) != 0) {
                wkl_compare.Compare(a, wkl_text_a, b, wkl_text_b);
            }
        }
        a.Clear_T_wstring();
    }
    std::vector<class_yure*> wkl_records;
    for (class_yure* wkl_p_record : lk_list) wkl_records.push_back(wkl_p_record);
    // The same exchange sort as in MatchesTheExchangeSortOnRandomKeys, run on the records in the
    // order they were found.
    for (std::size_t p = 0; p < wkl_records.size(); ++p) {
        for (std::size_t q = p + 1; q < wkl_records.size(); ++q) {
            if (wkl_records[q]->cnt_unmatch_max < wkl_records[p]->cnt_unmatch_max)
                std::swap(wkl_records[p], wkl_records[q]);
        }
    }
    std::size_t k = 0;
    // Puts the sorted records back into the list's nodes between the head and tail sentinels; the
    // node count equals wkl_records.size(), since both come from the same list.
    for (List_Node<class_yure>* wkl_p_node = lk_list.m_p_head->m_p_next; wkl_p_node != lk_list.m_p_tail;
         wkl_p_node = wkl_p_node->m_p_next) {
        wkl_p_node->m_p_data = wkl_records[k++];
    }
}

// A random table of a few thousand strings over a small alphabet (so that near-alike strings abound),
// with random bound marks and frequencies: the fast pair selection must give the plain loop's records in
// the plain loop's order, for several limits.
TEST_F(YureTest, FastSelectionGivesThePlainLoopsRecords) {
    std::mt19937 wkl_random(3);
    const std::u16string wkl_alphabet = u"漢字語彙集本書帳文章単位表記揺";
    // 1200 strings of 3 to 9 characters in documents 0, 1000 or 2000, which the list reads as
    // a.txt, b.txt and c.txt once those are added below.
    for (int wkl_cnt = 0; wkl_cnt < 1200; ++wkl_cnt) {
        std::u16string wkl_text;
        const int wkl_len = 3 + static_cast<int>(wkl_random() % 7);
        for (int wkl_c = 0; wkl_c < wkl_len; ++wkl_c)
            wkl_text += wkl_alphabet[wkl_random() % wkl_alphabet.size()];
        m_table.Add(wkl_text, 1000 * static_cast<int>(wkl_random() % 3));
    }
    m_file_bunsyou.Add_file("b.txt", kKind_text);
    m_file_bunsyou.Add_file("c.txt", kKind_text);
    T_Array_Save<Link_2_Word>& wkl_table = *m_table.m_tables.m_p_table_Link_2_Word;
    // Prefixes are words too, so the table holds more than 3000 entries from 1200 strings.
    ASSERT_GT(wkl_table.m_cnt_element, 3000);
    for (int wkl_i = 1; wkl_i < wkl_table.m_cnt_element; ++wkl_i) {
        Link_2_Word& wkl_word = wkl_table[wkl_i];
        if (wkl_random() % 5 != 0) wkl_word.m_attribute_word |= DEFINE_bit24_Bound;
        wkl_word.m_hindo_konkai_2 = wkl_random() % 3 == 0 ? 0 : static_cast<int>(wkl_random() % 4);
        // The cumulative frequency is either 0 or one more than this run's, and the printed counts
        // are derived from these, so rows differ from word to word.
        wkl_word.m_hindo_ruikei_2 = wkl_random() % 4 == 0 ? 0 : wkl_word.m_hindo_konkai_2 + 1;
        wkl_word.m_cnt_add = static_cast<std::uint32_t>(wkl_word.m_hindo_konkai_2) * 2;
        wkl_word.m_cnt_used = static_cast<std::uint32_t>(wkl_word.m_hindo_ruikei_2) * 2;
    }
    struct Limits {
        int m_limit_length_bind, m_limit_upper_yure, m_limit_lower_yure_object;
    };
    for (const Limits& wkl_limits : {Limits{8, 1, 4}, Limits{9, 2, 5}, Limits{20, 3, 7}}) {
        // Both runs must build their texts from a cleared cache; otherwise the second would start
        // from texts the first left.
        m_table.Clear_texts();
        Yure_list wkl_fast;
        Check_Yure(wkl_fast, wkl_limits.m_limit_length_bind, wkl_limits.m_limit_upper_yure,
                   wkl_limits.m_limit_lower_yure_object, m_table.m_tables, m_file_bunsyou);
        m_table.Clear_texts();
        Yure_list wkl_plain;
        Check_Yure_plain(wkl_plain, wkl_limits.m_limit_length_bind, wkl_limits.m_limit_upper_yure,
                         wkl_limits.m_limit_lower_yure_object, m_table.m_tables, m_file_bunsyou);
        const std::string wkl_where = "U " + std::to_string(wkl_limits.m_limit_upper_yure);
        // Enough pairs for the order to mean something.
        EXPECT_GT(wkl_plain.m_cnt_element, 500) << wkl_where;
        EXPECT_EQ(wkl_fast.m_cnt_element, wkl_plain.m_cnt_element) << wkl_where;
        // The whole printed list is compared, so both the records and their order must match.
        EXPECT_TRUE(Print_list(wkl_fast, m_table.m_tables) == Print_list(wkl_plain, m_table.m_tables))
            << wkl_where;
    }
}

TEST(YureNoteTest, OnlyAListBeyondAHundredThousandPairsGetsTheNote) {
    EXPECT_EQ(Yure_explosion_note(0), "");
    // 100000 pairs give no note; only a larger count does, printed with thousands separators and
    // ending in a line break.
    EXPECT_EQ(Yure_explosion_note(100000), "");
    const std::string wkl_note = Yure_explosion_note(123456);
    EXPECT_THAT(wkl_note, HasSubstr("123,456 notation-variant pairs"));
    EXPECT_THAT(wkl_note, HasSubstr("LimitLowerYureObject"));
    EXPECT_EQ(wkl_note.back(), '\n');
}

// Hundreds of small random tables over alphabets of two to four characters, where near-alike strings
// abound: for every U from 0 to 4, two larger ones, and several L and Lb, the pairs that pass the alignment
// among those the selection hands on are exactly the plain double loop's, in its order. The selection runs
// with its variant index, with every length scanned, and with an index so small that long strings are scanned
// while short ones are indexed.
TEST(YurePairsTest, SelectionFindsThePlainLoopsPairsInItsOrder) {
    std::mt19937 wkl_random(11);
    const std::u16string wkl_letters = u"漢字語彙";
    Yure_alignment wkl_alignment;
    std::size_t wkl_cnt_pair = 0;
    for (int wkl_round = 0; wkl_round < 300; ++wkl_round) {
        Yure_table wkl_table;
        const std::size_t wkl_cnt_letter = 2 + wkl_random() % 3;
        const int wkl_cnt_text = 10 + static_cast<int>(wkl_random() % 30);
        for (int wkl_t = 0; wkl_t < wkl_cnt_text; ++wkl_t) {
            std::u16string wkl_text;
            const int wkl_len = 1 + static_cast<int>(wkl_random() % 11);
            for (int wkl_c = 0; wkl_c < wkl_len; ++wkl_c)
                wkl_text += wkl_letters[wkl_random() % wkl_cnt_letter];
            wkl_table.Add(wkl_text);
        }
        T_Array_Save<Link_2_Word>& wkl_words = *wkl_table.m_tables.m_p_table_Link_2_Word;
        // Indexed by table index; index 0 is never filled because entries start at 1.
        std::vector<std::u16string> wkl_texts(static_cast<std::size_t>(wkl_words.m_cnt_element));
        for (int wkl_i = 1; wkl_i < wkl_words.m_cnt_element; ++wkl_i) {
            Link_2_Word& wkl_word = wkl_words[wkl_i];
            if (wkl_random() % 4 != 0) wkl_word.m_attribute_word |= DEFINE_bit24_Bound;
            wkl_word.m_hindo_konkai_2 = static_cast<int>(wkl_random() % 3);
            wkl_word.m_hindo_ruikei_2 = wkl_random() % 4 == 0 ? 0 : 1;
            wkl_table.m_tables.Return_word_text_wide(wkl_word, 0, wkl_texts[static_cast<std::size_t>(wkl_i)]);
        }
        // A bind limit of 0 or 100 excludes no length here, since texts are 1 to 11 characters
        // long, while 4 and 7 exclude one length.
        const int wkl_limit_length_bind = std::vector<int>{0, 4, 7, 100}[wkl_random() % 4];
        // Beyond 4 the variants of every text here fit in the index, so larger U mostly tests its budget.
        for (const int wkl_limit_upper_yure : {0, 1, 2, 3, 4, 6, 10}) {
            const int wkl_limit_lower_yure_object = static_cast<int>(wkl_random() % 13);
            std::vector<std::pair<int, int>> wkl_plain;
            for (int i = 1; i < wkl_words.m_cnt_element; ++i) {
                const Link_2_Word& a = wkl_words[i];
                const std::u16string& wkl_text_a = wkl_texts[static_cast<std::size_t>(i)];
                const int n_a = static_cast<int>(wkl_text_a.size());
                if ((a.m_attribute_word & DEFINE_bit24_Bound) == 0 || n_a < wkl_limit_lower_yure_object ||
                    n_a == wkl_limit_length_bind || a.m_hindo_ruikei_2 == 0)
                    continue;
                for (int j = i + 1; j < wkl_words.m_cnt_element; ++j) {
                    const Link_2_Word& b = wkl_words[j];
                    const std::u16string& wkl_text_b = wkl_texts[static_cast<std::size_t>(j)];
                    const int n_b = static_cast<int>(wkl_text_b.size());
                    if (n_b >= wkl_limit_lower_yure_object && n_b != wkl_limit_length_bind &&
                        std::abs(n_a - n_b) <= wkl_limit_upper_yure &&
                        ((a.m_hindo_konkai_2 != 0 && b.m_hindo_ruikei_2 != 0) || b.m_hindo_konkai_2 != 0) &&
                        (b.m_attribute_word & DEFINE_bit24_Bound) != 0 &&
                        wkl_alignment.Align(wkl_text_a, wkl_text_b, wkl_limit_upper_yure)) {
                        wkl_plain.emplace_back(i, j);
                    }
                }
            }
            // The default variant budget, 0 (every length is scanned), and 40 (long strings are
            // scanned while short ones are indexed) must all give the same pairs.
            for (const std::size_t wkl_cnt_variant_max :
                 {Yure_pairs::kCnt_variant_max, std::size_t{0}, std::size_t{40}}) {
                Yure_pairs wkl_pairs(wkl_table.m_tables, wkl_limit_length_bind, wkl_limit_upper_yure,
                                     wkl_limit_lower_yure_object, wkl_cnt_variant_max);
                // Twice over: collecting a main string again gives the same sub strings.
                for (int wkl_pass = 0; wkl_pass < 2; ++wkl_pass) {
                    std::vector<std::pair<int, int>> wkl_found;
                    std::vector<Yure_pairs::Sub> wkl_subs;
                    for (const Yure_pairs::Sub& wkl_main : wkl_pairs.Mains()) {
                        // The main's this-run frequency is passed in, as the plain loop's
                        // condition on a uses it.
                        wkl_pairs.Collect_subs(wkl_main, wkl_words[wkl_main.m_index].m_hindo_konkai_2,
                                               wkl_subs);
                        for (const Yure_pairs::Sub& wkl_sub : wkl_subs) {
                            // The selection may hand on candidates that do not align; only the
                            // aligned ones are compared with the plain loop's pairs.
                            if (wkl_alignment.Align(wkl_main.m_text, wkl_sub.m_text, wkl_limit_upper_yure))
                                wkl_found.emplace_back(wkl_main.m_index, wkl_sub.m_index);
                        }
                    }
                    wkl_cnt_pair += wkl_found.size();
                    // Pairs are compared as index pairs in order, so the selection must visit
                    // mains in table order and subs in increasing index.
                    ASSERT_EQ(wkl_found, wkl_plain)
                        << "round " << wkl_round << ", U " << wkl_limit_upper_yure << ", L "
                        << wkl_limit_lower_yure_object << ", Lb " << wkl_limit_length_bind
                        << ", variants at most " << wkl_cnt_variant_max << ", pass " << wkl_pass;
                }
            }
        }
    }
    // Enough pairs for the order to mean something.
    EXPECT_GT(wkl_cnt_pair, 10000u);
}

}  // namespace
}  // namespace tavrik
