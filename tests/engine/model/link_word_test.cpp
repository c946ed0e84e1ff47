#include "engine/model/link_word.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/model/defines.h"
#include "engine/model/document_pairs.h"
#include "engine/model/word_tables.h"
#include "foundation/t_array_save.h"
#include "foundation/t_list.h"
#include "platform/platform.h"

namespace tavrik {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A Document_pairs and a record list of Int_pair driven through the same operations; the record list
// is how the counts are defined, so both must agree on every field of every pair.
class Pairs_and_records {
public:
    void Add_Not_Dupli(int lk_no_file) {
        m_pairs.Add_occurrence(lk_no_file);
        Add_record(lk_no_file);
    }
    // lk_cnt occurrences counted together on one side, one at a time on the other.
    void Add_occurrences(int lk_no_file, std::uint32_t lk_cnt) {
        m_pairs.Add_occurrences(lk_no_file, lk_cnt);
        for (std::uint32_t wkl_i = 0; wkl_i < lk_cnt; ++wkl_i) Add_record(lk_no_file);
    }
    // Occurrences counted per document, given at once on one side (compact in lk_p_arena when given),
    // one at a time on the other.
    void Add_in_order(const std::vector<Document_count>& lk_counts, Key_arena* lk_p_arena = nullptr) {
        m_pairs.Add_occurrences_in_order(lk_counts.data(), lk_counts.size(), lk_p_arena);
        for (const Document_count& wkl_count : lk_counts) {
            for (std::uint32_t wkl_i = 0; wkl_i < wkl_count.m_cnt; ++wkl_i)
                Add_record(wkl_count.m_no_file_bunsyou);
        }
    }
    void Add_T(const Int_pair& lk_record) {
        m_pairs.Add_T(lk_record);
        m_records.Add_T(lk_record);
    }
    // The copy of a word into a table slot: every pair added by Add_T.
    void Copy_from(const Pairs_and_records& lk_source) {
        m_pairs.Copy_from(lk_source.m_pairs);
        for (const Int_pair* wkl_p_record : lk_source.m_records) m_records.Add_T(*wkl_p_record);
    }
    void Expect_same(const char* lk_when) const {
        ASSERT_EQ(m_pairs.size(), m_records.m_cnt_element) << lk_when;
        int wkl_i = 0;
        for (const Int_pair* wkl_p_record : m_records) {
            const Document_pair& wkl_pair = m_pairs[wkl_i];
            EXPECT_EQ(wkl_pair.m_int_1, wkl_p_record->m_int_1) << lk_when << ", pair " << wkl_i;
            EXPECT_EQ(wkl_pair.m_int_2, wkl_p_record->m_int_2) << lk_when << ", pair " << wkl_i;
            EXPECT_EQ(wkl_pair.m_cnt_add, wkl_p_record->m_cnt_add) << lk_when << ", pair " << wkl_i;
            EXPECT_EQ(wkl_pair.m_cnt_used, wkl_p_record->m_cnt_used) << lk_when << ", pair " << wkl_i;
            ++wkl_i;
        }
    }

    Document_pairs m_pairs;
    T_List_Save<Int_pair> m_records;

private:
    void Add_record(int lk_no_file) {
        auto* wkl_p_offered = new Int_pair(lk_no_file, 0);
        List_Node<Int_pair>* wkl_p_node = nullptr;
        Int_pair* wkl_p_pair = m_records.Add_Not_Dupli(wkl_p_offered, wkl_p_node);
        if (wkl_p_pair != wkl_p_offered) delete wkl_p_offered;
        ++wkl_p_pair->m_int_2;
    }
};

// Occurrences mostly come document by document, sometimes for an earlier document again; records read
// from a file arrive by Add_T, now and then with a document number that is already there.
void Drive(Pairs_and_records& lk_lists, std::mt19937& lk_random, int lk_cnt_steps) {
    std::uniform_int_distribution<int> wkl_step(0, 99);
    int wkl_no_file = 0;
    for (int wkl_i = 0; wkl_i < lk_cnt_steps; ++wkl_i) {
        const int wkl_kind = wkl_step(lk_random);
        if (wkl_kind < 10) {
            lk_lists.Add_occurrences(wkl_no_file - 1000 * (wkl_kind % 2), 1 + wkl_step(lk_random) % 150);
        } else if (wkl_kind < 70) {
            lk_lists.Add_Not_Dupli(wkl_no_file);
        } else if (wkl_kind < 85) {
            wkl_no_file += 1000 + wkl_step(lk_random) % 3;
            lk_lists.Add_Not_Dupli(wkl_no_file);
        } else if (wkl_kind < 95) {
            lk_lists.Add_Not_Dupli(wkl_no_file - 1000 * (wkl_step(lk_random) % 5));
        } else {
            Int_pair wkl_record(wkl_no_file - 1000 * (wkl_step(lk_random) % 3) + 1000, wkl_step(lk_random));
            wkl_record.m_cnt_add = static_cast<std::uint32_t>(wkl_step(lk_random));
            wkl_record.m_cnt_used = static_cast<std::uint32_t>(wkl_step(lk_random));
            lk_lists.Add_T(wkl_record);
        }
    }
}

TEST(DocumentPairsTest, CountsEveryPairAsTheRecordListDoes) {
    for (const std::uint32_t wkl_seed : {1u, 2u, 3u, 4u}) {
        std::mt19937 wkl_random(wkl_seed);
        Pairs_and_records wkl_word;
        Drive(wkl_word, wkl_random, 3000);
        wkl_word.Expect_same("after the first word's occurrences");
        // A block given back its spare room holds the same pairs and grows again as before.
        wkl_word.m_pairs.Shrink_to_fit();
        wkl_word.Expect_same("after shrinking");
        Drive(wkl_word, wkl_random, 300);
        wkl_word.Expect_same("after more occurrences once shrunk");

        // Into a table slot and on: the copy must carry the counts and go on counting the same way.
        Pairs_and_records wkl_slot;
        wkl_slot.Copy_from(wkl_word);
        wkl_slot.Expect_same("after the copy");
        Drive(wkl_slot, wkl_random, 3000);
        wkl_slot.Expect_same("after more occurrences in the copy");
    }
}

// A list of one pair keeps it in place; the steps that leave that state (a second document, a second
// copy of the same document, a copy of the whole list) must count as the record list counts. Steps:
// "n<d>" one occurrence in document d, "t<d>" a record of document d added by Add_T, "c" the list copied
// into a fresh one that goes on, "s" the list's spare room given back.
TEST(DocumentPairsTest, ShortListsCountAsTheRecordListDoes) {
    const std::vector<std::vector<std::string>> kCases = {
        {"n1", "n1", "n1"},       {"n1", "n2", "n1", "n2"}, {"t1", "n1"},
        {"n1", "t1", "n1", "n1"}, {"n1", "t2", "n1", "n2"}, {"n1", "c", "n1", "n2"},
        {"n1", "c", "t1", "n1"},  {"n1", "n2", "c", "n1"},  {"c", "n1"},
        {"t1", "t1", "c", "n1"},  {"n1", "s", "n1"},        {"n1", "n2", "n3", "s", "n1", "n4"},
    };
    for (const auto& wkl_steps : kCases) {
        auto wkl_p_lists = std::make_unique<Pairs_and_records>();
        std::string wkl_done;
        for (const std::string& wkl_step : wkl_steps) {
            wkl_done += wkl_step + " ";
            if (wkl_step == "c") {
                auto wkl_p_copy = std::make_unique<Pairs_and_records>();
                wkl_p_copy->Copy_from(*wkl_p_lists);
                wkl_p_lists = std::move(wkl_p_copy);
            } else if (wkl_step == "s") {
                wkl_p_lists->m_pairs.Shrink_to_fit();
            } else if (wkl_step[0] == 'n') {
                wkl_p_lists->Add_Not_Dupli((wkl_step[1] - '0') * 1000);
            } else {
                Int_pair wkl_record((wkl_step[1] - '0') * 1000, 5);
                wkl_record.m_cnt_add = 3;
                wkl_record.m_cnt_used = 7;
                wkl_p_lists->Add_T(wkl_record);
            }
            wkl_p_lists->Expect_same(wkl_done.c_str());
        }
    }
}

// The pairs are kept packed: numbers at the edges of each packed form must come back as they went in.
// Steps: an occurrence in a document (times over), or a record added by Add_T; "c" copies, "s" shrinks.
TEST(DocumentPairsTest, NumbersAtTheEdgesOfThePackedFormsCountAsTheRecordListDoes) {
    struct Step {
        char m_op;  // 'n' occurrences, 'm' the same counted together, 't' a record, 'c' copy, 's' shrink
        int m_no = 0;
        int m_times_or_occurrences = 1;
        std::uint32_t m_cnt_add = 0;
        std::uint32_t m_cnt_used = 0;
    };
    const std::vector<std::vector<Step>> kCases = {
        // A pair before the last one outgrows its bytes (127 -> 128 occurrences), then the last one does.
        {{'n', 5}, {'n', 7}, {'n', 5, 200}, {'n', 7}, {'n', 7, 300}, {'n', 5}, {'c'}, {'n', 5}, {'s'},
         {'n', 7}},
        // Document numbers beyond the single packed pair's room, below zero and at the ends of int.
        {{'n', (1 << 29) - 1, 3}, {'c'}, {'c'}, {'n', 1 << 29}, {'n', INT_MAX, 2}, {'n', -3}, {'n', INT_MIN},
         {'n', 0}, {'n', (1 << 29) - 1}, {'n', INT_MAX}},
        {{'n', 1 << 29}, {'n', 1 << 29, 129}},
        // Steps of whole documents (1000 apart), up, down and across the whole range of int.
        {{'n', 0}, {'n', 1000}, {'n', 3000, 2}, {'n', -2000}, {'c'}, {'n', 2147483000}, {'n', -2147483000},
         {'n', 1000}, {'n', 1001}, {'n', 2001}, {'s'}, {'n', 2147483000}},
        {{'n', -1}, {'c'}, {'n', -1}},
        // Use counters one and two above the occurrences stay packed; any other needs its own bytes.
        {{'t', 9, 5, 4}, {'n', 9}, {'c'}, {'n', 9}, {'c'}, {'n', 9}},
        {{'t', 9, 5, 6}, {'n', 9}, {'t', 9, 5, 5}, {'n', 9}},
        {{'t', 4, 0, 4294967290u}, {'t', 3, -1, 0}, {'t', 8, 2, 1, 4000000000u}, {'n', 3}, {'n', 8}, {'c'},
         {'n', 8}},
        {{'n', 2}, {'t', 1, 7, 0, 1}, {'n', 2}, {'n', 1}, {'n', 1}},
        // Occurrences counted together ("m"): packed, in a block's last pair across a byte of its count,
        // in a pair before the last, and up to a use counter's end.
        {{'m', 5, 3}, {'m', 5, 130}, {'m', 7, 126}, {'m', 7, 2}, {'m', 5, 2}, {'c'}, {'m', 7, 20000}},
        {{'t', 4, 0, 4294967290u}, {'m', 4, 3}, {'m', 6, 1}, {'t', 6, 0, 4294967292u}, {'m', 6, 2}},
    };
    for (const auto& wkl_steps : kCases) {
        auto wkl_p_lists = std::make_unique<Pairs_and_records>();
        std::string wkl_done;
        for (const Step& wkl_step : wkl_steps) {
            wkl_done += std::string(1, wkl_step.m_op) + std::to_string(wkl_step.m_no) + " ";
            if (wkl_step.m_op == 'c') {
                auto wkl_p_copy = std::make_unique<Pairs_and_records>();
                wkl_p_copy->Copy_from(*wkl_p_lists);
                wkl_p_lists = std::move(wkl_p_copy);
            } else if (wkl_step.m_op == 's') {
                wkl_p_lists->m_pairs.Shrink_to_fit();
            } else if (wkl_step.m_op == 'n') {
                for (int wkl_i = 0; wkl_i < wkl_step.m_times_or_occurrences; ++wkl_i)
                    wkl_p_lists->Add_Not_Dupli(wkl_step.m_no);
            } else if (wkl_step.m_op == 'm') {
                wkl_p_lists->Add_occurrences(wkl_step.m_no,
                                             static_cast<std::uint32_t>(wkl_step.m_times_or_occurrences));
            } else {
                Int_pair wkl_record(wkl_step.m_no, wkl_step.m_times_or_occurrences);
                wkl_record.m_cnt_add = wkl_step.m_cnt_add;
                wkl_record.m_cnt_used = wkl_step.m_cnt_used;
                wkl_p_lists->Add_T(wkl_record);
            }
            wkl_p_lists->Expect_same(wkl_done.c_str());
        }
    }
}

// A word bound just now gets its occurrences per document at once: an empty list with rising documents
// is built in one piece (in an arena, compact), anything else occurrence by occurrence, and both must
// count as the records do, also when more occurrences follow, and when the compact list is copied,
// shrunk, given a record or has its use counters lowered before it changes.
TEST(DocumentPairsTest, OccurrencesGivenInOrderCountAsTheRecordListDoes) {
    using Counts = std::vector<Document_count>;
    const std::vector<std::pair<Counts, Counts>> kCases = {
        {{{0, 3}, {1000, 1}, {1001, 200}, {5000000, 2}}, {{5000000, 1}, {7000000, 1}}},
        {{{-5, 1}, {3, 1}, {INT_MAX, 4}}, {{3, 1}}},
        {{{1000, 130}}, {{1000, 1}, {2000, 1}}},               // one document: packed
        {{{1000, 2}, {7, 1}, {1000, 1}}, {{7, 1}}},            // not rising
        {{{1, 1}, {1, 2}}, {}},                                // the same document twice
        {{{1, 1}, {2, 0}, {3, 1}}, {}},                        // a count of none
        {{{1 << 29, 1}, {(1 << 29) + 1, 1}}, {{1 << 29, 1}}},  // beyond the packed form
    };
    for (const bool wkl_sw_arena : {false, true}) {
        SCOPED_TRACE(wkl_sw_arena ? "in an arena" : "own blocks");
        Key_arena wkl_arena;
        Key_arena* const wkl_p_arena = wkl_sw_arena ? &wkl_arena : nullptr;
        for (const auto& [wkl_first, wkl_more] : kCases) {
            Pairs_and_records wkl_word;
            wkl_word.Add_in_order(wkl_first, wkl_p_arena);
            wkl_word.Expect_same("given in order");
            Pairs_and_records wkl_copy_first;
            wkl_copy_first.Copy_from(wkl_word);
            wkl_copy_first.Expect_same("copied as given");
            wkl_word.Add_in_order(wkl_more, wkl_p_arena);  // a list that is not empty: one at a time
            wkl_word.Expect_same("and more");
            Pairs_and_records wkl_copy;
            wkl_copy.Copy_from(wkl_word);
            wkl_copy.Expect_same("copied");
            // A record of a document held, and of a new one after the last.
            for (const int wkl_no : {wkl_first.front().m_no_file_bunsyou, INT_MAX - 1}) {
                Pairs_and_records wkl_records;
                wkl_records.Add_in_order(wkl_first, wkl_p_arena);
                Int_pair wkl_record(wkl_no, 5);
                wkl_record.m_cnt_add = 6;
                wkl_records.Add_T(wkl_record);
                wkl_records.Expect_same("a record added");
                wkl_records.Add_Not_Dupli(wkl_no);
                wkl_records.Expect_same("an occurrence after the record");
            }
        }
        // Shrinking and lowering the use counters leave the pairs as they read, and counting goes on.
        Document_pairs wkl_pairs;
        const Counts wkl_counts = {{0, 3}, {1000, 1}, {1001, 200}};
        wkl_pairs.Add_occurrences_in_order(wkl_counts.data(), wkl_counts.size(), wkl_p_arena);
        wkl_pairs.Shrink_to_fit();
        wkl_pairs.Lower_use_counters(1);
        wkl_pairs.Add_occurrence(1001);
        wkl_pairs.Add_occurrence(2000);
        const std::vector<Document_pair> wkl_expected = {
            {0, 3, 2, 0}, {1000, 1, 0, 0}, {1001, 201, 200, 0}, {2000, 1, 1, 0}};
        EXPECT_EQ(std::vector<Document_pair>(wkl_pairs.begin(), wkl_pairs.end()), wkl_expected);
    }
}

// A word met in one document, as nearly every run of words is, costs no memory beyond its slot, also once
// copied into a slot and read back from a dictionary (each a use more).
TEST(DocumentPairsTest, OneDocumentsPairNeedsNoBlock) {
    Document_pairs wkl_pairs;
    for (int wkl_i = 0; wkl_i < 1000; ++wkl_i) wkl_pairs.Add_occurrence(123456);
    Document_pairs wkl_copy;
    wkl_copy.Copy_from(wkl_pairs);
    Document_pairs wkl_copy_of_copy;
    wkl_copy_of_copy.Copy_from(wkl_copy);
    for (const Document_pairs* wkl_p : {&wkl_pairs, &wkl_copy, &wkl_copy_of_copy})
        EXPECT_EQ(wkl_p->Ref_bytes_block(), 0u);
    EXPECT_EQ(wkl_copy_of_copy[0], (Document_pair{123456, 1000, 1002, 0}));
    wkl_pairs.Add_occurrence(7);
    EXPECT_GT(wkl_pairs.Ref_bytes_block(), 0u);
}

TEST(DocumentPairsDeathTest, UseCounterPastItsLimitEndsWithTheRecordReport) {
    Document_pairs wkl_pairs;
    Int_pair wkl_record(7, 1);
    wkl_record.m_cnt_add = 4294967294u;  // the copy counts one more: 4294967295
    wkl_pairs.Add_T(wkl_record);
    EXPECT_EQ(wkl_pairs[0].m_cnt_add, 4294967295u);
    EXPECT_EXIT(wkl_pairs.Add_occurrence(7), ::testing::ExitedWithCode(2),
                HasSubstr("Function : Class0_Basis::Add_cnt_add  \nLine : "));
    // Counted together, the occurrences up to the end go in and the one past it is the report.
    Document_pairs wkl_packed;
    Int_pair wkl_near_end(7, -6);  // 4294967290 occurrences
    wkl_near_end.m_cnt_add = 4294967290u;
    wkl_packed.Add_T(wkl_near_end);
    EXPECT_EXIT(
        {
            wkl_packed.Add_occurrences(7, 3);
            if (wkl_packed[0].m_cnt_add != 4294967294u) std::exit(1);
            wkl_packed.Add_occurrences(7, 2);
        },
        ::testing::ExitedWithCode(2), HasSubstr("Function : Class0_Basis::Add_cnt_add  \nLine : "));
}

// A bound word with every field set, so a copy shows which fields it takes.
Link_2_Word Make_full_word() {
    Link_2_Word wkl_word;
    wkl_word.m_cnt_add = 5;
    wkl_word.m_cnt_used = 9;
    wkl_word.m_flg_error = SW_NO_ERROR;
    wkl_word.m_T_list_no_word_link.Add_once(-100007);
    wkl_word.Edit_lists().m_T_list_no_word_ganyu.Add_once(12);
    wkl_word.Edit_lists().m_T_list_no_word_prev.Add_once(-2);
    wkl_word.Edit_lists().m_T_list_no_word_next.Add_once(-3);
    wkl_word.Edit_lists().m_list_p_check_kousei.Append(reinterpret_cast<class_check_kousei*>(&wkl_word));
    wkl_word.m_T_list_no_file_bunsyou.Add_occurrence(2000);
    wkl_word.m_attribute_word = DEFINE_bit24_Bound | DEFINE_bit0_Kanji;
    wkl_word.m_no_key = 6;
    wkl_word.m_hindo_ruikei_2 = 8;
    wkl_word.m_hindo_konkai_2 = 4;
    wkl_word.m_no_word_left = 2;
    wkl_word.m_no_word_right = -5;
    wkl_word.Edit_lists().m_T_wstring.Assign(u"abc", 3);
    wkl_word.m_T_len_key = 3;
    return wkl_word;
}

std::vector<int> Keys_of(const Key_list& lk_list) {
    return std::vector<int>(lk_list.begin(), lk_list.end());
}

TEST(LinkWordTest, PuttingAWordIntoASlotCopiesAllButTheLinkListAndTheText) {
    const Link_2_Word wkl_word = Make_full_word();
    T_Array_Save<Link_2_Word> wkl_table("Link_2_Word Array", 4);
    ASSERT_EQ(wkl_table.Add(wkl_word, 1), 0);
    const Link_2_Word wkl_constructed(wkl_word);
    const struct {
        const char* m_how;
        const Link_2_Word& m_copy;
        std::uint32_t m_cnt_add;
    } wkl_cases[] = {
        {"table slot", wkl_table[0], 1},  // the use count given to Add
        {"copy construction", wkl_constructed, 5},
    };
    for (const auto& wkl_case : wkl_cases) {
        SCOPED_TRACE(wkl_case.m_how);
        const Link_2_Word& wkl_copy = wkl_case.m_copy;
        EXPECT_EQ(wkl_copy.m_cnt_add, wkl_case.m_cnt_add);
        EXPECT_EQ(wkl_copy.m_cnt_used, 9u);
        EXPECT_EQ(wkl_copy.m_flg_error, SW_NO_ERROR);
        EXPECT_TRUE(wkl_copy.m_T_list_no_word_link.empty());
        EXPECT_THAT(Keys_of(wkl_copy.Lists().m_T_list_no_word_ganyu), ElementsAre(12));
        EXPECT_THAT(Keys_of(wkl_copy.Lists().m_T_list_no_word_prev), ElementsAre(-2));
        EXPECT_THAT(Keys_of(wkl_copy.Lists().m_T_list_no_word_next), ElementsAre(-3));
        ASSERT_EQ(wkl_copy.Lists().m_list_p_check_kousei.size(), 1);
        EXPECT_EQ(wkl_copy.Lists().m_list_p_check_kousei[0], wkl_word.Lists().m_list_p_check_kousei[0]);
        ASSERT_EQ(wkl_copy.m_T_list_no_file_bunsyou.size(), 1);
        EXPECT_EQ(wkl_copy.m_T_list_no_file_bunsyou[0].m_int_1, 2000);
        EXPECT_EQ(wkl_copy.m_T_list_no_file_bunsyou[0].m_int_2, 1);
        EXPECT_EQ(wkl_copy.m_T_list_no_file_bunsyou[0].m_cnt_add,
                  wkl_word.m_T_list_no_file_bunsyou[0].m_cnt_add + 1);
        EXPECT_EQ(wkl_copy.m_attribute_word, wkl_word.m_attribute_word);
        EXPECT_EQ(wkl_copy.m_no_key, 6);
        EXPECT_EQ(wkl_copy.m_hindo_ruikei_2, 8);
        EXPECT_EQ(wkl_copy.m_hindo_konkai_2, 4);
        EXPECT_EQ(wkl_copy.m_no_word_left, 2);
        EXPECT_EQ(wkl_copy.m_no_word_right, -5);
        EXPECT_EQ(wkl_copy.m_T_len_key, 3);
        EXPECT_TRUE(wkl_copy.Ref_T_wstring().empty());
    }

    // A slot that already has a link list and a text keeps them when a word is copied onto it.
    Link_2_Word wkl_target;
    wkl_target.m_T_list_no_word_link.Add_once(-100009);
    wkl_target.Edit_lists().m_T_wstring.Assign(u"xy", 2);
    wkl_target = wkl_word;
    EXPECT_THAT(Keys_of(wkl_target.m_T_list_no_word_link), ElementsAre(-100009));
    EXPECT_EQ(wkl_target.Ref_T_wstring(), u"xy");
    EXPECT_EQ(wkl_target.m_no_word_left, 2);
    // A word without lists copied onto it empties its lists, the text still stays.
    wkl_target = Link_2_Word();
    EXPECT_TRUE(wkl_target.Lists().m_T_list_no_word_ganyu.empty());
    EXPECT_TRUE(wkl_target.Lists().m_list_p_check_kousei.empty());
    EXPECT_EQ(wkl_target.Ref_T_wstring(), u"xy");

    Link_1_Word wkl_char;
    wkl_char.m_WCHAR = u'語';
    wkl_char.m_no_key = -4;
    T_Array_Save<Link_1_Word> wkl_chars("Link_1_Word Array", 2);
    wkl_chars.Add(wkl_char, 1);
    EXPECT_EQ(wkl_chars[0].m_WCHAR, u'語');
    EXPECT_EQ(wkl_chars[0].m_no_key, -4);
}

struct Print_case {
    const char* m_what;
    int m_no_key;
    std::uint32_t m_cnt_add;
    int m_attribute_word;
    int m_hindo_konkai_2;
    int m_hindo_ruikei_2;
    bool m_sw_hit;  // a proofreading rule hit the word
    int m_select;
    int m_expected;
};

template <class Word>
void Expect_hantei_print(const Print_case& lk_case) {
    Word wkl_word;
    wkl_word.m_no_key = lk_case.m_no_key;
    wkl_word.m_cnt_add = lk_case.m_cnt_add;
    wkl_word.m_attribute_word = lk_case.m_attribute_word;
    wkl_word.m_hindo_konkai_2 = lk_case.m_hindo_konkai_2;
    wkl_word.m_hindo_ruikei_2 = lk_case.m_hindo_ruikei_2;
    if (lk_case.m_sw_hit) wkl_word.Edit_lists().m_list_p_check_kousei.Append(nullptr);
    EXPECT_EQ(wkl_word.Hantei_print(lk_case.m_select), lk_case.m_expected) << lk_case.m_what;
}

// Selection bits: 1 dictionary IN/OUT, 2 cumulative output, 4 full display.
TEST(LinkWordTest, HanteiPrintFollowsTheSelectionOfEachClass) {
    constexpr int kBound = DEFINE_bit24_Bound;
    const Print_case wkl_basis_cases[] = {
        {"placeholder", INT_MIN, 3, 0, 0, 0, false, 1, 1},
        {"key 0", 0, 3, 0, 0, 0, false, 1, 1},
        {"selection 2 without occurrence", -3, 0, 0, 0, 0, false, 2, 1},
        {"selection 2 with occurrence", -3, 1, 0, 0, 0, false, 2, 0},
        {"selection 6 is not exactly 2", -3, 0, 0, 0, 0, false, 6, 0},
        {"this run only", 7, 0, 0, 0, 0, false, 1, 0},
    };
    for (const Print_case& wkl_case : wkl_basis_cases) Expect_hantei_print<Link_Word_Basis>(wkl_case);

    const Print_case wkl_char_cases[] = {
        {"placeholder, cumulative", INT_MIN, 1, 0, 0, 0, false, 3, 1},
        {"no occurrence, this run only", -1, 0, 0, 0, 0, false, 1, 1},
        {"no occurrence, cumulative", -1, 0, 0, 0, 0, false, 3, 0},
        {"no occurrence, full display", -1, 0, 0, 0, 0, false, 5, 1},
        {"occurs in this run", -1, 2, 0, 0, 0, false, 1, 0},
        {"hit by a rule", -1, 0, 0, 0, 0, true, 1, 0},
    };
    for (const Print_case& wkl_case : wkl_char_cases) Expect_hantei_print<Link_1_Word>(wkl_case);

    const Print_case wkl_bound_cases[] = {
        {"placeholder, full", 0, 1, kBound, 1, 1, false, 5, 1},
        {"not bound in any run, full", 4, 1, 0, 1, 1, false, 5, 1},
        {"bound, full", 4, 0, kBound, 0, 0, false, 5, 0},
        {"bound, this run, no independent occurrence", 4, 3, kBound, 0, 9, false, 1, 1},
        {"bound, this run, independent occurrence", 4, 3, kBound, 2, 0, false, 1, 0},
        {"bound, cumulative, no independent occurrence", 4, 3, kBound, 5, 0, false, 3, 1},
        {"bound, cumulative, independent occurrence", 4, 3, kBound, 0, 4, false, 3, 0},
        {"bound, hit by a rule", 4, 3, kBound, 0, 0, true, 1, 0},
        {"between-delimiters key", -100004, 3, kBound, 2, 0, false, 0, 0},
    };
    for (const Print_case& wkl_case : wkl_bound_cases) Expect_hantei_print<Link_2_Word>(wkl_case);

    // A run is a bound word that never has an independent occurrence or a rule hit.
    for (const Print_case& wkl_case : wkl_bound_cases) {
        if (wkl_case.m_sw_hit || wkl_case.m_hindo_konkai_2 != 0 || wkl_case.m_hindo_ruikei_2 != 0) continue;
        Link_Run wkl_run;
        wkl_run.m_no_key = wkl_case.m_no_key;
        wkl_run.m_cnt_add = wkl_case.m_cnt_add;
        wkl_run.m_attribute_word = wkl_case.m_attribute_word;
        EXPECT_EQ(wkl_run.Hantei_print(wkl_case.m_select), wkl_case.m_expected) << "run: " << wkl_case.m_what;
    }
}

// Shows on stderr what was launched before the box, then the box's text.
class Telling_dialogs final : public Dialogs {
public:
    explicit Telling_dialogs(Recording_launcher& lk_launcher) : m_launcher(lk_launcher) {}
    int Show(const Message_box& lk_box) override {
        for (const auto& wkl_command : m_launcher.m_commands)
            std::cerr << "launched: " << wkl_command << "\n";
        std::cerr << lk_box.m_text << "\n";
        return kAnswer_ok;
    }

private:
    Recording_launcher& m_launcher;
};

class LinkWordDeathTest : public ::testing::Test {
protected:
    LinkWordDeathTest() : m_dialogs(m_launcher), m_platform({nullptr, nullptr, &m_launcher, &m_dialogs}) {}

    Recording_launcher m_launcher;
    Telling_dialogs m_dialogs;
    Scoped_platform m_platform;
    Word_tables m_tables;
};

TEST_F(LinkWordDeathTest, BaseOperationsWithoutADerivedClassEnd) {
    Link_Word_Basis wkl_word;
    std::u16string wkl_text;
    const struct {
        std::function<void()> m_call;
        const char* m_function;
        std::string m_tail;  // from the message on
        bool m_sw_log;       // the run log is shown first
    } wkl_cases[] = {
        {[&] { wkl_word.Set_T_len_key(2); }, "Set_T_len_key",
         " \n   Link_Word_Basis Set_T_len_key 派生クラスが作成されていない エラー   \n", true},
        {[&] { wkl_word.Ref_T_len_key(); }, "Ref_T_len_key",
         " \n   Link_Word_Basis Ref_T_len_key 派生クラスが作成されていない エラー   \n", true},
        {[&] { wkl_word.Ref_Update_T_wstring(1, m_tables); }, "Ref_Update_T_wstring",
         " \n   Link_Word_Basis Ref_Update_T_wstring logic エラー   \n", true},
        {[&] { wkl_word.Return_word_wide(7, wkl_text, m_tables); }, "Return_word_wide",
         "  \n  Link_Word_Basis Return_word_wide logic エラー    \n lk_1_function : 7 \n", false},
        // A plain Link_Word_Basis has no length, so the shared frequency operation ends there too.
        {[&] { wkl_word.Sub_hindo_konkai_2(m_tables); }, "Ref_T_len_key",
         " \n   Link_Word_Basis Ref_T_len_key 派生クラスが作成されていない エラー   \n", true},
    };
    for (const auto& wkl_case : wkl_cases) {
        const std::string wkl_head =
            std::string(wkl_case.m_sw_log ? "launched: START notepad Log101.txt\n" : "") +
            "File :  src/engine/model/link_word.cpp  \nFunction : Link_Word_Basis::" + wkl_case.m_function +
            "  \nLine : ";
        // The head names the log launch before the box; without it nothing may have been launched.
        const ::testing::Matcher<const std::string&> wkl_log_matcher =
            wkl_case.m_sw_log
                ? ::testing::Matcher<const std::string&>(::testing::_)
                : ::testing::Matcher<const std::string&>(::testing::Not(HasSubstr("launched: ")));
        EXPECT_EXIT(wkl_case.m_call(), ::testing::ExitedWithCode(2),
                    ::testing::AllOf(HasSubstr(wkl_head), HasSubstr(wkl_case.m_tail), wkl_log_matcher))
            << wkl_case.m_function;
    }
}

TEST_F(LinkWordDeathTest, CumulativeSelectionOfABoundWordNeedsTheInOutDictionary) {
    Link_2_Word wkl_word;
    wkl_word.m_no_key = 3;
    wkl_word.m_attribute_word = DEFINE_bit24_Bound;
    for (const int wkl_select : {2, 6}) {
        EXPECT_EXIT(wkl_word.Hantei_print(wkl_select), ::testing::ExitedWithCode(2),
                    HasSubstr("launched: START notepad Log101.txt\nFile :  src/engine/model/link_word.cpp  \n"
                              "Function : Link_2_Word::Hantei_print  \nLine : "))
            << "selection " << wkl_select;
    }
    EXPECT_EXIT(wkl_word.Hantei_print(2), ::testing::ExitedWithCode(2),
                HasSubstr(" \n   Accum 指定にかかわらず　Dictionary IN/OUTでない　Error\n"));
    Link_Run wkl_run;
    wkl_run.m_no_key = -100001;
    EXPECT_EXIT(wkl_run.Hantei_print(2), ::testing::ExitedWithCode(2),
                HasSubstr("Function : Link_2_Word::Hantei_print"));
}

}  // namespace
}  // namespace tavrik
