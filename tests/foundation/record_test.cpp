/*
 * Checks the record classes built on Class0_Basis: the add counter and its overflow, the error
 * check in the destructor, the base Link_Process, Clear_cnt, the copy constructors, and the rows
 * that Print1 writes for each function number and list kind. Print_row drives Print1 into a string
 * stream. One_word_texts answers word lookups for the input item. Telling_dialogs writes box texts
 * to stderr, where the death tests can match them. The last fixture writes Int_pair records
 * through a real File0_Class and reads them back, including a file of another version.
 */
#include "foundation/record.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "foundation/record_file.h"
#include "foundation/t_list.h"
#include "platform/code_page.h"
#include "platform/platform.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

using ::testing::ContainsRegex;
using ::testing::HasSubstr;

// Dialogs that tell on stderr what was launched before the box, then the box text.
class Telling_dialogs final : public Dialogs {
public:
    // Only a reference to the launcher is kept, so the launcher must outlive the dialogs.
    explicit Telling_dialogs(Recording_launcher& lk_launcher) : m_launcher(lk_launcher) {}
    int Show(const Message_box& lk_box) override {
        // The commands are printed before the box text, so a match can show that the log was
        // launched before the box appeared.
        for (const auto& wkl_command : m_launcher.m_commands)
            std::cerr << "launched: " << wkl_command << "\n";
        std::cerr << "box: " << lk_box.m_text << "\n";
        return kAnswer_ok;
    }

private:
    Recording_launcher& m_launcher;
};

// A stand-in word table: the text of one key; any other key is a test fault.
class One_word_texts final : public Word_texts {
public:
    One_word_texts(int lk_no_word, std::string lk_text) : m_no_word(lk_no_word), m_text(std::move(lk_text)) {}
    std::string Word_text(int lk_no_word, int lk_mode) const override {
        // Every lookup made in these tests passes mode 2.
        EXPECT_EQ(lk_mode, 2);
        if (lk_no_word == m_no_word) return m_text;
        ADD_FAILURE() << "unexpected word key " << lk_no_word;
        // Returning text after the failure lets the row still build, so the rest of the test can
        // run.
        return "?";
    }

private:
    int m_no_word;
    std::string m_text;
};

// Row written by one Print1 call of a record.
template <class Record>
std::string Print_row(const Record& lk_record, int lk_function, int lk_kind, const Print_pass& lk_pass = {},
                      int lk_no = 1) {
    std::ostringstream wkl_out;
    // Print1 is given the row number lk_no, the separator "\t" and the pass, and must return 1.
    EXPECT_EQ(lk_record.Print1(lk_function, lk_kind, wkl_out, lk_no, nullptr, "\t", lk_pass), 1);
    return wkl_out.str();
}

TEST(ClassBasisDeathTest, CounterOverflowShowsSixLines) {
    EXPECT_EXIT(
        {
            Int_pair wkl_pair;
            wkl_pair.m_cnt_add = 4294967295u;
            wkl_pair.Add_cnt_add(1);
        },
        ::testing::ExitedWithCode(2),
        ContainsRegex("File :  src/foundation/record\\.cpp  \n"
                      "Function : Class0_Basis::Add_cnt_add  \n"
                      "Line : [0-9]+  \n"
                      "  cnt_add over flow error  \n"
                      " m_cnt_add : -1 \n"
                      " lk_1_cnt : 1\n"));
}

TEST(ClassBasisTest, CounterReachesItsLastValue) {
    Class0_Basis wkl_record;
    wkl_record.m_cnt_add = 4294967294u;
    // 4294967294 + 1 reaches the largest value, which is still accepted.
    EXPECT_EQ(wkl_record.Add_cnt_add(1), 4294967295u);
    EXPECT_EQ(wkl_record.m_cnt_add, 4294967295u);
}

TEST(ClassBasisDeathTest, RecordInErrorCannotBeDestroyedQuietly) {
    EXPECT_EXIT(
        {
            Int5_CString wkl_record;
            wkl_record.m_flg_error = SW_ERROR;
        },
        ::testing::ExitedWithCode(2),
        ContainsRegex("Function : Class0_Basis::~Class0_Basis  \nLine : [0-9]+  \n"
                      " m_flg_error : SW_ERROR  error \n m_flg_error : 1 \n"));
}

TEST(ClassBasisDeathTest, BaseLinkProcessShowsTheRunLogThenEnds) {
    Recording_launcher wkl_launcher;
    Telling_dialogs wkl_dialogs(wkl_launcher);
    Scoped_platform wkl_platform({nullptr, nullptr, &wkl_launcher, &wkl_dialogs});
    Int_pair wkl_pair;
    EXPECT_EXIT(
        wkl_pair.Link_Process(1), ::testing::ExitedWithCode(2),
        ContainsRegex("launched: START notepad Log101.txt\nbox: File :  src/foundation/record\\.cpp  \n"
                      "Function : Class0_Basis::Link_Process  \nLine : [0-9]+ \n"
                      "   class Class0_Basis のdummy 関数が呼ばれた。Linkx 該当クラスの関数を"
                      "コーディングする必要がある。\n"));
}

TEST(ClassBasisTest, ClearCntResetsExceptForInputItems) {
    Int_pair wkl_pair(3, 4);
    wkl_pair.m_cnt_add = 5;
    wkl_pair.m_cnt_used = 6;
    wkl_pair.m_flg_error = SW_NO_ERROR;
    // Clear_cnt returns 1 and zeroes the counters and the flag, but leaves the data fields alone.
    EXPECT_EQ(wkl_pair.Clear_cnt(), 1);
    EXPECT_EQ(wkl_pair.m_cnt_add, 0u);
    EXPECT_EQ(wkl_pair.m_cnt_used, 0u);
    EXPECT_EQ(wkl_pair.m_flg_error, 0);
    EXPECT_EQ(wkl_pair.m_int_1, 3);

    // The line number of an input item lives in m_cnt_used and must survive a reset through the base.
    Class_link_wchar_input wkl_item;
    wkl_item.m_cnt_add = 1;
    wkl_item.m_cnt_used = 12;
    Class0_Basis& wkl_base = wkl_item;
    // The call goes through a Class0_Basis reference, so the input item's own Clear_cnt decides,
    // and it keeps both counters.
    EXPECT_EQ(wkl_base.Clear_cnt(), 1);
    EXPECT_EQ(wkl_item.m_cnt_add, 1u);
    EXPECT_EQ(wkl_item.m_cnt_used, 12u);
}

TEST(ClassBasisTest, TextRecordCopiesOnlyItsText) {
    Class_CString wkl_text("warning");
    wkl_text.m_cnt_add = 4;
    wkl_text.m_cnt_used = 5;
    wkl_text.m_flg_error = SW_NO_ERROR;
    // The text record's copy takes only the text; its counters and flag come back 0.
    const Class_CString wkl_copy(wkl_text);
    EXPECT_EQ(wkl_copy.m_CString, "warning");
    EXPECT_EQ(wkl_copy.m_cnt_add, 0u);
    EXPECT_EQ(wkl_copy.m_cnt_used, 0u);
    EXPECT_EQ(wkl_copy.m_flg_error, 0);

    Int2_CString wkl_two(7, 8, "doc");
    wkl_two.m_cnt_add = 4;
    wkl_two.m_cnt_used = 5;
    // The two-number record's copy keeps the counters 4 and 5 as well.
    const Int2_CString wkl_copy_two(wkl_two);
    EXPECT_EQ(wkl_copy_two.m_int_1, 7);
    EXPECT_EQ(wkl_copy_two.m_int_2, 8);
    EXPECT_EQ(wkl_copy_two.m_CString, "doc");
    EXPECT_EQ(wkl_copy_two.m_cnt_add, 4u);
    EXPECT_EQ(wkl_copy_two.m_cnt_used, 5u);
}

TEST(ClassBasisTest, BaseColumnsFollowFunctionAndOutputKind) {
    Class0_Basis wkl_record;
    wkl_record.m_cnt_add = 7;
    wkl_record.m_cnt_used = 9;
    wkl_record.m_flg_error = SW_NO_ERROR;
    const struct {
        int m_function;
        int m_out_kind;
        const char* m_header;
        const char* m_data;
    } wkl_cases[] = {
        {1, 1, "m_cnt_add\tm_cnt_used\tflg_error\tversion_io\t", "7\t9\t2\t1\t"},
        {3, 1, "m_hindo_konkai\t", "7\t"},
        {3, 2, "m_hindo_ruikei\tm_hindo_konkai\t", "9\t7\t"},
        {4, 2, "m_cnt_add\t", "7\t"},
        {5, 1, "m_hindo_ruikei\tm_hindo_konkai\t", "9\t7\t"},
        {101, 2, "", ""},
    };
    for (const auto& c : wkl_cases) {
        Print_pass wkl_pass;
        wkl_pass.m_out_kind = c.m_out_kind;
        EXPECT_EQ(Print_row(wkl_record, c.m_function, kEnum_list_header, wkl_pass), c.m_header)
            << "function " << c.m_function << ", output kind " << c.m_out_kind;
        EXPECT_EQ(Print_row(wkl_record, c.m_function, kEnum_list_data, wkl_pass), c.m_data)
            << "function " << c.m_function << ", output kind " << c.m_out_kind;
    }
}

TEST(Int5CStringTest, FunctionOneWritesOwnColumnsThenTheBase) {
    Int5_CString wkl_record;
    wkl_record.m_CString = "abc";
    wkl_record.m_int_1 = 1;
    wkl_record.m_int_2 = -2;
    wkl_record.m_int_3 = 3;
    wkl_record.m_int_4 = 4;
    wkl_record.m_int_5 = 5;
    wkl_record.m_cnt_add = 6;
    wkl_record.m_cnt_used = 7;
    // The record's own columns, with its version_io, come first, then the base columns, so
    // version_io appears twice.
    EXPECT_EQ(Print_row(wkl_record, 1, kEnum_list_header),
              "  m_CString  \tm_int_1\tm_int_2\tm_int_3\tm_int_4\tm_int_5\t version_io\t"
              "m_cnt_add\tm_cnt_used\tflg_error\tversion_io\t");
    EXPECT_EQ(Print_row(wkl_record, 1, kEnum_list_data), "abc\t1\t-2\t3\t4\t5\t1\t6\t7\t0\t1\t");
}

TEST(Int5CStringTest, FunctionOneHundredOneWritesFormulaEntries) {
    Int5_CString wkl_record;
    wkl_record.m_int_1 = 42;
    wkl_record.m_CString = "語"_sj;
    // Function 101 gives a quoted formula entry: the number padded to width 5, then the text in
    // angle brackets.
    EXPECT_EQ(Print_row(wkl_record, 101, kEnum_list_header), "int <CString>\t");
    EXPECT_EQ(Print_row(wkl_record, 101, kEnum_list_data, {}, 1), "\"   42<" + "語"_sj + ">\"");
    // Row number 2 is prefixed with &char(10)&, which joins it to the previous entry.
    EXPECT_EQ(Print_row(wkl_record, 101, kEnum_list_data, {}, 2), "&char(10)&\"   42<" + "語"_sj + ">\"");
}

TEST(TextNumbersTest, OneAndTwoNumberRecordsFollowTheSameColumns) {
    Int1_CString wkl_one(7, "x");
    Int2_CString wkl_two;
    wkl_two.m_int_1 = 8;
    wkl_two.m_int_2 = 9;
    wkl_two.m_CString = "y";
    wkl_two.m_cnt_add = 3;
    EXPECT_EQ(Print_row(wkl_one, 1, kEnum_list_header),
              "  m_CString  \tm_int_1\t version_io\tm_cnt_add\tm_cnt_used\tflg_error\tversion_io\t");
    EXPECT_EQ(Print_row(wkl_one, 1, kEnum_list_data), "x\t7\t1\t0\t0\t0\t1\t");
    EXPECT_EQ(Print_row(wkl_two, 1, kEnum_list_header),
              "  m_CString  \tm_int_1\tm_int_2\t version_io\tm_cnt_add\tm_cnt_used\tflg_error\tversion_io\t");
    EXPECT_EQ(Print_row(wkl_two, 1, kEnum_list_data), "y\t8\t9\t1\t3\t0\t0\t1\t");
    // The padding holds for one digit as well: "    8" is width 5.
    EXPECT_EQ(Print_row(wkl_two, 101, kEnum_list_data, {}, 2), "&char(10)&\"    8<y>\"");
}

// Reports of Print1 for bad function numbers and list kinds; each case ends the process.
TEST(RecordPrintDeathTest, BadFunctionOrListKindEndsWithItsReport) {
    // A fresh record is built inside each child, so every EXPECT_EXIT runs its own copy.
    const auto Print_int5 = [](int lk_function, int lk_kind) {
        Int5_CString wkl_record;
        Print_row(wkl_record, lk_function, lk_kind);
    };
    const auto Print_item = [](int lk_function, int lk_kind) {
        // Both table pointers are set, so the input item fails on the function or kind, not on a
        // missing table.
        const One_word_texts wkl_texts(0, "w");
        Print_pass wkl_pass;
        wkl_pass.m_p_texts_single = &wkl_texts;
        wkl_pass.m_p_texts_bound = &wkl_texts;
        Class_link_wchar_input wkl_item;
        Print_row(wkl_item, lk_function, lk_kind, wkl_pass);
    };
    // Function 2 of Int5_CString hands the base a function it does not know.
    EXPECT_EXIT(Print_int5(2, kEnum_list_data), ::testing::ExitedWithCode(2),
                HasSubstr("Function : Class0_Basis::Print1  \n"));
    EXPECT_EXIT(Print_int5(2, kEnum_list_header), ::testing::ExitedWithCode(2),
                HasSubstr("  Class0_Basis Print1 function no エラー    \n lk_1_function : 2 \n"));
    EXPECT_EXIT(Print_int5(7, kEnum_list_data), ::testing::ExitedWithCode(2),
                HasSubstr("  Int5_CString Print1 function no エラー    \n lk_1_function : 7 \n"));
    // List kind 3 is neither header nor data.
    EXPECT_EXIT(Print_int5(1, 3), ::testing::ExitedWithCode(2),
                HasSubstr("  Int5_CString Print1 lk_2_Enum_list no エラー    \n lk_2_Enum_list : 3 \n"));
    // The word text alone has no heading.
    EXPECT_EXIT(Print_item(102, kEnum_list_header), ::testing::ExitedWithCode(2),
                HasSubstr("  Class_link_wchar_input Print1 function no エラー    \n lk_1_function : 102 \n"));
    EXPECT_EXIT(
        Print_item(2, 0), ::testing::ExitedWithCode(2),
        HasSubstr("  Class_link_wchar_input Print1 lk_2_Enum_list no エラー    \n lk_2_Enum_list : 0 \n"));
}

TEST(RecordPrintDeathTest, InputItemNeedsBothWordTables) {
    const One_word_texts wkl_table(0, "w");
    Class_link_wchar_input wkl_item;
    Print_pass wkl_without_p9;
    wkl_without_p9.m_p_texts_bound = &wkl_table;
    Print_pass wkl_without_p10;
    wkl_without_p10.m_p_texts_single = &wkl_table;
    // A missing m_p_texts_single is reported as lk_p9_void, and a missing m_p_texts_bound as
    // lk_p10_void. Each pointer prints as 16 zeros.
    EXPECT_EXIT(Print_row(wkl_item, 2, kEnum_list_data, wkl_without_p9), ::testing::ExitedWithCode(2),
                HasSubstr("  Class_link_wchar_input Print1 lk_p9_void NULL エラー    \n lk_p9_void : "
                          "0000000000000000"));
    EXPECT_EXIT(Print_row(wkl_item, 2, kEnum_list_header, wkl_without_p10), ::testing::ExitedWithCode(2),
                HasSubstr("  Class_link_wchar_input Print1 lk_p10_void NULL エラー    \n lk_p10_void : "
                          "0000000000000000"));
}

// An input item printed against two stand-in word tables.
class InputItemPrintTest : public ::testing::Test {
protected:
    InputItemPrintTest() {
        m_pass.m_p_texts_single = &m_table_1;
        m_pass.m_p_texts_bound = &m_table_2;
        // -3 prints as the unsigned key 4294967293, which is 2^32 - 3.
        m_item.m_no_word = -3;
        m_item.m_no_word_bind = 12;
        // 0x1000001 prints as 16777217.
        m_item.m_attribute = 0x1000001;
        m_item.m_inhibit = 2;
        m_item.m_no_file_bunsyou = 4001;
        m_item.m_cnt_add = 1;
        m_item.m_cnt_used = 8;
    }

    // "a" for -3 from the single-character table, "bc\\n" for 12 from the other one.
    const One_word_texts m_table_1{-3, "a"};
    const One_word_texts m_table_2{12, "bc\\n"};
    Print_pass m_pass;
    Class_link_wchar_input m_item;
};

TEST_F(InputItemPrintTest, RowsOfTheInputListEndWithoutSeparator) {
    EXPECT_EQ(Print_row(m_item, 2, kEnum_list_header, m_pass),
              "  Word  \tm_cnt_add\t Bind Word \t Attribute \t Inhibit \t No_file_bunsyou ");
    // Function 4 data is the word, the add counter, the bound word, the attribute, the inhibit
    // value and No_file_bunsyou, with no tab after the last column.
    EXPECT_EQ(Print_row(m_item, 4, kEnum_list_data, m_pass), "<a>\t1\t<bc\\n>\t16777217\t2\t4001");
    EXPECT_EQ(
        Print_row(m_item, 3, kEnum_list_header, m_pass),
        "  Word  \t  int  \tm_hindo_konkai\t Bind Word \t" + " Bind int　"_sj + "\t Attribute \t Inhibit ");
    // Keys are unsigned; the cumulative column appears with output kind 2.
    m_pass.m_out_kind = 2;
    // The columns are the word, its key, m_cnt_used 8, m_cnt_add 1, the bound word, its key 12,
    // the attribute and the inhibit value. The backslash text is printed as it is.
    EXPECT_EQ(Print_row(m_item, 3, kEnum_list_data, m_pass),
              "<a>\t4294967293\t8\t1\t<bc\\n>\t12\t16777217\t2");
}

TEST_F(InputItemPrintTest, FunctionOneAndTheTextForms) {
    EXPECT_EQ(Print_row(m_item, 1, kEnum_list_header, m_pass),
              " 語 "_sj + "\tint\tversion_io\tm_cnt_add\tm_cnt_used\tflg_error\tversion_io\t");
    // Function 1 gives the word, its unsigned key and version 1, then the base columns.
    EXPECT_EQ(Print_row(m_item, 1, kEnum_list_data, m_pass), "<a>\t4294967293\t1\t1\t8\t0\t1\t");
    EXPECT_EQ(Print_row(m_item, 101, kEnum_list_header, m_pass), "int\t");
    // Function 102 gives the bare word text, without brackets.
    EXPECT_EQ(Print_row(m_item, 102, kEnum_list_data, m_pass), "a");
    m_item.m_no_word = 12;
    // For key 12 the expected text is the one that only the second table holds. The row ends in
    // byte 0x08, with no tab.
    EXPECT_EQ(Print_row(m_item, 101, kEnum_list_data, m_pass), "   12<bc\\n>\x08");
}

TEST_F(InputItemPrintTest, NoBoundWordShowsEmptyBrackets) {
    m_item.m_no_word_bind = 0;
    // The second table knows only key 12, so a lookup of 0 would fail the test. The empty brackets
    // show that no lookup is made.
    EXPECT_EQ(Print_row(m_item, 2, kEnum_list_data, m_pass), "<a>\t1\t<>\t16777217\t2\t4001");
}

TEST(NoVersionTest, NameIsAnsweredAsCopy) {
    No_version wkl_header(3, "class Int_pair");
    std::string wkl_name = wkl_header.Ref_name_class();
    wkl_name += "x";
    // Changing the returned string leaves the header's name as it was.
    EXPECT_EQ(wkl_header.Ref_name_class(), "class Int_pair");
    EXPECT_EQ(wkl_header.m_version, 3);
}

// Int_pair through a real record file.
class IntPairFileTest : public ::testing::Test {
protected:
    // Each test works in its own fresh current folder; no run logs are opened here.
    IntPairFileTest() : m_in_folder(m_folder.Path()) {}

    testing::Temp_folder m_folder;
    testing::Current_folder_guard m_in_folder;
};

TEST_F(IntPairFileTest, TwoPairsShareOneClassHeader) {
    {
        File0_Class wkl_file;
        wkl_file.Open(kRecord_create | kRecord_write | kRecord_binary, "pairs.dat",
                      Report_site("Test::Write"));
        Int_pair wkl_first(1, 2);
        wkl_first.m_cnt_add = 3;
        wkl_first.m_cnt_used = 0xFFFFFFFFu;
        Int_pair wkl_second(-5, 6);
        EXPECT_EQ(wkl_first.Read_Write(kDirection_write, wkl_file), 1);
        EXPECT_EQ(wkl_second.Read_Write(kDirection_write, wkl_file), 1);
        wkl_file.Close();
    }
    // This is the same layout as in the record file tests: a 20-byte header, then two 16-byte
    // pairs, with the full counter stored as ff ff ff ff.
    const std::string wkl_expected =
        std::string("\x0e\x00", 2) + "class Int_pair" + std::string("\x01\x00\x00\x00", 4) +
        std::string("\x01\x00\x00\x00\x02\x00\x00\x00\x03\x00\x00\x00\xff\xff\xff\xff", 16) +
        std::string("\xfb\xff\xff\xff\x06\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 16);
    EXPECT_EQ(m_folder.Read("pairs.dat"), wkl_expected);

    File0_Class wkl_file;
    // This open passes kRecord_binary without kRecord_read, and the file is still read.
    wkl_file.Open(kRecord_binary, "pairs.dat", Report_site("Test::Read"));
    Int_pair wkl_first;
    Int_pair wkl_second;
    wkl_first.Read_Write(kDirection_read, wkl_file);
    wkl_second.Read_Write(kDirection_read, wkl_file);
    EXPECT_EQ(wkl_first.m_int_1, 1);
    EXPECT_EQ(wkl_first.m_int_2, 2);
    EXPECT_EQ(wkl_first.m_cnt_add, 3u);
    EXPECT_EQ(wkl_first.m_cnt_used, 0xFFFFFFFFu);
    EXPECT_EQ(wkl_second.m_int_1, -5);
    EXPECT_EQ(wkl_second.m_int_2, 6);
    // 20 + 16 + 16 = 52 bytes are read.
    EXPECT_EQ(wkl_file.m_cnt_input, 52);
    wkl_file.Close();
}

TEST_F(IntPairFileTest, OtherVersionEndsWithTheVersionReport) {
    // The header holds version 2, and Int_pair::Read_Write ends the run reporting that value.
    m_folder.Write("pairs.dat", std::string("\x0e\x00", 2) + "class Int_pair" +
                                    std::string("\x02\x00\x00\x00", 4) + std::string(16, '\0'));
    EXPECT_EXIT(
        {
            File0_Class wkl_file;
            wkl_file.Open(kRecord_binary, "pairs.dat", Report_site("Test::Read"));
            Int_pair wkl_pair;
            wkl_pair.Read_Write(kDirection_read, wkl_file);
        },
        ::testing::ExitedWithCode(2),
        ContainsRegex("Function : Int_pair::Read_Write  \nLine : [0-9]+  \n"
                      "  Int_pair Read_Write m_version_io_work エラー    \n wkl_version_io_work : 2 \n"));
}

}  // namespace
}  // namespace tavrik
