/*
 * Tests writing, reading and checking the dictionary file against a byte layout built by hand.
 * Tiny_pieces spells a small dictionary out as named pieces, so each damage case can replace or
 * cut exactly one piece; Join, Tiny_until and Tiny_with put the pieces back together. Run_state
 * groups the tables, history and document list of one run, with a Dictionary_parts that refers to
 * them. Fill_tiny builds the same content through the table API, so writing it must give the
 * hand-made bytes, and reading those bytes must rebuild the tables, links and maps. Death tests
 * expect exit code 2 and a report naming the file and the faulty field.
 */
#include "engine/output/dictionary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/bind/frequencies.h"
#include "engine/model/defines.h"
#include "foundation/run_log.h"
#include "platform/code_page.h"
#include "support/record_bytes.h"
#include "support/run_world.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

using ::testing::AllOf;
using testing::Bytes;
using ::testing::ExitedWithCode;
using ::testing::HasSubstr;
using testing::Int;
using testing::Text;

// Little-endian UTF-16 unit: u'A' (0x41) becomes the bytes 0x41 then 0x00.
std::string Wchar(char16_t lk_unit) {
    return Bytes({lk_unit & 0xFF, lk_unit >> 8});
}

// A class header: the class name as text, followed by its version as an int.
std::string Header(const std::string& lk_name_class, int lk_version) {
    return Text(lk_name_class) + Int(lk_version);
}

// The word part with empty containing list and no document pairs.
std::string Word_part(int lk_no_key, int lk_cnt_add, int lk_cnt_used, int lk_attribute) {
    // Eight ints: key, the two counts, a zero, the attribute and three zeros; the AB piece spells
    // the same layout out after its three part ints, with frequencies 2 and 4 in the last two
    // places.
    return Int(lk_no_key) + Int(lk_cnt_add) + Int(lk_cnt_used) + Int(0) + Int(lk_attribute) + Int(0) +
           Int(0) + Int(0);
}

// The tables, history and document record one run owns, with the limits a read sizes the tables by.
struct Run_state {
    // m_parts is declared last, so the three members it is built from exist before it is
    // constructed.
    Run_state(int lk_limit_1, int lk_limit_2, int lk_limit_kugiri)
        : m_parts{m_tables, m_list_history, m_file_bunsyou, lk_limit_1, lk_limit_2, lk_limit_kugiri} {}

    Word_tables m_tables;
    T_List_Save<class_History> m_list_history;
    class_file_bunsyou m_file_bunsyou;
    Dictionary_parts m_parts;
};

// A tiny dictionary as the layout gives it, piece by piece, so that a case can damage one named piece:
// characters A (twice in document 0) and B (once in document 1000), the string AB bound from them (this
// run 2, cumulative 5, independent 2 and 4), no between-delimiters word, no history, one text document.
std::vector<std::pair<std::string, std::string>> Tiny_pieces() {
    // File order: the controller header, then each table as a count, class header and slots, where
    // each count includes slot 0, the placeholder (N1 3 = placeholder, A, B; N2 2 = placeholder,
    // AB; N3 1 = placeholder only). Then the history count and the document list follow.
    return {
        {"control header", Header("class No_Char_Control", 1)},
        {"N1", Int(3)},
        {"Link_1_Word header", Header("class Link_1_Word", 2)},
        {"placeholder 1", Wchar(0) + Word_part(INT_MIN, 1, 0, 0)},
        {"A", Wchar(u'A') + Int(-1) + Int(2) + Int(7) + Int(0) + Int(0) + Int(1)},
        {"Int_pair header", Header("class Int_pair", 1)},
        {"A pair", Int(0) + Int(2) + Int(3) + Int(0) + Int(0) + Int(0)},
        {"B", Wchar(u'B') + Int(-2) + Int(1) + Int(1) + Int(0) + Int(0) + Int(1)},
        {"B pair", Int(1000) + Int(1) + Int(2) + Int(0) + Int(0) + Int(0)},
        {"N2", Int(2)},
        {"Link_2_Word header", Header("class Link_2_Word", 3)},
        {"placeholder 2", Int(0) + Int(0) + Int(0) + Word_part(0, 1, 0, 0)},
        {"AB", Int(-1) + Int(-2) + Int(2) + Int(1) + Int(2) + Int(5) + Int(0) + Int(DEFINE_bit24_Bound) +
                   Int(0) + Int(2) + Int(4)},
        {"N3", Int(1)},
        {"placeholder 3", Int(0) + Int(0) + Int(0) + Word_part(0, 1, 0, 0)},
        {"NH", Int(0)},
        {"documents", Header("class class_file_bunsyou", 1) + Int(2) + Text("a.txt") + Text("b.txt") +
                          Int(2) + Int(2) + Int(2)},
    };
}

// Concatenates the piece bytes in order, dropping the names.
std::string Join(const std::vector<std::pair<std::string, std::string>>& lk_pieces) {
    std::string wkl_out;
    for (const auto& wkl_piece : lk_pieces) wkl_out += wkl_piece.second;
    return wkl_out;
}

// The tiny dictionary up to and including one piece.
std::string Tiny_until(const std::string& lk_name) {
    // An unknown name yields the whole dictionary, because the loop never breaks.
    std::string wkl_out;
    for (const auto& wkl_piece : Tiny_pieces()) {
        wkl_out += wkl_piece.second;
        if (wkl_piece.first == lk_name) break;
    }
    return wkl_out;
}

// The tiny dictionary with one piece replaced.
std::string Tiny_with(const std::string& lk_name, const std::string& lk_bytes) {
    // An unknown name leaves every piece unchanged.
    auto wkl_pieces = Tiny_pieces();
    for (auto& wkl_piece : wkl_pieces) {
        if (wkl_piece.first == lk_name) wkl_piece.second = lk_bytes;
    }
    return Join(wkl_pieces);
}

class DictionaryTest : public testing::Console_run_world {
protected:
    // The names in the working folder.
    std::vector<std::string> Files() const {
        std::vector<std::string> wkl_names;
        // Lists the working folder, so tests can assert that no extra or temporary file was left
        // behind.
        for (const auto& wkl_entry : std::filesystem::directory_iterator(m_folder.Path())) {
            const std::string wkl_name = wkl_entry.path().filename().string();
            // rfind at position 0 is a prefix test; files starting with Log101 are skipped because
            // every run writes its log.
            if (wkl_name.rfind("Log101", 0) != 0) wkl_names.push_back(wkl_name);
        }
        // Directory iteration order is unspecified, so names are sorted before comparison.
        std::sort(wkl_names.begin(), wkl_names.end());
        return wkl_names;
    }
};

// The tiny dictionary's tables, made the way a run makes them.
void Fill_tiny(Run_state& lk_state) {
    Word_tables& wkl_tables = lk_state.m_tables;
    // Every table gets capacity 10 and its placeholder slot.
    wkl_tables.Create_empty_tables(10, 10, 10);
    wkl_tables.Set_no_key(u'A', 0);
    // The second A in document 0 gives A the this-run count 2 and a document pair with 2
    // occurrences.
    wkl_tables.Set_no_key(u'A', 0);
    // A received its key first, so it is -1; B is -2 and is counted in document 1000.
    wkl_tables.Set_no_key(u'B', 1000);
    wkl_tables.Return_p_word(-1)->m_cnt_used = 7;
    wkl_tables.Return_p_word(-2)->m_cnt_used = 1;
    // A string-table entry of length 2 made from A (left) and B (right); the reading test finds it
    // at key 1.
    const int wkl_no_key = wkl_tables.Make_Link_2_Word__map_2int(-1, -2, Word_tables::kTable_string, 2, 0);
    Link_Word_Basis& wkl_ab = *wkl_tables.Return_p_word(wkl_no_key);
    wkl_ab.m_cnt_used = 5;
    wkl_ab.m_attribute_word = DEFINE_bit24_Bound;
    wkl_ab.m_hindo_konkai_2 = 2;
    wkl_ab.m_hindo_ruikei_2 = 4;
    // Two text documents give the document list the two names the piece records.
    lk_state.m_file_bunsyou.Add_file("a.txt", kKind_text);
    lk_state.m_file_bunsyou.Add_file("b.txt", kKind_text);
}

TEST_F(DictionaryTest, TinyDictionaryHasTheLayoutBytes) {
    Run_state wkl_state(10, 10, 10);
    Fill_tiny(wkl_state);
    Write_dictionary("dic.dat", wkl_state.m_parts);
    // The pairs' use counters: one for the first occurrence's Add_Not_Dupli, one for the copy into the slot,
    // one more for A's second occurrence.
    EXPECT_EQ(m_folder.Read("dic.dat"), Join(Tiny_pieces()));
    EXPECT_EQ(Files(), std::vector<std::string>{"dic.dat"});
}

TEST_F(DictionaryTest, ReadingHandMadeBytesRebuildsTablesLinksAndMaps) {
    m_folder.Write("dic.dat", Join(Tiny_pieces()));
    // Limits that differ per table make the capacity rule visible: 10/2+3 = 8, 7/2+2 = 5, 0/2+1 =
    // 1 (the entries read include the placeholder).
    Run_state wkl_state(10, 7, 0);
    // Only IN/OUT mode reads the file; the other modes are covered by
    // OtherModesCreateEmptyTablesWithPlaceholders.
    Set_dictionary_map(kDictionary_in_out, "dic.dat", wkl_state.m_parts);
    const Word_tables& wkl_tables = wkl_state.m_tables;

    // Capacity: half the main-screen limit beyond the entries read.
    EXPECT_EQ(wkl_tables.m_p_table_Link_1_Word->m_limit_array, 10 / 2 + 3);
    EXPECT_EQ(wkl_tables.m_p_table_Link_2_Word->m_limit_array, 7 / 2 + 2);
    EXPECT_EQ(wkl_tables.m_p_table_Link_2_Word_Kugirimojikan->m_limit_array, 0 / 2 + 1);
    EXPECT_EQ(wkl_tables.m_p_table_Link_1_Word->m_name_array, "Link_1_Word Array");
    EXPECT_EQ(wkl_tables.m_p_table_Link_2_Word->m_text_array,
              " Main画面の　文字列Table limitを増加してください"_sj);
    EXPECT_EQ(wkl_tables.m_p_table_Link_1_Word->m_cnt_element, 3);
    const std::string wkl_log = m_folder.Read("Log101.txt");
    EXPECT_THAT(wkl_log, HasSubstr(" Link_1_Word Table Limit 要素数　 = 8"_sj));
    EXPECT_THAT(wkl_log, HasSubstr(" Link_2_Word (区切文字間文字列) Table Limit 要素数　 = 1"_sj));

    // Slot 0 holds the placeholder, so A is in slot 1.
    const Link_1_Word& wkl_a = (*wkl_tables.m_p_table_Link_1_Word)[1];
    EXPECT_EQ(wkl_a.m_WCHAR, u'A');
    EXPECT_EQ(wkl_a.m_cnt_add, 2u);
    EXPECT_EQ(wkl_a.m_cnt_used, 7u);
    // Stored 3; one for the Add_T of the record read, one for the copy into the slot.
    ASSERT_EQ(wkl_a.m_T_list_no_file_bunsyou.size(), 1);
    EXPECT_EQ(wkl_a.m_T_list_no_file_bunsyou[0].m_int_2, 2);
    EXPECT_EQ(wkl_a.m_T_list_no_file_bunsyou[0].m_cnt_add, 5u);

    const Link_2_Word& wkl_ab = (*wkl_tables.m_p_table_Link_2_Word)[1];
    EXPECT_EQ(wkl_ab.m_T_len_key, 2);
    EXPECT_EQ(wkl_ab.m_hindo_ruikei_2, 4);
    EXPECT_NE(wkl_ab.m_attribute_word & DEFINE_bit24_Bound, 0);
    // Links and maps are not stored: rebuilt. The right part is a character, so only the left one links.
    EXPECT_THAT(std::vector<int>(wkl_tables.Refer_to(wkl_a.m_no_key).begin(),
                                 wkl_tables.Refer_to(wkl_a.m_no_key).end()),
                ::testing::ElementsAre(1));
    // B is only ever a right part, so nothing refers to it.
    EXPECT_TRUE(wkl_tables.Refer_to((*wkl_tables.m_p_table_Link_1_Word)[2].m_no_key).empty());
    EXPECT_EQ(wkl_tables.m_map_no_key_wchar.Find(u'B'), -2);
    // Only A and B are mapped; the placeholder's zero character is not.
    EXPECT_EQ(wkl_tables.m_map_no_key_wchar.size(), 2);
    EXPECT_EQ(wkl_tables.Find_bound(-1, -2), 1);
    EXPECT_EQ(wkl_tables.Return_no_word_from_text(u"AB"), 1);
    EXPECT_EQ(wkl_state.m_file_bunsyou.m_vector_name_file, (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(wkl_state.m_list_history.m_cnt_element, 0);
}

TEST_F(DictionaryTest, RoundTripKeepsEveryStoredValue) {
    // Capacity 20 leaves room for the extra between-delimiters word.
    Run_state wkl_first(20, 20, 20);
    Fill_tiny(wkl_first);
    Word_tables& wkl_tables = wkl_first.m_tables;
    // A between-delimiters word of AB and A, a containing list, and two history records.
    const int wkl_no_kugiri = wkl_tables.Make_Link_2_Word__map_2int(1, -1, Word_tables::kTable_kugiri, 1, 0);
    wkl_tables.Return_p_word(-2)->Edit_lists().m_T_list_no_word_ganyu.Add_once(1);
    // B's containing list gets both the string and the between-delimiters word, so a list of two
    // is round-tripped.
    wkl_tables.Return_p_word(-2)->Edit_lists().m_T_list_no_word_ganyu.Add_once(-100001);
    for (const char* wkl_name : {"first.txt", "second"}) {
        class_History wkl_history;
        wkl_history.m_vector_name_file_bunsyou = {wkl_name, "x.txt"};
        wkl_history.m_date_time = "2026/12/13 00:00:00";
        // A nonzero total and distinct file names let the read prove every history field survives.
        wkl_history.m_table_total[3] = 9;
        wkl_history.m_suffix_select = "txt";
        wkl_first.m_list_history.Add_T(wkl_history);
    }
    Write_dictionary("dic1.dat", wkl_first.m_parts);

    Run_state wkl_second(20, 20, 20);
    Set_dictionary_map(kDictionary_in_out, "dic1.dat", wkl_second.m_parts);
    Word_tables& wkl_read = wkl_second.m_tables;
    EXPECT_EQ(wkl_no_kugiri, -100001);
    EXPECT_EQ(wkl_read.Find_run(1, -1), -100001);
    EXPECT_EQ(wkl_read.Return_p_entry(-100001)->m_cnt_add, 1u);
    EXPECT_EQ(wkl_read.Return_p_word(-2)->Lists().m_T_list_no_word_ganyu.size(), 2);
    ASSERT_EQ(wkl_second.m_list_history.m_cnt_element, 2);
    EXPECT_EQ((*wkl_second.m_list_history.begin())->m_vector_name_file_bunsyou[0], "first.txt");

    // Reading counts two uses on each pair (the Add_T and the slot copy); taken back, the second write
    // gives the first file's bytes.
    for (const int wkl_no_key : {-1, -2}) {
        Document_pairs& wkl_pairs = wkl_read.Return_p_word(wkl_no_key)->m_T_list_no_file_bunsyou;
        for (const Document_pair& wkl_pair : wkl_pairs) {
            // Each tiny word has one document pair, so element 0 of the first run's list is the
            // matching original.
            const Document_pair wkl_before =
                wkl_tables.Return_p_word(wkl_no_key)->m_T_list_no_file_bunsyou[0];
            EXPECT_EQ(wkl_pair.m_cnt_add, wkl_before.m_cnt_add + 2);
        }
        // Removing the two uses the read added restores the written counters, so the second file
        // must equal the first byte for byte.
        wkl_pairs.Lower_use_counters(2);
    }
    Write_dictionary("dic2.dat", wkl_second.m_parts);
    EXPECT_EQ(m_folder.Read("dic2.dat"), m_folder.Read("dic1.dat"));
}

TEST_F(DictionaryTest, CumulativeCountsAddUpOverRuns) {
    // Run 1 in OUT mode: "xy" read once; run 2 in IN/OUT mode on its dictionary: "yx".
    Run_state wkl_first(10, 10, 10);
    // OUT mode with an empty name reads nothing and starts from empty tables.
    Set_dictionary_map(kDictionary_out, "", wkl_first.m_parts);
    // The literal's terminating zero is part of the array and is skipped.
    for (const char16_t wkl_char : u"xy") {
        if (wkl_char != 0) wkl_first.m_tables.Set_no_key(wkl_char, 0);
    }
    wkl_first.m_file_bunsyou.Add_file("a.txt", kKind_text);
    // Adds this run's counts into the cumulative ones before writing.
    Add_hindo_ruikei(wkl_first.m_tables);
    Write_dictionary("dic1.dat", wkl_first.m_parts);

    Run_state wkl_second(10, 10, 10);
    Set_dictionary_map(kDictionary_in_out, "dic1.dat", wkl_second.m_parts);
    // Clears the this-run counts carried in from the dictionary, so only run 2's occurrences add.
    Reset_hindo_konkai(wkl_second.m_tables);
    // x twice and y once in document 1000: x gets this-run count 2 and cumulative 1+2, y gets
    // cumulative 1+1, and x gains a second document pair.
    for (const char16_t wkl_char : u"yxx") {
        if (wkl_char != 0) wkl_second.m_tables.Set_no_key(wkl_char, 1000);
    }
    Add_hindo_ruikei(wkl_second.m_tables);
    // Keys stay: x was -1 and y -2 in both runs.
    const Word_tables& wkl_tables = wkl_second.m_tables;
    EXPECT_EQ(wkl_tables.m_map_no_key_wchar.Find(u'x'), -1);
    EXPECT_EQ(wkl_tables.m_map_no_key_wchar.Find(u'y'), -2);
    EXPECT_EQ(wkl_tables.Return_p_word(-1)->m_cnt_add, 2u);
    EXPECT_EQ(wkl_tables.Return_p_word(-1)->m_cnt_used, 1u + 2u);
    EXPECT_EQ(wkl_tables.Return_p_word(-2)->m_cnt_used, 1u + 1u);
    EXPECT_EQ(wkl_tables.Return_p_word(-1)->m_T_list_no_file_bunsyou.size(), 2);
    // Placeholder, x and y: reading the dictionary again added no slots.
    EXPECT_EQ(wkl_tables.m_p_table_Link_1_Word->m_cnt_element, 3);
}

TEST_F(DictionaryTest, OtherModesCreateEmptyTablesWithPlaceholders) {
    // In both modes the limits are used as given, and the string table holds only its placeholder.
    for (const int wkl_mode : {kDictionary_out, kDictionary_none}) {
        Run_state wkl_state(10, 20, 30);
        // Not read in these modes, though it is there.
        m_folder.Write("dic.dat", "junk");
        Set_dictionary_map(wkl_mode, "dic.dat", wkl_state.m_parts);
        EXPECT_EQ(wkl_state.m_tables.m_p_table_Link_1_Word->m_limit_array, 10) << wkl_mode;
        EXPECT_EQ(wkl_state.m_tables.m_p_table_Link_2_Word_Kugirimojikan->m_limit_array, 30) << wkl_mode;
        EXPECT_EQ(wkl_state.m_tables.m_p_table_Link_2_Word->m_cnt_element, 1) << wkl_mode;
    }
}

// Each case rewrites dic.dat and expects exit code 2 with a message saying damaged or truncated,
// naming the file and giving the case's field report.
TEST_F(DictionaryTest, DamagedDictionaryIsAReportNamingFileAndField) {
    const std::string wkl_tiny = Join(Tiny_pieces());
    const struct {
        const char* m_case;
        std::string m_bytes;
        std::string m_report;
    } wkl_cases[] = {
        {"count beyond the file", Tiny_with("N1", Int(0x7FFFFFFF)),
         "Link_1_Word m_cnt_element : count 2147483647"},
        {"no placeholder", Tiny_with("N1", Int(0)), "Link_1_Word m_cnt_element : count 0"},
        {"negative string count", Tiny_with("N2", Int(-1)), "Link_2_Word m_cnt_element : count -1"},
        {"pair count beyond the file",
         Tiny_with("B", Wchar(u'B') + Int(-2) + Int(1) + Int(1) + Int(0) + Int(0) + Int(100000)),
         "m_T_list_no_file_bunsyou.size() : count 100000"},
        {"containing-list count beyond the file",
         Tiny_with("B", Wchar(u'B') + Int(-2) + Int(1) + Int(1) + Int(1000)),
         "m_T_list_no_word_ganyu.size()"},
        {"history count beyond the file", Tiny_with("NH", Int(5)), "class_History count : count 5"},
        {"cut inside the last record", Tiny_until("AB").substr(0, Tiny_until("AB").size() - 2),
         "m_hindo_ruikei_2 : 4 bytes needed, 2 left"},
        {"cut before the last table", Tiny_until("N3"),
         "Link_2_Word (kugiri) m_cnt_element : count 1, 0 bytes left"},
        {"cut in the documents", wkl_tiny.substr(0, wkl_tiny.size() - 1),
         "m_vector_kind_file : 4 bytes needed"},
        {"slot with another key",
         Tiny_with("B", Wchar(u'B') + Int(-5) + Int(1) + Int(1) + Int(0) + Int(0) + Int(1)),
         "Link_1_Word Array slot 2 m_no_key : -5"},
        {"part beyond the table",
         Tiny_with("AB", Int(-1) + Int(-3) + Int(2) + Word_part(1, 2, 5, DEFINE_bit24_Bound)),
         "Link_2_Word Array slot 1 m_no_word_right : -3"},
        {"part naming itself",
         Tiny_with("AB", Int(1) + Int(-2) + Int(2) + Word_part(1, 2, 5, DEFINE_bit24_Bound)),
         "Link_2_Word Array slot 1 m_no_word_left : 1"},
        {"string built on a between-delimiters word",
         Tiny_with("AB", Int(-1) + Int(-100000) + Int(2) + Word_part(1, 2, 5, DEFINE_bit24_Bound)),
         "Link_2_Word Array slot 1 m_no_word_right : -100000"},
        // The rebuild of the links followed the placeholder's parts to a slot past the table.
        {"placeholder with parts",
         Tiny_with("placeholder 2", Int(-1) + Int(5000) + Int(0) + Word_part(0, 1, 0, 0)),
         "Link_2_Word Array slot 0 m_no_word_left : -1"},
        {"word without a left part",
         Tiny_with("AB", Int(0) + Int(-2) + Int(2) + Word_part(1, 2, 5, DEFINE_bit24_Bound)),
         "Link_2_Word Array slot 1 m_no_word_left : 0"},
        {"length other than its parts'",
         Tiny_with("AB", Int(-1) + Int(-2) + Int(3) + Word_part(1, 2, 5, DEFINE_bit24_Bound)),
         "Link_2_Word Array slot 1 m_T_len_key : 3"},
        {"document beyond the list",
         Tiny_with("B pair", Int(2000) + Int(1) + Int(2) + Int(0) + Int(0) + Int(0)),
         "Link_1_Word Array slot 2 m_T_list_no_file_bunsyou document : 2000 (documents : 2)"},
        // A run has neither; no run of words written ever gave one.
        {"run with containing keys",
         Tiny_with("placeholder 3", Int(0) + Int(0) + Int(0) + Int(0) + Int(1) + Int(0) + Int(1) + Int(-1)),
         "m_T_list_no_word_ganyu.size() of a run of words : 1"},
        {"run with an exclusive frequency",
         Tiny_with("placeholder 3", Int(0) + Int(0) + Int(0) + Int(0) + Int(1) + Int(0) + Int(0) + Int(0) +
                                        Int(0) + Int(0) + Int(3)),
         "m_hindo_ruikei_2 of a run of words : 3"},
        {"another first class", Tiny_with("control header", Header("class Link_1_Word", 1)),
         "class header \"class No_Char_Control\" (name) : class Link_1_Word"},
        {"bytes after the last record", wkl_tiny + "\r\n",
         "class_file_bunsyou : 2 bytes after the last record"},
        {"document pair's use counter at its limit",
         Tiny_with("A pair", Int(0) + Int(2) + Int(0xFFFFFFFF) + Int(0) + Int(0) + Int(0)),
         "m_T_list_no_file_bunsyou m_cnt_add : 4294967295"},
        {"containing key of no word",
         Tiny_with("B", Wchar(u'B') + Int(-2) + Int(1) + Int(1) + Int(1) + Int(99) + Int(0) + Int(1)),
         "Link_1_Word Array slot 2 m_T_list_no_word_ganyu : 99"},
    };
    // Streaming the case name labels whichever case fails.
    for (const auto& wkl_case : wkl_cases) {
        m_folder.Write("dic.dat", wkl_case.m_bytes);
        EXPECT_EXIT(
            {
                Run_state wkl_state(10, 10, 10);
                Set_dictionary_map(kDictionary_in_out, "dic.dat", wkl_state.m_parts);
            },
            ExitedWithCode(2),
            AllOf(HasSubstr("damaged or truncated"), HasSubstr("dic.dat"), HasSubstr(wkl_case.m_report)))
            << wkl_case.m_case;
    }
}

// Wrong class versions end the run with their own reports instead of the damage report.
TEST_F(DictionaryTest, OtherVersionsAndClassesAreReported) {
    // Reports reach stderr as UTF-8.
    const std::string wkl_old =
        "DictionaryのVersionは、3のみ対応。再度Dictionaryを作成してくだとさい。　現在のDictionaryの "
        "Versionは: ";
    const struct {
        const char* m_case;
        std::string m_bytes;
        std::string m_report;
    } wkl_cases[] = {
        {"controller version 2", Tiny_with("control header", Header("class No_Char_Control", 2)),
         " Character_No Read_Write wkl_version_io_work エラー    \n wkl_version_io_work : 2 \n"},
        {"character version 1", Tiny_with("Link_1_Word header", Header("class Link_1_Word", 1)),
         wkl_old + "\n lk_1_no_version : 1 \n"},
        {"character version 3", Tiny_with("Link_1_Word header", Header("class Link_1_Word", 3)),
         " Link_1_Word Read_Write wkl_version_io_work no エラー    \n wkl_version_io_work : 3 \n"},
        {"string version 2", Tiny_with("Link_2_Word header", Header("class Link_2_Word", 2)),
         wkl_old + "\n lk_1_no_version : 2 \n"},
        {"string version 1", Tiny_with("Link_2_Word header", Header("class Link_2_Word", 1)),
         wkl_old + "\n lk_1_no_version : 1 \n"},
        {"string version 4", Tiny_with("Link_2_Word header", Header("class Link_2_Word", 4)),
         " Link_2_Word Read_Write wkl_version_io_work no エラー    \n wkl_version_io_work : 4 \n"},
        {"pair version 2", Tiny_with("Int_pair header", Header("class Int_pair", 2)),
         " Int_pair Read_Write m_version_io_work エラー    \n wkl_version_io_work : 2 \n"},
    };
    for (const auto& wkl_case : wkl_cases) {
        m_folder.Write("dic.dat", wkl_case.m_bytes);
        EXPECT_EXIT(
            {
                Run_state wkl_state(10, 10, 10);
                Set_dictionary_map(kDictionary_in_out, "dic.dat", wkl_state.m_parts);
            },
            ExitedWithCode(2), HasSubstr(wkl_case.m_report))
            << wkl_case.m_case;
    }
}

// A failed write must leave the earlier dictionary's bytes in place and no other file in the
// folder.
TEST_F(DictionaryTest, FailedWriteLeavesTheEarlierDictionary) {
    Run_state wkl_state(10, 10, 10);
    Fill_tiny(wkl_state);
    Write_dictionary("dic.dat", wkl_state.m_parts);
    const std::string wkl_before = m_folder.Read("dic.dat");
    // A history text too long for the file breaks the write after the three tables went out.
    class_History wkl_history;
    // 65536 characters is one more than the 65535-byte limit named in the expected message.
    wkl_history.m_name_file_kugiri = std::string(65536, 'x');
    wkl_state.m_list_history.Add_T(wkl_history);
    EXPECT_EXIT(Write_dictionary("dic.dat", wkl_state.m_parts), ExitedWithCode(2),
                HasSubstr("出力データサイズ　> 65535　エラー"));
    EXPECT_EQ(m_folder.Read("dic.dat"), wkl_before);
    EXPECT_EQ(Files(), std::vector<std::string>{"dic.dat"});
}

TEST_F(DictionaryTest, WordWithoutThisRunsFrequencySurvivesTheNextRun) {
    // A word of the dictionary that did not occur in the run that wrote it was stored with frequency 0;
    // its slot then counts as unused, yet the next dictionary must still hold every slot.
    Run_state wkl_state(10, 10, 10);
    Fill_tiny(wkl_state);
    // A's this-run count of 0 is written as its stored frequency.
    wkl_state.m_tables.Return_p_word(-1)->m_cnt_add = 0;
    Write_dictionary("first.dat", wkl_state.m_parts);

    Run_state wkl_second(10, 10, 10);
    Read_dictionary("first.dat", wkl_second.m_parts);
    // The slot count after the first read; the third read must see the same number, so no slot was
    // dropped on the second write.
    const int wkl_slots = wkl_second.m_tables.m_p_table_Link_1_Word->m_index_last;
    Write_dictionary("second.dat", wkl_second.m_parts);

    Run_state wkl_third(10, 10, 10);
    Read_dictionary("second.dat", wkl_third.m_parts);
    EXPECT_EQ(wkl_third.m_tables.m_p_table_Link_1_Word->m_index_last, wkl_slots);
    // A's character still maps to key -1 after two write and read cycles.
    EXPECT_EQ(wkl_third.m_tables.m_map_no_key_wchar.Find(
                  static_cast<const Link_1_Word*>(wkl_third.m_tables.Return_p_word(-1))->m_WCHAR),
              -1);
}

}  // namespace
}  // namespace tavrik
