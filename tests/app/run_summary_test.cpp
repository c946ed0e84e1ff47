/*
 * Checks how Most_frequent_strings ranks and cuts the words of a Bound_state, after each word's
 * count for this run (m_hindo_konkai_2) and its total count (m_cnt_add) are set by hand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/run.h"
#include "engine/bound_state.h"

namespace tavrik {
namespace {

using ::testing::ElementsAreArray;

std::vector<std::string> Texts(const std::vector<Top_string>& lk_top) {
    std::vector<std::string> wkl_texts;
    for (const Top_string& wkl_string : lk_top) wkl_texts.push_back(wkl_string.m_text_utf8);
    return wkl_texts;
}

// Own occurrences first, then all occurrences, then the text; ties at the last place are decided by text
// too, and a string without occurrences in this run is left out.
TEST(RunSummaryTest, MostFrequentStringsByOwnThenAllOccurrencesThenText) {
    Bound_state wkl_state;
    wkl_state.Append_words(0, u"ab cd ef gh xyz xy pq");
    // Worked order: ab, cd and xyz each own 3, and ab and cd beat xyz by a total of 5 to 3, with
    // ab before cd by text. ef and gh tie at 2 and 2 and go by text. xy owns 1, and pq owns 0 and
    // is left out.
    const std::pair<const char16_t*, std::pair<int, std::uint32_t>> wkl_counts[] = {
        {u"xyz", {3, 3}}, {u"xy", {1, 9}}, {u"cd", {3, 5}}, {u"ab", {3, 5}},
        {u"gh", {2, 2}},  {u"ef", {2, 2}}, {u"pq", {0, 0}}};
    for (const auto& [wkl_text, wkl_own_all] : wkl_counts) {
        Link_Word_Basis& wkl_word = wkl_state.Word(wkl_text);
        wkl_word.m_hindo_konkai_2 = wkl_own_all.first;
        wkl_word.m_cnt_add = wkl_own_all.second;
    }
    const std::vector<std::string> wkl_all = {"ab", "cd", "xyz", "ef", "gh", "xy"};
    for (const int wkl_cnt : {0, 1, 2, 4, 6, 10}) {
        const std::vector<Top_string> wkl_top = Most_frequent_strings(wkl_state.m_tables, wkl_cnt);
        // A count of 0 gives no strings, and 10 gives only the six that occur.
        const std::size_t wkl_expected = std::min<std::size_t>(static_cast<std::size_t>(wkl_cnt), wkl_all.size());
        EXPECT_THAT(Texts(wkl_top), ElementsAreArray(wkl_all.begin(), wkl_all.begin() + wkl_expected))
            << "top " << wkl_cnt;
    }
    const std::vector<Top_string> wkl_top = Most_frequent_strings(wkl_state.m_tables, 6);
    // Index 2 is xyz and index 5 is xy, whose total of 9 did not lift it above higher own counts.
    EXPECT_EQ(wkl_top[2].m_frequency_own, 3);
    EXPECT_EQ(wkl_top[2].m_frequency, 3u);
    EXPECT_EQ(wkl_top[5].m_frequency, 9u);
}

}  // namespace
}  // namespace tavrik
