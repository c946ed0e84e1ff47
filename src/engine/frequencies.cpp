#include "engine/frequencies.h"

#include "engine/defines.h"

namespace tavrik {
namespace {

// Slot 0 is the placeholder: every pass over a table starts at slot 1.
template <class T, class F>
void For_each_entry(T_Array_Save<T>& lk_1_table, F lk_2_function) {
    for (int wkl_index = 1; wkl_index <= lk_1_table.m_index_last; ++wkl_index)
        lk_2_function(lk_1_table[wkl_index]);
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
    For_each_entry(*lk_1_tables.m_p_table_Link_2_Word_Kugirimojikan, wkl_reset_2);
}

void Copy_hindo_konkai_2(Word_tables& lk_1_tables) {
    const auto wkl_copy = [](Link_Word_Basis& lk_word) {
        lk_word.m_hindo_konkai_2 = static_cast<int>(lk_word.m_cnt_add);
    };
    For_each_entry(*lk_1_tables.m_p_table_Link_1_Word, wkl_copy);
    For_each_entry(*lk_1_tables.m_p_table_Link_2_Word, wkl_copy);
}

void Walk_cover_hindo_konkai_2(const Char_stream& lk_1_stream, Word_tables& lk_2_tables) {
    int wkl_len_cover = 0;  // characters still covered by the longest string started so far
    int wkl_len_prev = 0;   // length of the previous item's string
    for (const Stream_item& wkl_item : lk_1_stream.Items()) {
        Link_Word_Basis& wkl_word = *lk_2_tables.Return_p_word(wkl_item.m_no_word_bind);
        const int wkl_len = wkl_word.Ref_T_len_key();
        if (wkl_len > 1) {
            --lk_2_tables.Return_p_word(wkl_item.m_no_word)->m_hindo_konkai_2;
            // Every proper prefix of two or more characters lies inside this occurrence.
            const auto& wkl_bound = static_cast<const Link_2_Word&>(wkl_word);
            lk_2_tables.Return_p_word(wkl_bound.m_no_word_right)->Sub_hindo_konkai_2(lk_2_tables);
            lk_2_tables.Return_p_word(wkl_bound.m_no_word_left)->Sub_hindo_konkai_2(lk_2_tables);
            if (wkl_len > wkl_len_cover) {
                wkl_len_cover = wkl_len;
            } else {
                --wkl_word.m_hindo_konkai_2;  // inside a longer string that started earlier
            }
        } else if (wkl_len_prev == 2) {
            // The second character of the previous item's two-character string.
            --lk_2_tables.Return_p_word(wkl_item.m_no_word)->m_hindo_konkai_2;
        }
        wkl_len_prev = wkl_len;
        if (wkl_len_cover >= 2) --wkl_len_cover;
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
                   [](Link_2_Word& lk_word) { lk_word.m_cnt_used += lk_word.m_cnt_add; });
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
        wkl_word.m_T_list_no_word_ganyu.Add_once(wkl_no_word_segment);
        --wkl_cnt_rest;
    }
}

}  // namespace tavrik
