// Lists held by every word-table slot: keys of other words and references to rule records. Each list is
// one pointer to a single block (a small head, then the items), and an empty list is a null pointer: a
// table has millions of slots and most of their lists stay empty, so an empty list must cost no
// allocation and as little room in the slot as possible.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/error_report.h"

namespace tavrik {

namespace key_list_detail {

// A head followed by lk_capacity items of T, grown in place; a failed allocation ends the process.
template <class Head, class Item>
Head* Resize_block(Head* lk_p_block, int lk_capacity, const char* lk_function) {
    static_assert(std::is_trivially_copyable_v<Head> && std::is_trivially_copyable_v<Item>);
    static_assert(sizeof(Head) % alignof(Item) == 0);
    const std::size_t wkl_bytes = sizeof(Head) + sizeof(Item) * static_cast<std::size_t>(lk_capacity);
    void* wkl_p = std::realloc(lk_p_block, wkl_bytes);
    if (wkl_p == nullptr) {
        Report_end(
            Form_named_int(Report_site(lk_function), "  memory get error  ", "lk_capacity", lk_capacity));
    }
    return static_cast<Head*>(wkl_p);
}

template <class Item, class Head>
Item* Items_of(Head* lk_p_block) {
    return reinterpret_cast<Item*>(lk_p_block + 1);
}

// Capacity after lk_capacity: doubling keeps appends amortised constant.
inline int Next_capacity(int lk_capacity) {
    return lk_capacity < 2 ? 2 : lk_capacity * 2;
}

}  // namespace key_list_detail

// An append-only list of trivially copyable items (references to rule records) in insertion order.
template <class T>
class Compact_list {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    Compact_list() = default;
    // A copy of every item; an empty source stays without a block.
    Compact_list(const Compact_list& lk_other) { Assign(lk_other.begin(), lk_other.size()); }
    Compact_list& operator=(const Compact_list& lk_other) {
        if (this != &lk_other) Assign(lk_other.begin(), lk_other.size());
        return *this;
    }
    Compact_list(Compact_list&& lk_other) noexcept : m_p_block(lk_other.m_p_block) {
        lk_other.m_p_block = nullptr;
    }
    Compact_list& operator=(Compact_list&& lk_other) noexcept {
        if (this != &lk_other) {
            std::free(m_p_block);
            m_p_block = lk_other.m_p_block;
            lk_other.m_p_block = nullptr;
        }
        return *this;
    }
    ~Compact_list() { std::free(m_p_block); }

    // Appends lk_item at the end.
    void Append(const T& lk_item) {
        const T wkl_item = lk_item;  // lk_item may lie in the block that Grow moves
        if (m_p_block == nullptr || m_p_block->m_cnt == m_p_block->m_capacity) {
            Grow(key_list_detail::Next_capacity(m_p_block == nullptr ? 0 : m_p_block->m_capacity));
        }
        begin()[m_p_block->m_cnt++] = wkl_item;
    }
    // Replaces the items by lk_cnt items from lk_p_items; no block is kept for none.
    void Assign(const T* lk_p_items, int lk_cnt) {
        if (lk_cnt == 0) {
            Clear();
            return;
        }
        if (m_p_block == nullptr || m_p_block->m_capacity < lk_cnt) Grow(lk_cnt);
        std::memmove(begin(), lk_p_items, sizeof(T) * static_cast<std::size_t>(lk_cnt));
        m_p_block->m_cnt = lk_cnt;
    }
    // Frees the block: the list is empty again.
    void Clear() {
        std::free(m_p_block);
        m_p_block = nullptr;
    }

    // The items in insertion order, as a container.
    int size() const { return m_p_block == nullptr ? 0 : m_p_block->m_cnt; }
    bool empty() const { return size() == 0; }
    T* begin() { return m_p_block == nullptr ? nullptr : key_list_detail::Items_of<T>(m_p_block); }
    T* end() { return begin() + size(); }
    const T* begin() const {
        return m_p_block == nullptr ? nullptr : key_list_detail::Items_of<T>(m_p_block);
    }
    const T* end() const { return begin() + size(); }
    const T& operator[](int lk_index) const { return begin()[lk_index]; }

private:
    struct Head {
        std::int32_t m_cnt;
        std::int32_t m_capacity;
    };

    void Grow(int lk_capacity) {
        const bool wkl_sw_new = m_p_block == nullptr;
        m_p_block = key_list_detail::Resize_block<Head, T>(m_p_block, lk_capacity, "Compact_list::Grow");
        if (wkl_sw_new) m_p_block->m_cnt = 0;
        m_p_block->m_capacity = lk_capacity;
    }

    Head* m_p_block = nullptr;
};

// A set of int keys by open addressing with linear probing, kept beside a long key list so that
// "is the key there already" stops being a scan of the list.
class Key_set {
public:
    // Adds lk_key; true when it was not there yet.
    bool Insert(int lk_key) {
        if (lk_key == 0) {
            const bool wkl_sw_new = !m_sw_zero;
            m_sw_zero = true;
            return wkl_sw_new;
        }
        if ((m_cnt + 1) * 2 > static_cast<int>(m_slots.size())) Grow();
        std::size_t wkl_i = Home(lk_key);
        while (m_slots[wkl_i] != 0) {
            if (m_slots[wkl_i] == lk_key) return false;
            wkl_i = (wkl_i + 1) & (m_slots.size() - 1);
        }
        m_slots[wkl_i] = lk_key;
        ++m_cnt;
        return true;
    }
    // true when lk_key was inserted.
    bool Contains(int lk_key) const {
        if (lk_key == 0) return m_sw_zero;
        if (m_slots.empty()) return false;
        for (std::size_t wkl_i = Home(lk_key); m_slots[wkl_i] != 0;
             wkl_i = (wkl_i + 1) & (m_slots.size() - 1)) {
            if (m_slots[wkl_i] == lk_key) return true;
        }
        return false;
    }

private:
    std::size_t Home(int lk_key) const {
        // Keys of one list are often close together; the multiply spreads them over the whole table.
        const std::uint64_t wkl_mixed = static_cast<std::uint32_t>(lk_key) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(wkl_mixed >> 32) & (m_slots.size() - 1);
    }
    void Grow() {
        std::vector<int> wkl_old;
        wkl_old.swap(m_slots);
        m_slots.assign(wkl_old.empty() ? 64 : wkl_old.size() * 2, 0);
        m_cnt = 0;
        for (const int wkl_key : wkl_old) {
            if (wkl_key != 0) Insert(wkl_key);
        }
    }

    std::vector<int> m_slots;  // 0 = free; key 0 lives in m_sw_zero
    int m_cnt = 0;
    bool m_sw_zero = false;
};

// Memory for key lists filled once, in bulk, from keys gathered beforehand (the neighbour and link lists
// of the words): millions of blocks of known size, each taken from a few large pieces without the
// allocator's own head and rounding, and all given back at once with the arena. A list whose block
// lies here copies its keys to a block of its own before it changes.
class Key_arena {
public:
    Key_arena() = default;
    Key_arena(const Key_arena&) = delete;
    Key_arena& operator=(const Key_arena&) = delete;
    Key_arena(Key_arena&& lk_other) noexcept { Take(lk_other); }
    Key_arena& operator=(Key_arena&& lk_other) noexcept {
        if (this != &lk_other) {
            Free_all();
            Take(lk_other);
        }
        return *this;
    }
    ~Key_arena() { Free_all(); }

    // Room for lk_bytes more bytes in one piece: blocks taken up to that total cost exactly their size.
    void Reserve(std::size_t lk_bytes) {
        if (m_bytes_left >= lk_bytes) return;
        auto* wkl_p_piece = static_cast<char*>(std::malloc(lk_bytes));
        if (wkl_p_piece == nullptr) {
            Report_end(Form_named_int(Report_site("Key_arena::Reserve"), "  memory get error  ", "lk_bytes",
                                      static_cast<int>(std::min<std::size_t>(lk_bytes, INT32_MAX))));
        }
        m_pieces.push_back(wkl_p_piece);
        m_p_next = wkl_p_piece;
        m_bytes_left = lk_bytes;
    }
    // lk_bytes (a multiple of 8) at an address aligned to 8.
    void* Take_bytes(std::size_t lk_bytes) {
        if (m_bytes_left < lk_bytes) Reserve(std::max(lk_bytes, kBytes_piece));
        void* wkl_p = m_p_next;
        m_p_next += lk_bytes;
        m_bytes_left -= lk_bytes;
        return wkl_p;
    }

private:
    static constexpr std::size_t kBytes_piece = std::size_t{1} << 20;

    void Free_all() {
        for (char* wkl_p_piece : m_pieces) std::free(wkl_p_piece);
        m_pieces.clear();
        m_p_next = nullptr;
        m_bytes_left = 0;
    }
    void Take(Key_arena& lk_other) {
        m_pieces = std::move(lk_other.m_pieces);
        m_p_next = std::exchange(lk_other.m_p_next, nullptr);
        m_bytes_left = std::exchange(lk_other.m_bytes_left, 0);
        lk_other.m_pieces.clear();
    }

    std::vector<char*> m_pieces;
    char* m_p_next = nullptr;
    std::size_t m_bytes_left = 0;
};

// An add-once list of word keys in insertion order. Most lists receive keys that lie beyond every key
// already there (keys are issued in order, positive ones upward and between-delimiters ones downward),
// so the last key and the range of the keys are looked at first; a key inside the range on a short
// list is searched for, and a long list builds a hash set beside its keys the first time it needs one
// (neighbour and containing lists, whose keys arrive in no order).
//
// A list of one key holds it in place of the block's address: tens of millions of lists (the links of
// the runs of words, the derived words of most strings) never get a second key, and a block each would
// cost an allocation and more memory than the slot that holds the list. A list filled in bulk may have
// its block in a Key_arena (see Append_keys).
class Key_list {
public:
    // Lists up to this length are searched; longer ones use the set.
    static constexpr int ms_cnt_scan = 16;

    Key_list() = default;
    // The keys only: the copy builds its own set when it needs one.
    Key_list(const Key_list& lk_other) { Copy_keys(lk_other); }
    Key_list& operator=(const Key_list& lk_other) {
        if (this != &lk_other) Copy_keys(lk_other);
        return *this;
    }
    Key_list(Key_list&& lk_other) noexcept { Take(lk_other); }
    Key_list& operator=(Key_list&& lk_other) noexcept {
        if (this != &lk_other) {
            Clear();
            Take(lk_other);
        }
        return *this;
    }
    ~Key_list() { Clear(); }

    // Appends lk_key unless the list holds it; true when it was appended.
    bool Add_once(int lk_key) {
        if (Is_one()) {
            if (m_word[1] == lk_key) return false;
            Append(lk_key);
            return true;
        }
        const Head* wkl_p_block = Block();
        if (wkl_p_block == nullptr) {
            Set_one(lk_key);
            return true;
        }
        if (Keys()[wkl_p_block->m_cnt - 1] == lk_key) return false;
        if (Is_in_arena(*wkl_p_block)) wkl_p_block = Grow();
        if (lk_key > wkl_p_block->m_key_max || lk_key < wkl_p_block->m_key_min || !Contains_inside(lk_key)) {
            Append(lk_key);
            return true;
        }
        return false;
    }
    // Appends lk_key without looking (lists read back as they were written).
    void Append(int lk_key) {
        if (empty()) {
            Set_one(lk_key);
            return;
        }
        Head* wkl_p_block = Block();
        if (wkl_p_block == nullptr || wkl_p_block->m_cnt == wkl_p_block->m_capacity ||
            Is_in_arena(*wkl_p_block))
            wkl_p_block = Grow();
        Head& wkl_head = *wkl_p_block;
        Keys()[wkl_head.m_cnt++] = lk_key;
        if (lk_key > wkl_head.m_key_max) {
            wkl_head.m_key_max = lk_key;
        } else if (lk_key < wkl_head.m_key_min) {
            wkl_head.m_key_min = lk_key;
        }
        if (wkl_head.m_p_set != nullptr) wkl_head.m_p_set->Insert(lk_key);
    }
    // Appends lk_cnt keys without looking, as Append one by one would; an empty list gets one block of
    // exactly their number, in lk_p_arena when one is given.
    void Append_keys(const int* lk_p_keys, int lk_cnt, Key_arena* lk_p_arena = nullptr) {
        if (!empty() || lk_cnt < 2) {
            for (int wkl_i = 0; wkl_i < lk_cnt; ++wkl_i) Append(lk_p_keys[wkl_i]);
            return;
        }
        Head* wkl_p_block = nullptr;
        if (lk_p_arena != nullptr) {
            wkl_p_block = static_cast<Head*>(lk_p_arena->Take_bytes(Bytes_in_arena(lk_cnt)));
            wkl_p_block->m_capacity = 0;
        } else {
            wkl_p_block = key_list_detail::Resize_block<Head, int>(nullptr, lk_cnt, "Key_list::Append_keys");
            wkl_p_block->m_capacity = lk_cnt;
            wkl_p_block->m_p_set = nullptr;
        }
        wkl_p_block->m_cnt = lk_cnt;
        wkl_p_block->m_key_min = lk_p_keys[0];
        wkl_p_block->m_key_max = lk_p_keys[0];
        int* wkl_p_items = Keys_of(wkl_p_block);
        for (int wkl_i = 0; wkl_i < lk_cnt; ++wkl_i) {
            const int wkl_key = lk_p_keys[wkl_i];
            wkl_p_items[wkl_i] = wkl_key;
            wkl_p_block->m_key_min = std::min(wkl_p_block->m_key_min, wkl_key);
            wkl_p_block->m_key_max = std::max(wkl_p_block->m_key_max, wkl_key);
        }
        Set_block(wkl_p_block);
    }
    // true when the list holds lk_key.
    bool Contains(int lk_key) const {
        if (Is_one()) return m_word[1] == lk_key;
        const Head* wkl_p_block = Block();
        if (wkl_p_block == nullptr || lk_key > wkl_p_block->m_key_max || lk_key < wkl_p_block->m_key_min)
            return false;
        if (!Is_in_arena(*wkl_p_block) && wkl_p_block->m_p_set != nullptr)
            return wkl_p_block->m_p_set->Contains(lk_key);
        for (const int wkl_key : *this) {
            if (wkl_key == lk_key) return true;
        }
        return false;
    }
    // Frees the keys and the set: the list is empty again.
    void Clear() {
        Head* wkl_p_block = Block();
        if (wkl_p_block != nullptr && !Is_in_arena(*wkl_p_block)) {
            delete wkl_p_block->m_p_set;
            std::free(wkl_p_block);
        }
        m_word[0] = 0;
        m_word[1] = 0;
    }

    // The keys in insertion order, as a container.
    int size() const {
        if (Is_one()) return 1;
        const Head* wkl_p_block = Block();
        return wkl_p_block == nullptr ? 0 : wkl_p_block->m_cnt;
    }
    bool empty() const { return m_word[0] == 0 && m_word[1] == 0; }
    const int* begin() const {
        if (Is_one()) return &m_word[1];
        const Head* wkl_p_block = Block();
        return wkl_p_block == nullptr ? nullptr : Keys_of(wkl_p_block);
    }
    const int* end() const { return begin() + size(); }
    int operator[](int lk_index) const { return begin()[lk_index]; }

private:
    struct Head {
        std::int32_t m_cnt;
        std::int32_t m_capacity;  // 0: the block lies in an arena, its keys in place of m_p_set
        std::int32_t m_key_min;
        std::int32_t m_key_max;
        Key_set* m_p_set;  // none until a long list first needs a search
    };
    static constexpr std::size_t kBytes_head_in_arena = offsetof(Head, m_p_set);
    static bool Is_in_arena(const Head& lk_head) { return lk_head.m_capacity == 0; }
    // A block in an arena: the head without the set, the keys, rounded up to keep the next one aligned.
    static std::size_t Bytes_in_arena(int lk_cnt) {
        return (kBytes_head_in_arena + sizeof(int) * static_cast<std::size_t>(lk_cnt) + 7) & ~std::size_t{7};
    }
    static int* Keys_of(Head* lk_p_block) {
        if (Is_in_arena(*lk_p_block))
            return reinterpret_cast<int*>(reinterpret_cast<char*>(lk_p_block) + kBytes_head_in_arena);
        return key_list_detail::Items_of<int>(lk_p_block);
    }
    static const int* Keys_of(const Head* lk_p_block) { return Keys_of(const_cast<Head*>(lk_p_block)); }
    static_assert(sizeof(Head*) == 2 * sizeof(std::int32_t), "the block's address fills both words");

    // Empty: both words 0. One key: the first word 1, the key in the second. Else the address of the
    // block, which is even (the allocator aligns blocks), in both words.
    bool Is_one() const { return (m_word[0] & 1) != 0; }
    Head* Block() const {
        if (Is_one()) return nullptr;
        Head* wkl_p_block = nullptr;
        std::memcpy(&wkl_p_block, m_word, sizeof(wkl_p_block));
        return wkl_p_block;
    }
    void Set_block(Head* lk_p_block) { std::memcpy(m_word, &lk_p_block, sizeof(lk_p_block)); }
    void Set_one(int lk_key) {
        m_word[0] = 1;
        m_word[1] = lk_key;
    }

    int* Keys() { return Keys_of(Block()); }
    const int* Keys() const { return Keys_of(Block()); }

    // lk_key lies within the range of the block's keys and is not the last one.
    bool Contains_inside(int lk_key) {
        Head& wkl_head = *Block();
        if (wkl_head.m_p_set == nullptr) {
            if (wkl_head.m_cnt <= ms_cnt_scan) {
                const int* wkl_p_keys = Keys();
                for (int wkl_i = 0; wkl_i < wkl_head.m_cnt; ++wkl_i) {
                    if (wkl_p_keys[wkl_i] == lk_key) return true;
                }
                return false;
            }
            wkl_head.m_p_set = new (std::nothrow) Key_set;
            if (wkl_head.m_p_set == nullptr) {
                Report_end(Form_named_int(Report_site("Key_list::Add_once"), "  memory get error  ",
                                          "sizeof(Key_set)", static_cast<int>(sizeof(Key_set))));
            }
            for (const int wkl_key : *this) wkl_head.m_p_set->Insert(wkl_key);
        }
        return wkl_head.m_p_set->Contains(lk_key);
    }

    // Room for one more key: a larger block, or the first block holding the one key held in place, or a
    // block of the list's own in place of one in an arena (which stays there, unused).
    Head* Grow() {
        Head* wkl_p_block = Block();
        if (wkl_p_block != nullptr && Is_in_arena(*wkl_p_block)) {
            const Head& wkl_old = *wkl_p_block;
            const int wkl_capacity = key_list_detail::Next_capacity(wkl_old.m_cnt);
            wkl_p_block =
                key_list_detail::Resize_block<Head, int>(nullptr, wkl_capacity, "Key_list::Add_once");
            *wkl_p_block = Head{wkl_old.m_cnt, wkl_capacity, wkl_old.m_key_min, wkl_old.m_key_max, nullptr};
            std::memcpy(key_list_detail::Items_of<int>(wkl_p_block), Keys_of(&wkl_old),
                        sizeof(int) * static_cast<std::size_t>(wkl_old.m_cnt));
        } else if (wkl_p_block == nullptr) {
            const int wkl_key = m_word[1];
            wkl_p_block = key_list_detail::Resize_block<Head, int>(nullptr, key_list_detail::Next_capacity(0),
                                                                   "Key_list::Add_once");
            *wkl_p_block = Head{1, key_list_detail::Next_capacity(0), wkl_key, wkl_key, nullptr};
            key_list_detail::Items_of<int>(wkl_p_block)[0] = wkl_key;
        } else {
            const int wkl_capacity = key_list_detail::Next_capacity(wkl_p_block->m_capacity);
            wkl_p_block =
                key_list_detail::Resize_block<Head, int>(wkl_p_block, wkl_capacity, "Key_list::Add_once");
            wkl_p_block->m_capacity = wkl_capacity;
        }
        Set_block(wkl_p_block);
        return wkl_p_block;
    }

    void Copy_keys(const Key_list& lk_other) {
        Clear();
        const Head* wkl_p_other = lk_other.Block();
        if (wkl_p_other == nullptr) {
            // Empty, or one key in place: the words are the list.
            m_word[0] = lk_other.m_word[0];
            m_word[1] = lk_other.m_word[1];
            return;
        }
        const int wkl_cnt = wkl_p_other->m_cnt;
        Head* wkl_p_block = key_list_detail::Resize_block<Head, int>(nullptr, wkl_cnt, "Key_list::Key_list");
        *wkl_p_block = Head{wkl_cnt, wkl_cnt, wkl_p_other->m_key_min, wkl_p_other->m_key_max, nullptr};
        std::memcpy(key_list_detail::Items_of<int>(wkl_p_block), lk_other.Keys(),
                    sizeof(int) * static_cast<std::size_t>(wkl_cnt));
        Set_block(wkl_p_block);
    }

    void Take(Key_list& lk_other) {
        m_word[0] = lk_other.m_word[0];
        m_word[1] = lk_other.m_word[1];
        lk_other.m_word[0] = 0;
        lk_other.m_word[1] = 0;
    }

    std::int32_t m_word[2] = {0, 0};
};

// One Key_list per slot of a table, kept beside the table rather than in the slot's lists: most of the
// tens of millions of strings of a large run are the left part of exactly one longer string, and such a
// list costs its 8 bytes here, where in the slot's lists it cost an allocation of all of them. Slots are
// made in pieces of 65536 the first time a list among them is changed; a slot never changed reads as an
// empty list.
class Key_list_column {
public:
    const Key_list& operator[](std::size_t lk_index) const {
        const std::size_t wkl_piece = lk_index >> kShift_piece;
        if (wkl_piece >= m_pieces.size() || m_pieces[wkl_piece] == nullptr) return ms_empty;
        return m_pieces[wkl_piece][lk_index & kMask_piece];
    }
    Key_list& Edit(std::size_t lk_index) {
        const std::size_t wkl_piece = lk_index >> kShift_piece;
        if (wkl_piece >= m_pieces.size()) m_pieces.resize(wkl_piece + 1);
        if (m_pieces[wkl_piece] == nullptr) m_pieces[wkl_piece] = std::make_unique<Key_list[]>(kCnt_piece);
        return m_pieces[wkl_piece][lk_index & kMask_piece];
    }
    // Every list empty again, their memory given back.
    void Clear() { m_pieces.clear(); }

private:
    static constexpr int kShift_piece = 16;
    static constexpr std::size_t kCnt_piece = std::size_t{1} << kShift_piece;
    static constexpr std::size_t kMask_piece = kCnt_piece - 1;
    static inline const Key_list ms_empty{};

    std::vector<std::unique_ptr<Key_list[]>> m_pieces;
};

}  // namespace tavrik
