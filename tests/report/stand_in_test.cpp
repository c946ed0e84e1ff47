// The stand-in a run's launcher asks for the workbooks and the manual it names.
#include "report/stand_in.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/default_files.h"
#include "platform/code_page.h"
#include "platform/platform.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class StandInTest : public ::testing::Test {
protected:
    // m_in_folder is built from m_folder's path and m_platform from m_dialogs' address, so both
    // depend on being declared after those members; the platform gets the dialogs alone, its other
    // three slots null.
    StandInTest() : m_in_folder(m_folder.Path()), m_platform({nullptr, nullptr, nullptr, &m_dialogs}) {
        // The earlier XDG_DATA_HOME is kept before it is pointed at the test's own data folder, so
        // the built-in manual is installed there rather than in the user's data folder, and the
        // destructor can put the old value back.
        const char* wkl_saved = std::getenv("XDG_DATA_HOME");
        if (wkl_saved != nullptr) m_saved_data_home = wkl_saved;
        ::setenv("XDG_DATA_HOME", (m_data_home.Path()).c_str(), 1);
    }
    ~StandInTest() override {
        if (m_saved_data_home) {
            ::setenv("XDG_DATA_HOME", m_saved_data_home->c_str(), 1);
        } else {
            ::unsetenv("XDG_DATA_HOME");
        }
    }

    testing::Temp_folder m_folder;
    testing::Temp_folder m_data_home;
    testing::Current_folder_guard m_in_folder;
    Scripted_dialogs m_dialogs;
    Scoped_platform m_platform;
    // Empty when XDG_DATA_HOME was unset, so the destructor unsets it again instead of leaving it
    // set to an empty value.
    std::optional<std::string> m_saved_data_home;
};

TEST_F(StandInTest, ManualIsTheFolderCopyElseTheBuiltInOneInTheDataFolder) {
    const Workbook_stand_in wkl_stand_in = Make_workbook_stand_in();
    const fs::path wkl_installed = m_data_home.Path() / "tavrik" / "Tavrik説明書.html";
    // With no copy in the working folder, the answer is the full path of the installed manual, as
    // code page 932 bytes.
    EXPECT_EQ(Cp932_to_utf8(wkl_stand_in("説明書ZelmoraV04.xlsx"_sj)), wkl_installed.string());
    std::string wkl_built_in;
    for (const Default_file& wkl_file : Default_files()) {
        if (wkl_file.m_name_relative == kName_manual) wkl_built_in = wkl_file.m_bytes;
    }
    EXPECT_THAT(wkl_built_in, ::testing::StartsWith("<!DOCTYPE html>"));
    EXPECT_EQ(m_data_home.Read("tavrik/Tavrik説明書.html"), wkl_built_in);
    // An older copy is brought up to date.
    m_data_home.Write("tavrik/Tavrik説明書.html", "old");
    EXPECT_FALSE(wkl_stand_in("説明書ZelmoraV04.xlsx"_sj).empty());
    EXPECT_EQ(m_data_home.Read("tavrik/Tavrik説明書.html"), wkl_built_in);

    m_folder.Write("Tavrik説明書.html", "the folder's own");
    // Once the working folder holds its own copy, the bare name is answered instead of the
    // installed path.
    EXPECT_EQ(wkl_stand_in("説明書ZelmoraV04.xlsx"_sj), "Tavrik説明書.html"_sj);
    EXPECT_TRUE(m_dialogs.m_shown.empty());
}

TEST_F(StandInTest, WorkbookThatCannotBeWrittenIsToldAndNothingShown) {
    const Workbook_stand_in wkl_stand_in = Make_workbook_stand_in();
    // In the empty folder neither workbook can be made, so each request answers an empty name and
    // shows one dialog.
    EXPECT_EQ(wkl_stand_in("作成Zelmora表V04.xlsm"_sj), "");
    EXPECT_EQ(wkl_stand_in("作成履歴文書V04.xlsm"_sj), "");
    ASSERT_EQ(m_dialogs.m_shown.size(), 2u);
    EXPECT_EQ(m_dialogs.m_shown[0].m_text,
              "結果ブックを作成できませんでした。\nWordHistoryA.txt is not in this folder");
    EXPECT_THAT(m_dialogs.m_shown[1].m_text, HasSubstr("TavrikHistory.xlsx を作成できませんでした"));
    // Other outside programs are not its business.
    EXPECT_EQ(wkl_stand_in("ScanWord.docm"), "");
    // Neither failed request leaves a workbook or any other file in the folder.
    EXPECT_TRUE(fs::is_empty(m_folder.Path()));
}

}  // namespace
}  // namespace tavrik
