/*
 * Checks the dictionary line that Print_run_summary writes, in three cases: the counts were
 * written to a new file, writing was declined because that file already existed, or nothing was
 * written. Each case starts from Finished_run and sets at most one field.
 */
#include "cli/run_summary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace tavrik {
namespace {

using ::testing::HasSubstr;

// A run that started and completed and read dictionaryV0001.dat, with neither a written nor a
// declined dictionary name set.
Run_result Finished_run() {
    Run_result wkl_result;
    wkl_result.m_started = wkl_result.m_complete = true;
    wkl_result.m_name_dictionary = "dictionaryV0001.dat";
    return wkl_result;
}

TEST(RunSummaryTest, SaysWhetherThisRunsCountsWereSaved) {
    Run_result wkl_written = Finished_run();
    wkl_written.m_name_dictionary_written = "dictionaryV0002.dat";
    Run_result wkl_declined = Finished_run();
    wkl_declined.m_name_dictionary_declined = "dictionaryV0002.dat";
    const Run_result wkl_none = Finished_run();
    // The cases hold references, so the three Run_result objects above must outlive the loop.
    const struct {
        const Run_result& m_result;
        const char* m_line;
    } wkl_cases[] = {
        {wkl_written, "  dictionary written: dictionaryV0002.dat\n"},
        {wkl_declined,
         "  dictionary written: none: dictionaryV0002.dat exists and was not overwritten, so this run's counts "
         "were NOT saved; ini.ini still names dictionaryV0001.dat\n"},
        {wkl_none, "  dictionary written: none\n"},
    };
    for (const auto& wkl_case : wkl_cases) {
        std::ostringstream wkl_out;
        Print_run_summary(wkl_case.m_result, wkl_out);
        EXPECT_THAT(wkl_out.str(), HasSubstr(wkl_case.m_line));
    }
}

}  // namespace
}  // namespace tavrik
