// DefHelp.txt read into the help list, and the view of a number.
#include <gtest/gtest.h>

#include "app/help.h"
#include "app/run.h"
#include "platform/code_page.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

class HelpTest : public ::testing::Test {
protected:
    HelpTest() : m_in_folder(m_folder.Path()) {}
    testing::Temp_folder m_folder;
    testing::Current_folder_guard m_in_folder;
};

TEST_F(HelpTest, EntriesKeepFileOrderAndSkipCommentsAndEmptyLines) {
    // A byte-order mark, CR LF and LF line ends, a comment, an empty line, a line of two fields and one
    // of more than seven.
    m_folder.Write("DefHelp.txt",
                   "\xEF\xBB\xBF* 説明\r\n\r\n15\t名称\t一\\n二\r\n7\tOnly\n8\ta\tb\tc\td\te\tf\textra\n");
    const Program_logs wkl_logs;
    Help_list wkl_list;
    Load_help_list(wkl_list, Report_site("HelpTest"));
    ASSERT_EQ(wkl_list.m_cnt_element, 3);

    const Help_view wkl_15 = Make_help_view("15", wkl_list);
    EXPECT_EQ(Cp932_to_utf8(wkl_15.m_name), " (15) 名称");
    EXPECT_EQ(Cp932_to_utf8(wkl_15.m_content), "一\r\n二");

    const Help_view wkl_7 = Make_help_view("7", wkl_list);
    EXPECT_EQ(wkl_7.m_name, " (7) Only");
    for (const std::string* wkl_p_text :
         {&wkl_7.m_content, &wkl_7.m_range, &wkl_7.m_example, &wkl_7.m_operation, &wkl_7.m_notes}) {
        EXPECT_TRUE(wkl_p_text->empty());
    }
    const Help_view wkl_8 = Make_help_view("8", wkl_list);
    EXPECT_EQ(wkl_8.m_notes, "f");

    // The number is compared as text.
    EXPECT_EQ(Cp932_to_utf8(Make_help_view("015", wkl_list).m_name), " (015) 番号に対応するHELPは、ありません");
}

}  // namespace
}  // namespace tavrik
