/*
 * Finds pairs of bound strings that differ by at most U unmatched characters per side (notation
 * variants), records each pair in the yure list and orders that list by its larger unmatched
 * count. Yure_pairs picks the strings that take part, packs their texts by length and, for the
 * shortest lengths that fit a variant budget, indexes hashes of their deletion variants.
 * Collect_subs then gathers, for one main string, later-numbered candidates either from that index
 * or by a character-count scan of the other lengths. Yure_compare aligns each candidate pair
 * through Compare_Sub, builds a class_yure with both sides' counts, match texts and document
 * cells, and adds it to the list. Check_Yure runs these steps in order, then sorts the records
 * with Sort_yure_exchange and relinks the list; Print1 and Bunsyou_cells format the records for
 * output.
 */
#include "engine/checks/yure.h"

#include <algorithm>
#include <new>
#include <set>

#include "engine/model/defines.h"
#include "foundation/compare_sub.h"
#include "foundation/error_report.h"
#include "foundation/format.h"
#include "foundation/run_log.h"
#include "foundation/text_helpers.h"
#include "platform/code_page.h"

namespace tavrik {

namespace {

// Set by every check; the list prints them, wherever they came from.
Yure_limits g_latest_yure_limits;

constexpr const char* kFunction_Check_Yure = "No_Char_Control::Check_Yure";

// Line feeds and tabs as blanks, so that a text stays in its cell.
template <class Text>
Text Blank_controls(Text lk_text) {
    for (auto& wkl_char : lk_text) {
        if (wkl_char == '\n' || wkl_char == '\t') wkl_char = ' ';
    }
    return lk_text;
}

// Variants of a text of lk_len characters with up to lk_cnt_delete deleted, as an upper bound (equal
// neighbours give fewer distinct ones); saturates far above any budget.
std::size_t Cnt_variants(int lk_len, int lk_cnt_delete) {
    // Once reached, the cap is returned as is, and Build_index compares it with the budget like
    // any other count.
    constexpr std::size_t kSaturated = std::size_t{1} << 48;
    std::size_t wkl_sum = 0;
    std::size_t wkl_binomial = 1;  // lk_len choose k
    // Sums C(len, k) for k from 0 to the deletion limit; for lk_len 4 and lk_cnt_delete 2 that is
    // 1 + 4 + 6 = 11.
    for (int k = 0; k <= std::min(lk_cnt_delete, lk_len); ++k) {
        wkl_sum += wkl_binomial;
        if (wkl_sum >= kSaturated) return kSaturated;
        // C(n, k) × (n − k) equals C(n, k+1) × (k+1), so the division is exact; for n 4 the values
        // run 1, 4, 6.
        wkl_binomial = wkl_binomial * static_cast<std::size_t>(lk_len - k) / static_cast<std::size_t>(k + 1);
    }
    return wkl_sum;
}

// Hashes of the texts left from lk_text when up to lk_cnt_delete characters are deleted. Within a run of
// equal characters only the leftmost are deleted, since any of them gives the same text; other equal
// variants stay, and the caller drops them.
class Variant_hasher {
public:
    // Appends to lk_out without clearing it, so one hasher and one vector serve all strings; the
    // text and the vector must outlive the call.
    void Add(std::u16string_view lk_text, int lk_cnt_delete, std::vector<std::uint32_t>& lk_out) {
        m_text = lk_text;
        m_cnt_delete = lk_cnt_delete;
        m_out = &lk_out;
        Walk(0, 0, 0, false);
    }

private:
    // Depth-first over keep or delete per character, so the recursion is as deep as the text is
    // long. For "aab" and one deletion it emits three hashes, for "aab", "aa" and "ab"; deleting
    // the second a is skipped, since it would give "ab" again.
    void Walk(std::size_t lk_pos, std::uint64_t lk_hash, int lk_cnt_deleted, bool lk_sw_prev_deleted) {
        if (lk_pos == m_text.size()) {
            // The length goes into the key, so that variants of different lengths stay apart.
            std::uint64_t wkl_key = (lk_hash ^ (m_text.size() - static_cast<std::size_t>(lk_cnt_deleted))) *
                                    0x9E3779B97F4A7C15ULL;
            wkl_key ^= wkl_key >> 29;
            m_out->push_back(static_cast<std::uint32_t>(wkl_key >> 32));
            return;
        }
        const char16_t wkl_char = m_text[lk_pos];
        // Keeping a character adds it and multiplies by an odd constant, so the order of the kept
        // characters changes the hash.
        Walk(lk_pos + 1, (lk_hash + wkl_char + 1) * 0xD6E8FEB86659FD93ULL, lk_cnt_deleted, false);
        // A character may be deleted only when it has no equal predecessor or that predecessor was
        // deleted too, so a run's deleted characters are always its leftmost ones.
        const bool wkl_sw_run_kept = lk_pos > 0 && m_text[lk_pos - 1] == wkl_char && !lk_sw_prev_deleted;
        if (lk_cnt_deleted < m_cnt_delete && !wkl_sw_run_kept)
            Walk(lk_pos + 1, lk_hash, lk_cnt_deleted + 1, true);
    }

    // State of the current Add call, read by every Walk level: the text, the deletion limit and
    // the vector receiving hashes.
    std::u16string_view m_text;
    int m_cnt_delete = 0;
    std::vector<std::uint32_t>* m_out = nullptr;
};

// Puts the records of lk_list in the order of lk_records.
void Relink_in_order(Yure_list& lk_list, const std::vector<class_yure*>& lk_records) {
    // Only data pointers move and the nodes stay, so lk_records must hold exactly one record per
    // node between the sentinel head and tail.
    std::size_t wkl_i = 0;
    for (List_Node<class_yure>* wkl_p_node = lk_list.m_p_head->m_p_next; wkl_p_node != lk_list.m_p_tail;
         wkl_p_node = wkl_p_node->m_p_next) {
        wkl_p_node->m_p_data = lk_records[wkl_i++];
    }
}

}  // namespace

Yure_compare::Yure_compare(Yure_list& lk_list, int lk_limit_upper_yure, const Word_tables& lk_tables,
                           const class_file_bunsyou& lk_file_bunsyou)
    : m_list(lk_list),
      m_limit_upper_yure(lk_limit_upper_yure),
      m_tables(lk_tables),
      m_file_bunsyou(lk_file_bunsyou),
      m_bunsyou_cells(lk_tables, lk_file_bunsyou) {}

bool Yure_alignment::Align(std::u16string_view lk_a, std::u16string_view lk_b, int lk_limit_upper_yure) {
    // Both position arrays are one longer than their text and are refilled on every call, since
    // one alignment object serves every pair.
    m_positions[0].assign(lk_a.size() + 1, -2);
    m_positions[1].assign(lk_b.size() + 1, -2);
    if (m_compare.Compare_wstring(lk_a, lk_b, lk_limit_upper_yure, m_positions[0], m_positions[1]) !=
        Compare_Sub::kAligned) {
        return false;
    }
    Compare_Sub::Make_match_text(static_cast<int>(lk_a.size()), m_positions[0], m_cnt_unmatch[0], m_match[0]);
    Compare_Sub::Make_match_text(static_cast<int>(lk_b.size()), m_positions[1], m_cnt_unmatch[1], m_match[1]);
    // kAligned alone does not admit a pair: both unmatched counts from Make_match_text must also
    // be within the limit.
    return m_cnt_unmatch[0] <= lk_limit_upper_yure && m_cnt_unmatch[1] <= lk_limit_upper_yure;
}

void Yure_compare::Compare(const Link_2_Word& lk_main, std::u16string_view lk_text_main,
                           const Link_2_Word& lk_sub, std::u16string_view lk_text_sub) {
    if (!m_alignment.Align(lk_text_main, lk_text_sub, m_limit_upper_yure)) return;
    const int wkl_unmatch_main = m_alignment.m_cnt_unmatch[0];
    const int wkl_unmatch_sub = m_alignment.m_cnt_unmatch[1];

    class_yure wkl_record;
    // cnt_unmatch_max is the key by which Sort_yure_exchange orders the records.
    wkl_record.cnt_unmatch_max = std::max(wkl_unmatch_main, wkl_unmatch_sub);
    // The side found in this run comes first.
    const int wkl_side_main = lk_main.m_hindo_konkai_2 != 0 ? 0 : 1;
    // When the main string has no frequency in this run, it goes to side 1 and the sub string to
    // side 0, even if the sub string has none either.
    const int wkl_side_sub = 1 - wkl_side_main;
    Set_side(wkl_record, wkl_side_main, lk_main, lk_text_main, wkl_unmatch_main, m_alignment.m_match[0]);
    Set_side(wkl_record, wkl_side_sub, lk_sub, lk_text_sub, wkl_unmatch_sub, m_alignment.m_match[1]);
    // Add_T would copy the texts and cells once more; the list owns and counts the record the same way.
    class_yure* wkl_p_record = new (std::nothrow) class_yure(std::move(wkl_record));
    if (wkl_p_record == nullptr) {
        Report_end(Form_message(Template_site<class_yure>("T_List_Save", "Add_T"), "  new T error　 "_sj),
                   Show_log::kYes);
    }
    // The list takes the heap record; Compare never deletes it.
    m_list.Add(wkl_p_record);

    // A pair's five entries go to disk together.
    const Log_entry_group wkl_group;
    Wide_log_entry(kMarker_info, kFunction_Check_Yure) << u" cnt   :  " << wkl_p_record->cnt_unmatch_max;
    Wide_log_entry(kMarker_info, kFunction_Check_Yure) << u" Yure  :  " << lk_text_main;
    Wide_log_entry(kMarker_info, kFunction_Check_Yure) << u" Yure  :  " << lk_text_sub << u'\n';
    Wide_log_entry(kMarker_info, kFunction_Check_Yure)
        << u" wkl_p_Link_2_Word_sub->Ref_Update_T_wstring()  :  " << lk_text_sub;
    Wide_log_entry(kMarker_info, kFunction_Check_Yure)
        << u" wkl_p_Link_2_Word_main->Ref_Update_T_wstring()  :  " << lk_text_main;
}

void Yure_compare::Set_side(class_yure& lk_record, int lk_side, const Link_2_Word& lk_word,
                            std::u16string_view lk_text, int lk_cnt_unmatch, const std::string& lk_match) {
    lk_record.cnt_unmatch_[lk_side] = lk_cnt_unmatch;
    // The two frequency columns take m_cnt_add and m_cnt_used, not the _2 frequencies that chose
    // the side and the taking part.
    lk_record.hindo_konkai[lk_side] = lk_word.m_cnt_add;
    lk_record.hindo_ruikei[lk_side] = lk_word.m_cnt_used;
    // A copy of the text, with line feeds and tabs turned into blanks.
    lk_record.word_hikaku[lk_side] = Blank_controls(std::u16string(lk_text));
    lk_record.pos_len_string_match[lk_side] = lk_match;
    const std::size_t wkl_key = static_cast<std::size_t>(lk_word.m_no_key);
    // The cell cache at least doubles when it grows, so rising keys cost amortized constant time;
    // m_no_key must not be negative.
    if (wkl_key >= m_cells.size()) m_cells.resize(std::max(wkl_key + 1, 2 * m_cells.size()));
    // Each word's cell is edited once and then shared, through the shared pointer, by every record
    // that names the word.
    std::shared_ptr<const std::string>& wkl_cell = m_cells[wkl_key];
    if (wkl_cell == nullptr) {
        wkl_cell = std::make_shared<const std::string>(m_bunsyou_cells.Edit(lk_word.m_no_key));
    }
    lk_record.m_bunsyou_cnt[lk_side] = wkl_cell;
}

Yure_pairs::Yure_pairs(const Word_tables& lk_tables, int lk_limit_length_bind, int lk_limit_upper_yure,
                       int lk_limit_lower_yure_object, std::size_t lk_cnt_variant_max)
    : m_limit_upper_yure(lk_limit_upper_yure), m_cnt_main(65536, 0), m_cnt_used(65536, 0) {
    const T_Array_Save<Link_2_Word>& wkl_table = *lk_tables.m_p_table_Link_2_Word;
    struct Taking_part {
        int m_index;
        std::size_t m_len;
        std::size_t m_no_in_bucket;
        bool m_sw_main;
    };
    std::vector<Taking_part> wkl_taking_part;
    std::u16string wkl_text;
    // Table entry 0 is skipped; the rest are taken in table order, which fixes each string's
    // number and so the order of pairs.
    for (int wkl_i = 1; wkl_i < wkl_table.m_cnt_element; ++wkl_i) {
        const Link_2_Word& wkl_word = wkl_table[wkl_i];
        if ((wkl_word.m_attribute_word & DEFINE_bit24_Bound) == 0) continue;
        // Either frequency lets a string be a sub string of a main string found in this run; only this
        // run's one of a main string that was not; a main string needs the cumulative one.
        if (wkl_word.m_hindo_ruikei_2 == 0 && wkl_word.m_hindo_konkai_2 == 0) continue;
        wkl_text.clear();
        lk_tables.Return_word_text_wide(wkl_word, 0, wkl_text);
        const std::size_t wkl_len = wkl_text.size();
        // Lengths below the lower limit, exactly the bind length, and zero are left out: with a
        // lower limit of 3 and a bind length of 10, lengths 3 to 9 and 11 upward take part.
        // Negative limits count as 0.
        if (wkl_len < static_cast<std::size_t>(std::max(lk_limit_lower_yure_object, 0)) ||
            wkl_len == static_cast<std::size_t>(std::max(lk_limit_length_bind, 0)) || wkl_len == 0) {
            continue;
        }
        if (wkl_len >= m_by_length.size()) m_by_length.resize(wkl_len + 1);
        Length_bucket& wkl_bucket = m_by_length[wkl_len];
        // Numbers within a bucket ascend, since strings are numbered in table order; the
        // upper_bound in Collect_scanned depends on this.
        wkl_bucket.m_nos.push_back(static_cast<int>(wkl_taking_part.size()));
        // The offset is counted in texts: a length-3 bucket already holding "abcdef" gives the
        // next string m_no_in_bucket 2, at character 6.
        wkl_taking_part.push_back(
            {wkl_i, wkl_len, wkl_bucket.m_texts.size() / wkl_len, wkl_word.m_hindo_ruikei_2 != 0});
        // Both switches run parallel to m_subs and are indexed by a string's number.
        m_sw_konkai.push_back(wkl_word.m_hindo_konkai_2 != 0);
        m_sw_ruikei.push_back(wkl_word.m_hindo_ruikei_2 != 0);
        wkl_bucket.m_texts += wkl_text;
    }
    // The buckets are complete: their texts no longer move.
    m_subs.reserve(wkl_taking_part.size());
    for (const Taking_part& wkl_part : wkl_taking_part) {
        const std::u16string& wkl_texts = m_by_length[wkl_part.m_len].m_texts;
        // m_no is the position in m_subs, so m_subs[m_no] is always the string itself.
        m_subs.push_back(
            {wkl_part.m_index,
             std::u16string_view(wkl_texts).substr(wkl_part.m_no_in_bucket * wkl_part.m_len, wkl_part.m_len),
             static_cast<int>(m_subs.size())});
        // Only strings with a cumulative frequency become main strings; the copy in m_mains keeps
        // the same number.
        if (wkl_part.m_sw_main) m_mains.push_back(m_subs.back());
    }
    // One generation mark per string; zero matches no generation, because Collect_subs increments
    // m_no_collect before use and skips zero.
    m_seen_by.assign(m_subs.size(), 0);
    Build_index(lk_cnt_variant_max);
}

void Yure_pairs::Build_index(std::size_t lk_cnt_variant_max) {
    // The shortest lengths first: the index takes lengths while their variants fit in the budget.
    std::size_t wkl_cnt_variant = 0;
    // Empty lengths cost nothing and are always taken; the first length whose texts would overrun
    // lk_cnt_variant_max ends the loop, so the indexed lengths run from 1 to m_len_indexed_max
    // with no gap. With U of 1, 100 strings of length 2 cost 100 × 3 = 300.
    for (int wkl_len = 1; wkl_len < static_cast<int>(m_by_length.size()); ++wkl_len) {
        const std::size_t wkl_cnt = m_by_length[static_cast<std::size_t>(wkl_len)].m_nos.size();
        const std::size_t wkl_per_text = Cnt_variants(wkl_len, m_limit_upper_yure);
        // Comparing against the remaining budget rather than a sum avoids overflow, as
        // wkl_cnt_variant never exceeds lk_cnt_variant_max here.
        if (wkl_cnt != 0 && (wkl_per_text > lk_cnt_variant_max ||
                             wkl_cnt * wkl_per_text > lk_cnt_variant_max - wkl_cnt_variant)) {
            break;
        }
        wkl_cnt_variant += wkl_cnt * wkl_per_text;
        m_len_indexed_max = wkl_len;
    }
    // With m_len_indexed_max at 0 no main string is that short, since zero lengths were left out,
    // so Collect_indexed never reads the empty arrays.
    if (m_len_indexed_max == 0) return;

    // Each string's distinct variant hashes, strings in order.
    m_variant_begin.reserve(m_subs.size() + 1);
    m_variant_group.reserve(wkl_cnt_variant);
    Variant_hasher wkl_hasher;
    for (const Sub& wkl_sub : m_subs) {
        const std::size_t wkl_begin = m_variant_group.size();
        m_variant_begin.push_back(static_cast<std::uint32_t>(wkl_begin));
        // A longer string gets an empty range, so every string still has a begin entry and ranges
        // stay addressable by number.
        if (static_cast<int>(wkl_sub.m_text.size()) > m_len_indexed_max) continue;
        wkl_hasher.Add(wkl_sub.m_text, m_limit_upper_yure, m_variant_group);
        // Sorting and dropping duplicates leaves each hash once per string: "aba" with two
        // deletions gives "a" twice, once by deleting "ab" and once by deleting "ba".
        std::sort(m_variant_group.begin() + static_cast<std::ptrdiff_t>(wkl_begin), m_variant_group.end());
        m_variant_group.erase(std::unique(m_variant_group.begin() + static_cast<std::ptrdiff_t>(wkl_begin),
                                          m_variant_group.end()),
                              m_variant_group.end());
    }
    m_variant_begin.push_back(static_cast<std::uint32_t>(m_variant_group.size()));

    // Open addressing by hash, then the used slots numbered as groups. Two variants that share a hash
    // share a group, which only adds pairs for the alignment to turn down.
    std::size_t wkl_cnt_slot = 16;
    while (wkl_cnt_slot < m_variant_group.size() + m_variant_group.size() / 2) wkl_cnt_slot *= 2;
    const std::uint32_t wkl_mask = static_cast<std::uint32_t>(wkl_cnt_slot - 1);
    std::vector<std::uint32_t> wkl_keys(wkl_cnt_slot, 0);
    for (std::uint32_t& wkl_entry : m_variant_group) {
        // Setting the low bit also merges two hashes that differ only in that bit.
        const std::uint32_t wkl_key = wkl_entry | 1;  // 0 marks a free slot
        std::uint32_t wkl_slot = (wkl_key * 0x9E3779B1U) & wkl_mask;
        while (wkl_keys[wkl_slot] != 0 && wkl_keys[wkl_slot] != wkl_key) wkl_slot = (wkl_slot + 1) & wkl_mask;
        wkl_keys[wkl_slot] = wkl_key;
        // Each entry now holds its slot; the slots are renumbered as groups next.
        wkl_entry = wkl_slot;
    }
    std::uint32_t wkl_cnt_group = 0;
    for (std::uint32_t& wkl_key : wkl_keys) {
        // Used slots are numbered from 0 in slot order, so the slot array becomes a map from slot
        // to group.
        if (wkl_key != 0) wkl_key = wkl_cnt_group++;
    }
    // Counts go one place to the right, so after the prefix sums group g runs from
    // m_group_begin[g] to m_group_begin[g + 1].
    m_group_begin.assign(static_cast<std::size_t>(wkl_cnt_group) + 1, 0);
    for (std::uint32_t& wkl_entry : m_variant_group) {
        wkl_entry = wkl_keys[wkl_entry];
        ++m_group_begin[wkl_entry + 1];
    }
    // Frees the slot table before the posting list is allocated.
    std::vector<std::uint32_t>().swap(wkl_keys);
    for (std::size_t wkl_g = 0; wkl_g < wkl_cnt_group; ++wkl_g)
        m_group_begin[wkl_g + 1] += m_group_begin[wkl_g];
    // Strings in order, so each group's strings are ascending.
    m_posting.resize(m_variant_group.size());
    // Next free place in each group, starting at the group's begin.
    std::vector<std::uint32_t> wkl_fill(m_group_begin.begin(), m_group_begin.end() - 1);
    for (std::size_t wkl_no = 0; wkl_no + 1 < m_variant_begin.size(); ++wkl_no) {
        for (std::uint32_t wkl_e = m_variant_begin[wkl_no]; wkl_e < m_variant_begin[wkl_no + 1]; ++wkl_e) {
            // Strings are filled in number order, so each group's list does not descend, as
            // Collect_indexed's upper_bound needs. A string can appear twice in a group when two
            // of its hashes differ only in the low bit; the seen marks skip the repeat.
            m_posting[wkl_fill[m_variant_group[wkl_e]]++] = static_cast<std::uint32_t>(wkl_no);
        }
    }
}

// Needs m_cnt_main to hold the main string's character counts; each character of lk_text counts
// while the main still has an unused copy, giving the size of the multiset intersection. Main
// "abca" and text "aaab" share 3: two a and one b.
int Yure_pairs::Count_shared(std::u16string_view lk_text) {
    int wkl_cnt_shared = 0;
    for (const char16_t wkl_char : lk_text) {
        if (m_cnt_used[wkl_char] < m_cnt_main[wkl_char]) {
            ++m_cnt_used[wkl_char];
            ++wkl_cnt_shared;
        }
    }
    // Clearing only lk_text's characters keeps m_cnt_used all zero between calls without touching
    // all 65536 counters.
    for (const char16_t wkl_char : lk_text) m_cnt_used[wkl_char] = 0;
    return wkl_cnt_shared;
}

void Yure_pairs::Collect_subs(const Sub& lk_main, int lk_hindo_konkai_2, std::vector<Sub>& lk_out) {
    lk_out.clear();
    const bool wkl_sw_konkai_main = lk_hindo_konkai_2 != 0;
    // A new mark for the strings this collection meets, also when a main string is collected again.
    if (++m_no_collect == 0) {
        std::fill(m_seen_by.begin(), m_seen_by.end(), 0);
        m_no_collect = 1;
    }
    // Strings longer than the indexed lengths have no variants in the index, so such a main string
    // is only scanned. The two collections cover different lengths, so no string is collected
    // twice.
    if (static_cast<int>(lk_main.m_text.size()) <= m_len_indexed_max) {
        Collect_indexed(lk_main, wkl_sw_konkai_main, lk_out);
    }
    Collect_scanned(lk_main, wkl_sw_konkai_main, lk_out);
    // Sorted by number, the sub strings are compared in the same order whichever collection found
    // them.
    std::sort(lk_out.begin(), lk_out.end(),
              [](const Sub& lk_a, const Sub& lk_b) { return lk_a.m_no < lk_b.m_no; });
}

void Yure_pairs::Collect_indexed(const Sub& lk_main, bool lk_sw_konkai_main, std::vector<Sub>& lk_out) {
    const std::size_t wkl_no_main = static_cast<std::size_t>(lk_main.m_no);
    const int wkl_len_main = static_cast<int>(lk_main.m_text.size());
    for (std::uint32_t wkl_e = m_variant_begin[wkl_no_main]; wkl_e < m_variant_begin[wkl_no_main + 1];
         ++wkl_e) {
        const std::uint32_t wkl_group = m_variant_group[wkl_e];
        const auto wkl_end = m_posting.begin() + m_group_begin[wkl_group + 1];
        // Only strings numbered after the main string are taken, so a pair of two main strings is
        // collected once, from the lower-numbered one.
        for (auto wkl_it = std::upper_bound(m_posting.begin() + m_group_begin[wkl_group], wkl_end,
                                            static_cast<std::uint32_t>(wkl_no_main));
             wkl_it != wkl_end; ++wkl_it) {
            const int wkl_no = static_cast<int>(*wkl_it);
            std::uint32_t& wkl_seen_by = m_seen_by[static_cast<std::size_t>(wkl_no)];
            // A string that shares several variant groups with the main string is handled once per
            // main string.
            if (wkl_seen_by == m_no_collect) continue;
            wkl_seen_by = m_no_collect;
            const Sub& wkl_sub = m_subs[static_cast<std::size_t>(wkl_no)];
            // A shared hash need not be a shared variant.
            if (std::abs(static_cast<int>(wkl_sub.m_text.size()) - wkl_len_main) > m_limit_upper_yure)
                continue;
            if (Is_sub_by_frequency(wkl_no, lk_sw_konkai_main)) lk_out.push_back(wkl_sub);
        }
    }
}

void Yure_pairs::Collect_scanned(const Sub& lk_main, bool lk_sw_konkai_main, std::vector<Sub>& lk_out) {
    const int wkl_len_main = static_cast<int>(lk_main.m_text.size());
    // Candidate lengths lie within U of the main string's length, clipped to 1 and to the longest
    // bucket.
    const int wkl_len_last =
        std::min(wkl_len_main + m_limit_upper_yure, static_cast<int>(m_by_length.size()) - 1);
    // Pairs of two indexed lengths were found through the index.
    int wkl_len_first = std::max(wkl_len_main - m_limit_upper_yure, 1);
    // For an indexed main string the index has already covered every indexed length, so the scan
    // starts past them.
    if (wkl_len_main <= m_len_indexed_max) wkl_len_first = std::max(wkl_len_first, m_len_indexed_max + 1);
    if (wkl_len_first > wkl_len_last) return;
    // Loads the main string's character counts for Count_shared; the last line clears them.
    for (const char16_t wkl_char : lk_main.m_text) ++m_cnt_main[wkl_char];
    for (int wkl_len = wkl_len_first; wkl_len <= wkl_len_last; ++wkl_len) {
        const Length_bucket& wkl_bucket = m_by_length[static_cast<std::size_t>(wkl_len)];
        // At most U characters of the longer text may stay without a partner.
        const int wkl_cnt_needed = std::max(wkl_len_main, wkl_len) - m_limit_upper_yure;
        // m_nos ascends, so upper_bound skips this bucket's strings numbered up to the main
        // string.
        for (auto wkl_it = std::upper_bound(wkl_bucket.m_nos.begin(), wkl_bucket.m_nos.end(), lk_main.m_no);
             wkl_it != wkl_bucket.m_nos.end(); ++wkl_it) {
            if (!Is_sub_by_frequency(*wkl_it, lk_sw_konkai_main)) continue;
            const Sub& wkl_sub = m_subs[static_cast<std::size_t>(*wkl_it)];
            // A pair with at most U unmatched per side shares at least (longer length − U)
            // characters, so fewer rules it out; main length 6, string length 7 and U of 2 need 5.
            if (Count_shared(wkl_sub.m_text) < wkl_cnt_needed) continue;
            lk_out.push_back(wkl_sub);
        }
    }
    // Resets only the main string's characters, leaving every counter zero for the next main
    // string.
    for (const char16_t wkl_char : lk_main.m_text) m_cnt_main[wkl_char] = 0;
}

int class_yure::Print1(int lk_1_function, int lk_2_Enum_list, std::ostream& lk_3_stream, int lk_4_no_print,
                       const Class0_Basis* /*lk_p5_prev*/, const std::string& lk_6_separator,
                       const Yure_list_pass& lk_7_pass) const {
    // Functions 2 to 4 print alike; any other goes to Report_end.
    if (lk_1_function < 2 || lk_1_function > 4) {
        Report_end(Form_named_int(Report_site("class_yure::Print1"),
                                  " class_yure Print1 function no エラー   "_sj, "lk_1_function",
                                  lk_1_function));
    }
    std::ostream& o = lk_3_stream;
    const std::string& t = lk_6_separator;
    // The header names the seven columns, then the upper limit and the shortest compared length of
    // the latest check.
    if (lk_2_Enum_list == kEnum_list_header) {
        for (const char* wkl_heading : {"word_hikaku", "word_length", "hindo_konkai", "hindo_ruikei",
                                        "cnt_unmatch_", "pos_len_string_match", "m_bunsyou_cnt"}) {
            o << wkl_heading << t;
        }
        o << " ゆれ判定　上限値 : "_sj << lk_7_pass.m_limits.m_limit_upper_yure << t
          << " ゆれ判定　対象文字列長さ下限値 : "_sj << lk_7_pass.m_limits.m_limit_lower_yure_object;
        return 1;
    }
    if (lk_2_Enum_list != kEnum_list_data) {
        Report_end(Form_named_int(Report_site("class_yure::Print1"),
                                  " class_yure Print1 lk_2_Enum_list no エラー   "_sj, "lk_2_Enum_list",
                                  lk_2_Enum_list));
    }
    // Each record prints two lines, one per side; the second line starts with lk_4_no_print.
    for (int wkl_side = 0; wkl_side < 2; ++wkl_side) {
        if (wkl_side == 1) o << lk_4_no_print << t;
        o << Blank_controls(To_narrow(word_hikaku[wkl_side])) << t << word_hikaku[wkl_side].size() << t
          << hindo_konkai[wkl_side] << t << hindo_ruikei[wkl_side] << t << cnt_unmatch_[wkl_side] << t
          << pos_len_string_match[wkl_side] << t;
        // A side without a cell leaves its column empty.
        if (m_bunsyou_cnt[wkl_side] != nullptr) o << *m_bunsyou_cnt[wkl_side];
        o << t << "\n";
    }
    return 1;
}

std::string Edit_cell_bunsyou_cnt(int lk_no_key, const Word_tables& lk_tables,
                                  const class_file_bunsyou& lk_file_bunsyou) {
    // A new Bunsyou_cells on each call, so file names are built again every time; Yure_compare
    // keeps one for all its records.
    return Bunsyou_cells(lk_tables, lk_file_bunsyou).Edit(lk_no_key);
}

std::string_view Bunsyou_cells::Name(int lk_no_file) {
    const std::size_t wkl_no = static_cast<std::size_t>(lk_no_file);
    // m_name_by_no holds a 1-based place in m_names for each file number, and 0 while that name is
    // not yet built.
    if (wkl_no >= m_name_by_no.size()) m_name_by_no.resize(wkl_no + 1, 0);
    int& wkl_place = m_name_by_no[wkl_no];
    if (wkl_place == 0) {
        std::string wkl_name = m_file_bunsyou.Ref_name_file(m_file_bunsyou.Ref_index_file(lk_no_file));
        const int wkl_no_sheet = m_file_bunsyou.Ref_no_sheet(lk_no_file);
        // Sheet 0 gets no suffix; any other sheet appends its number, as in "  Sheet ( 2 )".
        if (wkl_no_sheet != 0) wkl_name += Format("  Sheet ( %d )", wkl_no_sheet);
        m_names.push_back(std::move(wkl_name));
        wkl_place = static_cast<int>(m_names.size());
    }
    return m_names[static_cast<std::size_t>(wkl_place - 1)];
}

std::string Bunsyou_cells::Edit(int lk_no_key) {
    m_entries.clear();
    // The estimate counts the leading '=' plus, per entry, the name, the 14-byte separator, the
    // 8-byte count prefix and the closing quote, with one byte to spare.
    std::size_t wkl_cnt_byte = 1;
    for (const Document_pair& wkl_pair : m_tables.Return_p_word(lk_no_key)->m_T_list_no_file_bunsyou) {
        // m_int_2 is the count and m_int_1 the file number of each document pair.
        m_entries.push_back({wkl_pair.m_int_2, Name(wkl_pair.m_int_1)});
        wkl_cnt_byte += m_entries.back().m_name.size() + 24;
    }
    // A word found in no document gives an empty cell.
    if (m_entries.empty()) return {};
    // Counts descending, names ascending (unsigned bytes) within a count. Two entries that are equal print
    // the same, so the order among them does not show.
    std::sort(m_entries.begin(), m_entries.end(), [](const Entry& lk_a, const Entry& lk_b) {
        if (lk_a.m_cnt != lk_b.m_cnt) return lk_a.m_cnt > lk_b.m_cnt;
        return lk_a.m_name < lk_b.m_name;
    });
    std::string wkl_cell;
    wkl_cell.reserve(wkl_cnt_byte);
    // The cell is a formula joining quoted lines, as ="(   3) a" & char(10) & "(  12) b".
    wkl_cell += '=';
    for (std::size_t wkl_i = 0; wkl_i < m_entries.size(); ++wkl_i) {
        if (wkl_i != 0) wkl_cell += " & char(10) & ";
        const int wkl_cnt = m_entries[wkl_i].m_cnt;
        // Counts from 0 to 9999 fit the four places; any other goes through Format, which widens
        // the field.
        if (wkl_cnt >= 0 && wkl_cnt <= 9999) {
            // "(%4d) " without the formatter: a cell can name thousands of documents.
            char wkl_digits[8] = {'"', '(', ' ', ' ', ' ', ' ', ')', ' '};
            // Digits are written right to left from place 5, and the wkl_at == 5 test writes one
            // digit for 0. For 37, place 5 gets 7 and place 4 gets 3, giving "(  37) ".
            for (int wkl_at = 5, wkl_rest = wkl_cnt; wkl_at == 5 || wkl_rest != 0; --wkl_at, wkl_rest /= 10)
                wkl_digits[wkl_at] = static_cast<char>('0' + wkl_rest % 10);
            wkl_cell.append(wkl_digits, sizeof wkl_digits);
        } else {
            wkl_cell += '"' + Format("(%4d) ", wkl_cnt);
        }
        wkl_cell += m_entries[wkl_i].m_name;
        wkl_cell += '"';
    }
    return wkl_cell;
}

// Gives the order of an exchange sort: at each position p, every later record whose key is smaller
// than the key now held at p is swapped in, in order. The keys are cnt_unmatch_max, so the result
// ascends, with ties left as that sort leaves them.
void Sort_yure_exchange(std::vector<class_yure*>& lk_records) {
    const int wkl_cnt = static_cast<int>(lk_records.size());
    if (wkl_cnt < 2) return;
    std::vector<int> wkl_keys(static_cast<std::size_t>(wkl_cnt));
    int wkl_key_max = 0;
    for (int wkl_i = 0; wkl_i < wkl_cnt; ++wkl_i) {
        wkl_keys[static_cast<std::size_t>(wkl_i)] =
            lk_records[static_cast<std::size_t>(wkl_i)]->cnt_unmatch_max;
        wkl_key_max = std::max(wkl_key_max, wkl_keys[static_cast<std::size_t>(wkl_i)]);
    }
    // Exchange at position p: the later record with a smaller key comes in, the one held goes out to its
    // place, and the scan goes on with the new key. The records that come in are the successive smaller
    // keys, each at its first position after p, so per key only the first position still open matters.
    // Keys are unmatched counts (0 to U), so looking through every smaller key is cheap.
    const int wkl_key_min = *std::min_element(wkl_keys.begin(), wkl_keys.end());
    // One ordered set of positions per key over the key range; while p is handled, p and the
    // positions before it are in no set.
    std::vector<std::set<int>> wkl_positions(static_cast<std::size_t>(wkl_key_max - wkl_key_min) + 1);
    const auto Slot = [&](int lk_key) -> std::set<int>& {
        return wkl_positions[static_cast<std::size_t>(lk_key - wkl_key_min)];
    };
    for (int wkl_i = 0; wkl_i < wkl_cnt; ++wkl_i)
        Slot(wkl_keys[static_cast<std::size_t>(wkl_i)]).insert(wkl_i);
    std::vector<int> wkl_chain;
    for (int wkl_p = 0; wkl_p < wkl_cnt; ++wkl_p) {
        Slot(wkl_keys[static_cast<std::size_t>(wkl_p)]).erase(wkl_p);
        wkl_chain.clear();
        for (int wkl_key = wkl_keys[static_cast<std::size_t>(wkl_p)];;) {
            // The lowest open position among all smaller keys is the next exchange: a position
            // between p and it whose key is smaller than the current one would also be smaller
            // than an earlier key and would have been found first.
            int wkl_first = wkl_cnt;
            for (int wkl_smaller = wkl_key_min; wkl_smaller < wkl_key; ++wkl_smaller) {
                const std::set<int>& wkl_set = Slot(wkl_smaller);
                if (!wkl_set.empty()) wkl_first = std::min(wkl_first, *wkl_set.begin());
            }
            if (wkl_first == wkl_cnt) break;
            wkl_chain.push_back(wkl_first);
            wkl_key = wkl_keys[static_cast<std::size_t>(wkl_first)];
        }
        // Keys [2, 1, 0]: at p 0 the chain is positions 1 then 2, giving [1, 2, 0] and then [0, 2,
        // 1]; at p 1 the chain is 2, giving [0, 1, 2].
        for (const int wkl_q : wkl_chain) {
            const std::size_t p = static_cast<std::size_t>(wkl_p);
            const std::size_t q = static_cast<std::size_t>(wkl_q);
            Slot(wkl_keys[q]).erase(wkl_q);
            std::swap(lk_records[p], lk_records[q]);
            std::swap(wkl_keys[p], wkl_keys[q]);
            // After the swap q holds the key that left p, so q moves to that key's set.
            Slot(wkl_keys[q]).insert(wkl_q);
        }
    }
}

// The limits of the latest Check_Yure call, including one that compared nothing.
Yure_limits Latest_yure_limits() {
    return g_latest_yure_limits;
}

// Gives an empty note up to kCnt_yure_pairs_many pairs; the count is printed with commas as an
// unsigned value.
std::string Yure_explosion_note(std::size_t lk_cnt_pairs) {
    if (lk_cnt_pairs <= kCnt_yure_pairs_many) return {};
    return "  note:               " + Format_comma(static_cast<unsigned>(lk_cnt_pairs)) +
           " notation-variant pairs, more than a list one can review, and they made the run slow; a larger "
           "LimitLowerYureObject (shortest string compared) gives fewer pairs\n";
}

int Check_Yure(Yure_list& lk_1_list_yure, int lk_2_limit_length_bind, int lk_3_limit_upper_yure,
               int lk_4_limit_lower_yure_object, const Word_tables& lk_tables,
               const class_file_bunsyou& lk_file_bunsyou) {
    // Set before anything else, so the list header shows these limits even when U is 0.
    g_latest_yure_limits = {lk_3_limit_upper_yure, lk_4_limit_lower_yure_object};
    const T_Array_Save<Link_2_Word>& wkl_table = *lk_tables.m_p_table_Link_2_Word;
    // A limit of 0, or a table holding only entry 0, compares nothing, but the list is still
    // sorted and relinked below.
    if (lk_3_limit_upper_yure != 0 && wkl_table.m_cnt_element > 1) {
        // Called without a budget argument, so the declaration's default variant budget applies.
        Yure_pairs wkl_pairs(lk_tables, lk_2_limit_length_bind, lk_3_limit_upper_yure,
                             lk_4_limit_lower_yure_object);
        Yure_compare wkl_compare(lk_1_list_yure, lk_3_limit_upper_yure, lk_tables, lk_file_bunsyou);
        std::vector<Yure_pairs::Sub> wkl_subs;
        for (const Yure_pairs::Sub& wkl_main : wkl_pairs.Mains()) {
            const Link_2_Word& wkl_Link_2_Word_main = wkl_table[wkl_main.m_index];
            // wkl_subs is reused for every main string; Collect_subs clears it each time.
            wkl_pairs.Collect_subs(wkl_main, wkl_Link_2_Word_main.m_hindo_konkai_2, wkl_subs);
            for (const Yure_pairs::Sub& wkl_sub : wkl_subs) {
                wkl_compare.Compare(wkl_Link_2_Word_main, wkl_main.m_text, wkl_table[wkl_sub.m_index],
                                    wkl_sub.m_text);
            }
        }
    }
    // Every record in the list is sorted, including any it held before this call.
    std::vector<class_yure*> wkl_records;
    wkl_records.reserve(static_cast<std::size_t>(lk_1_list_yure.m_cnt_element));
    for (class_yure* wkl_p_record : lk_1_list_yure) wkl_records.push_back(wkl_p_record);
    Sort_yure_exchange(wkl_records);
    Relink_in_order(lk_1_list_yure, wkl_records);
    // The answer is always 0.
    return 0;
}

}  // namespace tavrik
