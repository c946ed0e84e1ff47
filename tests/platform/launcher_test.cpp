/*
 * Tests the launcher layer. Parse_command sorts a command string into a kind and a target.
 * Start_detached runs a program with an argument list and returns without waiting.
 * Desktop_launcher hands conversions to the function given to Set_converter and opens other
 * targets through a start function, xdg-open by default. Headless_launcher runs the same
 * conversions but only reports what it did not open. The shell-character names check that each
 * target arrives as one unchanged argument.
 */
#include "platform/launcher.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/code_page.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

namespace fs = std::filesystem;
using testing::Current_folder_guard;
using testing::Temp_folder;

// Names a shell would act on; each must reach the program as one argument, unchanged.
const std::vector<std::string> kShell_names = {
    "a & rm -rf x.txt",
    "$(touch pwned).txt",
    "it's \"quoted\" `touch pwned2`; echo >x.txt",
    "結果 | 報告 *.txt",
};

// Lists bare file names, so a test can check that no other file was created.
std::set<std::string> Names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Detached programs finish on their own; wait for their work, but not forever.
bool Wait_until(const std::function<bool()>& done) {
    // Polls every 10 ms for 3000 tries, about 30 seconds, then checks once more so work finishing
    // during the last sleep still counts.
    for (int i = 0; i < 3000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// An empty list counts as all present.
bool All_exist(const fs::path& folder, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (!fs::exists(folder / name)) return false;
    }
    return true;
}

// Puts a folder first on PATH for the lifetime of the object.
struct Path_guard {
    // Saves PATH, or empty if unset, and prepends the folder so a program there is found before
    // any other of that name.
    explicit Path_guard(const std::string& first_folder) {
        const char* path = std::getenv("PATH");
        m_saved = path ? path : "";
        setenv("PATH", (first_folder + ":" + m_saved).c_str(), 1);
    }
    // A PATH that was unset comes back set and empty.
    ~Path_guard() { setenv("PATH", m_saved.c_str(), 1); }
    Path_guard(const Path_guard&) = delete;
    Path_guard& operator=(const Path_guard&) = delete;

    std::string m_saved;
};

// Rules read from the rows: a conversion name matches only exactly, with no trailing blank, in
// code page form. "START " or "start ", then "notepad" or "notepad.exe" and one blank, opens the
// rest in a viewer with any further blanks kept. Any other "START "/"start " command opens the
// rest as a document. Without that exact prefix, the whole command is the document.
TEST(LauncherTest, ParsesEveryCommandForm) {
    const struct {
        std::string m_command;
        Parsed_command::Kind m_kind;
        std::string m_target;
    } cases[] = {
        {"作成TextFromWord.docm"_sj, Parsed_command::kConvert_word, ""},
        {"作成TextFromExcel.xlsm"_sj, Parsed_command::kConvert_excel, ""},
        {"START notepad Log101.txt", Parsed_command::kOpen_viewer, "Log101.txt"},
        {"start notepad.exe " + "結果.txt"_sj, Parsed_command::kOpen_viewer, "結果.txt"_sj},
        {"START notepad.exe a & b.txt", Parsed_command::kOpen_viewer, "a & b.txt"},
        {"start notepad  two spaces.txt", Parsed_command::kOpen_viewer, " two spaces.txt"},
        {"START 作成Zelmora表V04.xlsm"_sj, Parsed_command::kOpen_document, "作成Zelmora表V04.xlsm"_sj},
        {"start 説明書ZelmoraV04.xlsx"_sj, Parsed_command::kOpen_document, "説明書ZelmoraV04.xlsx"_sj},
        {"START Warning.txt", Parsed_command::kOpen_document, "Warning.txt"},
        {"START notepad.txt", Parsed_command::kOpen_document, "notepad.txt"},
        {"START notepad", Parsed_command::kOpen_document, "notepad"},
        {"Start notepad x.txt", Parsed_command::kOpen_document, "Start notepad x.txt"},
        {"STARTnotepad x.txt", Parsed_command::kOpen_document, "STARTnotepad x.txt"},
        // The conversions are recognised by their code page 932 bytes, not by their UTF-8 spelling.
        {"作成TextFromWord.docm", Parsed_command::kOpen_document, "作成TextFromWord.docm"},
        {"作成TextFromWord.docm "_sj, Parsed_command::kOpen_document, "作成TextFromWord.docm "_sj},
    };
    for (const auto& one : cases) {
        const Parsed_command parsed = Parse_command(one.m_command);
        // Messages are converted back to UTF-8 so a failing case prints readable text.
        EXPECT_EQ(parsed.m_kind, one.m_kind) << Cp932_to_utf8(one.m_command);
        EXPECT_EQ(parsed.m_target, one.m_target) << Cp932_to_utf8(one.m_command);
    }
}

TEST(StartDetachedTest, NameWithShellCharactersIsOneArgument) {
    Temp_folder temp;
    // A shell, had one run, would leave its files in the current folder.
    Current_folder_guard in_temp(temp.Path());
    for (const std::string& name : kShell_names) {
        // touch would create exactly these names if each arrives as one argument.
        EXPECT_TRUE(Start_detached("touch", {(temp / name).string()})) << name;
    }
    // Start_detached returns before touch finishes, so the files are waited for.
    EXPECT_TRUE(Wait_until([&] { return All_exist(temp.Path(), kShell_names); }));
    EXPECT_EQ(Names_in(temp.Path()), std::set<std::string>(kShell_names.begin(), kShell_names.end()));
}

TEST(StartDetachedTest, ReturnsWhileTheProgramRuns) {
    Temp_folder temp;
    const fs::path pipe = temp / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // cat blocks on the pipe until this test writes to it: a launcher that waited would never come back.
    ASSERT_TRUE(Start_detached("cat", {pipe.string()}));
    int writer = -1;
    EXPECT_TRUE(Wait_until([&] {
        // A non-blocking open of a FIFO for writing fails until a reader has it open, so success
        // shows cat is running.
        writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        return writer >= 0;
    })) << "cat never opened the pipe";
    // Closing the write end gives cat end of file, so it exits.
    if (writer >= 0) close(writer);
}

TEST(StartDetachedTest, LeavesNoChildBehind) {
    ASSERT_TRUE(Start_detached("true", {}));
    errno = 0;
    // Right after Start_detached returns, this process has no child left to reap.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

// A name not on PATH, a file without execute permission, a missing path and an empty name must
// each make Start_detached return false.
TEST(StartDetachedTest, ProgramThatCannotStartAnswersFalse) {
    Temp_folder temp;
    temp.Write("not-executable", "plain text\n");
    EXPECT_FALSE(Start_detached("tavrik-no-such-program", {"x"}));
    EXPECT_FALSE(Start_detached((temp / "not-executable").string(), {}));
    EXPECT_FALSE(Start_detached((temp / "missing").string(), {}));
    EXPECT_FALSE(Start_detached("", {}));
}

// Rules read from the rows: viewer and document targets go to xdg-open as one UTF-8 argument. A
// target starting with '-' gets "./" so xdg-open cannot read it as an option. The .xlsm, .xlsx and
// .docm targets open only when that file is in the current folder. An empty target opens nothing.
TEST(DesktopLauncherTest, OpensDocumentsAndPresentWorkbooksWithXdgOpen) {
    const struct {
        std::string m_command;
        std::vector<std::string> m_present;  // files in the current folder (UTF-8)
        std::vector<std::string> m_opened;   // the one xdg-open argument, or nothing
    } cases[] = {
        {"START notepad Log101.txt", {}, {"Log101.txt"}},
        {"start notepad.exe " + "結果 & rm -rf x.txt"_sj, {}, {"結果 & rm -rf x.txt"}},
        {"START Warning.txt", {}, {"Warning.txt"}},
        {"start /home/user/文書.docx"_sj, {}, {"/home/user/文書.docx"}},
        {"start -n.txt", {}, {"./-n.txt"}},
        {"START 作成Zelmora表V04.xlsm"_sj, {}, {}},
        {"START 作成Zelmora表V04.xlsm"_sj, {"作成Zelmora表V04.xlsm"}, {"作成Zelmora表V04.xlsm"}},
        {"start 説明書ZelmoraV04.xlsx"_sj, {}, {}},
        {"START ScanWord.docm", {"ScanWord.docm"}, {"ScanWord.docm"}},
        {"START ScanExcel.xlsm", {"ScanWord.docm"}, {}},
        {"START ", {}, {}},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(Cp932_to_utf8(one.m_command));
        Temp_folder temp;
        Current_folder_guard in_temp(temp.Path());
        for (const std::string& name : one.m_present) temp.Write(name, "x");

        std::vector<std::vector<std::string>> starts;
        // Records program and arguments for each start and reports success without running
        // anything.
        Desktop_launcher launcher([&](const std::string& program, const std::vector<std::string>& args) {
            std::vector<std::string> start = {program};
            start.insert(start.end(), args.begin(), args.end());
            starts.push_back(start);
            return true;
        });
        int conversions = 0;
        launcher.Set_converter([&](Parsed_command::Kind) { ++conversions; return true; });
        launcher.Run_command(one.m_command);

        std::vector<std::vector<std::string>> expected;
        // At most one start is expected: xdg-open with the single target.
        if (!one.m_opened.empty()) expected.push_back({"xdg-open", one.m_opened.front()});
        EXPECT_EQ(starts, expected);
        EXPECT_EQ(conversions, 0);
    }
}

// Conversions reach the converter in command order and never the start function.
TEST(DesktopLauncherTest, ConversionsRunTheConverterAndOpenNothing) {
    std::vector<Parsed_command::Kind> converted;
    int starts = 0;
    Desktop_launcher launcher(
        [&](const std::string&, const std::vector<std::string>&) { return ++starts > 0; });
    launcher.Set_converter([&](Parsed_command::Kind kind) { converted.push_back(kind); return true; });
    launcher.Run_command("作成TextFromWord.docm"_sj);
    launcher.Run_command("作成TextFromExcel.xlsm"_sj);
    EXPECT_EQ(converted, (std::vector{Parsed_command::kConvert_word, Parsed_command::kConvert_excel}));
    EXPECT_EQ(starts, 0);
}

TEST(DesktopLauncherTest, NameWithShellCharactersReachesXdgOpenAsOneArgument) {
    Temp_folder bin;
    // A stand-in viewer that creates a file for every argument it is given.
    bin.Write("xdg-open", "#!/bin/sh\nexec touch -- \"$@\"\n");
    // owner_all makes the script executable, so the PATH lookup will run it.
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    Path_guard path(bin.Path().string());
    Temp_folder temp;
    Current_folder_guard in_temp(temp.Path());

    Desktop_launcher launcher;
    for (const std::string& name : kShell_names)
        launcher.Run_command("start notepad.exe " + Utf8_to_cp932(name));
    EXPECT_TRUE(Wait_until([&] { return All_exist(temp.Path(), kShell_names); }));
    EXPECT_EQ(Names_in(temp.Path()), std::set<std::string>(kShell_names.begin(), kShell_names.end()));
}

// One "not opened:" line in UTF-8 is written for each viewer or document target. Both conversions
// still run in order.
TEST(HeadlessLauncherTest, RunsConversionsAndNamesWhatItDidNotOpen) {
    std::ostringstream out;
    Headless_launcher launcher(out);
    std::vector<Parsed_command::Kind> converted;
    launcher.Set_converter([&](Parsed_command::Kind kind) { converted.push_back(kind); return true; });

    for (const std::string& command :
         {"START notepad Log101.txt"_sj, "作成TextFromWord.docm"_sj, "start notepad.exe 結果 & rm.txt"_sj,
          "START 作成Zelmora表V04.xlsm"_sj, "作成TextFromExcel.xlsm"_sj, "START Warning.txt"_sj}) {
        launcher.Run_command(command);
    }
    EXPECT_EQ(out.str(),
              "not opened: Log101.txt\n"
              "not opened: 結果 & rm.txt\n"
              "not opened: 作成Zelmora表V04.xlsm\n"
              "not opened: Warning.txt\n");
    EXPECT_EQ(converted, (std::vector{Parsed_command::kConvert_word, Parsed_command::kConvert_excel}));
}

}  // namespace
}  // namespace tavrik
