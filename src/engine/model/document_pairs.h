// The per-document list of a word: one pair (document number, occurrences in it) per document, kept as
// Int_pair records would be kept in a list, with both counters of the record base. The pairs' use
// counters are written to the dictionary, so every operation counts them exactly as the list operations
// do: one for each Add_Not_Dupli hit and one for each copy added by Add_T.
//
// A large input has tens of millions of these lists and hundreds of millions of pairs, nearly all of them
// alike: a use counter equal to the occurrences (or one or two above, after copies), a second counter of
// 0, document numbers rising by a little from pair to pair. So the list is 8 bytes: a single such pair is
// packed into them, and any other list is a block of pairs packed as a few bytes each (see
// document_pairs.cpp). Pairs are read by value; the list changes only through its operations.
//
// A word bound in a run gets all its documents at once and seldom any later. Its block can then lie in
// a Key_arena in a compact form, its pairs and their count only: the head that appends need, and the
// allocator's own, cost more than the pairs of most words. A compact list that changes first becomes an
// ordinary block again (its arena bytes stay unused).
#pragma once

#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "engine/model/key_list.h"
#include "foundation/record.h"

namespace tavrik {

// One pair: the fields of Int_pair with both counters of the record base.
struct Document_pair {
    int m_int_1 = 0;               // document number: the key
    int m_int_2 = 0;               // occurrences of the word in that document
    std::uint32_t m_cnt_add = 0;   // use counter, as the list operations count it
    std::uint32_t m_cnt_used = 0;  // second counter, carried unchanged

    bool operator==(const Document_pair&) const = default;
};

// The occurrences of a word in one document, for Document_pairs::Add_occurrences_in_order.
struct Document_count {
    int m_no_file_bunsyou;
    std::uint32_t m_cnt;
};

class Document_pairs {
public:
    class Iterator;

    Document_pairs() = default;
    // Copies count uses, so they are made only by Copy_from.
    Document_pairs(const Document_pairs&) = delete;
    Document_pairs& operator=(const Document_pairs&) = delete;
    Document_pairs(Document_pairs&& lk_other) noexcept {
        std::memcpy(m_word, lk_other.m_word, sizeof m_word);
        lk_other.Set_word(0);
    }
    Document_pairs& operator=(Document_pairs&& lk_other) noexcept {
        if (this != &lk_other) {
            Clear();
            std::memcpy(m_word, lk_other.m_word, sizeof m_word);
            lk_other.Set_word(0);
        }
        return *this;
    }
    ~Document_pairs() { Clear(); }

    // One more occurrence in document lk_no_file_bunsyou: Add_Not_Dupli of the pair (that document, 0)
    // followed by one more occurrence in the pair it answers. That is, the first pair of the document
    // counts one more use and one more occurrence; without one, the pair (document, 1) with one use is
    // appended.
    void Add_occurrence(int lk_no_file_bunsyou) {
        const std::uint64_t wkl_word = Word();
        // The usual case of a word met in one document: the packed pair of that document.
        if ((wkl_word & kTag_packed) != 0 && Packed_no(wkl_word) == lk_no_file_bunsyou) {
            if (Packed_occurrences(wkl_word) + Packed_extra(wkl_word) == UINT32_MAX) Report_use_wrap();
            Set_word(wkl_word + (std::uint64_t{1} << 32));
            return;
        }
        // A word met for the first time: the pair (document, 1) with one use, packed.
        if (wkl_word == 0 && lk_no_file_bunsyou >= 0 && lk_no_file_bunsyou < kNo_packed_end) {
            Set_word(kTag_packed | static_cast<std::uint64_t>(lk_no_file_bunsyou) << 3 |
                     std::uint64_t{1} << 32);
            return;
        }
        Add_occurrence_slow(lk_no_file_bunsyou);
    }
    // lk_cnt occurrences in document lk_no_file_bunsyou, as that many Add_occurrence calls would count
    // them: callers that meet a document's occurrences together count them first.
    void Add_occurrences(int lk_no_file_bunsyou, std::uint32_t lk_cnt);
    // Add_occurrences for each of lk_cnt_documents counts in turn. A word bound just now meets its
    // occurrences in stream order, documents rising: its empty list then gets its block in one piece,
    // in compact form in lk_p_arena when one is given (the arena must outlive the list).
    void Add_occurrences_in_order(const Document_count* lk_p_counts, std::size_t lk_cnt_documents,
                                  Key_arena* lk_p_arena = nullptr);
    // Add_T: appends a copy of lk_pair counting one more use than it had.
    void Add_T(const Document_pair& lk_pair);
    // Add_T of a record read from a file.
    void Add_T(const Int_pair& lk_record) {
        Add_T(Document_pair{lk_record.m_int_1, lk_record.m_int_2, lk_record.m_cnt_add, lk_record.m_cnt_used});
    }
    // Replaces the pairs by copies of lk_source's pairs in order, each added by Add_T.
    void Copy_from(const Document_pairs& lk_source);
    // Lowers every pair's use counter by lk_cnt (modulo 2^32, as the counters wrap): a dictionary read
    // counts uses, and a check that a read gives a file's bytes back takes them away.
    void Lower_use_counters(std::uint32_t lk_cnt);
    // Gives a block back the room it grew beyond its pairs (blocks double as pairs arrive): once a word
    // has all its documents, the rest of the run can use that memory.
    void Shrink_to_fit();
    // Frees the pairs: the list is empty again.
    void Clear();

    // The pairs in insertion order, read by value.
    int size() const;
    bool empty() const { return Word() == 0; }
    Iterator begin() const;
    Iterator end() const;
    // Pair lk_index, found by reading the pairs before it.
    Document_pair operator[](int lk_index) const;

    // Asks for the block, and the allocator's head just before it that freeing reads; nothing when the
    // list has no block.
    void Prefetch() const {
        const std::uint64_t wkl_word = Word();
        if (wkl_word == 0 || (wkl_word & kTag_packed) != 0) return;
        const char* const wkl_p_block =
            reinterpret_cast<const char*>(static_cast<std::uintptr_t>(wkl_word & ~kTag_compact));
        if ((wkl_word & kTag_compact) == 0) __builtin_prefetch(wkl_p_block - 16);
        __builtin_prefetch(wkl_p_block);
    }
    // Bytes the pairs take beyond the list itself (for the benchmarks' memory figures).
    std::size_t Ref_bytes_block() const;

    // The packed form of a single pair: bit 0 set, bits 1-2 the use counter minus the occurrences
    // (0 to 2), bits 3-31 the document number (0 to 2^29 - 1), bits 32-63 the occurrences; the second
    // counter is 0. Any other list is the address of its block (bit 0 clear; bit 1 set for the compact
    // form, whose address is 4-aligned), or 0 when empty.
    static constexpr std::uint64_t kTag_packed = 1;
    static constexpr std::uint64_t kTag_compact = 2;
    static constexpr int kExtra_packed_max = 2;
    static constexpr int kNo_packed_end = 1 << 29;

private:
    struct Head;
    struct Compact;
    friend class Iterator;

    std::uint64_t Word() const {
        std::uint64_t wkl_word;
        std::memcpy(&wkl_word, m_word, sizeof wkl_word);
        return wkl_word;
    }
    void Set_word(std::uint64_t lk_word) { std::memcpy(m_word, &lk_word, sizeof lk_word); }
    static int Packed_no(std::uint64_t lk_word) { return static_cast<int>((lk_word >> 3) & 0x1FFFFFFF); }
    static std::uint32_t Packed_extra(std::uint64_t lk_word) { return (lk_word >> 1) & 3; }
    static std::uint32_t Packed_occurrences(std::uint64_t lk_word) {
        return static_cast<std::uint32_t>(lk_word >> 32);
    }
    static Document_pair Unpack(std::uint64_t lk_word);
    // The packed form of lk_pair, or 0 when it has none.
    static std::uint64_t Pack(const Document_pair& lk_pair);
    // The ordinary block, or none (empty, packed or compact).
    Head* Block() const;
    // The compact block, or none.
    Compact* Compact_block() const;
    // A compact list made an ordinary block, before it changes; nothing for any other list.
    void Thaw();

    void Add_occurrence_slow(int lk_no_file_bunsyou);
    // lk_cnt more occurrences (and uses) in the pair of document lk_no_file_bunsyou when it is the packed
    // pair or a block's last and its counters have room; false, and nothing changed, otherwise.
    bool Add_to_last(int lk_no_file_bunsyou, std::uint32_t lk_cnt);
    // Appends lk_pair as it is (its use already counted).
    void Append(const Document_pair& lk_pair);
    // The block, made from the packed pair when there is one.
    Head* Make_block();
    // The block lk_p_block (null: a new one) with room for lk_capacity bytes; the list holds it.
    Head* Resize(Head* lk_p_block, int lk_capacity);
    // The block lk_p_block with room for lk_bytes bytes (it may have moved).
    Head* With_room(Head* lk_p_block, int lk_bytes);
    // Replaces lk_len_old bytes at lk_offset by lk_len_new bytes from lk_p_bytes; answers the block,
    // which may have moved.
    Head* Splice(Head* lk_p_block, int lk_offset, int lk_len_old, const unsigned char* lk_p_bytes,
                 int lk_len_new);
    // One more use and occurrence in lk_pair, found at lk_offset (lk_len bytes, after a pair of
    // document lk_no_prev).
    void Count_again(Head* lk_p_block, int lk_offset, int lk_len, int lk_no_prev, Document_pair lk_pair);
    static constexpr int kCapacity_first = 16;

    // The report of a use counter past 4294967295, as the record base gives it; ends the process.
    [[noreturn]] static void Report_use_wrap();

    // Four-byte aligned, so that a slot keeps its 4-byte members packed around the list.
    std::uint32_t m_word[2] = {0, 0};
};

// Reads the pairs one after another.
class Document_pairs::Iterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Document_pair;
    using difference_type = std::ptrdiff_t;
    using pointer = const Document_pair*;
    using reference = const Document_pair&;

    const Document_pair& operator*() const { return m_pair; }
    const Document_pair* operator->() const { return &m_pair; }
    Iterator& operator++() {
        if (--m_cnt_left > 0) Read_next();
        return *this;
    }
    Iterator operator++(int) {
        Iterator wkl_before = *this;
        ++*this;
        return wkl_before;
    }
    bool operator==(const Iterator& lk_other) const { return m_cnt_left == lk_other.m_cnt_left; }

private:
    friend class Document_pairs;
    void Read_next();

    const unsigned char* m_p_next = nullptr;  // the next pair's bytes in a block
    int m_cnt_left = 0;                       // pairs from the current one to the end
    Document_pair m_pair;                     // the current pair
};

// Occurrences of words in one document, counted by slot while the document is read and given to the
// words' pair lists together (Add_occurrences) once it is done: a document has millions of characters
// of a few hundred kinds, and a list's last pair is then counted once per kind, not per character.
class Occurrence_tally {
public:
    void Add(std::size_t lk_slot) {
        if (lk_slot >= m_counts.size()) m_counts.resize(lk_slot + 1, 0);
        if (m_counts[lk_slot]++ == 0) m_slots.push_back(static_cast<std::uint32_t>(lk_slot));
    }
    // Gives the counts to the pair lists of lk_table's slots as occurrences in document
    // lk_no_file_bunsyou, in the order the slots were first counted, and starts again from none.
    template <class Table>
    void Give_to(Table& lk_table, int lk_no_file_bunsyou) {
        for (const std::uint32_t wkl_slot : m_slots) {
            Document_pairs& wkl_pairs = lk_table[static_cast<int>(wkl_slot)].m_T_list_no_file_bunsyou;
            wkl_pairs.Add_occurrences(lk_no_file_bunsyou, m_counts[wkl_slot]);
            m_counts[wkl_slot] = 0;
        }
        m_slots.clear();
    }

private:
    std::vector<std::uint32_t> m_counts;  // by slot
    std::vector<std::uint32_t> m_slots;   // slots counted, in first-counted order
};

}  // namespace tavrik
