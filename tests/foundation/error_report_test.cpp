/*
 * Checks the error report forms, which put a file, function and line head from a Report_site above
 * the caller's message and named values. The tests compare each form's text exactly, byte for
 * byte, including trailing blanks. Report_end and Report_show run against fake launcher and dialog
 * services set by Scoped_platform. Report_end must launch the log viewer before its box, flush the
 * run logs and registered work, and exit with code 2. Report_show must show one topmost OK box and
 * return without launching anything.
 */
#include "foundation/error_report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>

#include "foundation/format.h"
#include "foundation/run_log.h"
#include "platform/code_page.h"
#include "platform/platform.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

using ::testing::HasSubstr;

const Report_site kSite("Class0_Basis::Add_cnt_add", "src/foundation/record.cpp", 57);

TEST(ErrorReportTest, CounterOverflowReportHasSixExactLines) {
    // 4294967295 cast to int gives -1, so the report shows -1, not the unsigned value.
    const unsigned int m_cnt_add = 4294967295u;
    const std::string text = Form_two_ints(kSite, " cnt_add over flow error ", "m_cnt_add",
                                           static_cast<int>(m_cnt_add), "lk_1_cnt", 1);
    EXPECT_EQ(text,
              "File :  src/foundation/record.cpp  \n"
              "Function : Class0_Basis::Add_cnt_add  \n"
              "Line : 57  \n"
              "  cnt_add over flow error  \n"
              " m_cnt_add : -1 \n"
              " lk_1_cnt : 1");
}

TEST(ErrorReportTest, EveryFormHasItsExactText) {
    // head1 has one blank after the line number and head2 has two; each form uses one or the
    // other, as its case below shows.
    const std::string head1 = "File :  src/foundation/record.cpp  \nFunction : Class0_Basis::Add_cnt_add  \nLine : 57 \n";
    const std::string head2 = "File :  src/foundation/record.cpp  \nFunction : Class0_Basis::Add_cnt_add  \nLine : 57  \n";
    const struct {
        const char* m_form;
        std::string m_text;
        std::string m_expected;
    } cases[] = {
        {"message only", Form_message(kSite, " msg "), head1 + "   msg "},
        {"named integer", Form_named_int(kSite, "msg", "n", -5), head2 + " msg \n n : -5 \n"},
        {"text line", Form_text_line(kSite, "msg", "t"), head2 + " msg \n t \n "},
        {"named text", Form_named_text(kSite, "msg", "n", "t"), head2 + " msg \n n : t"},
        {"named pointer", Form_named_pointer(kSite, "msg", "p", 42), head2 + " msg \n p : 000000000000002A"},
        {"two texts", Form_two_texts(kSite, "msg", "a", "x", "b", "y"), head1 + " msg \n a : x \n b : y"},
        {"int and text", Form_int_text(kSite, "msg", "a", 7, "b", "y"), head2 + " msg \n a : 7 \n b : y"},
        {"two ints and text", Form_two_ints_text(kSite, "msg", "a", 1, "b", 2, "z"),
         head2 + " msg \n a : 1 \n b : 2 \n z"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.m_text, c.m_expected) << c.m_form;
}

TEST(ErrorReportTest, SiteNamesTheSourceFileRelativeToTheProject) {
    // Given only a function name, the site takes the calling file, relative to the project, and
    // the line where it was built, which is two lines above the check.
    const Report_site site("A::B");
    EXPECT_EQ(site.m_file, "tests/foundation/error_report_test.cpp");
    EXPECT_EQ(site.m_line, __LINE__ - 2);
}

TEST(ErrorReportTest, PointerFormatPrintsSixteenUpperCaseDigits) {
    int object = 0;
    // %p gives 16 upper-case hex digits with no prefix and %% gives a single %, so the text is 16
    // + 5 characters.
    const std::string text = Format("%p|%d|%%p", &object, 3);
    EXPECT_EQ(text.size(), 16u + 5u);
    EXPECT_EQ(text.substr(16), "|3|%p");
    EXPECT_EQ(text.find_first_not_of("0123456789ABCDEF"), 16u);
}

// Dialogs that tell on stderr what was launched before the box appeared, then show the text.
class Telling_dialogs final : public Dialogs {
public:
    explicit Telling_dialogs(Recording_launcher& launcher) : m_launcher(launcher) {}
    // Writes to stderr, the stream EXPECT_EXIT matches. It lists the commands recorded so far, so
    // the output shows whether the viewer was launched before the box appeared, then answers OK.
    int Show(const Message_box& box) override {
        for (const auto& command : m_launcher.m_commands) std::cerr << "launched: " << command << "\n";
        std::cerr << "box topmost=" << box.m_topmost << "\n" << box.m_text << "\n";
        return kAnswer_ok;
    }

private:
    Recording_launcher& m_launcher;
};

TEST(ErrorReportDeathTest, EndsWithExitCodeTwoAfterShowingTheLog) {
    // The fast style runs the statement in a forked child, so the fakes built below are used
    // there.
    GTEST_FLAG_SET(death_test_style, "fast");
    Recording_launcher launcher;
    Telling_dialogs dialogs(launcher);
    Scoped_platform platform({nullptr, nullptr, &launcher, &dialogs});
    // The expected stderr requires the notepad launch for Log101.txt first, then a topmost box,
    // then the report text.
    EXPECT_EXIT(Report_end(Form_message(kSite, " Warning あり　、処理停止　"_sj), Show_log::kYes),
                ::testing::ExitedWithCode(2),
                HasSubstr("launched: START notepad Log101.txt\nbox topmost=1\n"
                          "File :  src/foundation/record.cpp  \nFunction : Class0_Basis::Add_cnt_add  \n"
                          "Line : 57 \n   Warning あり　、処理停止　"));
}

TEST(ErrorReportDeathTest, LogsAndRegisteredWorkAreFlushedBeforeTheEnd) {
    GTEST_FLAG_SET(death_test_style, "fast");
    testing::Temp_folder folder;
    // The log file is written into the temp folder, where it is read back after the child has
    // exited.
    testing::Current_folder_guard in_folder(folder.Path());
    Recording_launcher launcher;
    Scripted_dialogs dialogs;
    Scoped_platform platform({nullptr, nullptr, &launcher, &dialogs});
    // The log entry and the flush callback are set up before Report_end, which must run the
    // callback before exiting so its stderr text is seen.
    EXPECT_EXIT(
        {
            Open_run_logs();
            Log_entry(kMarker_info, "A::B") << " before the report";
            Add_flush_at_report([] { std::cerr << "flushed at report\n"; });
            Report_end(Form_message(kSite, "stop"));
        },
        ::testing::ExitedWithCode(2), HasSubstr("flushed at report"));
    // The child wrote the file, so finding the entry with its CR LF here shows the log reached
    // disk before the exit.
    EXPECT_THAT(folder.Read("Log101.txt"), HasSubstr(" before the report\r\n"));
}

TEST(ErrorReportTest, ShownReportReturns) {
    Recording_launcher launcher;
    Scripted_dialogs dialogs;
    Scoped_platform platform({nullptr, nullptr, &launcher, &dialogs});
    // Unlike Report_end, this returns, so the recorded dialog can be checked afterwards.
    Report_show(Form_named_int(kSite, " 添字　エラー"_sj, "lk_1_index", 4));
    ASSERT_EQ(dialogs.m_shown.size(), 1u);
    EXPECT_THAT(dialogs.m_shown[0].m_text, HasSubstr(" 添字　エラー \n lk_1_index : 4 \n"));
    EXPECT_TRUE(dialogs.m_shown[0].m_topmost);
    EXPECT_EQ(dialogs.m_shown[0].m_buttons, Dialog_buttons::kOk);
    EXPECT_TRUE(launcher.m_commands.empty());
}

}  // namespace
}  // namespace tavrik
