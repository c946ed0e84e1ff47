/*
 * Tests class_inhibit_top, which loads a file of strings that may not start or end a run of
 * characters and then marks stream items while they are read. Identifiers 1, 2 and 3 give start
 * strings of that length, A and B give hiragana rules, and Z, Y and X give end strings of length
 * 1, 2 and 3. Wrong lengths are warned and skipped, while unknown identifiers end the run. The
 * fixture builds a character kind table from fixed lists, and Read_marks feeds documents through
 * kind lookup and Check_inhibit, then renders the marks of each item as one letter.
 */
#include "engine/input/inhibit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/char_kinds.h"
#include "foundation/run_log.h"
#include "foundation/warning.h"
#include "platform/code_page.h"
#include "platform/platform.h"
#include "support/run_world.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Kanji group 1, hiragana 2, katakana 3, delimiters 4; the inhibited-string file is inhibit.txt.
class InhibitTest : public testing::Run_world {
protected:
    // Console answers are used, so messages go to the run log and not to dialogs.
    InhibitTest() : testing::Run_world(testing::Answers::kConsole) {
        m_lists.m_list_kugiri_top = u"「";
        m_lists.m_list_kugiri_last = u"」";
        m_lists.m_list_hiragana =
            u"あいうえおかがきくけこさしすせそただちつってでとなにぬねのはひふへほまみむめもやゆよらりるれろ"
            u"わをん";
        m_lists.m_list_katakana =
            u"アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲンー";
        // The delimiter group differs from the kanji group, so 」 starts a new group after a kanji.
        m_settings.m_no_group_kanji = 1;
        m_settings.m_no_group_hiragana = 2;
        m_settings.m_no_group_katakana = 3;
        m_settings.m_no_group_kugiri = 4;
        // The kind table is built only after the lists and groups are set, because it reads them.
        m_kind_table.Build(m_lists, m_kugiri, m_settings);
    }

    void Load(const std::string& lk_file) {
        m_folder.Write("inhibit.txt", lk_file);
        m_inhibit.Set_From_file("inhibit.txt", 0);
    }

    // The marks of a stream kept in a vector that moves as it grows.
    struct Test_items final : Inhibit_items {
        // Bits are ORed, so a mark from the item's kind and a mark from a later check both
        // survive; items are addressed by index, so marks stay valid when the vector reallocates.
        void Add_inhibit(std::uint32_t lk_index, int lk_bits) override { m_inhibit[lk_index] |= lk_bits; }
        std::u16string m_chars;
        std::vector<int> m_inhibit;
    };

    // Reads the documents as the reader does: kind, then the check, one pending list per document marked
    // at its end, a form feed after each document when there are several. One mark per item: "." none,
    // "S" no start, "A" no append, "B" both, "|" an unmarked form feed.
    std::string Read_marks(const std::vector<std::u16string>& lk_documents) {
        Test_items wkl_items;
        // The document is taken by value so that the form feed is appended to a copy only.
        for (std::u16string wkl_document : lk_documents) {
            if (lk_documents.size() > 1) wkl_document += kChar_form_feed;
            Inhibit_pending wkl_pending;
            // The group starts at 0 for each document and carries the previous character's group
            // into the next kind lookup.
            int wkl_no_group = 0;
            for (const char16_t wkl_char : wkl_document) {
                const auto wkl_index = static_cast<std::uint32_t>(wkl_items.m_chars.size());
                const Char_kind wkl_kind = m_kind_table.Get_char_kind(wkl_char, wkl_no_group);
                wkl_items.m_chars += wkl_char;
                // The kind's own inhibit bits are stored first: with the switch off, 」 still gets
                // its no-start mark this way.
                wkl_items.m_inhibit.push_back(wkl_kind.m_inhibit);
                wkl_no_group = wkl_kind.m_no_group;
                m_inhibit.Check_inhibit(wkl_char, wkl_index, wkl_kind.m_attribute, wkl_pending, wkl_no_group,
                                        wkl_items);
            }
            // Strings still pending when the document ends are marked as not to be appended, as
            // when は closes "これは".
            wkl_pending.Mark_all(wkl_items, DEFINE_bit23_No_Append);
        }
        std::string wkl_marks;
        for (std::size_t wkl_i = 0; wkl_i < wkl_items.m_chars.size(); ++wkl_i) {
            const bool wkl_start = wkl_items.m_inhibit[wkl_i] & DEFINE_bit21_No_Start;
            const bool wkl_append = wkl_items.m_inhibit[wkl_i] & DEFINE_bit23_No_Append;
            // Both marks together show as B, and a form feed shows as "|" only when it carries no
            // mark.
            wkl_marks += wkl_start && wkl_append                       ? 'B'
                         : wkl_start                                   ? 'S'
                         : wkl_append                                  ? 'A'
                         : wkl_items.m_chars[wkl_i] == kChar_form_feed ? '|'
                                                                       : '.';
        }
        return wkl_marks;
    }
    Settings_texts m_texts;
    Linkage_Common m_settings{m_texts};
    Char_define_lists m_lists;
    class_kugiri m_kugiri;
    Char_kind_table m_kind_table;
    class_inhibit_top m_inhibit;
};

using InhibitDeathTest = InhibitTest;

TEST_F(InhibitTest, LoadingSortsValuesByIdentifier) {
    // Escapes count for 1 and Z only: the Y value below is a backslash and an n.
    Load(
        "* 禁止文字列\n1\t\\t\n1\tー\n2\tので\n3\tものの\nA\nA\tのを\nB\tお茶菓子\nZ\t\\n\nY\tては\nY\t\\n\n"
        "X\tことが\textra\n");
    // Length-1 values are joined in file order into one string: the escaped TAB from the first
    // line, then ー.
    EXPECT_EQ(m_inhibit.m_list_top_1, u"\tー");
    EXPECT_THAT(m_inhibit.m_list_top_2, ElementsAre(u"ので"));
    EXPECT_THAT(m_inhibit.m_list_top_3, ElementsAre(u"ものの"));
    EXPECT_EQ(m_inhibit.m_sw_top_hiragana, 1);
    EXPECT_EQ(m_inhibit.m_list_top_hiragana_except, u"のを");
    EXPECT_THAT(m_inhibit.m_list_top_2_kanji, ElementsAre(u"お茶菓子"));
    // The escape in the Z value became a real line feed, unlike the Y value.
    EXPECT_EQ(m_inhibit.m_list_last_1, u"\n");
    EXPECT_THAT(m_inhibit.m_list_last_2, ElementsAre(u"ては", u"\\n"));
    // The field after the value is ignored.
    EXPECT_THAT(m_inhibit.m_list_last_3, ElementsAre(u"ことが"));
    // A well-formed file raises no warning.
    EXPECT_EQ(m_warning.m_list_warning.m_cnt_element, 0);
}

TEST_F(InhibitTest, ValueOfWrongLengthIsWarnedAndSkipped) {
    // Every value has the wrong length for its identifier, and "Z" with no value counts as length
    // 0; the comment line is not warned but is still counted, so the Y line is record 6.
    Load("1\tーー\n2\tのでも\n3\tもの\nZ\n* 後尾\nY\tて\nX\tこと\n");
    // Warnings continue on new lines indented by 82 spaces.
    const std::string wkl_sep = "\n" + std::string(82, ' ');
    const auto Expected = [&](const std::string& lk_message, int lk_no, const std::string& lk_line) {
        return lk_message + wkl_sep + " (ファイル名)　:  inhibit.txt" + wkl_sep + " (レコード　)　:  <" +
               std::to_string(lk_no) + "> " + lk_line;
    };
    std::vector<std::string> wkl_texts;
    const std::string wkl_function = "class_inhibit_top::Set_From_file ";
    for (const Class_CString* wkl_p_entry : m_warning.m_list_warning) {
        // "<function> <source line> <message>": the source line is our own.
        const std::string wkl_text = Cp932_to_utf8(wkl_p_entry->m_CString);
        ASSERT_EQ(wkl_text.rfind(wkl_function, 0), 0u) << wkl_text;
        // Skips the function name and the source line number that follows it, keeping the message
        // with its leading space.
        wkl_texts.push_back(wkl_text.substr(wkl_text.find(' ', wkl_function.size()) + 1));
    }
    EXPECT_THAT(wkl_texts, ElementsAre(Expected(" 文字列先頭文字指定 長さ　Not 1 エラー ", 1, "1\tーー"),
                                       Expected(" 文字列先頭文字指定 長さ　Not 2 エラー ", 2, "2\tのでも"),
                                       Expected(" 文字列先頭文字指定 長さ　Not 3 エラー ", 3, "3\tもの"),
                                       Expected(" 文字列後尾文字指定 長さ　Not 1 エラー ", 4, "Z"),
                                       Expected(" 文字列後尾文字指定 長さ　Not 2 エラー ", 6, "Y\tて"),
                                       Expected(" 文字列後尾文字指定 長さ　Not 3 エラー ", 7, "X\tこと")));
    // No value of a wrong length is stored.
    EXPECT_TRUE(m_inhibit.m_list_top_1.empty());
    EXPECT_TRUE(m_inhibit.m_list_top_2.empty());
    EXPECT_TRUE(m_inhibit.m_list_top_3.empty());
    EXPECT_TRUE(m_inhibit.m_list_last_1.empty());
    EXPECT_TRUE(m_inhibit.m_list_last_2.empty());
    EXPECT_TRUE(m_inhibit.m_list_last_3.empty());
}

TEST_F(InhibitDeathTest, UnknownIdentifierStops) {
    const struct {
        const char* m_file;
        const char* m_expected;
    } cases[] = {
        {"1\tー\nC\tx\n", " 識別　error    \n wkl_Token_extract[0] : 67 \n"},
        {"z\tは\n", " 識別　error    \n wkl_Token_extract[0] : 122 \n"},
        {"1\tー\n\nZ\tは\n", " 識別　error    \n wkl_Token_extract[0] : 0 \n"},
    };
    for (const auto& c : cases) {
        // An unknown identifier ends the process with code 2, so each case runs in a child
        // process.
        EXPECT_EXIT(
            Load(c.m_file), ::testing::ExitedWithCode(2),
            AllOf(HasSubstr("Function : class_inhibit_top::Set_From_file  \n"), HasSubstr(c.m_expected)))
            << c.m_file;
    }
}

TEST_F(InhibitTest, CheckMarksWhereStringsMayNotStartOrEnd) {
    // Worked case for A: in "この本はね漢字", ね comes before the kanji 漢 and gets S, while の before 本 is
    // exempt because A lists it.
    const struct {
        const char* m_case;
        const char* m_file;  // nothing loaded when empty: the inhibit switch is off
        std::vector<std::u16string> m_documents;
        const char* m_expected;
    } cases[] = {
        {"switch off: only the closing delimiter of the kind rule", "", {u"これは本」"}, "....S"},
        {"1: the long-vowel mark starts no string", "1\tー\n", {u"ラーメーン"}, ".S.S."},
        {"1: TAB written as an escape", "1\t\\t\n", {u"本\t本"}, ".S."},
        {"2: the first of the two", "2\tので\n", {u"本ので"}, ".S."},
        {"3: the first of the three", "3\tものの\n", {u"本ものの"}, ".S.."},
        {"A without characters: hiragana before kanji", "A\n", {u"この本とね"}, ".S..."},
        {"A exempts the hiragana it lists", "A\tの\n", {u"この本はね漢字"}, "....S.."},
        {"B: the first of two followed by a kanji", "B\tおか\n", {u"おか本おかね"}, "S....."},
        {"Z: another group after the particle", "Z\tは\n", {u"これは本"}, "..A."},
        {"Z: the same group after the particle", "Z\tは\n", {u"これはね"}, "...."},
        {"Y: group change after the second", "Y\tては\n", {u"見ては本見てはね"}, ".A......"},
        {"X: group change after the third", "X\tことが\n", {u"見ることが本"}, "..A..."},
        {"Z: the document separator marks the particle", "Z\tは\n", {u"これは", u"ね"}, "..A|.|"},
        {"Y: the document separator marks the first of two", "Y\tては\n", {u"見ては", u"本"}, ".A.|.|"},
    };
    for (const auto& c : cases) {
        // A fresh object per case keeps one case's loaded strings and switch from carrying into
        // the next, since loading appends.
        m_inhibit = class_inhibit_top();
        // With no file loaded the switch stays off, so only marks that come from kinds appear.
        if (*c.m_file != '\0') Load(c.m_file);
        EXPECT_EQ(Read_marks(c.m_documents), c.m_expected) << c.m_case;
    }
}

}  // namespace
}  // namespace tavrik
