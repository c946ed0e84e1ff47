/*
 * Checks that Make_blocks_in_order hands each block's text to the taking callback in block order,
 * whatever order the blocks finish in, and that a throw from either callback reaches the caller.
 * The making callback gets a block index and a stream to write into. The taking callback receives
 * the text that stream collected. Each test case starts its own run.
 */
#include "foundation/ordered_blocks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tavrik {
namespace {

// Blocks take uneven times, so the two cores finish them out of order.
void Pause_a_little(std::size_t lk_block) {
    // Gives a delay of 0 to 299 microseconds. For example, block 1 waits 7919 % 300 = 119, block 2
    // waits 238 and block 3 waits 57, so neighbouring blocks finish out of order.
    std::this_thread::sleep_for(std::chrono::microseconds((lk_block * 7919) % 300));
}

TEST(OrderedBlocksTest, BlocksComeInOrderWhateverCoreMadeThem) {
    // A count of 0 checks that an empty run calls the taking callback no times. A count of 1
    // checks a single block.
    for (const std::size_t wkl_cnt : {0u, 1u, 3u, 100u}) {
        std::vector<std::string> wkl_taken;
        Make_blocks_in_order(
            wkl_cnt,
            [](std::size_t lk_block, std::ostream& lk_out) {
                Pause_a_little(lk_block);
                lk_out << "block " << lk_block << '\n';
            },
            [&](const std::string& lk_text) { wkl_taken.push_back(lk_text); });
        // ASSERT stops the round here, so a short result never indexes past the end of wkl_taken
        // below.
        ASSERT_EQ(wkl_taken.size(), wkl_cnt);
        for (std::size_t wkl_i = 0; wkl_i < wkl_cnt; ++wkl_i)
            EXPECT_EQ(wkl_taken[wkl_i], "block " + std::to_string(wkl_i) + "\n");
    }
}

TEST(OrderedBlocksTest, AFailureOnEitherSideComesBackWithoutHanging) {
    // The failing block is made by whichever core takes it: early and late ones, and the taking side.
    for (const std::size_t wkl_failing : {0u, 1u, 9u, 40u}) {
        std::size_t wkl_cnt_taken = 0;
        EXPECT_THROW(Make_blocks_in_order(
                         50,
                         [&](std::size_t lk_block, std::ostream& lk_out) {
                             Pause_a_little(lk_block);
                             if (lk_block == wkl_failing) throw std::runtime_error("make");
                             lk_out << lk_block;
                         },
                         [&](const std::string&) { ++wkl_cnt_taken; }),
                     std::runtime_error);
        // Only blocks before the failing one may have been taken, so at most wkl_failing texts
        // arrive. When block 0 fails, none may arrive.
        EXPECT_LE(wkl_cnt_taken, wkl_failing);
    }
    EXPECT_THROW(Make_blocks_in_order(
                     50, [](std::size_t lk_block, std::ostream& lk_out) { lk_out << lk_block; },
                     [](const std::string& lk_text) {
                         // The making side succeeds here; the throw comes from the taking side on
                         // block 20's text and must still reach the caller.
                         if (lk_text == "20") throw std::runtime_error("take");
                     }),
                 std::runtime_error);
}

}  // namespace
}  // namespace tavrik
