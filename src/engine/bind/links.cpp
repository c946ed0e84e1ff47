#include "engine/bind/links.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/model/defines.h"
#include "foundation/second_core.h"
#include "foundation/word_numbers.h"

namespace tavrik {
namespace {

// Keys gathered per word in arrival order, by a counting sort: every key is counted first, then placed.
// The run table is walked in order while the words it names are spread over the tables; filling each
// word's list at once afterwards spares a chase through the word's slot, its lists and the list's block
// per run.
class Keys_per_word {
public:
    explicit Keys_per_word(std::size_t lk_cnt_words) : m_first(lk_cnt_words + 1, 0) {}

    void Count(std::size_t lk_word) { ++m_first[lk_word + 1]; }
    // Call once every key is counted, before the first Place.
    void Start_placing() {
        for (std::size_t wkl_i = 1; wkl_i < m_first.size(); ++wkl_i) m_first[wkl_i] += m_first[wkl_i - 1];
        m_keys.resize(m_first.back());
        m_fill.assign(m_first.begin(), m_first.end() - 1);
    }
    void Place(std::size_t lk_word, int lk_key) { m_keys[m_fill[lk_word]++] = lk_key; }
    // Appends the keys of lk_word to lk_list, its block taken from lk_arena.
    void Append_to(std::size_t lk_word, Key_list& lk_list, Key_arena& lk_arena) const {
        lk_list.Append_keys(m_keys.data() + m_first[lk_word], Cnt(lk_word), &lk_arena);
    }
    int Cnt(std::size_t lk_word) const { return static_cast<int>(m_first[lk_word + 1] - m_first[lk_word]); }

private:
    std::vector<std::uint32_t> m_first;  // where each word's keys start; the last entry is the total
    std::vector<std::uint32_t> m_fill;
    std::vector<int> m_keys;
};

// The first filling of the run and neighbour lists: nothing has filled them yet, so keys are appended
// without looking (see below), word by word.
void Fill_run_lists(Word_tables& lk_1_tables) {
    T_Array_Save<Link_Run>& wkl_table_kugiri = *lk_1_tables.m_p_table_Link_2_Word_Kugirimojikan;
    const int wkl_cnt_strings = lk_1_tables.m_p_table_Link_2_Word->m_index_last;
    const int wkl_cnt_chars = lk_1_tables.m_p_table_Link_1_Word->m_index_last;
    // Words (strings and characters) by one dense index.
    const auto Index_of = [wkl_cnt_strings](int lk_key) {
        return static_cast<std::size_t>(lk_key > 0 ? lk_key : wkl_cnt_strings - lk_key);
    };
    const std::size_t wkl_cnt_words = static_cast<std::size_t>(wkl_cnt_strings > 0 ? wkl_cnt_strings : 0) +
                                      static_cast<std::size_t>(wkl_cnt_chars > 0 ? wkl_cnt_chars : 0) + 1;
    // A run whose left part is a run goes to that run's list, on a second core: the thread writes only
    // those lists, which nothing below reads.
    Second_core wkl_run_links([&wkl_table_kugiri, &lk_1_tables] {
        for (int wkl_index = 1; wkl_index <= wkl_table_kugiri.m_index_last; ++wkl_index) {
            const Link_Run& wkl_run = wkl_table_kugiri[wkl_index];
            if (!Is_key_word(wkl_run.m_no_word_left))
                lk_1_tables.Run(wkl_run.m_no_word_left).m_T_list_no_word_link.Append(wkl_run.m_no_key);
        }
    });
    Keys_per_word wkl_next(wkl_cnt_words), wkl_prev(wkl_cnt_words), wkl_link(wkl_cnt_words);
    // Hands every key of the words' lists, in run order, to lk_take(list, word index, key).
    const auto For_each_key = [&](auto&& lk_take) {
        for (int wkl_index = 1; wkl_index <= wkl_table_kugiri.m_index_last; ++wkl_index) {
            const Link_Run& wkl_run = wkl_table_kugiri[wkl_index];
            if ((wkl_run.m_attribute_word & DEFINE_bit26_Kugirikan_Pair) != 0) {
                lk_take(wkl_next, Index_of(wkl_run.m_no_word_left), wkl_run.m_no_word_right);
                lk_take(wkl_prev, Index_of(wkl_run.m_no_word_right), wkl_run.m_no_word_left);
            }
            if (Is_key_word(wkl_run.m_no_word_left))
                lk_take(wkl_link, Index_of(wkl_run.m_no_word_left), wkl_run.m_no_key);
        }
    };
    For_each_key([](Keys_per_word& lk_keys, std::size_t lk_word, int) { lk_keys.Count(lk_word); });
    wkl_next.Start_placing();
    wkl_prev.Start_placing();
    wkl_link.Start_placing();
    For_each_key(
        [](Keys_per_word& lk_keys, std::size_t lk_word, int lk_key) { lk_keys.Place(lk_word, lk_key); });
    // One kind of list at a time, its gathered keys freed before the next kind's lists grow: all three
    // at once would hold every key twice at the peak of the run.
    const auto Fill_words = [&](Keys_per_word& lk_keys, auto lk_list_of) {
        const auto Fill_word = [&](Link_Word_Basis& lk_word, std::size_t lk_index) {
            if (lk_keys.Cnt(lk_index) != 0)
                lk_keys.Append_to(lk_index, lk_list_of(lk_word), lk_1_tables.m_key_arena);
        };
        for (int wkl_key = 1; wkl_key <= wkl_cnt_strings; ++wkl_key)
            Fill_word((*lk_1_tables.m_p_table_Link_2_Word)[wkl_key], Index_of(wkl_key));
        for (int wkl_index = 1; wkl_index <= wkl_cnt_chars; ++wkl_index)
            Fill_word((*lk_1_tables.m_p_table_Link_1_Word)[wkl_index], Index_of(-wkl_index));
        lk_keys = Keys_per_word(0);
    };
    Fill_words(wkl_next, [](Link_Word_Basis& lk_word) -> Key_list& {
        return lk_word.Edit_lists().m_T_list_no_word_next;
    });
    Fill_words(wkl_prev, [](Link_Word_Basis& lk_word) -> Key_list& {
        return lk_word.Edit_lists().m_T_list_no_word_prev;
    });
    Fill_words(wkl_link, [](Link_Word_Basis& lk_word) -> Key_list& { return lk_word.m_T_list_no_word_link; });
    wkl_run_links.Join();
}

// A later filling adds only the keys a list does not hold yet.
void Add_run_lists(Word_tables& lk_1_tables) {
    T_Array_Save<Link_Run>& wkl_table_kugiri = *lk_1_tables.m_p_table_Link_2_Word_Kugirimojikan;
    for (int wkl_index = 1; wkl_index <= wkl_table_kugiri.m_index_last; ++wkl_index) {
        const Link_Run& wkl_run = wkl_table_kugiri[wkl_index];
        Link_Entry_Basis& wkl_left = *lk_1_tables.Return_p_entry(wkl_run.m_no_word_left);
        if ((wkl_run.m_attribute_word & DEFINE_bit26_Kugirikan_Pair) != 0) {
            // A run of two words: both parts are words.
            lk_1_tables.Return_p_word(wkl_run.m_no_word_left)
                ->Edit_lists()
                .m_T_list_no_word_next.Add_once(wkl_run.m_no_word_right);
            lk_1_tables.Return_p_word(wkl_run.m_no_word_right)
                ->Edit_lists()
                .m_T_list_no_word_prev.Add_once(wkl_run.m_no_word_left);
        }
        wkl_left.m_T_list_no_word_link.Add_once(wkl_run.m_no_key);
    }
}

}  // namespace

void Make_Link_Pointer_List(Word_tables& lk_1_tables) {
    T_Array_Save<Link_2_Word>& wkl_table_2 = *lk_1_tables.m_p_table_Link_2_Word;
    // Keys grow with the slot, so each add-once list sees its new key beyond every key it holds, and the
    // strings bound in this run come in the order the bind made them.
    for (int wkl_index = 1; wkl_index <= wkl_table_2.m_index_last; ++wkl_index) {
        const Link_2_Word& wkl_word = wkl_table_2[wkl_index];
        // A string loaded from the dictionary but not bound in this run was listed when it was loaded.
        if ((wkl_word.m_attribute_word & DEFINE_bit24_Bound) == 0) continue;
        lk_1_tables.Edit_refer_to(wkl_word.m_no_word_left).Add_once(wkl_word.m_no_key);
    }

    // Nothing else fills the run and neighbour lists, and every run is one record: its key, and for a run
    // of two words its pair of words, come once in the table. So the first pass over these tables cannot
    // meet a key a list holds and appends without looking, which spares the long neighbour lists of
    // frequent words their hash sets. A later pass adds only what is missing.
    if (lk_1_tables.m_sw_run_links_made) {
        Add_run_lists(lk_1_tables);
    } else {
        Fill_run_lists(lk_1_tables);
    }
    lk_1_tables.m_sw_run_links_made = true;
}

}  // namespace tavrik
