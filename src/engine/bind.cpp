#include "engine/bind.h"

#include "engine/frequencies.h"
#include "engine/kugirikan.h"

#include <array>
#include <exception>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "engine/defines.h"
#include "foundation/error_report.h"
#include "platform/code_page.h"

namespace tavrik {
namespace {

constexpr const char* kFunction_Bind_Main = "No_Char_Control::Bind_Main";

// A kind group of the settings with its log text.
struct Group_line {
    int Linkage_Common::*m_p_no_group;
    int m_bits;           // kinds the group brings into the set
    std::string m_name;   // bit name text before the value
    int m_value;          // value logged
    std::string m_label;  // text after the value
};

// Delimiters come first: both kinds of a group log a line each.
const std::array<Group_line, 7>& Ref_group_lines() {
    static const std::array<Group_line, 7> wkl_lines = {{
        {&Linkage_Common::m_no_group_kugiri, 96, " DEFINE_bit5_Kugiri_Last　  : "_sj, 32,
         " 区切 Last\t　　"_sj},
        {&Linkage_Common::m_no_group_kugiri, 96, " DEFINE_bit6_Kugiri_Top　  : "_sj, 64,
         " 区切 Top\t　　"_sj},
        {&Linkage_Common::m_no_group_kanji, 1, " DEFINE_bit0_Kanji　   : "_sj, 1, " 漢字 　　　　"_sj},
        {&Linkage_Common::m_no_group_hiragana, 2, " DEFINE_bit1_Hiragana　: "_sj, 2, " 平仮名 　　　　"_sj},
        {&Linkage_Common::m_no_group_katakana, 4, " DEFINE_bit2_Katakana　: "_sj, 4, " 片仮名 　　　　"_sj},
        {&Linkage_Common::m_no_group_eiji, 8, " DEFINE_bit3_Eiji　    : "_sj, 8, " 英字 　　　　"_sj},
        {&Linkage_Common::m_no_group_suji, 16, " DEFINE_bit4_Suji　    : "_sj, 16, " 数字 　　　　"_sj},
    }};
    return wkl_lines;
}

// K as 32 characters 0 or 1, most significant bit first.
std::string Bits_text(int lk_bitset) {
    std::string wkl_text(32, '0');
    for (int wkl_i = 0; wkl_i < 32; ++wkl_i) {
        if ((static_cast<std::uint32_t>(lk_bitset) >> (31 - wkl_i)) & 1u) wkl_text[wkl_i] = '1';
    }
    return wkl_text;
}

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

const std::vector<std::uint32_t>& Info_Bind_queue::Remove_below(std::uint32_t lk_index_from,
                                                                int lk_limit_bind, int lk_limit_length) {
    const std::uint32_t wkl_end = Ref_index_end();
    m_remap.assign(wkl_end - lk_index_from, Info_Bind_map::kNone);
    Index_array& wkl_positions = m_positions[1 - m_cur];
    std::size_t wkl_fill = wkl_positions.size();
    std::uint32_t wkl_index_out = lk_index_from;
    for (std::uint32_t wkl_index = lk_index_from; wkl_index < wkl_end; ++wkl_index) {
        const Info_Bind wkl_candidate = (*this)[wkl_index];
        if (wkl_candidate.m_cnt_position < static_cast<std::uint32_t>(lk_limit_bind) ||
            wkl_candidate.m_len_bind > lk_limit_length) {
            continue;
        }
        Info_Bind& wkl_kept = (*this)[wkl_index_out];
        wkl_kept = wkl_candidate;
        wkl_kept.m_index_first = static_cast<std::uint32_t>(wkl_fill);
        wkl_kept.m_index_fill = wkl_kept.m_index_first;
        wkl_fill += wkl_candidate.m_cnt_position;
        m_remap[wkl_index - lk_index_from] = wkl_index_out++;
    }
    m_list.resize(wkl_index_out - m_index_base);
    wkl_positions.resize(wkl_fill);
    return m_remap;
}

void Info_Bind_queue::Start_length_if_due() {
    if (m_index_head != m_index_length_end) return;
    m_cur = 1 - m_cur;
    m_positions[1 - m_cur].clear();
    m_index_length_end = Ref_index_end();
}

void Info_Bind_queue::Pop_head() {
    ++m_index_head;
    // Worked candidates are dropped in blocks, so the queue holds about one length's candidates at a time.
    const std::size_t wkl_done = m_index_head - m_index_base;
    if (wkl_done >= 4096 && wkl_done * 2 >= m_list.size()) {
        m_list.erase(m_list.begin(), m_list.begin() + static_cast<std::ptrdiff_t>(wkl_done));
        m_index_base = m_index_head;
    }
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

// Add_Info_Bind_list_list for an extension of the head: a single-character right key is found by index
// rather than by hashing the pair, and the length comes from the head's word.
std::uint32_t Add_extension(int lk_no_word_right, int lk_no_word_left, int lk_len_left,
                            std::uint32_t lk_index_position, Info_Bind_queue& lk_queue, Info_Bind_map& lk_map,
                            const Info_Bind& lk_template, const Word_tables& lk_tables) {
    if (lk_no_word_right >= 0) {
        return Add_Info_Bind_list_list(lk_no_word_right, lk_no_word_left, lk_index_position, lk_queue, lk_map,
                                       lk_template, lk_tables);
    }
    std::vector<std::uint32_t>& wkl_by_right = lk_queue.Ref_by_right();
    const auto wkl_slot = static_cast<std::size_t>(-static_cast<std::int64_t>(lk_no_word_right));
    if (wkl_slot >= wkl_by_right.size()) wkl_by_right.resize(wkl_slot + 1, Info_Bind_map::kNone);
    std::uint32_t wkl_index = wkl_by_right[wkl_slot];
    if (wkl_index == Info_Bind_map::kNone) {
        wkl_index = lk_queue.Append(lk_template);
        wkl_by_right[wkl_slot] = wkl_index;
        Info_Bind& wkl_new = lk_queue[wkl_index];
        wkl_new.m_no_word_left = lk_no_word_left;
        wkl_new.m_no_word_right = lk_no_word_right;
        const Link_Word_Basis* wkl_p_right = lk_tables.Return_p_word(lk_no_word_right);
        if (wkl_p_right == nullptr) {
            Report_end(Form_named_pointer(Report_site("No_Char_Control::Add_Info_Bind_list_list"),
                                          " Pgm logic error  ", "wkl_p_Link_Word_Basis", 0));
        }
        wkl_new.m_len_bind = lk_len_left + wkl_p_right->Ref_T_len_key();
    }
    ++lk_queue[wkl_index].m_cnt_position;
    return wkl_index;
}

}  // namespace

int Bind4_sub2(const Info_Bind& lk_candidate, Char_stream& lk_stream, Info_Bind_queue& lk_queue,
               int lk_bitset, Info_Bind_map& lk_map, Word_tables& lk_tables, int lk_limit_bind,
               int lk_limit_length_bind) {
    const int wkl_no_word_left = lk_candidate.m_no_word_left;
    const int wkl_no_word_right = lk_candidate.m_no_word_right;
    const std::uint32_t wkl_cnt = lk_candidate.m_cnt_position;

    // A pair already known (from the dictionary) keeps its key, so counts accumulate over runs.
    int wkl_no_word = lk_tables.Find_bound(wkl_no_word_left, wkl_no_word_right);
    if (wkl_no_word != 0) {
        Link_Word_Basis* wkl_p_found = lk_tables.Return_p_word(wkl_no_word);
        wkl_p_found->m_attribute_word |= DEFINE_bit24_Bound;
        wkl_p_found->Add_cnt_add(wkl_cnt);
    } else {
        wkl_no_word = lk_tables.Make_Link_2_Word__map_2int(
            wkl_no_word_left, wkl_no_word_right, Word_tables::kTable_string, wkl_cnt, DEFINE_bit24_Bound);
        if (wkl_no_word == 0) return 1;
    }
    Link_Word_Basis& wkl_word = *lk_tables.Return_p_word(wkl_no_word);

    // Every extension of this string has it as its left part, and it is bound once per pass, so the
    // map only has to know the extensions made here.
    lk_map.Clear();
    const std::uint32_t wkl_index_new = lk_queue.Ref_index_end();
    const std::size_t wkl_size = lk_stream.Size();
    const std::uint32_t* wkl_p_positions = lk_queue.Ref_positions(lk_candidate);
    const int wkl_len_word = wkl_word.Ref_T_len_key();
    // The extension of each occurrence, placed once the counts are known.
    Info_Bind_queue::Index_array& wkl_extension = lk_queue.Ref_extensions();
    wkl_extension.assign(wkl_cnt, Info_Bind_map::kNone);
    // Occurrences are far apart in a large stream: ask for them ahead, past this candidate's last into
    // those of the next ones, as most candidates have too few occurrences to hide the wait on their own.
    constexpr std::uint32_t kAhead = 16;
    const std::size_t wkl_cnt_ahead = lk_queue.Ref_cnt_positions_from(lk_candidate);
    const std::uint32_t wkl_len_left =
        static_cast<std::uint32_t>(lk_candidate.m_len_bind > 1 ? lk_candidate.m_len_bind - 1 : 1);
    // The occurrences per document, in stream order.
    thread_local std::vector<Document_count> tl_counts;
    tl_counts.clear();
    for (std::uint32_t wkl_n = 0; wkl_n < wkl_cnt; ++wkl_n) {
        if (wkl_n + kAhead < wkl_cnt_ahead) {
            const std::uint32_t wkl_ahead = wkl_p_positions[wkl_n + kAhead];
            __builtin_prefetch(&lk_stream[wkl_ahead], 1);
            if (wkl_ahead + wkl_len_left + 1 < wkl_size)
                __builtin_prefetch(&lk_stream[wkl_ahead + wkl_len_left + 1]);
        }
        const std::uint32_t wkl_index_position = wkl_p_positions[wkl_n];
        Stream_item& wkl_item_start = lk_stream[wkl_index_position];
        const std::uint32_t wkl_index_next_char = wkl_index_position + wkl_item_start.m_len_bound;
        if (wkl_index_next_char >= wkl_size || wkl_item_start.m_no_word_bind != wkl_no_word_left ||
            lk_stream[wkl_index_next_char].m_no_word != wkl_no_word_right) {
            const int wkl_no_word_cur = wkl_item_start.m_no_word_bind;
            const int wkl_no_word_next =
                wkl_index_next_char < wkl_size ? lk_stream[wkl_index_next_char].m_no_word : 0;
            Log_entry(kMarker_info, "No_Char_Control::Bind4_sub2")
                << " wkl_no_word_cur !=  lk_2_no_word_cur or  wkl_no_word_next != lk_3_no_word_next ERROR"
                << " wkl_no_word_cur = " << wkl_no_word_cur << " lk_2_no_word_cur = " << wkl_no_word_left
                << " wkl_no_word_next = " << wkl_no_word_next << " lk_3_no_word_next = " << wkl_no_word_right;
            Report_end(
                Form_two_ints(
                    Report_site("No_Char_Control::Bind4_sub2"),
                    " wkl_no_word_cur !=  lk_2_no_word_cur or  wkl_no_word_next != lk_3_no_word_next ERROR",
                    "wkl_no_word_cur", wkl_no_word_cur, "wkl_no_word_next", wkl_no_word_next),
                Show_log::kYes);
        }
        const Stream_item& wkl_item_next_char = lk_stream[wkl_index_next_char];
        wkl_item_start.m_len_bound = static_cast<std::uint16_t>(wkl_item_start.m_len_bound + 1);
        wkl_item_start.m_no_word_bind = wkl_no_word;

        // Counted per document, and given to the word's pairs at once after the loop.
        const int wkl_no_file_bunsyou = lk_stream.No_file_bunsyou(wkl_index_position);
        if (tl_counts.empty() || tl_counts.back().m_no_file_bunsyou != wkl_no_file_bunsyou) {
            tl_counts.push_back(Document_count{wkl_no_file_bunsyou, 0});
        }
        ++tl_counts.back().m_cnt;

        const std::uint32_t wkl_index_after = wkl_index_next_char + 1;
        if (wkl_index_after < wkl_size) {
            const Stream_item& wkl_item_after = lk_stream[wkl_index_after];
            bool wkl_sw_extend;
            if (lk_candidate.m_depth_kugiri != 0) {
                // Inside a delimited string every character is taken, but never the document separator:
                // an unclosed delimiter must not reach into the next document.
                wkl_sw_extend = wkl_item_after.m_attribute != 0;
            } else {
                wkl_sw_extend = Is_in(wkl_item_start.m_attribute, lk_bitset) &&
                                Is_in(wkl_item_after.m_attribute, lk_bitset) &&
                                (wkl_item_after.Inhibit() & DEFINE_bit23_No_Append) == 0 &&
                                wkl_item_after.m_attribute != DEFINE_bit6_Kugiri_Top &&
                                Is_in(wkl_item_next_char.m_attribute, lk_bitset) &&
                                (wkl_item_next_char.Inhibit() & DEFINE_bit23_No_Append) == 0 &&
                                wkl_item_next_char.m_attribute != DEFINE_bit5_Kugiri_Last;
            }
            if (wkl_sw_extend) {
                wkl_extension[wkl_n] =
                    Add_extension(wkl_item_after.m_no_word, wkl_no_word, wkl_len_word, wkl_index_position,
                                  lk_queue, lk_map, lk_candidate, lk_tables);
            }
        }
    }
    wkl_word.m_T_list_no_file_bunsyou.Add_occurrences_in_order(tl_counts.data(), tl_counts.size());
    lk_map.Clear();
    std::vector<std::uint32_t>& wkl_by_right = lk_queue.Ref_by_right();
    for (std::uint32_t wkl_index = wkl_index_new; wkl_index < lk_queue.Ref_index_end(); ++wkl_index) {
        const int wkl_right = lk_queue[wkl_index].m_no_word_right;
        if (wkl_right < 0 && static_cast<std::size_t>(-wkl_right) < wkl_by_right.size())
            wkl_by_right[static_cast<std::size_t>(-wkl_right)] = Info_Bind_map::kNone;
    }
    lk_tables.Return_p_word(wkl_no_word_left)->Edit_lists().m_T_list_no_word_refer_to.Add_once(wkl_no_word);

    // Extensions that cannot be bound would only leave the queue unbound: drop them before placing.
    if (lk_queue.Ref_index_end() != wkl_index_new) {
        const std::vector<std::uint32_t>& wkl_remap =
            lk_queue.Remove_below(wkl_index_new, lk_limit_bind, lk_limit_length_bind);
        for (std::uint32_t wkl_n = 0; wkl_n < wkl_cnt; ++wkl_n) {
            if (wkl_extension[wkl_n] == Info_Bind_map::kNone) continue;
            const std::uint32_t wkl_index = wkl_remap[wkl_extension[wkl_n] - wkl_index_new];
            if (wkl_index != Info_Bind_map::kNone) lk_queue.Place_position(wkl_index, wkl_p_positions[wkl_n]);
        }
    }
    return 2;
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

// The candidate of each position of a pass. The collect walks write every entry, so the array is not
// filled first: its pages are first touched by the walks, on both cores.
class Candidate_of {
public:
    explicit Candidate_of(std::size_t lk_cnt) : m_cnt(lk_cnt), m_p(Allocator().allocate(lk_cnt)) {}
    Candidate_of(const Candidate_of&) = delete;
    Candidate_of& operator=(const Candidate_of&) = delete;
    ~Candidate_of() { Allocator().deallocate(m_p, m_cnt); }
    std::uint32_t* data() { return m_p; }

private:
    using Allocator = Huge_page_allocator<std::uint32_t>;
    std::size_t m_cnt;
    std::uint32_t* m_p;
};

// Below this many pairs a pass is collected in one walk: a second thread is not worth its start.
constexpr std::size_t kPairs_collect_split = 4096;

}  // namespace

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

int Bind4(int lk_limit_bind, Char_stream& lk_stream, int lk_bitset, int lk_limit_length_bind,
          const class_kugiri& lk_kugiri, int lk_sw_kugiri_string, Word_tables& lk_tables) {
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
    std::optional<Candidate_of> wkl_candidate_of(std::in_place, wkl_cnt_pairs);
    const Collect_scope wkl_scope{lk_stream, lk_bitset, wkl_sw_kugiri, lk_kugiri, lk_tables};
    std::size_t wkl_mid = wkl_cnt_pairs;  // where the later half starts; none when walked at once
    // Per candidate of the earlier half, its occurrences there: the later half's go after them.
    std::vector<std::uint32_t> wkl_cnt_earlier;
    if (wkl_cnt_pairs < kPairs_collect_split) {
        Collect_candidates(wkl_scope, 0, wkl_cnt_pairs, wkl_queue, wkl_map, wkl_candidate_of->data());
    } else {
        wkl_mid = wkl_cnt_pairs / 2;
        Info_Bind_queue wkl_later;
        {
            Info_Bind_map wkl_map_later;
            std::exception_ptr wkl_error_later;
            std::thread wkl_walk_later([&] {
                try {
                    Collect_candidates(wkl_scope, wkl_mid, wkl_cnt_pairs, wkl_later, wkl_map_later,
                                       wkl_candidate_of->data());
                } catch (...) {
                    wkl_error_later = std::current_exception();
                }
            });
            Collect_candidates(wkl_scope, 0, wkl_mid, wkl_queue, wkl_map, wkl_candidate_of->data());
            wkl_walk_later.join();
            if (wkl_error_later) std::rethrow_exception(wkl_error_later);
        }
        wkl_cnt_earlier.resize(wkl_queue.Ref_index_end());
        for (std::uint32_t wkl_j = 0; wkl_j < wkl_queue.Ref_index_end(); ++wkl_j)
            wkl_cnt_earlier[wkl_j] = wkl_queue[wkl_j].m_cnt_position;
        Merge_candidates(wkl_queue, wkl_map, wkl_later, wkl_mid, wkl_cnt_pairs, wkl_candidate_of->data());
    }
    wkl_map.Release();
    // Prune, then place the occurrences of the candidates kept, each in stream order; the two halves on
    // two cores when collected so.
    const std::vector<std::uint32_t>& wkl_remap =
        wkl_queue.Remove_below(0, lk_limit_bind, lk_limit_length_bind);
    const std::uint32_t* const wkl_p_candidate_of = wkl_candidate_of->data();
    // Hands lk_put(queue index, position) the occurrences of kept candidates in [lk_begin, lk_end).
    const auto Place = [&](std::size_t lk_begin, std::size_t lk_end, auto lk_put) {
        for (std::size_t wkl_i = lk_begin; wkl_i < lk_end; ++wkl_i) {
            const std::uint32_t wkl_candidate = wkl_p_candidate_of[wkl_i];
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
        std::thread wkl_place_later([&] {
            Place(wkl_mid, wkl_cnt_pairs, [&](std::uint32_t lk_index, std::uint32_t lk_position) {
                wkl_p_positions[wkl_fill_later[lk_index]++] = lk_position;
            });
        });
        Place_earlier();
        wkl_place_later.join();
    }
    wkl_candidate_of.reset();

    // Bind breadth first: extensions go to the end, so every string of one length is bound before any
    // longer one, and an extension has all its occurrences when it reaches the head.
    while (!wkl_queue.Is_empty()) {
        wkl_queue.Start_length_if_due();
        Info_Bind wkl_candidate = wkl_queue[wkl_queue.Ref_index_head()];
        if (wkl_candidate.m_depth_kugiri != 0) {
            if (wkl_candidate.m_no_word_right == wkl_candidate.m_no_word_kugiri_last) {
                --wkl_candidate.m_depth_kugiri;
            } else if (wkl_candidate.m_no_word_right == wkl_candidate.m_no_word_kugiri_top) {
                ++wkl_candidate.m_depth_kugiri;
            }
        }
        if (Bind4_sub2(wkl_candidate, lk_stream, wkl_queue, lk_bitset, wkl_map, lk_tables, lk_limit_bind,
                       lk_limit_length_bind) == 1) {
            return 1;
        }
        wkl_queue.Pop_head();
    }
    return 2;
}

namespace {

// The character of every item of a stream that still has its items.
std::u16string Stream_text(const Char_stream& lk_stream, const Word_tables& lk_tables) {
    const T_Array_Save<Link_1_Word>& wkl_table_1 = *lk_tables.m_p_table_Link_1_Word;
    std::u16string wkl_text(lk_stream.Size(), u'\0');
    for (std::size_t wkl_i = 0; wkl_i < wkl_text.size(); ++wkl_i)
        wkl_text[wkl_i] = wkl_table_1[-lk_stream[wkl_i].m_no_word].m_WCHAR;
    return wkl_text;
}

}  // namespace

void Keep_stream_text_only(Char_stream& lk_stream, const Word_tables& lk_tables) {
    if (!lk_stream.Is_text_only()) lk_stream.Keep_text_only(Stream_text(lk_stream, lk_tables));
}

int Bind_Main(const Linkage_Common& lk_settings, Char_stream& lk_stream, class_kugiri& lk_kugiri,
              Word_tables& lk_tables, Progress& lk_progress, Stage_timer& lk_timer) {
    lk_progress.Post_caption("第三段階 (1) - (Bind処理) / 第七段階"_sj);
    for (int wkl_no_group = 1; wkl_no_group <= 7; ++wkl_no_group) {
        int wkl_bitset = 0;
        for (const Group_line& wkl_line : Ref_group_lines()) {
            if (lk_settings.*wkl_line.m_p_no_group != wkl_no_group) continue;
            wkl_bitset |= wkl_line.m_bits;
            Log_entry(kMarker_settings, kFunction_Bind_Main)
                << wkl_line.m_name << wkl_line.m_value << wkl_line.m_label;
        }
        if (wkl_bitset == 0) continue;
        Log_entry(kMarker_settings, kFunction_Bind_Main) << " wkl_bitset　    : "_sj << Bits_text(wkl_bitset);
        if (Bind4(lk_settings.m_limit_bind, lk_stream, wkl_bitset, lk_settings.m_limit_length_bind, lk_kugiri,
                  lk_settings.m_sw_kugiri_string, lk_tables) == 1) {
            return 1;
        }
    }
    // Every string has all its documents now.
    T_Array_Save<Link_2_Word>& wkl_table_2 = *lk_tables.m_p_table_Link_2_Word;
    for (int wkl_key = 1; wkl_key <= wkl_table_2.m_index_last; ++wkl_key)
        wkl_table_2[wkl_key].m_T_list_no_file_bunsyou.Shrink_to_fit();
    lk_timer.Log_elapsed(kFunction_Bind_Main, "　第三段階 (1)　- (Bind処理)　"_sj);

    lk_progress.Post_caption("第三段階 (2) - (区切り間文字列 処理) / 第七段階"_sj);
    // The runs' table is the largest of the run: the stream (twelve bytes a character) goes before it
    // grows, unless a later step reads the items.
    const bool wkl_sw_items_later = lk_settings.m_debug_mode == "ON" || lk_settings.m_limit_bind == 1;
    if (wkl_sw_items_later) {
        if (Bind_Word_Kugirikan(lk_stream, lk_settings.m_limit_bind_string_kugiri, lk_tables) == 1) return 1;
    } else {
        // The exclusive frequencies touch no run: taken now, they give the same counts.
        Copy_hindo_konkai_2(lk_tables);
        std::optional<Run_words> wkl_words;
        std::u16string wkl_text;
        {
            // Three readers of the items, on two cores: the walk changes exclusive counts only, which
            // neither the words nor the text read.
            const std::jthread wkl_walk(
                [&lk_stream, &lk_tables] { Walk_cover_hindo_konkai_2(lk_stream, lk_tables); });
            wkl_words.emplace(lk_stream, *lk_tables.m_p_table_Link_1_Word);
            wkl_text = Stream_text(lk_stream, lk_tables);
        }
        lk_stream.Keep_text_only(std::move(wkl_text));
        if (Bind_Word_Kugirikan(*wkl_words, lk_settings.m_limit_bind_string_kugiri, lk_tables) == 1) return 1;
    }
    lk_timer.Log_elapsed(kFunction_Bind_Main, "　第三段階 (2)　- (区切り間文字列 処理)　"_sj);

    lk_progress.Post_caption("第三段階 (3) - (頻度2 処理) / 第七段階"_sj);
    if (wkl_sw_items_later) {
        Set_hindo_konkai_2(lk_stream, lk_tables);
    } else {
        Add_hindo_ruikei(lk_tables);
    }
    lk_timer.Log_elapsed(kFunction_Bind_Main, "　第三段階 (3)  - (頻度2 処理)　"_sj);

    lk_progress.Post_caption("第三段階 (4) - (含有文字列 処理) / 第七段階"_sj);
    Set_word_ganyu(lk_stream, lk_tables, lk_settings.m_limit_bind);
    lk_timer.Log_elapsed(kFunction_Bind_Main, "　第三段階 (4)  - (含有文字列 処理)　"_sj);
    return 2;
}

}  // namespace tavrik
