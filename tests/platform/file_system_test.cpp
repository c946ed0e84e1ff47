/*
 * Tests Linux_file_system on a real temporary folder and Fake_file_system in memory, through the
 * same List_file, Kind_file, Delete_file and Current_folder calls. List_file appends the full
 * names of files below a folder to the caller's vector. On failure it must leave that vector as it
 * was and fill an error string. Names go in and come out in code page 932 form, so a name that
 * code page cannot hold is an error, not a skip. The fake must list in the disk's order so results
 * from it carry over.
 */
#include "platform/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/code_page.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

namespace fs = std::filesystem;
using testing::Current_folder_guard;
using testing::Temp_folder;
using namespace std::string_literals;

// Makes any missing parent folders first, so a nested name is one call; the file holds one byte.
void Make_file(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

// Read from the expected list: only files and links to files appear. Folders are entered where
// their own name sorts, so "a" sorts before "a.txt" as its prefix and its contents come first,
// though '/' is above '.'. The empty folder, the folder link, the broken link and the FIFO add
// nothing. The .git folder is left out entirely, so the name inside it causes no error.
TEST(LinuxFileSystemTest, ListsInByteOrderEnteringFoldersInPlace) {
    Temp_folder temp;
    for (const char* name :
         {"b.txt", "B.txt", "a.txt", ".dotfile", "a/z.txt", "a/.hidden.txt", "a/inner/deep.txt",
          ".git/config", ".git/😀.txt", "Ａ.txt", "あ.txt", "資料/メモ.txt"}) {
        Make_file(temp / name);
    }
    fs::create_directory(temp / "empty");
    fs::create_symlink("b.txt", temp / "link.txt");
    fs::create_directory_symlink("a", temp / "link_to_a");
    fs::create_symlink("missing.txt", temp / "broken");
    ASSERT_EQ(mkfifo((temp / "pipe").c_str(), 0600), 0);

    // Ａ (82 60) comes before あ (82 A0) in code page 932, though not in UTF-8 (EF BC A1 against E3 81 82).
    const std::string root = temp.Path().string();
    const std::vector<std::string> expected = {
        "kept",
        root + "/.dotfile",
        root + "/B.txt",
        root + "/a/.hidden.txt",
        root + "/a/inner/deep.txt",
        root + "/a/z.txt",
        root + "/a.txt",
        root + "/b.txt",
        root + "/link.txt",
        root + "/" + "Ａ.txt"_sj,
        root + "/" + "あ.txt"_sj,
        root + "/" + "資料/メモ.txt"_sj,
    };

    Linux_file_system files;
    // "kept" shows that the list is appended to, not replaced.
    std::vector<std::string> names = {"kept"};
    std::string error;
    ASSERT_TRUE(files.List_file(root, names, error)) << error;
    EXPECT_EQ(names, expected);
}

// Each case puts one name that code page 932 cannot hold beside a good file. The call must fail
// without appending even "a.txt". The message must show the path from the listed folder down to
// the bad name: the whole path for a bad file, the folder alone when the folder's name is bad. A
// byte that is not UTF-8 is written as an escape.
TEST(LinuxFileSystemTest, NameOutsideCodePageFailsAndKeepsTheList) {
    struct Case {
        const char* m_bad_path;  // below the listed folder
        const char* m_shown;     // what the message must name, after the folder
    };
    const Case cases[] = {
        {"sub/😀.txt", "/sub/😀.txt"},
        {"😀/a.txt", "/😀"},
        {"bad\xFF.txt", "/bad\\xFF.txt"},
        // Wave dash U+301C: code page 932 only reads its bytes back as U+FF5E, a different name.
        {"〜.txt", "/〜.txt"},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.m_bad_path);
        Temp_folder temp;
        Make_file(temp / "a.txt");
        Make_file(temp / one.m_bad_path);

        Linux_file_system files;
        std::vector<std::string> names = {"kept"};
        std::string error;
        EXPECT_FALSE(files.List_file(temp.Path().string(), names, error));
        EXPECT_EQ(names, std::vector<std::string>{"kept"});
        EXPECT_NE(error.find(temp.Path().string() + one.m_shown), std::string::npos) << error;
    }
}

// The message must contain the asked-for path, and nothing is appended.
TEST(LinuxFileSystemTest, MissingFolderIsReported) {
    Temp_folder temp;
    Linux_file_system files;
    std::vector<std::string> names;
    std::string error;
    EXPECT_FALSE(files.List_file((temp / "none").string(), names, error));
    EXPECT_TRUE(names.empty());
    EXPECT_NE(error.find((temp / "none").string()), std::string::npos) << error;
}

// Kind_file follows links: a link to a file is regular and a link to a folder is other. A broken
// link, a path through a file and the empty name are all none.
TEST(LinuxFileSystemTest, KindFollowsLinks) {
    Temp_folder temp;
    Make_file(temp / "file.txt");
    Make_file(temp / "資料.txt");
    fs::create_directory(temp / "folder");
    fs::create_symlink("file.txt", temp / "link_to_file");
    fs::create_directory_symlink("folder", temp / "link_to_folder");
    fs::create_symlink("missing", temp / "broken");

    const std::string root = temp.Path().string() + "/";
    const struct {
        std::string m_name;
        File_kind m_kind;
    } cases[] = {
        {root + "file.txt", kFile_regular},
        {root + "資料.txt"_sj, kFile_regular},
        {root + "link_to_file", kFile_regular},
        {root + "folder", kFile_other},
        {root + "link_to_folder", kFile_other},
        {root + "broken", kFile_none},
        {root + "missing.txt", kFile_none},
        {root + "file.txt/below", kFile_none},
        {"", kFile_none},
    };
    Linux_file_system files;
    for (const auto& one : cases) EXPECT_EQ(files.Kind_file(one.m_name), one.m_kind) << one.m_name;
}

// Only files and links are removed. A second delete of the same name fails, a folder is refused
// and stays, and deleting a link leaves its target.
TEST(LinuxFileSystemTest, DeletesFilesOnly) {
    Temp_folder temp;
    Make_file(temp / "結果.txt");
    Make_file(temp / "target.txt");
    fs::create_directory(temp / "empty");
    fs::create_symlink("target.txt", temp / "link");
    const std::string root = temp.Path().string() + "/";

    Linux_file_system files;
    EXPECT_TRUE(files.Delete_file(root + "結果.txt"_sj));
    EXPECT_FALSE(fs::exists(temp / "結果.txt"));
    EXPECT_FALSE(files.Delete_file(root + "結果.txt"_sj));
    EXPECT_FALSE(files.Delete_file(root + "empty"));
    EXPECT_TRUE(fs::is_directory(temp / "empty"));
    EXPECT_TRUE(files.Delete_file(root + "link"));
    EXPECT_TRUE(fs::exists(temp / "target.txt"));
}

TEST(LinuxFileSystemTest, CurrentFolderInCodePage) {
    Temp_folder temp;
    fs::create_directory(temp / "資料");
    fs::create_directory(temp / "😀");
    // The result is compared with the canonical path, since the temporary folder's own path may
    // pass through links.
    const fs::path real_root = fs::canonical(temp.Path());
    Linux_file_system files;
    {
        Current_folder_guard in_folder(temp / "資料");
        std::string error;
        EXPECT_EQ(files.Current_folder(error), Utf8_to_cp932((real_root / "資料").string()));
    }
    {
        Current_folder_guard in_folder(temp / "😀");
        std::string error;
        // A folder name code page 932 cannot hold gives no result and an error naming the UTF-8
        // path.
        EXPECT_EQ(files.Current_folder(error), std::nullopt);
        EXPECT_NE(error.find((real_root / "😀").string()), std::string::npos) << error;
    }
}

// Added file paths imply their folders, and Add_folder makes an empty one. "/other/x.txt" and
// "/r.txt", whose name only starts with "/r", are outside the folder and not listed. .git is
// skipped here too.
TEST(FakeFileSystemTest, ListsLikeTheDisk) {
    Fake_file_system files;
    for (const std::string& name :
         {"/r/b.txt"s, "/r/B.txt"s, "/r/a.txt"s, "/r/.dotfile"s, "/r/a/z.txt"s, "/r/a/inner/deep.txt"s,
          "/r/.git/config"s, "/r/"s + "あ.txt"_sj, "/r/"s + "Ａ.txt"_sj, "/other/x.txt"s, "/r.txt"s}) {
        files.Add_file(name);
    }
    files.Add_folder("/r/empty");

    std::vector<std::string> names = {"kept"};
    std::string error;
    ASSERT_TRUE(files.List_file("/r", names, error));
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "/r/.dotfile", "/r/B.txt", "/r/a/inner/deep.txt",
                                               "/r/a/z.txt", "/r/a.txt", "/r/b.txt", "/r/" + "Ａ.txt"_sj,
                                               "/r/" + "あ.txt"_sj}));

    names.clear();
    // A missing folder and a name that is a file both fail and append nothing.
    EXPECT_FALSE(files.List_file("/none", names, error));
    EXPECT_FALSE(files.List_file("/r/b.txt", names, error));
    EXPECT_TRUE(names.empty());
}

// Relative names resolve against m_current_folder, and every folder implied by an added file, up
// to "/", is other. Listing a relative folder gives names in that relative form. Delete refuses a
// folder and fails on a name already gone.
TEST(FakeFileSystemTest, KindsAndDeleteFollowTheCurrentFolder) {
    Fake_file_system files;
    files.Add_file("/work/in/a.txt");
    files.m_current_folder = "/work";

    EXPECT_EQ(files.Kind_file("/work/in/a.txt"), kFile_regular);
    EXPECT_EQ(files.Kind_file("in/a.txt"), kFile_regular);
    EXPECT_EQ(files.Kind_file("in"), kFile_other);
    EXPECT_EQ(files.Kind_file("/work"), kFile_other);
    EXPECT_EQ(files.Kind_file("/"), kFile_other);
    EXPECT_EQ(files.Kind_file("a.txt"), kFile_none);

    std::vector<std::string> names;
    std::string error;
    ASSERT_TRUE(files.List_file("in", names, error));
    EXPECT_EQ(names, std::vector<std::string>{"in/a.txt"});

    EXPECT_FALSE(files.Delete_file("in"));
    EXPECT_TRUE(files.Delete_file("in/a.txt"));
    EXPECT_EQ(files.Kind_file("/work/in/a.txt"), kFile_none);
    EXPECT_FALSE(files.Delete_file("in/a.txt"));
    EXPECT_EQ(files.Current_folder(error), "/work");
}

}  // namespace
}  // namespace tavrik
