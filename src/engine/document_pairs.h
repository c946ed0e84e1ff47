// The per-document list of a word: one pair (document number, occurrences in it) per document, kept as
// Int_pair records would be kept in a list, but in one block without the records' vtables, and a single
// pair in place without a block. The pairs' use counters are written to the dictionary, so every operation
// counts them exactly as the list operations do: one for each Add_Not_Dupli hit and one for each copy
// added by Add_T. A held pair's use counter is never 0, and whoever writes through a pair keeps it so.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/key_list.h"
#include "foundation/record.h"

namespace tavrik {

// One pair: the fields of Int_pair with both counters of the record base.
struct Document_pair {
    int m_int_1 = 0;               // document number: the key
    int m_int_2 = 0;               // occurrences of the word in that document
    std::uint32_t m_cnt_add = 0;   // use counter, as the list operations count it
    std::uint32_t m_cnt_used = 0;  // second counter, carried unchanged
};

class Document_pairs {
public:
    Document_pairs() = default;
    // Copies count uses, so they are made only by Copy_from.
    Document_pairs(const Document_pairs&) = delete;
    Document_pairs& operator=(const Document_pairs&) = delete;
    Document_pairs(Document_pairs&& lk_other) noexcept : m_held(lk_other.m_held) { lk_other.m_held = {}; }
    Document_pairs& operator=(Document_pairs&& lk_other) noexcept {
        if (this != &lk_other) {
            std::free(Block());
            m_held = lk_other.m_held;
            lk_other.m_held = {};
        }
        return *this;
    }
    ~Document_pairs() { std::free(Block()); }

    // Add_Not_Dupli: the first pair with lk_pair's document number counts one more use and is answered;
    // without one, lk_pair is appended counting one more use than it had, and the new pair is answered.
    // The answer stays valid until the next addition.
    Document_pair& Add_Not_Dupli(const Document_pair& lk_pair) {
        if (Is_one()) {
            if (m_held.m_int_1 != lk_pair.m_int_1) return Append_counted(lk_pair);
            Count_use(m_held.m_cnt_add);
            return m_held;
        }
        Head* wkl_p_block = Block();
        if (wkl_p_block == nullptr) return Append_counted(lk_pair);
        Head& wkl_head = *wkl_p_block;
        Document_pair* wkl_p_pairs = Pairs(wkl_p_block);
        // Occurrences arrive document by document: the last pair is the usual hit, and a document number
        // above every one held is a new pair; only the rest needs the walk from the first pair.
        Document_pair& wkl_last = wkl_p_pairs[wkl_head.m_cnt - 1];
        if (wkl_head.m_sw_keys_unique != 0 && wkl_last.m_int_1 == lk_pair.m_int_1) {
            Count_use(wkl_last.m_cnt_add);
            return wkl_last;
        }
        if (lk_pair.m_int_1 <= wkl_head.m_key_max) {
            for (int wkl_i = 0; wkl_i < wkl_head.m_cnt; ++wkl_i) {
                if (wkl_p_pairs[wkl_i].m_int_1 == lk_pair.m_int_1) {
                    Count_use(wkl_p_pairs[wkl_i].m_cnt_add);
                    return wkl_p_pairs[wkl_i];
                }
            }
        }
        return Append_counted(lk_pair);
    }
    // Add_T: appends a copy of lk_pair counting one more use than it had; answers the new pair.
    Document_pair& Add_T(const Document_pair& lk_pair) {
        if (Is_one()) {
            // A second pair for the same document: from now on the last pair no longer stands for the walk.
            const bool wkl_sw_twice = m_held.m_int_1 == lk_pair.m_int_1;
            Document_pair& wkl_new = Append_counted(lk_pair);
            if (wkl_sw_twice) Block()->m_sw_keys_unique = 0;
            return wkl_new;
        }
        Head* wkl_p_block = Block();
        if (wkl_p_block != nullptr && wkl_p_block->m_sw_keys_unique != 0 &&
            lk_pair.m_int_1 <= wkl_p_block->m_key_max) {
            for (const Document_pair& wkl_pair : *this) {
                if (wkl_pair.m_int_1 == lk_pair.m_int_1) {
                    wkl_p_block->m_sw_keys_unique = 0;
                    break;
                }
            }
        }
        return Append_counted(lk_pair);
    }
    // Add_T of a record read from a file.
    Document_pair& Add_T(const Int_pair& lk_record) {
        return Add_T(
            Document_pair{lk_record.m_int_1, lk_record.m_int_2, lk_record.m_cnt_add, lk_record.m_cnt_used});
    }
    // Replaces the pairs by copies of lk_source's pairs in order, each added by Add_T.
    void Copy_from(const Document_pairs& lk_source) {
        if (this == &lk_source) return;
        Clear();
        if (lk_source.Is_one()) {
            m_held = lk_source.m_held;
            Count_use(m_held.m_cnt_add);
            return;
        }
        const Head* wkl_p_source = lk_source.Block();
        if (wkl_p_source == nullptr) return;
        const int wkl_cnt = wkl_p_source->m_cnt;
        Head* wkl_p_block =
            key_list_detail::Resize_block<Head, Document_pair>(nullptr, wkl_cnt, "Document_pairs::Add_T");
        *wkl_p_block = *wkl_p_source;
        wkl_p_block->m_capacity = wkl_cnt;
        std::memcpy(Pairs(wkl_p_block), Pairs(wkl_p_source),
                    sizeof(Document_pair) * static_cast<std::size_t>(wkl_cnt));
        Set_block(wkl_p_block);
        for (Document_pair& wkl_pair : *this) Count_use(wkl_pair.m_cnt_add);
    }
    // Gives a block back the room it grew beyond its pairs (blocks double as pairs arrive): once a word
    // has all its documents, the rest of the run can use that memory.
    void Shrink_to_fit() {
        Head* wkl_p_block = Block();
        if (wkl_p_block == nullptr || wkl_p_block->m_capacity == wkl_p_block->m_cnt) return;
        const int wkl_cnt = wkl_p_block->m_cnt;
        wkl_p_block = key_list_detail::Resize_block<Head, Document_pair>(wkl_p_block, wkl_cnt,
                                                                         "Document_pairs::Shrink");
        wkl_p_block->m_capacity = wkl_cnt;
        Set_block(wkl_p_block);
    }
    // Frees the pairs: the list is empty again.
    void Clear() {
        std::free(Block());
        m_held = {};
    }

    // The pairs in insertion order, as a container.
    int size() const {
        if (Is_one()) return 1;
        const Head* wkl_p_block = Block();
        return wkl_p_block == nullptr ? 0 : wkl_p_block->m_cnt;
    }
    bool empty() const { return size() == 0; }
    Document_pair* begin() {
        if (Is_one()) return &m_held;
        Head* wkl_p_block = Block();
        return wkl_p_block == nullptr ? nullptr : Pairs(wkl_p_block);
    }
    Document_pair* end() { return begin() + size(); }
    const Document_pair* begin() const {
        if (Is_one()) return &m_held;
        const Head* wkl_p_block = Block();
        return wkl_p_block == nullptr ? nullptr : Pairs(wkl_p_block);
    }
    const Document_pair* end() const { return begin() + size(); }
    const Document_pair& operator[](int lk_index) const { return begin()[lk_index]; }

private:
    struct Head {
        std::int32_t m_cnt;
        std::int32_t m_capacity;
        std::int32_t m_key_max;         // highest document number held
        std::int32_t m_sw_keys_unique;  // 0 once a copy brought a document number in twice
    };

    // Most words of a large input, and nearly every run of words, occur in one document only: that one pair
    // is held in place, and only a second one moves the pairs to a block. A held pair has counted at least
    // one use, so a use counter of 0 in m_held says that its first bytes hold the block's address (none
    // while the list is empty).
    bool Is_one() const { return m_held.m_cnt_add != 0; }
    Head* Block() const {
        if (Is_one()) return nullptr;
        Head* wkl_p_block;
        std::memcpy(&wkl_p_block, static_cast<const void*>(&m_held), sizeof wkl_p_block);
        return wkl_p_block;
    }
    void Set_block(Head* lk_p_block) {
        m_held = {};
        std::memcpy(static_cast<void*>(&m_held), &lk_p_block, sizeof lk_p_block);
    }
    static Document_pair* Pairs(Head* lk_p_block) {
        return key_list_detail::Items_of<Document_pair>(lk_p_block);
    }
    static const Document_pair* Pairs(const Head* lk_p_block) {
        return key_list_detail::Items_of<const Document_pair>(lk_p_block);
    }

    // One more use, counted as the record base counts it: a wrap ends the process with its report.
    static void Count_use(std::uint32_t& lk_cnt_add) {
        if (lk_cnt_add == UINT32_MAX) {
            Int_pair wkl_record;
            wkl_record.m_cnt_add = lk_cnt_add;
            wkl_record.Add_cnt_add(1);
        }
        ++lk_cnt_add;
    }

    Document_pair& Append_counted(const Document_pair& lk_pair) {
        Document_pair wkl_pair = lk_pair;  // lk_pair may lie in the block that grows
        Count_use(wkl_pair.m_cnt_add);
        if (!Is_one() && Block() == nullptr) {
            m_held = wkl_pair;
            return m_held;
        }
        Head* wkl_p_block = nullptr;
        if (Is_one()) {
            // The held pair moves to a block of two.
            wkl_p_block =
                key_list_detail::Resize_block<Head, Document_pair>(nullptr, 2, "Document_pairs::Add");
            *wkl_p_block = Head{1, 2, m_held.m_int_1, 1};
            Pairs(wkl_p_block)[0] = m_held;
        } else {
            wkl_p_block = Block();
            if (wkl_p_block->m_cnt == wkl_p_block->m_capacity) {
                const int wkl_capacity = key_list_detail::Next_capacity(wkl_p_block->m_capacity);
                wkl_p_block = key_list_detail::Resize_block<Head, Document_pair>(wkl_p_block, wkl_capacity,
                                                                                 "Document_pairs::Add");
                wkl_p_block->m_capacity = wkl_capacity;
            }
        }
        Set_block(wkl_p_block);
        Head& wkl_head = *wkl_p_block;
        if (wkl_pair.m_int_1 > wkl_head.m_key_max) wkl_head.m_key_max = wkl_pair.m_int_1;
        Document_pair& wkl_new = Pairs(wkl_p_block)[wkl_head.m_cnt++];
        wkl_new = wkl_pair;
        return wkl_new;
    }

    Document_pair m_held;  // the one pair, or the block's address with a use counter of 0
};

}  // namespace tavrik
