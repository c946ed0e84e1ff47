#include "engine/bind/links.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/bind/kugirikan.h"
#include "engine/bound_state.h"
#include "engine/model/defines.h"

namespace tavrik {
namespace {

std::vector<int> Keys_of(const Key_list& lk_list) {
    return std::vector<int>(lk_list.begin(), lk_list.end());
}

TEST(LinksTest, BoundStringsOfThisRunAreListedWithTheirLeftPart) {
    Bound_state wkl_state;
    Word_tables& wkl_tables = wkl_state.m_tables;
    const int wkl_a = wkl_tables.Set_no_key(u'A', 0);
    const int wkl_b = wkl_tables.Set_no_key(u'B', 0);
    const int wkl_c = wkl_tables.Set_no_key(u'C', 0);
    // Entered as the bind enters them, before it lists them: AB and ABC bound in this run, BC found in
    // the dictionary only.
    const int wkl_ab = wkl_tables.Make_Link_2_Word__map_2int(wkl_a, wkl_b, Word_tables::kTable_string, 1,
                                                             DEFINE_bit24_Bound);
    const int wkl_abc = wkl_tables.Make_Link_2_Word__map_2int(wkl_ab, wkl_c, Word_tables::kTable_string, 1,
                                                              DEFINE_bit24_Bound);
    const int wkl_bc = wkl_tables.Make_Link_2_Word__map_2int(wkl_b, wkl_c, Word_tables::kTable_string, 0, 0);

    Make_Link_Pointer_List(wkl_tables);

    EXPECT_EQ(Keys_of(wkl_state.Refer_to(wkl_a)), std::vector<int>{wkl_ab});
    EXPECT_EQ(Keys_of(wkl_state.Refer_to(wkl_ab)), std::vector<int>{wkl_abc});
    // Neither the right part nor the left part of a string not bound in this run gets a key.
    EXPECT_TRUE(wkl_state.Refer_to(wkl_b).empty());
    EXPECT_TRUE(wkl_state.Refer_to(wkl_c).empty());
    EXPECT_TRUE(wkl_state.Refer_to(wkl_bc).empty());
}

TEST(LinksTest, NeighboursOfTwoDocuments) {
    Bound_state wkl_state;
    wkl_state.Append_words(0, u"A B");
    wkl_state.Append_words(1000, u"A C");
    ASSERT_EQ(Bind_Word_Kugirikan(wkl_state.m_stream, 2, wkl_state.m_tables), 2);
    const int wkl_a = wkl_state.Key(u"A");
    const int wkl_b = wkl_state.Key(u"B");
    const int wkl_c = wkl_state.Key(u"C");
    const int wkl_run_ab = wkl_state.m_tables.Find_run(wkl_a, wkl_b);
    const int wkl_run_ac = wkl_state.m_tables.Find_run(wkl_a, wkl_c);

    // A second pass finds every key listed already.
    for (int wkl_pass = 1; wkl_pass <= 2; ++wkl_pass) {
        SCOPED_TRACE(wkl_pass);
        Make_Link_Pointer_List(wkl_state.m_tables);
        EXPECT_EQ(Keys_of(wkl_state.Word(wkl_a).Lists().m_T_list_no_word_next),
                  (std::vector<int>{wkl_b, wkl_c}));
        EXPECT_EQ(Keys_of(wkl_state.Word(wkl_b).Lists().m_T_list_no_word_prev), std::vector<int>{wkl_a});
        EXPECT_EQ(Keys_of(wkl_state.Word(wkl_c).Lists().m_T_list_no_word_prev), std::vector<int>{wkl_a});
        EXPECT_EQ(Keys_of(wkl_state.Word(wkl_a).m_T_list_no_word_link),
                  (std::vector<int>{wkl_run_ab, wkl_run_ac}));
        EXPECT_TRUE(wkl_state.Word(wkl_a).Lists().m_T_list_no_word_prev.empty());
        EXPECT_TRUE(wkl_state.Word(wkl_b).Lists().m_T_list_no_word_next.empty());
        EXPECT_TRUE(wkl_state.Word(wkl_b).m_T_list_no_word_link.empty());
    }
}

TEST(LinksTest, LongerRunIsListedWithTheShorterRun) {
    Bound_state wkl_state;
    wkl_state.Append_words(0, u"A BC D");
    ASSERT_EQ(Bind_Word_Kugirikan(wkl_state.m_stream, 3, wkl_state.m_tables), 2);
    const Word_tables& wkl_tables = wkl_state.m_tables;
    const int wkl_a = wkl_state.Key(u"A");
    const int wkl_bc = wkl_state.Key(u"BC");
    const int wkl_d = wkl_state.Key(u"D");
    const int wkl_run_a_bc = wkl_tables.Find_run(wkl_a, wkl_bc);
    const int wkl_run_a_bc_d = wkl_tables.Find_run(wkl_run_a_bc, wkl_d);
    const int wkl_run_bc_d = wkl_tables.Find_run(wkl_bc, wkl_d);

    Make_Link_Pointer_List(wkl_state.m_tables);

    EXPECT_EQ(Keys_of(wkl_state.Word(wkl_a).m_T_list_no_word_link), std::vector<int>{wkl_run_a_bc});
    EXPECT_EQ(Keys_of(wkl_state.Entry(wkl_run_a_bc).m_T_list_no_word_link), std::vector<int>{wkl_run_a_bc_d});
    EXPECT_EQ(Keys_of(wkl_state.Word(wkl_bc).m_T_list_no_word_link), std::vector<int>{wkl_run_bc_d});
    // Only two-word runs make neighbours (a run has no neighbour lists at all).
    EXPECT_EQ(Keys_of(wkl_state.Word(wkl_a).Lists().m_T_list_no_word_next), std::vector<int>{wkl_bc});
    EXPECT_EQ(Keys_of(wkl_state.Word(wkl_bc).Lists().m_T_list_no_word_next), std::vector<int>{wkl_d});
    EXPECT_EQ(Keys_of(wkl_state.Word(wkl_d).Lists().m_T_list_no_word_prev), std::vector<int>{wkl_bc});
    EXPECT_TRUE(wkl_state.Word(wkl_d).m_T_list_no_word_link.empty());
    // The bound word BC was listed with B by the bind; stage 4 adds it no second time.
    EXPECT_EQ(Keys_of(wkl_state.Refer_to(u"B")), std::vector<int>{wkl_bc});
}

// Random documents over a few words, so runs repeat and frequent words collect long lists: every list
// must hold the keys an add-once walk over the run table in key order gives, after a first pass (which
// fills the lists word by word) and after a second one (which finds everything there).
TEST(LinksTest, ListsMatchAnAddOnceWalkOverTheRuns) {
    Bound_state wkl_state;
    std::mt19937 wkl_random(11);
    const std::u16string wkl_words[] = {u"A", u"B", u"CD", u"E", u"FG", u"H"};
    for (int wkl_no_file = 0; wkl_no_file < 6; ++wkl_no_file) {
        std::u16string wkl_text;
        const int wkl_cnt_word = 20 + static_cast<int>(wkl_random() % 60);
        for (int wkl_i = 0; wkl_i < wkl_cnt_word; ++wkl_i) {
            // A skewed pick: the first words come far more often.
            const std::size_t wkl_pick = std::min(wkl_random() % 6, wkl_random() % 6);
            wkl_text += wkl_words[wkl_pick];
            wkl_text += u' ';
        }
        wkl_state.Append_words(wkl_no_file, wkl_text);
    }
    Word_tables& wkl_tables = wkl_state.m_tables;
    ASSERT_EQ(Bind_Word_Kugirikan(wkl_state.m_stream, 3, wkl_tables), 2);

    std::map<int, Key_list> wkl_next, wkl_prev, wkl_link;
    const T_Array_Save<Link_Run>& wkl_runs = *wkl_tables.m_p_table_Link_2_Word_Kugirimojikan;
    ASSERT_GT(wkl_runs.m_index_last, 100);
    for (int wkl_index = 1; wkl_index <= wkl_runs.m_index_last; ++wkl_index) {
        const Link_Run& wkl_run = wkl_runs[wkl_index];
        if ((wkl_run.m_attribute_word & DEFINE_bit26_Kugirikan_Pair) != 0) {
            wkl_next[wkl_run.m_no_word_left].Add_once(wkl_run.m_no_word_right);
            wkl_prev[wkl_run.m_no_word_right].Add_once(wkl_run.m_no_word_left);
        }
        wkl_link[wkl_run.m_no_word_left].Add_once(wkl_run.m_no_key);
    }
    std::vector<int> wkl_keys;
    for (int wkl_key = 1; wkl_key <= wkl_tables.m_p_table_Link_2_Word->m_index_last; ++wkl_key)
        wkl_keys.push_back(wkl_key);
    for (int wkl_index = 1; wkl_index <= wkl_tables.m_p_table_Link_1_Word->m_index_last; ++wkl_index)
        wkl_keys.push_back(-wkl_index);
    for (int wkl_index = 1; wkl_index <= wkl_runs.m_index_last; ++wkl_index)
        wkl_keys.push_back(-wkl_index - 100000);
    const auto Expected = [](std::map<int, Key_list>& lk_lists, int lk_key) {
        return Keys_of(lk_lists[lk_key]);
    };

    for (int wkl_pass = 1; wkl_pass <= 2; ++wkl_pass) {
        Make_Link_Pointer_List(wkl_tables);
        for (const int wkl_key : wkl_keys) {
            SCOPED_TRACE("pass " + std::to_string(wkl_pass) + ", key " + std::to_string(wkl_key));
            EXPECT_EQ(Keys_of(wkl_state.Entry(wkl_key).m_T_list_no_word_link), Expected(wkl_link, wkl_key));
            // Neighbours are words: no run is one.
            if (wkl_key < -99999) {
                EXPECT_TRUE(Expected(wkl_next, wkl_key).empty());
                EXPECT_TRUE(Expected(wkl_prev, wkl_key).empty());
                continue;
            }
            const Link_Word_Basis& wkl_word = wkl_state.Word(wkl_key);
            EXPECT_EQ(Keys_of(wkl_word.Lists().m_T_list_no_word_next), Expected(wkl_next, wkl_key));
            EXPECT_EQ(Keys_of(wkl_word.Lists().m_T_list_no_word_prev), Expected(wkl_prev, wkl_key));
        }
    }
}

}  // namespace
}  // namespace tavrik
