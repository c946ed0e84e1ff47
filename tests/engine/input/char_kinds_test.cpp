/*
 * Tests how the input stage reads the delimiter and character-list definition files and turns them
 * into a kind for each character. Set_From_file fills the opening and closing delimiter lists and
 * the pair list. Set_char_define_list_from_file fills one character list.
 * Set_char_define_lists_from_files reads the five files named in the settings and stops the run
 * when a character sits in two lists. Char_kind_table::Build runs after the lists are loaded, and
 * Get_char_kind then answers per character while changing the toggle state kept in the
 * class_kugiri passed to Build. Fatal cases end with exit code 2 and are checked as death tests.
 */
#include "engine/input/char_kinds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <vector>

#include "foundation/run_log.h"
#include "foundation/warning.h"
#include "platform/code_page.h"
#include "platform/platform.h"
#include "support/telling_dialogs.h"
#include "support/run_world.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A fresh folder with the run logs open, a warning list to collect into and the five definition files
// named in the settings. Reports still reach stderr through the console dialogs.
class CharKindsTest : public testing::Run_world {
protected:
    // Group numbers 1 to 6 are all different, so each kind's group can be told apart in
    // Get_char_kind results; kanji gets 2 even though no file defines it.
    CharKindsTest() : testing::Run_world(testing::Answers::kConsole) {
        m_texts.m_name_file_kugiri = "kugiri.txt";
        m_texts.m_name_file_hiragana = "hira.txt";
        m_texts.m_name_file_katakana = "kata.txt";
        m_texts.m_name_file_eiji = "eiji.txt";
        m_texts.m_name_file_suji = "suji.txt";
        m_settings.m_no_group_kugiri = 1;
        m_settings.m_no_group_kanji = 2;
        m_settings.m_no_group_hiragana = 3;
        m_settings.m_no_group_katakana = 4;
        m_settings.m_no_group_eiji = 5;
        m_settings.m_no_group_suji = 6;
    }

    // The definition files, as UTF-8 text.
    void Write_files(const std::string& lk_kugiri, const std::string& lk_hiragana,
                     const std::string& lk_katakana, const std::string& lk_eiji, const std::string& lk_suji) {
        m_folder.Write("kugiri.txt", lk_kugiri);
        m_folder.Write("hira.txt", lk_hiragana);
        m_folder.Write("kata.txt", lk_katakana);
        m_folder.Write("eiji.txt", lk_eiji);
        m_folder.Write("suji.txt", lk_suji);
    }

    // Warning entries as UTF-8, without "<function> <source line> ", which depends on our own source.
    std::vector<std::string> Warning_texts(const std::string& lk_function) const {
        std::vector<std::string> wkl_texts;
        for (const Class_CString* wkl_p_entry : m_warning.m_list_warning) {
            const std::string wkl_text = Cp932_to_utf8(wkl_p_entry->m_CString);
            // Every entry must begin with the function name and a space; an entry that does not
            // fails the test but is still trimmed and kept.
            EXPECT_EQ(wkl_text.rfind(lk_function + " ", 0), 0u) << wkl_text;
            // The search starts just past the function name and its space, so it finds the space
            // after the source line number: for "f 120  msg" the result is " msg". If no space
            // follows, npos + 1 wraps to 0 and the whole text is kept.
            const std::size_t wkl_after_line = wkl_text.find(' ', lk_function.size() + 1);
            wkl_texts.push_back(wkl_text.substr(wkl_after_line + 1));
        }
        return wkl_texts;
    }
    Settings_texts m_texts;
    // m_texts is declared first, so it is constructed before m_settings takes it.
    Linkage_Common m_settings{m_texts};
    Char_define_lists m_lists;
    class_kugiri m_kugiri;
};

using CharKindsDeathTest = CharKindsTest;

TEST_F(CharKindsTest, DelimiterFileFillsListsAndPairs) {
    // Pair, opening only, symmetric, TAB written as an escape, closing only; comments count as lines.
    m_folder.Write("kugiri.txt", "* 区切文字\n1\t「\t」\n1\t、\n1\t\"\t\"\n1\t\\t\n1\t\t)\n");
    m_kugiri.Set_From_file("kugiri.txt", m_lists.m_list_kugiri_top, m_lists.m_list_kugiri_last, 0);
    // The symmetric pair's character is stored once, in the opening list only; the record with an
    // empty opening token adds only its closing ')'.
    EXPECT_EQ(m_lists.m_list_kugiri_top, u"「、\"\t");
    EXPECT_EQ(m_lists.m_list_kugiri_last, u"」)");
    EXPECT_THAT(m_kugiri.m_list_pair_top_last, ElementsAre(Kugiri_pair{u'「', u'」', DEFINE_bit6_Kugiri_Top},
                                                           Kugiri_pair{u'"', u'"', DEFINE_bit6_Kugiri_Top}));
    // A comment record, the TAB escape and the empty opening token raise no warning.
    EXPECT_EQ(m_warning.m_list_warning.m_cnt_element, 0);
}

TEST_F(CharKindsTest, DelimiterTokenOfWrongLengthIsWarnedAndReadingGoesOn) {
    // Line 2 keeps its lone CR (only CR LF ends a line), so its opening token is two characters long.
    m_folder.Write("kugiri.txt", "1\t「」\t』\n1\t、\r\r\n1\t（\t）\n1\tab\tcd\n");
    // A token of the wrong length is dropped on its own: record 1 still gives its closing 』, and
    // record 4 warns once per bad token, which gives two entries for record 4.
    m_kugiri.Set_From_file("kugiri.txt", m_lists.m_list_kugiri_top, m_lists.m_list_kugiri_last, 0);
    EXPECT_EQ(m_lists.m_list_kugiri_top, u"（");
    EXPECT_EQ(m_lists.m_list_kugiri_last, u"』）");
    EXPECT_THAT(m_kugiri.m_list_pair_top_last,
                ElementsAre(Kugiri_pair{u'（', u'）', DEFINE_bit6_Kugiri_Top}));
    const std::string wkl_message = " 区切文字指定 長さ　Not 1 エラー ";
    // Each detail of a warning starts on a new line indented by 82 spaces.
    const std::string wkl_sep = "\n" + std::string(82, ' ');
    // The record number counts from 1, comment records included. The record is shown without its
    // LF but keeps the lone CR.
    const auto Expected = [&](int lk_no, const std::string& lk_line) {
        return wkl_message + wkl_sep + " (ファイル名)　:  kugiri.txt" + wkl_sep + " (レコード　)　:  <" +
               std::to_string(lk_no) + "> " + lk_line;
    };
    EXPECT_THAT(Warning_texts("class_kugiri::Set_From_file"),
                ElementsAre(Expected(1, "1\t「」\t』"), Expected(2, "1\t、\r"), Expected(4, "1\tab\tcd"),
                            Expected(4, "1\tab\tcd")));
}

TEST_F(CharKindsDeathTest, DelimiterIdentifierOtherThanOneStops) {
    const struct {
        const char* m_case;
        const char* m_file;
        const char* m_expected;
    } cases[] = {
        {"identifier 2 after a comment", "* x\n2\t、\n",
         " 識別　error    \n wkl_cnt_input : 2 \n wkl_Token_extract.c_str() : 2"},
        {"empty line", "1\t「\t」\n\n1\t、\n",
         " 識別　error    \n wkl_cnt_input : 2 \n wkl_Token_extract.c_str() : \n"},
    };
    // The identifier is checked on every record, and the counter includes the comment record. '2'
    // on the second record and an empty second record both report counter 2, the second with an
    // empty token.
    for (const auto& c : cases) {
        m_folder.Write("kugiri.txt", c.m_file);
        // Exit code 2 is how every fatal report in these tests ends the run.
        EXPECT_EXIT(
            m_kugiri.Set_From_file("kugiri.txt", m_lists.m_list_kugiri_top, m_lists.m_list_kugiri_last, 0),
            ::testing::ExitedWithCode(2),
            AllOf(HasSubstr("Function : class_kugiri::Set_From_file  \n"), HasSubstr(c.m_expected)))
            << c.m_case;
    }
}

TEST_F(CharKindsTest, CharacterFileKeepsEveryCharacterButLineControls) {
    const struct {
        const char* m_case;
        const char* m_file;
        std::u16string m_expected;
    } cases[] = {
        {"ten digits with a final line break", "0123456789\n", u"0123456789"},
        {"a space is a character like any other", "1 2\r\n", u"1 2"},
        {"TAB, FF and every line end are dropped", "a\tb\fc\rd\r\ne\n", u"abcde"},
        {"ideographic space and VT are kept", "　\v", u"　\v"},
        {"backslash n is a line feed", "a\\nb", u"a\nb"},
        {"the four escapes", "\\n\\r\\f\\t", u"\n\r\f\t"},
        {"TAB between backslash and n breaks the escape", "\\\tn", u"\\n"},
        {"a lone CR between backslash and n breaks it too", "\\\rn", u"\\n"},
        {"the second backslash of two takes the n", "\\\\n", u"\\\n"},
        {"a backslash before another letter stays", "\\a", u"\\a"},
        {"a last backslash stays", "x\\", u"x\\"},
    };
    // Escapes are matched on the raw text before TAB, FF and line ends are removed. A TAB or CR
    // between the backslash and the n therefore leaves the backslash and the n as two separate
    // characters.
    for (const auto& c : cases) {
        m_folder.Write("suji.txt", c.m_file);
        std::u16string wkl_list;
        // Each case writes over the same file and reads it into a fresh list.
        Set_char_define_list_from_file("suji.txt", wkl_list, 0);
        EXPECT_EQ(wkl_list, c.m_expected) << c.m_case;
    }
}

TEST_F(CharKindsTest, DuplicateCheckAllowsRepeatsWithinOneList) {
    // 'あ' appears twice in the hiragana list; a repeat inside one list is kept as written and is
    // not logged as a duplicate.
    Write_files("1\t「\t」\n1\t\"\t\"\n", "ああい", "アイ", "ab", "01");
    Set_char_define_lists_from_files(m_lists, m_kugiri, m_settings);
    EXPECT_EQ(m_lists.m_list_hiragana, u"ああい");
    Close_run_logs();
    EXPECT_THAT(m_folder.Read("Log101.txt"), ::testing::Not(HasSubstr("重複"_sj)));
}

TEST_F(CharKindsDeathTest, CharacterInTwoListsStopsAfterLogging) {
    // The fast style forks without re-running the test, so the child writes its log into this
    // fixture's folder and the parent can read that log after the child exits.
    GTEST_FLAG_SET(death_test_style, "fast");
    // These dialogs, installed for this scope, make the report's launch of the log visible in the
    // child's output.
    testing::Telling_dialogs wkl_dialogs(m_launcher);
    Scoped_platform wkl_platform({nullptr, nullptr, nullptr, &wkl_dialogs});
    // 'あ' is in both the hiragana and katakana lists, and 'B' is in both the eiji and suji lists;
    // both conflicts are logged before the run stops.
    Write_files("1\t「\t」\n", "あい", "アあ", "AB", "0B");
    EXPECT_EXIT(Set_char_define_lists_from_files(m_lists, m_kugiri, m_settings), ::testing::ExitedWithCode(2),
                AllOf(HasSubstr("launched: START notepad Log101.txt\n"),
                      HasSubstr("Function : No_Char_Control::Check_duplicate_word_def  \n"),
                      HasSubstr("   語定義Fileの重複エラー　あり　\n")));
    const std::string wkl_log = m_folder.Read("Log101.txt");
    const std::string wkl_kana = " <<< 重複登録エラー >>>  エラー語　: あ hira.txt    kata.txt\r\n"_sj;
    const std::string wkl_latin = " <<< 重複登録エラー >>>  エラー語　: B eiji.txt    suji.txt\r\n"_sj;
    EXPECT_THAT(wkl_log, HasSubstr("(I) No_Char_Control::Check_duplicate_word_def "));
    ASSERT_THAT(wkl_log, HasSubstr(wkl_kana));
    ASSERT_THAT(wkl_log, HasSubstr(wkl_latin));
    // The hiragana/katakana conflict is logged before the eiji/suji one.
    EXPECT_LT(wkl_log.find(wkl_kana), wkl_log.find(wkl_latin));
}

TEST_F(CharKindsTest, KindRuleGivesKindGroupAndCounter) {
    // A space listed as a digit is a digit; TAB written as an escape is an opening delimiter.
    Write_files("1\t「\t」\n1\t、\n1\t\\t\n", "あい", "アー", "ab", "0123456789 \n");
    Set_char_define_lists_from_files(m_lists, m_kugiri, m_settings);
    Char_kind_table wkl_table;
    wkl_table.Build(m_lists, m_kugiri, m_settings);
    // A previous group of 5 lets the unlisted form feed be told apart: it keeps that group, has no
    // attribute and gets counter -1.
    const int wkl_no_group_prev = 5;
    // Each expectation is {attribute, inhibit, group, counter}. Counters are 0 kanji, 1 hiragana,
    // 2 katakana, 3 eiji, 4 suji, 5 closing and 6 opening delimiters. Any other unlisted
    // character, such as 'A' when only 'a' and 'b' are listed, is kanji.
    const struct {
        char16_t m_char;
        Char_kind m_expected;
    } cases[] = {
        {u'「', {DEFINE_bit6_Kugiri_Top, 0, 1, 6}},
        {u'」', {DEFINE_bit5_Kugiri_Last, DEFINE_bit21_No_Start, 1, 5}},
        {u'、', {DEFINE_bit6_Kugiri_Top, 0, 1, 6}},
        {u'\t', {DEFINE_bit6_Kugiri_Top, 0, 1, 6}},
        {u'い', {DEFINE_bit1_Hiragana, 0, 3, 1}},
        {u'ー', {DEFINE_bit2_Katakana, 0, 4, 2}},
        {u'b', {DEFINE_bit3_Eiji, 0, 5, 3}},
        {u'7', {DEFINE_bit4_Suji, 0, 6, 4}},
        {u' ', {DEFINE_bit4_Suji, 0, 6, 4}},
        {u'A', {DEFINE_bit0_Kanji, 0, 2, 0}},
        {u'漢', {DEFINE_bit0_Kanji, 0, 2, 0}},
        {u'\n', {DEFINE_bit0_Kanji, 0, 2, 0}},
        {u'\f', {0, 0, wkl_no_group_prev, -1}},
    };
    for (const auto& c : cases) {
        const Char_kind wkl_kind = wkl_table.Get_char_kind(c.m_char, wkl_no_group_prev);
        EXPECT_EQ(wkl_kind.m_attribute, c.m_expected.m_attribute) << static_cast<int>(c.m_char);
        EXPECT_EQ(wkl_kind.m_inhibit, c.m_expected.m_inhibit) << static_cast<int>(c.m_char);
        EXPECT_EQ(wkl_kind.m_no_group, c.m_expected.m_no_group) << static_cast<int>(c.m_char);
        EXPECT_EQ(wkl_kind.m_no_total, c.m_expected.m_no_total) << static_cast<int>(c.m_char);
    }

    // A form feed that a list names takes that list's kind.
    m_lists.m_list_suji += u'\f';
    wkl_table.Build(m_lists, m_kugiri, m_settings);
    EXPECT_EQ(wkl_table.Get_char_kind(u'\f', wkl_no_group_prev).m_attribute, DEFINE_bit4_Suji);
}

TEST_F(CharKindsTest, SymmetricDelimiterAlternatesOnlyItsFirstPair) {
    // The same symmetric pair is defined twice, so the pair list holds two identical entries.
    Write_files("1\t\"\t\"\n1\t\"\t\"\n", "あ", "ア", "a", "0");
    Set_char_define_lists_from_files(m_lists, m_kugiri, m_settings);
    Char_kind_table wkl_table;
    wkl_table.Build(m_lists, m_kugiri, m_settings);
    std::vector<int> wkl_attributes;
    // Non-delimiter characters, the form feed included, pass through Get_char_kind between quotes
    // without resetting the toggle. Five quotes therefore alternate opening (64), closing (32),
    // opening, closing, opening.
    for (const char16_t wkl_char : std::u16string(u"\"あ\"\f\"ア\"a\"")) {
        const Char_kind wkl_kind = wkl_table.Get_char_kind(wkl_char, 0);
        if (wkl_char != u'"') continue;
        wkl_attributes.push_back(wkl_kind.m_attribute);
        // Counted as opening whichever way it toggles; only a closing occurrence starts no string.
        EXPECT_EQ(wkl_kind.m_no_total, 6);
        EXPECT_EQ(wkl_kind.m_inhibit,
                  wkl_kind.m_attribute == DEFINE_bit5_Kugiri_Last ? DEFINE_bit21_No_Start : 0);
    }
    EXPECT_THAT(wkl_attributes, ElementsAre(64, 32, 64, 32, 64));
    // The toggle state lives in m_kugiri's pair list. After an odd number of quotes the first pair
    // expects a closing, and the duplicate second pair never leaves its initial opening state.
    EXPECT_EQ(m_kugiri.m_list_pair_top_last[0].m_state, DEFINE_bit5_Kugiri_Last);
    EXPECT_EQ(m_kugiri.m_list_pair_top_last[1].m_state, DEFINE_bit6_Kugiri_Top);
}

TEST_F(CharKindsTest, ClosingKeyComesFromPairsThatOccurred) {
    // The pairs are built from two characters only, with their state left at its default.
    m_kugiri.m_list_pair_top_last = {{u'「', u'」'}, {u'『', u'』'}, {u'"', u'"'}};
    const std::map<char16_t, int> wkl_keys = {{u'「', -1}, {u'」', -2}, {u'"', -3}, {u'』', -4}};
    // The lambda gives 0 for 『, so that pair stores no keys even though its closing 』 maps to -4.
    // The resulting list holds opening and closing keys alternately.
    m_kugiri.Set_list_no_top_last([&](char16_t lk_char) {
        const auto wkl_at = wkl_keys.find(lk_char);
        return wkl_at == wkl_keys.end() ? 0 : wkl_at->second;
    });
    EXPECT_THAT(m_kugiri.m_list_no_top_last, ElementsAre(-1, -2, -3, -3));
    EXPECT_EQ(m_kugiri.Get_no_kugiri_last(-1), -2);
    EXPECT_EQ(m_kugiri.Get_no_kugiri_last(-3), -3);
    // Only opening positions are searched. -2 is a closing key and -4 was never stored, so both
    // give 0.
    EXPECT_EQ(m_kugiri.Get_no_kugiri_last(-2), 0);
    EXPECT_EQ(m_kugiri.Get_no_kugiri_last(-4), 0);
}

TEST_F(CharKindsDeathTest, OddKeyListStopsTheClosingKeyLookup) {
    testing::Telling_dialogs wkl_dialogs(m_launcher);
    Scoped_platform wkl_platform({nullptr, nullptr, nullptr, &wkl_dialogs});
    // With three keys, -5 has no partner. A found opening key still maps to its closing key, but a
    // key that is not found stops the run with exit code 2 instead of giving 0.
    m_kugiri.m_list_no_top_last = {-1, -2, -5};
    EXPECT_EQ(m_kugiri.Get_no_kugiri_last(-1), -2);
    EXPECT_EXIT(m_kugiri.Get_no_kugiri_last(-9), ::testing::ExitedWithCode(2),
                AllOf(HasSubstr("launched: START notepad Log101.txt\n"),
                      HasSubstr("Function : class_kugiri::Get_no_kugiri_last  \n"),
                      HasSubstr("    wkl_iteator_int_list == m_list_no_top_last.end Error")));
}

}  // namespace
}  // namespace tavrik
