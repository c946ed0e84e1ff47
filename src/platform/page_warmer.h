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
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <utility>

namespace tavrik {

// Makes the pages of [lk_p_begin, lk_p_begin + lk_bytes) resident now, on the calling thread, as a first
// write would, in one request: a block about to be written all over by two threads costs far less so
// than in page faults on the way, most of all on the second thread. Private anonymous memory only; where
// the kernel cannot do it nothing happens.
void Make_resident(void* lk_p_begin, std::size_t lk_bytes);

// Gives the whole pages within [lk_p_begin, lk_p_end) back to the system; they read as zeros when next
// touched. For memory of a block the caller owns and no longer needs the contents of.
void Give_back_pages(void* lk_p_begin, void* lk_p_end);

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
    // Works the requests a huge page at a time, taking them in turn, until the process ends.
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
    Warm_ahead(Warm_ahead&& lk_other) noexcept : m_state(std::exchange(lk_other.m_state, State{})) {}
    Warm_ahead& operator=(Warm_ahead&& lk_other) noexcept {
        if (this != &lk_other) {
            Stop();
            m_state = std::exchange(lk_other.m_state, State{});
        }
        return *this;
    }
    ~Warm_ahead() { Stop(); }

    // Starts asking for the pages of the block [lk_p_block, lk_p_block + lk_bytes), nothing filled yet.
    void Start(void* lk_p_block, std::size_t lk_bytes) {
        Stop();
        if (lk_bytes < kBytes_least) return;
        m_state.m_p_block = static_cast<char*>(lk_p_block);
        m_state.m_bytes_block = lk_bytes;
        Set_next();
    }
    // The first lk_bytes_filled bytes of the block are filled (or about to be). Called per item
    // appended: below the next point worth asking at, it is one comparison.
    void Filled(std::size_t lk_bytes_filled) {
        if (lk_bytes_filled < m_state.m_bytes_next) return;
        std::size_t wkl_target =
            lk_bytes_filled + (lk_bytes_filled < kBytes_ahead ? lk_bytes_filled : kBytes_ahead);
        wkl_target = std::min({wkl_target, m_state.m_bytes_block, m_state.m_bytes_limit});
        if (wkl_target <= m_state.m_bytes_asked) return;
        Page_warmer::Shared().Warm(m_state.m_p_block + m_state.m_bytes_asked,
                                   wkl_target - m_state.m_bytes_asked);
        m_state.m_bytes_asked = wkl_target;
        Set_next();
    }
    // Asks for nothing beyond the first lk_bytes of the block until the limit changes: the owner knows
    // the block will not be filled further for a while, and pages asked for past that would only stay
    // resident unused. SIZE_MAX lifts the limit.
    void Limit(std::size_t lk_bytes) {
        m_state.m_bytes_limit = lk_bytes;
        if (m_state.m_p_block != nullptr) Set_next();
    }
    // No more asking; whatever was asked for and not yet done is dropped.
    void Stop() {
        if (m_state.m_p_block != nullptr && m_state.m_bytes_asked != 0)
            Page_warmer::Shared().Forget(m_state.m_p_block, m_state.m_bytes_block);
        m_state = State{};
    }

private:
    struct State {
        char* m_p_block = nullptr;
        std::size_t m_bytes_block = 0;
        std::size_t m_bytes_asked = 0;
        std::size_t m_bytes_next = SIZE_MAX;  // fill level at which the next request is due; never when off
        std::size_t m_bytes_limit = SIZE_MAX;  // nothing is asked for beyond it (see Limit)
    };

    // The least fill level whose target (the fill plus as much again, at most kBytes_ahead) reaches a
    // step beyond what was asked for, or the end of the block.
    void Set_next() {
        State& s = m_state;
        const std::size_t wkl_end = std::min(s.m_bytes_block, s.m_bytes_limit);
        if (s.m_bytes_asked >= wkl_end) {
            s.m_bytes_next = SIZE_MAX;
            return;
        }
        const std::size_t wkl_due = std::min(s.m_bytes_asked + kBytes_step, wkl_end);
        s.m_bytes_next = wkl_due <= 2 * kBytes_ahead ? (wkl_due + 1) / 2 : wkl_due - kBytes_ahead;
    }

    State m_state;
};

}  // namespace tavrik
