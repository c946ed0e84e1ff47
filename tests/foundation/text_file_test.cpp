/*
 * Tests the text file classes: FileS0_Class reads and writes byte lines, FileW0_Class decodes
 * UTF-16, UTF-8 and Shift-JIS into UTF-16 units one unit or one line at a time, and Char_Wide
 * reads one character at a time with line numbers and turns every line break into a single line
 * feed. The tests also check the entries these classes write to the run logs Log101.txt and
 * Log101Wide.txt, and the fatal reports for refused opens and writes. Each test runs in a fresh
 * temporary folder that is the current folder, with the run logs open there. Read loops stop at
 * kMost_items, so a reader that never reports its end fails instead of hanging.
 */
#include "foundation/text_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "foundation/run_log.h"
#include "platform/code_page.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

using namespace std::string_literals;

// Every test works in a fresh current folder with both run logs open there.
class TextFileTest : public ::testing::Test {
protected:
    // The guard makes the folder current before the logs are opened, so the logs are created
    // inside it.
    TextFileTest() : m_guard(m_folder.Path()) { Open_run_logs(); }
    ~TextFileTest() override { Close_run_logs(); }

    void Write(const std::string& lk_name, const std::string& lk_bytes) { m_folder.Write(lk_name, lk_bytes); }

    // A log with the source line of every entry head replaced by "#": those lines are our own.
    std::string Read_log(const std::string& lk_name) {
        // Flushing first makes the file hold every entry. The regex turns, for example,
        // "FileW0_Class::Read_Wide 123 " into "FileW0_Class::Read_Wide # "; only names ending in
        // "_Class::" are matched.
        Flush_run_logs();
        static const std::regex kHead("(_Class::[A-Za-z_]+) [0-9]+ ");
        return std::regex_replace(m_folder.Read(lk_name), kHead, "$1 # ");
    }

    // A report ends the process without destructors, so a death-test child removes its own folder
    // (files it has open stay readable).
    void Remove_folder_now() { std::filesystem::remove_all(m_folder.Path()); }

    tavrik::testing::Temp_folder m_folder;
    tavrik::testing::Current_folder_guard m_guard;
};

using FileS0Test = TextFileTest;
using FileW0Test = TextFileTest;
using CharWideTest = TextFileTest;
using CharWideDeathTest = TextFileTest;
using TextFileDeathTest = TextFileTest;

// The log entries show this site as "From Pgm : caller.cpp", "Function : Caller_Class::Run" and
// "Line : 12".
const Report_site kCaller{"Caller_Class::Run", "caller.cpp", 12};

// More than any file here holds: a reader that never reports the end fails instead of hanging.
constexpr std::size_t kMost_items = 1'000'000;

// Opens with echo limit 0, appends one unit per Read_Wide call until it returns null, and then
// closes.
std::u16string Read_units(const std::string& lk_name, int lk_mode, int lk_code) {
    FileW0_Class wkl_file;
    wkl_file.Open_Wide(lk_mode, lk_name, kCaller, lk_code, 0);
    std::u16string wkl_units;
    int wkl_line = 0;
    while (wkl_units.size() < kMost_items) {
        const char16_t* const wkl_p = wkl_file.Read_Wide(wkl_line);
        if (wkl_p == nullptr) break;
        wkl_units += *wkl_p;
    }
    wkl_file.Close();
    return wkl_units;
}

// One character from Read_char_wide with the line number it came with.
struct Item {
    char16_t m_unit;
    int m_line;
    friend bool operator==(const Item&, const Item&) = default;
    friend std::ostream& operator<<(std::ostream& lk_out, const Item& lk_item) {
        return lk_out << "U+" << std::hex << static_cast<int>(lk_item.m_unit) << std::dec << " line "
                      << lk_item.m_line;
    }
};

// The line number is read after each character, so each item carries the line the reader reports
// for that character.
std::vector<Item> Read_items(Char_Wide& lk_reader, int lk_function) {
    std::vector<Item> wkl_items;
    while (wkl_items.size() < kMost_items) {
        const char16_t* const wkl_p = lk_reader.Read_char_wide(lk_function);
        if (wkl_p == nullptr) break;
        wkl_items.push_back({*wkl_p, lk_reader.m_no_line});
    }
    return wkl_items;
}

std::string Repeat(const std::string& lk_piece, std::size_t lk_count) {
    std::string wkl_text;
    for (std::size_t wkl_i = 0; wkl_i < lk_count; ++wkl_i) wkl_text += lk_piece;
    return wkl_text;
}

std::u16string Repeat(const std::u16string& lk_piece, std::size_t lk_count) {
    std::u16string wkl_text;
    for (std::size_t wkl_i = 0; wkl_i < lk_count; ++wkl_i) wkl_text += lk_piece;
    return wkl_text;
}

// Large texts: a mismatch reports where it starts rather than a diff of the whole text.
template <class Text>
::testing::AssertionResult Same_text(const Text& lk_actual, const Text& lk_expected) {
    if (lk_actual == lk_expected) return ::testing::AssertionSuccess();
    const auto wkl_diff =
        std::mismatch(lk_actual.begin(), lk_actual.end(), lk_expected.begin(), lk_expected.end());
    return ::testing::AssertionFailure() << "sizes " << lk_actual.size() << " and " << lk_expected.size()
                                         << ", first difference at " << (wkl_diff.first - lk_actual.begin());
}

// 128 characters: a space, 126 dashes and a space. The logs write this line each time a file
// opens.
std::string Dashed_line() {
    return " " + std::string(126, '-') + " ";
}

constexpr int kText = kOpen_input;
constexpr int kBinary = kOpen_input | kOpen_binary;

// Each case writes a new in.txt and reads it through Read_units. A mark sets UTF-16 byte order
// only at the start, an odd last byte is dropped, and invalid UTF-8 ends the text where it begins.
// UTF-8 text mode turns CR LF into LF but keeps a lone CR. Shift-JIS is read in text mode even
// when kBinary is asked for, and a pair it cannot map becomes U+30FB.
TEST_F(FileW0Test, ReadWideDecodesEachCharacterCode) {
    struct Case {
        const char* m_what;
        int m_code;
        int m_mode;
        std::string m_bytes;
        std::u16string m_expected;
    };
    const Case cases[] = {
        // "あa" in each byte order; no mark means big-endian.
        {"UTF-16 mark FF FE", kCode_utf16, kBinary, "\xFF\xFE\x42\x30\x61\x00"s, u"あa"},
        {"UTF-16 mark FE FF", kCode_utf16, kBinary, "\xFE\xFF\x30\x42\x00\x61"s, u"あa"},
        {"UTF-16 without mark", kCode_utf16, kBinary, "\x30\x42\x00\x61"s, u"あa"},
        // "あ" and half a unit.
        {"UTF-16 odd last byte", kCode_utf16, kBinary, "\xFE\xFF\x30\x42\x00"s, u"あ"},
        // "a" then FF FE again, which is a character there (U+FEFF).
        {"UTF-16 mark only at the start", kCode_utf16, kBinary, "\xFF\xFE\x61\x00\xFF\xFE"s, {u'a', 0xFEFF}},
        // "a", a lone high surrogate, "b".
        {"UTF-16 unpaired surrogate",
         kCode_utf16,
         kBinary,
         "\x00\x61\xD8\x00\x00\x62"s,
         {u'a', 0xD800, u'b'}},
        // "a" CR CR LF: binary, nothing joined.
        {"UTF-16 line ends untouched", kCode_utf16, kBinary, "\x00\x61\x00\x0D\x00\x0D\x00\x0A"s, u"a\r\r\n"},
        {"UTF-8 mark", kCode_utf8, kText,
         "\xEF\xBB\xBF"
         "あa",
         u"あa"},
        {"UTF-8 mark inside", kCode_utf8, kText, "a\xEF\xBB\xBF", {u'a', 0xFEFF}},
        {"UTF-8 supplementary", kCode_utf8, kText, "😀", {0xD83D, 0xDE00}},
        {"UTF-8 overlong", kCode_utf8, kText,
         "ab\xC0\xAF"
         "cd",
         u"ab"},
        {"UTF-8 encoded surrogate", kCode_utf8, kText,
         "a\xED\xA0\x80"
         "b",
         u"a"},
        {"UTF-8 stray continuation", kCode_utf8, kText,
         "a\x80"
         "b",
         u"a"},
        {"UTF-8 above U+10FFFF", kCode_utf8, kText,
         "a\xF4\x90\x80\x80"
         "b",
         u"a"},
        {"UTF-8 truncated at the end", kCode_utf8, kText, "ab\xE3\x81", u"ab"},
        {"UTF-8 text mode", kCode_utf8, kText, "a\r\nb\rc\r\r\n", u"a\nb\rc\r\n"},
        {"UTF-8 binary mode", kCode_utf8, kBinary, "a\r\nb", u"a\r\nb"},
        // "あ"
        {"Shift-JIS pair", kCode_shift_jis, kText, "\x82\xA0"s, u"あ"},
        // "Aｱ\"
        {"Shift-JIS single bytes", kCode_shift_jis, kText, "\x41\xB1\x5C"s, u"Aｱ\\"},
        // A lead byte, LF, "A": the pair cannot be mapped.
        {"Shift-JIS lead takes LF", kCode_shift_jis, kText, "\x82\x0A\x41"s, {0x30FB, u'A'}},
        // A lead byte, CR LF, "A": the CR is gone before the lead byte takes its partner.
        {"Shift-JIS lead takes LF of CR LF", kCode_shift_jis, kText, "\x82\x0D\x0A\x41"s, {0x30FB, u'A'}},
        // "A", a lead byte as the last byte.
        {"Shift-JIS lead at the end", kCode_shift_jis, kText, "\x41\x82"s, {u'A', 0x30FB}},
        {"Shift-JIS always text mode", kCode_shift_jis, kBinary, "a\r\nb", u"a\nb"},
    };
    for (const Case& wkl_case : cases) {
        SCOPED_TRACE(wkl_case.m_what);
        Write("in.txt", wkl_case.m_bytes);
        EXPECT_EQ(Read_units("in.txt", wkl_case.m_mode, wkl_case.m_code), wkl_case.m_expected);
    }
}

// Text_cut tells whether decoding stopped before the file ended, and Find_text_cut gives the byte
// offset where it stopped. A 3-byte mark plus "a" puts the bad byte at 4. 20,000 lines of 3 bytes
// for "あ" plus CR LF give 100,000, so every dropped CR is still counted. A Shift-JIS lead byte at
// the end is no cut, because it becomes U+30FB.
TEST_F(FileW0Test, ATextThatStopsBeforeItsFileEndsIsFlaggedWithTheOffset) {
    struct Case {
        const char* m_what;
        int m_code;
        int m_mode;
        std::string m_bytes;
        std::optional<std::uint64_t> m_cut;
    };
    const Case cases[] = {
        {"UTF-8 whole", kCode_utf8, kText, "\xEF\xBB\xBFあa\r\n", std::nullopt},
        // "あ" in code page 932 read as UTF-8.
        {"Shift-JIS read as UTF-8", kCode_utf8, kText, "\x82\xA0"s, 0},
        {"UTF-8 invalid inside", kCode_utf8, kText,
         "ab\xC0\xAF"
         "cd",
         2},
        {"UTF-8 mark counts", kCode_utf8, kText,
         "\xEF\xBB\xBF"
         "a\x80",
         4},
        // The dropped CR of every CR LF still counts, past the first read block.
        {"UTF-8 after CR LF lines", kCode_utf8, kText, Repeat("あ\r\n", 20000) + "\x82\xA0", 100000},
        {"UTF-8 truncated at the end", kCode_utf8, kText, "ab\xE3\x81", 2},
        {"UTF-16 odd last byte", kCode_utf16, kBinary, "\xFE\xFF\x30\x42\x00"s, 4},
        {"UTF-16 whole", kCode_utf16, kBinary, "\xFE\xFF\x30\x42"s, std::nullopt},
        {"Shift-JIS lead at the end", kCode_shift_jis, kText, "\x41\x82"s, std::nullopt},
    };
    for (const Case& wkl_case : cases) {
        SCOPED_TRACE(wkl_case.m_what);
        Write("in.txt", wkl_case.m_bytes);
        FileW0_Class wkl_file;
        wkl_file.Open_Wide(wkl_case.m_mode, "in.txt", kCaller, wkl_case.m_code, 0);
        int wkl_line = 0;
        // The body is empty: the condition reads to the end.
        for (std::size_t wkl_i = 0; wkl_i < kMost_items && wkl_file.Read_Wide(wkl_line) != nullptr; ++wkl_i) {
        }
        wkl_file.Close();
        EXPECT_EQ(wkl_file.Text_cut(), wkl_case.m_cut.has_value());
        EXPECT_EQ(Find_text_cut("in.txt", wkl_case.m_code), wkl_case.m_cut);
    }
}

// Each file is a run of the piece padded at the front by 0 to 3 bytes. For example, the 4-byte "😀"
// gives 300,000 / 4 = 75,000 pieces, each expected as two UTF-16 units.
TEST_F(FileW0Test, CharactersSplitAcrossReadBlocksDecode) {
    struct Case {
        const char* m_what;
        int m_code;
        std::string m_piece;
        std::u16string m_unit;
    };
    const Case cases[] = {
        // "あ"
        {"Shift-JIS pair", kCode_shift_jis, "\x82\xA0"s, u"あ"},
        {"Shift-JIS CR LF", kCode_shift_jis, "\r\n", u"\n"},
        {"UTF-8 three bytes", kCode_utf8, "あ", u"あ"},
        {"UTF-8 four bytes", kCode_utf8, "😀", u"😀"},
        {"UTF-8 CR LF", kCode_utf8, "\r\n", u"\n"},
    };
    // Files of many read blocks, shifted by 0 to 3 bytes: whatever the block size, some piece straddles
    // a block boundary.
    constexpr std::size_t kFile_size = 300'000;
    for (const Case& wkl_case : cases) {
        for (std::size_t wkl_shift = 0; wkl_shift < 4; ++wkl_shift) {
            SCOPED_TRACE(std::string(wkl_case.m_what) + ", shift " + std::to_string(wkl_shift));
            const std::size_t wkl_count = kFile_size / wkl_case.m_piece.size();
            Write("in.txt", std::string(wkl_shift, 'a') + Repeat(wkl_case.m_piece, wkl_count));
            const std::u16string wkl_expected =
                std::u16string(wkl_shift, u'a') + Repeat(wkl_case.m_unit, wkl_count);
            EXPECT_TRUE(Same_text(Read_units("in.txt", kText, wkl_case.m_code), wkl_expected));
        }
    }
}

TEST_F(CharWideTest, EveryLineBreakBecomesOneLineFeed) {
    struct Case {
        const char* m_what;
        int m_code;
        int m_mode;
        std::string m_bytes;
        std::vector<Item> m_expected;
    };
    const Case cases[] = {
        {"LF", kCode_utf8, kText, "a\nb", {{u'a', 1}, {u'\n', 1}, {u'b', 2}}},
        {"CR LF", kCode_utf8, kText, "a\r\nb", {{u'a', 1}, {u'\n', 1}, {u'b', 2}}},
        // The LF stands for the CR but carries the line of the letter read ahead.
        {"lone CR", kCode_utf8, kText, "a\rb", {{u'a', 1}, {u'\n', 2}, {u'b', 2}}},
        {"CR at the end", kCode_utf8, kText, "a\r", {{u'a', 1}, {u'\n', 1}}},
        // Text mode made it CR LF before the reader saw it.
        {"CR CR LF in text mode", kCode_utf8, kText, "a\r\r\nb", {{u'a', 1}, {u'\n', 1}, {u'b', 2}}},
        // "a" CR CR LF "b" in UTF-16: a lone CR, then a pair.
        {"CR CR LF in UTF-16",
         kCode_utf16,
         kBinary,
         "\x00\x61\x00\x0D\x00\x0D\x00\x0A\x00\x62"s,
         {{u'a', 1}, {u'\n', 2}, {u'\n', 2}, {u'b', 3}}},
        // "a" CR LF "b" in UTF-16.
        {"CR LF in UTF-16",
         kCode_utf16,
         kBinary,
         "\x00\x61\x00\x0D\x00\x0A\x00\x62"s,
         {{u'a', 1}, {u'\n', 1}, {u'b', 2}}},
        // "あ" CR LF "い"
        {"CR LF in Shift-JIS",
         kCode_shift_jis,
         kText,
         "\x82\xA0\x0D\x0A\x82\xA2"s,
         {{u'あ', 1}, {u'\n', 1}, {u'い', 2}}},
    };
    for (const Case& wkl_case : cases) {
        SCOPED_TRACE(wkl_case.m_what);
        Write("doc.txt", wkl_case.m_bytes);
        Char_Wide wkl_reader;
        wkl_reader.Open_Wide(wkl_case.m_mode, "doc.txt", kCaller, wkl_case.m_code, 0);
        EXPECT_EQ(Read_items(wkl_reader, 1), wkl_case.m_expected);
        wkl_reader.Close();
    }
}

// Function 2 adds a single "\f" after the text, even for an empty file. After the end, m_sw_end is
// 1 and every further call returns null.
TEST_F(CharWideTest, EndMarkerComesOnceWhenAskedFor) {
    struct Case {
        int m_function;
        std::string m_bytes;
        std::u16string m_expected;
    };
    const Case cases[] = {
        {1, "ab", u"ab"},
        {2, "ab", u"ab\f"},
        {2, "", u"\f"},
    };
    for (const Case& wkl_case : cases) {
        SCOPED_TRACE(wkl_case.m_function);
        Write("doc.txt", wkl_case.m_bytes);
        Char_Wide wkl_reader;
        wkl_reader.Open_Wide(kText, "doc.txt", kCaller, kCode_utf8, 0);
        std::u16string wkl_units;
        for (const Item& wkl_item : Read_items(wkl_reader, wkl_case.m_function)) wkl_units += wkl_item.m_unit;
        EXPECT_EQ(wkl_units, wkl_case.m_expected);
        EXPECT_EQ(wkl_reader.m_sw_end, 1);
        EXPECT_EQ(wkl_reader.Read_char_wide(wkl_case.m_function), nullptr) << "none stays none";
        wkl_reader.Close();
    }
}

// The first call returns "a"; only the second reaches the end, where function 3 is reported. The
// folder is removed first because the report ends the child without running destructors.
TEST_F(CharWideDeathTest, UnknownEndFunctionEndsTheProgram) {
    Write("doc.txt", "a");
    EXPECT_EXIT(
        {
            Char_Wide wkl_reader;
            wkl_reader.Open_Wide(kText, "doc.txt", kCaller, kCode_utf8, 0);
            Remove_folder_now();
            // The function matters only at the end: the character comes first.
            if (wkl_reader.Read_char_wide(3) != nullptr) wkl_reader.Read_char_wide(3);
        },
        ::testing::ExitedWithCode(2),
        ::testing::AllOf(
            ::testing::HasSubstr("Function : Char_Wide::Read_char_wide"),
            ::testing::HasSubstr(" Char_Wide Read_word function no エラー    \n lk_1_function : 3")));
}

// The name is relative, so once the folder is gone there is no file to open.
TEST_F(TextFileDeathTest, OpenFailureEndsTheProgram) {
    EXPECT_EXIT(
        {
            Remove_folder_now();
            FileS0_Class wkl_file;
            wkl_file.Open(kText, "missing.txt", kCaller, 0);
        },
        ::testing::ExitedWithCode(2),
        ::testing::AllOf(::testing::HasSubstr("Function : FileS0_Class::Open"),
                         ::testing::HasSubstr(" Open error : file name : \n lk_p2_name_file : missing.txt")));
    // A folder is no file to read either.
    const std::string wkl_folder = std::filesystem::temp_directory_path().string();
    EXPECT_EXIT(
        {
            Remove_folder_now();
            FileW0_Class wkl_file;
            wkl_file.Open_Wide(kText, wkl_folder, kCaller, kCode_utf8, 0);
        },
        ::testing::ExitedWithCode(2),
        ::testing::AllOf(::testing::HasSubstr("Function : FileW0_Class::Open_Wide"),
                         ::testing::HasSubstr("lk_p2_name_file : " + wkl_folder)));
}

// A write the system refuses, of a list or of a run log, is the report naming the file and the system's
// reason, at the write that failed or at the next block or close after it; a list is never cut short
// silently, not even one written block by block by its own thread.
TEST_F(TextFileDeathTest, RefusedWriteIsTheReportNamingTheFileAndTheReason) {
    // With the "fast" style each child is forked at the EXPECT_EXIT, so it inherits the fixture
    // already set up. The limits are far below what is written: 1,000 lines of 100 bytes against
    // 4,096 bytes, and 60,000 lines, 6,000,000 bytes, against 3 << 20 = 3,145,728 bytes.
    GTEST_FLAG_SET(death_test_style, "fast");
    const std::string wkl_line(99, 'x');
    const auto Write_list = [&](int lk_cnt_lines) {
        FileS0_Class wkl_file;
        wkl_file.Open(kOpen_output, "WordExtListA.txt", kCaller, 0);
        for (int wkl_i = 0; wkl_i < lk_cnt_lines; ++wkl_i) wkl_file.Out() << wkl_line << '\n';
        wkl_file.Close();
    };
    const struct {
        const char* m_name;
        rlim_t m_limit;  // the report on stderr still fits
        std::function<void()> m_write;
    } wkl_cases[] = {
        {"WordExtListA.txt", 4096, [&] { Write_list(1000); }},
        // Past its first blocks, a large list goes out through its writer thread.
        {"WordExtListA.txt", rlim_t{3} << 20, [&] { Write_list(60'000); }},
        {"Log101.txt", 4096,
         [&] {
             // 1,000 entries, each holding 99 characters, pass the 4,096-byte limit.
             for (int wkl_i = 0; wkl_i < 1000; ++wkl_i) Log_entry(kMarker_info, "F") << wkl_line;
         }},
    };
    for (const auto& wkl_case : wkl_cases) {
        EXPECT_EXIT(
            {
                testing::Limit_file_size(wkl_case.m_limit);
                wkl_case.m_write();
            },
            ::testing::ExitedWithCode(2),
            ::testing::AllOf(::testing::HasSubstr(" Text file could not be written "),
                             ::testing::HasSubstr(std::string("File name : ") + wkl_case.m_name),
                             ::testing::HasSubstr("Reason : File too large")))
            << wkl_case.m_name;
    }
}

// An output file is never written through a symbolic link in its place, even one to a file that exists.
TEST_F(TextFileDeathTest, OutputThroughASymbolicLinkIsRefused) {
    // WordYure.txt is made a link to an existing file. Opening it for output is reported, and the
    // parent then checks that the target still holds "kept".
    GTEST_FLAG_SET(death_test_style, "fast");
    Write("elsewhere.txt", "kept");
    std::filesystem::create_symlink(m_folder / "elsewhere.txt", m_folder / "WordYure.txt");
    EXPECT_EXIT(
        {
            FileS0_Class wkl_file;
            wkl_file.Open(kOpen_output, "WordYure.txt", kCaller, 0);
        },
        ::testing::ExitedWithCode(2),
        ::testing::AllOf(
            ::testing::HasSubstr(" Open error : file name : \n lk_p2_name_file : WordYure.txt \n"),
            ::testing::HasSubstr("Reason : a symbolic link stands in its place")));
    EXPECT_EQ(m_folder.Read("elsewhere.txt"), "kept");
}

// After a final LF, Getline gives one empty line, and an empty file gives one empty line. Text
// mode joins CR LF but keeps a lone CR, and binary mode keeps the CR. The line number always
// equals the count of lines returned. The loop allows one line more than expected, so an extra
// line shows up in the comparison.
TEST_F(FileS0Test, GetlineEndsWithOneEmptyLineAfterFinalLineFeed) {
    const std::string wkl_long(200'000, 'x');
    struct Case {
        const char* m_what;
        int m_mode;
        std::string m_bytes;
        std::vector<std::string> m_expected;
    };
    const Case cases[] = {
        {"final LF", kText, "a\nb\n", {"a", "b", ""}},
        {"no final LF", kText, "a\nb", {"a", "b"}},
        {"empty file", kText, "", {""}},
        {"CR LF in text mode", kText, "a\r\nb\r\n", {"a", "b", ""}},
        {"lone CR stays", kText, "a\rb\n", {"a\rb", ""}},
        {"CR LF in binary mode", kBinary, "a\r\nb", {"a\r", "b"}},
        {"line longer than a read block", kText, wkl_long + "\r\ny", {wkl_long, "y"}},
    };
    for (const Case& wkl_case : cases) {
        SCOPED_TRACE(wkl_case.m_what);
        Write("in.txt", wkl_case.m_bytes);
        FileS0_Class wkl_file;
        wkl_file.Open(wkl_case.m_mode, "in.txt", kCaller, 0);
        std::vector<std::string> wkl_lines;
        int wkl_no_line = 0;
        // Reading stops at null or after one line more than expected.
        while (wkl_lines.size() <= wkl_case.m_expected.size()) {
            const std::string* const wkl_p = wkl_file.Getline(wkl_no_line);
            if (wkl_p == nullptr) break;
            wkl_lines.push_back(*wkl_p);
            EXPECT_EQ(wkl_no_line, static_cast<int>(wkl_lines.size()));
        }
        EXPECT_EQ(wkl_lines, wkl_case.m_expected);
        EXPECT_EQ(wkl_file.Getline(wkl_no_line), nullptr);
        wkl_file.Close();
    }
}

// Unlike Getline, a final LF gives no empty line after it, and an empty file gives none at all.
// Invalid UTF-8 ends the text: "b\xFF" gives "b" and nothing more, not even "d".
TEST_F(FileW0Test, GetlineWideGivesNoEmptyLineAfterFinalLineFeed) {
    const std::u16string wkl_long(200'000, u'x');
    struct Case {
        const char* m_what;
        int m_code;
        int m_mode;
        std::string m_bytes;
        std::vector<std::u16string> m_expected;
    };
    const Case cases[] = {
        {"final LF", kCode_utf8, kText, "a\nb\n", {u"a", u"b"}},
        {"empty line inside", kCode_utf8, kText, "a\n\nb", {u"a", u"", u"b"}},
        {"empty file", kCode_utf8, kText, "", {}},
        {"only LF", kCode_utf8, kText, "\n", {u""}},
        {"CR LF joined, lone CR kept", kCode_utf8, kText, "a\r\nb\rc\r\n", {u"a", u"b\rc"}},
        {"UTF-8 mark",
         kCode_utf8,
         kText,
         "\xEF\xBB\xBF"
         "定義\n",
         {u"定義"}},
        {"invalid UTF-8 ends the text",
         kCode_utf8,
         kText,
         "a\nb\xFF"
         "c\nd\n",
         {u"a", u"b"}},
        {"line longer than a read block",
         kCode_utf8,
         kText,
         std::string(200'000, 'x') + "\ny",
         {wkl_long, u"y"}},
        // "あ" CR LF "い"
        {"Shift-JIS", kCode_shift_jis, kText, "\x82\xA0\x0D\x0A\x82\xA2"s, {u"あ", u"い"}},
        // A lead byte, LF, "A": lines are cut at the LF byte, so the lead byte stands alone.
        {"Shift-JIS lead before LF", kCode_shift_jis, kText, "\x82\x0A\x41"s, {u"\u30FB", u"A"}},
        // "a" LF "b" CR LF, little-endian with mark: binary, so the CR stays.
        {"UTF-16", kCode_utf16, kBinary, "\xFF\xFE\x61\x00\x0A\x00\x62\x00\x0D\x00\x0A\x00"s, {u"a", u"b\r"}},
    };
    for (const Case& wkl_case : cases) {
        SCOPED_TRACE(wkl_case.m_what);
        Write("in.txt", wkl_case.m_bytes);
        FileW0_Class wkl_file;
        wkl_file.Open_Wide(wkl_case.m_mode, "in.txt", kCaller, wkl_case.m_code, 0);
        std::vector<std::u16string> wkl_lines;
        int wkl_no_line = 0;
        while (wkl_lines.size() <= wkl_case.m_expected.size()) {
            const std::u16string* const wkl_p = wkl_file.Getline_Wide(wkl_no_line);
            if (wkl_p == nullptr) break;
            wkl_lines.push_back(*wkl_p);
            EXPECT_EQ(wkl_no_line, static_cast<int>(wkl_lines.size()));
        }
        EXPECT_EQ(wkl_lines, wkl_case.m_expected);
        EXPECT_EQ(wkl_file.Getline_Wide(wkl_no_line), nullptr);
        wkl_file.Close();
    }
}

// Echo limit 2 puts only the first two lines in Log101Wide.txt. Char_Wide returns 10 items for
// five lines of one kanji and an LF. The sixth Getline_Wide call runs past the end and echoes
// nothing.
TEST_F(FileW0Test, EchoLimitPutsOnlyTheFirstLinesInWideLog) {
    Write("doc.txt", "一\n二\n三\n四\n五\n");
    {
        Char_Wide wkl_reader;
        wkl_reader.Open_Wide(kText, "doc.txt", kCaller, kCode_utf8, 2);
        EXPECT_EQ(Read_items(wkl_reader, 1).size(), 10u);
        wkl_reader.Close();
    }
    {
        FileW0_Class wkl_file;
        wkl_file.Open_Wide(kText, "doc.txt", kCaller, kCode_utf8, 2);
        int wkl_no_line = 0;
        for (int wkl_i = 0; wkl_i < 6; ++wkl_i) wkl_file.Getline_Wide(wkl_no_line);
        wkl_file.Close();
    }
    const std::string wkl_opening =
        "\r\n\r\n" + Dashed_line() + "\r\n" + "(I) FileW0_Class::Open_Wide # File name :  doc.txt\r\n";
    EXPECT_EQ(Read_log("Log101Wide.txt"), wkl_opening +
                                              "(I) FileW0_Class::Read_Wide # 読み込み　データ : 一\r\n"
                                              "(I) FileW0_Class::Read_Wide # 読み込み　データ : 二\r\n" +
                                              wkl_opening +
                                              "(I) FileW0_Class::Getline_Wide # 読み込み　データ : 一\r\n"
                                              "(I) FileW0_Class::Getline_Wide # 読み込み　データ : 二\r\n");
}

// The UTF-16 file is read in binary mode, yet Char_Wide joins each CR LF into one LF. The log gets
// an open entry with the mode, the code, the caller's site and the echo limit, and a close entry
// counting 3 lines.
TEST_F(FileW0Test, RunLogEntriesNameCallerAndCountLines) {
    // "一" CR LF "二" CR LF "三" CR LF, UTF-16 little-endian with mark.
    Write("doc.txt", "\xFF\xFE\x00\x4E\x0D\x00\x0A\x00\x8C\x4E\x0D\x00\x0A\x00\x09\x4E\x0D\x00\x0A\x00"s);
    Char_Wide wkl_reader;
    wkl_reader.Open_Wide(kBinary, "doc.txt", kCaller, kCode_utf16, 0);
    std::u16string wkl_units;
    for (const Item& wkl_item : Read_items(wkl_reader, 1)) wkl_units += wkl_item.m_unit;
    EXPECT_EQ(wkl_units, u"一\n二\n三\n");
    wkl_reader.Close();
    EXPECT_EQ(Read_log("Log101.txt"),
              "  (I-F) FileW0_Class::Open_Wide # < File Open >    Name     : doc.txt\r\n"
              "\t\t\t\t\t モード     : Input バイナリー  UNI CODE : UTF16\r\n"
              "\t\t\t\t\tFrom Pgm   : caller.cpp\r\n"
              "\t\t\t\t\tFunction   : Caller_Class::Run\r\n"
              "\t\t\t\t\tLine       : 12\r\n"
              "\t\t\t\t\tm_limit_display_input : 0\r\n"
              "  (I-F) FileW0_Class::Close #     < File Close >   Name     : doc.txt\r\n"
              "\t\t\t\t      Input Line : 3 ライン \r\n"_sj);
}

TEST_F(FileS0Test, RunLogEntriesForInputAndOutput) {
    // "一" CR LF "二" CR LF
    Write("in.txt", "\x88\xEA\r\n\x93\xF1\r\n"s);
    FileS0_Class wkl_in;
    wkl_in.Open(kText, "in.txt", kCaller, 1);
    int wkl_no_line = 0;
    for (int wkl_i = 0; wkl_i < 3; ++wkl_i) wkl_in.Getline(wkl_no_line);
    wkl_in.Close();
    FileS0_Class wkl_out;
    wkl_out.Open(kOpen_output | kOpen_binary, "out.txt", Report_site{"Writer_Class::Write", "writer.cpp", 34},
                 0);
    wkl_out.Close();
    // With echo limit 1 only "一" is echoed. The output file's open entry names its own site, and
    // its close entry has no line count.
    EXPECT_EQ(Read_log("Log101.txt"),
              "  (I-F) FileS0_Class::Open # < File Open >    Name     : in.txt\r\n"
              "\t\t\t\t\t モード     : Input テキスト  SHIFT JIS CODE\r\n"
              "\t\t\t\t\tFrom Pgm   : caller.cpp\r\n"
              "\t\t\t\t\tFunction   : Caller_Class::Run\r\n"
              "\t\t\t\t\tLine       : 12\r\n"
              "\t\t\t\t\tm_limit_display_input : 1\r\n"
              "\r\n\r\n"_sj +
                  Dashed_line() +
                  "\r\n"
                  "  (I-F) FileS0_Class::Open # File name :  in.txt\r\n"
                  "  (I-F) FileS0_Class::Getline # 読み込み　データ : 一\r\n"
                  "  (I-F) FileS0_Class::Close #     < File Close >   Name     : in.txt\r\n"
                  "\t\t\t\t      Input/output Line : 3 ライン \r\n"
                  "  (I-F) FileS0_Class::Open # < File Open >    Name     : out.txt\r\n"
                  "\t\t\t\t\t モード     : Output バイナリー  SHIFT JIS CODE\r\n"
                  "\t\t\t\t\tFrom Pgm   : writer.cpp\r\n"
                  "\t\t\t\t\tFunction   : Writer_Class::Write\r\n"
                  "\t\t\t\t\tLine       : 34\r\n"
                  "\t\t\t\t\tm_limit_display_input : 0\r\n"
                  "  (I-F) FileS0_Class::Close #     < File Close >   Name     : out.txt\r\n"_sj);
}

// Every file is written over 400,000 bytes of "z", more than any expected result; the 30,000 lines
// of seven bytes give 210,000, so the old content must be truncated. In text mode each LF becomes
// CR LF, even one after a CR, which gives CR CR LF.
TEST_F(FileS0Test, OutputTurnsLineFeedsIntoCrLfInTextModeOnly) {
    struct Case {
        const char* m_what;
        int m_mode;
        std::string m_text;
        std::string m_expected;
    };
    const Case cases[] = {
        {"text mode", kOpen_output, "a\nb\n", "a\r\nb\r\n"},
        {"CR LF written in text mode", kOpen_output, "a\r\n", "a\r\r\n"},
        {"binary mode", kOpen_output | kOpen_binary, "a\nb\r\n", "a\nb\r\n"},
        {"more than a block", kOpen_output, Repeat("あいう\n"_sj, 30'000), Repeat("あいう\r\n"_sj, 30'000)},
        // Several output blocks: written by a thread of their own, a line split between two of them.
        {"several output blocks", kOpen_output, Repeat("あいう\n"_sj, 500'000),
         Repeat("あいう\r\n"_sj, 500'000)},
        {"several output blocks, binary", kOpen_output | kOpen_binary, Repeat("abc\n", 700'000),
         Repeat("abc\n", 700'000)},
    };
    for (const Case& wkl_case : cases) {
        SCOPED_TRACE(wkl_case.m_what);
        // A longer file is there already: opening truncates it.
        Write("out.txt", std::string(400'000, 'z'));
        FileS0_Class wkl_file;
        wkl_file.Open(wkl_case.m_mode, "out.txt", kCaller, 0);
        wkl_file.Out() << wkl_case.m_text;
        wkl_file.Close();
        EXPECT_TRUE(Same_text(m_folder.Read("out.txt"), wkl_case.m_expected));
    }
}

// A flush puts every byte written so far in the file, also once blocks go out through the writer thread.
TEST_F(FileS0Test, FlushPutsEveryByteWrittenInTheFile) {
    FileS0_Class wkl_file;
    wkl_file.Open(kOpen_output | kOpen_binary, "out.txt", kCaller, 0);
    for (const std::size_t wkl_size : {std::size_t{1000}, std::size_t{3'000'000}, std::size_t{3'000'777}}) {
        SCOPED_TRACE(wkl_size);
        const std::size_t wkl_before = std::filesystem::file_size(m_folder / "out.txt");
        wkl_file.Out() << std::string(wkl_size - wkl_before, 'q');
        wkl_file.Out().flush();
        EXPECT_EQ(std::filesystem::file_size(m_folder / "out.txt"), wkl_size);
    }
    wkl_file.Close();
    EXPECT_EQ(m_folder.Read("out.txt"), std::string(3'000'777, 'q'));
}

// Without Close, destruction still writes the text with LF turned into CR LF, but logs no close
// entry.
TEST_F(FileS0Test, DestroyingAnOpenFileKeepsItsTextWithoutCloseEntry) {
    {
        FileS0_Class wkl_file;
        wkl_file.Open(kOpen_output, "out.txt", kCaller, 0);
        wkl_file.Out() << "a\n" << 42;
    }
    EXPECT_EQ(m_folder.Read("out.txt"), "a\r\n42");
    EXPECT_THAT(Read_log("Log101.txt"), ::testing::Not(::testing::HasSubstr("File Close")));
}

}  // namespace
}  // namespace tavrik
