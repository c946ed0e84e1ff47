/*
 * Checks Pair_map, which maps a pair of ints to an int, against a std::unordered_map keyed by both
 * ints packed into one 64-bit key. The reference follows every Set through 200000 random pairs, so
 * each Find result and the entry count can be compared while the map grows. Other tests cover an
 * empty, reserved, moved and cleared map, and show that Find answers 0 for an absent pair. Storing
 * 0 ends the process.
 */
#include "engine/pair_map.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tavrik {
namespace {

using ::testing::HasSubstr;

// Each int is cast to uint32_t before widening, so a negative value fills only its own half. For
// example, (-1, 3) gives 0xFFFFFFFF00000003, which differs from (3, -1).
std::uint64_t Key_of(int lk_left, int lk_right) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(lk_left)) << 32) |
           static_cast<std::uint32_t>(lk_right);
}

TEST(PairMapTest, AgreesWithAReferenceMapThroughGrowth) {
    std::mt19937 wkl_random(11);
    // Pairs as the bind makes them: a left word (a bound word or a character) and a character.
    auto wkl_left = [&] {
        // About one left word in four is a character (-3000..-1), and the rest are bound words
        // (1..60000); the right word is always a character.
        return wkl_random() % 4 == 0 ? -1 - static_cast<int>(wkl_random() % 3000)
                                     : 1 + static_cast<int>(wkl_random() % 60000);
    };
    auto wkl_right = [&] { return -1 - static_cast<int>(wkl_random() % 3000); };
    Pair_map wkl_map;
    std::unordered_map<std::uint64_t, int> wkl_reference;
    std::vector<std::pair<int, int>> wkl_pairs;
    // Values start at 1, so none is the 0 that Set refuses.
    for (int wkl_i = 1; wkl_i <= 200000; ++wkl_i) {
        const int wkl_l = wkl_left();
        const int wkl_r = wkl_right();
        wkl_map.Set(wkl_l, wkl_r, wkl_i);
        wkl_reference[Key_of(wkl_l, wkl_r)] = wkl_i;  // a pair set twice keeps its later value
        wkl_pairs.emplace_back(wkl_l, wkl_r);
    }
    // Mirrored pairs, extremes and a between-delimiters key.
    for (const auto& [wkl_l, wkl_r, wkl_value] :
         {std::tuple{INT_MIN, INT_MAX, 7}, std::tuple{INT_MAX, INT_MIN, 8}, std::tuple{3, 4, 9},
          std::tuple{4, 3, -100005}}) {
        wkl_map.Set(wkl_l, wkl_r, wkl_value);
        wkl_reference[Key_of(wkl_l, wkl_r)] = wkl_value;
        wkl_pairs.emplace_back(wkl_l, wkl_r);
    }
    // Random pairs repeat, so the size must count distinct pairs and not calls to Set.
    EXPECT_EQ(wkl_map.size(), wkl_reference.size());
    for (const auto& [wkl_l, wkl_r] : wkl_pairs) {
        ASSERT_EQ(wkl_map.Find(wkl_l, wkl_r), wkl_reference[Key_of(wkl_l, wkl_r)]) << wkl_l << ", " << wkl_r;
    }
    // Fresh random pairs, most of them never set, so Find must answer 0 wherever the reference has
    // no entry.
    for (int wkl_i = 0; wkl_i < 200000; ++wkl_i) {
        const int wkl_l = wkl_left();
        const int wkl_r = wkl_right();
        const auto wkl_found = wkl_reference.find(Key_of(wkl_l, wkl_r));
        ASSERT_EQ(wkl_map.Find(wkl_l, wkl_r), wkl_found == wkl_reference.end() ? 0 : wkl_found->second)
            << wkl_l << ", " << wkl_r;
    }
}

TEST(PairMapTest, EmptyReservedMovedAndClearedMapsAnswerAsExpected) {
    Pair_map wkl_map;
    EXPECT_EQ(wkl_map.Find(1, -1), 0);
    wkl_map.Reserve(1000);
    const std::size_t wkl_bytes = wkl_map.Ref_bytes();
    for (int wkl_i = 1; wkl_i <= 1000; ++wkl_i) wkl_map.Set(wkl_i, -wkl_i, wkl_i);
    EXPECT_EQ(wkl_map.Ref_bytes(), wkl_bytes);  // reserved room is enough: no regrowth on the way

    Pair_map wkl_moved(std::move(wkl_map));
    EXPECT_EQ(wkl_moved.Find(500, -500), 500);
    // The mirrored pair was never set, so a key that confused left and right would show here.
    EXPECT_EQ(wkl_moved.Find(-500, 500), 0);
    EXPECT_EQ(wkl_moved.size(), 1000u);

    // After Clear every pair reads as absent, and the map still accepts new entries.
    wkl_moved.Clear();
    EXPECT_EQ(wkl_moved.Find(500, -500), 0);
    wkl_moved.Set(500, -500, 3);
    EXPECT_EQ(wkl_moved.Find(500, -500), 3);
}

// A stored 0 could not be told apart from the 0 that Find gives for an absent pair, so Set ends
// with exit code 2 and a report naming the function.
TEST(PairMapDeathTest, StoringZeroEnds) {
    Pair_map wkl_map;
    EXPECT_EXIT(wkl_map.Set(3, -4, 0), ::testing::ExitedWithCode(2),
                HasSubstr("Function : Pair_map::Set  \nLine : "));
}

}  // namespace
}  // namespace tavrik
