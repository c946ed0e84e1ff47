/*
 * Pins the behaviour of the small text helpers with table-driven cases: comma grouping of numbers,
 * splitting on one delimiter, replacing every match in UTF-16 text, writing one UTF-16 character
 * into a NUL-terminated buffer, and the date-time stamp taken from the platform clock. Only the
 * date-time test installs a fake clock.
 */
#include "foundation/text_helpers.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "platform/platform.h"

namespace tavrik {
namespace {

// Values above 2147483647 print as their signed 32-bit reading: 4294966296 is 4294967296 − 1000,
// so it prints as -1,000.
TEST(TextHelpersTest, FormatCommaGroupsThreeDigitsFromTheRight) {
    const struct {
        unsigned int m_value;
        const char* m_expected;
    } cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"},
                 {2147483647u, "2,147,483,647"}, {4294967295u, "-1"}, {4294966296u, "-1,000"}};
    for (const auto& c : cases) EXPECT_EQ(Format_comma(c.m_value), c.m_expected) << c.m_value;
}

// An empty text gives no pieces, and a final delimiter opens no empty piece: "a," gives {"a"} and
// "," gives only the empty piece before it.
TEST(TextHelpersTest, SplitKeepsEmptyPiecesButNothingAfterAFinalDelimiter) {
    const struct {
        const char* m_text;
        std::vector<std::string> m_expected;
    } cases[] = {
        {"", {}},
        {".txt,.doc", {".txt", ".doc"}},
        {"a,,b", {"a", "", "b"}},
        {",a", {"", "a"}},
        {"a,", {"a"}},
        {",", {""}},
    };
    for (const auto& c : cases) EXPECT_EQ(Split(c.m_text, ','), c.m_expected) << '"' << c.m_text << '"';
}

// Scanning goes on after the inserted text, so "aaa" with a→aa doubles each original a once rather
// than looping; the copying and in-place forms must agree.
TEST(TextHelpersTest, ReplaceAllGoesOnAfterEachReplacement) {
    const struct {
        std::u16string m_text, m_search, m_replacement, m_expected;
    } cases[] = {
        {u"a\tb\tc", u"\t", u" ", u"a b c"},
        {u"aaa", u"a", u"aa", u"aaaaaa"},  // the replacement holds the search text
        {u"abab", u"ab", u"", u""},
        {u"abc", u"", u"x", u"abc"},  // empty search text
        {u"漢字の漢字", u"漢字", u"かんじ", u"かんじのかんじ"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Replace_all(c.m_text, c.m_search, c.m_replacement), c.m_expected);
        std::u16string in_place = c.m_text;
        Replace_all_in_place(in_place, c.m_search, c.m_replacement);
        EXPECT_EQ(in_place, c.m_expected);
    }
}

TEST(TextHelpersTest, WcharToMbEscapesControlsOnlyInModeOne) {
    // Three bytes hold the longest result tested: two bytes plus the terminator.
    char buffer[3];
    Wchar_to_mb(1, u'\t', buffer);
    EXPECT_STREQ(buffer, "\\t");
    Wchar_to_mb(1, u'\a', buffer);
    EXPECT_STREQ(buffer, "\\a");
    Wchar_to_mb(1, u'\r', buffer);
    EXPECT_STREQ(buffer, "\\r");
    Wchar_to_mb(0, u'\t', buffer);
    EXPECT_STREQ(buffer, "\t");
    Wchar_to_mb(1, u'あ', buffer);
    EXPECT_STREQ(buffer, "\x82\xA0");
    Wchar_to_mb(0, u'\u00E9', buffer);
    EXPECT_STREQ(buffer, "?");
}

TEST(TextHelpersTest, DateTimeIsNineteenCharacters) {
    Fake_clock clock;
    clock.m_now = {2024, 3, 5, 9, 7, 2};
    Scoped_platform platform({&clock, nullptr, nullptr, nullptr});
    EXPECT_EQ(Get_date_time(), "2024/03/05 09:07:02");
}

}  // namespace
}  // namespace tavrik
