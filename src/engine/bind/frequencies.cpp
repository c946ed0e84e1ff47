#include "engine/bind/frequencies.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/model/defines.h"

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
    // Every change is a subtraction, so the walk over the stream only counts, in arrays by slot that are
    // small beside the tables, and the counts are then taken from each table in one pass over its slots:
    // the slots of the large string table are never visited at random. Counters run modulo 2^32 like
    // the frequencies they are taken from.
    T_Array_Save<Link_1_Word>& wkl_table_1 = *lk_2_tables.m_p_table_Link_1_Word;
    T_Array_Save<Link_2_Word>& wkl_table_2 = *lk_2_tables.m_p_table_Link_2_Word;
    const int wkl_index_last_1 = wkl_table_1.m_index_last;
    const int wkl_index_last = wkl_table_2.m_index_last;
    const auto Slots = [](int lk_index_last) {
        return static_cast<std::size_t>(lk_index_last > 0 ? lk_index_last + 1 : 1);
    };
    std::vector<std::uint32_t> wkl_sub_1(Slots(wkl_index_last_1), 0);  // a character loses this many
    std::vector<std::uint32_t> wkl_sub_2(Slots(wkl_index_last), 0);    // a string loses this many
    // Sub_hindo_konkai_2 reaches a string this many times: it loses as many, and so do its parts.
    std::vector<std::uint32_t> wkl_sub_reached(Slots(wkl_index_last), 0);
    // Sub_hindo_konkai_2 of both parts is done this many times for a string.
    std::vector<std::uint32_t> wkl_sub_of_parts(Slots(wkl_index_last), 0);
    const auto Sub_one = [&](int lk_no_key) {
        if (lk_no_key > 0 && lk_no_key <= wkl_index_last) {
            ++wkl_sub_2[static_cast<std::size_t>(lk_no_key)];
        } else if (lk_no_key < 0 && -lk_no_key <= wkl_index_last_1) {
            ++wkl_sub_1[static_cast<std::size_t>(-lk_no_key)];
        } else {
            --lk_2_tables.Return_p_word(lk_no_key)->m_hindo_konkai_2;  // reports a key that names nothing
        }
    };

    const auto& wkl_items = lk_1_stream.Items();
    const std::size_t wkl_size = wkl_items.size();
    int wkl_len_cover = 0;  // characters still covered by the longest string started so far
    int wkl_len_prev = 0;   // length of the previous item's string
    for (std::size_t wkl_n = 0; wkl_n < wkl_size; ++wkl_n) {
        const Stream_item& wkl_item = wkl_items[wkl_n];
        const int wkl_len = static_cast<int>(lk_1_stream.Len_bound(wkl_n));
        if (wkl_len > 1) {
            Sub_one(wkl_item.m_no_word);
            // Every proper prefix of two or more characters lies inside this occurrence.
            if (wkl_item.m_no_word_bind > 0 && wkl_item.m_no_word_bind <= wkl_index_last) {
                ++wkl_sub_of_parts[static_cast<std::size_t>(wkl_item.m_no_word_bind)];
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
                Sub_one(wkl_item.m_no_word_bind);
            }
        } else if (wkl_len_prev == 2) {
            // The second character of the previous item's two-character string.
            Sub_one(wkl_item.m_no_word);
        }
        wkl_len_prev = wkl_len;
        if (wkl_len_cover >= 2) --wkl_len_cover;
    }

    // A string's parts are held before it, so from the last slot down every string has all it loses
    // by the time it is passed.
    for (int wkl_no_word = wkl_index_last; wkl_no_word >= 1; --wkl_no_word) {
        const auto wkl_slot = static_cast<std::size_t>(wkl_no_word);
        const std::uint32_t wkl_reached = wkl_sub_reached[wkl_slot];
        if ((wkl_sub_2[wkl_slot] | wkl_reached | wkl_sub_of_parts[wkl_slot]) == 0) continue;
        Link_2_Word& wkl_word = wkl_table_2[wkl_no_word];
        // Sub_hindo_konkai_2 passes over a word shorter than two characters.
        const bool wkl_sw_reached = wkl_reached != 0 && wkl_word.Ref_T_len_key() >= 2;
        wkl_word.m_hindo_konkai_2 =
            static_cast<int>(static_cast<std::uint32_t>(wkl_word.m_hindo_konkai_2) - wkl_sub_2[wkl_slot] -
                             (wkl_sw_reached ? wkl_reached : 0));
        const std::uint32_t wkl_to_parts = (wkl_sw_reached ? wkl_reached : 0) + wkl_sub_of_parts[wkl_slot];
        if (wkl_to_parts == 0) continue;
        for (const int wkl_no_part : {wkl_word.m_no_word_right, wkl_word.m_no_word_left}) {
            if (wkl_no_part > 0 && wkl_no_part < wkl_no_word) {
                wkl_sub_reached[static_cast<std::size_t>(wkl_no_part)] += wkl_to_parts;
            } else {
                // A character, which it passes over, or a part out of order, which gets it at once.
                Sub_hindo_konkai_2_times(*lk_2_tables.Return_p_word(wkl_no_part),
                                         static_cast<int>(wkl_to_parts), lk_2_tables);
            }
        }
    }
    for (int wkl_no_char = 1; wkl_no_char <= wkl_index_last_1; ++wkl_no_char) {
        Link_1_Word& wkl_char = wkl_table_1[wkl_no_char];
        wkl_char.m_hindo_konkai_2 = static_cast<int>(static_cast<std::uint32_t>(wkl_char.m_hindo_konkai_2) -
                                                     wkl_sub_1[static_cast<std::size_t>(wkl_no_char)]);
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
