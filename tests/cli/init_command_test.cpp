/*
 * Tests Run_init by calling it in-process with string streams, then checking its exit code, its
 * report lines and the files left on disk. Init bundles one call's results and Read_file reads a
 * file's bytes for comparison. One test covers a fresh nested folder, another a second init over a
 * folder the user has since edited, and a third the cases where a regular file stands where init
 * needs a folder.
 */
#include "cli/init_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/default_files.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Holds a run's exit code and both streams, so tests can check the report without starting a
// process.
struct Init_result {
    int m_code;
    std::string m_out;
    std::string m_err;
};

Init_result Init(const fs::path& lk_folder) {
    std::ostringstream wkl_out, wkl_err;
    const int wkl_code = Run_init(lk_folder.string(), wkl_out, wkl_err);
    return {wkl_code, wkl_out.str(), wkl_err.str()};
}

// Reads in binary so CR LF bytes compare unchanged; a file that cannot be opened yields an empty
// string.
std::string Read_file(const fs::path& lk_path) {
    std::ifstream wkl_in(lk_path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(wkl_in), {});
}

TEST(InitCommandTest, FreshFolderGetsEveryDefaultFileAndAnEmptyDocumentsFolder) {
    const testing::Temp_folder wkl_temp;
    const fs::path wkl_folder = wkl_temp / "work/first";  // parents made too
    const Init_result wkl_result = Init(wkl_folder);
    ASSERT_EQ(wkl_result.m_code, 0) << wkl_result.m_err;
    EXPECT_EQ(wkl_result.m_err, "");
    // Guards the loop below, which would otherwise pass with nothing checked.
    ASSERT_FALSE(Default_files().empty());
    for (const Default_file& wkl_file : Default_files()) {
        const std::string wkl_name(wkl_file.m_name_relative);
        EXPECT_EQ(Read_file(wkl_folder / wkl_name), wkl_file.m_bytes) << wkl_name;
        EXPECT_THAT(wkl_result.m_out, HasSubstr("created: " + wkl_name + "\n"));
    }
    EXPECT_TRUE(fs::is_directory(wkl_folder / "documents"));
    EXPECT_TRUE(fs::is_empty(wkl_folder / "documents"));
    EXPECT_THAT(wkl_result.m_out, HasSubstr("created: documents/\n"));
    EXPECT_THAT(wkl_result.m_out, HasSubstr("tavrik run"));
}

TEST(InitCommandTest, SecondInitKeepsWhatExistsAndRestoresWhatIsMissing) {
    const testing::Temp_folder wkl_temp;
    ASSERT_EQ(Init(wkl_temp.Path()).m_code, 0);
    // Non-default content, so the check after the second init shows the file was kept rather than
    // rewritten.
    wkl_temp.Write("ini.ini", "[SujiSection]\r\nLimitBind=7\r\n");
    wkl_temp.Write("documents/mine.txt", "my text");
    // Removing one default file shows that a second init restores what is missing.
    fs::remove(wkl_temp / "Define_File/DefKugiri.txt");

    const Init_result wkl_result = Init(wkl_temp.Path());
    ASSERT_EQ(wkl_result.m_code, 0) << wkl_result.m_err;
    EXPECT_EQ(wkl_temp.Read("ini.ini"), "[SujiSection]\r\nLimitBind=7\r\n");
    EXPECT_EQ(wkl_temp.Read("documents/mine.txt"), "my text");
    EXPECT_THAT(wkl_result.m_out, HasSubstr("kept: ini.ini\n"));
    EXPECT_THAT(wkl_result.m_out, HasSubstr("kept: Define_File/DefHiragana.txt\n"));
    EXPECT_THAT(wkl_result.m_out, HasSubstr("kept: documents/\n"));
    EXPECT_THAT(wkl_result.m_out, HasSubstr("created: Define_File/DefKugiri.txt\n"));
    EXPECT_FALSE(wkl_temp.Read("Define_File/DefKugiri.txt").empty());
}

TEST(InitCommandTest, FolderThatCannotBeMadeIsNamedWithExitCodeOne) {
    const struct {
        const char* m_case;
        const char* m_blocker;  // a regular file standing where a folder must go
        const char* m_target;
        const char* m_named;
    } cases[] = {
        {"the folder is a file", "taken", "taken", "taken"},
        {"a parent is a file", "taken", "taken/sub", "taken/sub"},
        {"Define_File is a file", "work/Define_File", "work", "work/Define_File"},
        {"documents is a file", "work/documents", "work", "work/documents"},
    };
    // Example: in "Define_File is a file" the target work/ can be made, so the folder named in the
    // error is the blocker work/Define_File, not the target.
    for (const auto& c : cases) {
        const testing::Temp_folder wkl_temp;
        // For "taken" the parent is the temp folder itself; deeper blockers need their parents
        // made before Write.
        fs::create_directories((wkl_temp / c.m_blocker).parent_path());
        wkl_temp.Write(c.m_blocker, "x");
        const Init_result wkl_result = Init(wkl_temp / c.m_target);
        EXPECT_EQ(wkl_result.m_code, 1) << c.m_case;
        EXPECT_THAT(wkl_result.m_err,
                    HasSubstr("cannot make the folder \"" + (wkl_temp / c.m_named).string() + "\""))
            << c.m_case;
        // The blocker still holds "x", so a failed init never replaces the file.
        EXPECT_EQ(wkl_temp.Read(c.m_blocker), "x") << c.m_case;
    }
}

}  // namespace
}  // namespace tavrik
