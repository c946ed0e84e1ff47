/*
 * Checks File0_Class, which reads and writes record files. Open takes mode flags, a name and a
 * Report_site; the Read_Write_* calls then move one item each, with the direction chosen per call;
 * Close ends the run. The tests pin down the binary layout: little-endian integers, strings with a
 * 2-byte length and no terminator, and a class header written only on a class's first use and kept
 * in m_list_version. They also check the byte counters, Remaining_input, the run log entries, how
 * a written file replaces the old one at Close, the text mode, and the exit-2 reports for damaged
 * input, misuse and an overlong string. The fixture gives each test a fresh current folder with
 * the run logs open in it.
 */
#include "foundation/record_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "foundation/record.h"
#include "foundation/run_log.h"
#include "foundation/t_list.h"
#include "platform/code_page.h"
#include "platform/platform.h"
#include "support/record_bytes.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

using ::testing::AllOf;
using testing::Bytes;
using ::testing::ExitedWithCode;
using ::testing::HasSubstr;

constexpr int kRead_binary = kRecord_read | kRecord_binary;                     // 0x8000
constexpr int kWrite_binary = kRecord_create | kRecord_write | kRecord_binary;  // 0x9001

// The 20-byte class header of Int_pair: length 14, the name, version 1.
const std::string kHeader_int_pair = Bytes({14, 0}) + "class Int_pair" + Bytes({1, 0, 0, 0});

// Replaces the source line after "<function> " in log entries by N: those lines are the writer's own.
std::string Without_lines(std::string lk_log, const std::string& lk_function) {
    // The trailing space means only "<function> <digits>" is matched. Each run of digits after it
    // becomes N, for example "File0_Class::Open 57 <" becomes "File0_Class::Open N <". If no digit
    // follows, an N is inserted. The search resumes one past the match.
    const std::string wkl_head = lk_function + " ";
    for (std::size_t wkl_at = lk_log.find(wkl_head); wkl_at != std::string::npos;
         wkl_at = lk_log.find(wkl_head, wkl_at + 1)) {
        const std::size_t wkl_digits = wkl_at + wkl_head.size();
        std::size_t wkl_end = wkl_digits;
        while (wkl_end < lk_log.size() && lk_log[wkl_end] >= '0' && lk_log[wkl_end] <= '9') ++wkl_end;
        lk_log.replace(wkl_digits, wkl_end - wkl_digits, "N");
    }
    return lk_log;
}

// Works in a fresh folder with both run logs open there.
class RecordFileTest : public ::testing::Test {
protected:
    // m_in_folder is built from m_folder.Path(). This works only because m_folder is declared
    // first, and members are initialised in declaration order.
    RecordFileTest() : m_in_folder(m_folder.Path()) {
        // A death test's child builds this fixture again and ends with _Exit: its folder goes at the report.
        // A forked child shares the parent's folder, which must stay.
        Add_flush_at_report([wkl_path = m_folder.Path(), wkl_pid = ::getpid()] {
            if (::getpid() != wkl_pid) return;
            // The error_code overload of remove_all does not throw, so a removal that fails at
            // report time is simply ignored.
            std::error_code wkl_ignored;
            std::filesystem::remove_all(wkl_path, wkl_ignored);
        });
        // The logs are opened after the folder change, so Log101.txt and Log101Wide.txt are made
        // inside the temporary folder. The folder listings below expect them there.
        Open_run_logs();
    }
    // The destructor body runs before the members are destroyed, so the logs are closed while the
    // current folder is still the temporary one.
    ~RecordFileTest() override { Close_run_logs(); }

    std::string Log() const { return m_folder.Read("Log101.txt"); }

    testing::Temp_folder m_folder;
    testing::Current_folder_guard m_in_folder;
};

using RecordFileDeathTest = RecordFileTest;

TEST_F(RecordFileTest, StringsAreLengthPrefixedWithoutTerminator) {
    File0_Class wkl_out;
    wkl_out.Open(kWrite_binary, "s.rec", Report_site{"Test::Write"});
    std::string wkl_ab = "AB";
    std::string wkl_empty;
    wkl_out.Read_Write_CString(kDirection_write, wkl_ab, "m_CString");
    wkl_out.Read_Write_CString(kDirection_write, wkl_empty, "m_CString");
    wkl_out.Close();
    // Each string is 2 length bytes plus its text: 2 + 2 for "AB" and 2 + 0 for the empty one,
    // which makes 6.
    EXPECT_EQ(wkl_out.m_cnt_output, 6);
    EXPECT_EQ(m_folder.Read("s.rec"), Bytes({0x02, 0x00, 0x41, 0x42, 0x00, 0x00}));

    File0_Class wkl_in;
    wkl_in.Open(kRead_binary, "s.rec", Report_site{"Test::Read"});
    EXPECT_EQ(wkl_in.Remaining_input(), 6u);
    // Both targets start as "old". This shows that a read replaces the string, and that a zero
    // length leaves it empty.
    std::string wkl_first = "old";
    std::string wkl_second = "old";
    wkl_in.Read_Write_CString(kDirection_read, wkl_first, "m_CString");
    wkl_in.Read_Write_CString(kDirection_read, wkl_second, "m_CString");
    EXPECT_EQ(wkl_first, "AB");
    EXPECT_EQ(wkl_second, "");
    EXPECT_EQ(wkl_in.m_cnt_input, 6);
    EXPECT_EQ(wkl_in.Remaining_input(), 0u);
}

TEST_F(RecordFileTest, PrimitivesAreLittleEndianAndReadBack) {
    // 日本 in code page 932: 93 FA 96 7B.
    std::string wkl_text = "日本"_sj;
    char16_t wkl_unit = u'あ';  // U+3042
    std::int32_t wkl_negative = -2;
    std::uint32_t wkl_counter = 4294967295u;
    {
        File0_Class wkl_out;
        wkl_out.Open(kWrite_binary, "p.rec", Report_site{"Test::Write"});
        wkl_out.Read_Write_CString(kDirection_write, wkl_text, "m_CString");
        wkl_out.Read_Write_WCHAR(kDirection_write, wkl_unit, "m_wchar");
        wkl_out.Read_Write_int(kDirection_write, wkl_negative, "m_int_1");
        wkl_out.Read_Write_int(kDirection_write, wkl_counter, "m_cnt_add");
        wkl_out.Close();
        // The byte count is the 2-byte length plus 4 text bytes, 2 bytes for the char16_t, and 4
        // bytes for each integer.
        EXPECT_EQ(wkl_out.m_cnt_output, 6 + 2 + 4 + 4);
    }
    // The bytes show the order: U+3042 is stored as 42 30, -2 as FE FF FF FF, and the largest
    // unsigned value as FF FF FF FF.
    EXPECT_EQ(m_folder.Read("p.rec"), Bytes({0x04, 0x00, 0x93, 0xFA, 0x96, 0x7B, 0x42, 0x30, 0xFE, 0xFF, 0xFF,
                                             0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));

    File0_Class wkl_in;
    wkl_in.Open(kRead_binary, "p.rec", Report_site{"Test::Read"});
    std::string wkl_text_read;
    char16_t wkl_unit_read = 0;
    std::int32_t wkl_negative_read = 0;
    std::uint32_t wkl_counter_read = 0;
    wkl_in.Read_Write_CString(kDirection_read, wkl_text_read, "m_CString");
    wkl_in.Read_Write_WCHAR(kDirection_read, wkl_unit_read, "m_wchar");
    // 6 bytes of string and 2 of character have been read, so 16 - 8 = 8 bytes remain for the two
    // integers.
    EXPECT_EQ(wkl_in.Remaining_input(), 8u);
    wkl_in.Read_Write_int(kDirection_read, wkl_negative_read, "m_int_1");
    wkl_in.Read_Write_int(kDirection_read, wkl_counter_read, "m_cnt_add");
    EXPECT_EQ(wkl_text_read, wkl_text);
    EXPECT_EQ(wkl_unit_read, wkl_unit);
    EXPECT_EQ(wkl_negative_read, -2);
    EXPECT_EQ(wkl_counter_read, 4294967295u);
    EXPECT_EQ(wkl_in.m_cnt_input, 16);
}

// The length 3 covers 'A', the zero byte and 'B'. The text stops at the zero, but all 3 bytes are
// used up, so the integer after it reads 07 00 00 00 and the count is 2 + 3 + 4 = 9.
TEST_F(RecordFileTest, ZeroByteEndsAStringButItsBytesAreCounted) {
    m_folder.Write("z.rec", Bytes({0x03, 0x00, 'A', 0x00, 'B', 0x07, 0x00, 0x00, 0x00}));
    File0_Class wkl_in;
    wkl_in.Open(kRead_binary, "z.rec", Report_site{"Test::Read"});
    std::string wkl_text;
    std::int32_t wkl_after = 0;
    wkl_in.Read_Write_CString(kDirection_read, wkl_text, "m_CString");
    wkl_in.Read_Write_int(kDirection_read, wkl_after, "m_int_1");
    EXPECT_EQ(wkl_text, "A");
    EXPECT_EQ(wkl_after, 7);
    EXPECT_EQ(wkl_in.m_cnt_input, 9);
}

// a.rec is closed with one integer (the 2) still unread. The reopened file must report only
// b.rec's 4 bytes and give 9, not the leftover 2.
TEST_F(RecordFileTest, FileOpenedAgainReadsNothingOfTheFileBefore) {
    m_folder.Write("a.rec", Bytes({1, 0, 0, 0, 2, 0, 0, 0}));
    m_folder.Write("b.rec", Bytes({9, 0, 0, 0}));
    File0_Class wkl_in;
    std::int32_t wkl_value = 0;
    wkl_in.Open(kRead_binary, "a.rec", Report_site{"Test::Read"});
    wkl_in.Read_Write_int(kDirection_read, wkl_value, "m_int_1");
    wkl_in.Close();
    wkl_in.Open(kRead_binary, "b.rec", Report_site{"Test::Read"});
    EXPECT_EQ(wkl_in.Remaining_input(), 4u);
    wkl_in.Read_Write_int(kDirection_read, wkl_value, "m_int_1");
    EXPECT_EQ(wkl_value, 9);
    EXPECT_EQ(wkl_in.Remaining_input(), 0u);
}

// 65535 is the largest length a 2-byte prefix holds, so it is written as FF FF and the file is
// 65537 bytes. One byte more ends the run, as the overlong-string test below shows.
TEST_F(RecordFileTest, LongestStringIsWritten) {
    std::string wkl_text(65535, 'x');
    File0_Class wkl_out;
    wkl_out.Open(kWrite_binary, "long.rec", Report_site{"Test::Write"});
    wkl_out.Read_Write_CString(kDirection_write, wkl_text, "m_CString");
    wkl_out.Close();
    EXPECT_EQ(wkl_out.m_cnt_output, 65537);
    const std::string wkl_file = m_folder.Read("long.rec");
    ASSERT_EQ(wkl_file.size(), 65537u);
    EXPECT_EQ(wkl_file.substr(0, 2), Bytes({0xFF, 0xFF}));

    File0_Class wkl_in;
    wkl_in.Open(kRead_binary, "long.rec", Report_site{"Test::Read"});
    std::string wkl_read;
    wkl_in.Read_Write_CString(kDirection_read, wkl_read, "m_CString");
    EXPECT_EQ(wkl_read, wkl_text);
}

TEST_F(RecordFileTest, TwoIntPairsShareOneClassHeader) {
    Int_pair wkl_first(3, 7);
    wkl_first.m_cnt_add = 1;
    wkl_first.m_cnt_used = 4000000000u;
    Int_pair wkl_second(-5, 2);
    {
        File0_Class wkl_out;
        wkl_out.Open(kWrite_binary, "pairs.rec", Report_site{"Test::Write"});
        wkl_first.Read_Write(kDirection_write, wkl_out);
        wkl_second.Read_Write(kDirection_write, wkl_out);
        wkl_out.Close();
        // The header is 2 + 14 name bytes + 4 version bytes = 20, and each pair adds four 4-byte
        // fields = 16. Only the first pair carries a header.
        EXPECT_EQ(wkl_out.m_cnt_output, 20 + 16 + 16);
    }
    // 4000000000 is stored low byte first as 00 28 6B EE. The second pair's counters were never
    // set, so they are written as zeros.
    EXPECT_EQ(m_folder.Read("pairs.rec"),
              kHeader_int_pair + Bytes({3, 0, 0, 0, 7, 0, 0, 0, 1, 0, 0, 0, 0x00, 0x28, 0x6B, 0xEE}) +
                  Bytes({0xFB, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    File0_Class wkl_in;
    wkl_in.Open(kRead_binary, "pairs.rec", Report_site{"Test::Read"});
    Int_pair wkl_first_read;
    Int_pair wkl_second_read;
    wkl_first_read.Read_Write(kDirection_read, wkl_in);
    wkl_second_read.Read_Write(kDirection_read, wkl_in);
    // Reading two pairs registers the class header once, and 20 + 16 + 16 = 52 bytes are used up.
    EXPECT_EQ(wkl_in.m_list_version->m_cnt_element, 1);
    EXPECT_EQ(wkl_in.m_cnt_input, 52);
    EXPECT_EQ(wkl_in.Remaining_input(), 0u);
    EXPECT_EQ(wkl_first_read.m_int_1, 3);
    EXPECT_EQ(wkl_first_read.m_int_2, 7);
    EXPECT_EQ(wkl_first_read.m_cnt_add, 1u);
    EXPECT_EQ(wkl_first_read.m_cnt_used, 4000000000u);
    EXPECT_EQ(wkl_second_read.m_int_1, -5);
    EXPECT_EQ(wkl_second_read.m_int_2, 2);
}

TEST_F(RecordFileTest, VersionComesFromTheFileOncePerClass) {
    {
        File0_Class wkl_out;
        wkl_out.Open(kWrite_binary, "v.rec", Report_site{"Test::Write"});
        // When writing, the first call for a class writes its header and returns the version
        // passed in.
        EXPECT_EQ(wkl_out.Get_no_version(kDirection_write, "class Int_pair", 3), 3);
        EXPECT_EQ(wkl_out.Get_no_version(kDirection_write, "class Int5_CString", 1), 1);
        // Met before: the version of the first call, nothing written.
        EXPECT_EQ(wkl_out.Get_no_version(kDirection_write, "class Int_pair", 9), 3);
        wkl_out.Close();
        // The Int_pair header is 20 bytes and the Int5_CString header is 2 + 18 + 4 = 24. The
        // repeated Int_pair call adds nothing.
        EXPECT_EQ(wkl_out.m_cnt_output, 20 + 24);
    }
    File0_Class wkl_in;
    wkl_in.Open(kRead_binary, "v.rec", Report_site{"Test::Read"});
    // When reading, the version argument is not what is returned: the call gives the version found
    // in the file. The third call reads no bytes, so the total stays at 44.
    EXPECT_EQ(wkl_in.Get_no_version(kDirection_read, "class Int_pair", 1), 3);
    EXPECT_EQ(wkl_in.Get_no_version(kDirection_read, "class Int5_CString", 1), 1);
    EXPECT_EQ(wkl_in.Get_no_version(kDirection_read, "class Int_pair", 1), 3);
    EXPECT_EQ(wkl_in.m_cnt_input, 44);
    std::vector<std::string> wkl_names;
    for (const No_version* wkl_p_header : *wkl_in.m_list_version)
        wkl_names.push_back(wkl_p_header->m_name_class);
    // m_list_version keeps the headers in the order they were first met.
    EXPECT_EQ(wkl_names, (std::vector<std::string>{"class Int_pair", "class Int5_CString"}));
}

TEST_F(RecordFileTest, OpenAndCloseEntriesNameTheFileModeCallerAndByteCounts) {
    m_folder.Write("data.rec", kHeader_int_pair + std::string(16, '\0'));
    File0_Class wkl_in;
    wkl_in.Open(kRead_binary, "data.rec", Report_site("Dictionary::Read", "src/engine/dictionary.cpp", 321));
    Int_pair wkl_pair;
    wkl_pair.Read_Write(kDirection_read, wkl_in);
    wkl_in.Close();
    // Both the Open and Close entries carry the writer's own source line, so both are masked. The
    // input count of 36 is the 20-byte header plus the 16-byte pair.
    EXPECT_EQ(Without_lines(Without_lines(Log(), "File0_Class::Open"), "File0_Class::Close"),
              "  (I-F) File0_Class::Open N < File Open >    Name     : data.rec\r\n"
              "\t\t\t\t      モード     : Input バイナリー\r\n"
              "\t\t\t\t      From Pgm   : src/engine/dictionary.cpp\r\n"
              "\t\t\t\t      Function   : Dictionary::Read\r\n"
              "\t\t\t\t      Line       : 321\r\n"
              "  (I-F) File0_Class::Close N < File Close > Name       : data.rec\r\n"
              "\t\t\t\t      INPUT cnt  : 36 バイト \r\n"
              "\t\t\t\t      OUTPUT cnt : 0 バイト \r\n"_sj);
}

TEST_F(RecordFileTest, ModeTextAndSwitchFollowTheOpenFlags) {
    // The file is made empty so that the read modes can open it. Each write row uses its own file
    // name.
    m_folder.Write("in.rec", "");
    const struct {
        int m_mode;
        const char* m_name;
        std::string m_mode_text;
        int m_sw_binary;
    } wkl_cases[] = {
        {0x8000, "in.rec", " モード     : Input バイナリー"_sj, 1},
        {0x0000, "in.rec", " モード     : Input テキスト"_sj, 2},
        {0x4000, "in.rec", " モード     : Input テキスト"_sj, 2},
        {0x9001, "out1.rec", " モード     : Output バイナリー"_sj, 1},
        {0x5001, "out2.rec", " モード     : Output テキスト"_sj, 2},
        {0xB001, "out3.rec", " モード     : Output バイナリー"_sj, 1},
        {0x1000, "out4.rec", " モード     : Output テキスト"_sj, 2},
    };
    for (const auto& wkl_case : wkl_cases) {
        File0_Class wkl_file;
        wkl_file.Open(wkl_case.m_mode, wkl_case.m_name, Report_site{"Test::Open"});
        EXPECT_EQ(wkl_file.m_sw_binary, wkl_case.m_sw_binary) << std::hex << wkl_case.m_mode;
        // The log grows with each row, so the check only requires that this row's mode line
        // appears somewhere in it.
        EXPECT_THAT(Log(), HasSubstr("\t\t\t\t     " + wkl_case.m_mode_text + "\r\n"))
            << std::hex << wkl_case.m_mode;
        wkl_file.Close();
    }
}

TEST_F(RecordFileTest, ReplacedFileKeepsItsOldBytesUntilClose) {
    m_folder.Write("dict.rec", "old contents");
    File0_Class wkl_out;
    // Writing into a file that already exists leaves its old contents readable until Close.
    wkl_out.Open(kWrite_binary, "dict.rec", Report_site{"Test::Write"});
    std::int32_t wkl_value = 0x01020304;
    wkl_out.Read_Write_int(kDirection_write, wkl_value, "m_int_1");
    EXPECT_EQ(m_folder.Read("dict.rec"), "old contents");
    wkl_out.Close();
    // 0x01020304 is written low byte first. The folder listing after Close shows that no other
    // file is left beside the logs.
    EXPECT_EQ(m_folder.Read("dict.rec"), Bytes({4, 3, 2, 1}));
    std::vector<std::string> wkl_names;
    for (const auto& wkl_entry : std::filesystem::directory_iterator(m_folder.Path())) {
        wkl_names.push_back(wkl_entry.path().filename().string());
    }
    std::sort(wkl_names.begin(), wkl_names.end());
    EXPECT_EQ(wkl_names, (std::vector<std::string>{"Log101.txt", "Log101Wide.txt", "dict.rec"}));
}

TEST_F(RecordFileTest, FileOfManyBlocksIsWrittenWholeAndInOrderAndReplacesTheOldOneAtClose) {
    // More than three output blocks, with strings and integers crossing the block ends.
    m_folder.Write("big.rec", "old contents");
    // A million integers plus a short string every thousand produce more than three output blocks,
    // with items split across block ends.
    constexpr std::uint32_t kCnt = 1000000;
    std::vector<std::uint32_t> wkl_values(kCnt);
    // The multiplication wraps, spreading the values over the 32-bit range, so bytes that are lost
    // or reordered show up as mismatches.
    for (std::uint32_t i = 0; i < kCnt; ++i) wkl_values[i] = i * 2654435761u;
    std::int64_t wkl_bytes = 0;
    {
        File0_Class wkl_out;
        wkl_out.Open(kWrite_binary, "big.rec", Report_site{"Test::Write"});
        std::string wkl_text = "abc";
        for (std::uint32_t i = 0; i < kCnt; i += 1000) {
            // Each round writes 999 values with Write_ints, one with Read_Write_int, then "abc".
            // Reading everything back with Read_Write_int shows that both write paths give the
            // same layout.
            wkl_out.Write_ints(wkl_values.data() + i, 999);
            wkl_out.Read_Write_int(kDirection_write, wkl_values[i + 999], "m_int_1");
            wkl_out.Read_Write_CString(kDirection_write, wkl_text, "m_CString");
        }
        EXPECT_EQ(m_folder.Read("big.rec"), "old contents");
        wkl_out.Close();
        wkl_bytes = wkl_out.m_cnt_output;
    }
    // 4 bytes per integer plus 1000 strings of 2 + 3 bytes: 4000000 + 5000 = 4005000.
    EXPECT_EQ(wkl_bytes, std::int64_t{kCnt} * 4 + (kCnt / 1000) * 5);
    File0_Class wkl_in;
    wkl_in.Open(kRead_binary, "big.rec", Report_site{"Test::Read"});
    EXPECT_EQ(wkl_in.Remaining_input(), static_cast<std::uint64_t>(wkl_bytes));
    for (std::uint32_t i = 0; i < kCnt; ++i) {
        std::uint32_t wkl_value = 0;
        wkl_in.Read_Write_int(kDirection_read, wkl_value, "m_int_1");
        ASSERT_EQ(wkl_value, wkl_values[i]) << i;
        // The string follows integers 999, 1999 and so on, matching where the writer put it.
        if (i % 1000 == 999) {
            std::string wkl_text;
            wkl_in.Read_Write_CString(kDirection_read, wkl_text, "m_CString");
            ASSERT_EQ(wkl_text, "abc") << i;
        }
    }
    EXPECT_EQ(wkl_in.Remaining_input(), 0u);
}

TEST_F(RecordFileTest, KeepModeWritesOverTheStartInPlace) {
    m_folder.Write("k.rec", "abcdef");
    File0_Class wkl_out;
    // Without kRecord_create the file is not emptied. The 3 bytes 01 00 'X' overwrite "abc", and
    // "def" stays.
    wkl_out.Open(kRecord_write | kRecord_keep | kRecord_binary, "k.rec", Report_site{"Test::Write"});
    std::string wkl_text = "X";
    wkl_out.Read_Write_CString(kDirection_write, wkl_text, "m_CString");
    wkl_out.Close();
    EXPECT_EQ(m_folder.Read("k.rec"), Bytes({1, 0}) + "Xdef");
}

TEST_F(RecordFileTest, TextModeTransfersLines) {
    {
        File0_Class wkl_out;
        wkl_out.Open(kRecord_create | kRecord_write | kRecord_text, "t.txt", Report_site{"Test::Write"});
        std::string wkl_lines = "x\ny";
        wkl_out.Read_Write_CString(kDirection_write, wkl_lines, "m_CString");
        wkl_out.Close();
        // In text mode the count is the 3 characters of the string, although the file gets 4 bytes
        // because "\n" is written as "\r\n".
        EXPECT_EQ(wkl_out.m_cnt_output, 3);
    }
    EXPECT_EQ(m_folder.Read("t.txt"), "x\r\ny");

    File0_Class wkl_in;
    wkl_in.Open(kRecord_read | kRecord_text, "t.txt", Report_site{"Test::Read"});
    std::string wkl_first;
    std::string wkl_second;
    // Each text read takes one line without its line end, so the two reads count 2 characters in
    // all.
    wkl_in.Read_Write_CString(kDirection_read, wkl_first, "m_CString");
    wkl_in.Read_Write_CString(kDirection_read, wkl_second, "m_CString");
    EXPECT_EQ(wkl_first, "x");
    EXPECT_EQ(wkl_second, "y");
    EXPECT_EQ(wkl_in.m_cnt_input, 2);
}

TEST_F(RecordFileDeathTest, HeaderOfAnotherClassIsADamagedFileNamingTheHeader) {
    // The name differs from "class Int_pair" only in its last letter. The report quotes the
    // expected name and the name found.
    m_folder.Write("other.rec",
                   Bytes({14, 0}) + "class Int_paix" + Bytes({1, 0, 0, 0}) + std::string(16, '\0'));
    EXPECT_EXIT(
        {
            File0_Class wkl_in;
            wkl_in.Open(kRead_binary, "other.rec", Report_site{"Test::Read"});
            Int_pair wkl_pair;
            wkl_pair.Read_Write(kDirection_read, wkl_in);
        },
        ExitedWithCode(2),
        AllOf(HasSubstr("Function : File0_Class::Get_no_version"),
              HasSubstr(" Record file is damaged or truncated :  \n File name : other.rec \n"
                        " Item : class header \"class Int_pair\" (name) : class Int_paix")));
}

// Shows each box on stderr with whether it stays on top, and answers OK.
class Describing_dialogs final : public Dialogs {
public:
    int Show(const Message_box& box) override {
        // m_topmost prints as 0 or 1. Answering kAnswer_ok lets each box pass so the run goes on
        // to its exit.
        std::cerr << "[box topmost=" << box.m_topmost << " ok=" << (box.m_buttons == Dialog_buttons::kOk)
                  << "]" << box.m_text << "\n";
        return kAnswer_ok;
    }
};

TEST_F(RecordFileDeathTest, OverlongStringShowsItsStartThenEndsTheRunLeavingTheOldFile) {
    m_folder.Write("dict.rec", "old contents");
    // Forked, so that this process can look at the folder the child wrote in.
    GTEST_FLAG_SET(death_test_style, "fast");
    Describing_dialogs wkl_dialogs;
    // Only the dialogs slot is filled; the other platform slots stay null.
    Scoped_platform wkl_platform({nullptr, nullptr, nullptr, &wkl_dialogs});
    // 99 + 4 + 65433 = 65536 bytes, one past the limit. The hundredth byte starts a two-byte
    // character, and the expected box text stops after the 99 'a's.
    std::string wkl_text = std::string(99, 'a') + "日本"_sj + std::string(65536 - 103, 'b');
    EXPECT_EXIT(
        {
            File0_Class wkl_out;
            wkl_out.Open(kWrite_binary, "dict.rec", Report_site{"Test::Write"});
            std::int32_t wkl_value = 1;
            wkl_out.Read_Write_int(kDirection_write, wkl_value, "m_int_1");
            wkl_out.Read_Write_CString(kDirection_write, wkl_text, "m_CString");
        },
        ExitedWithCode(2),
        AllOf(HasSubstr("[box topmost=0 ok=1]出力データ サイズ　制限　over ; データ　先頭から　100 表示　: " +
                        std::string(99, 'a') + "\n"),
              HasSubstr("[box topmost=1 ok=1]File :  src/foundation/record_file.cpp"),
              HasSubstr("出力データサイズ　> 65535　エラー \n Get_length_byte(&lk_1_ioarea) : 65536 \n")));
    // The child ended before Close, so the old file must be unchanged and no extra file may remain
    // in the folder.
    EXPECT_EQ(m_folder.Read("dict.rec"), "old contents");
    std::vector<std::string> wkl_names;
    for (const auto& wkl_entry : std::filesystem::directory_iterator(m_folder.Path())) {
        wkl_names.push_back(wkl_entry.path().filename().string());
    }
    std::sort(wkl_names.begin(), wkl_names.end());
    EXPECT_EQ(wkl_names, (std::vector<std::string>{"Log101.txt", "Log101Wide.txt", "dict.rec"}));
}

TEST_F(RecordFileDeathTest, ShortReadOfEachItemNamesFileAndItem) {
    // The version is cut to 2 of its 4 bytes.
    const std::string wkl_header_cut = Bytes({14, 0}) + "class Int_pair" + Bytes({1, 0});
    const struct {
        const char* m_what;
        std::string m_bytes;
        int m_mode;
        std::function<void(File0_Class&)> m_read;
        std::string m_item;
    } wkl_cases[] = {
        {"int", Bytes({1, 2, 3}), kRead_binary,
         [](File0_Class& f) {
             std::int32_t v;
             f.Read_Write_int(kDirection_read, v, "m_int_1");
         },
         "m_int_1 : 4 bytes needed, 3 left"},
        {"counter at the end", "", kRead_binary,
         [](File0_Class& f) {
             std::uint32_t v;
             f.Read_Write_int(kDirection_read, v, "m_cnt_used");
         },
         "m_cnt_used : 4 bytes needed, 0 left"},
        {"16-bit character", Bytes({0x42}), kRead_binary,
         [](File0_Class& f) {
             char16_t v;
             f.Read_Write_WCHAR(kDirection_read, v, "m_wchar");
         },
         "m_wchar : 2 bytes needed, 1 left"},
        {"string length", Bytes({5}), kRead_binary,
         [](File0_Class& f) {
             std::string v;
             f.Read_Write_CString(kDirection_read, v, "m_CString");
         },
         "m_CString : 2 bytes needed, 1 left (length of the text)"},
        {"string body", Bytes({5, 0}) + "AB", kRead_binary,
         [](File0_Class& f) {
             std::string v;
             f.Read_Write_CString(kDirection_read, v, "m_CString");
         },
         "m_CString : a text of 5 bytes, 2 left"},
        {"huge length", Bytes({0xFF, 0xFF}) + "AB", kRead_binary,
         [](File0_Class& f) {
             std::string v;
             f.Read_Write_CString(kDirection_read, v, "m_CString");
         },
         "m_CString : a text of 65535 bytes, 2 left"},
        {"class header version", wkl_header_cut, kRead_binary,
         [](File0_Class& f) {
             Int_pair v;
             v.Read_Write(kDirection_read, f);
         },
         "class header \"class Int_pair\" (version) : 4 bytes needed, 2 left"},
        {"Int_pair record", kHeader_int_pair + Bytes({1, 0, 0, 0, 2, 0}), kRead_binary,
         [](File0_Class& f) {
             Int_pair v;
             v.Read_Write(kDirection_read, f);
         },
         "m_int_2 : 4 bytes needed, 2 left"},
        {"text line", "", kRecord_read | kRecord_text,
         [](File0_Class& f) {
             std::string v;
             f.Read_Write_CString(kDirection_read, v, "m_CString");
         },
         "m_CString : no line left"},
    };
    for (const auto& wkl_case : wkl_cases) {
        m_folder.Write("cut.rec", wkl_case.m_bytes);
        EXPECT_EXIT(
            {
                File0_Class wkl_in;
                wkl_in.Open(wkl_case.m_mode, "cut.rec", Report_site{"Test::Read"});
                wkl_case.m_read(wkl_in);
            },
            ExitedWithCode(2),
            HasSubstr(" Record file is damaged or truncated :  \n File name : cut.rec \n Item : " +
                      wkl_case.m_item + "\n"))
            << wkl_case.m_what;
    }
}

TEST_F(RecordFileDeathTest, SixteenBitCharactersAreRefusedInTextMode) {
    m_folder.Write("t.txt", "ab");
    // Reading a 16-bit character from a text-mode file ends the run with a report, even though
    // bytes are present.
    EXPECT_EXIT(
        {
            File0_Class wkl_in;
            wkl_in.Open(kRecord_read | kRecord_text, "t.txt", Report_site{"Test::Read"});
            char16_t wkl_unit;
            wkl_in.Read_Write_WCHAR(kDirection_read, wkl_unit, "m_wchar");
        },
        ExitedWithCode(2),
        AllOf(HasSubstr("Function : File0_Class::Read_WCHAR"),
              HasSubstr("TEXT open で　Read_WCHAR　使用不可")));
    // Writing one in text mode ends the run the same way, through the writing function.
    EXPECT_EXIT(
        {
            File0_Class wkl_out;
            wkl_out.Open(kRecord_create | kRecord_write | kRecord_text, "w.txt", Report_site{"Test::Write"});
            char16_t wkl_unit = u'a';
            wkl_out.Read_Write_WCHAR(kDirection_write, wkl_unit, "m_wchar");
        },
        ExitedWithCode(2),
        AllOf(HasSubstr("Function : File0_Class::Write_WCHAR"),
              HasSubstr("TEXT open で　Write_WCHAR　使用不可")));
}

TEST_F(RecordFileDeathTest, MissingFileCannotBeOpened) {
    // A read open of a file that does not exist ends the run. The report gives the name and the
    // mode line.
    EXPECT_EXIT(
        {
            File0_Class wkl_in;
            wkl_in.Open(kRead_binary, "missing.rec", Report_site{"Test::Read"});
        },
        ExitedWithCode(2),
        AllOf(HasSubstr("Function : File0_Class::Open  \n"),
              HasSubstr(" Unable to open file  \n lk_p2_name_file : missing.rec \n"
                        " wkl_message_open :  モード     : Input バイナリー\n")));
}

}  // namespace
}  // namespace tavrik
