/*
 * Tests the three request entry points, Request_process, Request_read_dictionary and
 * Request_inquiry, against a run that only records the linkage record it is handed. Each test
 * fills Main_settings, often through Make_valid, and calls a request with Finishing_run. It then
 * checks the Request_result, the dialogs gathered in m_dialogs, what m_seen copied, and what the
 * request wrote back into the settings. The death tests give the child process a Console_dialogs,
 * so that the report of a failing run reaches stderr, and they expect exit code 2.
 */
#include "app/requests.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <system_error>

#include <filesystem>
#include <iostream>
#include <new>

#include "app/app_fixture.h"
#include "platform/code_page.h"

namespace tavrik {
namespace {

using ::testing::HasSubstr;

// What the run saw of the record when it started.
struct Seen_run {
    // Counts the runs started; the tests that expect a refusal check that it stays 0.
    int m_calls = 0;
    // The switches start at -1 so that a copied 0 can be told apart from no run at all.
    int m_sw_dictionary_only = -1;
    int m_sw_inquiry_only = -1;
    int m_sw_complete = -1;
    int m_limit_bind = -1;
    std::vector<std::string> m_list_name_file;
};

class RequestTest : public testing::App_test {
protected:
    // A run that records the record, writes the next dictionary name back and finishes.
    Start_run Finishing_run() {
        // Captures this, so each run writes into the fixture's m_seen; a later request overwrites
        // what an earlier one recorded, which the last step of the inquiry test relies on.
        return [this](Linkage_Common& lk_common) {
            ++m_seen.m_calls;
            m_seen.m_sw_dictionary_only = lk_common.m_sw_dictionary_only;
            m_seen.m_sw_inquiry_only = lk_common.m_sw_inquiry_only;
            m_seen.m_sw_complete = lk_common.m_sw_complete;
            m_seen.m_limit_bind = lk_common.m_limit_bind;
            m_seen.m_list_name_file = lk_common.m_list_name_file;
            // The request copies this name back into m_texts.m_name_dictionary, and copies the
            // m_sw_complete of 1 and the return value 7 into its Request_result; the record came
            // in with m_sw_complete at 2.
            lk_common.m_name_dictionary_out = "dicV0001.dat";
            lk_common.m_sw_complete = 1;
            return 7;
        };
    }

    Main_settings m_settings;
    Seen_run m_seen;
};

TEST_F(RequestTest, ProcessRunsOverTheCheckedDocumentsAndSeesTheNameWrittenBack) {
    Make_valid(m_settings);
    m_settings.m_limit_bind = 3;
    m_settings.m_sw_read_dictionary = 1;
    // The stale entry must be replaced by the absolute path of the checked document, and the
    // read-dictionary switch set to 1 here must be cleared by a process request.
    m_settings.m_texts.m_list_name_file = {"stale"};
    const Request_result result = Request_process(m_settings, Finishing_run());

    EXPECT_TRUE(result.m_started);
    EXPECT_EQ(result.m_sw_complete, 1);
    EXPECT_EQ(result.m_result_run, 7);
    ASSERT_EQ(m_dialogs.m_shown.size(), 1u);  // the run started once the bind limit question had its OK
    EXPECT_EQ(m_dialogs.m_shown[0].m_buttons, Dialog_buttons::kOk_cancel);
    EXPECT_EQ(m_seen.m_calls, 1);
    EXPECT_EQ(m_seen.m_sw_dictionary_only, 0);
    EXPECT_EQ(m_seen.m_sw_complete, 2);
    EXPECT_EQ(m_seen.m_limit_bind, 3);
    EXPECT_EQ(m_seen.m_list_name_file,
              std::vector<std::string>{std::filesystem::current_path().string() + "/doc.txt"});
    EXPECT_EQ(m_settings.m_texts.m_name_dictionary, "dicV0001.dat");
    EXPECT_EQ(m_settings.m_sw_read_dictionary, 0);
}

TEST_F(RequestTest, ProcessStartsNothingWhenACheckOrTheQuestionStops) {
    Make_valid(m_settings);
    // Emptying the unique error data file name makes a check fail, which shows its own dialog and
    // starts nothing.
    m_settings.m_texts.m_file_data_err_uniq.clear();
    Request_result result = Request_process(m_settings, Finishing_run());
    EXPECT_FALSE(result.m_started);

    Make_valid(m_settings);
    m_settings.m_limit_bind = 2;
    // With a bind limit of 2 the question is shown, and the cancel answer stops the request after
    // the checks.
    m_dialogs.m_answers = {kAnswer_cancel};
    result = Request_process(m_settings, Finishing_run());
    EXPECT_FALSE(result.m_started);
    // Still 2, the value the record starts with, since no run changed it.
    EXPECT_EQ(result.m_sw_complete, 2);
    EXPECT_EQ(m_seen.m_calls, 0);
    // The document list is not filled when the question is cancelled.
    EXPECT_TRUE(m_settings.m_texts.m_list_name_file.empty());
    // One dialog from each call, since m_shown is not cleared between them.
    EXPECT_EQ(m_dialogs.m_shown.size(), 2u);
}

TEST_F(RequestTest, ReadDictionaryNeedsInOutAndAnExistingDictionary) {
    // Two refusals: a dictionary use of 2 instead of IN/OUT, and an IN/OUT use that names a file
    // which does not exist.
    const struct {
        int m_sw_use_dictionary;
        std::string m_name_dictionary;
        std::string m_message;
    } cases[] = {
        {2, "doc.txt",
         " Dictionary読み込みボタンを押されたがDictionary 使用が　IN/OUTでない。　Bind処理　設定 Main画面"},
        {1, "無い.dat"_sj,
         " 存在しないDictionary名が 指定されています。　Bind処理　設定 Main画面 : 無い.dat"},
    };
    for (const auto& c : cases) {
        Main_settings settings;
        Make_valid(settings);
        settings.m_sw_use_dictionary = c.m_sw_use_dictionary;
        settings.m_texts.m_name_dictionary = c.m_name_dictionary;
        // m_dialogs belongs to the fixture, so it is cleared for each case to count that case's
        // dialogs alone.
        m_dialogs.m_shown.clear();
        const Request_result result = Request_read_dictionary(settings, Finishing_run());
        EXPECT_FALSE(result.m_started);
        // The read-dictionary switch is set to 1 even though the request is refused.
        EXPECT_EQ(settings.m_sw_read_dictionary, 1);
        ASSERT_EQ(m_dialogs.m_shown.size(), 1u);
        EXPECT_EQ(m_dialogs.m_shown[0].m_text, c.m_message);
        EXPECT_EQ(m_dialogs.m_shown[0].m_buttons, Dialog_buttons::kOk);
    }
    EXPECT_EQ(m_seen.m_calls, 0);
}

TEST_F(RequestTest, ReadDictionaryRunsWithoutDocumentsOrTheOtherChecks) {
    // Without Make_valid only the dictionary exists, so a started run shows that a dictionary read
    // skips the document and other checks and empties the stale list.
    m_folder.Write("dic.dat", "d");
    m_settings.m_sw_use_dictionary = 1;
    m_settings.m_texts.m_name_dictionary = "dic.dat";
    m_settings.m_texts.m_list_name_file = {"stale"};
    const Request_result result = Request_read_dictionary(m_settings, Finishing_run());
    EXPECT_TRUE(result.m_started);
    EXPECT_EQ(result.m_sw_complete, 1);
    EXPECT_EQ(m_seen.m_sw_dictionary_only, 1);
    EXPECT_TRUE(m_seen.m_list_name_file.empty());
    EXPECT_EQ(m_settings.m_texts.m_name_dictionary, "dicV0001.dat");
    EXPECT_TRUE(m_dialogs.m_shown.empty());
}

TEST_F(RequestTest, InquiryNeedsOnlyAnExistingDictionary) {
    // Any dictionary use: looking into a dictionary changes nothing that the use protects.
    m_settings.m_sw_use_dictionary = 2;
    m_settings.m_texts.m_name_dictionary = "dic.dat";
    // The file is not written yet, so the missing dictionary is the only refusal.
    EXPECT_FALSE(Request_inquiry(m_settings, Finishing_run()).m_started);
    ASSERT_EQ(m_dialogs.m_shown.size(), 1u);
    EXPECT_EQ(m_dialogs.m_shown[0].m_text,
              " 存在しないDictionary名が 指定されています。　Bind処理　設定 Main画面 : dic.dat");

    m_folder.Write("dic.dat", "d");
    const Request_result result = Request_inquiry(m_settings, Finishing_run());
    EXPECT_TRUE(result.m_started);
    EXPECT_EQ(m_seen.m_sw_inquiry_only, 1);
    EXPECT_EQ(m_seen.m_sw_dictionary_only, 1);
    // An inquiry runs with both the dictionary-only and inquiry-only switches set, and leaves the
    // read-dictionary switch at 1.
    EXPECT_EQ(m_settings.m_sw_read_dictionary, 1);
    // A later request is no inquiry.
    Make_valid(m_settings);
    // This run overwrites m_seen, so the 0 checked below comes from the process request.
    Request_process(m_settings, Finishing_run());
    EXPECT_EQ(m_seen.m_sw_inquiry_only, 0);
}

using RequestDeathTest = RequestTest;

TEST_F(RequestDeathTest, NoMemoryForTheRunEndsWithTheReport) {
    // The fast style runs the statement in a child process, so the exception and the exit with
    // code 2 happen there.
    GTEST_FLAG_SET(death_test_style, "fast");
    Make_valid(m_settings);
    m_folder.Write("dic.dat", "d");
    // The run throws instead of returning; each request turns this into its own report text and
    // exit code 2.
    const Start_run no_memory = [](Linkage_Common&) -> int { throw std::bad_alloc(); };
    // The report goes to stderr through the console dialogs of the child.
    Console_dialogs console(std::cin, std::cerr, false, false);
    Scoped_platform on_console({nullptr, nullptr, nullptr, &console});
    EXPECT_EXIT(Request_process(m_settings, no_memory), ::testing::ExitedWithCode(2),
                HasSubstr(" No_Char_Control new 作成 失敗 \n No_Char_Control(0, &m_linkage_common)"));
    // Reading the dictionary needs IN/OUT use and the dic.dat written above, so this request also
    // reaches the throwing run.
    m_settings.m_sw_use_dictionary = 1;
    m_settings.m_texts.m_name_dictionary = "dic.dat";
    EXPECT_EXIT(Request_read_dictionary(m_settings, no_memory), ::testing::ExitedWithCode(2),
                HasSubstr(" No_Char_Control 作成 失敗 \n"));
}

TEST_F(RequestDeathTest, OtherFailureOfTheRunIsNamedInTheReport) {
    GTEST_FLAG_SET(death_test_style, "fast");
    Make_valid(m_settings);
    // What a second core hands back when no thread could be started.
    const Start_run no_thread = [](Linkage_Common&) -> int {
        // std::thread throws this error code when it cannot start a thread; the report keeps the
        // process request's text, followed by " : ".
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    };
    Console_dialogs console(std::cin, std::cerr, false, false);
    Scoped_platform on_console({nullptr, nullptr, nullptr, &console});
    EXPECT_EXIT(Request_process(m_settings, no_thread), ::testing::ExitedWithCode(2),
                HasSubstr(" No_Char_Control new 作成 失敗 \n No_Char_Control(0, &m_linkage_common) : "));
}

}  // namespace
}  // namespace tavrik
