/*
 * Tests the two run logs: the narrow log holds code-page bytes and the wide log holds UTF-8, and
 * each entry carries a marker, a function name and a source line, and ends with CR LF. Each
 * fixture test installs a fake clock and works in a fresh folder made current. The logs are opened
 * at construction and closed before the folder goes away. The tests cover entry groups, holds that
 * put one thread's entries behind another's, surrogate pairs split over writes, startup and stage
 * times, and a report that ends the process.
 */
#include "foundation/run_log.h"

#include <gtest/gtest.h>

#include <thread>

#include "foundation/error_report.h"
#include "platform/code_page.h"
#include "platform/platform.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

// Opens both run logs in a fresh folder and closes them at the end.
class RunLogTest : public ::testing::Test {
protected:
    // Members start in declaration order, so the folder exists before it becomes current and the
    // clock exists before the platform points at it. The logs open only after that, inside the
    // folder that the tests read.
    RunLogTest() : m_in_folder(m_folder.Path()), m_platform({&m_clock, nullptr, nullptr, nullptr}) {
        Open_run_logs();
    }
    // The destructor body runs before the members are destroyed, so the logs close while their
    // folder is still current.
    ~RunLogTest() override { Close_run_logs(); }

    testing::Temp_folder m_folder;
    testing::Current_folder_guard m_in_folder;
    Fake_clock m_clock;
    Scoped_platform m_platform;
};

TEST_F(RunLogTest, NarrowEntryIsCodePageBytesWithCarriageReturnLineFeed) {
    // The entry prints the line of the statement that writes it, which is the next line.
    const int line = __LINE__ + 1;
    Log_entry(kMarker_file, "FileS0_Class::Close") << " 読み込み　データ : "_sj << 12 << ' ' << -3 << 2.5;
    // The streamed parts join with no separators: 12, ' ', -3 and 2.5 become "12 -32.5".
    EXPECT_EQ(m_folder.Read("Log101.txt"),
              "  (I-F) FileS0_Class::Close " + std::to_string(line) + " 読み込み　データ : "_sj + "12 -32.5\r\n");
}

TEST_F(RunLogTest, WideEntryIsUtf8WithoutByteOrderMark) {
    const int line = __LINE__ + 1;
    Wide_log_entry(kMarker_info, "FileW0_Class::Getline_Wide") << u" データ : " << u"あ\U0001F600" << 7;
    EXPECT_EQ(m_folder.Read("Log101Wide.txt"),
              "(I) FileW0_Class::Getline_Wide " + std::to_string(line) + " データ : あ\xF0\x9F\x98\x80" "7\r\n");
}

TEST_F(RunLogTest, GroupedEntriesReachTheFileWhenTheOutermostGroupEnds) {
    {
        const Log_entry_group outer;
        {
            // Ending this inner group writes nothing, because the outer group is still open.
            const Log_entry_group inner;
            Wide_log_entry(kMarker_info, "F") << u" a";
        }
        Wide_log_entry(kMarker_info, "F") << u" b";
        Log_entry(kMarker_info, "F") << " c";
    }
    const std::string wide = m_folder.Read("Log101Wide.txt");
    EXPECT_NE(wide.find(" a\r\n"), std::string::npos);
    EXPECT_LT(wide.find(" a\r\n"), wide.find(" b\r\n"));
    EXPECT_NE(m_folder.Read("Log101.txt").find(" c\r\n"), std::string::npos);
    // Outside a group every entry is on disk at once.
    Log_entry(kMarker_info, "F") << " d";
    EXPECT_NE(m_folder.Read("Log101.txt").find(" d\r\n"), std::string::npos);
}

TEST_F(RunLogTest, SurrogatePairSplitOverTwoWritesIsOneSequence) {
    const std::u16string pair = u"\U0001F600";
    // The high half must wait in the log until the low half arrives, so that the two encode as one
    // sequence.
    GLOBAL_p_log_wide->Write(pair[0]);
    GLOBAL_p_log_wide->Write(pair[1]);
    GLOBAL_p_log_wide->Write(u'\n');
    // A direct Write is not an entry, so it must be flushed before the file is read.
    GLOBAL_p_log_wide->Flush();
    EXPECT_EQ(m_folder.Read("Log101Wide.txt"), "\xF0\x9F\x98\x80\r\n");
}

TEST_F(RunLogTest, StartupEntryCarriesTheLocalDateAndTime) {
    m_clock.m_now = {2024, 3, 5, 9, 7, 2};
    const int line = __LINE__ + 1;
    Write_startup_entry("CTavrikDlg::CTavrikDlg");
    // The date and time are zero-padded, for example 2024/03/05 09:07:02.
    EXPECT_EQ(m_folder.Read("Log101.txt"), "(I) CTavrikDlg::CTavrikDlg " + std::to_string(line) +
                                               " 開始時間　 = 2024/03/05 09:07:02\r\n"_sj);
}

TEST_F(RunLogTest, StageTimeIsTruncatedToWholeSecondsAcrossTickWrap) {
    // The first stage crosses the wrap and lasts 61900 ms, so it logs 1分 1秒. Each Log_elapsed
    // measures from the previous stage, so the next 999 ms truncates to 0分 0秒.
    m_clock.m_tick_ms = 4294967000u;  // 296 ms before the counter wraps
    Stage_timer timer;
    timer.Start();
    m_clock.Advance_ms(61900);
    const int line1 = __LINE__ + 1;
    timer.Log_elapsed("No_Char_Control::No_Char_Control", " Bind処理"_sj);
    m_clock.Advance_ms(999);
    const int line2 = __LINE__ + 1;
    timer.Log_elapsed("No_Char_Control::No_Char_Control", " 出力"_sj);
    EXPECT_EQ(m_folder.Read("Log101.txt"),
              "(I) No_Char_Control::No_Char_Control " + std::to_string(line1) + " Bind処理  経過時間　 = 1分  1秒\r\n"_sj +
                  "(I) No_Char_Control::No_Char_Control " + std::to_string(line2) +
                  " 出力  経過時間　 = 0分  0秒\r\n"_sj);
}

// One thread's entries wait while another's, which belong before them, go straight to the logs.
TEST_F(RunLogTest, HeldEntriesFollowThoseOfAnotherThread) {
    {
        Log_hold hold;
        Log_entry(kMarker_info, "F") << " held";
        Wide_log_entry(kMarker_info, "F") << u" held wide";
        std::thread([] {
            Log_entry(kMarker_info, "F") << " other";
            Wide_log_entry(kMarker_info, "F") << u" other wide";
        }).join();
        // Entries held by this thread are not on disk yet.
        EXPECT_EQ(m_folder.Read("Log101.txt").find(" held"), std::string::npos);
        // Later entries from this thread go straight to the logs. The held ones are written when
        // the hold ends, so " between" comes before " held".
        hold.Stop_holding();
        Log_entry(kMarker_info, "F") << " between";
    }
    Log_entry(kMarker_info, "F") << " after";
    const std::string narrow = m_folder.Read("Log101.txt");
    EXPECT_LT(narrow.find(" other"), narrow.find(" between"));
    EXPECT_LT(narrow.find(" between"), narrow.find(" held"));
    EXPECT_LT(narrow.find(" held"), narrow.find(" after"));
    const std::string wide = m_folder.Read("Log101Wide.txt");
    EXPECT_LT(wide.find(" other wide"), wide.find(" held wide"));
}

TEST_F(RunLogTest, AReportWritesTheHeldEntriesBeforeTheProcessEnds) {
    // Forked, so that the child writes the log of this folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    // The forked child exits with code 2 through Report_end, and its held entry must reach the
    // file first, because the parent reads it afterwards.
    EXPECT_EXIT(
        {
            Log_hold hold;
            Log_entry(kMarker_info, "F") << " held";
            Report_end("stop");
        },
        ::testing::ExitedWithCode(2), "");
    EXPECT_NE(m_folder.Read("Log101.txt").find(" held\r\n"), std::string::npos);
}

// Without the fixture the logs are never opened, so these writes are dropped.
TEST(RunLogClosedTest, WritesToAClosedLogGoNowhere) {
    Log_entry(kMarker_info, "A::B") << "nothing";
    GLOBAL_p_log_wide->Write(u"nothing");
    EXPECT_FALSE(GLOBAL_p_log->Is_open());
}

}  // namespace
}  // namespace tavrik
