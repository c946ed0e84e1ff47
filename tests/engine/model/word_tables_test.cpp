/*
 * Tests the word tables, which hold three arrays: single characters under negative keys, bound
 * words under positive keys, and between-delimiters runs under keys below -100000, each with a
 * placeholder in slot 0. The helpers build words as the bind does, issuing character keys with
 * Set_no_key and joining a left word to a right character with Make_Link_2_Word__map_2int. The
 * fixture installs a platform whose scripted dialogs record every message, so a full table's
 * report can be read back from m_dialogs.m_shown, even for tables made inside a test. The tests
 * cover key issuing and counting, capacity, key-to-slot naming, text rebuilt from parts in each
 * mode, frequency lowering, lazily occupied memory, and the exits with code 2 on keys that name no
 * word.
 */
#include "engine/model/word_tables.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <string>

#include "engine/model/defines.h"
#include "platform/code_page.h"
#include "platform/platform.h"

namespace tavrik {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;

// The hint each table keeps for its full-table message; the tables hold it in code page 932, so
// the tests compare against Utf8_to_cp932 of these.
const std::string kHint_1 = " Main画面の　文字 テーブル上限値 を増加してください";
const std::string kHint_2 = " Main画面の　文字列 テーブル上限値 を増加してください";
const std::string kHint_2_kugiri = " Main画面の　文字列(区切り文字間) テーブル上限値 を増加してください";

// Adds the word (lk_left, lk_right) as the bind does, to the string table (kind 1) or the
// between-delimiters table (2).
int Add_bound_word(Word_tables& lk_tables, int lk_left, int lk_right, int lk_kind = 1) {
    // The fourth argument is the count the new word starts with; the answer is the new word's key,
    // or 0 when its table is full.
    return lk_tables.Make_Link_2_Word__map_2int(lk_left, lk_right, lk_kind, 1, DEFINE_bit24_Bound);
}

// A word bound left to right from the characters of lk_text: ((ab)c)d...
int Add_text_word(Word_tables& lk_tables, std::u16string_view lk_text) {
    // The text must not be empty, since its first character is read unchecked; each character is
    // counted for document 0.
    int wkl_no_key = lk_tables.Set_no_key(lk_text[0], 0);
    for (std::size_t wkl_i = 1; wkl_i < lk_text.size(); ++wkl_i) {
        // The word so far becomes the left part and the next character the right part, so "abc"
        // adds ab and then (ab)c, and a one-character text answers the character's own key.
        wkl_no_key = Add_bound_word(lk_tables, wkl_no_key, lk_tables.Set_no_key(lk_text[wkl_i], 0));
    }
    return wkl_no_key;
}

class WordTablesTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the launcher and dialogs exist before the
    // platform takes their addresses, and the platform exists before the tables are made in the
    // body with limits 100, 10000 and 20000.
    WordTablesTest() : m_platform({nullptr, nullptr, &m_launcher, &m_dialogs}) {
        m_tables.Create_empty_tables(100, 10000, 20000);
    }

    // Only for positive keys: those name slots of the string table, whose entries are Link_2_Word.
    Link_2_Word& Bound(int lk_no_key) {
        return static_cast<Link_2_Word&>(*m_tables.Return_p_word(lk_no_key));
    }

    Recording_launcher m_launcher;
    Scripted_dialogs m_dialogs;
    Scoped_platform m_platform;
    Word_tables m_tables;
};

TEST_F(WordTablesTest, EmptyTablesHoldOnlyTheirPlaceholders) {
    const T_Array_Save<Link_1_Word>& wkl_table_1 = *m_tables.m_p_table_Link_1_Word;
    EXPECT_EQ(wkl_table_1.m_name_array, "Link_1_Word Array");
    EXPECT_EQ(wkl_table_1.m_limit_array, 100);
    EXPECT_EQ(wkl_table_1.m_text_array, Utf8_to_cp932(kHint_1));
    EXPECT_EQ(wkl_table_1.m_index_last, 0);
    // One element and last index 0: the placeholder counts as an element but is no issued word.
    EXPECT_EQ(wkl_table_1.m_cnt_element, 1);
    // The character placeholder carries INT_MIN, while the bound-word placeholders below carry key
    // 0.
    EXPECT_EQ(wkl_table_1[0].m_no_key, INT_MIN);
    EXPECT_EQ(wkl_table_1[0].m_cnt_add, 1u);
    EXPECT_EQ(wkl_table_1[0].Hantei_print(7), 1);

    const auto Check_bound_table = [&](const auto& lk_table, int lk_limit, const std::string& lk_hint) {
        EXPECT_EQ(lk_table.m_name_array, "Link_2_Word Array");
        EXPECT_EQ(lk_table.m_limit_array, lk_limit);
        EXPECT_EQ(lk_table.m_text_array, Utf8_to_cp932(lk_hint));
        EXPECT_EQ(lk_table.m_index_last, 0);
        EXPECT_EQ(lk_table.m_cnt_element, 1);
        const auto& wkl_placeholder = lk_table[0];
        EXPECT_EQ(wkl_placeholder.m_cnt_add, 1u);
        EXPECT_EQ(wkl_placeholder.m_no_key, 0);
        EXPECT_EQ(wkl_placeholder.m_no_word_left, 0);
        EXPECT_EQ(wkl_placeholder.m_no_word_right, 0);
        EXPECT_EQ(wkl_placeholder.m_T_len_key, 0);
        std::u16string wkl_text;
        m_tables.Return_word_text_wide(wkl_placeholder, 2, wkl_text);
        EXPECT_EQ(wkl_text, u"");
    };
    Check_bound_table(*m_tables.m_p_table_Link_2_Word, 10000, kHint_2);
    Check_bound_table(*m_tables.m_p_table_Link_2_Word_Kugirimojikan, 20000, kHint_2_kugiri);
    // The placeholders are not entered in any lookup map.
    EXPECT_EQ(m_tables.m_map_no_key_wchar.size(), 0);
    EXPECT_EQ(m_tables.m_map_no_key_2int.size(), 0u);
    EXPECT_EQ(m_tables.m_map_no_key_2int_kugiri.size(), 0u);
}

TEST_F(WordTablesTest, SetNoKeyIssuesKeysAndCountsEachDocument) {
    // Character keys go -1, -2, ... in order of first sight; a known character answers its old
    // key.
    EXPECT_EQ(m_tables.Set_no_key(u'日', 0), -1);
    EXPECT_EQ(m_tables.Set_no_key(u'本', 0), -2);
    EXPECT_EQ(m_tables.Set_no_key(u'日', 0), -1);

    const Link_1_Word& wkl_word = (*m_tables.m_p_table_Link_1_Word)[1];
    EXPECT_EQ(wkl_word.m_no_key, -1);
    EXPECT_EQ(wkl_word.m_WCHAR, u'日');
    EXPECT_EQ(wkl_word.m_cnt_add, 2u);
    EXPECT_EQ(wkl_word.m_flg_error, SW_NO_ERROR);
    EXPECT_EQ(wkl_word.m_attribute_word, 0);  // the reader sets the kinds
    ASSERT_EQ(wkl_word.m_T_list_no_file_bunsyou.size(), 1);
    const Document_pair& wkl_pair = wkl_word.m_T_list_no_file_bunsyou[0];
    EXPECT_EQ(wkl_pair.m_int_1, 0);
    EXPECT_EQ(wkl_pair.m_int_2, 2);
    // Added to the new word's list (1), copied into the slot (2), found again for the second occurrence.
    EXPECT_EQ(wkl_pair.m_cnt_add, 3u);

    // Another document gets its own pair; going back to the first finds the first pair again.
    EXPECT_EQ(m_tables.Set_no_key(u'日', 1000), -1);
    EXPECT_EQ(m_tables.Set_no_key(u'日', 0), -1);
    // Each document keeps its own pair, while the word's m_cnt_add counts all four calls across
    // both documents.
    ASSERT_EQ(wkl_word.m_T_list_no_file_bunsyou.size(), 2);
    EXPECT_EQ(wkl_word.m_T_list_no_file_bunsyou[0].m_int_2, 3);
    EXPECT_EQ(wkl_word.m_T_list_no_file_bunsyou[1].m_int_1, 1000);
    EXPECT_EQ(wkl_word.m_T_list_no_file_bunsyou[1].m_int_2, 1);
    EXPECT_EQ(wkl_word.m_T_list_no_file_bunsyou[1].m_cnt_add, 1u);
    EXPECT_EQ(wkl_word.m_cnt_add, 4u);

    EXPECT_EQ(m_tables.m_map_no_key_wchar.Find(u'本'), -2);
    // Three elements: the placeholder and the two characters.
    EXPECT_EQ(m_tables.m_p_table_Link_1_Word->m_cnt_element, 3);
    EXPECT_TRUE(m_dialogs.m_shown.empty());
}

TEST_F(WordTablesTest, CapacityCountsThePlaceholder) {
    Word_tables wkl_tables;
    // A limit of 3 includes the placeholder, so only two characters fit.
    wkl_tables.Create_empty_tables(3, 10000, 10000);
    EXPECT_EQ(wkl_tables.Set_no_key(u'a', 0), -1);
    EXPECT_EQ(wkl_tables.Set_no_key(u'b', 0), -2);
    EXPECT_TRUE(m_dialogs.m_shown.empty());

    // The third character answers 0, shows one message naming the limit and the index it wanted,
    // and leaves the last index at 2.
    EXPECT_EQ(wkl_tables.Set_no_key(u'c', 0), 0);
    ASSERT_EQ(m_dialogs.m_shown.size(), 1u);
    EXPECT_THAT(m_dialogs.m_shown[0].m_text, HasSubstr("\n m_limit_array : 3 \n lk_2_index0 : 3 \n"));
    EXPECT_THAT(m_dialogs.m_shown[0].m_text, EndsWith("\n " + kHint_1));
    EXPECT_EQ(wkl_tables.m_map_no_key_wchar.Find(u'c'), 0);
    EXPECT_EQ(wkl_tables.m_p_table_Link_1_Word->m_index_last, 2);

    // Known characters are still counted in a full table.
    EXPECT_EQ(wkl_tables.Set_no_key(u'a', 0), -1);
    EXPECT_EQ((*wkl_tables.m_p_table_Link_1_Word)[1].m_cnt_add, 2u);
    EXPECT_EQ(m_dialogs.m_shown.size(), 1u);

    // The string tables count their placeholder the same way.
    EXPECT_EQ(Add_bound_word(wkl_tables, -1, -2), 1);
    EXPECT_EQ(wkl_tables.m_p_table_Link_2_Word->m_index_last, 1);
}

TEST_F(WordTablesTest, KeyNamesTableAndSlot) {
    const struct {
        int m_no_key;
        const Link_Entry_Basis* m_p_expected;
    } wkl_cases[] = {
        {5, &(*m_tables.m_p_table_Link_2_Word)[5]},
        {1, &(*m_tables.m_p_table_Link_2_Word)[1]},
        {-5, &(*m_tables.m_p_table_Link_1_Word)[5]},
        {-1, &(*m_tables.m_p_table_Link_1_Word)[1]},
        {-(100000 + 5), &(*m_tables.m_p_table_Link_2_Word_Kugirimojikan)[5]},
        {-(100000 + 1), &(*m_tables.m_p_table_Link_2_Word_Kugirimojikan)[1]},
    };
    // Worked: key 5 names string slot 5, key -5 character slot 5, and key -100005
    // between-delimiters slot 5.
    for (const auto& wkl_case : wkl_cases) {
        EXPECT_EQ(m_tables.Return_p_entry(wkl_case.m_no_key), wkl_case.m_p_expected) << wkl_case.m_no_key;
        // The words' own lookup names the same slots; a run is no word.
        if (wkl_case.m_no_key > -100000) {
            EXPECT_EQ(m_tables.Return_p_word(wkl_case.m_no_key), wkl_case.m_p_expected) << wkl_case.m_no_key;
        }
    }
}

TEST_F(WordTablesTest, TextFindsOnlyWordsBoundFromTheLeft) {
    const int wkl_abc = Add_text_word(m_tables, u"abc");
    const int wkl_ab = Bound(wkl_abc).m_no_word_left;
    // d becomes known as a character but is never bound after ab.
    m_tables.Set_no_key(u'd', 0);

    // The same characters bound as a(bc) only.
    Word_tables wkl_right;
    // Separate tables, so the same characters get keys of their own there.
    wkl_right.Create_empty_tables(10, 100, 100);
    const int wkl_a = wkl_right.Set_no_key(u'a', 0);
    const int wkl_bc = Add_text_word(wkl_right, u"bc");
    Add_bound_word(wkl_right, wkl_a, wkl_bc);

    const struct {
        const Word_tables* m_p_tables;
        std::u16string m_text;
        int m_expected;
    } wkl_cases[] = {
        {&m_tables, u"abc", wkl_abc},
        {&m_tables, u"ab", wkl_ab},
        {&m_tables, u"a", -1},
        {&m_tables, u"", 0},
        {&m_tables, u"bc", 0},   // never bound
        {&m_tables, u"abd", 0},  // d is known, (ab)d is not
        {&m_tables, u"abx", 0},  // x is no word at all
        {&m_tables, u"abcd", 0},
        {&wkl_right, u"abc", 0},  // a(bc): the walk from the left needs ab
                                  // first
        {&wkl_right, u"bc", wkl_bc},
    };
    for (const auto& wkl_case : wkl_cases) {
        // The walk takes the first character's key and then looks up the pair (word so far, next
        // character) at each step, answering 0 as soon as a pair or character is missing; the
        // empty text answers 0.
        EXPECT_EQ(wkl_case.m_p_tables->Return_no_word_from_text(wkl_case.m_text), wkl_case.m_expected)
            << Utf16_to_utf8(wkl_case.m_text) << (wkl_case.m_p_tables == &wkl_right ? " in a(bc)" : "");
    }
}

TEST_F(WordTablesTest, TextModesReplaceControlCharacters) {
    const Link_Word_Basis& wkl_word = *m_tables.Return_p_word(Add_text_word(m_tables, u"a\nb\tc\rd\fe"));
    const struct {
        int m_mode;
        std::u16string m_expected;
    } wkl_cases[] = {
        {0, u"a\nb\tc\rd\fe"},
        {1, u"a b c\rd\fe"},
        {2, u"a\\nb\\tc\\rd\\fe"},
        {3, u"a\nb\tc\rd\fe"},
    };
    for (const auto& wkl_case : wkl_cases) {
        // Filled beforehand to show the call replaces the output rather than appending to it.
        std::u16string wkl_text = u"left over";
        m_tables.Return_word_text_wide(wkl_word, wkl_case.m_mode, wkl_text);
        // Mode 1 turns only line feeds and tabs into blanks, mode 2 writes all four controls as
        // backslash escapes, and modes 0 and 3 leave them as they are.
        EXPECT_EQ(wkl_text, wkl_case.m_expected) << "mode " << wkl_case.m_mode;
    }

    // The narrow form is code page 932; a character it cannot hold becomes "?".
    const Link_Word_Basis& wkl_japanese = *m_tables.Return_p_word(Add_text_word(m_tables, u"日\n本가"));
    std::string wkl_narrow;
    // Mode 2 escapes the line feed before the text goes to code page 932, where the Korean
    // character has no form.
    m_tables.Return_word_text(wkl_japanese, 2, wkl_narrow);
    EXPECT_EQ(wkl_narrow, "日\\n本?"_sj);
    // Key -1 is a, the first character these tables saw, so a single character gives its own text.
    m_tables.Return_word_text(*m_tables.Return_p_word(-1), 1, wkl_narrow);
    EXPECT_EQ(wkl_narrow, "a");
}

TEST_F(WordTablesTest, TextIsKeptOnlyInMode1) {
    const int wkl_abc = Add_text_word(m_tables, u"abc");
    Link_2_Word& wkl_word = Bound(wkl_abc);
    Link_2_Word& wkl_left = Bound(wkl_word.m_no_word_left);

    // Mode 0 builds the text from the parts but keeps it nowhere, neither in the word nor in its
    // left part.
    EXPECT_EQ(wkl_word.Ref_Update_T_wstring(0, m_tables), u"abc");
    EXPECT_TRUE(wkl_word.Ref_T_wstring().empty());
    EXPECT_TRUE(wkl_left.Ref_T_wstring().empty());

    // Mode 1 keeps the text in the word and also in its bound left part ab, which the walk went
    // through.
    EXPECT_EQ(wkl_word.Ref_Update_T_wstring(1, m_tables), u"abc");
    EXPECT_EQ(wkl_word.Ref_T_wstring(), u"abc");
    EXPECT_EQ(wkl_left.Ref_T_wstring(), u"ab");

    // Once kept, the text is answered as kept, without going to the parts.
    wkl_word.Edit_lists().m_T_wstring.Assign(u"kept", 4);
    // A kept text wins in every mode and in Return_word_text_wide as well, even where it differs
    // from the parts.
    EXPECT_EQ(wkl_word.Ref_Update_T_wstring(0, m_tables), u"kept");
    std::u16string wkl_text;
    m_tables.Return_word_text_wide(wkl_word, 0, wkl_text);
    EXPECT_EQ(wkl_text, u"kept");
}

TEST_F(WordTablesTest, SubHindoKonkai2LowersEveryBoundPartOnce) {
    const int wkl_abc = Add_text_word(m_tables, u"abc");
    const int wkl_ab = Bound(wkl_abc).m_no_word_left;
    const int wkl_cd = Add_text_word(m_tables, u"cd");
    // A word whose right part is bound too.
    const int wkl_ab_cd = Add_bound_word(m_tables, wkl_ab, wkl_cd);
    // Keys -1 to -4 are a, b, c and d; the cd word reuses c's key and adds d.
    const int wkl_keys[] = {-1, -2, -3, -4, wkl_ab, wkl_abc, wkl_cd, wkl_ab_cd};
    for (const int wkl_key : wkl_keys) m_tables.Return_p_word(wkl_key)->m_hindo_konkai_2 = 10;

    m_tables.Return_p_word(wkl_abc)->Sub_hindo_konkai_2(m_tables);
    m_tables.Return_p_word(wkl_ab_cd)->Sub_hindo_konkai_2(m_tables);
    // Called on a single character, it changes nothing: -1 stays at 10 below.
    m_tables.Return_p_word(-1)->Sub_hindo_konkai_2(m_tables);

    const struct {
        int m_no_key;
        int m_expected;
    } wkl_cases[] = {
        {wkl_abc, 9}, {wkl_ab, 8}, {wkl_cd, 9}, {wkl_ab_cd, 9}, {-1, 10}, {-2, 10}, {-3, 10}, {-4, 10},
    };
    for (const auto& wkl_case : wkl_cases) {
        EXPECT_EQ(m_tables.Return_p_word(wkl_case.m_no_key)->m_hindo_konkai_2, wkl_case.m_expected)
            << "key " << wkl_case.m_no_key;
    }
}

// Resident memory of this process in kB, from /proc.
long Resident_kb() {
    std::ifstream wkl_status("/proc/self/status");
    std::string wkl_line;
    while (std::getline(wkl_status, wkl_line)) {
        // After the six characters of the tag, stol skips the blanks and stops at the unit, so
        // "VmRSS:   1234 kB" gives 1234; -1 means no such line.
        if (wkl_line.rfind("VmRSS:", 0) == 0) return std::stol(wkl_line.substr(6));
    }
    return -1;
}

TEST_F(WordTablesTest, LargestTablesOccupyMemoryOnlyForTheSlotsInUse) {
    {
        std::ifstream wkl_overcommit("/proc/sys/vm/overcommit_memory");
        int wkl_mode = 0;
        wkl_overcommit >> wkl_mode;
        // Strict accounting commits reserved address space too: there the tables stop with their report.
        if (wkl_mode == 2) GTEST_SKIP() << "strict overcommit accounting";
    }
    const long wkl_kb_before = Resident_kb();
    ASSERT_GT(wkl_kb_before, 0);
    Word_tables wkl_tables;
    // Limits of 90,000,000 for both string tables, against the 64 MB bound checked below.
    wkl_tables.Create_empty_tables(10000, 90000000, 90000000);
    const long wkl_kb_grown = Resident_kb() - wkl_kb_before;
    // Made up front, the two string tables alone would take about 2 * 90,000,000 slots of 80 bytes.
    EXPECT_LT(wkl_kb_grown, 64 * 1024) << "kB resident after creating the tables";

    // And they work: words go to the next slots and are found again.
    int wkl_no_key = Add_text_word(wkl_tables, u"日本語");
    for (int wkl_i = 0; wkl_i < 1000; ++wkl_i) {
        wkl_no_key = Add_bound_word(wkl_tables, wkl_no_key, wkl_tables.Set_no_key(u'語', 0));
    }
    EXPECT_EQ(wkl_no_key, 1002);
    EXPECT_EQ(wkl_tables.Return_p_word(wkl_no_key)->Ref_T_len_key(), 1003);
    // The first run takes between-delimiters slot 1, which is key -100001.
    EXPECT_EQ(Add_bound_word(wkl_tables, -1, -2, 2), -100001);
}

TEST_F(WordTablesTest, BoundWordsTakeTheNextSlotAndTheKindsOfTheirParts) {
    const int wkl_a = m_tables.Set_no_key(u'a', 0);
    const int wkl_b = m_tables.Set_no_key(u'b', 0);
    // The contained bit is set here to show below that it is not passed on to bound words.
    m_tables.Return_p_word(wkl_a)->m_attribute_word = DEFINE_bit3_Eiji | DEFINE_bit11_Contained;
    m_tables.Return_p_word(wkl_b)->m_attribute_word = DEFINE_bit4_Suji;

    const int wkl_ab =
        m_tables.Make_Link_2_Word__map_2int(wkl_a, wkl_b, Word_tables::kTable_string, 3, DEFINE_bit24_Bound);
    const int wkl_abb =
        m_tables.Make_Link_2_Word__map_2int(wkl_ab, wkl_b, Word_tables::kTable_string, 2, DEFINE_bit24_Bound);
    const int wkl_ab_kugiri = m_tables.Make_Link_2_Word__map_2int(wkl_a, wkl_b, Word_tables::kTable_kugiri, 1,
                                                                  DEFINE_bit25_Kugirikan);
    EXPECT_EQ(wkl_ab, 1);
    EXPECT_EQ(wkl_abb, 2);
    EXPECT_EQ(wkl_ab_kugiri, -100001);
    // A bound word takes the kinds of both parts plus the given bit, but not the contained bit its
    // left part carries.
    EXPECT_EQ(Bound(wkl_ab).m_attribute_word, DEFINE_bit3_Eiji | DEFINE_bit4_Suji | DEFINE_bit24_Bound);
    EXPECT_EQ(Bound(wkl_abb).m_T_len_key, 3);
    // The count passed at creation, here 2, becomes the word's m_cnt_add.
    EXPECT_EQ(Bound(wkl_abb).m_cnt_add, 2u);
    // Each kind is found only in its own map: the string pair through Find_bound, the run through
    // Find_run.
    EXPECT_EQ(m_tables.Find_bound(wkl_ab, wkl_b), wkl_abb);
    EXPECT_EQ(m_tables.Find_run(wkl_a, wkl_b), wkl_ab_kugiri);

    // A full table shows its message and answers 0; the pair stays unknown.
    Word_tables wkl_small;
    // A string limit of 2 leaves room for the placeholder and one word.
    wkl_small.Create_empty_tables(10, 2, 2);
    const int wkl_x = wkl_small.Set_no_key(u'x', 0);
    EXPECT_EQ(wkl_small.Make_Link_2_Word__map_2int(wkl_x, wkl_x, Word_tables::kTable_string, 1, 0), 1);
    EXPECT_EQ(wkl_small.Make_Link_2_Word__map_2int(1, wkl_x, Word_tables::kTable_string, 1, 0), 0);
    EXPECT_EQ(wkl_small.Find_bound(1, wkl_x), 0);
    // Only the failed string word shows a message; the character table still had room.
    ASSERT_EQ(m_dialogs.m_shown.size(), 1u);
    EXPECT_THAT(m_dialogs.m_shown[0].m_text, EndsWith(kHint_2));
}

class WordTablesDeathTest : public ::testing::Test {};

TEST_F(WordTablesDeathTest, KeyZeroNamesNoWord) {
    Word_tables wkl_tables;
    wkl_tables.Create_empty_tables(10, 10000, 10000);
    // Key 0 is the placeholder's key, and asking for it ends with code 2 and a report naming the
    // source file, the function and the key.
    EXPECT_EXIT(wkl_tables.Return_p_word(0), ::testing::ExitedWithCode(2),
                ::testing::AllOf(
                    HasSubstr("File :  src/engine/model/link_word.cpp  \n"
                              "Function : Link_Word_Basis::Change_No_to_Address  \nLine : "),
                    HasSubstr("  \n  Link_Word_Basis lk_2_no_word = 0 エラー    \n lk_2_no_word : 0 \n")));
}

TEST_F(WordTablesDeathTest, RunKeyNamesNoWord) {
    Word_tables wkl_tables;
    wkl_tables.Create_empty_tables(10, 10000, 10000);
    // A run key asked for as a word ends with code 2 as well.
    EXPECT_EXIT(wkl_tables.Return_p_word(-100001), ::testing::ExitedWithCode(2),
                HasSubstr("the key of a run of words given for a word"));
}

TEST_F(WordTablesDeathTest, SingleCharacterTableWithoutPlaceholderEnds) {
    Word_tables wkl_tables;
    // Built directly, this table has no placeholder in slot 0, so the first character would land
    // where no negative key belongs; Set_no_key ends with code 2 and reports lk_1_no_key as 0.
    wkl_tables.m_p_table_Link_1_Word =
        Word_tables::Make_table<Link_1_Word>("Link_1_Word Array", 5, "", "", "");
    EXPECT_EXIT(
        wkl_tables.Set_no_key(u'a', 0), ::testing::ExitedWithCode(2),
        ::testing::AllOf(HasSubstr("Function : Link_1_Word::Set_no_key  \nLine : "),
                         HasSubstr("  \n  Link_Word_Basis 数字がプラス エラー    \n lk_1_no_key : 0 \n")));
}

}  // namespace
}  // namespace tavrik
