/*
 * Tests a list that links records between head and tail sentinel nodes, with an add that skips
 * duplicate keys, two cursors, node removal and copies that share nodes. It also tests
 * T_List_Save, which adds copies of records and deletes them, reads definition files one record at
 * a time, and prints framed tables. Telling_dialogs writes every launched command and then the box
 * text to stderr, so the death tests can match the whole fatal report. Test_record counts its
 * destructions, can hide itself from prints, and reads lines in two modes. Scoped_platform puts
 * the fakes it is given in place for its own lifetime.
 */
#include "foundation/t_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <vector>

#include "foundation/record.h"
#include "platform/code_page.h"
#include "platform/platform.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

using ::testing::AllOf;
using ::testing::ContainsRegex;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

// Dialogs that tell on stderr what was launched before the box, then the box text.
class Telling_dialogs final : public Dialogs {
public:
    // Only a reference is kept, so the launcher must outlive these dialogs.
    explicit Telling_dialogs(Recording_launcher& lk_launcher) : m_launcher(lk_launcher) {}
    // Writes the commands before the box text, so a test can check that the log viewer was started
    // ahead of the message. Answering kAnswer_ok lets the reporting code go on and end the
    // process.
    int Show(const Message_box& lk_box) override {
        for (const auto& wkl_command : m_launcher.m_commands)
            std::cerr << "launched: " << wkl_command << "\n";
        std::cerr << "box: " << lk_box.m_text << "\n";
        return kAnswer_ok;
    }

private:
    Recording_launcher& m_launcher;
};

// Records are deleted through their own type (see record.h).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// A record that shows what the lists do to it: it can hide itself from prints, counts its destructions
// and reads definition lines in one of two ways.
class Test_record : public Class0_Basis {
public:
    // A name in the "class Name" form, the same form the list reports print inside their template
    // names, such as T_List_Save<class Test_record>.
    static constexpr const char* ms_name_class = "class Test_record";

    Test_record() = default;
    explicit Test_record(std::string lk_text, bool lk_hidden = false)
        : m_text(std::move(lk_text)), m_sw_hidden(lk_hidden) {}
    Test_record(const Test_record&) = default;
    Test_record& operator=(const Test_record&) = default;
    // Temporaries and copies count here too, so tests reset the counter just before the part they
    // measure.
    ~Test_record() { ++ms_cnt_destroyed; }

    // Stores the selector it was asked with, so a test can check what the list passes. Answers 1
    // to be left out of a print when hidden, and 0 otherwise.
    int Hantei_print(int lk_select) const override {
        ms_select_seen = lk_select;
        return m_sw_hidden ? 1 : 0;
    }

    // Writes a header or its own text and the previous record's text, each followed by the
    // separator. A function above 100 stops there and answers 1. Any other function goes on to the
    // base print, with 2 passed on as 4, which in the prints below adds the m_cnt_add column.
    int Print1(int lk_1_function, int lk_2_Enum_list, std::ostream& lk_3_stream, int lk_4_no_print,
               const Class0_Basis* lk_p5_prev, const std::string& lk_6_separator,
               const Print_pass& lk_7_pass) {
        // The first printed record gets no previous record and prints "-". The cast holds because
        // these lists hold only Test_records.
        const auto* wkl_p_prev = static_cast<const Test_record*>(lk_p5_prev);
        if (lk_2_Enum_list == kEnum_list_header) {
            lk_3_stream << "text" << lk_6_separator << "prev" << lk_6_separator;
        } else {
            lk_3_stream << m_text << lk_6_separator << (wkl_p_prev ? wkl_p_prev->m_text : "-")
                        << lk_6_separator;
        }
        // Function 102 in ElementFormJoinsFormulaEntriesOrNumbersLines prints "a/-/c/a/", with no
        // number column and no base columns.
        if (lk_1_function > 100) return 1;
        return Class0_Basis::Print1(lk_1_function == 2 ? 4 : lk_1_function, lk_2_Enum_list, lk_3_stream,
                                    lk_4_no_print, lk_p5_prev, lk_6_separator, lk_7_pass);
    }

    // lk_mode "line": every line is a record. "group": lines collect until "end"; "*" lines drop what
    // was collected; "bad" answers a code the list does not know. At the end of the file a group that
    // holds something is complete.
    int Set_From_record(int lk_1_function, int lk_2_no_line, FileW0_Class& /*lk_3_file*/,
                        const std::string& lk_mode, const std::u16string* lk_p5_line) {
        // The call made after the last line stores the line number it came with. It answers 2 when
        // nothing was collected and 1 when a group is complete. For "a\nend\nb\nc" that call comes
        // with 6, two past the fourth line.
        if (lk_1_function == 9999) {
            m_no_line_end = lk_2_no_line;
            return m_text.empty() ? 2 : 1;
        }
        // Lines come in as UTF-16 and are kept in code page 932, so tests compare m_text with
        // "_sj" literals.
        const std::string wkl_line = Utf16_to_cp932(*lk_p5_line);
        // Set_From_File does not know 7 and reports "wkl_sw_add : 7", as
        // UnknownAnswerEndsWithItsReport expects.
        if (wkl_line == "bad") return 7;
        // Answer 3 drops what was collected. GroupsEndAtTheirClosingLine shows that the record
        // then collected starts afresh, with its first line taken from its next line.
        if (!wkl_line.empty() && wkl_line[0] == '*') return 3;
        // Only the first line that reaches this point is recorded; comment lines and the end call
        // leave it alone.
        if (m_no_line_first == 0) m_no_line_first = lk_2_no_line;
        if (lk_mode == "line") {
            m_text = wkl_line;
            return 1;
        }
        // "end" adds no text and closes the group; it answers 1 even when nothing was collected.
        if (wkl_line == "end") return 1;
        // Each line is followed by "|", so "a" then "b" give "a|b|".
        m_text += wkl_line + "|";
        return 2;
    }

    std::string m_text;
    bool m_sw_hidden = false;
    int m_no_line_first = 0;
    // Set only by the call after the last line, so it stays 0 for a group closed by "end".
    int m_no_line_end = 0;
    static inline int ms_cnt_destroyed = 0;
    // Holds the selector of the most recent Hantei_print on any Test_record.
    static inline int ms_select_seen = 0;
};

#pragma GCC diagnostic pop

// Collects the record pointers in list order through the list's own iteration, so a test can
// compare the whole order at once.
template <class T>
std::vector<T*> Records_of(const T_List<T>& lk_list) {
    std::vector<T*> wkl_records;
    for (T* wkl_p : lk_list) wkl_records.push_back(wkl_p);
    return wkl_records;
}

// The keys are the m_int_1 values, which Add_Not_Dupli compares.
std::vector<int> Keys_of(const T_List<Int_pair>& lk_list) {
    std::vector<int> wkl_keys;
    for (const Int_pair* wkl_p : lk_list) wkl_keys.push_back(wkl_p->m_int_1);
    return wkl_keys;
}

// An empty list links head straight to tail. A plain list has m_sw_save 2, while T_List_Save has
// 1. Add appends before the tail, returns the new node, and counts both the element and the
// record's m_cnt_add. The same record may be added twice.
TEST(TListTest, AddLinksBetweenTheSentinelsAndCounts) {
    T_List<Int_pair> wkl_list;
    EXPECT_EQ(wkl_list.m_p_head->m_p_next, wkl_list.m_p_tail);
    EXPECT_EQ(wkl_list.m_sw_save, 2);
    Int_pair wkl_first(1, 0);
    List_Node<Int_pair>* wkl_p_node = wkl_list.Add(&wkl_first);
    EXPECT_EQ(wkl_list.m_p_head->m_p_next, wkl_p_node);
    EXPECT_EQ(wkl_list.m_p_tail->m_p_prev, wkl_p_node);
    EXPECT_EQ(wkl_p_node->m_p_data, &wkl_first);
    EXPECT_EQ(wkl_list.m_cnt_element, 1);
    EXPECT_EQ(wkl_first.m_cnt_add, 1u);

    Int_pair wkl_second(2, 0);
    wkl_list.Add(&wkl_second);
    wkl_list.Add(&wkl_first);
    // Three nodes for two records: Add does not check for duplicates.
    EXPECT_THAT(Records_of(wkl_list), ElementsAre(&wkl_first, &wkl_second, &wkl_first));
    EXPECT_EQ(wkl_first.m_cnt_add, 2u);
    EXPECT_EQ(wkl_list.m_cnt_element, 3);
}

// On a key match Add_Not_Dupli returns the record already in the list, points the node reference
// at it and increments its m_cnt_add. The offered record is left uncounted and the list does not
// grow.
TEST(TListTest, AddNotDupliCountsTheExistingRecord) {
    T_List<Int_pair> wkl_list;
    std::vector<Int_pair> wkl_pairs{{1, 10}, {5, 50}, {9, 90}, {5, 55}};
    List_Node<Int_pair>* wkl_p_node = nullptr;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(wkl_list.Add_Not_Dupli(&wkl_pairs[i], wkl_p_node), &wkl_pairs[i]);
    EXPECT_EQ(wkl_p_node->m_p_data, &wkl_pairs[2]);

    // Key 5 is offered again with data 55, and the answer is the stored {5, 50}.
    Int_pair* wkl_p_answer = wkl_list.Add_Not_Dupli(&wkl_pairs[3], wkl_p_node);
    EXPECT_EQ(wkl_p_answer, &wkl_pairs[1]);
    EXPECT_EQ(wkl_p_node->m_p_data, &wkl_pairs[1]);
    EXPECT_EQ(wkl_pairs[1].m_cnt_add, 2u);
    EXPECT_EQ(wkl_pairs[3].m_cnt_add, 0u);
    EXPECT_EQ(wkl_list.m_cnt_element, 3);
    EXPECT_THAT(Keys_of(wkl_list), ElementsAre(1, 5, 9));

    // The key most often offered again is the last one.
    wkl_p_answer = wkl_list.Add_Not_Dupli(&wkl_pairs[3], wkl_p_node);
    EXPECT_EQ(wkl_p_answer, &wkl_pairs[1]);
    Int_pair wkl_last(9, 0);
    EXPECT_EQ(wkl_list.Add_Not_Dupli(&wkl_last, wkl_p_node), &wkl_pairs[2]);
    // The walk leaves cursor 1 on the record it matched.
    EXPECT_EQ(wkl_list.Ref_cursor_data(kCursor_1), &wkl_pairs[2]);
    EXPECT_EQ(wkl_pairs[2].m_cnt_add, 2u);
}

// Kind 101 makes the walk stop at the first key larger than the new one. With {5, 1} and new key
// 1, the walk stops at 5, the stored 1 is not found, the new 1 is appended and cursor 1 stays on
// 5. With {1, 5, 9} and new key 3, the new key is appended at the tail, not before 5. Kind 0 walks
// the whole list and leaves cursor 1 empty when nothing matches.
TEST(TListTest, AddNotDupliWalkStopsAtLargerKeyOnlyInAscendingMode) {
    const struct {
        int m_kind_search;
        std::vector<int> m_keys;
        int m_key_new;
        bool m_sw_found;
        std::vector<int> m_keys_after;
        int m_key_cursor;  // key under cursor 1 afterwards, 0 for an empty cursor
    } wkl_cases[] = {
        {0, {5, 1}, 1, true, {5, 1}, 1},
        {101, {5, 1}, 1, false, {5, 1, 1}, 5},
        {101, {1, 5, 9}, 3, false, {1, 5, 9, 3}, 5},
        {101, {1, 5, 9}, 9, true, {1, 5, 9}, 9},
        {0, {1, 5, 9}, 3, false, {1, 5, 9, 3}, 0},
    };
    for (const auto& c : wkl_cases) {
        T_List<Int_pair> wkl_list;
        wkl_list.m_kind_search = c.m_kind_search;
        std::vector<Int_pair> wkl_pairs;
        // The reserve keeps the element addresses fixed while emplace_back fills the vector; a
        // reallocation would leave the list pointing at freed records.
        wkl_pairs.reserve(c.m_keys.size());
        for (int wkl_key : c.m_keys) wkl_list.Add(&wkl_pairs.emplace_back(wkl_key, 0));
        Int_pair wkl_new(c.m_key_new, 0);
        List_Node<Int_pair>* wkl_p_node = nullptr;
        Int_pair* wkl_p_answer = wkl_list.Add_Not_Dupli(&wkl_new, wkl_p_node);
        const std::string wkl_case =
            "kind " + std::to_string(c.m_kind_search) + ", new " + std::to_string(c.m_key_new);
        // A record was found exactly when the answer is not the offered record.
        EXPECT_EQ(wkl_p_answer != &wkl_new, c.m_sw_found) << wkl_case;
        EXPECT_EQ(wkl_p_node->m_p_data, wkl_p_answer) << wkl_case;
        EXPECT_EQ(wkl_p_answer->m_int_1, c.m_key_new) << wkl_case;
        EXPECT_EQ(wkl_p_answer->m_cnt_add, c.m_sw_found ? 2u : 1u) << wkl_case;
        EXPECT_THAT(Keys_of(wkl_list), ElementsAreArray(c.m_keys_after)) << wkl_case;
        const Int_pair* wkl_p_cursor = wkl_list.Ref_cursor_data(kCursor_1);
        EXPECT_EQ(wkl_p_cursor ? wkl_p_cursor->m_int_1 : 0, c.m_key_cursor) << wkl_case;
    }
}

// With two records of key 7, the first in list order is the one found and counted. The second
// keeps its single count.
TEST(TListTest, AddNotDupliFindsTheFirstOfKeysAddedTwice) {
    T_List<Int_pair> wkl_list;
    Int_pair wkl_first(7, 1);
    Int_pair wkl_second(7, 2);
    wkl_list.Add(&wkl_first);
    wkl_list.Add(&wkl_second);
    Int_pair wkl_new(7, 3);
    List_Node<Int_pair>* wkl_p_node = nullptr;
    EXPECT_EQ(wkl_list.Add_Not_Dupli(&wkl_new, wkl_p_node), &wkl_first);
    EXPECT_EQ(wkl_second.m_cnt_add, 1u);
}

// Offering no record is a fatal report: the log is opened with notepad, a box names the file,
// function and line, and the process exits with code 2.
TEST(TListDeathTest, AddNotDupliOfNothingShowsTheLogThenEnds) {
    Recording_launcher wkl_launcher;
    Telling_dialogs wkl_dialogs(wkl_launcher);
    Scoped_platform wkl_platform({nullptr, nullptr, &wkl_launcher, &wkl_dialogs});
    T_List<Int_pair> wkl_list;
    List_Node<Int_pair>* wkl_p_node = nullptr;
    // The line number is matched as any digits, so the test does not depend on where the check
    // sits in the header.
    EXPECT_EXIT(wkl_list.Add_Not_Dupli(nullptr, wkl_p_node), ::testing::ExitedWithCode(2),
                ContainsRegex("launched: START notepad Log101.txt\nbox: File :  src/foundation/t_list\\.h  \n"
                              "Function : T_List<class Int_pair>::Add_Not_Dupli  \nLine : [0-9]+ \n"
                              "     T NODE POINTER null  error  \n"));
}

// A cursor starts on the head, where it holds no data. Each move returns the next record.
// Hold_cursor makes the next move return the record the cursor already stands on. A move past the
// last record returns null and leaves a null node, and later moves stay null. The two cursors do
// not affect each other.
TEST(TListTest, CursorsMoveIndependentlyAndHold) {
    T_List<Int_pair> wkl_list;
    std::vector<Int_pair> wkl_pairs{{1, 0}, {2, 0}};
    for (Int_pair& wkl_pair : wkl_pairs) wkl_list.Add(&wkl_pair);
    wkl_list.Set_cursor_start(kCursor_1);
    wkl_list.Set_cursor_start(kCursor_2);
    EXPECT_EQ(wkl_list.Ref_cursor_node(kCursor_1), wkl_list.m_p_head);
    EXPECT_EQ(wkl_list.Ref_cursor_data(kCursor_1), nullptr);
    EXPECT_EQ(wkl_list.Move_cursor_next(kCursor_1), &wkl_pairs[0]);
    EXPECT_EQ(wkl_list.Move_cursor_next(kCursor_1), &wkl_pairs[1]);
    EXPECT_EQ(wkl_list.Move_cursor_next(kCursor_2), &wkl_pairs[0]);
    wkl_list.Hold_cursor(kCursor_2);
    EXPECT_EQ(wkl_list.Move_cursor_next(kCursor_2), &wkl_pairs[0]);
    EXPECT_EQ(wkl_list.Move_cursor_next(kCursor_2), &wkl_pairs[1]);
    EXPECT_EQ(wkl_list.Move_cursor_next(kCursor_1), nullptr);
    EXPECT_EQ(wkl_list.Ref_cursor_node(kCursor_1), nullptr);
    EXPECT_EQ(wkl_list.Move_cursor_next(kCursor_1), nullptr);
}

TEST(TListTest, RemoveElementUnlinksTheNodeOnly) {
    T_List<Int_pair> wkl_list;
    std::vector<Int_pair> wkl_pairs{{1, 0}, {2, 0}, {3, 0}};
    std::vector<List_Node<Int_pair>*> wkl_nodes;
    for (Int_pair& wkl_pair : wkl_pairs) wkl_nodes.push_back(wkl_list.Add(&wkl_pair));
    // Cursor 2 is put on the second record, the one removed below, so the test can check what a
    // cursor on a removed node does.
    wkl_list.Set_cursor_start(kCursor_2);
    wkl_list.Move_cursor_next(kCursor_2);
    wkl_list.Move_cursor_next(kCursor_2);

    // Only the node is unlinked: its neighbours are joined and the count drops, while the record
    // itself stays in the vector.
    EXPECT_EQ(wkl_list.Check_Remove_element(wkl_nodes[1]), 1);
    EXPECT_EQ(wkl_list.m_cnt_element, 2);
    EXPECT_THAT(Keys_of(wkl_list), ElementsAre(1, 3));
    EXPECT_EQ(wkl_nodes[0]->m_p_next, wkl_nodes[2]);
    EXPECT_EQ(wkl_nodes[2]->m_p_prev, wkl_nodes[0]);
    // A walk that stood on the removed element goes on with the one after it.
    EXPECT_EQ(wkl_list.Move_cursor_next(kCursor_2), &wkl_pairs[2]);

    EXPECT_EQ(wkl_list.Check_Remove_element(wkl_nodes[0]), 1);
    EXPECT_EQ(wkl_list.Check_Remove_element(wkl_nodes[2]), 1);
    EXPECT_EQ(wkl_list.m_cnt_element, 0);
    EXPECT_EQ(wkl_list.m_p_head->m_p_next, wkl_list.m_p_tail);
}

// Each case runs in its own death-test child, so the list in the parent is the same for every
// case. Head, tail and null are each refused with a report that exits with code 2.
TEST(TListDeathTest, RemoveElementRefusesCopiesSentinelsAndNothing) {
    Recording_launcher wkl_launcher;
    Telling_dialogs wkl_dialogs(wkl_launcher);
    Scoped_platform wkl_platform({nullptr, nullptr, &wkl_launcher, &wkl_dialogs});
    T_List<Int_pair> wkl_list;
    Int_pair wkl_pair(1, 0);
    List_Node<Int_pair>* wkl_p_node = wkl_list.Add(&wkl_pair);
    const std::string wkl_log_first =
        "launched: START notepad Log101.txt\nbox: File :  src/foundation/t_list\\.h  \n"
        "Function : T_List<class Int_pair>::Check_Remove_element  \nLine : [0-9]+ \n";
    const struct {
        const char* m_case;
        List_Node<Int_pair>* m_p_node;
        std::string m_message;
    } wkl_cases[] = {
        {"head", wkl_list.m_p_head, "削除禁止の　head か tailを指定している"},
        {"tail", wkl_list.m_p_tail, "削除禁止の　head か tailを指定している"},
        {"null", nullptr, "NULL  pointerを指定している"},
    };
    for (const auto& c : wkl_cases) {
        EXPECT_EXIT(wkl_list.Check_Remove_element(c.m_p_node), ::testing::ExitedWithCode(2),
                    ContainsRegex(wkl_log_first + "    Remove_element 指定 error　, " + c.m_message + "  \n"))
            << c.m_case;
    }
    // The copy check comes first, even for a sentinel, and does not show the log.
    T_List<Int_pair> wkl_copy(Share_nodes{}, wkl_list);
    // This report prints m_sw_copy as sixteen hex digits and has no "launched:" line.
    EXPECT_EXIT(
        wkl_copy.Check_Remove_element(wkl_copy.m_p_head), ::testing::ExitedWithCode(2),
        AllOf(HasSubstr("Function : T_List<class Int_pair>::Check_Remove_element  \n"),
              HasSubstr("   Remove_element 指定 error　, Coy されたList の要素を削除しようとしている   \n"
                        " m_sw_copy : 0000000000000001\n"),
              Not(HasSubstr("launched:"))));
    // A real element of the shared list is refused through the copy as well.
    EXPECT_EXIT(wkl_copy.Check_Remove_element(wkl_p_node), ::testing::ExitedWithCode(2),
                HasSubstr(" m_sw_copy : 0000000000000001\n"));
}

// A copy made with Share_nodes uses the same head node, has m_sw_copy set to 1 and the same count.
// Destroying it leaves the original's nodes linked and usable.
TEST(TListTest, CopyListSharesNodesAndFreesNone) {
    T_List<Int_pair> wkl_list;
    std::vector<Int_pair> wkl_pairs{{1, 0}, {2, 0}};
    for (Int_pair& wkl_pair : wkl_pairs) wkl_list.Add(&wkl_pair);
    {
        T_List<Int_pair> wkl_copy(Share_nodes{}, wkl_list);
        EXPECT_EQ(wkl_copy.m_sw_copy, 1);
        EXPECT_EQ(wkl_copy.m_cnt_element, 2);
        EXPECT_EQ(wkl_copy.m_p_head, wkl_list.m_p_head);
        wkl_copy.Set_cursor_start(kCursor_1);
        EXPECT_EQ(wkl_copy.Move_cursor_next(kCursor_1), &wkl_pairs[0]);
    }
    EXPECT_THAT(Keys_of(wkl_list), ElementsAre(1, 2));
    Int_pair wkl_more(3, 0);
    wkl_list.Add(&wkl_more);
    EXPECT_THAT(Keys_of(wkl_list), ElementsAre(1, 2, 3));
}

// Add_T adds a copy and returns it; the node comes back through the optional pointer. With
// Int_pair, a source holding m_cnt_add 5 and m_cnt_used 6 gives a copy with 6 in both. With
// Class_CString, the copy ends with 1 whatever the source held. The source keeps its own count in
// both cases.
TEST(TListSaveTest, AddTCountsTheCopyOnly) {
    T_List_Save<Int_pair> wkl_list;
    EXPECT_EQ(wkl_list.m_sw_save, 1);
    Int_pair wkl_pair(4, 40);
    wkl_pair.m_cnt_add = 5;
    wkl_pair.m_cnt_used = 6;
    List_Node<Int_pair>* wkl_p_node = nullptr;
    Int_pair* wkl_p_copy = wkl_list.Add_T(wkl_pair, &wkl_p_node);
    ASSERT_NE(wkl_p_copy, &wkl_pair);
    EXPECT_EQ(wkl_p_node->m_p_data, wkl_p_copy);
    EXPECT_EQ(wkl_p_copy->m_int_1, 4);
    EXPECT_EQ(wkl_p_copy->m_int_2, 40);
    EXPECT_EQ(wkl_p_copy->m_cnt_add, 6u);
    EXPECT_EQ(wkl_p_copy->m_cnt_used, 6u);
    EXPECT_EQ(wkl_pair.m_cnt_add, 5u);

    T_List_Save<Class_CString> wkl_texts;
    Class_CString wkl_text("w");
    wkl_text.m_cnt_add = 9;
    EXPECT_EQ(wkl_texts.Add_T(wkl_text)->m_cnt_add, 1u);
}

// The list's destructor deletes each record it owns.
TEST(TListSaveTest, DestructionDeletesEveryRecord) {
    Test_record::ms_cnt_destroyed = 0;
    {
        T_List_Save<Test_record> wkl_list;
        Test_record wkl_record("x");
        wkl_list.Add_T(wkl_record);
        wkl_list.Add_T(wkl_record);
        wkl_list.Add_T(wkl_record);
        // The reset comes after the adds, so temporaries made by Add_T do not count. The three
        // owned copies and wkl_record, all destroyed at the end of the scope, give 4.
        Test_record::ms_cnt_destroyed = 0;
    }
    // Three copies and the working record.
    EXPECT_EQ(Test_record::ms_cnt_destroyed, 4);
}

// A record flagged SW_ERROR makes the Class0_Basis destructor report and exit with code 2 when the
// list deletes it.
TEST(TListSaveDeathTest, DestroyingARecordInErrorEnds) {
    EXPECT_EXIT(
        {
            T_List_Save<Int_pair> wkl_list;
            wkl_list.Add_T(Int_pair(1, 1))->m_flg_error = SW_ERROR;
        },
        ::testing::ExitedWithCode(2), HasSubstr("Function : Class0_Basis::~Class0_Basis  \n"));
}

// Definition files read through Set_From_File.
class SetFromFileTest : public ::testing::Test {
protected:
    // m_folder is declared before m_in_folder, so the folder exists when it is made the current
    // folder, and "def.txt" resolves inside it.
    SetFromFileTest() : m_in_folder(m_folder.Path()) {}

    // Writes the definition file, expects Set_From_File to answer 1, and returns the records in
    // list order.
    std::vector<Test_record*> Read(const std::string& lk_content, const std::string& lk_mode) {
        m_folder.Write("def.txt", lk_content);
        EXPECT_EQ(m_list.Set_From_File("def.txt", Report_site("Test::Read"), 0, lk_mode), 1);
        return Records_of(m_list);
    }

    testing::Temp_folder m_folder;
    testing::Current_folder_guard m_in_folder;
    T_List_Save<Test_record> m_list;
};

TEST_F(SetFromFileTest, OneLineRecordsGiveOneElementPerLine) {
    // CR LF line ends are read as plain line ends. The third record's first line is 3.
    const auto wkl_records = Read("a\r\n語\r\nc\r\n", "line");
    ASSERT_EQ(wkl_records.size(), 3u);
    EXPECT_EQ(wkl_records[0]->m_text, "a");
    EXPECT_EQ(wkl_records[1]->m_text, "語"_sj);
    EXPECT_EQ(wkl_records[2]->m_text, "c");
    EXPECT_EQ(wkl_records[2]->m_no_line_first, 3);
    // Each kept record is a fresh copy counted once by the list.
    EXPECT_EQ(wkl_records[1]->m_cnt_add, 1u);
}

TEST_F(SetFromFileTest, GroupsEndAtTheirClosingLine) {
    // Line by line: "a" (1), "b" (2) and "end" (3) give "a|b|". "*note" (4) drops nothing. "c" (5)
    // is dropped by "*drop" (6). "d" (7) and "end" (8) give "d|".
    const auto wkl_records = Read("a\nb\nend\n*note\nc\n*drop\nd\nend\n", "group");
    ASSERT_EQ(wkl_records.size(), 2u);
    EXPECT_EQ(wkl_records[0]->m_text, "a|b|");
    EXPECT_EQ(wkl_records[0]->m_no_line_first, 1);
    // "*drop" threw "c" away; the record started again at line 7.
    EXPECT_EQ(wkl_records[1]->m_text, "d|");
    EXPECT_EQ(wkl_records[1]->m_no_line_first, 7);
    EXPECT_EQ(wkl_records[1]->m_no_line_end, 0);
}

TEST_F(SetFromFileTest, LastGroupWithoutClosingLineIsCompletedAtTheEnd) {
    // "a" and "end" make the first record. "b" (3) and "c" (4) have no closing line, so the call
    // after the last line, which answers 1, completes the second record.
    const auto wkl_records = Read("a\nend\nb\nc", "group");
    ASSERT_EQ(wkl_records.size(), 2u);
    EXPECT_EQ(wkl_records[1]->m_text, "b|c|");
    // The end call is numbered two past the last line.
    EXPECT_EQ(wkl_records[1]->m_no_line_end, 6);
}

// The report names T_List_Save<class Test_record>::Set_From_File and the unknown answer.
TEST_F(SetFromFileTest, UnknownAnswerEndsWithItsReport) {
    m_folder.Write("def.txt", "a\nbad\n");
    EXPECT_EXIT(m_list.Set_From_File("def.txt", Report_site("Test::Read"), 0, std::string("line")),
                ::testing::ExitedWithCode(2),
                ContainsRegex("Function : T_List_Save<class Test_record>::Set_From_File  \nLine : [0-9]+  \n"
                              "   Set_From_record return code error  ; return cd　  \n wkl_sw_add : 7 \n"));
}

// Prints of lists, under a fixed clock.
class ListPrintTest : public ::testing::Test {
protected:
    // Only the clock slot is filled. m_clock is declared before m_platform, so it exists when the
    // platform takes its address.
    ListPrintTest() : m_platform({&m_clock, nullptr, nullptr, nullptr}) {}

    static Local_time Now() {
        Local_time wkl_now;
        wkl_now.m_year = 2024;
        wkl_now.m_month = 3;
        wkl_now.m_day = 5;
        wkl_now.m_hour = 7;
        wkl_now.m_minute = 8;
        wkl_now.m_second = 9;
        return wkl_now;
    }

    // A fixed time, so every print starts with " 2024/03/05 07:08:09".
    Fake_clock m_clock = [] {
        Fake_clock wkl_clock;
        wkl_clock.m_now = Now();
        return wkl_clock;
    }();
    Scoped_platform m_platform;
};

// The title is padded on the left to 100 columns: 72 spaces plus its 28 characters. Then come the
// date with the element count, "Print no :" with the function, a header, and one row per record
// with its number right-aligned in ten columns.
TEST_F(ListPrintTest, FrameOfThreeTextsByteForByte) {
    T_List_Save<Class_CString> wkl_list;
    wkl_list.m_name_list = " =====   Warning List  =====";
    for (const char* wkl_text : {"first", "second", "third"}) wkl_list.Add_T(Class_CString(wkl_text));
    std::ostringstream wkl_out;
    EXPECT_EQ(wkl_list.Print1(wkl_out, 1, "\t"), 1);
    EXPECT_EQ(wkl_out.str(), std::string(72, ' ') + " =====   Warning List  =====\n" +
                                 " 2024/03/05 07:08:09" + "   要素数 : "_sj + "3\n" +
                                 "Print no : \t1\n"
                                 "        NO\t            Message \t\n"
                                 "         1\tfirst\t\n"
                                 "         2\tsecond\t\n"
                                 "         3\tthird\t\n");
}

// The hidden "b" is neither printed nor numbered, and "c" prints "a" as its previous record. The
// pass's extra text follows the print number. The list asks each record with selector 1, whatever
// the pass holds.
TEST_F(ListPrintTest, HiddenRecordsAreSkippedAndNotNumbered) {
    T_List_Save<Test_record> wkl_list;
    wkl_list.Add_T(Test_record("a"));
    wkl_list.Add_T(Test_record("b", true));
    wkl_list.Add_T(Test_record("c"));
    Print_pass wkl_pass;
    wkl_pass.m_select = 6;  // arrays only: a list always asks with 1
    wkl_pass.m_sw_extra = true;
    wkl_pass.m_text_extra = "DUMMY";
    std::ostringstream wkl_out;
    wkl_list.Print1(wkl_out, 2, "\t", wkl_pass);
    EXPECT_EQ(Test_record::ms_select_seen, 1);
    // An empty title still gives 100 spaces.
    EXPECT_EQ(wkl_out.str(), std::string(100, ' ') + "\n" + " 2024/03/05 07:08:09" + "   要素数 : "_sj +
                                 "3\n" +
                                 "Print no : \t2\tDUMMY\n"
                                 "        NO\ttext\tprev\tm_cnt_add\t\n"
                                 "         1\ta\t-\t1\t\n"
                                 "         2\tc\ta\t1\t\n");
}

// An empty list prints its frame, then its title again with no line end after it.
TEST_F(ListPrintTest, EmptyListRepeatsItsTitle) {
    T_List_Save<Class_CString> wkl_list;
    wkl_list.m_name_list = "T";
    std::ostringstream wkl_out;
    wkl_list.Print1(wkl_out, 1, "\t");
    EXPECT_EQ(wkl_out.str(), std::string(99, ' ') + "T\n" + " 2024/03/05 07:08:09" + "   要素数 : "_sj +
                                 "0\n" +
                                 "Print no : \t1\n"
                                 "        NO\t            Message \t\n"
                                 "T");
}

// Function 101 joins the records in formula form: each quoted, its number in five columns, its
// text in "<>", joined by &char(10)&. Called with only a pass, function 2 prints the numbered rows
// without the frame. Function 102 prints each record's own columns with "/" and no numbers.
TEST_F(ListPrintTest, ElementFormJoinsFormulaEntriesOrNumbersLines) {
    T_List_Save<Int5_CString> wkl_list;
    const std::pair<int, const char*> wkl_entries[] = {{1, "a"}, {22, "bb"}, {333, "語"}};
    for (const auto& [wkl_int, wkl_text] : wkl_entries) {
        Int5_CString wkl_record;
        wkl_record.m_int_1 = wkl_int;
        wkl_record.m_CString = Utf8_to_cp932(wkl_text);
        wkl_list.Add_T(wkl_record);
    }
    std::ostringstream wkl_formula;
    EXPECT_EQ(wkl_list.Print1(wkl_formula, 101, Print_pass()), 1);
    EXPECT_EQ(wkl_formula.str(), "\"    1<a>\"&char(10)&\"   22<bb>\"&char(10)&\"  333<" + "語"_sj + ">\"");

    T_List_Save<Test_record> wkl_records;
    wkl_records.Add_T(Test_record("a"));
    wkl_records.Add_T(Test_record("b", true));
    wkl_records.Add_T(Test_record("c"));
    std::ostringstream wkl_lines;
    wkl_records.Print1(wkl_lines, 2, Print_pass());
    EXPECT_EQ(wkl_lines.str(), "         1\ta\t-\t1\t\n         2\tc\ta\t1\t\n");
    std::ostringstream wkl_run;
    wkl_records.Print1(wkl_run, 102, Print_pass());
    EXPECT_EQ(wkl_run.str(), "a/-/c/a/");
}

// Function 5 is refused with a report naming T_List<class Int5_CString>::Print1 and the function
// number.
TEST(ListPrintDeathTest, ElementFormRefusesOtherFunctions) {
    T_List_Save<Int5_CString> wkl_list;
    std::ostringstream wkl_out;
    EXPECT_EXIT(wkl_list.Print1(wkl_out, 5, Print_pass()), ::testing::ExitedWithCode(2),
                ContainsRegex("Function : T_List<class Int5_CString>::Print1  \nLine : [0-9]+  \n"
                              "  List Print1 function no エラー    \n lk_2_function_pass : 5 \n"));
}

}  // namespace
}  // namespace tavrik
