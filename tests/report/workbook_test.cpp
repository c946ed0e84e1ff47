// The result and history workbooks written from small hand-made lists (the lists' bytes as the engine
// writes them: Shift-JIS, CR LF, tab-separated, formula fragments), then read back from the .xlsx.
#include "report/workbook.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "report/list_file.h"
#include "support/temp_folder.h"
#include "support/xlsx_reader.h"

namespace tavrik {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;
using testing::Xlsx_book;
using testing::Xlsx_chart;

// A list file: the frame, the heading row and the data lines (UTF-8 here, Shift-JIS on the disk).
std::string Make_list(const std::string& lk_extra, int lk_cnt_element, const std::string& lk_headings,
                      const std::vector<std::string>& lk_lines) {
    std::string wkl_text = std::string(100, ' ') + "\n";
    wkl_text += " 2026/12/13 10:00:00   要素数 : " + std::to_string(lk_cnt_element) + "\n";
    wkl_text += "Print no : \t2" + (lk_extra.empty() ? std::string() : "\t" + lk_extra) + "\n";
    wkl_text += "        NO\t" + lk_headings + "\n";
    for (const std::string& wkl_line : lk_lines) wkl_text += wkl_line + "\n";
    std::string wkl_crlf;
    // LF becomes CR LF only after the conversion to code page 932; a Shift-JIS trail byte is never
    // 0x0A, so scanning single bytes cannot split a character.
    for (const char wkl_c : Utf8_to_cp932(wkl_text)) {
        if (wkl_c == '\n') wkl_crlf += '\r';
        wkl_crlf += wkl_c;
    }
    return wkl_crlf;
}

// Right-aligns lk_no in ten columns like the engine's NO field: 7 gives nine blanks and then 7.
std::string Number(int lk_no) {
    std::string wkl_text = std::to_string(lk_no);
    return std::string(10 - wkl_text.size(), ' ') + wkl_text;
}

// The four check columns close the heading rows of the basis and extended lists; like every
// heading row here, it ends with a tab.
const std::string kCheck_headings = "m_level_error\tm_msg_error\tm_setumei\tm_list_msg_advice\t";

// Thirty-six headings after NO: seven counts, names and times, seven table totals, then twenty-two
// settings and file names.
std::string History_headings() {
    std::string wkl_text =
        "m_cnt_Link_1_Word\tm_cnt_Link_2_Word\tm_vector_name_file_bunsyou\tm_code_char_input\tm_date_time\t"
        "m_time_elapsed\t m_total_char \t";
    for (int wkl_k = 0; wkl_k < 7; ++wkl_k) wkl_text += " m_table_total[" + std::to_string(wkl_k) + "] \t";
    wkl_text +=
        "m_limit_bind\tm_limit_length_bind\tm_no_group_bind \tm_cnt_file_process\tm_sw_inhibit "
        "\tm_sw_omit_NL \t"
        "m_sw_use_dictionary \tm_out_kind \tm_sw_full_print \tm_sw_err_com \tm_sw_err_uniq "
        "\tm_sw_kugiri_string \t"
        "m_name_file_hiragana \tm_name_file_katakana \tm_name_file_eiji\tm_name_file_suji "
        "\tm_name_file_kugiri \t"
        "m_name_file_inhibit \tm_file_data_err_com \tm_file_data_err_uniq \tm_suffix_select "
        "\tm_name_dictionary_in \t";
    return wkl_text;
}

// One run of the history: its names cell and its counts.
std::string History_row(int lk_no, const std::string& lk_names, int lk_cnt_files, int lk_total) {
    std::string wkl_row = Number(lk_no) + "\t120\t350\t" + lk_names + "\tUTF8\t2026/12/1" +
                          std::to_string(lk_no) + " 09:00:00\t0 分 2 秒\t" + std::to_string(lk_total) +
                          "\t40\t35\t15\t5\t3\t1\t1\t2\t10\t443221\t" + std::to_string(lk_cnt_files) +
                          "\tON\tOFF\tIN/OUT\t累積\t全体\tON\tON\tOFF\t";
    // Eight definition file names, then the suffix .txt and the dictionary name end the row.
    for (int wkl_k = 0; wkl_k < 8; ++wkl_k) wkl_row += "Define_File/Def" + std::to_string(wkl_k) + ".txt\t";
    return wkl_row + ".txt\tdictionaryV0001.dat\t";
}

// The lists of a small run with a dictionary, cumulative output and layout 2.
class WorkbookTest : public ::testing::Test {
protected:
    // m_in_folder is built from m_folder's path, which is only valid because m_folder is declared
    // first.
    WorkbookTest() : m_in_folder(m_folder.Path()) {}

    // Writes the five lists of a run and then its history; lk_name_output goes into the Print no
    // line of the input list and of the history list.
    void Write_lists(const std::string& lk_name_output = "結果") {
        // The input list has headings but no rows, which is why the result workbook has no stream
        // sheet.
        m_folder.Write(
            "WordInputListA.txt",
            Make_list(lk_name_output, 0,
                      "  Word  \tm_cnt_add\t Bind Word \t Attribute \t Inhibit \t No_file_bunsyou \t", {}));
        // Three characters: あ, the digit 1 with two rule cells, and a row whose character field is
        // a backslash and a t, which must stay literal text and not become a tab.
        m_folder.Write(
            "WordBasisListA.txt",
            Make_list(
                "2", 3, "m_WCHAR\tm_hindo_ruikei\tm_hindo_konkai\t" + kCheck_headings,
                {Number(1) + "\tあ\t9\t5\t",
                 // A digit is a character, not a number; two rule hits are two lines.
                 Number(2) + "\t1\t4\t3\t=\"{高}\"&CHAR(10)&\"{中}\"\t=\"{数字}\"&CHAR(10)&\"{全角}\"\t\t",
                 Number(3) + "\t\\t\t1\t1\t"}));
        // Row 1 is 処理 with ruikei 20, konkai 12, length 2, ruikei_2 15 and konkai_2 7, followed by
        // padded zeros, an empty field and a two-line formula.
        std::vector<std::string> wkl_strings;
        wkl_strings.push_back(
            Number(1) +
            "\t処理\t20\t12\t2\t15\t7\t    0\t\t    2\t=\"   12<処理する>\"&char(10)&\"   40<処理した>\"\t");
        // For 語i, ruikei is 10 + i, the length is 2, and konkai, ruikei_2 and konkai_2 are all i.
        // The konkai counts of the five rows are therefore 12, 2, 3, 4 and 5.
        for (int wkl_i = 2; wkl_i <= 5; ++wkl_i) {
            wkl_strings.push_back(Number(wkl_i) + "\t語" + std::to_string(wkl_i) + "\t" +
                                  std::to_string(10 + wkl_i) + "\t" + std::to_string(wkl_i) + "\t2\t" +
                                  std::to_string(wkl_i) + "\t" + std::to_string(wkl_i) +
                                  "\t    0\t\t    0\t\t");
        }
        // Fourteen headings follow NO, so the rows fill columns A to O.
        m_folder.Write(
            "WordExtListA.txt",
            Make_list(
                "2", 9,
                " Word \tm_hindo_ruikei\tm_hindo_konkai\t m_T_len_key \tm_hindo_ruikei_2\tm_hindo_konkai_2\t"
                "wkl_list_no_word_hasei / cnt\tdata2\twkl_list_no_word_ganyu / cnt\tdata3\t" +
                    kCheck_headings,
                wkl_strings));
        // Plain text, with no frame and no line end.
        m_folder.Write("WordListOutA.txt", Utf8_to_cp932("あ1処理"));
        // A variant pair takes two lines, the first numbered and padded and the second starting
        // with a bare 1, and an empty line follows; the last two heading fields carry values
        // inside their own text.
        m_folder.Write(
            "WordYure.txt",
            Make_list(
                "", 1,
                "word_hikaku\tword_length\thindo_konkai\thindo_ruikei\tcnt_unmatch_\tpos_len_string_match\t"
                "m_bunsyou_cnt\t ゆれ判定　上限値 : 1\t ゆれ判定　対象文字列長さ下限値 : 3",
                {Number(1) + "\tサーバー\t4\t3\t5\t1\t1,3\t=\"(   3) a.txt\" & char(10) & \"(   1) b.xlsx  "
                             "Sheet ( 2 )\"\t",
                 "1\tサーバ\t3\t2\t2\t0\t1,3\t=\"(   2) a.txt\"\t", ""}));
        Write_history(lk_name_output);
    }

    void Write_history(const std::string& lk_name_output) {
        // The names cell as one formula: a heading with the count 21, then d1.txt to d19.txt,
        // joined by CHAR(10).
        std::string wkl_names = "=\"(docs)  ファイル数　: 21\"";
        for (int wkl_i = 1; wkl_i <= 19; ++wkl_i)
            wkl_names += "&CHAR(10)&\"       d" + std::to_string(wkl_i) + ".txt\"";
        // The rest of the names go on a continuation line that begins with a bare 2 and holds
        // d20.txt and d21.txt in its fourth field; with the 33 blank fields after it, it has 37
        // fields like a full row.
        std::string wkl_continuation = "2\t \t \t=\"       d20.txt\"&CHAR(10)&\"       d21.txt\"\t";
        for (int wkl_k = 0; wkl_k < 33; ++wkl_k) wkl_continuation += " \t";
        m_folder.Write("WordHistoryA.txt",
                       Make_list(lk_name_output, 2, History_headings(),
                                 {History_row(1, "a.txt", 1, 1000), History_row(2, wkl_names, 21, 25000),
                                  wkl_continuation}));
    }

    // Sorted, so a listing taken before a write compares equal to one taken after, whatever order
    // the directory gives.
    std::vector<std::string> Files() const {
        std::vector<std::string> wkl_names;
        for (const fs::directory_entry& wkl_entry : fs::directory_iterator(m_folder.Path()))
            wkl_names.push_back(wkl_entry.path().filename().string());
        std::sort(wkl_names.begin(), wkl_names.end());
        return wkl_names;
    }

    testing::Temp_folder m_folder;
    testing::Current_folder_guard m_in_folder;
};

TEST_F(WorkbookTest, ResultWorkbookShowsEveryListWithNumbersLinesAndHeadings) {
    Write_lists();
    const Workbook_outcome wkl_outcome = Write_result_workbook();
    ASSERT_TRUE(wkl_outcome.m_sw_written) << wkl_outcome.m_error;
    // The output name from the Print no line names the workbook, as code page 932 bytes.
    EXPECT_EQ(wkl_outcome.m_name_file, "結果.xlsx"_sj);

    const Xlsx_book wkl_book(m_folder / "結果.xlsx");
    // No stream sheet: the input list holds no row outside the debug mode.
    EXPECT_THAT(wkl_book.Sheet_names(), ElementsAre("概要", "文字", "文字列", "ゆれ", "履歴"));

    EXPECT_EQ(wkl_book.Cell("文字", "B1")->m_text, "文字");
    EXPECT_EQ(wkl_book.Cell("文字", "D1")->m_text, "今回頻度");
    EXPECT_EQ(wkl_book.Cell("文字", "B3")->m_text, "1");
    // The digit stays text, while a count column holds a number.
    EXPECT_FALSE(wkl_book.Cell("文字", "B3")->m_sw_number);
    EXPECT_TRUE(wkl_book.Cell("文字", "D3")->m_sw_number);
    EXPECT_EQ(wkl_book.Cell("文字", "D3")->m_number, 3);
    // A formula fragment becomes its lines, and the cell is set to wrap them.
    EXPECT_EQ(wkl_book.Cell("文字", "E3")->m_text, "{高}\n{中}");
    EXPECT_TRUE(wkl_book.Cell("文字", "E3")->m_sw_wrap);
    EXPECT_EQ(wkl_book.Cell("文字", "B4")->m_text, "\\t");

    EXPECT_EQ(wkl_book.Cell("文字列", "B2")->m_text, "処理");
    EXPECT_EQ(wkl_book.Cell("文字列", "C2")->m_number, 20);
    EXPECT_EQ(wkl_book.Cell("文字列", "H2")->m_number, 0);
    // An empty field gives no cell at all, while the padded 0 in H2 gives the number 0.
    EXPECT_FALSE(wkl_book.Cell("文字列", "I2"));
    EXPECT_EQ(wkl_book.Cell("文字列", "K2")->m_text, "   12<処理する>\n   40<処理した>");
    EXPECT_TRUE(wkl_book.Cell("文字列", "K2")->m_sw_wrap);
    // Every list sheet is frozen below its heading row and has a filter starting at A1.
    for (const std::string wkl_sheet : {"文字", "文字列", "ゆれ", "履歴"}) {
        EXPECT_EQ(wkl_book.Frozen_at(wkl_sheet), "A2") << wkl_sheet;
        EXPECT_THAT(wkl_book.Filter_of(wkl_sheet), ::testing::StartsWith("A1:")) << wkl_sheet;
    }
    // Fifteen columns, NO and the fourteen headings, and six rows, the heading and the five
    // strings.
    EXPECT_EQ(wkl_book.Filter_of("文字列"), "A1:O6");

    // The history: two runs, the second with its 21 names from two lines in one cell.
    EXPECT_EQ(wkl_book.Last_row("履歴"), 3);
    const std::string wkl_names = wkl_book.Cell("履歴", "D3")->m_text;
    EXPECT_THAT(wkl_names, ::testing::StartsWith("(docs)  ファイル数　: 21\n       d1.txt\n"));
    EXPECT_THAT(wkl_names, ::testing::EndsWith("d19.txt\n       d20.txt\n       d21.txt"));
    EXPECT_EQ(wkl_book.Cell("履歴", "D2")->m_text, "a.txt");
    EXPECT_EQ(wkl_book.Cell("履歴", "H3")->m_number, 25000);
    // Run 2's date, whose day is 1 followed by its number.
    EXPECT_EQ(wkl_book.Cell("履歴", "F3")->m_text, "2026/12/12 09:00:00");
}

TEST_F(WorkbookTest, VariantPairIsOneRowWithTheDifferingCharactersMarked) {
    Write_lists();
    ASSERT_TRUE(Write_result_workbook().m_sw_written);
    const Xlsx_book wkl_book(m_folder / "結果.xlsx");
    // The two lines of the pair and the empty line after them make a single row under the heading.
    EXPECT_EQ(wkl_book.Last_row("ゆれ"), 2);
    EXPECT_EQ(wkl_book.Cell("ゆれ", "B2")->m_number, 1);
    // Set against サーバ, the last ー of サーバー has no partner, so it is the only marked run.
    EXPECT_THAT(wkl_book.Cell("ゆれ", "C2")->m_runs, ElementsAre(Pair(false, "サーバ"), Pair(true, "ー")));
    EXPECT_EQ(wkl_book.Cell("ゆれ", "E2")->m_number, 3);
    EXPECT_EQ(wkl_book.Cell("ゆれ", "F2")->m_number, 5);
    EXPECT_EQ(wkl_book.Cell("ゆれ", "G2")->m_text, "(   3) a.txt\n(   1) b.xlsx  Sheet ( 2 )");
    // Every character of the shorter side has its partner: nothing to mark.
    EXPECT_EQ(wkl_book.Cell("ゆれ", "H2")->m_text, "サーバ");
    EXPECT_TRUE(wkl_book.Cell("ゆれ", "H2")->m_runs.empty());
    EXPECT_EQ(wkl_book.Cell("ゆれ", "L2")->m_text, "(   2) a.txt");
}

TEST_F(WorkbookTest, SummaryHasTheRunAndItsFourChartsOverItsTables) {
    Write_lists();
    ASSERT_TRUE(Write_result_workbook().m_sw_written);
    const Xlsx_book wkl_book(m_folder / "結果.xlsx");
    EXPECT_EQ(wkl_book.Cell("概要", "B1")->m_text, "結果");
    EXPECT_EQ(wkl_book.Cell("概要", "A6")->m_text, "文書数");
    // The document count of the last run, 21 from its cnt_file_process field, and not the first
    // run's 1.
    EXPECT_EQ(wkl_book.Cell("概要", "B6")->m_number, 21);  // the last run
    EXPECT_EQ(wkl_book.Cell("概要", "B10")->m_number, 1);  // rule hits: the digit
    EXPECT_EQ(wkl_book.Cell("概要", "B11")->m_number, 1);  // variant pairs

    const std::vector<Xlsx_chart> wkl_charts = wkl_book.Charts("概要");
    ASSERT_EQ(wkl_charts.size(), 4u);
    // Returns the first chart whose title holds lk_part; if none does, it returns an empty chart,
    // whose missing kind and ranges then fail the expectations that follow.
    const auto Chart_titled = [&](const std::string& lk_part) {
        for (const Xlsx_chart& wkl_chart : wkl_charts) {
            if (wkl_chart.m_title.find(lk_part) != std::string::npos) return wkl_chart;
        }
        return Xlsx_chart{};
    };
    const Xlsx_chart wkl_kinds = Chart_titled("文字種");
    EXPECT_EQ(wkl_kinds.m_kind, "barChart");  // a column chart is a bar chart standing up
    // Seven categories in A30:A36 with their counts beside them; 40 is the first of the seven
    // table totals that both history rows carry.
    EXPECT_THAT(wkl_kinds.m_ranges, ElementsAre("'概要'!$A$30:$A$36", "'概要'!$B$30:$B$36"));
    EXPECT_EQ(wkl_book.Cell("概要", "A30")->m_text, "漢字");
    EXPECT_EQ(wkl_book.Cell("概要", "B30")->m_number, 40);

    // The top strings by own occurrences: 処理 (7) first, then 語5 ... 語2.
    EXPECT_THAT(Chart_titled("よく現れる").m_ranges, ElementsAre("'概要'!$A$39:$A$43", "'概要'!$B$39:$B$43",
                                                                 "'概要'!$A$39:$A$43", "'概要'!$C$39:$C$43"));
    EXPECT_EQ(wkl_book.Cell("概要", "A39")->m_text, "処理");
    EXPECT_EQ(wkl_book.Cell("概要", "B39")->m_number, 7);
    // The row gives the string and three counts: 7, 12 and 20 are 処理's konkai_2, konkai and ruikei
    // from the extended list.
    EXPECT_EQ(wkl_book.Cell("概要", "C39")->m_number, 12);
    EXPECT_EQ(wkl_book.Cell("概要", "D39")->m_number, 20);
    EXPECT_EQ(wkl_book.Cell("概要", "A40")->m_text, "語5");

    const Xlsx_chart wkl_rank = Chart_titled("順位");
    EXPECT_EQ(wkl_rank.m_kind, "scatterChart");
    // Both axes of the rank chart are logarithmic.
    EXPECT_EQ(wkl_rank.m_cnt_log_axes, 2);
    // AB4:AB8 holds the five konkai counts in falling order, from 12 for 処理 down to 2 for 語2.
    EXPECT_THAT(wkl_rank.m_ranges, ElementsAre("'概要'!$AA$4:$AA$8", "'概要'!$AB$4:$AB$8"));
    EXPECT_EQ(wkl_book.Cell("概要", "AB4")->m_number, 12);
    EXPECT_EQ(wkl_book.Cell("概要", "AB8")->m_number, 2);

    // With the cumulative counts listed: this run against the dictionary's.
    EXPECT_THAT(Chart_titled("累積").m_ranges, ElementsAre("'概要'!$A$39:$A$43", "'概要'!$C$39:$C$43",
                                                           "'概要'!$A$39:$A$43", "'概要'!$D$39:$D$43"));
}

TEST_F(WorkbookTest, SheetPastTheRowLimitContinuesOnTheNextSheets) {
    Write_lists();
    Workbook_options wkl_options;
    // With two data rows per sheet, the three characters need two sheets and the five strings need
    // three (2, 2 and 1); ゆれ with one row and 履歴 with two fit on one sheet each.
    wkl_options.m_limit_rows = 3;  // the heading and two rows
    ASSERT_TRUE(Write_result_workbook(wkl_options).m_sw_written);
    const Xlsx_book wkl_book(m_folder / "結果.xlsx");
    EXPECT_THAT(wkl_book.Sheet_names(), ElementsAre("概要", "文字", "文字 (2)", "文字列", "文字列 (2)",
                                                    "文字列 (3)", "ゆれ", "履歴"));
    // A continuation sheet repeats the heading row, and its first row goes on with the next NO, 3.
    EXPECT_EQ(wkl_book.Cell("文字列 (2)", "B1")->m_text, "文字列");
    EXPECT_EQ(wkl_book.Cell("文字列 (2)", "A2")->m_number, 3);
    EXPECT_EQ(wkl_book.Cell("文字列 (3)", "B2")->m_text, "語5");
    EXPECT_EQ(wkl_book.Last_row("文字列 (3)"), 2);
    EXPECT_EQ(wkl_book.Frozen_at("文字列 (3)"), "A2");
}

TEST_F(WorkbookTest, DummyRunGivesTheHistoryWorkbook) {
    // DUMMY as the output name asks for the history workbook in place of a result workbook, so no
    // DUMMY.xlsx is written.
    Write_lists("DUMMY");
    const Workbook_outcome wkl_outcome = Write_result_workbook();
    ASSERT_TRUE(wkl_outcome.m_sw_written) << wkl_outcome.m_error;
    EXPECT_EQ(wkl_outcome.m_name_file, "TavrikHistory.xlsx");
    EXPECT_FALSE(fs::exists(m_folder / "DUMMY.xlsx"));

    const Xlsx_book wkl_book(m_folder / "TavrikHistory.xlsx");
    EXPECT_THAT(wkl_book.Sheet_names(), ElementsAre("推移", "履歴"));
    // The two runs stand on rows 4 and 5 of the trend sheet; row 5 is run 2, with its date, its 21
    // files and its total of 25000.
    EXPECT_EQ(wkl_book.Cell("推移", "A5")->m_text, "2026/12/12 09:00:00");
    EXPECT_EQ(wkl_book.Cell("推移", "B5")->m_number, 21);
    EXPECT_EQ(wkl_book.Cell("推移", "C5")->m_number, 25000);
    const std::vector<Xlsx_chart> wkl_charts = wkl_book.Charts("推移");
    ASSERT_EQ(wkl_charts.size(), 2u);
    // Both charts use the dates in A4:A5 as categories, the first with the file counts and the
    // line chart with the totals.
    EXPECT_THAT(wkl_charts[0].m_ranges, ElementsAre("'推移'!$A$4:$A$5", "'推移'!$B$4:$B$5"));
    EXPECT_EQ(wkl_charts[1].m_kind, "lineChart");
    EXPECT_THAT(wkl_charts[1].m_ranges, ElementsAre("'推移'!$A$4:$A$5", "'推移'!$C$4:$C$5"));
    EXPECT_EQ(wkl_book.Cell("履歴", "J3")->m_number, 35);  // a kind's share
}

// A list that is not as the engine wrote it stops the workbook with a message naming the list, and
// neither a workbook nor its temporary file is left; a workbook written before stays as it was.
TEST_F(WorkbookTest, DamagedListWritesNoWorkbook) {
    struct Damage {
        const char* m_name;
        const char* m_list;
        // A plain function pointer, which the captureless lambdas below convert to.
        std::string (*m_damage)(std::string);
        const char* m_message;
    };
    const Damage wkl_damages[] = {
        {"cut in a row", "WordExtListA.txt",
         [](std::string lk_bytes) { return lk_bytes.substr(0, lk_bytes.size() - 9); },
         "line 9: the file ends in the middle of this row"},
        // A lead byte whose second byte cannot follow it.
        {"not Shift-JIS", "WordBasisListA.txt",
         [](std::string lk_bytes) { return lk_bytes.replace(lk_bytes.find("\t5\t"), 1, "\x82"); },
         "line 5: byte 16 of the line is not Shift-JIS"},
        {"saved as UTF-8", "WordYure.txt", [](std::string lk_bytes) { return Cp932_to_utf8(lk_bytes); },
         "line 2: "},
        {"pair cut at a line end", "WordYure.txt",
         [](std::string lk_bytes) { return lk_bytes.substr(0, lk_bytes.rfind("1\t")); },
         "the second line of the pair is missing"},
        {"missing", "WordBasisListA.txt", [](std::string) { return std::string(); }, "is not in this folder"},
    };
    // Every case starts from freshly written lists and an earlier workbook.
    for (const Damage& wkl_damage : wkl_damages) {
        SCOPED_TRACE(wkl_damage.m_name);
        Write_lists();
        // The earlier workbook must come out of the failed write byte for byte as it went in.
        m_folder.Write("結果.xlsx", "an earlier workbook");
        const std::string wkl_bytes = m_folder.Read(wkl_damage.m_list);
        // The missing case removes the list instead of writing damaged bytes.
        if (std::string(wkl_damage.m_name) == "missing") {
            fs::remove(m_folder / wkl_damage.m_list);
        } else {
            m_folder.Write(wkl_damage.m_list, wkl_damage.m_damage(wkl_bytes));
        }
        // Taken after the damage, so only files made by the failed write could differ afterwards.
        const std::vector<std::string> wkl_before = Files();
        const Workbook_outcome wkl_outcome = Write_result_workbook();
        EXPECT_FALSE(wkl_outcome.m_sw_written);
        EXPECT_THAT(wkl_outcome.m_error, HasSubstr(wkl_damage.m_list));
        EXPECT_THAT(wkl_outcome.m_error, HasSubstr(wkl_damage.m_message));
        // Both encoding cases must name Shift-JIS in their message.
        if (std::string(wkl_damage.m_name).find("Shift-JIS") != std::string::npos ||
            std::string(wkl_damage.m_name).find("UTF-8") != std::string::npos) {
            EXPECT_THAT(wkl_outcome.m_error, HasSubstr("Shift-JIS"));
        }
        EXPECT_EQ(Files(), wkl_before);
        EXPECT_EQ(m_folder.Read("結果.xlsx"), "an earlier workbook");
    }
}

// Windows gives the single bytes 0x80, 0xA0 and 0xFD-0xFF characters of their own, so a string of the
// lists may hold them.
TEST_F(WorkbookTest, SingleBytesOfTheCodePageAreCharacters) {
    Write_lists();
    std::string wkl_bytes = m_folder.Read("WordBasisListA.txt");
    // あ takes two bytes in code page 932, and the first one in the file is in row 1; two single
    // bytes replace it and must read back in B2 as their own characters.
    wkl_bytes.replace(wkl_bytes.find("あ"_sj), 2, "\xA0\xFD");
    m_folder.Write("WordBasisListA.txt", wkl_bytes);
    const Workbook_outcome wkl_outcome = Write_result_workbook();
    ASSERT_TRUE(wkl_outcome.m_sw_written) << wkl_outcome.m_error;
    EXPECT_EQ(Xlsx_book(m_folder / "結果.xlsx").Cell("文字", "B2")->m_text, Cp932_to_utf8("\xA0\xFD"));
}

// Decodes only a formula made of quoted texts joined by &, with CHAR(10) in either case and blanks
// allowed around &. Adjacent texts join with nothing between them. Any other formula, a plain
// value or an unclosed quote gives no text.
TEST(DecodeFormulaTest, FragmentsOfTheListsBecomeTheirLines) {
    const struct {
        const char* m_cell;
        const char* m_text;  // null: no formula
    } wkl_cases[] = {
        {"=\"a\"", "a"},
        {"=\"{x}\"&CHAR(10)&\"{y}\"", "{x}\n{y}"},
        {"=\"   12<ab>\"&char(10)&\"   40<cd>\"", "   12<ab>\n   40<cd>"},
        {"=\"(   3) a.txt\" & char(10) & \"(   1) b.txt\"", "(   3) a.txt\n(   1) b.txt"},
        {"=\"{\"&\"r1\"&CHAR(10)&\"r2\"&\"}\"", "{r1\nr2}"},
        {"=\"say \"hi\" now\"", "say \"hi\" now"},  // quotes of a text are not doubled
        {"=SUM(A1)", nullptr},
        {"plain", nullptr},
        {"=\"open", nullptr},
    };
    for (const auto& wkl_case : wkl_cases) {
        const std::optional<std::string> wkl_text = Decode_formula(wkl_case.m_cell);
        if (wkl_case.m_text == nullptr) {
            EXPECT_FALSE(wkl_text) << wkl_case.m_cell;
        } else {
            EXPECT_EQ(wkl_text.value_or("(none)"), wkl_case.m_text) << wkl_case.m_cell;
        }
    }
}

}  // namespace
}  // namespace tavrik
