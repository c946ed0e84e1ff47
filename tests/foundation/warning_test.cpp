/*
 * Checks the warning list writer against a real file in a temporary folder: entries are added, the
 * list is written when the Warning object is destroyed, and the file is then opened through the
 * platform launcher. The fixture installs a fixed clock, a recording launcher and scripted
 * dialogs, and keeps the run logs open for each test. With an empty list Stop_if_warning launches
 * nothing and only logs the file's close; with one entry it shows the file and Log101.txt and ends
 * the process with code 2.
 */
#include "foundation/warning.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>

#include "foundation/run_log.h"
#include "platform/code_page.h"
#include "platform/platform.h"
#include "support/telling_dialogs.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

using ::testing::HasSubstr;

// A fresh folder with the run logs open, a fixed clock and a launcher that runs nothing.
class WarningTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so the folder exists before the guard enters it, and
    // the platform goes in last over built fakes and is removed first.
    WarningTest() : m_in_folder(m_folder.Path()), m_platform({&m_clock, nullptr, &m_launcher, &m_dialogs}) {
        m_clock.m_now = {2024, 3, 5, 9, 7, 2};
        Open_run_logs();
    }
    ~WarningTest() override { Close_run_logs(); }

    testing::Temp_folder m_folder;
    testing::Current_folder_guard m_in_folder;
    Fake_clock m_clock;
    Recording_launcher m_launcher;
    Scripted_dialogs m_dialogs;
    Scoped_platform m_platform;
};

TEST_F(WarningTest, ThreeEntriesAreWrittenByteForByteAndShown) {
    {
        Warning warning;
        warning.open("Warning.txt");
        warning.Add_to_list("No_Char_Control::Set_from_file", 120, " 定義エラー"_sj);
        warning.Add_to_list_record("class_check_kousei::Set_From_record", 45, " メッセージ　なし"_sj,
                                   Warning_record_separator(), "DefKousei.txt", 7, u"誤\t正");
        warning.Add_to_list("A::B", 9, "third");
        EXPECT_EQ(warning.m_sw_added, 1);
    }
    // A record entry's extra lines start on a new line indented by 82 spaces; entry numbers are
    // right-aligned in ten columns and each entry ends with a tab and CRLF.
    const std::string indent = "\r\n" + std::string(82, ' ');
    const std::string expected = std::string(72, ' ') + " =====   Warning List  =====\r\n" +
                                 " 2024/03/05 09:07:02   要素数 : 3\r\n"_sj + "Print no : \t1\r\n" +
                                 "        NO\t            Message \t\r\n" +
                                 "         1\tNo_Char_Control::Set_from_file 120  定義エラー\t\r\n"_sj +
                                 "         2\tclass_check_kousei::Set_From_record 45  メッセージ　なし"_sj +
                                 indent + " (ファイル名)　:  DefKousei.txt"_sj + indent +
                                 " (レコード　)　:  <7> 誤\t正\t\r\n"_sj + "         3\tA::B 9 third\t\r\n";
    EXPECT_EQ(m_folder.Read("Warning.txt"), expected);
    EXPECT_EQ(m_launcher.m_commands, std::vector<std::string>{"START Warning.txt"});
}

TEST_F(WarningTest, NoWarningsLeaveAnEmptyFileAndShowNothing) {
    {
        Warning warning;
        warning.open("Warning.txt");
        warning.Stop_if_warning(Report_site{"No_Char_Control::No_Char_Control"});
        EXPECT_EQ(warning.m_sw_warning, 2);
    }
    EXPECT_EQ(m_folder.Read("Warning.txt"), "");
    EXPECT_TRUE(m_launcher.m_commands.empty());
    EXPECT_THAT(m_folder.Read("Log101.txt"), HasSubstr("< File Close >   Name     : Warning.txt"));
}

TEST_F(WarningTest, OneWarningStopsTheRunAfterShowingFileAndLog) {
    // Fast style forks the child, which keeps the fixture's open logs and current folder; the
    // telling dialogs put the launches and the stop message into the output matched below.
    GTEST_FLAG_SET(death_test_style, "fast");
    testing::Telling_dialogs telling(m_launcher);
    Scoped_platform platform({nullptr, nullptr, nullptr, &telling});
    EXPECT_EXIT(
        {
            Warning warning;
            warning.open("Warning.txt");
            warning.Add_to_list("A::B", 1, "bad line");
            warning.Stop_if_warning(
                Report_site{"No_Char_Control::No_Char_Control", "src/engine/run.cpp", 77});
        },
        ::testing::ExitedWithCode(2),
        HasSubstr("launched: START Warning.txt\nlaunched: START notepad Log101.txt\n"
                  "File :  src/engine/run.cpp  \nFunction : No_Char_Control::No_Char_Control  \nLine : 77 \n"
                  "   Warning あり　、処理停止　"));
    // The child wrote the entry before it exited, so the parent still finds it in the file.
    EXPECT_THAT(m_folder.Read("Warning.txt"), HasSubstr("         1\tA::B 1 bad line\t\r\n"));
}

}  // namespace
}  // namespace tavrik
