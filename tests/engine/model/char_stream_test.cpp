#include "engine/model/char_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tavrik {
namespace {

TEST(StepwiseNumberTest, AnswersEveryItemAcrossBlocksOfFewAndOfManySteps) {
    // Documents as the reader numbers them: long ones spanning blocks of 4096 items, and a crowd of
    // one-item documents packed into one block.
    std::vector<std::int32_t> wkl_numbers;
    std::int32_t wkl_number = 0;
    const auto Add_document = [&](std::size_t lk_cnt) {
        wkl_numbers.insert(wkl_numbers.end(), lk_cnt, wkl_number);
        wkl_number += 1000;
    };
    Add_document(5000);
    for (int i = 0; i < 3000; ++i) Add_document(1);
    Add_document(4096);
    Add_document(1);
    Add_document(9000);
    Stepwise_number wkl_steps;
    for (std::size_t i = 0; i < wkl_numbers.size(); ++i)
        wkl_steps.Note(static_cast<std::uint32_t>(i), wkl_numbers[i]);
    for (std::size_t i = 0; i < wkl_numbers.size(); ++i) ASSERT_EQ(wkl_steps.At(i), wkl_numbers[i]) << i;
    EXPECT_EQ(Stepwise_number().At(3), 0);
}

}  // namespace
}  // namespace tavrik
