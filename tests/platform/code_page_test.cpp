#include "platform/code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrik {
namespace {

struct Decode_case {
    const char* m_bytes;
    char16_t m_expected;
};

TEST(CodePageTest, DecodesAsWindowsMapsCodePage932) {
    const Decode_case cases[] = {
        {"\x82\xA0", u'\u3042'},                       // あ
        {"\x5C", u'\\'},                               // backslash, not yen
        {"\x7E", u'~'},          {"\x1A", u'\x1A'},    // controls stay as they are
        {"\x7F", u'\x7F'},       {"\xB1", u'\uFF71'},  // half-width katakana
        {"\x81\x60", u'\uFF5E'},                       // full-width tilde
        {"\x81\x5F", u'\uFF3C'},                       // full-width reverse solidus
        {"\x81\x7C", u'\uFF0D'},                       // full-width hyphen-minus
        {"\x81\x91", u'\uFFE0'},                       // cent sign
        {"\x81\xCA", u'\uFFE2'},                       // not sign
        {"\x87\x90", u'\u2252'},                       // NEC row 13
        {"\xED\x40", u'\u7E8A'},                       // NEC-selected IBM extension
        {"\xFA\x40", u'\u2170'},                       // IBM extension
        {"\x80", u'\u0080'},                           // the single bytes Windows maps on its own
        {"\xA0", u'\uF8F0'},     {"\xFD", u'\uF8F1'},     {"\xFE", u'\uF8F2'},
        {"\xFF", u'\uF8F3'},     {"\x81\x7F", u'\u30FB'},  // no character at this pair
        {"\x85\x40", u'\u30FB'},                           // unassigned row
        {"\x82\x0A", u'\u30FB'},                           // a lead byte swallows a following line feed
        {"\x82", u'\u30FB'},                               // a lead byte at the very end
    };
    for (const auto& c : cases) {
        const std::u16string decoded = Cp932_to_utf16(c.m_bytes);
        ASSERT_EQ(decoded.size(), 1u) << c.m_bytes;
        EXPECT_EQ(static_cast<int>(decoded[0]), static_cast<int>(c.m_expected))
            << "bytes " << std::hex << static_cast<int>(static_cast<unsigned char>(c.m_bytes[0]));
    }
}

TEST(CodePageTest, EncodesDuplicatesToTheCodesWindowsPrefers) {
    const struct {
        char16_t m_unit;
        const char* m_expected;
    } cases[] =
        {
            {u'\u2252', "\x81\xE0"},  // JIS row 2 before NEC row 13
            {u'\u2235', "\x81\xE6"}, {u'\uFFE2', "\x81\xCA"},
            {u'\u2160', "\x87\x54"},  // NEC row 13 before the IBM extension
            {u'\u2170', "\xFA\x40"},  // IBM extension before the NEC-selected copy
            {u'\u7E8A', "\xFA\x5C"}, {u'\uF8F0', "\xA0"},
            {u'\u0080', "\x80"},     {u'\u30FB', "\x81\x45"},
            {u'\u00A5', "?"},  // yen sign: code page 932 has none
            {u'\u00E9', "?"},
        };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf16_to_cp932(std::u16string(1, c.m_unit)), c.m_expected) << static_cast<int>(c.m_unit);
    }
}

TEST(CodePageTest, EveryMappedCharacterRoundTrips) {
    const Cp932_tables& tables = Get_cp932_tables();
    int mapped = 0;
    for (int unit = 0; unit < 65536; ++unit) {
        if (tables.m_encode[unit] == kCp932_unmapped) continue;
        ++mapped;
        const std::u16string one(1, static_cast<char16_t>(unit));
        ASSERT_EQ(Cp932_to_utf16(Utf16_to_cp932(one)), one) << "U+" << std::hex << unit;
    }
    // JIS X 0208, the NEC and IBM extensions, ASCII, half-width katakana and the private singles.
    EXPECT_GT(mapped, 7700);
}

TEST(CodePageTest, SurrogatePairBecomesOneQuestionMark) {
    EXPECT_EQ(Utf16_to_cp932(u"a\U0001F600b"), "a?b");
    EXPECT_EQ(Utf16_to_cp932_exact(u"a\U0001F600b"), std::nullopt);
    EXPECT_EQ(Utf16_to_cp932_exact(u"あ"), std::optional<std::string>("\x82\xA0"));
}

TEST(CodePageTest, Utf8LiteralBecomesCodePageBytes) {
    EXPECT_EQ(" 読み込み　データ : "_sj,
              "\x20\x93\xC7\x82\xDD\x8D\x9E\x82\xDD\x81\x40\x83\x66\x81\x5B\x83\x5E\x20\x3A\x20");
}

TEST(CodePageTest, StrictUtf8EndsTheTextAtTheFirstInvalidSequence) {
    const struct {
        const char* m_name;
        std::string m_bytes;
        std::u16string m_expected;
    } cases[] = {
        {"valid", "a\xE3\x81\x82z", u"aあz"},          {"supplementary", "\xF0\x9F\x98\x80!", u"\U0001F600!"},
        {"overlong two bytes", "a\xC0\x80z", u"a"},    {"overlong three bytes", "a\xE0\x80\x80z", u"a"},
        {"encoded surrogate", "a\xED\xA0\x80z", u"a"}, {"above U+10FFFF", "a\xF4\x90\x80\x80z", u"a"},
        {"stray continuation", "ab\x80z", u"ab"},      {"bad continuation", "a\xE3\x41\x82z", u"a"},
        {"truncated at the end", "ab\xE3\x81", u"ab"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8_to_utf16(c.m_bytes), c.m_expected) << c.m_name;
}

TEST(CodePageTest, Utf8ChunkLeavesACutSequenceForTheNextPiece) {
    const std::string bytes = "a\xE3\x81";  // "a" and the first two bytes of あ
    char16_t out[8];
    const auto result =
        Decode_utf8_chunk(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out);
    EXPECT_EQ(result.m_bytes_used, 1u);
    EXPECT_EQ(result.m_units_out, 1u);
    EXPECT_FALSE(result.m_invalid);
}

TEST(CodePageTest, Utf8OutputJoinsSurrogatePairs) {
    EXPECT_EQ(Utf16_to_utf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
    // A lone surrogate cannot be carried by UTF-8.
    EXPECT_EQ(Utf16_to_utf8(std::u16string(1, u'\xD800') + u"a"),
              "\xEF\xBF\xBD"
              "a");
    EXPECT_EQ(Cp932_to_utf8("\x82\xA0"), "あ");
    EXPECT_EQ(Utf8_to_cp932_exact("\xF0\x9F\x98\x80"), std::nullopt);
    EXPECT_EQ(Utf8_to_cp932_exact("a\xC0"), std::nullopt);
}

}  // namespace
}  // namespace tavrik
