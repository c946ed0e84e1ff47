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
    Range m_current;         // the part of a request being worked, one step at a time
    pid_t m_pid_thread = 0;  // process that started the thread; 0 before
    bool m_sw_off = false;   // switched off, the kernel cannot do it, or no thread could be started

    static Page_warmer* ms_p_shared;
};

// The pages ahead of a block being filled from its start, asked for as it fills: as far ahead as is
// filled already, so a block that stays small asks for little, and at most kBytes_ahead. Blocks below
// kBytes_least are not worth a thread's help and are left alone. The owner calls Stop before the block
// is freed (the destructor does too); a copy starts stopped, as it has a block of its own.
class Warm_ahead {
public:
    static constexpr std::size_t kBytes_ahead = std::size_t{32} << 20;
    static constexpr std::size_t kBytes_step = std::size_t{2} << 20;
    static constexpr std::size_t kBytes_least = 2 * kBytes_ahead;

    Warm_ahead() = default;
    Warm_ahead(const Warm_ahead&) {}
    Warm_ahead& operator=(const Warm_ahead& lk_other) {
        if (this != &lk_other) Stop();
        return *this;
    }
    // A move goes with the block (a moved vector keeps its buffer).
    Warm_ahead(Warm_ahead&& lk_other) noexcept { Take(lk_other); }
    Warm_ahead& operator=(Warm_ahead&& lk_other) noexcept {
        if (this != &lk_other) {
            Stop();
            Take(lk_other);
        }
        return *this;
    }
    ~Warm_ahead() { Stop(); }

    // Starts asking for the pages of the block [lk_p_block, lk_p_block + lk_bytes), nothing filled yet.
    void Start(void* lk_p_block, std::size_t lk_bytes) {
        Stop();
        if (lk_bytes < kBytes_least) return;
        m_p_block = static_cast<char*>(lk_p_block);
        m_bytes_block = lk_bytes;
    }
    // The first lk_bytes_filled bytes of the block are filled (or about to be).
    void Filled(std::size_t lk_bytes_filled) {
        if (m_p_block == nullptr) return;
        std::size_t wkl_target =
            lk_bytes_filled + (lk_bytes_filled < kBytes_ahead ? lk_bytes_filled : kBytes_ahead);
        if (wkl_target > m_bytes_block) wkl_target = m_bytes_block;
        if (wkl_target < m_bytes_asked + kBytes_step &&
            (wkl_target < m_bytes_block || wkl_target <= m_bytes_asked))
            return;
        Page_warmer::Shared().Warm(m_p_block + m_bytes_asked, wkl_target - m_bytes_asked);
        m_bytes_asked = wkl_target;
    }
    // No more asking; whatever was asked for and not yet done is dropped.
    void Stop() {
        if (m_p_block != nullptr && m_bytes_asked != 0)
            Page_warmer::Shared().Forget(m_p_block, m_bytes_block);
        m_p_block = nullptr;
        m_bytes_block = 0;
        m_bytes_asked = 0;
    }

private:
    void Take(Warm_ahead& lk_other) noexcept {
        m_p_block = lk_other.m_p_block;
        m_bytes_block = lk_other.m_bytes_block;
        m_bytes_asked = lk_other.m_bytes_asked;
        lk_other.m_p_block = nullptr;
        lk_other.m_bytes_block = 0;
        lk_other.m_bytes_asked = 0;
    }

    char* m_p_block = nullptr;
    std::size_t m_bytes_block = 0;
    std::size_t m_bytes_asked = 0;
};

}  // namespace tavrik
