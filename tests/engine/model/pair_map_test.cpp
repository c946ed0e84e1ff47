#include "engine/model/pair_map.h"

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

std::uint64_t Key_of(int lk_left, int lk_right) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(lk_left)) << 32) |
           static_cast<std::uint32_t>(lk_right);
}

// The words the stored keys name, as the tables hold them: the map keeps only hashes and asks here.
struct Words {
    std::unordered_map<int, std::pair<int, int>> m_parts;
    auto Parts_of() const {
        return [this](int lk_value) { return m_parts.at(lk_value); };
    }
    void Set(Pair_map& lk_map, int lk_left, int lk_right, int lk_value) {
        m_parts[lk_value] = {lk_left, lk_right};
        lk_map.Set(lk_left, lk_right, lk_value, Parts_of());
    }
};

TEST(PairMapTest, AgreesWithAReferenceMapThroughGrowth) {
    std::mt19937 wkl_random(11);
    // Pairs as the bind makes them: a left word (a bound word or a character) and a character.
    auto wkl_left = [&] {
        return wkl_random() % 4 == 0 ? -1 - static_cast<int>(wkl_random() % 3000)
                                     : 1 + static_cast<int>(wkl_random() % 60000);
    };
    auto wkl_right = [&] { return -1 - static_cast<int>(wkl_random() % 3000); };
    Pair_map wkl_map;
    Words wkl_words;
    std::unordered_map<std::uint64_t, int> wkl_reference;
    std::vector<std::pair<int, int>> wkl_pairs;
    for (int wkl_i = 1; wkl_i <= 200000; ++wkl_i) {
        const int wkl_l = wkl_left();
        const int wkl_r = wkl_right();
        wkl_words.Set(wkl_map, wkl_l, wkl_r, wkl_i);
        wkl_reference[Key_of(wkl_l, wkl_r)] = wkl_i;  // a pair set twice keeps its later value
        wkl_pairs.emplace_back(wkl_l, wkl_r);
    }
    // Mirrored pairs, extremes and a between-delimiters key.
    for (const auto& [wkl_l, wkl_r, wkl_value] :
         {std::tuple{INT_MIN, INT_MAX, 300007}, std::tuple{INT_MAX, INT_MIN, 300008},
          std::tuple{3, 4, 300009}, std::tuple{4, 3, -100005}}) {
        wkl_words.Set(wkl_map, wkl_l, wkl_r, wkl_value);
        wkl_reference[Key_of(wkl_l, wkl_r)] = wkl_value;
        wkl_pairs.emplace_back(wkl_l, wkl_r);
    }
    EXPECT_EQ(wkl_map.size(), wkl_reference.size());
    for (const auto& [wkl_l, wkl_r] : wkl_pairs) {
        ASSERT_EQ(wkl_map.Find(wkl_l, wkl_r, wkl_words.Parts_of()), wkl_reference[Key_of(wkl_l, wkl_r)])
            << wkl_l << ", " << wkl_r;
        // Asking ahead sees a candidate wherever Find finds the pair.
        ASSERT_NE(wkl_map.Prefetch_held(wkl_l, wkl_r, wkl_words.Parts_of()), 0) << wkl_l << ", " << wkl_r;
    }
    for (int wkl_i = 0; wkl_i < 200000; ++wkl_i) {
        const int wkl_l = wkl_left();
        const int wkl_r = wkl_right();
        const auto wkl_found = wkl_reference.find(Key_of(wkl_l, wkl_r));
        ASSERT_EQ(wkl_map.Find(wkl_l, wkl_r, wkl_words.Parts_of()),
                  wkl_found == wkl_reference.end() ? 0 : wkl_found->second)
            << wkl_l << ", " << wkl_r;
    }
}

TEST(PairMapTest, EmptyReservedMovedAndClearedMapsAnswerAsExpected) {
    Pair_map wkl_map;
    Words wkl_words;
    EXPECT_EQ(wkl_map.Find(1, -1, wkl_words.Parts_of()), 0);
    EXPECT_EQ(wkl_map.Prefetch_held(1, -1, wkl_words.Parts_of()), 0);
    wkl_map.Reserve(1000, wkl_words.Parts_of());
    const std::size_t wkl_bytes = wkl_map.Ref_bytes();
    for (int wkl_i = 1; wkl_i <= 1000; ++wkl_i) wkl_words.Set(wkl_map, wkl_i, -wkl_i, wkl_i);
    EXPECT_EQ(wkl_map.Ref_bytes(), wkl_bytes);  // reserved room is enough: no regrowth on the way

    // Room for at most 1000 more pairs: smaller than for a count, and still enough for every one of them.
    Pair_map wkl_bounded;
    wkl_bounded.Reserve_at_most(1000, wkl_words.Parts_of());
    const std::size_t wkl_bytes_bounded = wkl_bounded.Ref_bytes();
    EXPECT_LT(wkl_bytes_bounded, wkl_bytes);
    for (int wkl_i = 1; wkl_i <= 1000; ++wkl_i) wkl_words.Set(wkl_bounded, wkl_i, -wkl_i, wkl_i);
    EXPECT_EQ(wkl_bounded.Ref_bytes(), wkl_bytes_bounded);
    EXPECT_EQ(wkl_bounded.Find(1000, -1000, wkl_words.Parts_of()), 1000);

    Pair_map wkl_moved(std::move(wkl_map));
    EXPECT_EQ(wkl_moved.Find(500, -500, wkl_words.Parts_of()), 500);
    EXPECT_EQ(wkl_moved.Find(-500, 500, wkl_words.Parts_of()), 0);
    EXPECT_EQ(wkl_moved.size(), 1000u);

    wkl_moved.Clear();
    EXPECT_EQ(wkl_moved.Find(500, -500, wkl_words.Parts_of()), 0);
    wkl_words.Set(wkl_moved, 500, -500, 3);
    EXPECT_EQ(wkl_moved.Find(500, -500, wkl_words.Parts_of()), 3);
}

TEST(PairMapTest, AHitIsConfirmedByThePartsOfTheWordItNames) {
    // The map keeps a hash per pair: only the word a key names tells whether the pair is really there.
    Pair_map wkl_map;
    Words wkl_words;
    wkl_words.Set(wkl_map, 5, -6, 11);
    EXPECT_EQ(wkl_map.Find(5, -6, wkl_words.Parts_of()), 11);
    wkl_words.m_parts[11] = {5, -7};
    EXPECT_EQ(wkl_map.Find(5, -6, wkl_words.Parts_of()), 0);
}

TEST(PairMapDeathTest, StoringZeroEnds) {
    Pair_map wkl_map;
    EXPECT_EXIT(wkl_map.Set(3, -4, 0,
                            [](int) {
                                return std::pair{0, 0};
                            }),
                ::testing::ExitedWithCode(2), HasSubstr("Function : Pair_map::Set  \nLine : "));
}

}  // namespace
}  // namespace tavrik
