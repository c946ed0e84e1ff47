#include "engine/links.h"

#include "engine/defines.h"

namespace tavrik {

void Make_Link_Pointer_List(Word_tables& lk_1_tables) {
    T_Array_Save<Link_2_Word>& wkl_table_2 = *lk_1_tables.m_p_table_Link_2_Word;
    // Keys grow with the slot, so each add-once list sees its new key beyond every key it holds.
    for (int wkl_index = 1; wkl_index <= wkl_table_2.m_index_last; ++wkl_index) {
        const Link_2_Word& wkl_word = wkl_table_2[wkl_index];
        // A string loaded from the dictionary but not bound in this run was listed when it was loaded.
        if ((wkl_word.m_attribute_word & DEFINE_bit24_Bound) == 0) continue;
        lk_1_tables.Return_p_word(wkl_word.m_no_word_left)
            ->Edit_lists()
            .m_T_list_no_word_refer_to.Add_once(wkl_word.m_no_key);
    }

    // Nothing else fills the run and neighbour lists, and every run is one record: its key, and for a run
    // of two words its pair of words, come once in the table. So the first pass over these tables cannot
    // meet a key a list holds and appends without looking, which spares the long neighbour lists of
    // frequent words their hash sets. A later pass adds only what is missing.
    const bool wkl_sw_lists_empty = !lk_1_tables.m_sw_run_links_made;
    lk_1_tables.m_sw_run_links_made = true;
    const auto Add = [wkl_sw_lists_empty](Key_list& lk_list, int lk_key) {
        if (wkl_sw_lists_empty) {
            lk_list.Append(lk_key);
        } else {
            lk_list.Add_once(lk_key);
        }
    };
    T_Array_Save<Link_2_Word>& wkl_table_kugiri = *lk_1_tables.m_p_table_Link_2_Word_Kugirimojikan;
    for (int wkl_index = 1; wkl_index <= wkl_table_kugiri.m_index_last; ++wkl_index) {
        const Link_2_Word& wkl_run = wkl_table_kugiri[wkl_index];
        Link_Word_Basis& wkl_left = *lk_1_tables.Return_p_word(wkl_run.m_no_word_left);
        if ((wkl_run.m_attribute_word & DEFINE_bit26_Kugirikan_Pair) != 0) {
            Add(wkl_left.Edit_lists().m_T_list_no_word_next, wkl_run.m_no_word_right);
            Add(lk_1_tables.Return_p_word(wkl_run.m_no_word_right)->Edit_lists().m_T_list_no_word_prev,
                wkl_run.m_no_word_left);
        }
        Add(wkl_left.m_T_list_no_word_link, wkl_run.m_no_key);
    }
}

}  // namespace tavrik
