/*
 * Tests Second_core, which runs a function on a second thread. An exception thrown there is thrown
 * again by Join. When the creating thread unwinds instead, destruction waits for the other thread,
 * and the creating thread's own exception propagates.
 */
#include "foundation/second_core.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <stdexcept>

namespace tavrik {
namespace {

TEST(SecondCoreTest, AnExceptionOfTheSecondCoreComesBackAtJoin) {
    Second_core wkl_core([] { throw std::bad_alloc(); });
    EXPECT_THROW(wkl_core.Join(), std::bad_alloc);
}

TEST(SecondCoreTest, UnwindingThisThreadWaitsForTheOtherAndKeepsItsOwnException) {
    std::atomic<bool> wkl_done{false};
    const auto wkl_fail_here = [&] {
        Second_core wkl_core([&] {
            wkl_done = true;
            throw std::bad_alloc();
        });
        throw std::runtime_error("this core");
    };
    EXPECT_THROW(wkl_fail_here(), std::runtime_error);
    EXPECT_TRUE(wkl_done);
}

}  // namespace
}  // namespace tavrik
