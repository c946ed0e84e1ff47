#include "engine/model/string_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/bound_state.h"
#include "engine/bind/kugirikan.h"

namespace tavrik {
namespace {

// Every text from the pass is the text the parts give, whatever the parts hold: tabs and line feeds
// (blanks in mode 1), both halves of a surrogate pair, a cached text, and words outside the string table.
TEST(StringTextsTest, EveryTextIsTheTextOfItsParts) {
    Bound_state wkl_state;
    wkl_state.Append_words(0, u"AB\tC D\nE \xD83D\xDE00 XY XYZ");
    wkl_state.Append_words(1000, u"XYZ AB\tC");
    ASSERT_EQ(Bind_Word_Kugirikan(wkl_state.m_stream, 3, wkl_state.m_tables), 2);
    Word_tables& wkl_tables = wkl_state.m_tables;
    // A text kept by an earlier step changes nothing.
    wkl_tables.Return_p_word(wkl_state.Key(u"XY"))->Ref_Update_T_wstring(1, wkl_tables);

    String_texts wkl_texts(wkl_tables);
    std::u16string wkl_expected;
    const auto Expect_same = [&](int lk_no_word) {
        wkl_tables.Return_word_text_wide(*wkl_tables.Return_p_entry(lk_no_word), 1, wkl_expected);
        EXPECT_EQ(std::u16string(wkl_texts.Text(lk_no_word)), wkl_expected) << "key " << lk_no_word;
    };
    const int wkl_last = wkl_tables.m_p_table_Link_2_Word->m_index_last;
    ASSERT_GE(wkl_last, 6);
    for (int wkl_key = 1; wkl_key <= wkl_last; ++wkl_key) Expect_same(wkl_key);
    for (int wkl_key = -1; wkl_key >= -wkl_tables.m_p_table_Link_1_Word->m_index_last; --wkl_key)
        Expect_same(wkl_key);
    Expect_same(-100001);  // a run of words
    EXPECT_EQ(std::u16string(wkl_texts.Text(wkl_state.Key(u"AB\tC"))), u"AB C");
}

}  // namespace
}  // namespace tavrik
