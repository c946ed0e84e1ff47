#include "engine/bind/frequencies.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/bind/kugirikan.h"
#include "engine/bound_state.h"
#include "engine/model/defines.h"
#include "platform/code_page.h"

namespace tavrik {
namespace {

struct Expected_count {
    std::u16string m_text;  // a character or a string bound left to right
    unsigned m_konkai;      // this run's frequency, as the bind counted it
    int m_konkai_2;         // after the cover walk
};

struct Cover_case {
    const char* m_name;
    std::u16string m_text;    // one document
    std::vector<int> m_lens;  // length of the string bound at each position
    std::vector<Expected_count> m_counts;
};

void PrintTo(const Cover_case& lk_case, std::ostream* lk_p_stream) {
    *lk_p_stream << lk_case.m_name;
}

const Cover_case kCover_cases[] = {
    // One document of three characters bound at limit 1: ABC, BC and C at the three positions.
    {"WholeStringAtLimitOne",
     u"ABC",
     {3, 2, 1},
     {{u"A", 1, 0}, {u"B", 1, 0}, {u"C", 1, 0}, {u"AB", 1, 0}, {u"BC", 1, 0}, {u"ABC", 1, 1}}},
    // The same three-character word twice at limit 2.
    {"SameWordTwice",
     u"ABCABC",
     {3, 2, 1, 3, 2, 1},
     {{u"A", 2, 0}, {u"B", 2, 0}, {u"C", 2, 0}, {u"AB", 2, 0}, {u"BC", 2, 0}, {u"ABC", 2, 2}}},
    // Four equal characters at limit 2: both overlapping three-character strings keep their count.
    {"FourEqualCharacters", u"AAAA", {3, 3, 2, 1}, {{u"A", 4, 0}, {u"AA", 3, 0}, {u"AAA", 2, 2}}},
    // A two-character string covers the character after it; the next one stays free.
    {"TwoCharactersThenALoneOne",
     u"ABC",
     {2, 1, 1},
     {{u"A", 1, 0}, {u"B", 1, 0}, {u"C", 1, 1}, {u"AB", 1, 1}}},
    // Where no string is bound inside a longer one (an inhibited start), its inner characters are not
    // taken: only the first character and the two-character rule lower a single character.
    {"InnerCharactersWithoutStrings",
     u"ABC",
     {3, 1, 1},
     {{u"A", 1, 0}, {u"B", 1, 1}, {u"C", 1, 1}, {u"AB", 1, 0}, {u"ABC", 1, 1}}},
};

class FrequenciesCoverTest : public ::testing::TestWithParam<Cover_case> {};

TEST_P(FrequenciesCoverTest, ExclusiveFrequencyLeavesCoveredOccurrencesOut) {
    const Cover_case& wkl_case = GetParam();
    Bound_state wkl_state;
    wkl_state.Append_document(0, wkl_case.m_text, wkl_case.m_lens);

    Copy_hindo_konkai_2(wkl_state.m_tables);
    Walk_cover_hindo_konkai_2(wkl_state.m_stream, wkl_state.m_tables);

    // Every entry of both tables is one of the expected ones.
    EXPECT_EQ(static_cast<std::size_t>(wkl_state.m_tables.m_p_table_Link_1_Word->m_index_last +
                                       wkl_state.m_tables.m_p_table_Link_2_Word->m_index_last),
              wkl_case.m_counts.size());
    for (const Expected_count& wkl_expected : wkl_case.m_counts) {
        SCOPED_TRACE(Utf16_to_utf8(wkl_expected.m_text));
        ASSERT_NE(wkl_state.Key(wkl_expected.m_text), 0);
        const Link_Word_Basis& wkl_word = wkl_state.Word(wkl_expected.m_text);
        EXPECT_EQ(wkl_word.m_cnt_add, wkl_expected.m_konkai);
        EXPECT_EQ(wkl_word.m_hindo_konkai_2, wkl_expected.m_konkai_2);
    }
}

INSTANTIATE_TEST_SUITE_P(Frequencies, FrequenciesCoverTest, ::testing::ValuesIn(kCover_cases),
                         [](const ::testing::TestParamInfo<Cover_case>& lk_info) {
                             return std::string(lk_info.param.m_name);
                         });

TEST(FrequenciesTest, ResetStartsThisRunFromZeroAndKeepsTheRest) {
    Bound_state wkl_state;
    // As if loaded from a dictionary: counts of an earlier run, cumulative counts, lists, and an error
    // switch that is not yet the normal one.
    wkl_state.Append_words(0, u"XY Z");
    ASSERT_EQ(Bind_Word_Kugirikan(wkl_state.m_stream, 2, wkl_state.m_tables), 2);
    const int wkl_run = wkl_state.m_tables.Find_run(wkl_state.Key(u"XY"), wkl_state.Key(u"Z"));
    ASSERT_NE(wkl_run, 0);
    for (const int wkl_no_key : {wkl_state.Key(u"X"), wkl_state.Key(u"XY"), wkl_run}) {
        Link_Entry_Basis& wkl_entry = wkl_state.Entry(wkl_no_key);
        wkl_entry.m_cnt_add = 5;
        wkl_entry.m_cnt_used = 9;
        wkl_entry.m_flg_error = 0;
        if (wkl_no_key == wkl_run) continue;
        wkl_state.Word(wkl_no_key).m_hindo_konkai_2 = 3;
        wkl_state.Word(wkl_no_key).m_hindo_ruikei_2 = 7;
    }

    Reset_hindo_konkai(wkl_state.m_tables);

    const struct {
        int m_no_key;
        int m_konkai_2;  // a character's exclusive count is left for the copy to set
    } wkl_cases[] = {{wkl_state.Key(u"X"), 3}, {wkl_state.Key(u"XY"), 0}, {wkl_run, 0}};
    for (const auto& wkl_case : wkl_cases) {
        SCOPED_TRACE(wkl_case.m_no_key);
        const Link_Entry_Basis& wkl_entry = wkl_state.Entry(wkl_case.m_no_key);
        EXPECT_EQ(wkl_entry.m_cnt_add, 0u);
        EXPECT_EQ(wkl_entry.m_flg_error, SW_NO_ERROR);
        EXPECT_EQ(wkl_entry.m_cnt_used, 9u);
        // A run has no exclusive counts.
        if (wkl_case.m_no_key == wkl_run) continue;
        EXPECT_EQ(wkl_state.Word(wkl_case.m_no_key).m_hindo_konkai_2, wkl_case.m_konkai_2);
        EXPECT_EQ(wkl_state.Word(wkl_case.m_no_key).m_hindo_ruikei_2, 7);
    }
    EXPECT_EQ(wkl_state.Refer_to(u"X").size(), 1);
    EXPECT_EQ(wkl_state.Entry(wkl_run).m_T_list_no_file_bunsyou.size(), 1);
    // The placeholders keep their use count.
    EXPECT_EQ((*wkl_state.m_tables.m_p_table_Link_1_Word)[0].m_cnt_add, 1u);
    EXPECT_EQ((*wkl_state.m_tables.m_p_table_Link_2_Word)[0].m_cnt_add, 1u);
    EXPECT_EQ((*wkl_state.m_tables.m_p_table_Link_2_Word_Kugirimojikan)[0].m_cnt_add, 1u);
}

TEST(FrequenciesTest, AccumulationAddsThisRunToTheCumulativeCounts) {
    Bound_state wkl_state;
    // XY comes from the dictionary and does not occur in this run; ABC does.
    wkl_state.Append_document(0, u"XY", {2, 1});
    Link_Word_Basis& wkl_xy = wkl_state.Word(u"XY");
    wkl_xy.m_cnt_used = 9;
    wkl_xy.m_hindo_ruikei_2 = 7;
    Reset_hindo_konkai(wkl_state.m_tables);
    // The dictionary's words came from an earlier run: this run's stream starts empty.
    wkl_state.m_stream = Char_stream();
    wkl_state.Append_document(1000, u"ABC", {3, 2, 1});
    wkl_state.Word(u"A").m_cnt_used = 4;
    ASSERT_EQ(Bind_Word_Kugirikan(wkl_state.m_stream, 2, wkl_state.m_tables), 2);

    Set_hindo_konkai_2(wkl_state.m_stream, wkl_state.m_tables);

    const struct {
        std::u16string_view m_text;
        unsigned m_ruikei;
        int m_ruikei_2;
    } wkl_cases[] = {{u"XY", 9, 7}, {u"ABC", 1, 1}, {u"AB", 1, 0}, {u"A", 5, 0}, {u"C", 1, 0}};
    for (const auto& wkl_case : wkl_cases) {
        SCOPED_TRACE(Utf16_to_utf8(wkl_case.m_text));
        EXPECT_EQ(wkl_state.Word(wkl_case.m_text).m_cnt_used, wkl_case.m_ruikei);
        EXPECT_EQ(wkl_state.Word(wkl_case.m_text).m_hindo_ruikei_2, wkl_case.m_ruikei_2);
    }
}

TEST(FrequenciesTest, RunsOfWordsAccumulateOnlyTheirInclusiveCount) {
    Bound_state wkl_state;
    wkl_state.Append_words(0, u"A B A B");
    ASSERT_EQ(Bind_Word_Kugirikan(wkl_state.m_stream, 2, wkl_state.m_tables), 2);
    Link_Entry_Basis& wkl_run = wkl_state.Entry(-100001);
    ASSERT_EQ(wkl_run.m_cnt_add, 2u);
    wkl_run.m_cnt_used = 10;

    Set_hindo_konkai_2(wkl_state.m_stream, wkl_state.m_tables);

    EXPECT_EQ(wkl_run.m_cnt_used, 12u);
}

TEST(FrequenciesTest, ContainedStringsAtLimitOne) {
    Bound_state wkl_state;
    wkl_state.Append_document(0, u"ABC", {3, 2, 1});

    Set_word_ganyu(wkl_state.m_stream, wkl_state.m_tables, 1);

    const int wkl_abc = wkl_state.Key(u"ABC");
    const struct {
        std::u16string_view m_text;
        bool m_sw_contained;
    } wkl_cases[] = {{u"ABC", true}, {u"BC", true}, {u"C", true},
                     {u"AB", false}, {u"A", false}, {u"B", false}};
    for (const auto& wkl_case : wkl_cases) {
        SCOPED_TRACE(Utf16_to_utf8(wkl_case.m_text));
        const Link_Word_Basis& wkl_word = wkl_state.Word(wkl_case.m_text);
        EXPECT_EQ((wkl_word.m_attribute_word & DEFINE_bit11_Contained) != 0, wkl_case.m_sw_contained);
        EXPECT_EQ(std::vector<int>(wkl_word.Lists().m_T_list_no_word_ganyu.begin(),
                                   wkl_word.Lists().m_T_list_no_word_ganyu.end()),
                  wkl_case.m_sw_contained ? std::vector<int>{wkl_abc} : std::vector<int>{});
    }
}

TEST(FrequenciesTest, ContainingStringsAreListedOnceInOrderOfArrival) {
    Bound_state wkl_state;
    // Segments ABC, BC, ABC; then a second document whose form feed is a segment of its own.
    wkl_state.Append_document(0, u"ABCBCABC", {3, 2, 1, 2, 1, 3, 2, 1});
    wkl_state.Append_document(1000, u"C", {1});

    Set_word_ganyu(wkl_state.m_stream, wkl_state.m_tables, 1);

    const int wkl_abc = wkl_state.Key(u"ABC");
    const int wkl_bc = wkl_state.Key(u"BC");
    const int wkl_c = wkl_state.Key(u"C");
    const int wkl_ff = wkl_state.Key(u"\f");
    const struct {
        std::u16string_view m_text;
        std::vector<int> m_ganyu;
    } wkl_cases[] = {
        {u"ABC", {wkl_abc}}, {u"BC", {wkl_abc, wkl_bc}}, {u"C", {wkl_abc, wkl_bc, wkl_c}}, {u"\f", {wkl_ff}}};
    for (const auto& wkl_case : wkl_cases) {
        SCOPED_TRACE(Utf16_to_utf8(wkl_case.m_text));
        const Key_list& wkl_list = wkl_state.Word(wkl_case.m_text).Lists().m_T_list_no_word_ganyu;
        EXPECT_EQ(std::vector<int>(wkl_list.begin(), wkl_list.end()), wkl_case.m_ganyu);
    }
}

TEST(FrequenciesTest, NoContainedStringsAboveLimitOne) {
    Bound_state wkl_state;
    wkl_state.Append_document(0, u"ABCABC", {3, 2, 1, 3, 2, 1});

    Set_word_ganyu(wkl_state.m_stream, wkl_state.m_tables, 2);

    for (const std::u16string_view wkl_text : {u"A", u"B", u"C", u"AB", u"BC", u"ABC"}) {
        SCOPED_TRACE(Utf16_to_utf8(wkl_text));
        EXPECT_EQ(wkl_state.Word(wkl_text).m_attribute_word & DEFINE_bit11_Contained, 0);
        EXPECT_TRUE(wkl_state.Word(wkl_text).Lists().m_T_list_no_word_ganyu.empty());
    }
}

}  // namespace
}  // namespace tavrik
