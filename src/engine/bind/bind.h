// Binding: every position of the character stream grows a string to the right, one character at a time,
// while the pair (string so far, next character) occurs at least the bind limit times and the string stays
// within the length limit. Every string made this way becomes a word of the string table.
//
// A pass keeps the occurrences of its candidates as stream indices in flat arrays, one per string length,
// so it allocates nothing per occurrence beyond the arrays' growth. A position's item is written once per
// pass, with the longest string bound there, when that string stops growing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/input/char_kinds.h"
#include "engine/model/char_stream.h"
#include "engine/model/document_pairs.h"
#include "engine/model/linkage_common.h"
#include "engine/progress.h"
#include "engine/model/word_tables.h"
#include "foundation/run_log.h"
#include "platform/huge_page_allocator.h"

namespace tavrik {

// A bind candidate: one distinct pair (left key, right key) within a pass, with its occurrences.
struct Info_Bind {
    int m_no_word_left = 0;            // key of the string so far
    int m_no_word_right = 0;           // key of the next character
    int m_len_bind = 0;                // characters of the string the pair makes
    int m_depth_kugiri = 0;            // nesting depth of a delimited string; 0 outside one
    int m_no_word_kugiri_last = 0;     // closing delimiter that ends the delimited string
    int m_no_word_kugiri_top = 0;      // opening delimiter that started it
    std::uint32_t m_cnt_position = 0;  // occurrences: the candidate's count
    std::uint32_t m_index_first = 0;   // where its occurrences start in its length's position array
    std::uint32_t m_index_fill = 0;    // next free place while they are placed
};

// (left key, right key) -> index of the candidate in the queue; open addressing on the packed 64-bit pair.
// Clearing costs only the slots used since the last clear, so a small map can be reused per parent.
class Info_Bind_map {
public:
    // The candidate index stored for the pair, or kNone.
    std::uint32_t Find(int lk_left, int lk_right) const;
    // Asks for the slot where the pair's search starts.
    void Prefetch(int lk_left, int lk_right) const {
        if (!m_entries.empty()) __builtin_prefetch(&m_entries[Home(Pack(lk_left, lk_right))]);
    }
    // Stores lk_index for a pair that is not in the map.
    void Insert(int lk_left, int lk_right, std::uint32_t lk_index);
    // Forgets every pair, keeping the table.
    void Clear();
    // Forgets every pair and frees the table.
    void Release();
    // Pairs stored.
    std::size_t size() const { return m_used.size(); }

    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

private:
    struct Entry {
        std::uint64_t m_key;
        std::uint32_t m_index;  // kNone = free
    };
    static std::uint64_t Pack(int lk_left, int lk_right) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(lk_left)) << 32) |
               static_cast<std::uint32_t>(lk_right);
    }
    std::size_t Home(std::uint64_t lk_key) const;
    void Rehash(std::size_t lk_capacity);

    // A pass's first map holds a pair per distinct neighbour pair of the stream: huge pages save faults.
    std::vector<Entry, Huge_page_allocator<Entry>> m_entries;
    std::vector<std::uint32_t> m_used;  // slots filled since the last clear
    std::size_t m_mask = 0;
};

// The candidate queue of a pass in creation order, worked from its head. Candidates of one string length
// are contiguous in the queue (breadth first), and their occurrences (stream indices of the string
// starts, in stream order) lie together in one array per length: the one being worked and the one being
// filled for the next length. A candidate is counted first and its occurrences are placed once every
// count of its batch is known, so nothing is allocated per occurrence.
class Info_Bind_queue {
public:
    using Index_array = std::vector<std::uint32_t, Huge_page_allocator<std::uint32_t>>;

    // Room for the occurrences of lk_cnt stream items in both arrays: one length never has more, so
    // they never move and fill huge pages without copies.
    void Reserve_positions(std::size_t lk_cnt);
    // The candidate at queue index lk_index.
    Info_Bind& operator[](std::uint32_t lk_index) { return m_list[lk_index - m_index_base]; }
    // Queue index of the first candidate not yet worked.
    std::uint32_t Ref_index_head() const { return m_index_head; }
    // Queue index one past the last candidate.
    std::uint32_t Ref_index_end() const { return m_index_base + static_cast<std::uint32_t>(m_list.size()); }
    bool Is_empty() const { return m_index_head == Ref_index_end(); }
    // Appends a candidate copied from lk_template with no occurrence; answers its queue index.
    std::uint32_t Append(const Info_Bind& lk_template);
    // Drops, from queue index lk_index_from on, every candidate below lk_limit_bind occurrences or longer
    // than lk_limit_length (they would be removed unbound), keeping the order of the others, and makes
    // room for the occurrences of the others. Answers, per old queue index from lk_index_from on, the new
    // index or Info_Bind_map::kNone.
    const std::vector<std::uint32_t>& Remove_below(std::uint32_t lk_index_from, int lk_limit_bind,
                                                   int lk_limit_length);
    // Places the next occurrence of the candidate at queue index lk_index (after Remove_below).
    void Place_position(std::uint32_t lk_index, std::uint32_t lk_index_position) {
        m_positions[1 - m_cur][(*this)[lk_index].m_index_fill++] = lk_index_position;
    }
    // The array the occurrences are placed in, for placing some of them by their own count (each
    // candidate's from m_index_first on, as Remove_below made room).
    std::uint32_t* Ref_positions_placing() { return m_positions[1 - m_cur].data(); }
    // The occurrences of a candidate of the length being worked.
    const std::uint32_t* Ref_positions(const Info_Bind& lk_candidate) const {
        return m_positions[m_cur].data() + lk_candidate.m_index_first;
    }
    // Occurrences from lk_candidate's first to the end of its length's array: the candidates after it
    // in the queue come next, so their occurrences can be asked for ahead.
    std::size_t Ref_cnt_positions_from(const Info_Bind& lk_candidate) const {
        return m_positions[m_cur].size() - lk_candidate.m_index_first;
    }
    // Moves to the next length when the head has passed the last candidate of this one.
    void Start_length_if_due();
    // Queue index one past the last candidate of the length being worked.
    std::uint32_t Ref_index_length_end() const { return m_index_length_end; }
    // Makes the next length's array lk_cnt places long (zeros), for extensions whose candidates say
    // themselves where their occurrences go; answers its first place. None: its memory is given back.
    std::uint32_t* Open_next_positions(std::size_t lk_cnt);
    // Appends candidates made elsewhere, their occurrences already placed in the next length's array.
    void Append_made(const std::vector<Info_Bind>& lk_made);
    // Removes the candidates from the head to queue index lk_index.
    void Pop_to(std::uint32_t lk_index);
    // Drops the candidates before the head and gives back the room beyond the rest (no more are
    // appended).
    void Give_back_spare();

private:
    std::vector<Info_Bind> m_list;
    std::uint32_t m_index_base = 0;  // queue index of m_list[0]
    std::uint32_t m_index_head = 0;
    std::uint32_t m_index_length_end = 0;  // queue index one past the length being worked
    Index_array m_positions[2];
    int m_cur = 0;  // m_positions[m_cur]: the length being worked
    std::vector<std::uint32_t> m_remap;
};

// What the collect step of a pass reads: the stream, the kinds of the pass (bits), whether delimited
// strings are bound and the delimiter pairs, and the tables that give a word's length.
struct Collect_scope {
    const Char_stream& m_stream;
    int m_bitset;
    bool m_sw_kugiri;
    const class_kugiri& m_kugiri;
    const Word_tables& m_tables;
};

// Collects the candidates of the neighbouring pairs that start at the positions [lk_begin, lk_end) into
// lk_queue and lk_map in the order they first occur, counting their occurrences, and notes at
// lk_p_candidate_of[position] the candidate's queue index (Info_Bind_map::kNone: no candidate there).
void Collect_candidates(const Collect_scope& lk_scope, std::size_t lk_begin, std::size_t lk_end,
                        Info_Bind_queue& lk_queue, Info_Bind_map& lk_map, std::uint32_t* lk_p_candidate_of);

// Joins the candidates lk_later collected from positions [lk_begin, lk_end) to those of lk_queue and
// lk_map, collected from the positions before: a pair both hold adds its occurrences, the others follow
// in lk_later's order. lk_p_candidate_of[lk_begin, lk_end) is renumbered to lk_queue's indices. The
// queue is then what one walk over all the positions would have made.
void Merge_candidates(Info_Bind_queue& lk_queue, Info_Bind_map& lk_map, Info_Bind_queue& lk_later,
                      std::size_t lk_begin, std::size_t lk_end, std::uint32_t* lk_p_candidate_of);

// Finds the candidate of (lk_no_word_left, lk_no_word_right), creating it at the end of the queue from
// lk_template when new, and adds the occurrence starting at lk_index_position. Answers its queue index.
std::uint32_t Add_Info_Bind_list_list(int lk_no_word_right, int lk_no_word_left,
                                      std::uint32_t lk_index_position, Info_Bind_queue& lk_queue,
                                      Info_Bind_map& lk_map, const Info_Bind& lk_template,
                                      const Word_tables& lk_tables);

// What binding a candidate reads and changes besides the candidate: the stream, the kinds of the pass
// (bits), the tables and the limits.
struct Bind_scope {
    Char_stream& m_stream;
    int m_bitset;
    Word_tables& m_tables;
    int m_limit_bind;
    int m_limit_length_bind;
};

// The extensions one core makes while it binds candidates of the length being worked, in the order
// made, with the room the binding works in. Each extension kept knows where its occurrences went in
// the next length's array.
class Extension_maker {
public:
    std::vector<Info_Bind>& Ref_made() { return m_made; }
    // Where the document pairs of the strings this core binds go (see Document_pairs); none: each list
    // its own block.
    void Set_pairs_arena(Key_arena* lk_p_arena) { m_p_pairs_arena = lk_p_arena; }

private:
    friend void Bind4_sub2(const Bind_scope&, const Info_Bind&, Link_Word_Basis&, const std::uint32_t*,
                           std::size_t, std::uint32_t*, std::uint32_t, Extension_maker&);
    std::vector<Info_Bind> m_made;
    // Per single-character key (-key), the extension with that right key, kNone when none: every
    // extension of a candidate has the candidate as its left part, so the right key tells them apart.
    std::vector<std::uint32_t> m_by_right;
    Info_Bind_queue::Index_array m_extension_of;  // the extension of each occurrence, kNone when none
    std::vector<std::uint32_t> m_remap;
    std::vector<Document_count> m_counts;  // the occurrences per document, in stream order
    Key_arena* m_p_pairs_arena = nullptr;
};

// Binds lk_candidate (depth already stepped) as the string lk_word at its occurrences lk_p_positions
// (lk_cnt_ahead of them readable, the candidate's own first, to be asked for ahead) and makes in lk_maker
// the extensions that can reach the bind limit within the length limit, placing their occurrences in
// lk_p_next from index lk_index_next on (room for one per occurrence of the candidate). An occurrence
// with no extension kept ends with lk_word: its start item gets lk_word and its length now, the only
// write to it in the pass (its item names the string it started the pass with until then).
void Bind4_sub2(const Bind_scope& lk_scope, const Info_Bind& lk_candidate, Link_Word_Basis& lk_word,
                const std::uint32_t* lk_p_positions, std::size_t lk_cnt_ahead, std::uint32_t* lk_p_next,
                std::uint32_t lk_index_next, Extension_maker& lk_maker);

// The candidate of each position of a pass (Info_Bind_map::kNone: none), one entry per neighbouring pair of
// the stream. The collect walks write every entry, so the array is not filled first; its pages are made
// resident at once instead of faulted in by the walks on two cores, which kept the second core's half
// several times as long. One array can serve every pass.
class Candidate_of {
public:
    explicit Candidate_of(std::size_t lk_cnt);
    Candidate_of(const Candidate_of&) = delete;
    Candidate_of& operator=(const Candidate_of&) = delete;
    ~Candidate_of() { Allocator().deallocate(m_p, m_cnt); }
    std::uint32_t* data() { return m_p; }

private:
    using Allocator = Huge_page_allocator<std::uint32_t>;
    std::size_t m_cnt;
    std::uint32_t* m_p;
};

// One pass over the kinds of lk_bitset: collect, prune and bind. Answers 1 when the string table is full.
// lk_p_candidate_of is a Candidate_of the passes share; none: the pass takes its own.
int Bind4(int lk_limit_bind, Char_stream& lk_stream, int lk_bitset, int lk_limit_length_bind,
          const class_kugiri& lk_kugiri, int lk_sw_kugiri_string, Word_tables& lk_tables,
          std::uint32_t* lk_p_candidate_of = nullptr);

// The character of every item of a stream that still has its items.
std::u16string Stream_text(const Char_stream& lk_stream, const Word_tables& lk_tables);

// Replaces the items of lk_stream by their characters (Char_stream::Keep_text_only); nothing when it was
// done already.
void Keep_stream_text_only(Char_stream& lk_stream, const Word_tables& lk_tables);

}  // namespace tavrik
