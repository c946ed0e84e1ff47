/*
 * Checks how Get_no_word_From_index maps an index to a word number per table. The single table
 * negates it (5 → -5), the string table keeps it, and the between table gives -(100000 + index),
 * so 5 → -100005. An unknown table, above or below the known ones, ends the process with code 2
 * and a report naming the function and the bad table value.
 */
#include "foundation/word_numbers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tavrik {
namespace {

TEST(GetNoWordFromIndexTest, EachTableHasItsOwnRange) {
    struct Case {
        int m_table;
        int m_index;
        int m_expected;
    };
    const Case cases[] = {
        {kWord_array_single, 5, -5}, {kWord_array_single, 99999, -99999}, {kWord_array_string, 5, 5},
        {kWord_array_string, 0, 0},  {kWord_array_between, 5, -100005},   {kWord_array_between, 0, -100000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Get_no_word_From_index(c.m_table, c.m_index), c.m_expected)
            << "table " << c.m_table << ", index " << c.m_index;
    }
}

TEST(GetNoWordFromIndexDeathTest, UnknownTableEndsWithNamedReport) {
    EXPECT_EXIT(Get_no_word_From_index(3, 1), ::testing::ExitedWithCode(2),
                ::testing::AllOf(::testing::HasSubstr("Function : Get_no_word_From_index"),
                                 ::testing::HasSubstr(" 対象　配列指定　エラー"),
                                 ::testing::HasSubstr("lk_1_Enum_word_array : 3")));
    EXPECT_EXIT(Get_no_word_From_index(-1, 1), ::testing::ExitedWithCode(2),
                ::testing::HasSubstr("lk_1_Enum_word_array : -1"));
}

}  // namespace
}  // namespace tavrik
