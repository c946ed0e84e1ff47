/*
 * Exercises Run_cli's handling of command lines, and the line format of Console_progress.
 * Run_tavrik puts the program name in front of the arguments and captures both streams as strings.
 * The tests cover help text, the exit status 1 for bad arguments, and a run in a folder without
 * ini.ini. The progress test drives a Fake_clock through a Scoped_platform, so the durations in
 * its lines are exact.
 */
#include "cli/cli_main.h"
#include "cli/console_progress.h"
#include "platform/code_page.h"
#include "platform/platform.h"
#include "support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace tavrik {
namespace {

using ::testing::HasSubstr;

// argv[0] is always "tavrik", so the args given here start at argv[1] as on a real command line.
int Run_tavrik(std::initializer_list<const char*> args, std::string& out, std::string& err) {
    std::vector<const char*> argv{"tavrik"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::ostringstream out_stream, err_stream;
    const int code = Run_cli(static_cast<int>(argv.size()), argv.data(), out_stream, err_stream);
    out = out_stream.str();
    err = err_stream.str();
    return code;
}

TEST(CliTest, HelpExplainsEveryCommandAndSwitch) {
    std::string out, err;
    EXPECT_EQ(Run_tavrik({"--help"}, out, err), 0);
    // The top-level help must name each command and point to per-command help.
    for (const char* wkl_word : {"init [DIR]", "run", "read-dictionary", "COMMAND --help"})
        EXPECT_THAT(out, HasSubstr(wkl_word));
    EXPECT_EQ(Run_tavrik({"run", "--help"}, out, err), 0);
    for (const char* wkl_word : {"--yes", "--open", "--no-save", "--set KEY=VALUE", "Exit status"})
        EXPECT_THAT(out, HasSubstr(wkl_word));
    EXPECT_EQ(Run_tavrik({"read-dictionary", "--help"}, out, err), 0);
    EXPECT_THAT(out, HasSubstr("USE_DIC_IN_OUT"));
    EXPECT_EQ(Run_tavrik({"init", "--help"}, out, err), 0);
    EXPECT_THAT(out, HasSubstr("never overwritten"));
    // err holds only the output of the last call, because each Run_tavrik call replaces both
    // strings.
    EXPECT_EQ(err, "");
}

// Bad arguments are named with exit code 1 before anything is read or written.
TEST(CliTest, BadArgumentsAreNamed) {
    const struct {
        std::vector<const char*> m_args;
        const char* m_message;
    } wkl_cases[] = {
        {{"--bogus"}, "unknown command \"--bogus\""},
        {{"run", "--bogus"}, "unknown argument \"--bogus\""},
        {{"run", "--set"}, "--set needs KEY=VALUE"},
        {{"run", "--set", "LimitBind"}, "--set needs KEY=VALUE, got \"LimitBind\""},
        {{"run", "--set", "NoSuchKey=1"}, "\"NoSuchKey\" is not a key of ini.ini; the keys are "},
        {{"init", "a", "b"}, "unexpected argument \"b\""},
    };
    // Each case is built by hand instead of through Run_tavrik, so the messages are matched
    // against the error stream alone.
    for (const auto& wkl_case : wkl_cases) {
        std::vector<const char*> wkl_argv{"tavrik"};
        wkl_argv.insert(wkl_argv.end(), wkl_case.m_args.begin(), wkl_case.m_args.end());
        std::ostringstream wkl_out, wkl_err;
        EXPECT_EQ(Run_cli(static_cast<int>(wkl_argv.size()), wkl_argv.data(), wkl_out, wkl_err), 1);
        EXPECT_THAT(wkl_err.str(), HasSubstr(wkl_case.m_message));
    }
}

TEST(CliTest, RunWithoutIniPointsToInit) {
    testing::Temp_folder wkl_folder;
    // The empty temporary folder becomes the current folder, so the run finds no ini.ini.
    const testing::Current_folder_guard wkl_in_folder(wkl_folder.Path());
    std::string out, err;
    EXPECT_EQ(Run_tavrik({"run", "--yes"}, out, err), 1);
    // The settings default to no input: the check says so, and the command names the way out.
    EXPECT_THAT(err, HasSubstr("文書ファイル名が 指定されていません"));
    EXPECT_THAT(err, HasSubstr("this folder has no ini.ini; `tavrik init` makes one"));
    // The failed run only names init; it does not create the settings file itself.
    EXPECT_FALSE(std::filesystem::exists(wkl_folder / "ini.ini"));
}

TEST(ConsoleProgressTest, LinesShowStartTimeDurationAndTheEndOfEachStage) {
    // 61.5 seconds show as minute 1, second 1.
    EXPECT_EQ(Cp932_to_utf8(Format_progress_line("2026/12/13 10:00:00", 1000, 62500, "第一段階"_sj, true)),
              " 2026/12/13 10:00:00  : 001.01 : 第一段階     (終了)");

    Fake_clock wkl_clock;
    // Only the clock is replaced, so the time column reads the fake clock's starting time.
    Scoped_platform wkl_platform({&wkl_clock, nullptr, nullptr, nullptr});
    std::ostringstream wkl_err;
    {
        Console_progress wkl_progress(wkl_err, false, 1000);
        wkl_progress.Post_caption("A"_sj);
        wkl_clock.Advance_ms(3000);
        // Posting B closes A after 3000 ms, shown as 000.03.
        wkl_progress.Post_caption("B"_sj);
        wkl_clock.Advance_ms(2000);
        // The end marker closes B and is never shown itself.
        wkl_progress.Post_caption(Caption_end_marker());
    }
    // Both lines carry the same time column, although B began three seconds after A.
    EXPECT_EQ(wkl_err.str(),
              " 1970/01/01 00:00:00  : 000.03 : A     (終了)\n"
              " 1970/01/01 00:00:00  : 000.02 : B     (終了)\n");

    // A run that ended early leaves its last line without the end mark.
    std::ostringstream wkl_err_early;
    {
        // The clock is still at 5000 ms from the block above, and the time column again reads
        // 00:00:00.
        Console_progress wkl_progress(wkl_err_early, false, 1000);
        wkl_progress.Post_caption("C"_sj);
        // 61000 ms shows as 001.01; the line is written when the object leaves the block, padded
        // with blanks where the end mark would stand.
        wkl_clock.Advance_ms(61000);
    }
    EXPECT_EQ(wkl_err_early.str(), " 1970/01/01 00:00:00  : 001.01 : C   \n");
}

}  // namespace
}  // namespace tavrik
