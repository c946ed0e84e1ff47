// The tables a run over small documents leaves, as the inquiry tests of the app layer and of the screens
// start from them, and the main screen's values those tests hand to the inquiry.
#pragma once

#include <string>
#include <vector>

#include "app/inquiry.h"
#include "engine/bind/frequencies.h"
#include "engine/bind/kugirikan.h"
#include "engine/bind/links.h"
#include "engine/bound_state.h"

namespace tavrik::testing {

// Reads lk_documents into lk_state, document i as number 1000 * i, bound by hand: the words of a document
// are separated by blanks, a word of several characters being the string bound at its place. Then what
// the run does after the bind: runs between delimiters up to three words, exclusive frequencies and
// contained strings (bind limit 1), the link lists. Answers what the bind of the runs answered (2 done).
inline int Read_bound_documents(Bound_state& lk_state, const std::vector<std::u16string>& lk_documents) {
    int wkl_no_file = 0;
    for (const std::u16string& wkl_words : lk_documents) {
        lk_state.Append_words(wkl_no_file, wkl_words);
        wkl_no_file += 1000;
    }
    const int wkl_result = Bind_Word_Kugirikan(lk_state.m_stream, 3, lk_state.m_tables);
    Set_hindo_konkai_2(lk_state.m_stream, lk_state.m_tables);
    Set_word_ganyu(lk_state.m_stream, lk_state.m_tables, 1);
    Make_Link_Pointer_List(lk_state.m_tables);
    return wkl_result;
}

// Target "dic.dat", join limit 3, replacement text "*".
inline Inquiry_values Make_test_values(int lk_sw_out_kind = 1, int lk_join = 1, int lk_limit_bind = 1) {
    Inquiry_values wkl_values;
    wkl_values.m_name_target = "dic.dat";
    wkl_values.m_sw_out_kind = lk_sw_out_kind;
    wkl_values.m_limit_bind_string_kugiri = 3;
    wkl_values.m_limit_display_string_kugiri = lk_join;
    wkl_values.m_replace_char = "*";
    wkl_values.m_limit_bind = lk_limit_bind;
    return wkl_values;
}

}  // namespace tavrik::testing
