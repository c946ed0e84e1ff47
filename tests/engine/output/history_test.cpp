/*
 * Tests for class_History: reading a version-1 binary record and writing it back as version 2,
 * ending the run on unreadable records, splitting file names into cells of twenty, continuation
 * lines in printed data rows, column order, kind shares and rejected print arguments. The helpers
 * build name lists, print one data row through Print1 with function 2, and split the printed text
 * into lines and tab-ended cells so that single columns can be checked.
 */
#include "engine/output/history.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/record_file.h"
#include "foundation/run_log.h"
#include "platform/code_page.h"
#include "support/record_bytes.h"
#include "support/run_world.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

using testing::Bytes;
using ::testing::ExitedWithCode;
using ::testing::HasSubstr;
using testing::Int;
using testing::Text;

// Read flags for a binary record file; the write flags below also create the file.
constexpr int kRead_binary = kRecord_read | kRecord_binary;
constexpr int kWrite_binary = kRecord_create | kRecord_write | kRecord_binary;

// Names "in", "d1.txt", "d2.txt", ...: lk_cnt in all.
std::vector<std::string> Names(int lk_cnt) {
    std::vector<std::string> wkl_names;
    for (int wkl_i = 0; wkl_i < lk_cnt; ++wkl_i)
        wkl_names.push_back(wkl_i == 0 ? "in" : "d" + std::to_string(wkl_i) + ".txt");
    return wkl_names;
}

// Lines of a printed data row.
std::vector<std::string> Lines(const std::string& lk_text) {
    std::vector<std::string> wkl_lines;
    std::istringstream wkl_in(lk_text);
    for (std::string wkl_line; std::getline(wkl_in, wkl_line);) wkl_lines.push_back(wkl_line);
    return wkl_lines;
}

// Only tab-ended cells are kept: "a\tb\t" gives {"a", "b"}, and text after the last tab is
// dropped, so the 36 cells of a row or heading line are counted exactly.
std::vector<std::string> Cells(const std::string& lk_line) {
    std::vector<std::string> wkl_cells;
    std::size_t wkl_from = 0;
    for (std::size_t wkl_tab; (wkl_tab = lk_line.find('\t', wkl_from)) != std::string::npos;
         wkl_from = wkl_tab + 1)
        wkl_cells.push_back(lk_line.substr(wkl_from, wkl_tab - wkl_from));
    return wkl_cells;
}

// Function 2 with the data list kind and a tab separator; lk_no_print reappears as the first cell
// of every continuation line.
std::string Print_row(const class_History& lk_history, int lk_no_print) {
    std::ostringstream wkl_out;
    lk_history.Print1(2, kEnum_list_data, wkl_out, lk_no_print, nullptr, "\t", Print_pass());
    return wkl_out.str();
}

// Tests use m_folder, which comes from the base fixture, to write and read record files.
class HistoryTest : public testing::Console_run_world {};

// A version-1 record: two names, then every field but the last two.
std::string Version_1_body() {
    // A name count of 2, its two names, then the time text and the elapsed text.
    std::string wkl_out =
        Int(2) + Text("in") + Text("a.txt") + Text("2026/12/13 00:00:00") + Text("0 分 3 秒"_sj);
    for (const int wkl_value : {100, 2, 10, 123456, 1}) wkl_out += Int(wkl_value);
    for (const char* wkl_text : {"ON", "OFF", "OFF", "OFF", "ON", "h.txt", "k.txt", "e.txt", "s.txt",
                                 "kg.txt", "ih.txt", "com.txt", "uniq.txt", "dic.dat"})
        wkl_out += Text(wkl_text);
    // The 7 is read into m_cnt_Link_2_Word.
    wkl_out += Int(40) + Int(7);
    for (const std::string& wkl_text : {std::string("SJIS"), "全体"_sj, std::string("IN/OUT"), "今回"_sj})
        wkl_out += Text(wkl_text);
    // Seven kind totals 0, 10, ..., 60, so m_table_total[6] is read as 60.
    for (int wkl_i = 0; wkl_i < 7; ++wkl_i) wkl_out += Int(wkl_i * 10);
    return wkl_out;
}

TEST_F(HistoryTest, VersionOneIsReadAndWrittenBackAsVersionTwo) {
    m_folder.Write("dic.dat", Text("class class_History") + Int(1) + Version_1_body());
    class_History wkl_history;
    // A value a version-1 read must not touch.
    wkl_history.m_suffix_select = "stale";
    {
        File0_Class wkl_in;
        wkl_in.Open(kRead_binary, "dic.dat", Report_site{"Test::Read"});
        wkl_history.Read_Write(kDirection_read, wkl_in);
        // Zero bytes left shows the read took exactly the version-1 fields, no more and no fewer.
        EXPECT_EQ(wkl_in.Remaining_input(), 0u);
    }
    EXPECT_EQ(wkl_history.m_vector_name_file_bunsyou, (std::vector<std::string>{"in", "a.txt"}));
    EXPECT_EQ(wkl_history.m_no_group_bind, 123456);
    EXPECT_EQ(wkl_history.m_name_dictionary_io, "dic.dat");
    EXPECT_EQ(wkl_history.m_cnt_Link_2_Word, 7);
    EXPECT_EQ(wkl_history.m_table_total[6], 60);
    EXPECT_EQ(wkl_history.m_suffix_select, "stale");  // not in a version-1 record: left as it was

    // Cleared so the version-2 tail is written as empty texts, after the unchanged version-1
    // fields.
    wkl_history.m_suffix_select.clear();
    File0_Class wkl_out;
    wkl_out.Open(kWrite_binary, "out.dat", Report_site{"Test::Write"});
    wkl_history.Read_Write(kDirection_write, wkl_out);
    wkl_out.Close();
    EXPECT_EQ(m_folder.Read("out.dat"),
              Text("class class_History") + Int(2) + Version_1_body() + Text("") + Text(""));
}

// Each bad record must end the run with exit code 2 and a report naming the field: an unknown
// version, a name count far beyond the file's bytes, and a record cut 200 bytes into its body.
TEST_F(HistoryTest, UnreadableRecordEndsTheRun) {
    const struct {
        const char* m_case;
        std::string m_bytes;
        std::string m_report;
    } wkl_cases[] = {
        {"version 3", Text("class class_History") + Int(3) + Version_1_body(),
         " class_History Read_Write wkl_version_io_work no エラー    \n wkl_version_io_work : 3 \n"},
        {"name count beyond the file", Text("class class_History") + Int(2) + Int(1000000) + Text("in"),
         "m_vector_name_file_bunsyou.size() : count 1000000"},
        {"cut in the kind totals", Text("class class_History") + Int(1) + Version_1_body().substr(0, 200),
         "m_table_total : 4 bytes needed"},
    };
    for (const auto& wkl_case : wkl_cases) {
        m_folder.Write("dic.dat", wkl_case.m_bytes);
        // Each case runs in a child process, so the file is rewritten before every run.
        EXPECT_EXIT(
            {
                class_History wkl_history;
                File0_Class wkl_in;
                wkl_in.Open(kRead_binary, "dic.dat", Report_site{"Test::Read"});
                wkl_history.Read_Write(kDirection_read, wkl_in);
            },
            ExitedWithCode(2), HasSubstr(wkl_case.m_report))
            << wkl_case.m_case;
    }
}

TEST_F(HistoryTest, NamesCellsTakeTwentyNamesEach) {
    class_History wkl_history;
    wkl_history.m_vector_name_file_bunsyou = {"only.txt"};
    // One name, the input file itself: the plain name.
    EXPECT_EQ(wkl_history.Edit_list_name_file_bunsyou(0), "only.txt");

    // 25 names: chunk 0 holds "in" and d1 to d19 (twenty names), chunk 1 holds d20 to d24, and
    // chunk 2 is empty.
    wkl_history.m_vector_name_file_bunsyou = Names(25);
    // The first chunk opens with the input name in parentheses and the count of the other names;
    // every name after it is indented seven blanks and joined with &CHAR(10).
    std::string wkl_chunk_0 = "=\"(in)  ファイル数　: 24\""_sj;
    for (int wkl_i = 1; wkl_i < 20; ++wkl_i)
        wkl_chunk_0 += "&CHAR(10)&\"       d" + std::to_string(wkl_i) + ".txt\"";
    EXPECT_EQ(wkl_history.Edit_list_name_file_bunsyou(0), wkl_chunk_0);
    EXPECT_EQ(wkl_history.Edit_list_name_file_bunsyou(1),
              "=\"       d20.txt\"&CHAR(10)&\"       d21.txt\"&CHAR(10)&\"       d22.txt\"&CHAR(10)&\"       "
              "d23.txt\"&CHAR(10)&\"       d24.txt\"");
    EXPECT_EQ(wkl_history.Edit_list_name_file_bunsyou(2), "");

    // The count gets its thousands separator.
    wkl_history.m_vector_name_file_bunsyou = Names(1235);
    // 1235 names give a count of 1,234, since the input file is not counted.
    EXPECT_THAT(wkl_history.Edit_list_name_file_bunsyou(0), HasSubstr("ファイル数　: 1,234\""_sj));
}

TEST_F(HistoryTest, RecordWithoutNamesEndsTheRun) {
    class_History wkl_history;
    EXPECT_EXIT(wkl_history.Edit_list_name_file_bunsyou(0), ExitedWithCode(2),
                HasSubstr("履歴　List が　0件"));
}

// The row count follows the chunks of twenty: 19 names fit one line, 20 fill chunk 0 exactly yet
// still get one continuation line with an empty names cell, 25 need two lines and 41 need three
// (20 + 20 + 1).
TEST_F(HistoryTest, LongNameListsGetContinuationLines) {
    const struct {
        int m_cnt_name;
        int m_cnt_line;
        bool m_sw_empty_last;  // the last continuation line has an empty names cell
    } wkl_cases[] = {{1, 1, false}, {19, 1, false}, {20, 2, true}, {25, 2, false}, {41, 3, false}};
    for (const auto& wkl_case : wkl_cases) {
        class_History wkl_history;
        wkl_history.m_vector_name_file_bunsyou = Names(wkl_case.m_cnt_name);
        const std::vector<std::string> wkl_lines = Lines(Print_row(wkl_history, 7));
        ASSERT_EQ(static_cast<int>(wkl_lines.size()), wkl_case.m_cnt_line) << wkl_case.m_cnt_name;
        // The first line has 36 cells, with the first names chunk at index 2.
        EXPECT_EQ(Cells(wkl_lines[0]).size(), 36u);
        EXPECT_EQ(Cells(wkl_lines[0])[2], wkl_history.Edit_list_name_file_bunsyou(0));
        for (int wkl_k = 1; wkl_k < wkl_case.m_cnt_line; ++wkl_k) {
            const std::vector<std::string> wkl_cells = Cells(wkl_lines[static_cast<std::size_t>(wkl_k)]);
            // A continuation line has the print number, two blanks, the next names chunk and 33
            // further cells, the last a blank.
            ASSERT_EQ(wkl_cells.size(), 4u + 33u);
            EXPECT_EQ(wkl_cells[0], "7");
            EXPECT_EQ(wkl_cells[1], " ");
            EXPECT_EQ(wkl_cells[2], " ");
            EXPECT_EQ(wkl_cells[3], wkl_history.Edit_list_name_file_bunsyou(wkl_k));
            EXPECT_EQ(wkl_cells[3].empty(), wkl_case.m_sw_empty_last && wkl_k == wkl_case.m_cnt_line - 1);
            EXPECT_EQ(wkl_cells[36], " ");
        }
    }
}

TEST_F(HistoryTest, RowAndHeadingsFollowTheColumnOrder) {
    class_History wkl_history;
    wkl_history.m_vector_name_file_bunsyou = {"in.txt"};
    wkl_history.m_cnt_Link_1_Word = 11;
    wkl_history.m_cnt_Link_2_Word = 22;
    wkl_history.m_code_char_input = "UTF8";
    wkl_history.m_total_char = 4;
    wkl_history.m_table_total[0] = 1;
    wkl_history.m_table_total[6] = 3;
    wkl_history.m_no_group_bind = 654321;
    wkl_history.m_sw_use_dictionary = "OUT";
    wkl_history.m_name_file_hiragana = "h.txt";
    wkl_history.m_name_file_inhibit = "ih.txt";
    // The last column shows m_name_dictionary_in; this field must not appear in any cell.
    wkl_history.m_name_dictionary_io = "never printed";
    wkl_history.m_name_dictionary_in = "dic.dat";
    const std::vector<std::string> wkl_cells = Cells(Print_row(wkl_history, 1));
    ASSERT_EQ(wkl_cells.size(), 36u);
    EXPECT_EQ(wkl_cells[0], "11");
    EXPECT_EQ(wkl_cells[1], "22");
    EXPECT_EQ(wkl_cells[2], "in.txt");
    EXPECT_EQ(wkl_cells[3], "UTF8");
    EXPECT_EQ(wkl_cells[6], "4");
    // Shares in percent: kind 0 is 1 of 4 characters, 25; kind 6 is 3 of 4, 75; the other kinds
    // are 0.
    EXPECT_EQ(std::vector<std::string>(wkl_cells.begin() + 7, wkl_cells.begin() + 14),
              (std::vector<std::string>{"25", "0", "0", "0", "0", "0", "75"}));
    EXPECT_EQ(wkl_cells[16], "654321");
    EXPECT_EQ(wkl_cells[20], "OUT");
    EXPECT_EQ(wkl_cells[26], "h.txt");
    EXPECT_EQ(wkl_cells[31], "ih.txt");
    EXPECT_EQ(wkl_cells[35], "dic.dat");

    std::ostringstream wkl_head;
    // Function 4 with the header list kind prints the 36 headings in the same column order.
    wkl_history.Print1(4, kEnum_list_header, wkl_head, 0, nullptr, "\t", Print_pass());
    const std::vector<std::string> wkl_headings = Cells(wkl_head.str());
    ASSERT_EQ(wkl_headings.size(), 36u);
    EXPECT_EQ(wkl_headings[7], " m_table_total[0] ");
    EXPECT_EQ(wkl_headings[35], "m_name_dictionary_in ");
}

TEST_F(HistoryTest, KindSharesRoundHalfUpWithoutWrapping) {
    const struct {
        int m_total_char;
        int m_kind;
        std::uint32_t m_share;
    } wkl_cases[] = {
        {3, 2, 67},
        {3, 1, 33},
        {200, 1, 1},  // 0.5 % rounds up
        {199, 1, 1},
        {0, 0, 0},
        {1000, 4, 0},  // 0.4 % rounds down
        // More than 4,294,967 characters of one kind: "× 1000" needs more than 32 bits.
        {5000000, 5000000, 100},
        {2000000000, 1000000000, 50},
    };
    for (const auto& wkl_case : wkl_cases) {
        class_History wkl_history;
        wkl_history.m_total_char = wkl_case.m_total_char;
        wkl_history.m_table_total[3] = wkl_case.m_kind;
        EXPECT_EQ(wkl_history.Ref_share_kind(3), wkl_case.m_share)
            << wkl_case.m_kind << " of " << wkl_case.m_total_char;
        // Kind 0 is left at 0, so its share stays 0 whatever the total.
        EXPECT_EQ(wkl_history.Ref_share_kind(0), 0u);
    }
}

// Function 1 and list kind 5 are both refused with exit code 2 and a report naming the bad
// argument and its value.
TEST_F(HistoryTest, WrongFunctionOrListKindEndsTheRun) {
    class_History wkl_history;
    wkl_history.m_vector_name_file_bunsyou = {"in.txt"};
    std::ostringstream wkl_out;
    EXPECT_EXIT(wkl_history.Print1(1, kEnum_list_data, wkl_out, 1, nullptr, "\t", Print_pass()),
                ExitedWithCode(2),
                HasSubstr(" class_History Print1 function no エラー    \n lk_1_function : 1 \n"));
    EXPECT_EXIT(wkl_history.Print1(3, 5, wkl_out, 1, nullptr, "\t", Print_pass()), ExitedWithCode(2),
                HasSubstr(" class_History Print1 lk_2_Enum_list no エラー    \n lk_2_Enum_list : 5 \n"));
}

}  // namespace
}  // namespace tavrik
