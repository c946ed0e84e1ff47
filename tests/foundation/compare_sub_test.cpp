#include "foundation/compare_sub.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace tavrik {
namespace {

constexpr int kUnset = -2;  // what the notation-variation check puts in before aligning

// Aligns with position arrays of length + 1 entries, all kUnset, as the notation-variation check does.
struct Alignment {
    Alignment(std::u16string_view lk_a, std::u16string_view lk_b, int lk_limit)
        : m_positions_a(lk_a.size() + 1, kUnset), m_positions_b(lk_b.size() + 1, kUnset) {
        Compare_Sub wkl_compare;
        m_result = wkl_compare.Compare_wstring(lk_a, lk_b, lk_limit, m_positions_a, m_positions_b);
    }
    int m_result;
    std::vector<int> m_positions_a;
    std::vector<int> m_positions_b;
};

int Count_matched(const std::vector<int>& lk_positions) {
    return static_cast<int>(
        std::count_if(lk_positions.begin(), lk_positions.end(), [](int p) { return p >= 0; }));
}

// The longest common subsequence by the textbook table, as the reference for the alignment.
int Longest_common(std::u16string_view lk_a, std::u16string_view lk_b) {
    std::vector<std::vector<int>> wkl_table(lk_a.size() + 1, std::vector<int>(lk_b.size() + 1, 0));
    for (std::size_t i = 1; i <= lk_a.size(); ++i) {
        for (std::size_t j = 1; j <= lk_b.size(); ++j) {
            wkl_table[i][j] = lk_a[i - 1] == lk_b[j - 1] ? wkl_table[i - 1][j - 1] + 1
                                                         : std::max(wkl_table[i - 1][j], wkl_table[i][j - 1]);
        }
    }
    return wkl_table[lk_a.size()][lk_b.size()];
}

// Every matched pair joins equal characters, both arrays tell the same pairs, the pairs never cross,
// and the entries after the texts are untouched.
void Expect_valid_matching(std::u16string_view lk_a, std::u16string_view lk_b,
                           const Alignment& lk_alignment) {
    int wkl_previous = -1;
    for (std::size_t i = 0; i < lk_a.size(); ++i) {
        const int wkl_partner = lk_alignment.m_positions_a[i];
        if (wkl_partner == kUnset) continue;
        ASSERT_GE(wkl_partner, 0);
        ASSERT_LT(wkl_partner, static_cast<int>(lk_b.size()));
        EXPECT_EQ(lk_a[i], lk_b[static_cast<std::size_t>(wkl_partner)]);
        EXPECT_EQ(lk_alignment.m_positions_b[static_cast<std::size_t>(wkl_partner)], static_cast<int>(i));
        EXPECT_GT(wkl_partner, wkl_previous);
        wkl_previous = wkl_partner;
    }
    EXPECT_EQ(Count_matched(lk_alignment.m_positions_a), Count_matched(lk_alignment.m_positions_b));
    EXPECT_EQ(lk_alignment.m_positions_a.back(), kUnset);
    EXPECT_EQ(lk_alignment.m_positions_b.back(), kUnset);
}

std::u16string Random_text(std::mt19937& lk_random, int lk_max_length) {
    std::uniform_int_distribution<int> wkl_length(0, lk_max_length);
    std::uniform_int_distribution<int> wkl_letter(0, 2);
    std::u16string wkl_text(static_cast<std::size_t>(wkl_length(lk_random)), u' ');
    for (char16_t& c : wkl_text) c = static_cast<char16_t>(u'あ' + wkl_letter(lk_random));
    return wkl_text;
}

TEST(CompareWstringTest, AlignsSmallPairs) {
    struct Case {
        std::u16string m_a;
        std::u16string m_b;
        int m_limit;
        int m_result;
        std::vector<int> m_positions_a;  // with the trailing entry
        std::vector<int> m_positions_b;
    };
    const Case cases[] = {
        // equal texts: every position paired with itself, even with no room to differ
        {u"abc", u"abc", 1, Compare_Sub::kAligned, {0, 1, 2, -2}, {0, 1, 2, -2}},
        {u"abc", u"abc", 0, Compare_Sub::kAligned, {0, 1, 2, -2}, {0, 1, 2, -2}},
        // the last character differs: one unmatched on each side
        {u"表記ゆれ例", u"表記ゆれ側", 1, Compare_Sub::kAligned, {0, 1, 2, 3, -2, -2}, {0, 1, 2, 3, -2, -2}},
        // one character more in b
        {u"abcd", u"abxcd", 1, Compare_Sub::kAligned, {0, 1, 3, 4, -2}, {0, 1, -2, 2, 3, -2}},
        // one character more in a
        {u"abxcd", u"abcd", 1, Compare_Sub::kAligned, {0, 1, -2, 2, 3, -2}, {0, 1, 3, 4, -2}},
        // one difference needs two edit steps, more than a limit of 0 allows
        {u"abc", u"abd", 0, Compare_Sub::kNot_aligned, {-2, -2, -2, -2}, {-2, -2, -2, -2}},
        // nothing in common: the arrays stay as they were
        {u"abcd", u"wxyz", 1, Compare_Sub::kNot_aligned, {-2, -2, -2, -2, -2}, {-2, -2, -2, -2, -2}},
        // the end lies two diagonals off the main one: outside a band of 1, inside a band of 2
        {u"abcd",
         u"abcdyy",
         1,
         Compare_Sub::kNot_aligned,
         {-2, -2, -2, -2, -2},
         {-2, -2, -2, -2, -2, -2, -2}},
        {u"abcd", u"abcdyy", 2, Compare_Sub::kAligned, {0, 1, 2, 3, -2}, {0, 1, 2, 3, -2, -2, -2}},
        // regression: paths that leave the table beyond both ends once counted as reaching the end,
        // and the traceback from the end found an empty cell
        {u"aa", u"aaaaa", 2, Compare_Sub::kNot_aligned, {-2, -2, -2}, {-2, -2, -2, -2, -2, -2}},
        {u"", u"", 0, Compare_Sub::kAligned, {-2}, {-2}},
        // a limit beyond the shorter text; the band's lowest diagonal is -d even where the band leaves
        // it out, so either order aligns
        {u"c", u"", 1, Compare_Sub::kAligned, {-2, -2}, {-2}},
        {u"", u"c", 1, Compare_Sub::kAligned, {-2}, {-2, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        const Alignment wkl_alignment(c.m_a, c.m_b, c.m_limit);
        EXPECT_EQ(wkl_alignment.m_result, c.m_result);
        EXPECT_EQ(wkl_alignment.m_positions_a, c.m_positions_a);
        EXPECT_EQ(wkl_alignment.m_positions_b, c.m_positions_b);
    }
}

TEST(CompareWstringTest, WideBandFindsLongestCommonSubsequence) {
    // With a band as wide as the longer text nothing limits the search, so the alignment must pair as many
    // characters as the textbook table finds, also where the limit exceeds the shorter text.
    std::mt19937 wkl_random(20240305);
    for (int wkl_round = 0; wkl_round < 400; ++wkl_round) {
        const std::u16string wkl_a = Random_text(wkl_random, 12);
        const std::u16string wkl_b = Random_text(wkl_random, 12);
        SCOPED_TRACE(testing::Message() << "round " << wkl_round);
        const int wkl_limit = static_cast<int>(std::max(wkl_a.size(), wkl_b.size()));
        const Alignment wkl_alignment(wkl_a, wkl_b, wkl_limit);
        ASSERT_EQ(wkl_alignment.m_result, Compare_Sub::kAligned);
        Expect_valid_matching(wkl_a, wkl_b, wkl_alignment);
        EXPECT_EQ(Count_matched(wkl_alignment.m_positions_a), Longest_common(wkl_a, wkl_b));
    }
}

TEST(CompareWstringTest, BandGivesTheSameAnswerWhicheverTextComesFirst) {
    // Limits up to the longer text, as the notation-variation check may pass them.
    std::mt19937 wkl_random(7);
    int wkl_aligned = 0;
    for (int wkl_round = 0; wkl_round < 3000; ++wkl_round) {
        const std::u16string wkl_a = Random_text(wkl_random, 10);
        const std::u16string wkl_b = Random_text(wkl_random, 10);
        const int wkl_longer = static_cast<int>(std::max(wkl_a.size(), wkl_b.size()));
        const int wkl_limit = std::uniform_int_distribution<int>(0, wkl_longer)(wkl_random);
        SCOPED_TRACE(testing::Message() << "round " << wkl_round << ", limit " << wkl_limit);
        const Alignment wkl_forward(wkl_a, wkl_b, wkl_limit);
        const Alignment wkl_backward(wkl_b, wkl_a, wkl_limit);
        ASSERT_EQ(wkl_forward.m_result, wkl_backward.m_result);
        if (wkl_forward.m_result != Compare_Sub::kAligned) continue;
        ++wkl_aligned;
        Expect_valid_matching(wkl_a, wkl_b, wkl_forward);
        // An aligned pair was reached within 2 * limit edit steps.
        const int wkl_matched = Count_matched(wkl_forward.m_positions_a);
        EXPECT_LE(static_cast<int>(wkl_a.size() + wkl_b.size()) - 2 * wkl_matched, 2 * wkl_limit);
        EXPECT_EQ(Count_matched(wkl_backward.m_positions_a), wkl_matched);
    }
    EXPECT_GT(wkl_aligned, 100);  // the rounds must exercise aligned pairs, not only rejections
}

TEST(CompareWstringTest, FollowsAtMostFiveHundredEqualCharactersPerStep) {
    // With limit 0 the only path is the main diagonal, walked in one step.
    EXPECT_EQ(Alignment(std::u16string(500, u'a'), std::u16string(500, u'a'), 0).m_result,
              Compare_Sub::kAligned);
    EXPECT_EQ(Alignment(std::u16string(501, u'a'), std::u16string(501, u'a'), 0).m_result,
              Compare_Sub::kNot_aligned);
}

TEST(CompareWstringTest, TracebackStopsAfterOneThousandSteps) {
    // Equal texts of 1200 characters need detours around the 500-character steps, and the path back is
    // longer than 1000 steps: its first characters keep the caller's value.
    const std::u16string wkl_text(1200, u'a');
    const Alignment wkl_alignment(wkl_text, wkl_text, 2);
    ASSERT_EQ(wkl_alignment.m_result, Compare_Sub::kAligned);
    EXPECT_EQ(wkl_alignment.m_positions_a.front(), kUnset);
    EXPECT_EQ(wkl_alignment.m_positions_a[1199], 1199);
    Expect_valid_matching(wkl_text, wkl_text, wkl_alignment);
}

TEST(MakeMatchTextTest, DescribesRunsOfMatchedPositions) {
    struct Case {
        std::vector<int> m_positions;
        int m_n;
        std::string m_text;
        int m_cnt_unmatch;
    };
    const Case cases[] = {
        {{5, 6, -1, 7}, 4, "1,2,4,1", 1},
        {{0, 1, 2, -1, -1, 3, 4}, 7, "1,3,6,2", 2},
        {{0, 1, 2, -2}, 3, "1,3", 0},          // the trailing entry is not counted
        {{-1, 0, -2, 5, 9}, 5, "2,1,4,2", 2},  // matched entries need not have neighbouring partners
        {{-2, -2}, 2, "", 2},
        {{}, 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        int wkl_cnt_unmatch = -1;
        std::string wkl_text = "stale";
        Compare_Sub::Make_match_text(c.m_n, c.m_positions, wkl_cnt_unmatch, wkl_text);
        EXPECT_EQ(wkl_text, c.m_text);
        EXPECT_EQ(wkl_cnt_unmatch, c.m_cnt_unmatch);
    }
}

TEST(SetIndexXYTableDeathTest, EmptyCellEndsWithDirectionReport) {
    Direction_table wkl_table;
    wkl_table.Reset(2, 2);
    std::vector<int> wkl_positions_a(2, kUnset);
    std::vector<int> wkl_positions_b(2, kUnset);
    EXPECT_EXIT(Compare_Sub::Set_index_x_y_table(wkl_positions_a, wkl_positions_b, 1, 1, wkl_table),
                ::testing::ExitedWithCode(2),
                ::testing::AllOf(::testing::HasSubstr("Function : Compare_Sub::Set_index_x_y_table"),
                                 ::testing::HasSubstr("no_direct not 1 and 11 and 21  :  value: "),
                                 ::testing::HasSubstr("wkl_no_direct : 0")));
}

TEST(SetIndexXYTableDeathTest, MatchOffTheFirstColumnEndsWithIndexReport) {
    Direction_table wkl_table;
    wkl_table.Reset(2, 2);
    wkl_table.At(0, 1) = kAlign_match;
    std::vector<int> wkl_positions_a(2, kUnset);
    std::vector<int> wkl_positions_b(2, kUnset);
    EXPECT_EXIT(
        Compare_Sub::Set_index_x_y_table(wkl_positions_a, wkl_positions_b, 0, 1, wkl_table),
        ::testing::ExitedWithCode(2),
        ::testing::HasSubstr("wkl_index_X < 0 又は　wkl_index_y < 0 :  wkl_index_X :-1 wkl_index_Y  : 0"));
}

}  // namespace
}  // namespace tavrik
