#include "foundation/t_array_save.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "foundation/record.h"
#include "foundation/record_file.h"
#include "platform/code_page.h"
#include "platform/platform.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

using ::testing::ContainsRegex;
using ::testing::EndsWith;
using ::testing::HasSubstr;

// Records are deleted through their own type (see record.h).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// A slot record that counts how it is made and hides itself from prints when its key is 0 or equals
// the selection value.
class Slot_record final : public Class0_Basis {
public:
    static constexpr const char* ms_name_class = "class Slot_record";

    Slot_record() { ++ms_cnt_constructed; }
    explicit Slot_record(int lk_key) : m_key(lk_key) { ++ms_cnt_constructed; }
    Slot_record(const Slot_record& lk_other) : Class0_Basis(lk_other), m_key(lk_other.m_key) {
        ++ms_cnt_constructed;
    }
    Slot_record& operator=(const Slot_record&) = default;

    int Hantei_print(int lk_select) const override { return m_key == 0 || m_key == lk_select ? 1 : 0; }

    int Print1(int /*lk_1_function*/, int lk_2_Enum_list, std::ostream& lk_3_stream, int /*lk_4_no_print*/,
               const Class0_Basis* /*lk_p5_prev*/, const std::string& lk_6_separator,
               const Print_pass& /*lk_7_pass*/) const {
        if (lk_2_Enum_list == kEnum_list_header) {
            lk_3_stream << "key" << lk_6_separator;
        } else {
            lk_3_stream << m_key << lk_6_separator;
        }
        return 1;
    }

    int m_key = 0;
    static inline int ms_cnt_constructed = 0;
};

// A record whose row shows what the array hands it: its key, its row number and the key of the row
// before it; key 0 hides it.
class Row_record final : public Class0_Basis {
public:
    static constexpr const char* ms_name_class = "class Row_record";

    int Hantei_print(int /*lk_select*/) const override { return m_key == 0 ? 1 : 0; }

    int Print1(int /*lk_1_function*/, int lk_2_Enum_list, std::ostream& lk_3_stream, int lk_4_no_print,
               const Class0_Basis* lk_p5_prev, const std::string& lk_6_separator,
               const Print_pass& /*lk_7_pass*/) const {
        if (lk_2_Enum_list == kEnum_list_header) {
            lk_3_stream << "key" << lk_6_separator;
            return 1;
        }
        const auto* wkl_p_prev = static_cast<const Row_record*>(lk_p5_prev);
        lk_3_stream << m_key << lk_6_separator << lk_4_no_print << lk_6_separator
                    << (wkl_p_prev != nullptr ? wkl_p_prev->m_key : -1) << lk_6_separator;
        return 1;
    }

    int m_key = 0;
};

// The same record made only when the array first reaches its slot.
class Demand_record final : public Class0_Basis {
public:
    static constexpr const char* ms_name_class = "class Demand_record";
    static constexpr bool ms_sw_slots_on_demand = true;

    int m_key = 0;
};

#pragma GCC diagnostic pop

TEST(TArraySaveTest, SlotsAreMadeOnceAtConstruction) {
    Slot_record::ms_cnt_constructed = 0;
    T_Array_Save<Slot_record> wkl_array("Link_1_Word Array", 5);
    EXPECT_EQ(Slot_record::ms_cnt_constructed, 5);
    EXPECT_EQ(wkl_array.m_title_array, "L");
    EXPECT_EQ(wkl_array.m_limit_array, 5);
    EXPECT_EQ(wkl_array.m_index_last, -1);
    EXPECT_EQ(wkl_array.m_cnt_element, 0);

    const Slot_record wkl_record(7);
    Slot_record::ms_cnt_constructed = 0;
    EXPECT_EQ(wkl_array.Add(wkl_record, 1), 0);
    EXPECT_EQ(wkl_array.Add(wkl_record, 1), 1);
    EXPECT_EQ(Slot_record::ms_cnt_constructed, 0);
    EXPECT_EQ(wkl_array[1].m_key, 7);
}

TEST(TArraySaveTest, FullArrayShowsTheIndexReportAndGoesOn) {
    Recording_launcher wkl_launcher;
    Scripted_dialogs wkl_dialogs;
    Scoped_platform wkl_platform({nullptr, nullptr, &wkl_launcher, &wkl_dialogs});
    T_Array_Save<Int_pair> wkl_array("Link_1_Word Array", 3);
    wkl_array.m_text_array = " Main画面の　文字 テーブル上限値 を増加してください"_sj;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(wkl_array.Add(Int_pair(i, 0), 1), i);
    EXPECT_TRUE(wkl_dialogs.m_shown.empty());

    EXPECT_EQ(wkl_array.Add(Int_pair(3, 0), 1), -1);
    ASSERT_EQ(wkl_dialogs.m_shown.size(), 1u);
    EXPECT_THAT(
        wkl_dialogs.m_shown[0].m_text,
        ContainsRegex("^File :  src/foundation/t_array_save\\.h  \n"
                      "Function : T_Array_Save<class Int_pair>::Check_Limit  \nLine : [0-9]+  \n"
                      "  T_Array_Save memory index over  error   \n m_limit_array : 3 \n lk_2_index0 : 3 \n"
                      "  Main画面の　文字 テーブル上限値 を増加してください$"));
    EXPECT_TRUE(wkl_dialogs.m_shown[0].m_topmost);
    EXPECT_TRUE(wkl_launcher.m_commands.empty());
    EXPECT_EQ(wkl_array.m_index_last, 2);
    EXPECT_EQ(wkl_array.m_cnt_element, 3);
    EXPECT_EQ(wkl_array[2].m_int_1, 2);

    EXPECT_EQ(wkl_array.Check_Limit(-1), 2);
    EXPECT_EQ(wkl_array.Check_Limit(0), 1);
    EXPECT_EQ(wkl_dialogs.m_shown.size(), 2u);
}

TEST(TArraySaveTest, AddCopiesThroughTheRecordTypeAndSetsTheUseCount) {
    T_Array_Save<Class_CString> wkl_texts("Texts", 2);
    Class_CString wkl_text("abc");
    wkl_text.m_cnt_add = 9;
    wkl_text.m_cnt_used = 8;
    EXPECT_EQ(wkl_texts.Add(wkl_text, 4), 0);
    EXPECT_EQ(wkl_texts[0].m_CString, "abc");
    EXPECT_EQ(wkl_texts[0].m_cnt_add, 4u);
    EXPECT_EQ(wkl_texts[0].m_cnt_used, 0u);

    // A slot counts as in use when its use count was 0 before the copy.
    T_Array_Save<Int_pair> wkl_pairs("Pairs", 3);
    wkl_pairs[1].m_cnt_add = 5;
    Int_pair wkl_pair(1, 2);
    wkl_pair.m_cnt_used = 8;
    wkl_pairs.Add(wkl_pair, 0);
    wkl_pairs.Add(wkl_pair, 3);
    EXPECT_EQ(wkl_pairs.m_cnt_element, 1);
    EXPECT_EQ(wkl_pairs[1].m_cnt_add, 3u);
    EXPECT_EQ(wkl_pairs[1].m_cnt_used, 8u);
    EXPECT_EQ(wkl_pairs[1].m_int_2, 2);
}

// Add_default must leave the array as Add of a default record does: a fresh slot, a slot reached (and
// written) before it was filled, and a full array.
TEST(TArraySaveTest, AddDefaultCountsAsAddOfADefaultRecord) {
    Recording_launcher wkl_launcher;
    Scripted_dialogs wkl_dialogs;
    Scoped_platform wkl_platform({nullptr, nullptr, &wkl_launcher, &wkl_dialogs});
    T_Array_Save<Demand_record> wkl_array("Demand", 3);
    Demand_record* wkl_p_first = wkl_array.Add_default(4);
    ASSERT_EQ(wkl_p_first, &wkl_array[0]);
    EXPECT_EQ(wkl_p_first->m_cnt_add, 4u);
    EXPECT_EQ(wkl_array.m_index_last, 0);
    EXPECT_EQ(wkl_array.m_cnt_element, 1);

    wkl_array[1].m_key = 9;
    wkl_array[1].m_cnt_add = 5;
    wkl_array[1].m_cnt_used = 6;
    Demand_record* wkl_p_second = wkl_array.Add_default(0);
    ASSERT_EQ(wkl_p_second, &wkl_array[1]);
    EXPECT_EQ(wkl_p_second->m_key, 0);
    EXPECT_EQ(wkl_p_second->m_cnt_add, 0u);
    EXPECT_EQ(wkl_p_second->m_cnt_used, 0u);
    EXPECT_EQ(wkl_array.m_cnt_element, 1);  // its use count was not 0 before

    ASSERT_NE(wkl_array.Add_default(1), nullptr);
    EXPECT_EQ(wkl_array.Add_default(1), nullptr);
    EXPECT_EQ(wkl_dialogs.m_shown.size(), 1u);
    EXPECT_EQ(wkl_array.m_index_last, 2);
    EXPECT_EQ(wkl_array.m_cnt_element, 2);
}

TEST(TArraySaveTest, GivingBackUnusedPagesKeepsEverySlot) {
    // Large enough for pages beyond the slots in use, and for the warming ahead to have asked for some.
    constexpr int kLimit = 1 << 21;
    T_Array_Save<Demand_record> wkl_array("Demand", kLimit);
    for (int wkl_i = 0; wkl_i < 100000; ++wkl_i) wkl_array.Add_default(1)->m_key = wkl_i;
    wkl_array.Give_back_unused();
    EXPECT_EQ(wkl_array[99999].m_key, 99999);
    EXPECT_EQ(wkl_array[0].m_key, 0);
    // A slot reached afterwards is made as before, on fresh memory.
    Demand_record* wkl_p_next = wkl_array.Add_default(1);
    ASSERT_NE(wkl_p_next, nullptr);
    EXPECT_EQ(wkl_p_next->m_key, 0);
    EXPECT_EQ(wkl_array[150000].m_key, 0);
}

TEST(TArraySaveDeathTest, CapacityBelowOneEnds) {
    for (const int wkl_limit : {0, -1}) {
        EXPECT_EXIT(T_Array_Save<Int_pair>("Pairs", wkl_limit), ::testing::ExitedWithCode(2),
                    ContainsRegex("Function : T_Array_Save<class Int_pair>::T_Array_Save  \nLine : [0-9]+  \n"
                                  "  lk_2_limit_array <= 0 error   \n lk_2_limit_array : " +
                                  std::to_string(wkl_limit) + " \n"));
    }
}

// Arrays through a real record file.
class ArrayFileTest : public ::testing::Test {
protected:
    ArrayFileTest() : m_in_folder(m_folder.Path()) {}

    void Write(T_Array_Save<Int_pair>& lk_array) {
        File0_Class wkl_file;
        wkl_file.Open(kRecord_create | kRecord_write | kRecord_binary, "table.dat",
                      Report_site("Test::Write"));
        EXPECT_EQ(lk_array.Read_Write(kDirection_write, wkl_file, lk_array.m_index_last + 1), 1);
        wkl_file.Close();
    }

    testing::Temp_folder m_folder;
    testing::Current_folder_guard m_in_folder;
};

TEST_F(ArrayFileTest, ReadAddsEachRecordWithItsOwnUseCount) {
    T_Array_Save<Int_pair> wkl_out("Pairs", 4);
    wkl_out.Add(Int_pair(-1, 10), 2);
    wkl_out.Add(Int_pair(-2, 20), 1);
    wkl_out.Add(Int_pair(-3, 30), 7);
    Write(wkl_out);
    EXPECT_EQ(m_folder.Read("table.dat").size(), 20u + 3 * 16u);

    T_Array_Save<Int_pair> wkl_in("Pairs", 3);
    File0_Class wkl_file;
    wkl_file.Open(kRecord_binary, "table.dat", Report_site("Test::Read"));
    EXPECT_EQ(wkl_in.Read_Write(kDirection_read, wkl_file, 3), 1);
    wkl_file.Close();
    EXPECT_EQ(wkl_in.m_index_last, 2);
    EXPECT_EQ(wkl_in.m_cnt_element, 3);
    const int wkl_expected[][3] = {{-1, 10, 2}, {-2, 20, 1}, {-3, 30, 7}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(wkl_in[i].m_int_1, wkl_expected[i][0]) << "slot " << i;
        EXPECT_EQ(wkl_in[i].m_int_2, wkl_expected[i][1]) << "slot " << i;
        EXPECT_EQ(wkl_in[i].m_cnt_add, static_cast<std::uint32_t>(wkl_expected[i][2])) << "slot " << i;
    }
}

TEST_F(ArrayFileTest, EmptyArrayStillWritesSlotZero) {
    T_Array_Save<Int_pair> wkl_empty("Pairs", 2);
    Write(wkl_empty);
    EXPECT_EQ(m_folder.Read("table.dat").size(), 20u + 16u);
}

TEST_F(ArrayFileTest, CountAboveCapacityEndsBeforeReading) {
    // The file is empty: reading anything at all would end with a different report.
    m_folder.Write("table.dat", "");
    EXPECT_EXIT(
        {
            T_Array_Save<Int_pair> wkl_array("Pairs", 3);
            File0_Class wkl_file;
            wkl_file.Open(kRecord_binary, "table.dat", Report_site("Test::Read"));
            wkl_array.Read_Write(kDirection_read, wkl_file, 4);
        },
        ::testing::ExitedWithCode(2),
        ContainsRegex("Function : T_Array_Save<class Int_pair>::Read_Write  \nLine : [0-9]+  \n"
                      "   読み込もうとしている要素数が　Listの要素数より　大きい　error　  \n"
                      " lk_6_cnt_element : 4 \n m_limit_array : 3\n"));
}

// Prints of arrays, under a fixed clock.
class ArrayPrintTest : public ::testing::Test {
protected:
    ArrayPrintTest() : m_platform({&m_clock, nullptr, nullptr, nullptr}) {
        m_clock.m_now.m_year = 2024;
        m_clock.m_now.m_month = 3;
        m_clock.m_now.m_day = 5;
        m_clock.m_now.m_hour = 7;
        m_clock.m_now.m_minute = 8;
        m_clock.m_now.m_second = 9;
    }

    Fake_clock m_clock;
    Scoped_platform m_platform;
};

TEST_F(ArrayPrintTest, FrameSkipsSlotsTheSelectionHides) {
    T_Array_Save<Slot_record> wkl_array("Link_2_Word Array", 6);
    for (const int wkl_key : {0, 4, 5, 6}) wkl_array.Add(Slot_record(wkl_key), 1);
    Print_pass wkl_pass;
    wkl_pass.m_select = 5;
    wkl_pass.m_sw_extra = true;
    wkl_pass.m_text_extra = "2";
    std::ostringstream wkl_out;
    EXPECT_EQ(wkl_array.Print1(wkl_out, 3, "\t", wkl_pass), 1);
    // The count leaves out the placeholder in slot 0.
    EXPECT_EQ(wkl_out.str(), std::string(99, ' ') + "L\n" + " 2024/03/05 07:08:09" + "   要素数 : "_sj +
                                 "3\n" +
                                 "Print no : \t3\t2\n"
                                 "        NO\tkey\t\n"
                                 "         1\t4\t\n"
                                 "         2\t6\t\n");
}

// A pass whose records' rows may be made on two cores.
struct Two_core_pass : Print_pass {
    static constexpr bool ms_sw_rows_on_two_cores = true;
};

TEST_F(ArrayPrintTest, RowsMadeOnTwoCoresAreTheRowsOfOne) {
    // Several blocks of rows, the last one short, with hidden rows inside blocks, at their edges and a
    // whole hidden block, so numbers and the row before each block's first come from the blocks before.
    constexpr int kCnt = 200000;
    T_Array_Save<Row_record> wkl_array("Rows", kCnt + 1);
    for (int wkl_i = 1; wkl_i <= kCnt; ++wkl_i) {
        Row_record wkl_record;
        const bool wkl_sw_hidden =
            wkl_i % 7 == 3 || wkl_i % 32768 == 0 || wkl_i % 32768 == 1 || (wkl_i >= 65536 && wkl_i < 98304);
        wkl_record.m_key = wkl_sw_hidden ? 0 : wkl_i;
        wkl_array.Add(wkl_record, 1);
    }
    std::ostringstream wkl_one;
    std::ostringstream wkl_two;
    wkl_array.Print1(wkl_one, 1, "\t", Print_pass());
    wkl_array.Print1(wkl_two, 1, "\t", Two_core_pass());
    ASSERT_GT(wkl_one.str().size(), 1000000u);
    EXPECT_TRUE(wkl_one.str() == wkl_two.str());
    // Row 3 is key 5 (1 and 3 are hidden), after key 4.
    EXPECT_NE(wkl_one.str().find("\n         3\t5\t3\t4\t\n"), std::string::npos);
}

TEST_F(ArrayPrintTest, SlotZeroIsPrintedEvenWhenNothingWasAdded) {
    T_Array_Save<Int_pair> wkl_array("Pairs", 2);
    std::ostringstream wkl_out;
    wkl_array.Print1(wkl_out, 1, "\t");
    EXPECT_THAT(wkl_out.str(),
                EndsWith("        NO\tm_int_1\tm_int_2\t version_io\tm_cnt_add\tm_cnt_used\tflg_error\t"
                         "version_io\t\n"
                         "         1\t0\t0\t1\t0\t0\t0\t1\t\n"));
}

}  // namespace
}  // namespace tavrik
