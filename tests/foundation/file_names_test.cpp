/*
 * Checks the file name helpers on code page 932 byte strings (the _sj literals). Gen_name_file
 * numbers a name series, Split_path and Is_relative split and classify slash paths, and Full_path
 * resolves a path against a fake current folder. List_file walks a real folder tree into a name
 * list, while Write_name_list and Select_file_suffix write CR LF lists into the current folder and
 * ask the launcher to open them in notepad. A current folder or file name that code page 932
 * cannot hold is reported in one dialog, and the result keeps what it had.
 */
#include "foundation/file_names.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "platform/platform.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

using ::tavrik::testing::Current_folder_guard;
using ::tavrik::testing::Temp_folder;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The lines of a file written with CR LF line ends.
std::vector<std::string> Lines_of(const std::string& lk_bytes) {
    // Splits at each CR LF and drops the separators; the text after the last CR LF is not
    // returned.
    std::vector<std::string> wkl_lines;
    std::size_t wkl_start = 0;
    for (std::size_t wkl_end; (wkl_end = lk_bytes.find("\r\n", wkl_start)) != std::string::npos;
         wkl_start = wkl_end + 2) {
        wkl_lines.push_back(lk_bytes.substr(wkl_start, wkl_end - wkl_start));
    }
    // Any text left after the last CR LF fails the test, so every written line must end in CR LF.
    EXPECT_EQ(wkl_start, lk_bytes.size()) << "the last line has no CR LF";
    return wkl_lines;
}

TEST(GenNameFileTest, NumbersTheSeries) {
    struct Case {
        std::string m_name;
        std::string m_next;
    };
    // A series mark is "V" and exactly four digits just before the extension. Its number goes up
    // by one, otherwise V0001 is added. Once 9999 becomes 10000 there are five digits, so the next
    // name starts a new series after it.
    const Case cases[] = {
        {"dic.dat", "dicV0001.dat"},
        {"dicV0001.dat", "dicV0002.dat"},
        {"dicV0099.dat", "dicV0100.dat"},
        {"dicV9999.dat", "dicV10000.dat"},
        {"dicV10000.dat", "dicV10000V0001.dat"},  // five digits are no series number
        {"abc", "abcV0001.dat"},                  // no extension: ".dat"
        {"abcV0007", "abcV0008.dat"},
        {"dictionaryX1234.dat", "dictionaryX1234V0001.dat"},
        {"dicV12a4.dat", "dicV12a4V0001.dat"},
        {"V0001.dat", "V0001V0001.dat"},  // a base of five characters has no prefix to keep
        {"aV0001.dat", "aV0002.dat"},
        {"dir/a.b.txt", "dir/a.bV0001.txt"},  // only the last "." starts the extension
        {"辞書V0041.dat"_sj, "辞書V0042.dat"_sj},
        // ７ is 0x82 0x56: its second byte is a "V", but the character is no series mark
        {"dic７1234.dat"_sj, "dic７1234V0001.dat"_sj},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Gen_name_file(c.m_name), c.m_next) << Cp932_to_utf8(c.m_name);
    }
}

TEST(GenNameFileTest, SeriesContinuesPastNineThousandNineHundredNinetyNine) {
    std::string wkl_name = "histV9998.dat";
    std::vector<std::string> wkl_series;
    // Each result is fed back in, which shows the series going past 10000.
    for (int i = 0; i < 3; ++i) wkl_series.push_back(wkl_name = Gen_name_file(wkl_name));
    EXPECT_THAT(wkl_series, ElementsAre("histV9999.dat", "histV10000.dat", "histV10000V0001.dat"));
}

TEST(SplitPathTest, CutsAfterTheLastSlash) {
    struct Case {
        std::string m_path;
        std::string m_folder;
        std::string m_name;
    };
    // The folder keeps its trailing slash, and a path with no slash has an empty folder.
    const Case cases[] = {
        {"/home/user/dic.dat", "/home/user/", "dic.dat"},
        {"sub/dic.dat", "sub/", "dic.dat"},
        {"/dic.dat", "/", "dic.dat"},
        {"dic.dat", "", "dic.dat"},
        {"/home/user/", "/home/user/", ""},
        {"C:dic.dat", "", "C:dic.dat"},  // a colon is part of a name here
        {"", "", ""},
    };
    for (const Case& c : cases) {
        // Both outputs start non-empty, so each case shows they are overwritten, also with empty
        // values.
        std::string wkl_folder = "stale";
        std::string wkl_name = "stale";
        Split_path(c.m_path, wkl_folder, wkl_name);
        EXPECT_EQ(wkl_folder, c.m_folder) << c.m_path;
        EXPECT_EQ(wkl_name, c.m_name) << c.m_path;
    }
}

TEST(IsRelativeTest, OnlyALeadingSlashMakesAPathAbsolute) {
    EXPECT_FALSE(Is_relative("/home/user/x.txt"));
    EXPECT_FALSE(Is_relative("/"));
    EXPECT_TRUE(Is_relative("x.txt"));
    EXPECT_TRUE(Is_relative("../x.txt"));
    EXPECT_TRUE(Is_relative("C:x.txt"));
    EXPECT_TRUE(Is_relative(""));
}

TEST(FullPathTest, ResolvesAgainstTheCurrentFolder) {
    struct Case {
        std::string m_current;
        std::string m_path;
        std::string m_full;
    };
    // Only leading "./" and "../" steps are resolved. A "../" above the root stays at the root,
    // and a later ".." is kept as written.
    const Case cases[] = {
        {"/a/b", "x.txt", "/a/b/x.txt"},
        {"/a/b", "sub/x.txt", "/a/b/sub/x.txt"},
        {"/a/b", "./x.txt", "/a/b/x.txt"},
        {"/a/b", "../x.txt", "/a/x.txt"},
        {"/a/b", "../../x.txt", "/x.txt"},
        {"/a/b", "../../../x.txt", "/x.txt"},  // no folder above the root
        {"/a/b", "../sub/x.txt", "/a/sub/x.txt"},
        {"/a/b", "sub/../x.txt", "/a/b/sub/../x.txt"},  // only leading steps are resolved
        {"/a/b", ".//x.txt", "/a/b/x.txt"},
        {"/a/b", "/c/x.txt", "/c/x.txt"},
        {"/", "x.txt", "/x.txt"},
        {"/", "../x.txt", "/x.txt"},
        {"/文書/資料"_sj, "../x.txt", "/文書/x.txt"_sj},
    };
    for (const Case& c : cases) {
        // A fresh fake file system per case, so the current folder comes only from that case.
        Fake_file_system wkl_files;
        wkl_files.m_current_folder = c.m_current;
        Scoped_platform wkl_platform({nullptr, &wkl_files, nullptr, nullptr});
        EXPECT_EQ(Full_path(c.m_path), c.m_full) << Cp932_to_utf8(c.m_current) << " + " << c.m_path;
    }
}

TEST(FullPathTest, UnholdableCurrentFolderKeepsTheRelativeNameAndSaysWhy) {
    Temp_folder wkl_temp;
    // The folder name cannot be held in code page 932, so Full_path returns the relative name
    // unchanged and shows one dialog that names the folder.
    std::filesystem::create_directory(wkl_temp / "café");  // é is not in code page 932
    Current_folder_guard wkl_guard(wkl_temp / "café");
    Scripted_dialogs wkl_dialogs;
    Scoped_platform wkl_platform({nullptr, nullptr, nullptr, &wkl_dialogs});

    EXPECT_EQ(Full_path("../x.txt"), "../x.txt");
    ASSERT_EQ(wkl_dialogs.m_shown.size(), 1u);
    EXPECT_THAT(wkl_dialogs.m_shown[0].m_text, HasSubstr("café"));
}

class ListFileTest : public ::testing::Test {
protected:
    void Add_file(const std::string& lk_name) {
        // Parent folders are created first, so nested names such as sub/deeper/d.txt can be
        // written.
        std::filesystem::create_directories((m_temp / lk_name).parent_path());
        m_temp.Write(lk_name, "x");
    }
    std::string Folder() const { return m_temp.Path().string(); }

    Temp_folder m_temp;
    Scripted_dialogs m_dialogs;
    // Only the dialogs are replaced, so every message that List_file shows is recorded.
    Scoped_platform m_platform{{nullptr, nullptr, nullptr, &m_dialogs}};
};

TEST_F(ListFileTest, ListsEveryFileBelowTheFolder) {
    Add_file("b.txt");
    Add_file(".profile");  // a file whose name begins with "." is still listed
    Add_file("sub/c.txt");
    Add_file("sub/deeper/d.txt");
    Add_file(".cache/hidden.txt");  // a folder whose name begins with "." is not entered
    Add_file("資料.txt");
    std::vector<std::string> wkl_names = {"kept"};

    // Found paths are appended after the existing "kept" entry as full paths, in the order listed
    // below, and the call returns 2.
    EXPECT_EQ(List_file(Folder(), wkl_names), 2);
    EXPECT_THAT(wkl_names,
                ElementsAre("kept", Folder() + "/.profile", Folder() + "/b.txt", Folder() + "/sub/c.txt",
                            Folder() + "/sub/deeper/d.txt", Folder() + "/" + "資料.txt"_sj));
    EXPECT_TRUE(m_dialogs.m_shown.empty());
}

TEST_F(ListFileTest, UnholdableNameStopsWithMessageAndKeepsTheList) {
    Add_file("a.txt");
    Add_file("sub/résumé.txt");
    std::vector<std::string> wkl_names = {"kept"};

    // A name that cannot be held stops the walk with 1. The list is left as it was, without even
    // a.txt, and one dialog names the file.
    EXPECT_EQ(List_file(Folder(), wkl_names), 1);
    EXPECT_THAT(wkl_names, ElementsAre("kept"));
    ASSERT_EQ(m_dialogs.m_shown.size(), 1u);
    EXPECT_THAT(m_dialogs.m_shown[0].m_text, HasSubstr("résumé.txt"));
}

TEST_F(ListFileTest, MissingFolderAddsNothingAndSaysNothing) {
    std::vector<std::string> wkl_names;
    // A folder that does not exist also returns 2, with no names added and no dialog.
    EXPECT_EQ(List_file(Folder() + "/none", wkl_names), 2);
    EXPECT_TRUE(wkl_names.empty());
    EXPECT_TRUE(m_dialogs.m_shown.empty());
}

// Name lists are written to the current folder and opened in the viewer.
class NameListTest : public ::testing::Test {
protected:
    Temp_folder m_temp;
    // The temp folder is made current, so written lists land in it, and the launcher records the
    // commands instead of running them.
    Current_folder_guard m_guard{m_temp.Path()};
    Recording_launcher m_launcher;
    Scoped_platform m_platform{{nullptr, nullptr, &m_launcher, nullptr}};
};

TEST_F(NameListTest, WritesTitlesCountAndNamesThenOpensTheList) {
    // The layout is three title lines, a blank line, the count line, a blank line, and then one
    // name per line, each ending in CR LF.
    Write_name_list("list.dat", "title 1", "タイトル 2"_sj, "title 3", {"/d/a.txt", "/d/資料.txt"_sj});

    EXPECT_EQ(m_temp.Read("list.dat"), "title 1\r\n" + "タイトル 2"_sj + "\r\ntitle 3\r\n\r\n" +
                                           "  file 件数　: 2"_sj + "\r\n\r\n/d/a.txt\r\n" + "/d/資料.txt"_sj +
                                           "\r\n");
    EXPECT_THAT(m_launcher.m_commands, ElementsAre("start notepad.exe list.dat"));
}

TEST_F(NameListTest, SelectionWritesBothListsWithTheirTitles) {
    std::vector<std::string> wkl_names = {"/d/a.txt", "/d/b.docx", "/d/c.xls"};
    // A name is kept if it contains any comma-separated piece, so b.docx matches ".doc"; the rest
    // go to a second list.
    Select_file_suffix(wkl_names, ".txt,.doc");

    EXPECT_THAT(wkl_names, ElementsAre("/d/a.txt", "/d/b.docx"));
    const std::string wkl_chosen = " フォルダ　の下の　選択されたFile 名一覧"_sj;
    const std::string wkl_left = " フォルダ　の下の　選択されなかったFile 名一覧"_sj;
    // Both files repeat their title on all three title lines.
    EXPECT_THAT(Lines_of(m_temp.Read("NameFileSelect.dat")),
                ElementsAre(wkl_chosen, wkl_chosen, wkl_chosen, "", "  file 件数　: 2"_sj, "", "/d/a.txt",
                            "/d/b.docx"));
    EXPECT_THAT(Lines_of(m_temp.Read("NameFileNotSelect.dat")),
                ElementsAre(wkl_left, wkl_left, wkl_left, "", "  file 件数　: 1"_sj, "", "/d/c.xls"));
    EXPECT_THAT(m_launcher.m_commands, ElementsAre("start notepad.exe NameFileSelect.dat",
                                                   "start notepad.exe NameFileNotSelect.dat"));
}

TEST_F(NameListTest, SelectionMatchesPiecesAnywhereInTheName) {
    struct Case {
        std::string m_suffix;
        std::vector<std::string> m_chosen;
        std::vector<std::string> m_left;
    };
    // The "a" case below leaves this name out, so a trail byte inside a double-byte character is
    // not matched.
    const std::string wkl_wide_b = "/d/Ｂ.txt"_sj;  // Ｂ is 0x82 0x61: its second byte is an "a"
    const std::vector<std::string> wkl_all = {"/d/a.txt", "/d/b.docx", "/txt/c.xls", wkl_wide_b};
    // An empty suffix or a single blank keeps every name, but two blanks keep none. Matching is
    // case-sensitive. A trailing comma adds no piece, while a leading one adds an empty piece that
    // every name contains.
    const Case cases[] = {
        {"", wkl_all, {}},
        {" ", wkl_all, {}},
        {"  ", {}, wkl_all},  // only a single blank means every file
        {".txt,.doc", {"/d/a.txt", "/d/b.docx", wkl_wide_b}, {"/txt/c.xls"}},
        {"txt", {"/d/a.txt", "/txt/c.xls", wkl_wide_b}, {"/d/b.docx"}},  // also in the folder part
        {".TXT", {}, wkl_all},
        {".xls,", {"/txt/c.xls"}, {"/d/a.txt", "/d/b.docx", wkl_wide_b}},  // nothing after a final comma
        {",.xls", wkl_all, {}},                                            // an empty piece is in every name
        {"a", {"/d/a.txt"}, {"/d/b.docx", "/txt/c.xls", wkl_wide_b}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("suffix \"" + c.m_suffix + "\"");
        std::vector<std::string> wkl_names = wkl_all;
        Select_file_suffix(wkl_names, c.m_suffix);
        EXPECT_EQ(wkl_names, c.m_chosen);
        const std::vector<std::string> wkl_chosen_lines = Lines_of(m_temp.Read("NameFileSelect.dat"));
        const std::vector<std::string> wkl_left_lines = Lines_of(m_temp.Read("NameFileNotSelect.dat"));
        // The first six lines are the title and count header, so the names start at index 6.
        ASSERT_GE(wkl_chosen_lines.size(), 6u);
        ASSERT_GE(wkl_left_lines.size(), 6u);
        EXPECT_EQ(std::vector<std::string>(wkl_chosen_lines.begin() + 6, wkl_chosen_lines.end()), c.m_chosen);
        EXPECT_EQ(std::vector<std::string>(wkl_left_lines.begin() + 6, wkl_left_lines.end()), c.m_left);
    }
}

}  // namespace
}  // namespace tavrik
