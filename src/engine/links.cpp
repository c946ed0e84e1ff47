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

    T_Array_Save<Link_2_Word>& wkl_table_kugiri = *lk_1_tables.m_p_table_Link_2_Word_Kugirimojikan;
    for (int wkl_index = 1; wkl_index <= wkl_table_kugiri.m_index_last; ++wkl_index) {
        const Link_2_Word& wkl_run = wkl_table_kugiri[wkl_index];
        Link_Word_Basis& wkl_left = *lk_1_tables.Return_p_word(wkl_run.m_no_word_left);
        if ((wkl_run.m_attribute_word & DEFINE_bit26_Kugirikan_Pair) != 0) {
            // Neighbours arrive in no order; the lists keep a set beside their keys once they grow.
            wkl_left.Edit_lists().m_T_list_no_word_next.Add_once(wkl_run.m_no_word_right);
            lk_1_tables.Return_p_word(wkl_run.m_no_word_right)
                ->Edit_lists()
                .m_T_list_no_word_prev.Add_once(wkl_run.m_no_word_left);
        }
        wkl_left.m_T_list_no_word_link.Add_once(wkl_run.m_no_key);
    }
}

}  // namespace tavrik
