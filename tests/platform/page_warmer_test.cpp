#include "platform/page_warmer.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <utility>
#include <vector>

namespace tavrik {
namespace {

constexpr std::size_t kBytes = std::size_t{16} << 20;

struct Mapping {
    Mapping() {
        m_p = static_cast<unsigned char*>(
            mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    }
    ~Mapping() {
        if (m_p != MAP_FAILED) munmap(m_p, kBytes);
    }
    unsigned char* m_p;
};

unsigned char Pattern(std::size_t lk_i) {
    return static_cast<unsigned char>(lk_i * 131u + 7u);
}

// The warmer runs beside the code filling the memory: whatever was written before, during or after its
// work must stay as written, and untouched bytes stay zero.
TEST(PageWarmerTest, LeavesTheContentsAsTheFillerWroteThem) {
    Mapping wkl_map;
    ASSERT_NE(wkl_map.m_p, MAP_FAILED);
    const std::size_t wkl_quarter = kBytes / 4;
    for (std::size_t wkl_i = 0; wkl_i < wkl_quarter; ++wkl_i) wkl_map.m_p[wkl_i] = Pattern(wkl_i);
    Page_warmer& wkl_warmer = Page_warmer::Shared();
    // Unaligned ends, as table slots give them.
    wkl_warmer.Warm(wkl_map.m_p + 3, kBytes - 5);
    for (std::size_t wkl_i = wkl_quarter; wkl_i < 3 * wkl_quarter; ++wkl_i)
        wkl_map.m_p[wkl_i] = Pattern(wkl_i);
    wkl_warmer.Forget(wkl_map.m_p, kBytes);
    for (std::size_t wkl_i = 0; wkl_i < kBytes; ++wkl_i) {
        const unsigned char wkl_expected = wkl_i < 3 * wkl_quarter ? Pattern(wkl_i) : 0;
        ASSERT_EQ(wkl_map.m_p[wkl_i], wkl_expected) << wkl_i;
    }
}

// Made resident at once from an unaligned start: every page of the range is in memory, and still zero.
TEST(PageWarmerTest, MakeResidentBringsInEveryPageOfTheRange) {
    Mapping wkl_probe;
    ASSERT_NE(wkl_probe.m_p, MAP_FAILED);
    if (madvise(wkl_probe.m_p, kBytes, 23 /* MADV_POPULATE_WRITE */) != 0)
        GTEST_SKIP() << "the kernel does not populate on request";
    Mapping wkl_map;
    ASSERT_NE(wkl_map.m_p, MAP_FAILED);
    const std::size_t wkl_page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    Make_resident(wkl_map.m_p + wkl_page + 3, kBytes - wkl_page - 3);
    std::vector<unsigned char> wkl_resident(kBytes / wkl_page);
    ASSERT_EQ(mincore(wkl_map.m_p, kBytes, wkl_resident.data()), 0);
    for (std::size_t wkl_i = 1; wkl_i < wkl_resident.size(); ++wkl_i)
        ASSERT_EQ(wkl_resident[wkl_i] & 1, 1) << "page " << wkl_i;
    for (std::size_t wkl_i = 0; wkl_i < kBytes; wkl_i += 4093) ASSERT_EQ(wkl_map.m_p[wkl_i], 0) << wkl_i;
}

// A child forked after the thread started has no thread: its requests must neither hang nor crash it.
TEST(PageWarmerTest, ForkedChildWarmsAndForgetsWithoutTheThread) {
    Mapping wkl_parent_map;
    ASSERT_NE(wkl_parent_map.m_p, MAP_FAILED);
    Page_warmer::Shared().Warm(wkl_parent_map.m_p, kBytes);
    const pid_t wkl_child = fork();
    ASSERT_NE(wkl_child, -1);
    if (wkl_child == 0) {
        Mapping wkl_map;
        Page_warmer::Shared().Warm(wkl_map.m_p, kBytes);
        wkl_map.m_p[kBytes - 1] = 9;
        Page_warmer::Shared().Forget(wkl_map.m_p, kBytes);
        Page_warmer::Shared().Forget(wkl_parent_map.m_p, kBytes);
        _exit(wkl_map.m_p[kBytes - 1] == 9 ? 0 : 1);
    }
    int wkl_status = 0;
    ASSERT_EQ(waitpid(wkl_child, &wkl_status, 0), wkl_child);
    EXPECT_TRUE(WIFEXITED(wkl_status));
    EXPECT_EQ(WEXITSTATUS(wkl_status), 0);
    Page_warmer::Shared().Forget(wkl_parent_map.m_p, kBytes);
}

// A block filled through Warm_ahead (moved half way, as a vector's buffer moves with it) holds exactly
// what was written once asking has stopped.
TEST(PageWarmerTest, WarmAheadFollowsTheFillAndMovesWithTheBlock) {
    const std::size_t wkl_bytes = Warm_ahead::kBytes_least + (std::size_t{3} << 20);
    auto* wkl_p = static_cast<unsigned char*>(
        mmap(nullptr, wkl_bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0));
    ASSERT_NE(wkl_p, MAP_FAILED);
    Warm_ahead wkl_first;
    wkl_first.Start(wkl_p, wkl_bytes);
    Warm_ahead wkl_moved;
    constexpr std::size_t kPage = 4096;
    for (std::size_t wkl_at = 0; wkl_at < wkl_bytes; wkl_at += kPage) {
        if (wkl_at == wkl_bytes / 2) wkl_moved = std::move(wkl_first);
        (wkl_at < wkl_bytes / 2 ? wkl_first : wkl_moved).Filled(wkl_at + kPage);
        wkl_p[wkl_at] = Pattern(wkl_at / kPage);
    }
    wkl_moved.Stop();
    for (std::size_t wkl_at = 0; wkl_at < wkl_bytes; wkl_at += kPage) {
        ASSERT_EQ(wkl_p[wkl_at], Pattern(wkl_at / kPage)) << wkl_at;
        ASSERT_EQ(wkl_p[wkl_at + 1], 0) << wkl_at;
    }
    munmap(wkl_p, wkl_bytes);
}

// Under a limit, nothing past it is asked for; pages given back read as zeros, and the pages only partly
// inside the range given back keep their contents.
TEST(PageWarmerTest, LimitStopsAskingAheadAndPagesGoBack) {
    Mapping wkl_probe;
    ASSERT_NE(wkl_probe.m_p, MAP_FAILED);
    if (madvise(wkl_probe.m_p, kBytes, 23 /* MADV_POPULATE_WRITE */) != 0)
        GTEST_SKIP() << "the kernel does not populate on request";
    const std::size_t wkl_bytes = Warm_ahead::kBytes_least + (std::size_t{8} << 20);
    auto* wkl_p = static_cast<unsigned char*>(
        mmap(nullptr, wkl_bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0));
    ASSERT_NE(wkl_p, MAP_FAILED);
    madvise(wkl_p, wkl_bytes, MADV_NOHUGEPAGE);  // page by page, as mincore counts them
    constexpr std::size_t kPage = 4096;
    const std::size_t wkl_limit = std::size_t{40} << 20;
    Warm_ahead wkl_ahead;
    wkl_ahead.Start(wkl_p, wkl_bytes);
    wkl_ahead.Limit(wkl_limit);
    for (std::size_t wkl_at = 0; wkl_at < wkl_limit; wkl_at += kPage) {
        wkl_ahead.Filled(wkl_at + kPage);
        wkl_p[wkl_at] = Pattern(wkl_at / kPage);
    }
    // Time for the warmer to do what it was asked (it would reach past the limit without one).
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    wkl_ahead.Stop();
    std::vector<unsigned char> wkl_resident(wkl_bytes / kPage);
    ASSERT_EQ(mincore(wkl_p, wkl_bytes, wkl_resident.data()), 0);
    for (std::size_t wkl_i = wkl_limit / kPage; wkl_i < wkl_resident.size(); ++wkl_i)
        ASSERT_EQ(wkl_resident[wkl_i] & 1, 0) << "page " << wkl_i;

    // Back from the middle of page 3 to the middle of page 9: pages 4 to 8 go.
    Give_back_pages(wkl_p + 3 * kPage + 100, wkl_p + 9 * kPage + 100);
    for (std::size_t wkl_i = 0; wkl_i < 12; ++wkl_i) {
        const bool wkl_sw_gone = wkl_i >= 4 && wkl_i <= 8;
        EXPECT_EQ(wkl_p[wkl_i * kPage], wkl_sw_gone ? 0 : Pattern(wkl_i)) << "page " << wkl_i;
    }
    munmap(wkl_p, wkl_bytes);
}

}  // namespace
}  // namespace tavrik
