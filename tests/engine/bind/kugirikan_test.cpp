#include "engine/bind/kugirikan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/bound_state.h"
#include "engine/model/defines.h"
#include "platform/code_page.h"

namespace tavrik {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;

// Display texts of every run in the between-delimiters table, with their keys.
std::map<std::u16string, int> Runs_by_text(const Word_tables& lk_tables, int lk_limit) {
    std::map<std::u16string, int> wkl_runs;
    const T_Array_Save<Link_Run>& wkl_table = *lk_tables.m_p_table_Link_2_Word_Kugirimojikan;
    for (int wkl_index = 1; wkl_index <= wkl_table.m_index_last; ++wkl_index) {
        std::u16string wkl_text;
        Link_Sel_kugirikan_2(wkl_table[wkl_index], lk_limit, 1, wkl_text, lk_tables);
        wkl_runs[wkl_text] = wkl_table[wkl_index].m_no_key;
    }
    return wkl_runs;
}

struct Expected_run {
    std::u16string m_text;                     // its words separated by blanks
    unsigned m_cnt;                            // occurrences in this run
    bool m_sw_pair;                            // a run of exactly two words
    std::vector<std::pair<int, int>> m_files;  // (document, occurrences) in order of first occurrence
};

struct Segment_case {
    const char* m_name;
    int m_limit;
    // Documents numbered 0, 1000, ...; words separated by blanks, a word of several characters being the
    // string bound at its first position.
    std::vector<std::u16string> m_documents;
    std::vector<Expected_run> m_runs;  // every entry the table must hold afterwards, in order of creation
};

void PrintTo(const Segment_case& lk_case, std::ostream* lk_p_stream) {
    *lk_p_stream << lk_case.m_name;
}

const Segment_case kSegment_cases[] = {
    {"LimitThreeOverFourWords",
     3,
     {u"A B C D"},
     {{u"A B", 1, true, {{0, 1}}},
      {u"A B C", 1, false, {{0, 1}}},
      {u"B C", 1, true, {{0, 1}}},
      {u"B C D", 1, false, {{0, 1}}},
      {u"C D", 1, true, {{0, 1}}}}},
    // Single delimiters are no words, but the characters on both sides of one become neighbours.
    {"LoneDelimitersAreSkipped",
     2,
     {u"A 、 B C 「 D 。"},
     {{u"A B", 1, true, {{0, 1}}}, {u"B C", 1, true, {{0, 1}}}, {u"C D", 1, true, {{0, 1}}}}},
    // A bound string holding delimiters stays one word.
    {"BoundStringsAreWords",
     2,
     {u"日本 「語」 。 文"},
     {{u"日本 「語」", 1, true, {{0, 1}}}, {u"「語」 文", 1, true, {{0, 1}}}}},
    {"LongLimitEndsWithTheSegment",
     20,
     {u"A B C D E"},
     {{u"A B", 1, true, {{0, 1}}},
      {u"A B C", 1, false, {{0, 1}}},
      {u"A B C D", 1, false, {{0, 1}}},
      {u"A B C D E", 1, false, {{0, 1}}},
      {u"B C", 1, true, {{0, 1}}},
      {u"B C D", 1, false, {{0, 1}}},
      {u"B C D E", 1, false, {{0, 1}}},
      {u"C D", 1, true, {{0, 1}}},
      {u"C D E", 1, false, {{0, 1}}},
      {u"D E", 1, true, {{0, 1}}}}},
    {"OneWordMakesNothing", 3, {u"AB 、", u"C"}, {}},
    // The form feed between two documents ends the segment: no run holds B and C.
    {"FormFeedEndsTheSegment",
     3,
     {u"A B", u"C D"},
     {{u"A B", 1, true, {{0, 1}}}, {u"C D", 1, true, {{1000, 1}}}}},
    {"EveryDocumentStartsAfresh",
     3,
     {u"A B C D", u"E F"},
     {{u"A B", 1, true, {{0, 1}}},
      {u"A B C", 1, false, {{0, 1}}},
      {u"B C", 1, true, {{0, 1}}},
      {u"B C D", 1, false, {{0, 1}}},
      {u"C D", 1, true, {{0, 1}}},
      {u"E F", 1, true, {{1000, 1}}}}},
    {"SameRunInTwoDocuments", 2, {u"A B", u"A B"}, {{u"A B", 2, true, {{0, 1}, {1000, 1}}}}},
    {"RepeatedRunInOneDocument", 2, {u"A B A B"}, {{u"A B", 2, true, {{0, 2}}}, {u"B A", 1, true, {{0, 1}}}}},
};

class KugirikanSegmentTest : public ::testing::TestWithParam<Segment_case> {};

TEST_P(KugirikanSegmentTest, CountsEveryRunOfTheSegments) {
    const Segment_case& wkl_case = GetParam();
    Bound_state wkl_state;
    int wkl_no_file = 0;
    for (const std::u16string& wkl_document : wkl_case.m_documents) {
        wkl_state.Append_words(wkl_no_file, wkl_document);
        wkl_no_file += 1000;
    }

    EXPECT_EQ(Bind_Word_Kugirikan(wkl_state.m_stream, wkl_case.m_limit, wkl_state.m_tables), 2);

    const std::map<std::u16string, int> wkl_runs = Runs_by_text(wkl_state.m_tables, wkl_case.m_limit);
    EXPECT_EQ(wkl_runs.size(), wkl_case.m_runs.size());
    EXPECT_EQ(wkl_state.m_tables.m_map_no_key_2int_kugiri.size(), wkl_case.m_runs.size());
    int wkl_no_key_next = -100001;  // runs get their keys in the order they are met
    for (const Expected_run& wkl_expected : wkl_case.m_runs) {
        const auto wkl_found = wkl_runs.find(wkl_expected.m_text);
        ASSERT_NE(wkl_found, wkl_runs.end()) << Utf16_to_utf8(wkl_expected.m_text);
        SCOPED_TRACE(Utf16_to_utf8(wkl_expected.m_text));
        EXPECT_EQ(wkl_found->second, wkl_no_key_next--);
        const Link_Entry_Basis& wkl_run = wkl_state.Entry(wkl_found->second);
        EXPECT_EQ(wkl_run.m_cnt_add, wkl_expected.m_cnt);
        EXPECT_NE(wkl_run.m_attribute_word & DEFINE_bit25_Kugirikan, 0);
        EXPECT_EQ((wkl_run.m_attribute_word & DEFINE_bit26_Kugirikan_Pair) != 0, wkl_expected.m_sw_pair);
        ASSERT_EQ(wkl_run.m_T_list_no_file_bunsyou.size(), static_cast<int>(wkl_expected.m_files.size()));
        for (int wkl_i = 0; wkl_i < wkl_run.m_T_list_no_file_bunsyou.size(); ++wkl_i) {
            EXPECT_EQ(wkl_run.m_T_list_no_file_bunsyou[wkl_i].m_int_1, wkl_expected.m_files[wkl_i].first);
            EXPECT_EQ(wkl_run.m_T_list_no_file_bunsyou[wkl_i].m_int_2, wkl_expected.m_files[wkl_i].second);
        }
        // The run starts with the word before its first blank.
        const std::u16string wkl_first = wkl_expected.m_text.substr(0, wkl_expected.m_text.find(u' '));
        EXPECT_EQ(Return_no_word_top(wkl_run, wkl_case.m_limit, 1, wkl_state.m_tables),
                  wkl_state.Key(wkl_first));
    }
}

INSTANTIATE_TEST_SUITE_P(Kugirikan, KugirikanSegmentTest, ::testing::ValuesIn(kSegment_cases),
                         [](const ::testing::TestParamInfo<Segment_case>& lk_info) {
                             return std::string(lk_info.param.m_name);
                         });

TEST(KugirikanTest, LongerRunIsBuiltOnTheShorterOne) {
    Bound_state wkl_state;
    wkl_state.Append_words(0, u"A B C");
    ASSERT_EQ(Bind_Word_Kugirikan(wkl_state.m_stream, 3, wkl_state.m_tables), 2);
    const int wkl_ab = wkl_state.m_tables.Find_run(wkl_state.Key(u"A"), wkl_state.Key(u"B"));
    EXPECT_EQ(wkl_ab, -100001);
    const int wkl_abc = wkl_state.m_tables.Find_run(wkl_ab, wkl_state.Key(u"C"));
    EXPECT_EQ(wkl_abc, -100002);
    const auto& wkl_run = static_cast<const Link_Run&>(wkl_state.Entry(wkl_abc));
    EXPECT_EQ(wkl_run.m_T_len_key, 3);
    EXPECT_EQ(wkl_run.m_attribute_word, DEFINE_bit0_Kanji | DEFINE_bit25_Kugirikan);
}

TEST(KugirikanTest, RunFromTheDictionaryKeepsItsKeyAndGetsTheMarker) {
    Bound_state wkl_state;
    wkl_state.Append_words(0, u"A B");
    // Loaded from the dictionary as it was stored, this run's count already reset.
    const int wkl_no_key = wkl_state.m_tables.Make_Link_2_Word__map_2int(
        wkl_state.Key(u"A"), wkl_state.Key(u"B"), Word_tables::kTable_kugiri, 0, DEFINE_bit25_Kugirikan);
    wkl_state.Entry(wkl_no_key).m_cnt_used = 7;

    ASSERT_EQ(Bind_Word_Kugirikan(wkl_state.m_stream, 2, wkl_state.m_tables), 2);

    EXPECT_EQ(wkl_state.m_tables.m_p_table_Link_2_Word_Kugirimojikan->m_index_last, 1);
    const Link_Entry_Basis& wkl_run = wkl_state.Entry(wkl_no_key);
    EXPECT_EQ(wkl_run.m_cnt_add, 1u);
    EXPECT_EQ(wkl_run.m_cnt_used, 7u);
    EXPECT_EQ(wkl_run.m_attribute_word & (DEFINE_bit25_Kugirikan | DEFINE_bit26_Kugirikan_Pair),
              DEFINE_bit25_Kugirikan | DEFINE_bit26_Kugirikan_Pair);
}

TEST(KugirikanTest, FullTableEndsTheStage) {
    // The table fills while the words of a segment are still coming (limit 2) and when the segment ends
    // (limit 20): either way the stage ends at once with 1.
    for (const int wkl_limit : {2, 20}) {
        SCOPED_TRACE(wkl_limit);
        // Room for the placeholder and two runs.
        Bound_state wkl_state(100, 1000, 3);
        wkl_state.Append_words(0, u"A B C D");
        wkl_state.Append_words(1000, u"E F");
        EXPECT_EQ(Bind_Word_Kugirikan(wkl_state.m_stream, wkl_limit, wkl_state.m_tables), 1);
        EXPECT_EQ(wkl_state.m_tables.m_p_table_Link_2_Word_Kugirimojikan->m_index_last, 2);
        EXPECT_EQ(wkl_state.m_tables.m_map_no_key_2int_kugiri.size(), 2u);
        ASSERT_EQ(wkl_state.m_dialogs.m_shown.size(), 1u);
        EXPECT_THAT(wkl_state.m_dialogs.m_shown[0].m_text,
                    EndsWith(" Main画面の　文字列(区切り文字間) テーブル上限値 を増加してください"));
    }
}

TEST(KugirikanTest, DisplayTextOfWordsThatAreNoRuns) {
    Bound_state wkl_state;
    wkl_state.Append_words(0, u"日本 語");
    const struct {
        std::u16string_view m_word;
        std::u16string m_text;
    } wkl_cases[] = {{u"日本", u">日本"}, {u"語", u">語"}};
    for (const auto& wkl_case : wkl_cases) {
        std::u16string wkl_text = u">";
        Link_Sel_kugirikan_2(wkl_state.Entry(wkl_case.m_word), 1, 1, wkl_text, wkl_state.m_tables);
        EXPECT_EQ(wkl_text, wkl_case.m_text);
        EXPECT_EQ(Return_no_word_top(wkl_state.Entry(wkl_case.m_word), 1, 1, wkl_state.m_tables),
                  wkl_state.Key(wkl_case.m_word));
    }
}

TEST(KugirikanDeathTest, LimitsBelowTheDepthEndTheProcess) {
    Bound_state wkl_state;
    wkl_state.Append_words(0, u"A B C");
    ASSERT_EQ(Bind_Word_Kugirikan(wkl_state.m_stream, 3, wkl_state.m_tables), 2);
    const Link_Entry_Basis& wkl_abc = wkl_state.Entry(-100002);

    // Reports go to the console here, where the dying child leaves them on stderr.
    const auto wkl_report = [&wkl_state](auto lk_call) {
        Console_dialogs wkl_console(std::cin, std::cerr, false, false);
        Scoped_platform wkl_platform({nullptr, nullptr, nullptr, &wkl_console});
        lk_call(wkl_state.m_tables);
    };
    EXPECT_EXIT(wkl_report([&](const Word_tables& lk_tables) {
                    std::u16string wkl_text;
                    Link_Sel_kugirikan_2(wkl_abc, 0, 1, wkl_text, lk_tables);
                }),
                ::testing::ExitedWithCode(2),
                ::testing::AllOf(HasSubstr("Function : Link_Word_Basis::Link_Sel_kugirikan_2  \n"),
                                 HasSubstr(" Program logic error , loop 回数が　limit over"),
                                 HasSubstr(" lk_3_cnt_loop : 1 \n lk_2_limit_display_kugiri : 0\n")));
    // A run of three words goes three calls deep before it reaches its first word.
    EXPECT_EXIT(
        wkl_report([&](const Word_tables& lk_tables) { Return_no_word_top(wkl_abc, 2, 1, lk_tables); }),
        ::testing::ExitedWithCode(2),
        ::testing::AllOf(HasSubstr("Function : Link_Word_Basis::Return_no_word_top  \n"),
                         HasSubstr("  Limit < link cnt ロジック　エラー"),
                         HasSubstr(" lk_2_limit_bind_string_kugiri : 2 \n lk_3_cnt_link : 3\n")));
}

}  // namespace
}  // namespace tavrik
