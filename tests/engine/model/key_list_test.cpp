#include "engine/model/key_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <random>
#include <vector>

namespace tavrik {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

std::vector<int> Keys_of(const Key_list& lk_list) {
    return std::vector<int>(lk_list.begin(), lk_list.end());
}

// Feeds the keys to a Key_list and to an obviously correct add-once list and compares every answer.
void Expect_like_reference(const std::vector<int>& lk_keys, const char* lk_pattern) {
    Key_list wkl_list;
    std::vector<int> wkl_reference;
    for (std::size_t wkl_i = 0; wkl_i < lk_keys.size(); ++wkl_i) {
        const int wkl_key = lk_keys[wkl_i];
        const bool wkl_sw_new =
            std::find(wkl_reference.begin(), wkl_reference.end(), wkl_key) == wkl_reference.end();
        if (wkl_sw_new) wkl_reference.push_back(wkl_key);
        ASSERT_EQ(wkl_list.Add_once(wkl_key), wkl_sw_new)
            << lk_pattern << ", key " << wkl_key << " at " << wkl_i;
    }
    EXPECT_THAT(Keys_of(wkl_list), ElementsAreArray(wkl_reference)) << lk_pattern;
    for (const int wkl_key : lk_keys) {
        EXPECT_TRUE(wkl_list.Contains(wkl_key)) << lk_pattern;
        // Neighbours of held keys are the likeliest misses.
        for (const long long wkl_near : {wkl_key - 1LL, wkl_key + 1LL}) {
            if (wkl_near < INT_MIN || wkl_near > INT_MAX) continue;
            const int wkl_near_key = static_cast<int>(wkl_near);
            const bool wkl_sw_held =
                std::find(wkl_reference.begin(), wkl_reference.end(), wkl_near_key) != wkl_reference.end();
            EXPECT_EQ(wkl_list.Contains(wkl_near_key), wkl_sw_held) << lk_pattern << ", key " << wkl_near_key;
        }
    }
}

TEST(KeyListTest, AddsEveryKeyOnceInArrivalOrder) {
    std::mt19937 wkl_random(7);
    const struct {
        const char* m_pattern;
        std::function<int(int)> m_key;  // the i-th key
        int m_cnt;
    } wkl_cases[] = {
        // Bound words built on a word: keys issued upward, each offered once per candidate, often twice.
        {"growing with repeats", [](int i) { return 1 + i / 2; }, 200},
        // Between-delimiters keys are issued downward.
        {"falling", [](int i) { return -100001 - i / 3; }, 200},
        // Neighbour and containing lists: any order, many repeats, both sides of zero.
        {"no order in a small range", [&](int) { return static_cast<int>(wkl_random() % 101) - 50; }, 3000},
        {"no order in a wide range", [&](int) { return static_cast<int>(wkl_random() % 200000) - 100000; },
         3000},
        // A dictionary's keys first, then the run offers old and new keys alike.
        {"growing, then old keys again", [](int i) { return i < 100 ? i * 3 + 1 : (i * 7) % 400 + 1; }, 500},
        {"extremes",
         [](int i) { return (i % 4 == 0)   ? INT_MIN
                            : (i % 4 == 1) ? INT_MAX
                            : i % 4 == 2   ? 0
                                           : -1; }, 40},
        {"short list below the scan limit", [](int i) { return (i * 5) % Key_list::ms_cnt_scan; }, 100},
    };
    for (const auto& wkl_case : wkl_cases) {
        std::vector<int> wkl_keys;
        for (int wkl_i = 0; wkl_i < wkl_case.m_cnt; ++wkl_i) wkl_keys.push_back(wkl_case.m_key(wkl_i));
        Expect_like_reference(wkl_keys, wkl_case.m_pattern);
    }
}

TEST(KeyListTest, CopyKeepsTheKeysAndStaysAddOnce) {
    Key_list wkl_source;
    for (int wkl_key = 100; wkl_key > 0; wkl_key -= 3) wkl_source.Add_once(wkl_key);
    wkl_source.Add_once(50);  // a search of a long list: the source now has its set

    Key_list wkl_copy(wkl_source);
    EXPECT_EQ(Keys_of(wkl_copy), Keys_of(wkl_source));
    EXPECT_FALSE(wkl_copy.Add_once(49));
    EXPECT_TRUE(wkl_copy.Add_once(51));
    EXPECT_FALSE(wkl_copy.Add_once(51));
    EXPECT_FALSE(wkl_source.Contains(51));

    Key_list wkl_assigned;
    wkl_assigned.Add_once(2);  // not a key of the copy
    wkl_assigned = wkl_copy;
    EXPECT_EQ(Keys_of(wkl_assigned), Keys_of(wkl_copy));
    EXPECT_FALSE(wkl_assigned.Contains(2));
    wkl_assigned = Key_list();
    EXPECT_TRUE(wkl_assigned.empty());
    EXPECT_TRUE(wkl_assigned.Add_once(7));

    // Keys read back as written go in unlooked-at and still count for later additions.
    Key_list wkl_read;
    for (const int wkl_key : {5, -3, 9}) wkl_read.Append(wkl_key);
    EXPECT_FALSE(wkl_read.Add_once(-3));
    EXPECT_THAT(Keys_of(wkl_read), ElementsAre(5, -3, 9));
    // Keys placed at once on an empty list, on a list of one and on a block behave alike, with their
    // block in an arena or not.
    const int wkl_more[] = {12, -40, 7};
    Key_arena wkl_arena;
    for (const int wkl_cnt_before : {0, 1, 2, 3, 4, 5}) {
        Key_list wkl_list;
        for (int wkl_i = 0; wkl_i < wkl_cnt_before % 3; ++wkl_i) wkl_list.Append(100 + wkl_i);
        wkl_list.Append_keys(wkl_more, 3, wkl_cnt_before >= 3 ? &wkl_arena : nullptr);
        std::vector<int> wkl_expected;
        for (int wkl_i = 0; wkl_i < wkl_cnt_before % 3; ++wkl_i) wkl_expected.push_back(100 + wkl_i);
        wkl_expected.insert(wkl_expected.end(), {12, -40, 7});
        EXPECT_THAT(Keys_of(wkl_list), ElementsAreArray(wkl_expected));
        EXPECT_FALSE(wkl_list.Add_once(-40)) << wkl_cnt_before;
        EXPECT_FALSE(wkl_list.Add_once(12)) << wkl_cnt_before;
        EXPECT_TRUE(wkl_list.Add_once(8)) << wkl_cnt_before;
        EXPECT_FALSE(wkl_list.Contains(-39));
    }
}

// Lists filled in bulk into an arena: every later change moves the keys to a block of the list's own,
// and neither a change nor a copy nor a clear touches the arena's memory (the sanitizer build checks).
TEST(KeyListTest, ListsInAnArenaChangeCopyAndClearLikeOthers) {
    Key_arena wkl_arena;
    std::vector<int> wkl_keys;
    for (int wkl_key = 1; wkl_key <= 3 * Key_list::ms_cnt_scan; ++wkl_key) wkl_keys.push_back(wkl_key * 2);
    const auto Filled = [&](int lk_cnt) {
        Key_list wkl_list;
        wkl_list.Append_keys(wkl_keys.data(), lk_cnt, &wkl_arena);
        return wkl_list;
    };
    for (const int wkl_cnt : {2, Key_list::ms_cnt_scan + 1, 3 * Key_list::ms_cnt_scan}) {
        const std::vector<int> wkl_filled(wkl_keys.begin(), wkl_keys.begin() + wkl_cnt);
        Key_list wkl_searched = Filled(wkl_cnt);
        EXPECT_THAT(Keys_of(wkl_searched), ElementsAreArray(wkl_filled));
        EXPECT_TRUE(wkl_searched.Contains(4));
        EXPECT_FALSE(wkl_searched.Contains(3));
        EXPECT_FALSE(wkl_searched.Add_once(4)) << wkl_cnt;  // inside the range: a search, maybe a set
        EXPECT_TRUE(wkl_searched.Add_once(3)) << wkl_cnt;
        EXPECT_FALSE(wkl_searched.Add_once(3)) << wkl_cnt;

        Key_list wkl_appended = Filled(wkl_cnt);
        wkl_appended.Append(-5);
        const Key_list wkl_in_arena = Filled(wkl_cnt);
        Key_list wkl_copy(wkl_in_arena);
        EXPECT_TRUE(wkl_copy.Add_once(1));
        Key_list wkl_cleared = Filled(wkl_cnt);
        wkl_cleared.Clear();
        std::vector<int> wkl_expected = wkl_filled;
        wkl_expected.push_back(-5);
        EXPECT_THAT(Keys_of(wkl_appended), ElementsAreArray(wkl_expected));
        EXPECT_THAT(Keys_of(wkl_in_arena), ElementsAreArray(wkl_filled));
        wkl_expected.back() = 1;
        EXPECT_THAT(Keys_of(wkl_copy), ElementsAreArray(wkl_expected));
        EXPECT_TRUE(wkl_cleared.empty());
        EXPECT_TRUE(wkl_cleared.Add_once(4));
    }
}

// A list of one key keeps it in place of a block; 0 and the extremes must not read as "empty" or as an
// address.
TEST(KeyListTest, OneKeyListsCopyMoveAndGrowLikeLongerOnes) {
    for (const int wkl_key : {0, 1, -1, INT_MIN, INT_MAX, -100001}) {
        const int wkl_other = wkl_key == 7 ? 8 : 7;
        Key_list wkl_one;
        EXPECT_TRUE(wkl_one.Add_once(wkl_key));
        EXPECT_FALSE(wkl_one.Add_once(wkl_key));
        EXPECT_FALSE(wkl_one.empty());
        EXPECT_TRUE(wkl_one.Contains(wkl_key));
        EXPECT_FALSE(wkl_one.Contains(wkl_other));
        EXPECT_THAT(Keys_of(wkl_one), ElementsAre(wkl_key));

        Key_list wkl_copy(wkl_one);
        Key_list wkl_moved(std::move(wkl_one));
        EXPECT_TRUE(wkl_one.empty());  // NOLINT(bugprone-use-after-move): a moved-from list is empty
        EXPECT_THAT(Keys_of(wkl_copy), ElementsAre(wkl_key));
        EXPECT_TRUE(wkl_moved.Add_once(wkl_other));
        EXPECT_FALSE(wkl_moved.Add_once(wkl_key));
        EXPECT_THAT(Keys_of(wkl_moved), ElementsAre(wkl_key, wkl_other));
        EXPECT_THAT(Keys_of(wkl_copy), ElementsAre(wkl_key)) << "the copy shares nothing";
        wkl_copy.Clear();
        EXPECT_TRUE(wkl_copy.empty());
    }
}

// Lists beside a table: slots on either side of a piece's edge and far beyond every piece made are
// separate lists, a slot never changed reads empty, and Clear empties them all.
TEST(KeyListColumnTest, SlotsAreSeparateListsMadeOnFirstChange) {
    Key_list_column wkl_column;
    const std::size_t kSlots[] = {0, 65535, 65536, 5000000};
    for (const std::size_t wkl_slot : kSlots) {
        EXPECT_TRUE(wkl_column[wkl_slot].empty());
        wkl_column.Edit(wkl_slot).Add_once(static_cast<int>(wkl_slot) + 1);
    }
    wkl_column.Edit(65536).Add_once(-3);
    EXPECT_THAT(Keys_of(wkl_column[0]), ElementsAre(1));
    EXPECT_THAT(Keys_of(wkl_column[65535]), ElementsAre(65536));
    EXPECT_THAT(Keys_of(wkl_column[65536]), ElementsAre(65537, -3));
    EXPECT_THAT(Keys_of(wkl_column[5000000]), ElementsAre(5000001));
    EXPECT_TRUE(wkl_column[1].empty());
    EXPECT_TRUE(wkl_column[200000].empty()) << "a piece between pieces in use";
    EXPECT_TRUE(wkl_column[99999999].empty()) << "beyond every piece";
    wkl_column.Clear();
    for (const std::size_t wkl_slot : kSlots) EXPECT_TRUE(wkl_column[wkl_slot].empty());
}

TEST(CompactListTest, KeepsItemsInOrderThroughGrowthAndCopies) {
    Compact_list<int> wkl_list;
    EXPECT_TRUE(wkl_list.empty());
    for (int wkl_i = 1; wkl_i <= 9; ++wkl_i) wkl_list.Append(wkl_i);
    // An item of the list itself, appended just as the block has to grow.
    while (wkl_list.size() < 16) wkl_list.Append(0);
    wkl_list.Append(wkl_list[0]);
    ASSERT_EQ(wkl_list.size(), 17);
    EXPECT_EQ(wkl_list[16], 1);

    Compact_list<int> wkl_copy(wkl_list);
    wkl_copy.Append(42);
    EXPECT_EQ(wkl_list.size(), 17);
    EXPECT_EQ(wkl_copy.size(), 18);
    EXPECT_TRUE(std::equal(wkl_list.begin(), wkl_list.end(), wkl_copy.begin()));

    wkl_copy = Compact_list<int>();
    EXPECT_TRUE(wkl_copy.empty());
    EXPECT_EQ(wkl_copy.begin(), wkl_copy.end());
}

}  // namespace
}  // namespace tavrik
