#include "engine/bind/bind.h"

#include "engine/bind/frequencies.h"
#include "engine/bind/kugirikan.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "engine/model/defines.h"
#include "foundation/error_report.h"
#include "foundation/second_core.h"
#include "platform/code_page.h"
#include "platform/page_warmer.h"

namespace tavrik {
namespace {

bool Is_in(int lk_attribute, int lk_bitset) {
    return (lk_attribute & lk_bitset) != 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Candidate map

std::size_t Info_Bind_map::Home(std::uint64_t lk_key) const {
    lk_key ^= lk_key >> 33;
    lk_key *= 0xFF51AFD7ED558CCDull;
    lk_key ^= lk_key >> 33;
    return static_cast<std::size_t>(lk_key) & m_mask;
}

std::uint32_t Info_Bind_map::Find(int lk_left, int lk_right) const {
    if (m_entries.empty()) return kNone;
    const std::uint64_t wkl_key = Pack(lk_left, lk_right);
    for (std::size_t wkl_i = Home(wkl_key);; wkl_i = (wkl_i + 1) & m_mask) {
        const Entry& wkl_entry = m_entries[wkl_i];
        if (wkl_entry.m_index == kNone) return kNone;
        if (wkl_entry.m_key == wkl_key) return wkl_entry.m_index;
    }
}

void Info_Bind_map::Insert(int lk_left, int lk_right, std::uint32_t lk_index) {
    // Load at most one half: most lookups are misses on a fresh pair.
    if ((m_used.size() + 1) * 2 > m_entries.size()) Rehash(m_entries.empty() ? 16 : m_entries.size() * 2);
    const std::uint64_t wkl_key = Pack(lk_left, lk_right);
    std::size_t wkl_i = Home(wkl_key);
    while (m_entries[wkl_i].m_index != kNone) wkl_i = (wkl_i + 1) & m_mask;
    m_entries[wkl_i] = Entry{wkl_key, lk_index};
    m_used.push_back(static_cast<std::uint32_t>(wkl_i));
}

void Info_Bind_map::Clear() {
    for (const std::uint32_t wkl_i : m_used) m_entries[wkl_i].m_index = kNone;
    m_used.clear();
}

void Info_Bind_map::Release() {
    decltype(m_entries)().swap(m_entries);
    std::vector<std::uint32_t>().swap(m_used);
    m_mask = 0;
}

void Info_Bind_map::Rehash(std::size_t lk_capacity) {
    decltype(m_entries) wkl_old;
    wkl_old.swap(m_entries);
    m_entries.assign(lk_capacity, Entry{0, kNone});
    m_mask = lk_capacity - 1;
    m_used.clear();
    for (const Entry& wkl_entry : wkl_old) {
        if (wkl_entry.m_index == kNone) continue;
        std::size_t wkl_i = Home(wkl_entry.m_key);
        while (m_entries[wkl_i].m_index != kNone) wkl_i = (wkl_i + 1) & m_mask;
        m_entries[wkl_i] = wkl_entry;
        m_used.push_back(static_cast<std::uint32_t>(wkl_i));
    }
}

// ---------------------------------------------------------------------------------------------------
// Candidate queue

void Info_Bind_queue::Reserve_positions(std::size_t lk_cnt) {
    m_positions[0].reserve(lk_cnt);
    m_positions[1].reserve(lk_cnt);
}

std::uint32_t Info_Bind_queue::Append(const Info_Bind& lk_template) {
    Info_Bind& wkl_candidate = m_list.emplace_back(lk_template);
    wkl_candidate.m_len_bind = 0;
    wkl_candidate.m_cnt_position = 0;
    return Ref_index_end() - 1;
}

namespace {

// An extension is one character longer than its candidate: within lk_limit_length, or never kept (see
// Keep_bindable).
bool Extensions_kept(const Info_Bind& lk_candidate, int lk_limit_length) {
    return lk_candidate.m_len_bind < lk_limit_length;
}

// Drops from lk_list[lk_from] on every candidate below lk_limit_bind occurrences or longer than
// lk_limit_length, keeping the order of the others, and gives each kept one room for its occurrences
// from index lk_fill on. lk_remap gets per old index from lk_from on the new one or kNone; answers the
// index after the last room given.
std::size_t Keep_bindable(std::vector<Info_Bind>& lk_list, std::size_t lk_from, int lk_limit_bind,
                          int lk_limit_length, std::size_t lk_fill, std::vector<std::uint32_t>& lk_remap) {
    lk_remap.assign(lk_list.size() - lk_from, Info_Bind_map::kNone);
    std::size_t wkl_out = lk_from;
    for (std::size_t wkl_i = lk_from; wkl_i < lk_list.size(); ++wkl_i) {
        const Info_Bind wkl_candidate = lk_list[wkl_i];
        if (wkl_candidate.m_cnt_position < static_cast<std::uint32_t>(lk_limit_bind) ||
            wkl_candidate.m_len_bind > lk_limit_length) {
            continue;
        }
        Info_Bind& wkl_kept = lk_list[wkl_out];
        wkl_kept = wkl_candidate;
        wkl_kept.m_index_first = static_cast<std::uint32_t>(lk_fill);
        wkl_kept.m_index_fill = wkl_kept.m_index_first;
        lk_fill += wkl_candidate.m_cnt_position;
        lk_remap[wkl_i - lk_from] = static_cast<std::uint32_t>(wkl_out++ - lk_from);
    }
    lk_list.resize(wkl_out);
    return lk_fill;
}

}  // namespace

const std::vector<std::uint32_t>& Info_Bind_queue::Remove_below(std::uint32_t lk_index_from,
                                                                int lk_limit_bind, int lk_limit_length) {
    Index_array& wkl_positions = m_positions[1 - m_cur];
    const std::size_t wkl_fill = Keep_bindable(m_list, lk_index_from - m_index_base, lk_limit_bind,
                                               lk_limit_length, wkl_positions.size(), m_remap);
    for (std::uint32_t& wkl_index : m_remap) {
        if (wkl_index != Info_Bind_map::kNone) wkl_index += lk_index_from;
    }
    wkl_positions.resize(wkl_fill);
    return m_remap;
}

void Info_Bind_queue::Start_length_if_due() {
    if (m_index_head != m_index_length_end) return;
    m_cur = 1 - m_cur;
    m_positions[1 - m_cur].clear();
    m_index_length_end = Ref_index_end();
}

std::uint32_t* Info_Bind_queue::Open_next_positions(std::size_t lk_cnt) {
    Index_array& wkl_positions = m_positions[1 - m_cur];
    if (lk_cnt == 0) Index_array().swap(wkl_positions);
    wkl_positions.assign(lk_cnt, 0);
    return wkl_positions.data();
}

void Info_Bind_queue::Append_made(const std::vector<Info_Bind>& lk_made) {
    m_list.insert(m_list.end(), lk_made.begin(), lk_made.end());
}

void Info_Bind_queue::Pop_to(std::uint32_t lk_index) {
    m_index_head = lk_index;
    // Worked candidates are dropped in blocks, so the queue holds about one length's candidates at a time.
    const std::size_t wkl_done = m_index_head - m_index_base;
    if (wkl_done >= 4096 && wkl_done * 2 >= m_list.size()) {
        m_list.erase(m_list.begin(), m_list.begin() + static_cast<std::ptrdiff_t>(wkl_done));
        m_index_base = m_index_head;
    }
}

void Info_Bind_queue::Give_back_spare() {
    m_list.erase(m_list.begin(), m_list.begin() + static_cast<std::ptrdiff_t>(m_index_head - m_index_base));
    m_index_base = m_index_head;
    m_list.shrink_to_fit();
}

// ---------------------------------------------------------------------------------------------------
// Binding

std::uint32_t Add_Info_Bind_list_list(int lk_no_word_right, int lk_no_word_left,
                                      std::uint32_t /*lk_index_position*/, Info_Bind_queue& lk_queue,
                                      Info_Bind_map& lk_map, const Info_Bind& lk_template,
                                      const Word_tables& lk_tables) {
    std::uint32_t wkl_index = lk_map.Find(lk_no_word_left, lk_no_word_right);
    if (wkl_index == Info_Bind_map::kNone) {
        wkl_index = lk_queue.Append(lk_template);
        Info_Bind& wkl_new = lk_queue[wkl_index];
        wkl_new.m_no_word_left = lk_no_word_left;
        wkl_new.m_no_word_right = lk_no_word_right;
        lk_map.Insert(lk_no_word_left, lk_no_word_right, wkl_index);
    }
    Info_Bind& wkl_candidate = lk_queue[wkl_index];
    if (++wkl_candidate.m_cnt_position == 1) {
        const Link_Word_Basis* wkl_p_left = lk_tables.Return_p_word(lk_no_word_left);
        const Link_Word_Basis* wkl_p_right = lk_tables.Return_p_word(lk_no_word_right);
        if (wkl_p_left == nullptr || wkl_p_right == nullptr) {
            Report_end(Form_named_pointer(Report_site("No_Char_Control::Add_Info_Bind_list_list"),
                                          " Pgm logic error  ", "wkl_p_Link_Word_Basis", 0));
        }
        wkl_candidate.m_len_bind = wkl_p_left->Ref_T_len_key() + wkl_p_right->Ref_T_len_key();
    }
    return wkl_index;
}

namespace {

[[noreturn]] void Report_no_word(const char* lk_variable) {
    Report_end(Form_named_pointer(Report_site("No_Char_Control::Add_Info_Bind_list_list"),
                                  " Pgm logic error  ", lk_variable, 0));
}

// The extension of a candidate by the character lk_no_word_right at one occurrence, made in lk_made
// from lk_template when new (found by the character's index, not by hashing the pair), with one more
// occurrence. Answers its index in lk_made.
std::uint32_t Add_extension(int lk_no_word_right, int lk_no_word_left, int lk_len_left,
                            std::vector<Info_Bind>& lk_made, std::vector<std::uint32_t>& lk_by_right,
                            const Info_Bind& lk_template, const Word_tables& lk_tables) {
    // The stream's items name their character, whose key is below 0.
    if (lk_no_word_right >= 0) Report_no_word("lk_no_word_right");
    const auto wkl_slot = static_cast<std::size_t>(-static_cast<std::int64_t>(lk_no_word_right));
    if (wkl_slot >= lk_by_right.size()) lk_by_right.resize(wkl_slot + 1, Info_Bind_map::kNone);
    std::uint32_t wkl_index = lk_by_right[wkl_slot];
    if (wkl_index == Info_Bind_map::kNone) {
        wkl_index = static_cast<std::uint32_t>(lk_made.size());
        lk_by_right[wkl_slot] = wkl_index;
        Info_Bind& wkl_new = lk_made.emplace_back(lk_template);
        wkl_new.m_no_word_left = lk_no_word_left;
        wkl_new.m_no_word_right = lk_no_word_right;
        wkl_new.m_cnt_position = 0;
        const Link_Word_Basis* wkl_p_right = lk_tables.Return_p_word(lk_no_word_right);
        if (wkl_p_right == nullptr) Report_no_word("wkl_p_Link_Word_Basis");
        wkl_new.m_len_bind = lk_len_left + wkl_p_right->Ref_T_len_key();
    }
    ++lk_made[wkl_index].m_cnt_position;
    return wkl_index;
}

[[noreturn]] void Report_position_mismatch(int lk_no_word_cur, int lk_no_word_left, int lk_no_word_next,
                                           int lk_no_word_right) {
    Log_entry(kMarker_info, "No_Char_Control::Bind4_sub2")
        << " wkl_no_word_cur !=  lk_2_no_word_cur or  wkl_no_word_next != lk_3_no_word_next ERROR"
        << " wkl_no_word_cur = " << lk_no_word_cur << " lk_2_no_word_cur = " << lk_no_word_left
        << " wkl_no_word_next = " << lk_no_word_next << " lk_3_no_word_next = " << lk_no_word_right;
    Report_end(
        Form_two_ints(Report_site("No_Char_Control::Bind4_sub2"),
                      " wkl_no_word_cur !=  lk_2_no_word_cur or  wkl_no_word_next != lk_3_no_word_next ERROR",
                      "wkl_no_word_cur", lk_no_word_cur, "wkl_no_word_next", lk_no_word_next),
        Show_log::kYes);
}

}  // namespace

void Bind4_sub2(const Bind_scope& lk_scope, const Info_Bind& lk_candidate, Link_Word_Basis& lk_word,
                const std::uint32_t* lk_p_positions, std::size_t lk_cnt_ahead, std::uint32_t* lk_p_next,
                std::uint32_t lk_index_next, Extension_maker& lk_maker) {
    Char_stream& wkl_stream = lk_scope.m_stream;
    const int wkl_bitset = lk_scope.m_bitset;
    const int wkl_no_word_right = lk_candidate.m_no_word_right;
    const std::uint32_t wkl_cnt = lk_candidate.m_cnt_position;
    const int wkl_no_word = lk_word.m_no_key;
    const int wkl_len_word = lk_word.Ref_T_len_key();
    const bool wkl_sw_extensions_kept = Extensions_kept(lk_candidate, lk_scope.m_limit_length_bind);

    std::vector<Info_Bind>& wkl_made = lk_maker.m_made;
    const std::size_t wkl_made_first = wkl_made.size();
    const std::size_t wkl_size = wkl_stream.Size();
    // The extension of each occurrence, placed once the counts are known.
    Info_Bind_queue::Index_array& wkl_extension_of = lk_maker.m_extension_of;
    if (wkl_sw_extensions_kept) wkl_extension_of.assign(wkl_cnt, Info_Bind_map::kNone);
    // Every occurrence starts with the left part (its items are those of the left part) and goes on
    // with the right one, a single character.
    const std::uint32_t wkl_len_left =
        static_cast<std::uint32_t>(lk_candidate.m_len_bind > 1 ? lk_candidate.m_len_bind - 1 : 1);
    // The start item of an occurrence is written once, with the longest string bound there: here when
    // no longer string can grow from this one, else by the extension that does. Until then it still
    // names a shorter string, so the start is neither read nor written per length, and the one item
    // read per occurrence is the next character's (with the one after it, on the same line mostly).
    const auto Finish = [&](std::uint32_t lk_index_position) {
        wkl_stream[lk_index_position].Set_bound(wkl_no_word, wkl_len_left + 1);
    };
    // Occurrences are far apart in a large stream: ask for them ahead, past this candidate's last into
    // those of the next ones, as most candidates have too few occurrences to hide the wait on their own.
    constexpr std::uint32_t kAhead = 16;
    std::vector<Document_count>& wkl_counts = lk_maker.m_counts;
    wkl_counts.clear();
    for (std::uint32_t wkl_n = 0; wkl_n < wkl_cnt; ++wkl_n) {
        const std::uint32_t wkl_index_position = lk_p_positions[wkl_n];
        // Counted per document, and given to the word's pairs at once after the loop.
        const int wkl_no_file_bunsyou = wkl_stream.No_file_bunsyou(wkl_index_position);
        if (wkl_counts.empty() || wkl_counts.back().m_no_file_bunsyou != wkl_no_file_bunsyou) {
            wkl_counts.push_back(Document_count{wkl_no_file_bunsyou, 0});
        }
        ++wkl_counts.back().m_cnt;

        if (!wkl_sw_extensions_kept) {
            // Nothing grows from here: the start item is all there is to do.
            if (wkl_n + kAhead < lk_cnt_ahead)
                __builtin_prefetch(&wkl_stream[lk_p_positions[wkl_n + kAhead]], 1);
            Finish(wkl_index_position);
            continue;
        }
        if (wkl_n + kAhead < lk_cnt_ahead) {
            const std::uint32_t wkl_ahead = lk_p_positions[wkl_n + kAhead] + wkl_len_left;
            if (wkl_ahead + 1 < wkl_size) {
                __builtin_prefetch(&wkl_stream[wkl_ahead]);
                __builtin_prefetch(&wkl_stream[wkl_ahead + 1]);
            }
        }
        const std::uint32_t wkl_index_next_char = wkl_index_position + wkl_len_left;
        if (wkl_index_next_char >= wkl_size ||
            wkl_stream[wkl_index_next_char].m_no_word != wkl_no_word_right) {
            Report_position_mismatch(
                wkl_stream[wkl_index_position].m_no_word_bind, lk_candidate.m_no_word_left,
                wkl_index_next_char < wkl_size ? wkl_stream[wkl_index_next_char].m_no_word : 0,
                wkl_no_word_right);
        }
        const Stream_item& wkl_item_next_char = wkl_stream[wkl_index_next_char];
        const std::uint32_t wkl_index_after = wkl_index_next_char + 1;
        if (wkl_index_after >= wkl_size) continue;
        const Stream_item& wkl_item_after = wkl_stream[wkl_index_after];
        bool wkl_sw_extend;
        if (lk_candidate.m_depth_kugiri != 0) {
            // Inside a delimited string every character is taken, but never the document separator:
            // an unclosed delimiter must not reach into the next document.
            wkl_sw_extend = wkl_item_after.m_attribute != 0;
        } else {
            // The start's kind is of the pass: the collect took no other start.
            wkl_sw_extend = Is_in(wkl_item_after.m_attribute, wkl_bitset) &&
                            (wkl_item_after.Inhibit() & DEFINE_bit23_No_Append) == 0 &&
                            wkl_item_after.m_attribute != DEFINE_bit6_Kugiri_Top &&
                            Is_in(wkl_item_next_char.m_attribute, wkl_bitset) &&
                            (wkl_item_next_char.Inhibit() & DEFINE_bit23_No_Append) == 0 &&
                            wkl_item_next_char.m_attribute != DEFINE_bit5_Kugiri_Last;
        }
        if (wkl_sw_extend) {
            wkl_extension_of[wkl_n] =
                Add_extension(wkl_item_after.m_no_word, wkl_no_word, wkl_len_word, wkl_made,
                              lk_maker.m_by_right, lk_candidate, lk_scope.m_tables);
        }
    }
    lk_word.m_T_list_no_file_bunsyou.Add_occurrences_in_order(wkl_counts.data(), wkl_counts.size(),
                                                              lk_maker.m_p_pairs_arena);
    if (!wkl_sw_extensions_kept) return;
    for (std::size_t wkl_i = wkl_made_first; wkl_i < wkl_made.size(); ++wkl_i)
        lk_maker.m_by_right[static_cast<std::size_t>(-wkl_made[wkl_i].m_no_word_right)] =
            Info_Bind_map::kNone;

    // Extensions that cannot be bound would only leave the queue unbound: drop them before placing.
    // An occurrence whose extension is dropped (or that has none) ends with this string.
    if (wkl_made.size() > wkl_made_first) {
        Keep_bindable(wkl_made, wkl_made_first, lk_scope.m_limit_bind, lk_scope.m_limit_length_bind,
                      lk_index_next, lk_maker.m_remap);
    }
    for (std::uint32_t wkl_n = 0; wkl_n < wkl_cnt; ++wkl_n) {
        const std::uint32_t wkl_extension = wkl_extension_of[wkl_n];
        const std::uint32_t wkl_kept = wkl_extension == Info_Bind_map::kNone
                                           ? Info_Bind_map::kNone
                                           : lk_maker.m_remap[wkl_extension - wkl_made_first];
        if (wkl_kept != Info_Bind_map::kNone) {
            lk_p_next[wkl_made[wkl_made_first + wkl_kept].m_index_fill++] = lk_p_positions[wkl_n];
        } else {
            Finish(lk_p_positions[wkl_n]);
        }
    }
}

namespace {

// Whether the neighbours d (lk_index) and c (lk_index + 1) start a candidate of the pass, and its template.
bool Is_pair_candidate(const Char_stream& lk_stream, std::size_t lk_index, int lk_bitset, bool lk_sw_kugiri,
                       const class_kugiri& lk_kugiri, Info_Bind& lk_template) {
    const Stream_item& wkl_d = lk_stream[lk_index];
    const Stream_item& wkl_c = lk_stream[lk_index + 1];
    if (!Is_in(wkl_d.m_attribute, lk_bitset) || !Is_in(wkl_c.m_attribute, lk_bitset)) return false;
    if ((wkl_d.Inhibit() & DEFINE_bit21_No_Start) != 0 || (wkl_c.Inhibit() & DEFINE_bit23_No_Append) != 0)
        return false;
    if (wkl_c.m_attribute == DEFINE_bit6_Kugiri_Top &&
        (!lk_sw_kugiri || lk_kugiri.Get_no_kugiri_last(wkl_d.m_no_word) == 0)) {
        return false;
    }
    lk_template = Info_Bind{};
    if (lk_sw_kugiri && wkl_d.m_attribute == DEFINE_bit6_Kugiri_Top) {
        const int wkl_no_word_last = lk_kugiri.Get_no_kugiri_last(wkl_d.m_no_word);
        if (wkl_no_word_last != 0) {
            lk_template.m_depth_kugiri = 1;
            lk_template.m_no_word_kugiri_last = wkl_no_word_last;
            lk_template.m_no_word_kugiri_top = wkl_d.m_no_word;
        }
    }
    return true;
}

// Below this many pairs a pass is collected in one walk: a second thread is not worth its start.
constexpr std::size_t kPairs_collect_split = 4096;

}  // namespace

Candidate_of::Candidate_of(std::size_t lk_cnt) : m_cnt(lk_cnt), m_p(Allocator().allocate(lk_cnt)) {
    Make_resident(m_p, m_cnt * sizeof(std::uint32_t));
}

void Collect_candidates(const Collect_scope& lk_scope, std::size_t lk_begin, std::size_t lk_end,
                        Info_Bind_queue& lk_queue, Info_Bind_map& lk_map, std::uint32_t* lk_p_candidate_of) {
    const Char_stream& wkl_stream = lk_scope.m_stream;
    Info_Bind wkl_template;
    // The pair some positions on is looked up ahead: the map outgrows the caches on a large stream.
    constexpr std::size_t kAhead = 16;
    for (std::size_t wkl_i = lk_begin; wkl_i < lk_end; ++wkl_i) {
        if (wkl_i + kAhead < lk_end)
            lk_map.Prefetch(wkl_stream[wkl_i + kAhead].m_no_word_bind,
                            wkl_stream[wkl_i + kAhead + 1].m_no_word);
        if (!Is_pair_candidate(wkl_stream, wkl_i, lk_scope.m_bitset, lk_scope.m_sw_kugiri, lk_scope.m_kugiri,
                               wkl_template)) {
            lk_p_candidate_of[wkl_i] = Info_Bind_map::kNone;
            continue;
        }
        lk_p_candidate_of[wkl_i] = Add_Info_Bind_list_list(
            wkl_stream[wkl_i + 1].m_no_word, wkl_stream[wkl_i].m_no_word_bind,
            static_cast<std::uint32_t>(wkl_i), lk_queue, lk_map, wkl_template, lk_scope.m_tables);
    }
}

void Merge_candidates(Info_Bind_queue& lk_queue, Info_Bind_map& lk_map, Info_Bind_queue& lk_later,
                      std::size_t lk_begin, std::size_t lk_end, std::uint32_t* lk_p_candidate_of) {
    const std::uint32_t wkl_cnt_later = lk_later.Ref_index_end();
    std::vector<std::uint32_t> wkl_index_of(wkl_cnt_later);
    constexpr std::uint32_t kAhead = 16;
    for (std::uint32_t wkl_j = 0; wkl_j < wkl_cnt_later; ++wkl_j) {
        if (wkl_j + kAhead < wkl_cnt_later) {
            const Info_Bind& wkl_ahead = lk_later[wkl_j + kAhead];
            lk_map.Prefetch(wkl_ahead.m_no_word_left, wkl_ahead.m_no_word_right);
        }
        const Info_Bind& wkl_candidate = lk_later[wkl_j];
        std::uint32_t wkl_index = lk_map.Find(wkl_candidate.m_no_word_left, wkl_candidate.m_no_word_right);
        if (wkl_index == Info_Bind_map::kNone) {
            // First met in the later positions: made there as the one walk would have made it.
            wkl_index = lk_queue.Append(wkl_candidate);
            lk_queue[wkl_index] = wkl_candidate;
            lk_map.Insert(wkl_candidate.m_no_word_left, wkl_candidate.m_no_word_right, wkl_index);
        } else {
            lk_queue[wkl_index].m_cnt_position += wkl_candidate.m_cnt_position;
        }
        wkl_index_of[wkl_j] = wkl_index;
    }
    for (std::size_t wkl_i = lk_begin; wkl_i < lk_end; ++wkl_i) {
        if (lk_p_candidate_of[wkl_i] != Info_Bind_map::kNone)
            lk_p_candidate_of[wkl_i] = wkl_index_of[lk_p_candidate_of[wkl_i]];
    }
}

namespace {

// The key of the string lk_candidate makes, with this run's count: a pair already known (from the
// dictionary or an earlier pass) keeps its key, so counts accumulate over runs. 0 when the string table is
// full. A pass makes each of its pairs once (a pair's left part has one length), so the strings it makes
// need not be in the map until it ends; making them costs no lookup in a map far larger than the caches.
int Key_of_bound(const Info_Bind& lk_candidate, Word_tables& lk_tables) {
    const int wkl_no_word = lk_tables.Find_bound(lk_candidate.m_no_word_left, lk_candidate.m_no_word_right);
    if (wkl_no_word == 0) {
        return lk_tables.Make_string_unmapped(lk_candidate.m_no_word_left, lk_candidate.m_no_word_right,
                                              lk_candidate.m_cnt_position, DEFINE_bit24_Bound);
    }
    Link_Word_Basis* wkl_p_found = lk_tables.Return_p_word(wkl_no_word);
    wkl_p_found->m_attribute_word |= DEFINE_bit24_Bound;
    wkl_p_found->Add_cnt_add(lk_candidate.m_cnt_position);
    return wkl_no_word;
}

// A delimited string goes one level deeper at an opening delimiter of its kind and out at its closing one.
void Step_depth(Info_Bind& lk_candidate) {
    if (lk_candidate.m_depth_kugiri == 0) return;
    if (lk_candidate.m_no_word_right == lk_candidate.m_no_word_kugiri_last) {
        --lk_candidate.m_depth_kugiri;
    } else if (lk_candidate.m_no_word_right == lk_candidate.m_no_word_kugiri_top) {
        ++lk_candidate.m_depth_kugiri;
    }
}

// Writes the left part of lk_candidate, which will not be bound, into the start items of its
// occurrences lk_p_positions, as the string bound there (the bind writes a start item only once its
// string has stopped growing).
void Finish_left_parts(const Info_Bind& lk_candidate, const std::uint32_t* lk_p_positions,
                       Char_stream& lk_stream) {
    const auto wkl_len_left = static_cast<std::size_t>(lk_candidate.m_len_bind - 1);
    for (std::uint32_t wkl_n = 0; wkl_n < lk_candidate.m_cnt_position; ++wkl_n)
        lk_stream[lk_p_positions[wkl_n]].Set_bound(lk_candidate.m_no_word_left, wkl_len_left);
}

// Binds the candidates of one length after another and queues their extensions. The keys are made in
// queue order, as one candidate at a time would make them. Each candidate then changes only its own
// occurrences' items and word, and its extensions' occurrences go to its own stretch of the next
// length's array (a place per occurrence of the candidate). So a long length is cut into pieces of about
// equal occurrences that two cores bind in turn, each piece once its keys are made, while the keys of the
// later pieces are still being made; the pieces' extensions are queued in piece order.
class Length_binder {
public:
    // lk_at_last_keys runs once the keys of a last length (one whose extensions are none kept) are made,
    // while the other core binds: the pass makes no string after them.
    explicit Length_binder(std::function<void()> lk_at_last_keys)
        : m_at_last_keys(std::move(lk_at_last_keys)) {}
    // Binds the length being worked; answers 1 when the string table is full, 2 otherwise.
    int Bind(const Bind_scope& lk_scope, Info_Bind_queue& lk_queue);

private:
    // Below this many occurrences a length is one piece, bound on one core.
    static constexpr std::size_t kPositions_split = 4096;
    static constexpr std::uint32_t kPieces = 64;

    // Makes the keys in queue order, letting the pieces go as their keys are all made.
    int Make_keys(const Bind_scope& lk_scope, Info_Bind_queue& lk_queue);
    // Binds pieces not yet taken, in turn, until none is left.
    void Bind_pieces(const Bind_scope& lk_scope, Info_Bind_queue& lk_queue, Extension_maker& lk_maker);

    std::function<void()> m_at_last_keys;
    std::array<Extension_maker, 2> m_makers;
    std::uint32_t m_first = 0;                   // queue index of the length's first candidate
    std::vector<Link_Word_Basis*> m_words;       // per candidate, its string
    std::vector<std::uint32_t> m_next_first;     // per candidate, where its stretch of the next array starts
    std::vector<std::uint32_t> m_piece_end;      // per piece, the candidate after its last
    std::vector<std::vector<Info_Bind>> m_made;  // per piece, the extensions kept
    std::uint32_t* m_p_next = nullptr;           // the next length's array
    // Candidates with their key, or m_words.size() + 1 once the keys are done: then m_cnt_stop
    // candidates have one (fewer than all when the table filled).
    std::atomic<std::uint32_t> m_cnt_keyed{0};
    std::atomic<std::uint32_t> m_cnt_stop{0};
    std::atomic<std::uint32_t> m_piece_next{0};  // the next piece to take
};

int Length_binder::Bind(const Bind_scope& lk_scope, Info_Bind_queue& lk_queue) {
    m_first = lk_queue.Ref_index_head();
    const std::uint32_t wkl_cnt = lk_queue.Ref_index_length_end() - m_first;
    m_words.assign(wkl_cnt, nullptr);
    m_next_first.resize(wkl_cnt);
    std::size_t wkl_cnt_positions = 0;
    bool wkl_sw_extend = false;  // some candidate's extensions are within the length limit
    for (std::uint32_t wkl_i = 0; wkl_i < wkl_cnt; ++wkl_i) {
        const Info_Bind& wkl_candidate = lk_queue[m_first + wkl_i];
        m_next_first[wkl_i] = static_cast<std::uint32_t>(wkl_cnt_positions);
        wkl_cnt_positions += wkl_candidate.m_cnt_position;
        wkl_sw_extend = wkl_sw_extend || Extensions_kept(wkl_candidate, lk_scope.m_limit_length_bind);
    }
    // At the last length no extension is kept: the next length's array is not filled, and its memory
    // goes back before the tables grow by this length's strings (the run's peak comes at its end), as
    // does the room the extensions of the lengths before took.
    m_p_next = lk_queue.Open_next_positions(wkl_sw_extend ? wkl_cnt_positions : 0);
    if (!wkl_sw_extend) {
        for (std::vector<Info_Bind>& wkl_made : m_made) std::vector<Info_Bind>().swap(wkl_made);
        for (Extension_maker& wkl_maker : m_makers) std::vector<Info_Bind>().swap(wkl_maker.Ref_made());
        lk_queue.Give_back_spare();
    }
    const std::uint32_t wkl_cnt_pieces = wkl_cnt_positions < kPositions_split ? 1 : kPieces;
    m_piece_end.resize(wkl_cnt_pieces);
    for (std::uint32_t wkl_piece = 0; wkl_piece + 1 < wkl_cnt_pieces; ++wkl_piece) {
        const auto wkl_share =
            static_cast<std::uint32_t>(wkl_cnt_positions * (wkl_piece + 1) / wkl_cnt_pieces);
        m_piece_end[wkl_piece] = static_cast<std::uint32_t>(
            std::lower_bound(m_next_first.begin(), m_next_first.end(), wkl_share) - m_next_first.begin());
    }
    m_piece_end.back() = wkl_cnt;
    if (m_made.size() < wkl_cnt_pieces) m_made.resize(wkl_cnt_pieces);
    m_cnt_keyed.store(0);
    m_cnt_stop.store(wkl_cnt);
    m_piece_next.store(0);
    for (std::size_t wkl_core = 0; wkl_core < m_makers.size(); ++wkl_core)
        m_makers[wkl_core].Set_pairs_arena(&lk_scope.m_tables.m_pairs_arenas[wkl_core]);

    // This length adds at most a string per candidate; the table's pages past them are not made
    // resident ahead (at the last length they would stay unused through the run's peak).
    lk_scope.m_tables.m_p_table_Link_2_Word->Expect_at_most(static_cast<int>(wkl_cnt));

    int wkl_result = 2;
    if (wkl_cnt_pieces == 1) {
        wkl_result = Make_keys(lk_scope, lk_queue);
        if (!wkl_sw_extend) m_at_last_keys();
        Bind_pieces(lk_scope, lk_queue, m_makers[0]);
    } else {
        std::exception_ptr wkl_error_later;
        std::thread wkl_bind_later([&] {
            try {
                Bind_pieces(lk_scope, lk_queue, m_makers[1]);
            } catch (...) {
                wkl_error_later = std::current_exception();
            }
        });
        try {
            wkl_result = Make_keys(lk_scope, lk_queue);
            if (!wkl_sw_extend) m_at_last_keys();
            Bind_pieces(lk_scope, lk_queue, m_makers[0]);
        } catch (...) {
            // The other core must neither wait for keys nor bind a candidate without one.
            m_cnt_stop.store(0);
            m_cnt_keyed.store(wkl_cnt + 1);
            m_cnt_keyed.notify_all();
            wkl_bind_later.join();
            throw;
        }
        wkl_bind_later.join();
        if (wkl_error_later) std::rethrow_exception(wkl_error_later);
    }
    if (wkl_result == 1) {
        // The table is full and the bind ends here: the occurrences of the candidates left unbound, and
        // of the extensions that will not be bound, end with the string they had grown to.
        for (std::uint32_t wkl_i = m_cnt_stop.load(); wkl_i < wkl_cnt; ++wkl_i) {
            const Info_Bind& wkl_candidate = lk_queue[m_first + wkl_i];
            Finish_left_parts(wkl_candidate, lk_queue.Ref_positions(wkl_candidate), lk_scope.m_stream);
        }
        for (std::uint32_t wkl_piece = 0; wkl_piece < wkl_cnt_pieces; ++wkl_piece) {
            for (const Info_Bind& wkl_made : m_made[wkl_piece])
                Finish_left_parts(wkl_made, m_p_next + wkl_made.m_index_first, lk_scope.m_stream);
        }
    }
    lk_queue.Pop_to(m_first + m_cnt_stop.load());
    for (std::uint32_t wkl_piece = 0; wkl_piece < wkl_cnt_pieces; ++wkl_piece)
        lk_queue.Append_made(m_made[wkl_piece]);
    return wkl_result;
}

int Length_binder::Make_keys(const Bind_scope& lk_scope, Info_Bind_queue& lk_queue) {
    const auto wkl_cnt = static_cast<std::uint32_t>(m_words.size());
    std::uint32_t wkl_piece = 0;
    int wkl_result = 2;
    std::uint32_t wkl_i = 0;
    // Each key is looked up in the pair map, a miss apiece on a large one: the candidates ahead are
    // asked for, in two steps (their map entries, then the words of the entries that may match).
    constexpr std::uint32_t kAhead_map = 16;
    constexpr std::uint32_t kAhead_words = 8;
    const Pair_map& wkl_map = lk_scope.m_tables.m_map_no_key_2int;
    for (; wkl_i < wkl_cnt; ++wkl_i) {
        if (wkl_i + kAhead_map < wkl_cnt) {
            const Info_Bind& wkl_ahead = lk_queue[m_first + wkl_i + kAhead_map];
            wkl_map.Prefetch(wkl_ahead.m_no_word_left, wkl_ahead.m_no_word_right);
        }
        if (wkl_i + kAhead_words < wkl_cnt) {
            const Info_Bind& wkl_ahead = lk_queue[m_first + wkl_i + kAhead_words];
            wkl_map.Prefetch_held(wkl_ahead.m_no_word_left, wkl_ahead.m_no_word_right,
                                  lk_scope.m_tables.Parts_of_strings());
        }
        Info_Bind& wkl_candidate = lk_queue[m_first + wkl_i];
        Step_depth(wkl_candidate);
        const int wkl_no_word = Key_of_bound(wkl_candidate, lk_scope.m_tables);
        if (wkl_no_word == 0) {
            wkl_result = 1;
            break;
        }
        m_words[wkl_i] = lk_scope.m_tables.Return_p_word(wkl_no_word);
        if (wkl_i + 1 == m_piece_end[wkl_piece]) {
            m_cnt_keyed.store(wkl_i + 1, std::memory_order_release);
            m_cnt_keyed.notify_all();
            ++wkl_piece;
        }
    }
    m_cnt_stop.store(wkl_i);
    m_cnt_keyed.store(wkl_cnt + 1, std::memory_order_release);
    m_cnt_keyed.notify_all();
    return wkl_result;
}

void Length_binder::Bind_pieces(const Bind_scope& lk_scope, Info_Bind_queue& lk_queue,
                                Extension_maker& lk_maker) {
    const auto wkl_cnt_pieces = static_cast<std::uint32_t>(m_piece_end.size());
    for (std::uint32_t wkl_piece = m_piece_next.fetch_add(1); wkl_piece < wkl_cnt_pieces;
         wkl_piece = m_piece_next.fetch_add(1)) {
        std::vector<Info_Bind>& wkl_made = lk_maker.Ref_made();
        wkl_made.clear();
        const std::uint32_t wkl_begin = wkl_piece == 0 ? 0 : m_piece_end[wkl_piece - 1];
        std::uint32_t wkl_end = m_piece_end[wkl_piece];
        for (std::uint32_t wkl_keyed = m_cnt_keyed.load(std::memory_order_acquire); wkl_keyed < wkl_end;
             wkl_keyed = m_cnt_keyed.load(std::memory_order_acquire)) {
            m_cnt_keyed.wait(wkl_keyed, std::memory_order_acquire);
        }
        wkl_end = std::min(wkl_end, m_cnt_stop.load());
        for (std::uint32_t wkl_i = wkl_begin; wkl_i < wkl_end; ++wkl_i) {
            const Info_Bind& wkl_candidate = lk_queue[m_first + wkl_i];
            Bind4_sub2(lk_scope, wkl_candidate, *m_words[wkl_i], lk_queue.Ref_positions(wkl_candidate),
                       lk_queue.Ref_cnt_positions_from(wkl_candidate), m_p_next, m_next_first[wkl_i],
                       lk_maker);
        }
        std::swap(wkl_made, m_made[wkl_piece]);
    }
}

}  // namespace

int Bind4(int lk_limit_bind, Char_stream& lk_stream, int lk_bitset, int lk_limit_length_bind,
          const class_kugiri& lk_kugiri, int lk_sw_kugiri_string, Word_tables& lk_tables,
          std::uint32_t* lk_p_candidate_of) {
    // The stream notes a bound string's length in 16 bits; the settings allow far less.
    if (lk_limit_length_bind < 0 || static_cast<std::size_t>(lk_limit_length_bind) > kLen_bound_max) {
        Report_end(Form_named_int(Report_site("No_Char_Control::Bind4"), " limit length bind error ",
                                  "lk_limit_length_bind", lk_limit_length_bind));
    }
    const std::size_t wkl_size = lk_stream.Size();
    if (wkl_size < 2) return 2;
    Info_Bind_queue wkl_queue;
    Info_Bind_map wkl_map;
    const bool wkl_sw_kugiri = lk_sw_kugiri_string == kSw_on;

    // Collect: every neighbouring pair whose kinds and marks allow a string to start and grow. The
    // walk counts and notes each position's candidate, so placing the survivors of the prune needs no
    // second lookup. A long stream is walked in two halves on two cores and the halves joined.
    wkl_queue.Reserve_positions(wkl_size);
    const std::size_t wkl_cnt_pairs = wkl_size - 1;
    std::optional<Candidate_of> wkl_candidate_of;
    if (lk_p_candidate_of == nullptr) lk_p_candidate_of = wkl_candidate_of.emplace(wkl_cnt_pairs).data();
    const Collect_scope wkl_scope{lk_stream, lk_bitset, wkl_sw_kugiri, lk_kugiri, lk_tables};
    std::size_t wkl_mid = wkl_cnt_pairs;  // where the later half starts; none when walked at once
    // Per candidate of the earlier half, its occurrences there: the later half's go after them.
    std::vector<std::uint32_t> wkl_cnt_earlier;
    if (wkl_cnt_pairs < kPairs_collect_split) {
        Collect_candidates(wkl_scope, 0, wkl_cnt_pairs, wkl_queue, wkl_map, lk_p_candidate_of);
    } else {
        wkl_mid = wkl_cnt_pairs / 2;
        Info_Bind_queue wkl_later;
        {
            Info_Bind_map wkl_map_later;
            Second_core wkl_walk_later([&] {
                Collect_candidates(wkl_scope, wkl_mid, wkl_cnt_pairs, wkl_later, wkl_map_later,
                                   lk_p_candidate_of);
            });
            Collect_candidates(wkl_scope, 0, wkl_mid, wkl_queue, wkl_map, lk_p_candidate_of);
            wkl_walk_later.Join();
        }
        wkl_cnt_earlier.resize(wkl_queue.Ref_index_end());
        for (std::uint32_t wkl_j = 0; wkl_j < wkl_queue.Ref_index_end(); ++wkl_j)
            wkl_cnt_earlier[wkl_j] = wkl_queue[wkl_j].m_cnt_position;
        Merge_candidates(wkl_queue, wkl_map, wkl_later, wkl_mid, wkl_cnt_pairs, lk_p_candidate_of);
    }
    wkl_map.Release();
    // Prune, then place the occurrences of the candidates kept, each in stream order; the two halves on
    // two cores when collected so.
    const std::vector<std::uint32_t>& wkl_remap =
        wkl_queue.Remove_below(0, lk_limit_bind, lk_limit_length_bind);
    // Hands lk_put(queue index, position) the occurrences of kept candidates in [lk_begin, lk_end).
    const auto Place = [&](std::size_t lk_begin, std::size_t lk_end, auto lk_put) {
        for (std::size_t wkl_i = lk_begin; wkl_i < lk_end; ++wkl_i) {
            const std::uint32_t wkl_candidate = lk_p_candidate_of[wkl_i];
            if (wkl_candidate == Info_Bind_map::kNone) continue;
            const std::uint32_t wkl_index = wkl_remap[wkl_candidate];
            if (wkl_index != Info_Bind_map::kNone) lk_put(wkl_index, static_cast<std::uint32_t>(wkl_i));
        }
    };
    const auto Place_earlier = [&] {
        Place(0, wkl_mid, [&](std::uint32_t lk_index, std::uint32_t lk_position) {
            wkl_queue.Place_position(lk_index, lk_position);
        });
    };
    if (wkl_mid == wkl_cnt_pairs) {
        Place_earlier();
    } else {
        std::vector<std::uint32_t> wkl_fill_later(wkl_queue.Ref_index_end());
        for (std::size_t wkl_j = 0; wkl_j < wkl_remap.size(); ++wkl_j) {
            const std::uint32_t wkl_index = wkl_remap[wkl_j];
            if (wkl_index == Info_Bind_map::kNone) continue;
            wkl_fill_later[wkl_index] = wkl_queue[wkl_index].m_index_first +
                                        (wkl_j < wkl_cnt_earlier.size() ? wkl_cnt_earlier[wkl_j] : 0);
        }
        std::uint32_t* const wkl_p_positions = wkl_queue.Ref_positions_placing();
        Second_core wkl_place_later([&] {
            Place(wkl_mid, wkl_cnt_pairs, [&](std::uint32_t lk_index, std::uint32_t lk_position) {
                wkl_p_positions[wkl_fill_later[lk_index]++] = lk_position;
            });
        });
        Place_earlier();
        wkl_place_later.Join();
    }
    wkl_candidate_of.reset();

    // Bind breadth first, a length at a time: extensions go to the end, so every string of one length is
    // bound before any longer one, and an extension has all its occurrences when its length is worked.
    const Bind_scope wkl_bind_scope{lk_stream, lk_bitset, lk_tables, lk_limit_bind, lk_limit_length_bind};
    // Each length limits how far ahead the string table is made resident; others add without a limit.
    struct Lift_limit {
        T_Array_Save<Link_2_Word>& m_table;
        ~Lift_limit() { m_table.Expect_at_most(-1); }
    } wkl_lift{*lk_tables.m_p_table_Link_2_Word};
    // The strings of the pass enter the pair map once it makes no more: while the last length is bound
    // (the binding reads no pair map), or else at the pass's end, the end of a full table included.
    int wkl_index_unmapped = lk_tables.m_p_table_Link_2_Word->m_index_last + 1;
    const auto Map_made = [&] {
        lk_tables.Map_strings_from(wkl_index_unmapped);
        wkl_index_unmapped = lk_tables.m_p_table_Link_2_Word->m_index_last + 1;
    };
    Length_binder wkl_binder(Map_made);
    int wkl_result = 2;
    while (wkl_result == 2 && !wkl_queue.Is_empty()) {
        wkl_queue.Start_length_if_due();
        wkl_result = wkl_binder.Bind(wkl_bind_scope, wkl_queue);
    }
    Map_made();
    return wkl_result;
}

std::u16string Stream_text(const Char_stream& lk_stream, const Word_tables& lk_tables) {
    const T_Array_Save<Link_1_Word>& wkl_table_1 = *lk_tables.m_p_table_Link_1_Word;
    std::u16string wkl_text(lk_stream.Size(), u'\0');
    for (std::size_t wkl_i = 0; wkl_i < wkl_text.size(); ++wkl_i)
        wkl_text[wkl_i] = wkl_table_1[-lk_stream[wkl_i].m_no_word].m_WCHAR;
    return wkl_text;
}

void Keep_stream_text_only(Char_stream& lk_stream, const Word_tables& lk_tables) {
    if (!lk_stream.Is_text_only()) lk_stream.Keep_text_only(Stream_text(lk_stream, lk_tables));
}

}  // namespace tavrik
