/*
 * Tests for the result lists: the two link-entry sorts, the link cell formula, collecting the
 * derived and containing word sets, the six list writers and the file writers that put them on
 * disk. The fixture builds a small run of five stream items and three bound words, and Write calls
 * one writer by its list number into a string stream. The file tests compare each file with the
 * writer's own text after LF becomes CR LF, and check which lists each output kind writes, the
 * order they are written in, and the exit on unknown numbers.
 */
#include "engine/output/result_lists.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/checks/check_kousei.h"
#include "engine/model/defines.h"
#include "engine/output/history.h"
#include "platform/code_page.h"
#include "platform/platform.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Key order alone shows how a sort arranged the entries.
std::vector<int> Keys_of(const std::vector<Link_entry>& lk_entries) {
    std::vector<int> wkl_keys;
    for (const Link_entry& wkl_entry : lk_entries) wkl_keys.push_back(wkl_entry.m_no_key);
    return wkl_keys;
}

// A list text as the file writer stores it: every LF becomes CR LF.
std::string With_crlf(const std::string& lk_text) {
    std::string wkl_text;
    for (const char wkl_char : lk_text) {
        // CR goes in before each LF, so "a\nb" becomes "a\r\nb".
        if (wkl_char == '\n') wkl_text += '\r';
        wkl_text += wkl_char;
    }
    return wkl_text;
}

// Texts are code page 932 bytes; "\x82\xa0" is あ, whose lead byte sorts above every ASCII byte.
TEST(ResultListSortTest, BothSortsGiveTheExchangeOrder) {
    struct Case {
        const char* m_name;
        std::vector<Link_entry> m_entries;
        std::vector<int> m_keys_expected;
    };
    // Equal texts come out in reverse input order: {1 "b"}, {2 "b"}, {3 "a"} gives keys 3, 2, 1.
    const std::vector<Case> wkl_cases = {
        {"equal texts come out as the exchange sort swaps them", {{1, "b"}, {2, "b"}, {3, "a"}}, {3, 2, 1}},
        {"distinct texts ascend", {{1, "b"}, {2, "ab"}, {3, "a"}}, {3, 2, 1}},
        {"bytes compare unsigned", {{1, "\x82\xa0"}, {2, "z"}}, {2, 1}},
        {"a blank from a tab sorts before letters", {{1, "ab"}, {2, "a "}}, {2, 1}},
        {"nothing to sort", {}, {}},
    };
    // Both sorts start from the same copy of the case, so their results are compared on one input.
    for (const Case& wkl_case : wkl_cases) {
        std::vector<Link_entry> wkl_exchange = wkl_case.m_entries;
        Sort_link_exchange(wkl_exchange);
        EXPECT_EQ(Keys_of(wkl_exchange), wkl_case.m_keys_expected) << wkl_case.m_name;
        std::vector<Link_entry> wkl_fast = wkl_case.m_entries;
        Sort_link_entries(wkl_fast);
        EXPECT_EQ(Keys_of(wkl_fast), wkl_case.m_keys_expected) << wkl_case.m_name;
    }
}

// Random sets over a small alphabet, so that many hold equal texts and many do not: the fast sort must
// give exactly the exchange sort's keys and texts in both cases.
TEST(ResultListSortTest, FastSortMatchesExchangeSortOnRandomSets) {
    // A fixed seed makes every round the same on each run, so a failing round number can be
    // replayed.
    std::mt19937 wkl_random(7);
    const std::string wkl_alphabet[] = {"a", "b", " ", "\x82\xa0", "\x83\x41", "?"};
    int wkl_cnt_with_equal = 0;
    int wkl_cnt_distinct = 0;
    for (int wkl_round = 0; wkl_round < 2000; ++wkl_round) {
        // Up to 11 entries of 1 to 3 symbols each; with six symbols, equal texts occur often.
        const int wkl_cnt = static_cast<int>(wkl_random() % 12);
        const int wkl_length = 1 + static_cast<int>(wkl_random() % 3);
        std::vector<Link_entry> wkl_entries;
        for (int wkl_i = 0; wkl_i < wkl_cnt; ++wkl_i) {
            std::string wkl_text;
            for (int wkl_c = 0; wkl_c < wkl_length; ++wkl_c) wkl_text += wkl_alphabet[wkl_random() % 6];
            wkl_entries.push_back({wkl_i + 1, wkl_text});
        }
        std::vector<Link_entry> wkl_exchange = wkl_entries;
        Sort_link_exchange(wkl_exchange);
        std::vector<Link_entry> wkl_fast = wkl_entries;
        Sort_link_entries(wkl_fast);
        ASSERT_EQ(Keys_of(wkl_fast), Keys_of(wkl_exchange)) << "round " << wkl_round;
        bool wkl_sw_equal = false;
        for (std::size_t wkl_i = 1; wkl_i < wkl_exchange.size(); ++wkl_i) {
            // The exchange sort's output never decreases by text, which the key comparison alone
            // would not show.
            ASSERT_LE(wkl_exchange[wkl_i - 1].m_text, wkl_exchange[wkl_i].m_text);
            if (wkl_exchange[wkl_i - 1].m_text == wkl_exchange[wkl_i].m_text) wkl_sw_equal = true;
        }
        // A round counts as distinct only with three or more entries, so trivial sets do not fill
        // the count.
        if (wkl_sw_equal) {
            ++wkl_cnt_with_equal;
        } else if (wkl_exchange.size() > 2) {
            ++wkl_cnt_distinct;
        }
    }
    // Both paths were taken many times.
    EXPECT_GT(wkl_cnt_with_equal, 100);
    EXPECT_GT(wkl_cnt_distinct, 100);
}

// Each entry becomes its key right-aligned in five places and its text in angle brackets, joined
// with &char(10); an empty list gives an empty string.
TEST(ResultListCellTest, EntriesJoinedAsOneFormula) {
    EXPECT_EQ(Form_link_cell({}), "");
    EXPECT_EQ(Form_link_cell({{12, "ab"}, {40, "c d"}}), "=\"   12<ab>\"&char(10)&\"   40<c d>\"");
    // Keys are written unsigned.
    EXPECT_EQ(Form_link_cell({{-1, "x"}}), "=\"4294967295<x>\"");
}

// A stream "ab", LF, "ab" in document 0 with three bound words:
//   1 "ab" (a, b), contained; 2 "b"LF (b, LF), contained; 3 "ab"LF (1, LF), the final word.
class ResultListTest : public ::testing::Test {
protected:
    // The platform reads time from the fake clock, so the frame lines show the time set below.
    ResultListTest() : m_platform({&m_clock, nullptr, nullptr, nullptr}), m_common(m_texts) {
        m_clock.m_now = Local_time{2026, 12, 13, 1, 2, 3};
        m_texts.m_file_excel_out = "Xout";
        m_texts.m_debug_mode = "ON";
        m_common.m_no_form_out = 3;
        m_common.m_out_kind = 1;
        m_common.m_sw_full_print = 1;
        m_common.m_sw_use_dictionary = 3;
        // Each character gets a key in order of first sight: 'a' -1, 'b' -2 and LF -3, the values
        // of kA, kB and kLf.
        m_tables.Create_empty_tables(10, 10, 10);
        const std::u16string wkl_input = u"ab\nab";
        std::uint32_t wkl_no_line = 1;
        for (const char16_t wkl_char : wkl_input) {
            const int wkl_key = m_tables.Set_no_key(wkl_char, 0);
            const std::uint32_t wkl_index = m_stream.Append(wkl_key, 0, wkl_no_line);
            m_stream[wkl_index].m_attribute = wkl_char == u'\n' ? DEFINE_bit5_Kugiri_Last : DEFINE_bit3_Eiji;
            if (wkl_char == u'\n') ++wkl_no_line;
        }
        const int wkl_bound = DEFINE_bit24_Bound;
        // The count argument shows up as m_hindo_konkai in the lists: 2 for "ab", 1 for the other
        // two words; the bound words get keys 1, 2 and 3.
        m_key_ab = m_tables.Make_Link_2_Word__map_2int(kA, kB, Word_tables::kTable_string, 2,
                                                       wkl_bound | DEFINE_bit11_Contained);
        m_key_b_lf = m_tables.Make_Link_2_Word__map_2int(kB, kLf, Word_tables::kTable_string, 1,
                                                         wkl_bound | DEFINE_bit11_Contained);
        // "ab"LF is built from the key of "ab" and LF, so its left word is key 1, not a character.
        m_key_ab_lf =
            m_tables.Make_Link_2_Word__map_2int(m_key_ab, kLf, Word_tables::kTable_string, 1, wkl_bound);
        // "b"LF keeps 0 here, which is why reduced display leaves it out.
        Word(m_key_ab).m_hindo_konkai_2 = 1;
        Word(m_key_ab_lf).m_hindo_konkai_2 = 1;
        // The bind made "b"LF before "ab", so b lists it first.
        m_tables.Edit_refer_to(kA).Add_once(m_key_ab);
        m_tables.Edit_refer_to(kB).Add_once(m_key_b_lf);
        m_tables.Edit_refer_to(kB).Add_once(m_key_ab);
        m_tables.Edit_refer_to(kLf).Add_once(m_key_b_lf);
        m_tables.Edit_refer_to(kLf).Add_once(m_key_ab_lf);
        m_tables.Edit_refer_to(m_key_ab).Add_once(m_key_ab_lf);
        // Every word, "ab"LF itself included, lists "ab"LF as a containing word; a word's own key
        // is left out of its own containing set.
        for (const int wkl_key : {kA, kB, kLf, m_key_ab, m_key_b_lf, m_key_ab_lf}) {
            Word(wkl_key).Edit_lists().m_T_list_no_word_ganyu.Add_once(m_key_ab_lf);
        }
        // The bind-from key of the first item names the final word.
        m_stream[0].m_no_word_bind = m_key_ab_lf;
        // Item 3 is the second 'a'; the input list shows this mark as inhibit 2097152.
        m_stream[3].Add_inhibit(DEFINE_bit21_No_Start);
    }

    Link_Word_Basis& Word(int lk_no_key) { return *m_tables.Return_p_word(lk_no_key); }
    // All writers read one bundle of the common settings, stream, word tables and history list.
    Result_sources Sources() { return Result_sources{m_common, m_stream, m_tables, m_list_history}; }

    // List lk_no_list (1 to 6) as its writer puts it into a stream.
    std::string Write(int lk_no_list) {
        // List numbers 1 to 6 pick the input, basis, extended, text, variation and history
        // writers; each returns 1 when it has written its list.
        const List_writer wkl_writers[] = {&Write_list_input, &Write_list_single, &Write_list_bound,
                                           &Write_list_text,  &Write_list_yure,   &Write_list_history};
        std::ostringstream wkl_out;
        EXPECT_EQ(wkl_writers[lk_no_list - 1](wkl_out, Sources()), 1);
        return wkl_out.str();
    }

    // The first two frame lines with this test's clock.
    static std::string Frame_head(const std::string& lk_title, int lk_cnt) {
        // The title is right-aligned in 100 columns, followed by the fixed clock time and the
        // element count.
        return std::string(100 - lk_title.size(), ' ') + lk_title + "\n" + " 2026/12/13 01:02:03" +
               "   要素数 : "_sj + std::to_string(lk_cnt) + "\n";
    }

    static constexpr int kA = -1;
    static constexpr int kB = -2;
    static constexpr int kLf = -3;

    Fake_clock m_clock;
    Scoped_platform m_platform;
    Settings_texts m_texts;
    Linkage_Common m_common;
    Word_tables m_tables;
    Char_stream m_stream;
    T_List_Save<class_History> m_list_history;
    int m_key_ab = 0;
    int m_key_b_lf = 0;
    int m_key_ab_lf = 0;
};

// Heading cells of the two link sets and the four proofreading columns that end the basis and
// extended rows.
const std::string kLinkHeadings =
    "wkl_list_no_word_hasei / cnt\tdata2\twkl_list_no_word_ganyu / cnt\tdata3\t";
const std::string kCheckHeadings = "m_level_error\tm_msg_error\tm_setumei\tm_list_msg_advice\t";

// For each word, the derived set and the containing set in the order the walk meets them.
TEST_F(ResultListTest, LinkSetsWalkTheDerivedWordsOnce) {
    struct Case {
        int m_no_key;
        std::vector<int> m_hasei;
        std::vector<int> m_ganyu;
    };
    // Only contained words enter a derived set, in walk order; the final word's own key is left out of
    // its containing set.
    const std::vector<Case> wkl_cases = {
        {kA, {m_key_ab}, {m_key_ab_lf}},
        {kB, {m_key_b_lf, m_key_ab}, {m_key_ab_lf}},
        {kLf, {m_key_b_lf}, {m_key_ab_lf}},
        {m_key_ab, {}, {m_key_ab_lf}},
        {m_key_ab_lf, {}, {}},
    };
    for (const Case& wkl_case : wkl_cases) {
        std::vector<int> wkl_hasei;
        std::vector<int> wkl_ganyu;
        Collect_link_sets(Word(wkl_case.m_no_key), m_tables, wkl_hasei, wkl_ganyu);
        EXPECT_EQ(wkl_hasei, wkl_case.m_hasei) << "key " << wkl_case.m_no_key;
        EXPECT_EQ(wkl_ganyu, wkl_case.m_ganyu) << "key " << wkl_case.m_no_key;
    }
}

TEST_F(ResultListTest, LinkSetsKeepFirstInsertionOrderAcrossDepths) {
    // A containing key met again deeper in the walk keeps its first place.
    Word(kA).Edit_lists().m_T_list_no_word_ganyu.Add_once(m_key_ab);
    Word(m_key_ab_lf).Edit_lists().m_T_list_no_word_ganyu.Add_once(m_key_b_lf);
    // Marking "ab"LF contained brings it into a's derived set by way of "ab".
    Word(m_key_ab_lf).m_attribute_word |= DEFINE_bit11_Contained;
    std::vector<int> wkl_hasei;
    std::vector<int> wkl_ganyu;
    Collect_link_sets(Word(kA), m_tables, wkl_hasei, wkl_ganyu);
    EXPECT_THAT(wkl_hasei, ElementsAre(m_key_ab, m_key_ab_lf));
    EXPECT_THAT(wkl_ganyu, ElementsAre(m_key_ab_lf, m_key_ab, m_key_b_lf));
}

// The walk as written out: every path visited, every key offered to the set again.
void Walk_every_path(const Link_Word_Basis& lk_word, const Word_tables& lk_tables, std::vector<int>& lk_hasei,
                     std::vector<int>& lk_ganyu) {
    const auto Add = [](std::vector<int>& lk_set, int lk_key) {
        if (std::find(lk_set.begin(), lk_set.end(), lk_key) == lk_set.end()) lk_set.push_back(lk_key);
    };
    // Every key a word refers to is visited, whether or not it was met before.
    for (const int wkl_key : lk_tables.Refer_to(lk_word.m_no_key)) {
        const Link_Word_Basis& wkl_derived = *lk_tables.Return_p_word(wkl_key);
        if ((wkl_derived.m_attribute_word & DEFINE_bit11_Contained) != 0) Add(lk_hasei, wkl_key);
        for (const int wkl_key_ganyu : wkl_derived.Lists().m_T_list_no_word_ganyu)
            Add(lk_ganyu, wkl_key_ganyu);
        Walk_every_path(wkl_derived, lk_tables, lk_hasei, lk_ganyu);
    }
}

// Random acyclic link lists (a word refers only to higher keys) with many shared descendants: skipping
// words already visited must give the sets of the walk along every path.
TEST(ResultListLinkSetTest, SkippingVisitedWordsMatchesTheWalkAlongEveryPath) {
    Fake_clock wkl_clock;
    Scoped_platform wkl_platform({&wkl_clock, nullptr, nullptr, nullptr});
    std::mt19937 wkl_random(11);
    Word_tables wkl_tables;
    wkl_tables.Create_empty_tables(10, 100, 10);
    const int wkl_a = wkl_tables.Set_no_key(u'a', 0);
    constexpr int kCnt_bound = 40;
    std::vector<int> wkl_keys;
    // Each bound word is built from the previous one and 'a', and about half are marked contained.
    for (int wkl_i = 0; wkl_i < kCnt_bound; ++wkl_i) {
        const int wkl_left = wkl_keys.empty() ? wkl_a : wkl_keys.back();
        const int wkl_bits = DEFINE_bit24_Bound | (wkl_random() % 2 == 0 ? DEFINE_bit11_Contained : 0);
        wkl_keys.push_back(
            wkl_tables.Make_Link_2_Word__map_2int(wkl_left, wkl_a, Word_tables::kTable_string, 1, wkl_bits));
    }
    for (int wkl_i = 0; wkl_i < kCnt_bound; ++wkl_i) {
        Link_Word_Basis& wkl_word = *wkl_tables.Return_p_word(wkl_keys[wkl_i]);
        for (int wkl_j = wkl_i + 1; wkl_j < kCnt_bound; ++wkl_j) {
            // A word refers only to later words, so the refer lists stay acyclic.
            if (wkl_random() % 4 == 0) wkl_tables.Edit_refer_to(wkl_keys[wkl_i]).Add_once(wkl_keys[wkl_j]);
            if (wkl_random() % 6 == 0) wkl_word.Edit_lists().m_T_list_no_word_ganyu.Add_once(wkl_keys[wkl_j]);
        }
        // Each word also lists itself as containing, the case the collected set must leave out.
        wkl_word.Edit_lists().m_T_list_no_word_ganyu.Add_once(wkl_keys[wkl_i]);
    }
    Link_Word_Basis& wkl_word_a = *wkl_tables.Return_p_word(wkl_a);
    // The character refers to every third word, so most words are reached from it along several
    // paths.
    for (int wkl_i = 0; wkl_i < kCnt_bound; wkl_i += 3)
        wkl_tables.Edit_refer_to(wkl_a).Add_once(wkl_keys[wkl_i]);
    wkl_keys.push_back(wkl_a);
    for (const int wkl_key : wkl_keys) {
        const Link_Word_Basis& wkl_word = *wkl_tables.Return_p_word(wkl_key);
        std::vector<int> wkl_hasei;
        std::vector<int> wkl_ganyu;
        Collect_link_sets(wkl_word, wkl_tables, wkl_hasei, wkl_ganyu);
        std::vector<int> wkl_hasei_expected;
        std::vector<int> wkl_ganyu_expected;
        for (const int wkl_key_ganyu : wkl_word.Lists().m_T_list_no_word_ganyu) {
            // The expected set starts with the word's own list minus its own key, then adds what
            // the full walk meets.
            if (wkl_key_ganyu != wkl_key) wkl_ganyu_expected.push_back(wkl_key_ganyu);
        }
        Walk_every_path(wkl_word, wkl_tables, wkl_hasei_expected, wkl_ganyu_expected);
        EXPECT_EQ(wkl_hasei, wkl_hasei_expected) << "key " << wkl_key;
        EXPECT_EQ(wkl_ganyu, wkl_ganyu_expected) << "key " << wkl_key;
    }
    // The character reaches most words, many of them along several paths.
    std::vector<int> wkl_hasei_a;
    std::vector<int> wkl_ganyu_a;
    Collect_link_sets(wkl_word_a, wkl_tables, wkl_hasei_a, wkl_ganyu_a);
    EXPECT_GT(wkl_ganyu_a.size(), 20u);
}

// Each row shows the key, counts and both link cells; LF in a word's text shows as a blank inside
// the cells, and the LF row's character is written as "\n".
TEST_F(ResultListTest, BasisListWithLinkCells) {
    const std::string wkl_row_end = "0\t0\t";
    const std::string wkl_expected =
        Frame_head("L", 3) + "Print no : \t3\t1\n" + "        NO\tm_WCHAR\tm_no_key\tm_hindo_konkai\t" +
        "m_hindo_ruikei_2\tm_hindo_konkai_2\t" + kLinkHeadings + kCheckHeadings + "\n" +
        "         1\ta\t-1\t2\t0\t0\t    1\t=\"    1<ab>\"\t    1\t=\"    3<ab >\"\t\n" +
        // Inserted as "b"LF then "ab"; the cell sorts "ab" first. LF shows as a blank in the cells.
        "         2\tb\t-2\t2\t0\t0\t    2\t=\"    1<ab>\"&char(10)&\"    2<b >\"\t    1\t=\"    3<ab "
        ">\"\t\n" +
        "         3\t\\n\t-3\t1\t0\t0\t    1\t=\"    2<b >\"\t    1\t=\"    3<ab >\"\t\n";
    EXPECT_EQ(Write(2), wkl_expected);
}

// The lists skip the walks only when no word anywhere can fill a link cell: one contained string is enough
// to keep them, and without any mark every cell is empty.
TEST_F(ResultListTest, LinkCellsFollowTheMarksOfAnyWord) {
    for (const int wkl_key : {kA, kB, kLf, m_key_ab, m_key_b_lf, m_key_ab_lf}) {
        Word(wkl_key).Edit_lists().m_T_list_no_word_ganyu.Clear();
    }
    Word(m_key_ab).m_attribute_word &= ~DEFINE_bit11_Contained;
    const std::string wkl_one_mark = Write(2);
    // With only "b"LF marked, b's derived cell lists it and the cleared containing cell reads
    // count 0 with nothing.
    EXPECT_NE(wkl_one_mark.find("\t    1\t=\"    2<b >\"\t    0\t\t\n"), std::string::npos) << wkl_one_mark;

    Word(m_key_b_lf).m_attribute_word &= ~DEFINE_bit11_Contained;
    const std::string wkl_no_mark = Write(2);
    // With no mark anywhere, no cell holds an entry.
    EXPECT_EQ(wkl_no_mark.find("<"), std::string::npos) << wkl_no_mark;
    EXPECT_NE(wkl_no_mark.find("\ta\t-1\t2\t0\t0\t    0\t\t    0\t\t\n"), std::string::npos) << wkl_no_mark;
}

// Layout 2 of the cumulative kind prints m_cnt_used as the cumulative count and m_cnt_add as this
// run's count, with no link cells.
TEST_F(ResultListTest, BasisListCumulativeLayoutTwo) {
    m_common.m_no_form_out = 2;
    m_common.m_out_kind = 2;
    m_common.m_sw_use_dictionary = 1;
    Word(kA).m_cnt_used = 5;
    Word(kLf).m_cnt_add = 0;
    Word(kLf).m_cnt_used = 4;
    // Cumulative output lists LF although it does not occur in this run.
    const std::string wkl_expected = Frame_head("L", 3) + "Print no : \t2\t2\n" +
                                     "        NO\tm_WCHAR\tm_hindo_ruikei\tm_hindo_konkai\t" +
                                     kCheckHeadings + "\n" + "         1\ta\t5\t2\t\n" +
                                     "         2\tb\t0\t2\t\n" + "         3\t\\n\t4\t0\t\n";
    EXPECT_EQ(Write(2), wkl_expected);
}

// Left and right word keys are written unsigned: kA is 4294967295; the LF in "b"LF and "ab"LF
// shows as a blank.
TEST_F(ResultListTest, ExtListLayoutThree) {
    const std::string wkl_expected =
        Frame_head("L", 3) + "Print no : \t3\t1\n" +
        "        NO\tWord\tm_no_word_left\t1 Word \tm_no_word_right\t 2 Word\tm_no_key\tm_hindo_konkai\t" +
        "m_hindo_ruikei_2\tm_hindo_konkai_2\t" + kLinkHeadings + kCheckHeadings + "\n" +
        "         1\tab\t4294967295\ta\t4294967294\tb\t1\t2\t0\t1\t    0\t\t    1\t=\"    3<ab >\"\t\n" +
        "         2\tb \t4294967294\tb\t4294967293\t \t2\t1\t0\t0\t    0\t\t    1\t=\"    3<ab >\"\t\n" +
        "         3\tab \t1\tab\t4294967293\t \t3\t1\t0\t1\t    0\t\t    0\t\t\n";
    EXPECT_EQ(Write(3), wkl_expected);
}

// The proofreading entries point to these locals, which outlive every Write call in the test.
TEST_F(ResultListTest, ProofreadingHitsFollowTheLinkGroup) {
    class_check_kousei wkl_bare;
    wkl_bare.m_level_error = u"E";
    wkl_bare.m_msg_error = u" <C-1> 誤";
    class_check_kousei wkl_full;
    wkl_full.m_level_error = u"W";
    wkl_full.m_msg_error = u" <U-2> 正";
    wkl_full.m_setumei = u"説明";
    wkl_full.m_list_msg_advice = {u"a", u"b"};
    // One hit without explanation and advice: both cells stay empty.
    Word(m_key_ab_lf).Edit_lists().m_list_p_check_kousei.Append(&wkl_bare);
    // Two hits: one line each, in braces.
    Word(m_key_ab).Edit_lists().m_list_p_check_kousei.Append(&wkl_bare);
    Word(m_key_ab).Edit_lists().m_list_p_check_kousei.Append(&wkl_full);
    const std::string wkl_text = Write(3);
    // One hit prints its level and message as plain formulas, and its empty explanation and advice
    // as empty cells.
    EXPECT_NE(wkl_text.find("         3\tab \t1\tab\t4294967293\t \t3\t1\t0\t1\t    0\t\t    0\t\t"
                            "=\"E\"\t=\" <C-1> 誤\"\t\t\n"_sj),
              std::string::npos);
    // Two hits print each value in braces joined with &CHAR(10); the empty explanation shows as "{
    // }" and the advice list is joined inside one pair of braces.
    EXPECT_NE(wkl_text.find("\t    1\t=\"    3<ab >\"\t=\"{E}\"&CHAR(10)&\"{W}\"\t"
                            "=\"{ <C-1> 誤}\"&CHAR(10)&\"{ <U-2> 正}\"\t=\"{ }\"&CHAR(10)&\"{説明}\"\t"
                            "=\"{\"&\" \"&\"}\"&CHAR(10)&\"{\"&\"a\"&CHAR(10)&\"b\"&\"}\"\n"_sj),
              std::string::npos);
}

// With reduced display the kept rows are numbered again, 1 and 2.
TEST_F(ResultListTest, ExtListLayoutsTwoAndFourWithReducedDisplay) {
    // Reduced display drops "b"LF: no independent occurrence and no proofreading hit.
    m_common.m_sw_full_print = 2;
    m_common.m_no_form_out = 2;
    const std::string wkl_head_2 = Frame_head("L", 3) + "Print no : \t2\t1\n" +
                                   "        NO\t Word \tm_hindo_konkai\t m_T_len_key \tm_hindo_konkai_2\t" +
                                   kLinkHeadings + kCheckHeadings + "\n";
    EXPECT_EQ(Write(3), wkl_head_2 + "         1\tab\t2\t2\t1\t    0\t\t    1\t=\"    3<ab >\"\t\n" +
                            "         2\tab \t1\t3\t1\t    0\t\t    0\t\t\n");
    // Layout 4 prints this run's count twice, under two headings of the same name.
    m_common.m_no_form_out = 4;
    const std::string wkl_head_4 = Frame_head("L", 3) + "Print no : \t4\t1\n" +
                                   "        NO\t Word \tm_hindo_konkai\tm_hindo_konkai\t" + kLinkHeadings +
                                   kCheckHeadings + "\n";
    EXPECT_EQ(Write(3), wkl_head_4 + "         1\tab\t2\t2\t    0\t\t    1\t=\"    3<ab >\"\t\n" +
                            "         2\tab \t1\t1\t    0\t\t    0\t\t\n");
}

// Debug mode "ON" lists every stream item: its text, count, bind word (item 0 shows "ab"LF),
// attribute 8 for letters and 32 for LF, and the inhibit mark.
TEST_F(ResultListTest, InputListInDebugModeOnly) {
    m_common.m_no_form_out = 2;
    const std::string wkl_head = std::string(100, ' ') + "\n" + " 2026/12/13 01:02:03" + "   要素数 : "_sj;
    const std::string wkl_headings =
        "        NO\t  Word  \tm_cnt_add\t Bind Word \t Attribute \t Inhibit \t No_file_bunsyou \n";
    EXPECT_EQ(Write(1), wkl_head + "5\nPrint no : \t2\tXout\n" + wkl_headings +
                            "         1\t<a>\t1\t<ab\\n>\t8\t0\t0\n" + "         2\t<b>\t1\t<b>\t8\t0\t0\n" +
                            "         3\t<\\n>\t1\t<\\n>\t32\t0\t0\n" +
                            "         4\t<a>\t1\t<a>\t8\t2097152\t0\n" +
                            "         5\t<b>\t1\t<b>\t8\t0\t0\n");
    // The match is case sensitive: "on" gives count 0 and the headings only.
    m_texts.m_debug_mode = "on";
    // No row, and the empty title once more without a line end.
    EXPECT_EQ(Write(1), wkl_head + "0\nPrint no : \t2\tXout\n" + wkl_headings);
}

// Layout 3 adds each item's key, written unsigned, and the bind word's key, 3 for "ab"LF.
TEST_F(ResultListTest, InputListLayoutThreeShowsKeysUnsigned) {
    const std::string wkl_text = Write(1);
    EXPECT_NE(
        wkl_text.find("        NO\t  Word  \t  int  \tm_hindo_konkai\t Bind Word \t Bind int　\t Attribute \t"
                      " Inhibit \n"_sj),
        std::string::npos);
    EXPECT_NE(wkl_text.find("         1\t<a>\t4294967295\t1\t<ab\\n>\t3\t8\t0\n"), std::string::npos);
}

TEST_F(ResultListTest, StreamAsOneLine) {
    // The stream comes out as one line with LF written as the two characters "\n".
    EXPECT_EQ(Write(4), "ab\\nab");
    // After the bind the run keeps only the characters; the line is the same.
    m_stream.Keep_text_only(u"ab\nab");
    EXPECT_EQ(m_stream.Size(), 5u);
    EXPECT_EQ(Write(4), "ab\\nab");
}

TEST_F(ResultListTest, VariationListEmptyShowsTheLimits) {
    m_common.m_no_form_out = 4;
    // The heading shows the limits the latest check was given.
    Yure_list wkl_list_yure;
    class_file_bunsyou wkl_file_bunsyou;
    // The variation heading shows the last two limits given to the check, 0 and 6; no variation is
    // found, so the list has no rows.
    Check_Yure(wkl_list_yure, 10, 0, 6, m_tables, wkl_file_bunsyou);
    EXPECT_EQ(Write(5), Frame_head("", 0) + "Print no : \t4\n" +
                            "        NO\tword_hikaku\tword_length\thindo_konkai\thindo_ruikei\tcnt_unmatch_\t"
                            "pos_len_string_match\tm_bunsyou_cnt\t ゆれ判定　上限値 : 0\t"
                            " ゆれ判定　対象文字列長さ下限値 : 6\n"_sj);
}

// Write_ofstram_main writes into the current folder.
class ResultListFolderTest : public ResultListTest {
protected:
    // m_path_before is set before m_folder is made; the body then moves into the folder.
    ResultListFolderTest() : m_path_before(std::filesystem::current_path()) {
        std::filesystem::current_path(m_folder.Path());
    }
    // The old folder is restored in the body, before m_folder is destroyed, so the run never stays
    // in a removed folder.
    ~ResultListFolderTest() override { std::filesystem::current_path(m_path_before); }

    std::filesystem::path m_path_before;
    testing::Temp_folder m_folder;
};

TEST_F(ResultListFolderTest, KindOneWritesTheRunLists) {
    const Result_sources wkl_sources = Sources();
    // This run's history record is made after the other lists are on disk and before the history list.
    std::vector<std::string> wkl_present_at_record;
    // The hook records which files exist at the moment the history record is made.
    const auto wkl_add_history = [&] {
        for (const auto& wkl_entry : std::filesystem::directory_iterator(m_folder.Path())) {
            wkl_present_at_record.push_back(wkl_entry.path().filename().string());
        }
    };
    // Kind 1 writes five lists, calls the hook, then writes the history list.
    EXPECT_EQ(Write_ofstram_main(1, wkl_sources, wkl_add_history), 1);
    EXPECT_THAT(wkl_present_at_record,
                UnorderedElementsAre("WordInputListA.txt", "WordBasisListA.txt", "WordExtListA.txt",
                                     "WordListOutA.txt", "WordYure.txt"));
    const std::pair<const char*, int> wkl_lists[] = {{"WordInputListA.txt", 1}, {"WordBasisListA.txt", 2},
                                                     {"WordExtListA.txt", 3},   {"WordListOutA.txt", 4},
                                                     {"WordYure.txt", 5},       {"WordHistoryA.txt", 6}};
    for (const auto& [wkl_name, wkl_function] : wkl_lists) {
        // Each file holds its writer's text with CR LF line ends.
        EXPECT_EQ(m_folder.Read(wkl_name), With_crlf(Write(wkl_function))) << wkl_name;
    }
}

TEST_F(ResultListFolderTest, HistoryKindsWriteTheHistoryListOnly) {
    const Result_sources wkl_sources = Sources();
    // The folder is shared by both kinds; the history file is written again each time.
    for (const int wkl_kind : {2, 3}) {
        int wkl_cnt_record = 0;
        EXPECT_EQ(Write_ofstram_main(wkl_kind, wkl_sources, [&] { ++wkl_cnt_record; }), 1);
        // Only kind 3 makes a history record; kind 2 writes the list without one.
        EXPECT_EQ(wkl_cnt_record, wkl_kind == 3 ? 1 : 0) << "kind " << wkl_kind;
        std::vector<std::string> wkl_names;
        for (const auto& wkl_entry : std::filesystem::directory_iterator(m_folder.Path())) {
            wkl_names.push_back(wkl_entry.path().filename().string());
        }
        EXPECT_THAT(wkl_names, ElementsAre("WordHistoryA.txt")) << "kind " << wkl_kind;
        EXPECT_EQ(m_folder.Read("WordHistoryA.txt"), With_crlf(Write(6))) << "kind " << wkl_kind;
    }
}

TEST_F(ResultListTest, HistoryListFrame) {
    m_common.m_no_form_out = 2;
    std::ostringstream wkl_headings;
    // The headings come from class_History's own header print, function 2.
    class_History().Print1(2, kEnum_list_header, wkl_headings, 0, nullptr, "\t", Print_pass());
    const std::string wkl_head =
        Frame_head("", 0) + "Print no : \t2\tXout\n" + "        NO\t" + wkl_headings.str() + "\n";
    EXPECT_EQ(Write(6), wkl_head);
    class_History wkl_run;
    wkl_run.m_total_char = 5;
    wkl_run.m_vector_name_file_bunsyou = {"in.txt"};
    // The history list holds copies, so both rows come from the same run values.
    m_list_history.Add_T(wkl_run);
    m_list_history.Add_T(wkl_run);
    const std::string wkl_text = Write(6);
    // The count line counts both runs; each row starts with its running number.
    EXPECT_EQ(wkl_text.substr(0, wkl_head.size()),
              Frame_head("", 2) + wkl_head.substr(Frame_head("", 0).size()));
    EXPECT_NE(wkl_text.find("\n         1\t"), std::string::npos);
    EXPECT_NE(wkl_text.find("\n         2\t"), std::string::npos);
}

TEST_F(ResultListTest, FilesHaveCrLfLineEnds) {
    testing::Temp_folder wkl_folder;
    const Result_sources wkl_sources = Sources();
    // The text list has no real LF, so the file equals the writer's text unchanged.
    Write_ofstram(4, (wkl_folder / "WordListOutA.txt").string(), wkl_sources);
    EXPECT_EQ(wkl_folder.Read("WordListOutA.txt"), "ab\\nab");
    Write_ofstram(3, (wkl_folder / "WordExtListA.txt").string(), wkl_sources);
    EXPECT_EQ(wkl_folder.Read("WordExtListA.txt"), With_crlf(Write(3)));
}

TEST_F(ResultListTest, UnknownListNumbersEndTheProcess) {
    testing::Temp_folder wkl_folder;
    const Result_sources wkl_sources = Sources();
    // List 7 and output kind 4 are both refused with exit code 2, the report naming lk_1_function.
    EXPECT_EXIT(Write_ofstram(7, (wkl_folder / "List7.txt").string(), wkl_sources),
                ::testing::ExitedWithCode(2), "lk_1_function");
    EXPECT_EXIT(Write_ofstram_main(4, wkl_sources, {}), ::testing::ExitedWithCode(2), "lk_1_function");
}

}  // namespace
}  // namespace tavrik
