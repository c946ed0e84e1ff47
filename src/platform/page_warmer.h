// Makes fresh memory resident on a thread of its own, ahead of the code that will fill it. A run fills
// gigabytes of new table slots, and on a virtual machine the kernel's work for a first write to a page
// (finding it, clearing it) costs more than the filling itself: a second core can do that work while
// the first one fills.
//
// Only a hint. The memory is never read or written here (the kernel is asked to fault the pages in as a
// write would, leaving their contents alone), and where the kernel cannot do that nothing happens. The
// environment variable TAVRIK_NO_PAGE_WARMER (any value) switches it off, for comparisons.
#pragma once

#include <sys/types.h>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>

namespace tavrik {

class Page_warmer {
public:
    // The one warmer of the process; its thread starts with the first request.
    static Page_warmer& Shared();

    // Asks for the pages of [lk_p_begin, lk_p_begin + lk_bytes) to be made resident and answers at once.
    // The range must be private anonymous memory the caller keeps mapped until Forget.
    void Warm(void* lk_p_begin, std::size_t lk_bytes);
    // Drops the requests within [lk_p_begin, lk_p_begin + lk_bytes) and waits until none of it is being
    // worked on: call before unmapping or freeing that memory.
    void Forget(const void* lk_p_begin, std::size_t lk_bytes);


private:
    struct Range {
        char* m_p_begin = nullptr;
        char* m_p_end = nullptr;
        bool Overlaps(const char* lk_p_begin, const char* lk_p_end) const {
            return m_p_begin < lk_p_end && lk_p_begin < m_p_end;
        }
    };

    Page_warmer() = default;
    static void Lock_for_fork();
    static void Unlock_after_fork();
    // Works the requests in order, a huge page at a time, until the process ends.
    void Run();
    // Whether this process may use the thread: a process forked from one that started it has none.
    bool Has_thread();

    std::mutex m_mutex;
    std::condition_variable m_cv_request;  // a request came
    std::condition_variable m_cv_step;     // a step of the current range is done
    std::deque<Range> m_requests;
    Range m_current;  // the part of a request being worked, one step at a time
    pid_t m_pid_thread = 0;  // process that started the thread; 0 before
    bool m_sw_off = false;   // switched off, the kernel cannot do it, or no thread could be started

    static Page_warmer* ms_p_shared;
};

}  // namespace tavrik
