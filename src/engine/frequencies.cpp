#include "engine/frequencies.h"

#include <cstddef>
#include <vector>

#include "engine/defines.h"

namespace tavrik {
namespace {

// Slot 0 is the placeholder: every pass over a table starts at slot 1.
template <class T, class F>
void For_each_entry(T_Array_Save<T>& lk_1_table, F lk_2_function) {
    for (int wkl_index = 1; wkl_index <= lk_1_table.m_index_last; ++wkl_index)
        lk_2_function(lk_1_table[wkl_index]);
}

// Sub_hindo_konkai_2 done lk_cnt times at once: every part it reaches loses lk_cnt.
void Sub_hindo_konkai_2_times(Link_Word_Basis& lk_1_word, int lk_2_cnt, Word_tables& lk_3_tables) {
    if (lk_1_word.Ref_T_len_key() < 2) return;
    lk_1_word.m_hindo_konkai_2 -= lk_2_cnt;
    const auto& wkl_self = static_cast<const Link_2_Word&>(lk_1_word);
    Sub_hindo_konkai_2_times(*lk_3_tables.Return_p_word(wkl_self.m_no_word_right), lk_2_cnt, lk_3_tables);
    Sub_hindo_konkai_2_times(*lk_3_tables.Return_p_word(wkl_self.m_no_word_left), lk_2_cnt, lk_3_tables);
}

}  // namespace

void Reset_hindo_konkai(Word_tables& lk_1_tables) {
    For_each_entry(*lk_1_tables.m_p_table_Link_1_Word, [](Link_1_Word& lk_word) {
        lk_word.m_cnt_add = 0;
        lk_word.m_flg_error = SW_NO_ERROR;
    });
    const auto wkl_reset_2 = [](Link_2_Word& lk_word) {
        lk_word.m_hindo_konkai_2 = 0;
        lk_word.m_cnt_add = 0;
        lk_word.m_flg_error = SW_NO_ERROR;
    };
    For_each_entry(*lk_1_tables.m_p_table_Link_2_Word, wkl_reset_2);
    For_each_entry(*lk_1_tables.m_p_table_Link_2_Word_Kugirimojikan, [](Link_Run& lk_run) {
        lk_run.m_cnt_add = 0;
        lk_run.m_flg_error = SW_NO_ERROR;
    });
}

void Copy_hindo_konkai_2(Word_tables& lk_1_tables) {
    const auto wkl_copy = [](Link_Word_Basis& lk_word) {
        lk_word.m_hindo_konkai_2 = static_cast<int>(lk_word.m_cnt_add);
    };
    For_each_entry(*lk_1_tables.m_p_table_Link_1_Word, wkl_copy);
    For_each_entry(*lk_1_tables.m_p_table_Link_2_Word, wkl_copy);
}

void Walk_cover_hindo_konkai_2(const Char_stream& lk_1_stream, Word_tables& lk_2_tables) {
    // The parts of a bound string lose one per occurrence of it, so they are walked once per string with
    // its count: a long stream binds the same strings over and over, and each part is a cache miss.
    T_Array_Save<Link_2_Word>& wkl_table_2 = *lk_2_tables.m_p_table_Link_2_Word;
    const int wkl_index_last = wkl_table_2.m_index_last;
    std::vector<int> wkl_cnt_bound(static_cast<std::size_t>(wkl_index_last > 0 ? wkl_index_last + 1 : 1), 0);
    const auto& wkl_items = lk_1_stream.Items();
    const std::size_t wkl_size = wkl_items.size();
    int wkl_len_cover = 0;              // characters still covered by the longest string started so far
    int wkl_len_prev = 0;               // length of the previous item's string
    constexpr std::size_t kAhead = 16;  // items whose strings are asked for ahead
    for (std::size_t wkl_n = 0; wkl_n < wkl_size; ++wkl_n) {
        if (wkl_n + kAhead < wkl_size) {
            const Stream_item& wkl_ahead = wkl_items[wkl_n + kAhead];
            if (lk_1_stream.Len_bound(wkl_n + kAhead) > 1 && wkl_ahead.m_no_word_bind > 0 &&
                wkl_ahead.m_no_word_bind <= wkl_index_last)
                Prefetch_slot(&wkl_table_2[wkl_ahead.m_no_word_bind]);
        }
        const Stream_item& wkl_item = wkl_items[wkl_n];
        // The length from the stream: the large string table is looked at only for a string that needs
        // changing.
        const int wkl_len = static_cast<int>(lk_1_stream.Len_bound(wkl_n));
        if (wkl_len > 1) {
            --lk_2_tables.Return_p_word(wkl_item.m_no_word)->m_hindo_konkai_2;
            // Every proper prefix of two or more characters lies inside this occurrence.
            if (wkl_item.m_no_word_bind > 0 && wkl_item.m_no_word_bind <= wkl_index_last) {
                ++wkl_cnt_bound[static_cast<std::size_t>(wkl_item.m_no_word_bind)];
            } else {
                const auto& wkl_bound =
                    static_cast<const Link_2_Word&>(*lk_2_tables.Return_p_word(wkl_item.m_no_word_bind));
                lk_2_tables.Return_p_word(wkl_bound.m_no_word_right)->Sub_hindo_konkai_2(lk_2_tables);
                lk_2_tables.Return_p_word(wkl_bound.m_no_word_left)->Sub_hindo_konkai_2(lk_2_tables);
            }
            if (wkl_len > wkl_len_cover) {
                wkl_len_cover = wkl_len;
            } else {
                // inside a longer string that started earlier
                --lk_2_tables.Return_p_word(wkl_item.m_no_word_bind)->m_hindo_konkai_2;
            }
        } else if (wkl_len_prev == 2) {
            // The second character of the previous item's two-character string.
            --lk_2_tables.Return_p_word(wkl_item.m_no_word)->m_hindo_konkai_2;
        }
        wkl_len_prev = wkl_len;
        if (wkl_len_cover >= 2) --wkl_len_cover;
    }
    for (int wkl_no_word = 1; wkl_no_word <= wkl_index_last; ++wkl_no_word) {
        const int wkl_cnt = wkl_cnt_bound[static_cast<std::size_t>(wkl_no_word)];
        if (wkl_cnt == 0) continue;
        const Link_2_Word& wkl_bound = wkl_table_2[wkl_no_word];
        Sub_hindo_konkai_2_times(*lk_2_tables.Return_p_word(wkl_bound.m_no_word_right), wkl_cnt, lk_2_tables);
        Sub_hindo_konkai_2_times(*lk_2_tables.Return_p_word(wkl_bound.m_no_word_left), wkl_cnt, lk_2_tables);
    }
}

void Add_hindo_ruikei(Word_tables& lk_1_tables) {
    const auto wkl_add_both = [](Link_Word_Basis& lk_word) {
        lk_word.m_cnt_used += lk_word.m_cnt_add;
        lk_word.m_hindo_ruikei_2 += lk_word.m_hindo_konkai_2;
    };
    For_each_entry(*lk_1_tables.m_p_table_Link_2_Word, wkl_add_both);
    For_each_entry(*lk_1_tables.m_p_table_Link_1_Word, wkl_add_both);
    // Runs of words have no exclusive frequency.
    For_each_entry(*lk_1_tables.m_p_table_Link_2_Word_Kugirimojikan,
                   [](Link_Run& lk_run) { lk_run.m_cnt_used += lk_run.m_cnt_add; });
}

void Set_hindo_konkai_2(const Char_stream& lk_1_stream, Word_tables& lk_2_tables) {
    Copy_hindo_konkai_2(lk_2_tables);
    Walk_cover_hindo_konkai_2(lk_1_stream, lk_2_tables);
    Add_hindo_ruikei(lk_2_tables);
}

void Set_word_ganyu(const Char_stream& lk_1_stream, Word_tables& lk_2_tables, int lk_3_limit_bind) {
    // Contained strings are shown only for a bind limit of 1, as the main screen warns.
    if (lk_3_limit_bind != 1) return;
    int wkl_cnt_rest = 0;         // items left in the current segment
    int wkl_no_word_segment = 0;  // the string of the current segment
    for (const Stream_item& wkl_item : lk_1_stream.Items()) {
        Link_Word_Basis& wkl_word = *lk_2_tables.Return_p_word(wkl_item.m_no_word_bind);
        if (wkl_cnt_rest == 0) {
            wkl_no_word_segment = wkl_item.m_no_word_bind;
            wkl_cnt_rest = wkl_word.Ref_T_len_key();
        }
        wkl_word.m_attribute_word |= DEFINE_bit11_Contained;
        // Containing strings arrive in no order; the list keeps a set beside its keys once it grows.
        wkl_word.Edit_lists().m_T_list_no_word_ganyu.Add_once(wkl_no_word_segment);
        --wkl_cnt_rest;
    }
}

}  // namespace tavrik
