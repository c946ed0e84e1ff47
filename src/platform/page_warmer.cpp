#include "platform/page_warmer.h"

#include <malloc.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <system_error>
#include <thread>

namespace tavrik {
namespace {

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14; older kernels answer EINVAL
#endif

// One transparent huge page: requests are worked in steps of this size, so a Forget waits at most one.
constexpr std::size_t kStep = std::size_t{2} << 20;

// While a step is worked the kernel holds the process's memory map for reading, and whatever changes
// the map (the heap growing by brk, a block mapped or unmapped) waits for the step to end. A large run
// allocates millions of small blocks besides the tables the warmer works on: the heap then grows by
// 64 MB beyond each need and gives back only above 128 MB free, and blocks up to 32 MB come from the
// heap instead of mappings of their own, so that the map changes a few times instead of thousands.
// Untouched pages of a stride stay unmapped.
void Change_memory_map_rarely() {
    mallopt(M_TOP_PAD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
}

// Asks the kernel to make the pages of [lk_p_begin, lk_p_end) resident as a write would; answers
// madvise's result. madvise wants a page-aligned start; the page holding the start is part of the range
// anyway.
int Populate(char* lk_p_begin, char* lk_p_end) {
    const auto wkl_page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto wkl_begin = reinterpret_cast<std::uintptr_t>(lk_p_begin) & ~(wkl_page - 1);
    const auto wkl_end = reinterpret_cast<std::uintptr_t>(lk_p_end);
    return madvise(reinterpret_cast<void*>(wkl_begin), wkl_end - wkl_begin, MADV_POPULATE_WRITE);
}

}  // namespace

void Make_resident(void* lk_p_begin, std::size_t lk_bytes) {
    if (lk_bytes == 0) return;
    char* const wkl_p_begin = static_cast<char*>(lk_p_begin);
    Populate(wkl_p_begin, wkl_p_begin + lk_bytes);
}

void Give_back_pages(void* lk_p_begin, void* lk_p_end) {
    const auto wkl_page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto wkl_begin =
        (reinterpret_cast<std::uintptr_t>(lk_p_begin) + wkl_page - 1) / wkl_page * wkl_page;
    const auto wkl_end = reinterpret_cast<std::uintptr_t>(lk_p_end) / wkl_page * wkl_page;
    if (wkl_begin < wkl_end)
        ::madvise(reinterpret_cast<void*>(wkl_begin), wkl_end - wkl_begin, MADV_DONTNEED);
}

Page_warmer& Page_warmer::Shared() {
    // Never destroyed: the thread runs until the process ends, and a forked child has no thread to join.
    static Page_warmer* const ms_p_warmer = [] {
        auto* wkl_p_warmer = new Page_warmer;
        wkl_p_warmer->m_sw_off = std::getenv("TAVRIK_NO_PAGE_WARMER") != nullptr;
        // A fork while the thread holds the lock would leave the child's copy locked for good.
        pthread_atfork([] { Shared().m_mutex.lock(); }, [] { Shared().m_mutex.unlock(); },
                       [] { Shared().m_mutex.unlock(); });
        return wkl_p_warmer;
    }();
    return *ms_p_warmer;
}

bool Page_warmer::Has_thread() {
    if (m_sw_off) return false;
    // A forked child has no thread (it stayed with the parent) and starts none.
    if (m_pid_thread != 0) return m_pid_thread == getpid();
    try {
        std::thread(&Page_warmer::Run, this).detach();
        m_pid_thread = getpid();
        Change_memory_map_rarely();
        return true;
    } catch (const std::system_error&) {
        m_sw_off = true;
        return false;
    }
}

void Page_warmer::Warm(void* lk_p_begin, std::size_t lk_bytes) {
    if (lk_bytes == 0) return;
    std::lock_guard<std::mutex> wkl_lock(m_mutex);
    if (!Has_thread()) return;
    char* const wkl_p_begin = static_cast<char*>(lk_p_begin);
    m_requests.push_back(Range{wkl_p_begin, wkl_p_begin + lk_bytes});
    m_cv_request.notify_one();
}

void Page_warmer::Forget(const void* lk_p_begin, std::size_t lk_bytes) {
    const char* const wkl_p_begin = static_cast<const char*>(lk_p_begin);
    const char* const wkl_p_end = wkl_p_begin + lk_bytes;
    std::unique_lock<std::mutex> wkl_lock(m_mutex);
    if (m_pid_thread != getpid()) return;
    std::erase_if(m_requests,
                  [&](const Range& lk_range) { return lk_range.Overlaps(wkl_p_begin, wkl_p_end); });
    m_cv_step.wait(wkl_lock, [&] { return !m_current.Overlaps(wkl_p_begin, wkl_p_end); });
}

void Page_warmer::Run() {
    std::unique_lock<std::mutex> wkl_lock(m_mutex);
    for (;;) {
        m_cv_request.wait(wkl_lock, [this] { return !m_requests.empty(); });
        Range& wkl_request = m_requests.front();
        m_current =
            Range{wkl_request.m_p_begin, std::min(wkl_request.m_p_end, wkl_request.m_p_begin + kStep)};
        wkl_request.m_p_begin = m_current.m_p_end;
        // A step per request in turn: a whole pair map asked for at once must not hold back the pages
        // just ahead of a table being filled.
        if (wkl_request.m_p_begin != wkl_request.m_p_end) {
            // Only a hint: with no memory for the queue the rest of the request is dropped, the run goes on.
            try {
                m_requests.push_back(wkl_request);
            } catch (const std::bad_alloc&) {
            }
        }
        m_requests.pop_front();
        const Range wkl_step = m_current;
        wkl_lock.unlock();
        const int wkl_result = Populate(wkl_step.m_p_begin, wkl_step.m_p_end);
        const int wkl_errno = errno;
        wkl_lock.lock();
        if (wkl_result != 0 && wkl_errno == EINVAL) {
            // The kernel does not know the request: nothing more will be tried.
            m_sw_off = true;
            m_requests.clear();
        }
        m_current = Range{};
        m_cv_step.notify_all();
    }
}

}  // namespace tavrik
