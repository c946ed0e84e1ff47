/*
 * Tests the background writer: the caller fills an Output_block, passes it with a byte count to
 * Hand_over, then calls Wait and reads Error. The first test writes seven blocks of different
 * sizes and checks that the file holds them in order. The second writes to /dev/full to check how
 * a failed write is reported.
 */
#include "platform/background_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "support/temp_folder.h"

namespace tavrik {
namespace {

constexpr std::size_t kBlock = 4096;

// Fills a block with lk_size bytes of lk_fill and hands it over; the text they stand for goes to lk_expected.
bool Hand_over_filled(Background_writer& lk_writer, Output_block& lk_block, char lk_fill, std::size_t lk_size,
                      std::string& lk_expected) {
    std::memset(lk_block.get(), lk_fill, lk_size);
    lk_expected.append(lk_size, lk_fill);
    return lk_writer.Hand_over(lk_block, lk_size);
}

TEST(BackgroundWriterTest, BlocksReachTheFileInTheOrderHandedOver) {
    testing::Temp_folder wkl_folder;
    const std::string wkl_path = (wkl_folder.Path() / "out.bin").string();
    const int wkl_fd = ::open(wkl_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(wkl_fd, 0);
    std::string wkl_expected;
    {
        // The writer lives in an inner scope, so it is destroyed before the descriptor is closed
        // and the file is read back.
        Background_writer wkl_writer(wkl_fd, kBlock);
        Output_block wkl_block = Make_output_block(kBlock);
        // Full and partial blocks, more of them than the writer has blocks, so every block is reused.
        const std::size_t wkl_sizes[] = {kBlock, 1, kBlock, 100, kBlock, kBlock, 7};
        // Each block gets its own letter, 'a' through 'g', so a block written out of order or lost
        // shows up as a wrong letter in the compare.
        char wkl_fill = 'a';
        for (const std::size_t wkl_size : wkl_sizes)
            ASSERT_TRUE(Hand_over_filled(wkl_writer, wkl_block, wkl_fill++, wkl_size, wkl_expected));
        EXPECT_TRUE(wkl_writer.Wait());
        EXPECT_EQ(wkl_writer.Error(), 0);
    }
    ::close(wkl_fd);
    EXPECT_EQ(wkl_folder.Read("out.bin"), wkl_expected);
}

TEST(BackgroundWriterTest, AFailedWriteIsReportedAndNothingMoreIsTaken) {
    const int wkl_fd = ::open("/dev/full", O_WRONLY);
    if (wkl_fd < 0) GTEST_SKIP() << "no /dev/full here";
    {
        Background_writer wkl_writer(wkl_fd, kBlock);
        Output_block wkl_block = Make_output_block(kBlock);
        std::string wkl_ignored;
        ASSERT_TRUE(Hand_over_filled(wkl_writer, wkl_block, 'x', kBlock, wkl_ignored));
        // Writes to /dev/full fail with ENOSPC, so Wait returns false and Error holds that errno.
        EXPECT_FALSE(wkl_writer.Wait());
        EXPECT_EQ(wkl_writer.Error(), ENOSPC);
        unsigned char* const wkl_p_kept = wkl_block.get();
        // Once a write has failed, Hand_over refuses the block and the caller's block pointer is
        // left unchanged.
        EXPECT_FALSE(wkl_writer.Hand_over(wkl_block, kBlock));
        EXPECT_EQ(wkl_block.get(), wkl_p_kept);
    }
    ::close(wkl_fd);
}

}  // namespace
}  // namespace tavrik
