/*
 * Tests Ini_file, which keeps a settings file as its lines. Find reads values, Set edits or adds a
 * single line, and Serialise writes every line back ending in CR LF. Parse takes text, while Load
 * and Save take a path. Save must replace the file whole: no temporary is left behind, and the old
 * contents survive a failed write.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/code_page.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

using testing::Temp_folder;

// A hand-edited file: LF and CR LF mixed, comments, blanks, a key twice, a section twice.
const std::string kHand_made =
    "; settings\n"
    "[SujiSection]\r\n"
    "  limitbind =  7  \n"
    "LimitBind=8\n"
    "Note line without equals\n"
    "\n"
    "[ NameSection ]\n"
    "DataInput = \"  資料 \"\n"
    "Quoted='x'\n"
    "Half=\"x\n"
    "Empty=\n"
    "[SujiSection]\n"
    "LimitLink=9\n";

// "[ NameSection ]" matches "NameSection", so blanks inside brackets are trimmed too. The quoted
// value keeps its inner blanks because edge blanks go before the quotes are removed.
TEST(IniFileTest, FindsValuesAsTheWindowsReaderDoes) {
    Ini_file ini;
    ini.Parse(kHand_made);
    const struct {
        const char* m_section;
        const char* m_key;
        std::optional<std::string> m_expected;
    } cases[] = {
        {"SujiSection", "LimitBind", "7"},  // names match without case; blanks trimmed; first key wins
        {"sujisection", "LIMITBIND", "7"},
        {"NameSection", "DataInput", "  資料 "},  // quotes removed, what they hold kept
        {"NameSection", "Quoted", "x"},
        {"NameSection", "Half", "\"x"},  // one quote only: kept
        {"NameSection", "Empty", ""},
        {"SujiSection", "LimitLink", std::nullopt},  // only the first section of a name counts
        {"SujiSection", "Note line without equals", std::nullopt},
        {"NameSection", "LimitBind", std::nullopt},
        {"Missing", "LimitBind", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ini.Find(c.m_section, c.m_key), c.m_expected) << c.m_key;
}

// Every parsed line survives with only its ending changed, even ones Find ignores, such as the
// note without '='. A new key goes after its section's last non-blank line, so it lands before the
// blank line. Mixed LF and CR LF input comes out all CR LF.
TEST(IniFileTest, SetKeepsEveryOtherLineAndWritesCrLf) {
    Ini_file ini;
    ini.Parse(kHand_made);
    ASSERT_TRUE(ini.Set("SujiSection", "LimitBind", "5"));      // existing key: its line, first one only
    ASSERT_TRUE(ini.Set("SujiSection", "LimitTCHAR", "5555"));  // new key: after the last filled line
    ASSERT_TRUE(ini.Set("NameSection", "Empty", "e"));
    ASSERT_TRUE(ini.Set("Other", "Key", "v"));  // new section at the end
    EXPECT_EQ(ini.Serialise(),
              "; settings\r\n"
              "[SujiSection]\r\n"
              "LimitBind=5\r\n"
              "LimitBind=8\r\n"
              "Note line without equals\r\n"
              "LimitTCHAR=5555\r\n"
              "\r\n"
              "[ NameSection ]\r\n"
              "DataInput = \"  資料 \"\r\n"
              "Quoted='x'\r\n"
              "Half=\"x\r\n"
              "Empty=e\r\n"
              "[SujiSection]\r\n"
              "LimitLink=9\r\n"
              "[Other]\r\n"
              "Key=v\r\n");
}

// Each value here would read back differently or split into another line. A refused Set must leave
// every line unchanged.
TEST(IniFileTest, RefusesLinesThatWouldNotReadBack) {
    Ini_file ini;
    ini.Parse("[S]\r\nK=1\r\n");
    for (const auto& [section, key, value] : {std::tuple{"S", "K", "a\nb"},
                                              {"S", "K", "a\rb"},
                                              {"S", "A=B", "1"},
                                              {"S]", "K", "1"},
                                              {"S", "", "1"},
                                              {"S", " K", "1"}}) {
        EXPECT_FALSE(ini.Set(section, key, value)) << key << " " << value;
    }
    EXPECT_EQ(ini.Serialise(), "[S]\r\nK=1\r\n");
}

// A missing file loads as no lines and counts as success. Bytes that are not UTF-8 must survive
// Save and Load unchanged.
TEST(IniFileTest, SavesAndLoadsTheSameBytes) {
    Temp_folder folder;
    const std::string path = (folder / "ini.ini").string();
    Ini_file missing;
    ASSERT_TRUE(missing.Load(path));  // no file: empty
    EXPECT_TRUE(missing.Lines().empty());

    const std::string sjis = "[NameSection]\r\nDataInput=資料\r\n; 注\r\n\r\n"_sj;
    Ini_file ini;
    ini.Parse(sjis);
    ASSERT_TRUE(ini.Save(path));
    EXPECT_EQ(folder.Read("ini.ini"), sjis);
    Ini_file loaded;
    ASSERT_TRUE(loaded.Load(path));
    EXPECT_EQ(loaded.Serialise(), sjis);
    EXPECT_EQ(loaded.Find("NameSection", "DataInput"), "資料"_sj);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);  // no temporary left
}

// A folder at the path makes both calls fail, and Save must not replace the folder with a file.
TEST(IniFileTest, FolderOfTheNameIsNeitherLoadedNorReplaced) {
    Temp_folder folder;
    std::filesystem::create_directory(folder / "ini.ini");
    Ini_file ini;
    EXPECT_FALSE(ini.Load((folder / "ini.ini").string()));
    ini.Parse("[S]\r\nK=1\r\n");
    EXPECT_FALSE(ini.Save((folder / "ini.ini").string()));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "ini.ini"));
}

// Exit code 3 means Save noticed the refused write and returned false; success or a crash fails
// the test.
TEST(IniFileDeathTest, WriteRefusedHalfwayLeavesTheOldFileWhole) {
    Temp_folder folder;
    const std::string path = (folder / "ini.ini").string();
    folder.Write("ini.ini", "[S]\r\nK=old\r\n");
    Ini_file ini;
    ini.Parse("[S]\r\nK=" + std::string(200, 'n') + "\r\n");
    // The system refuses the file once it passes 16 bytes, in a child process.
    EXPECT_EXIT(
        {
            testing::Limit_file_size(16);
            _exit(ini.Save(path) ? 0 : 3);
        },
        ::testing::ExitedWithCode(3), "");
    // The failed save left the old bytes, and no temporary file remains beside them.
    EXPECT_EQ(folder.Read("ini.ini"), "[S]\r\nK=old\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

}  // namespace
}  // namespace tavrik
