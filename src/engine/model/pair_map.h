// The maps from a pair of word keys (left part, right part) to the key of the bound word made of them.
// One open-addressing table of 5-byte entries with linear probing: a lookup is a hash and, mostly, one
// cache line, and an entry costs a fraction of a node of a chained hash map. An entry holds 8 bits of the
// pair's hash and the key, not the pair: the bound word the key names holds its parts, so a lookup whose
// hash bits match confirms the parts there (the caller hands over how), and the word is what a hit goes
// on to use anyway; 8 bits make a needless look at a word one probe in 256. Growing takes each word's
// parts to hash them again. Entries are never removed (words stay for the whole run), so no tombstones
// are needed.
#pragma once

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "foundation/error_report.h"
#include "platform/page_warmer.h"

namespace tavrik {

class Pair_map {
public:
    Pair_map() = default;
    Pair_map(const Pair_map&) = delete;
    Pair_map& operator=(const Pair_map&) = delete;
    Pair_map(Pair_map&& lk_other) noexcept { Take(lk_other); }
    Pair_map& operator=(Pair_map&& lk_other) noexcept {
        if (this != &lk_other) {
            Free_entries(m_p_entries, Capacity());
            Take(lk_other);
        }
        return *this;
    }
    ~Pair_map() { Free_entries(m_p_entries, Capacity()); }

    // lk_parts_of(key), in the functions below, answers the parts of the word a stored key names, as a
    // std::pair (left, right); when it also has Prefetch(key), growing asks for words ahead with it.

    // The key stored for (lk_left, lk_right), or 0 when there is none.
    template <class Parts_of>
    int Find(int lk_left, int lk_right, const Parts_of& lk_parts_of) const {
        if (m_p_entries == nullptr) return 0;
        const std::uint32_t wkl_hash = Hash(lk_left, lk_right);
        for (std::size_t wkl_i = Home(wkl_hash);; wkl_i = Next(wkl_i)) {
            const Entry wkl_entry = Load(m_p_entries, wkl_i);
            if (wkl_entry.m_value == 0) return 0;
            if (Holds(wkl_entry, wkl_hash, lk_left, lk_right, lk_parts_of)) return wkl_entry.m_value;
        }
    }
    // Asks for the cache line where (lk_left, lk_right) would be found or stored: a large map is a miss
    // per lookup, and lookups whose pairs are known early can overlap their misses.
    void Prefetch(int lk_left, int lk_right) const {
        if (m_p_entries != nullptr)
            __builtin_prefetch(m_p_entries + Home(Hash(lk_left, lk_right)) * kBytes_entry, 1);
    }
    // The second step of asking ahead, once Prefetch's line has had time to come: asks, through
    // lk_parts_of.Prefetch, for the word of every entry that may be the one of (lk_left, lk_right), whose
    // parts Find will compare, so that a hit costs no wait. Answers the first such entry's key (nearly
    // always the pair's), or 0 when there is none.
    template <class Parts_of>
    int Prefetch_held(int lk_left, int lk_right, const Parts_of& lk_parts_of) const {
        if (m_p_entries == nullptr) return 0;
        const std::uint32_t wkl_hash = Hash(lk_left, lk_right);
        int wkl_first = 0;
        for (std::size_t wkl_i = Home(wkl_hash);; wkl_i = Next(wkl_i)) {
            const Entry wkl_entry = Load(m_p_entries, wkl_i);
            if (wkl_entry.m_value == 0) return wkl_first;
            if (wkl_entry.m_tag == Tag(wkl_hash)) {
                if constexpr (requires { lk_parts_of.Prefetch(0); }) lk_parts_of.Prefetch(wkl_entry.m_value);
                if (wkl_first == 0) wkl_first = wkl_entry.m_value;
            }
        }
    }
    // Stores lk_value for (lk_left, lk_right), replacing an earlier value. 0 means "none" in every answer,
    // so storing it is a program fault that ends the process.
    template <class Parts_of>
    void Set(int lk_left, int lk_right, int lk_value, const Parts_of& lk_parts_of) {
        if (lk_value == 0) {
            Report_end(Form_two_ints(Report_site("Pair_map::Set"), " Pair_map value 0 error ", "lk_left",
                                     lk_left, "lk_right", lk_right));
        }
        if ((m_cnt + 1) * 100 > Capacity() * m_load_max_percent)
            Rehash(Capacity() == 0 ? 16 : std::min(Capacity() * 2, std::size_t{1} << 32), lk_parts_of);
        const std::uint32_t wkl_hash = Hash(lk_left, lk_right);
        std::size_t wkl_i = Home(wkl_hash);
        for (Entry wkl_entry = Load(m_p_entries, wkl_i); wkl_entry.m_value != 0;
             wkl_entry = Load(m_p_entries, wkl_i)) {
            if (Holds(wkl_entry, wkl_hash, lk_left, lk_right, lk_parts_of)) {
                Store(m_p_entries, wkl_i, Entry{wkl_entry.m_tag, lk_value});
                return;
            }
            wkl_i = Next(wkl_i);
        }
        Store(m_p_entries, wkl_i, Entry{Tag(wkl_hash), lk_value});
        ++m_cnt;
    }
    // Makes room for lk_cnt pairs without growing on the way (a dictionary's tables are counted first).
    template <class Parts_of>
    void Reserve(std::size_t lk_cnt, const Parts_of& lk_parts_of) {
        // Any size will do (see Home): exactly the room for lk_cnt pairs at the highest load.
        const std::size_t wkl_capacity = std::max<std::size_t>(16, (lk_cnt * 4 + 2) / 3);
        if (wkl_capacity > Capacity()) Rehash(wkl_capacity, lk_parts_of);
    }
    // Makes room for at most lk_cnt more pairs than are stored, a bound seldom reached (nearly every run of
    // words is new, but not every one): sized for a higher load at the bound, the map takes less room for
    // pairs that never come, and it still never grows on the way.
    template <class Parts_of>
    void Reserve_at_most(std::size_t lk_cnt, const Parts_of& lk_parts_of) {
        m_load_max_percent = kLoad_bound_percent;
        const std::size_t wkl_cnt = m_cnt + lk_cnt;
        const std::size_t wkl_capacity =
            std::max<std::size_t>(16, (wkl_cnt * 100 + kLoad_bound_percent - 1) / kLoad_bound_percent);
        if (wkl_capacity > Capacity()) Rehash(wkl_capacity, lk_parts_of);
    }
    // Forgets every pair and frees the table.
    void Clear() {
        Free_entries(m_p_entries, Capacity());
        m_p_entries = nullptr;
        m_capacity = 0;
        m_cnt = 0;
        m_load_max_percent = 75;
    }

    // Pairs stored.
    std::size_t size() const { return m_cnt; }
    // Bytes of the table (for the benchmarks' memory figures).
    std::size_t Ref_bytes() const { return Bytes_of(Capacity()); }

private:
    struct Entry {
        std::uint8_t m_tag;    // the low 8 bits of the pair's hash
        std::int32_t m_value;  // 0 = free slot
    };
    // Entries are packed 5 bytes apart; each is read as 8 bytes, so the table has 3 more.
    static constexpr std::size_t kBytes_entry = 5;
    static std::size_t Bytes_of(std::size_t lk_capacity) {
        return lk_capacity == 0 ? 0 : lk_capacity * kBytes_entry + 3;
    }
    static Entry Load(const unsigned char* lk_p_entries, std::size_t lk_i) {
        std::uint64_t wkl_bits;
        std::memcpy(&wkl_bits, lk_p_entries + lk_i * kBytes_entry, sizeof wkl_bits);
        return Entry{static_cast<std::uint8_t>(wkl_bits), static_cast<std::int32_t>(wkl_bits >> 8)};
    }
    static void Store(unsigned char* lk_p_entries, std::size_t lk_i, Entry lk_entry) {
        const std::uint64_t wkl_bits =
            lk_entry.m_tag | static_cast<std::uint64_t>(static_cast<std::uint32_t>(lk_entry.m_value)) << 8;
        std::memcpy(lk_p_entries + lk_i * kBytes_entry, &wkl_bits, kBytes_entry);
    }
    static std::uint8_t Tag(std::uint32_t lk_hash) { return static_cast<std::uint8_t>(lk_hash); }

    // Whether a used entry is the one of (lk_left, lk_right), whose hash is lk_hash.
    template <class Parts_of>
    static bool Holds(const Entry& lk_entry, std::uint32_t lk_hash, int lk_left, int lk_right,
                      const Parts_of& lk_parts_of) {
        return lk_entry.m_tag == Tag(lk_hash) &&
               lk_parts_of(lk_entry.m_value) == std::pair{lk_left, lk_right};
    }

    std::size_t Capacity() const { return m_capacity; }
    // The slot a hash starts from: the hash scaled to the capacity (its high bits decide), so the
    // capacity need not be a power of two and a map sized for a count wastes no half of itself.
    std::size_t Home(std::uint32_t lk_hash) const {
        return static_cast<std::size_t>((static_cast<std::uint64_t>(lk_hash) * m_capacity) >> 32);
    }
    std::size_t Next(std::size_t lk_i) const { return lk_i + 1 == m_capacity ? 0 : lk_i + 1; }

    static std::uint32_t Hash(int lk_left, int lk_right) {
        // Keys of one table are dense and neighbouring pairs share a part: mix both halves into every bit
        // before masking.
        std::uint64_t wkl_key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(lk_left)) << 32) |
                                static_cast<std::uint32_t>(lk_right);
        wkl_key ^= wkl_key >> 33;
        wkl_key *= 0xFF51AFD7ED558CCDull;
        wkl_key ^= wkl_key >> 33;
        return static_cast<std::uint32_t>(wkl_key);
    }

    template <class Parts_of>
    void Rehash(std::size_t lk_capacity, const Parts_of& lk_parts_of) {
        const std::size_t wkl_bytes = Bytes_of(lk_capacity);
        // calloc: a large table comes as zero pages, which are exactly "every slot free".
        auto* wkl_p_new = static_cast<unsigned char*>(std::calloc(wkl_bytes, 1));
        if (wkl_p_new == nullptr) {
            Report_end(Form_named_int(Report_site("Pair_map::Rehash"), "  memory get error  ", "lk_capacity",
                                      static_cast<int>(lk_capacity > 0x7FFFFFFF ? 0x7FFFFFFF : lk_capacity)));
        }
        Advise_huge_pages(wkl_p_new, wkl_bytes);
        // Every page of a large table is written sooner or later, at random: a second core makes them
        // resident meanwhile.
        if (wkl_bytes >= kBytes_warm) Page_warmer::Shared().Warm(wkl_p_new, wkl_bytes);
        unsigned char* wkl_p_old = m_p_entries;
        const std::size_t wkl_capacity_old = Capacity();
        m_p_entries = wkl_p_new;
        m_capacity = lk_capacity;
        // The words of the entries some slots on are asked for now, so that their misses overlap.
        constexpr std::size_t kAhead = 16;
        for (std::size_t wkl_j = 0; wkl_j < wkl_capacity_old; ++wkl_j) {
            if constexpr (requires { lk_parts_of.Prefetch(0); }) {
                if (wkl_j + kAhead < wkl_capacity_old) {
                    const Entry wkl_ahead = Load(wkl_p_old, wkl_j + kAhead);
                    if (wkl_ahead.m_value != 0) lk_parts_of.Prefetch(wkl_ahead.m_value);
                }
            }
            const Entry wkl_entry = Load(wkl_p_old, wkl_j);
            if (wkl_entry.m_value == 0) continue;
            const auto [wkl_left, wkl_right] = lk_parts_of(wkl_entry.m_value);
            std::size_t wkl_i = Home(Hash(wkl_left, wkl_right));
            while (Load(m_p_entries, wkl_i).m_value != 0) wkl_i = Next(wkl_i);
            Store(m_p_entries, wkl_i, wkl_entry);
        }
        Free_entries(wkl_p_old, wkl_capacity_old);
    }

    static constexpr std::size_t kBytes_warm = std::size_t{64} << 20;
    static void Free_entries(unsigned char* lk_p_entries, std::size_t lk_capacity) {
        if (Bytes_of(lk_capacity) >= kBytes_warm)
            Page_warmer::Shared().Forget(lk_p_entries, Bytes_of(lk_capacity));
        std::free(lk_p_entries);
    }

    // A large table is probed at random: huge pages cut its page faults and TLB misses. Only the whole
    // 2 MB pages inside the block are advised; the hint may be ignored.
    static void Advise_huge_pages(void* lk_p, std::size_t lk_bytes) {
        constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
        if (lk_bytes < 4 * kHuge) return;
        const auto wkl_begin = (reinterpret_cast<std::uintptr_t>(lk_p) + kHuge - 1) & ~(kHuge - 1);
        const auto wkl_end = (reinterpret_cast<std::uintptr_t>(lk_p) + lk_bytes) & ~(kHuge - 1);
        if (wkl_end > wkl_begin)
            madvise(reinterpret_cast<void*>(wkl_begin), wkl_end - wkl_begin, MADV_HUGEPAGE);
    }

    void Take(Pair_map& lk_other) {
        m_p_entries = lk_other.m_p_entries;
        m_capacity = lk_other.m_capacity;
        m_cnt = lk_other.m_cnt;
        m_load_max_percent = lk_other.m_load_max_percent;
        lk_other.m_p_entries = nullptr;
        lk_other.m_capacity = 0;
        lk_other.m_cnt = 0;
    }

    static constexpr std::size_t kLoad_bound_percent = 85;

    unsigned char* m_p_entries = nullptr;
    std::size_t m_capacity = 0;  // slots; at most 2^32 (Home scales a 32-bit hash)
    std::size_t m_cnt = 0;
    std::size_t m_load_max_percent = 75;  // the map grows beyond this load
};

// Enters in lk_map the pairs of the bound words of lk_table (a T_Array_Save of them) from slot
// lk_index_first on, slots without parts skipped. The map grows once, to its size, and the pairs are taken
// in slot order: each lands at random in a map far larger than the caches, so where the pair some slots
// on will land is asked for now, and the misses overlap.
template <class Table, class Parts_of>
void Map_pairs_of(const Table& lk_table, int lk_index_first, Pair_map& lk_map, const Parts_of& lk_parts_of) {
    const int wkl_index_last = lk_table.m_index_last;
    if (lk_index_first > wkl_index_last) return;
    lk_map.Reserve(lk_map.size() + static_cast<std::size_t>(wkl_index_last - lk_index_first + 1),
                   lk_parts_of);
    constexpr int kAhead = 16;
    for (int wkl_index = lk_index_first; wkl_index <= wkl_index_last; ++wkl_index) {
        if (wkl_index + kAhead <= wkl_index_last) {
            const auto& wkl_ahead = lk_table[wkl_index + kAhead];
            lk_map.Prefetch(wkl_ahead.m_no_word_left, wkl_ahead.m_no_word_right);
        }
        const auto& wkl_word = lk_table[wkl_index];
        if (wkl_word.m_no_word_left != 0)
            lk_map.Set(wkl_word.m_no_word_left, wkl_word.m_no_word_right, wkl_word.m_no_key, lk_parts_of);
    }
}

}  // namespace tavrik
