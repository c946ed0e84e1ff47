// Output made in blocks on two cores and handed on in order. A list of tens of millions of rows costs
// far more to format than to write: both cores format blocks of rows, each the next one not yet taken,
// and the calling thread hands the finished blocks to the writer one after another, formatting
// whenever the next block to hand on is not ready yet. At most kBlocks_ahead blocks are held at once.
#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "foundation/second_core.h"

namespace tavrik {

// An output stream into a string (cheaper than a string stream: no locale work per write, and the string
// keeps its room from block to block).
class String_output final : private std::streambuf, public std::ostream {
public:
    String_output() : std::ostream(static_cast<std::streambuf*>(this)) {}
    std::string& Text() { return m_text; }

private:
    using int_type = std::streambuf::int_type;
    using traits_type = std::streambuf::traits_type;
    int_type overflow(int_type lk_char) override {
        if (!traits_type::eq_int_type(lk_char, traits_type::eof()))
            m_text += traits_type::to_char_type(lk_char);
        return traits_type::not_eof(lk_char);
    }
    std::streamsize xsputn(const char* lk_p, std::streamsize lk_cnt) override {
        m_text.append(lk_p, static_cast<std::size_t>(lk_cnt));
        return lk_cnt;
    }
    std::string m_text;
};

// Blocks 0 to lk_cnt - 1: lk_make(block, out) writes block's text into out (a String_output, emptied
// first) on either core; lk_take(text) gets each block's text, in block order, on the calling thread.
// What lk_make or lk_take throws comes back to the caller once both cores have stopped.
template <class Make, class Take>
void Make_blocks_in_order(std::size_t lk_cnt, Make&& lk_make, Take&& lk_take) {
    constexpr std::size_t kBlocks_ahead = 8;
    struct Slot {
        String_output m_out;
        std::atomic<bool> m_sw_ready{false};
    };
    std::vector<Slot> wkl_slots(kBlocks_ahead);
    std::atomic<std::size_t> wkl_next_make{0};  // the next block not yet taken by a core
    std::atomic<std::size_t> wkl_cnt_taken{0};  // blocks handed on: their slots are free again
    std::atomic<bool> wkl_sw_stop{false};       // one core failed: the other stops too

    // Makes the next block when its slot is free and it lies before lk_limit; false when none was made.
    const auto Make_next = [&](std::size_t lk_limit) {
        std::size_t wkl_block = wkl_next_make.load();
        for (;;) {
            if (wkl_block >= lk_cnt || wkl_block >= lk_limit) return false;
            if (wkl_next_make.compare_exchange_weak(wkl_block, wkl_block + 1)) break;
        }
        Slot& wkl_slot = wkl_slots[wkl_block % kBlocks_ahead];
        wkl_slot.m_out.Text().clear();
        lk_make(wkl_block, wkl_slot.m_out);
        wkl_slot.m_sw_ready.store(true, std::memory_order_release);
        wkl_slot.m_sw_ready.notify_all();
        return true;
    };

    Second_core wkl_other([&] {
        try {
            for (;;) {
                // A block's slot is free once the block kBlocks_ahead before it has been handed on.
                const std::size_t wkl_block = wkl_next_make.load();
                if (wkl_block >= lk_cnt || wkl_sw_stop.load()) return;
                std::size_t wkl_taken = wkl_cnt_taken.load(std::memory_order_acquire);
                if (wkl_block >= wkl_taken + kBlocks_ahead) {
                    wkl_cnt_taken.wait(wkl_taken, std::memory_order_acquire);
                    continue;
                }
                Make_next(wkl_taken + kBlocks_ahead);
            }
        } catch (...) {
            // The calling thread may wait for any slot: each is marked ready, and the stop tells it that
            // nothing is in them.
            wkl_sw_stop.store(true);
            for (Slot& wkl_slot : wkl_slots) {
                wkl_slot.m_sw_ready.store(true, std::memory_order_release);
                wkl_slot.m_sw_ready.notify_all();
            }
            throw;
        }
    });
    try {
        for (std::size_t wkl_block = 0; wkl_block < lk_cnt; ++wkl_block) {
            Slot& wkl_slot = wkl_slots[wkl_block % kBlocks_ahead];
            while (!wkl_slot.m_sw_ready.load(std::memory_order_acquire)) {
                if (wkl_sw_stop.load()) break;
                // Rather than wait, make a block of those after this one, while a slot is free for it.
                if (Make_next(wkl_block + kBlocks_ahead)) continue;
                // The other core is making this block: wait for it.
                wkl_slot.m_sw_ready.wait(false, std::memory_order_acquire);
            }
            if (wkl_sw_stop.load()) break;
            lk_take(static_cast<const std::string&>(wkl_slot.m_out.Text()));
            wkl_slot.m_sw_ready.store(false, std::memory_order_relaxed);
            wkl_cnt_taken.store(wkl_block + 1, std::memory_order_release);
            wkl_cnt_taken.notify_all();
        }
    } catch (...) {
        wkl_sw_stop.store(true);
        wkl_cnt_taken.store(lk_cnt + kBlocks_ahead, std::memory_order_release);
        wkl_cnt_taken.notify_all();
        throw;  // the other core is joined by its destructor
    }
    wkl_other.Join();
}

}  // namespace tavrik
