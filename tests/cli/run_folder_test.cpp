// What the tavrik command does with a folder that is not as it should be: links and read-only files where
// it writes, a disk that fills up, settings out of range or naming nothing, a folder tree too deep to
// name, documents with control characters.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_tavrik.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

namespace fs = std::filesystem;
using testing::Copy_samples;
using testing::Files_starting;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::Process_result;
using testing::Read_file;
using testing::Run_tavrik;

// A folder made by init with the samples in documents/; no run yet.
class RunFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_work = m_temp / "work";
        ASSERT_EQ(Run_tavrik(m_temp.Path(), {"init", "work"}).m_code, 0);
        Copy_samples(m_work / "documents");
    }

    testing::Temp_folder m_temp;
    fs::path m_work;
};

// A folder unpacked from someone else's archive may hold a symbolic link named like an output file: the run
// refuses to write through it, names it, and the file it points to stays as it was.
TEST_F(RunFolderTest, OutputFileThatIsASymbolicLinkIsRefusedAndItsTargetKept) {
    const fs::path wkl_elsewhere = m_temp / "elsewhere.txt";
    // The logs and the warning list are opened before the first check; the others on the run's way.
    for (const char* wkl_name : {"Log101.txt", "Log101Wide.txt", "Warning.txt", "NameFileSelect.dat",
                                 "NameFileNotSelect.dat", "WordBasisListA.txt", "WordHistoryA.txt"}) {
        SCOPED_TRACE(wkl_name);
        std::ofstream(wkl_elsewhere) << "not Tavrik's";
        fs::create_symlink(wkl_elsewhere, m_work / wkl_name);
        const Process_result wkl_run = Run_tavrik(m_work, {"run", "--yes"});
        EXPECT_EQ(wkl_run.m_code, 2) << wkl_run.m_err;
        EXPECT_THAT(wkl_run.m_err, HasSubstr(std::string(" : ") + wkl_name + " \n"));
        EXPECT_THAT(wkl_run.m_err, HasSubstr("a symbolic link stands in its place"));
        EXPECT_EQ(Read_file(wkl_elsewhere), "not Tavrik's");
        EXPECT_TRUE(fs::is_symlink(m_work / wkl_name));
        EXPECT_TRUE(Files_starting(m_work, "dictionary").empty());
        fs::remove(m_work / wkl_name);
    }
}

// A nearly full disk, made by a file-size limit: the write that fails is reported where it happens, naming
// the file and the system's reason, and neither ini.ini nor a dictionary is left half-written.
TEST_F(RunFolderTest, RefusedWriteIsReportedNamingTheFileAndTheReason) {
    const struct {
        rlim_t m_limit;
        const char* m_name_file;
    } wkl_cases[] = {
        {12 * 1024, "Log101.txt"},           // the run log passes the limit first
        {80 * 1024, "dictionaryV0001.dat"},  // every list fits, the dictionary does not
    };
    const std::string wkl_ini = Read_file(m_work / "ini.ini");
    for (const auto& wkl_case : wkl_cases) {
        SCOPED_TRACE(wkl_case.m_name_file);
        const Process_result wkl_run = Run_tavrik(m_work, {"run", "--yes"}, wkl_case.m_limit);
        EXPECT_EQ(wkl_run.m_code, 2) << wkl_run.m_err;
        EXPECT_THAT(wkl_run.m_err, HasSubstr(std::string("File name : ") + wkl_case.m_name_file));
        EXPECT_THAT(wkl_run.m_err, HasSubstr("File too large"));
        EXPECT_EQ(Read_file(m_work / "ini.ini"), wkl_ini);
        EXPECT_TRUE(Files_starting(m_work, "dictionary").empty());
    }
}

// The temporary dictionary of a run that was killed goes with the next run that writes that dictionary; one
// whose process still lives is left to it.
TEST_F(RunFolderTest, TemporaryDictionaryOfAKilledRunIsRemovedByTheNextRun) {
    const pid_t wkl_gone = fork();
    if (wkl_gone == 0) _exit(0);
    ASSERT_GT(wkl_gone, 0);
    waitpid(wkl_gone, nullptr, 0);
    const std::string wkl_stale = "dictionaryV0001.dat.tmp" + std::to_string(wkl_gone) + "-0";
    const std::string wkl_live = "dictionaryV0001.dat.tmp" + std::to_string(getpid()) + "-0";
    std::ofstream(m_work / wkl_stale) << "half a dictionary";
    std::ofstream(m_work / wkl_live) << "being written";

    const Process_result wkl_run = Run_tavrik(m_work, {"run", "--yes"});
    ASSERT_EQ(wkl_run.m_code, 0) << wkl_run.m_err;
    EXPECT_FALSE(fs::exists(m_work / wkl_stale));
    EXPECT_EQ(Read_file(m_work / wkl_live), "being written");
    EXPECT_TRUE(fs::exists(m_work / "dictionaryV0001.dat"));
}

// ini.ini read-only: refused with a message as a read-only dictionary is, and left as it was. ini.ini as a
// symbolic link to settings kept elsewhere: written there, and the link stays.
TEST_F(RunFolderTest, ReadOnlySettingsAreRefusedAndLinkedSettingsWrittenThrough) {
    const std::string wkl_ini = Read_file(m_work / "ini.ini");
    fs::permissions(m_work / "ini.ini",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const Process_result wkl_read_only = Run_tavrik(m_work, {"run", "--yes"});
    EXPECT_EQ(wkl_read_only.m_code, 2);
    EXPECT_THAT(wkl_read_only.m_err, HasSubstr("INI file write error : ini.ini \n Reason : it is read-only"));
    EXPECT_EQ(Read_file(m_work / "ini.ini"), wkl_ini);
    EXPECT_EQ(fs::status(m_work / "ini.ini").permissions() & fs::perms::owner_write, fs::perms::none);

    fs::create_directory(m_temp / "kept");
    fs::rename(m_work / "ini.ini", m_temp / "kept" / "settings.ini");
    fs::permissions(m_temp / "kept" / "settings.ini", fs::perms::owner_write, fs::perm_options::add);
    fs::create_symlink("../kept/settings.ini", m_work / "ini.ini");
    const Process_result wkl_linked = Run_tavrik(m_work, {"run", "--yes"});
    ASSERT_EQ(wkl_linked.m_code, 0) << wkl_linked.m_err;
    EXPECT_TRUE(fs::is_symlink(m_work / "ini.ini"));
    EXPECT_THAT(Read_file(m_temp / "kept" / "settings.ini"), HasSubstr("FileDictionary=dictionaryV0001.dat"));
}

// A setting the command line user must change is named with its ini.ini key: after the message that names a
// field of a screen, one line with the key, what it allows and a value to try.
TEST_F(RunFolderTest, SettingMistakesNameTheirKey) {
    const struct {
        std::vector<std::string> m_args;
        int m_code;
        std::vector<std::string> m_texts;
    } wkl_cases[] = {
        {{"--set", "LimitLink=5000"},
         1,
         {" 文字列 テーブル上限値 : (5000)  < 10000  又は　> 90000000 エラー : Bind処理　設定 Main画面\n"
          "tavrik: ini.ini key LimitLink: allowed 10000 to 90000000, it is 5000; try LimitLink=10000\n"}},
        // The samples have more characters than that: the table fills, and the key to raise is named.
        {{"--set", "LimitTCHAR=10"},
         1,
         {"  Main画面の　文字 テーブル上限値 を増加してください\n"
          "tavrik: ini.ini key LimitTCHAR: allowed 10 to 10000, it is 10; try LimitTCHAR=10000\n"}},
        {{"--set", "LimitTCHAR=20000"},
         1,
         {"ini.ini key LimitTCHAR: allowed 10 to 10000, it is 20000; try LimitTCHAR=10000\n"}},
        {{"--set", "FileWordHiragana=Define_File/gone.txt"},
         1,
         {" 平仮名文字定義　ファイル名が 指定されていません。　Bind処理　設定 Sub1画面\n"
          "tavrik: ini.ini key FileWordHiragana: \"Define_File/gone.txt\" names nothing that exists"}},
        {{"--set", "DataInput=no-such-folder"},
         1,
         {"ini.ini key DataInput: \"no-such-folder\" names nothing that exists"}},
        {{"--set", "UseDictionary=USE_DIC_IN_OUT", "--set", "FileDictionary=gone.dat"},
         1,
         {"ini.ini key FileDictionary: \"gone.dat\" names nothing that exists"}},
        // The variation limits as sub-screen 2 allows them; beyond, the variation check would overflow.
        {{"--set", "LimitUpperYure=11"},
         1,
         {"tavrik: --set LimitUpperYure=11 is out of range: ini.ini key LimitUpperYure: allowed 0 to 10, it "
          "is 11; "
          "try LimitUpperYure=10\n"}},
        {{"--set", "LimitLowerYureObject=2147483647"},
         1,
         {"--set LimitLowerYureObject=2147483647 is out of range: ini.ini key LimitLowerYureObject: allowed "
          "0 to "
          "50"}},
        {{"--set", "CodeCharIn=Latin1"},
         2,
         {"   m_sw_sjis_uni_in error　  \n",
          "tavrik: ini.ini key CodeCharIn: \"Latin1\" is none of SJIS, UTF16, UTF8 (in any letter case)\n"}},
    };
    for (const auto& wkl_case : wkl_cases) {
        SCOPED_TRACE(wkl_case.m_args[1]);
        std::vector<std::string> wkl_args = {"run", "--yes"};
        wkl_args.insert(wkl_args.end(), wkl_case.m_args.begin(), wkl_case.m_args.end());
        const Process_result wkl_run = Run_tavrik(m_work, wkl_args);
        EXPECT_EQ(wkl_run.m_code, wkl_case.m_code) << wkl_run.m_err;
        for (const std::string& wkl_text : wkl_case.m_texts) EXPECT_THAT(wkl_run.m_err, HasSubstr(wkl_text));
    }

    // Out of range in ini.ini itself is the report of a damaged settings file, with the same line.
    std::string wkl_ini = Read_file(m_work / "ini.ini");
    const std::size_t wkl_at = wkl_ini.find("\r\nLimitUpperYure=");
    ASSERT_NE(wkl_at, std::string::npos);
    wkl_ini.insert(wkl_at + 2, "LimitUpperYure=2147483647\r\n");
    std::ofstream(m_work / "ini.ini", std::ios::binary) << wkl_ini;
    const Process_result wkl_damaged = Run_tavrik(m_work, {"run", "--yes"});
    EXPECT_EQ(wkl_damaged.m_code, 2);
    EXPECT_THAT(wkl_damaged.m_err, HasSubstr(" Ini file LimitUpperYure 範囲(0 - 10)外 エラー　 \n"
                                             " m_limit_upper_yure : 2147483647 \n"));
    EXPECT_THAT(wkl_damaged.m_err, HasSubstr("tavrik: ini.ini key LimitUpperYure: allowed 0 to 10"));
}

// The two value words a hand-edited ini.ini most often spells in lower case are taken in any letter case.
TEST_F(RunFolderTest, CodedWordsAreTakenInAnyLetterCase) {
    const Process_result wkl_run = Run_tavrik(
        m_work, {"run", "--yes", "--set", "CodeCharIn=utf8", "--set", "UseDictionary=Use_Dic_Out"});
    ASSERT_EQ(wkl_run.m_code, 0) << wkl_run.m_err;
    EXPECT_THAT(wkl_run.m_out, HasSubstr("dictionary written: dictionaryV0001.dat"));
    // Written back in the file's own spelling.
    const std::string wkl_ini = Read_file(m_work / "ini.ini");
    EXPECT_THAT(wkl_ini, HasSubstr("\r\nCodeCharIn=UTF8\r\n"));
    EXPECT_THAT(wkl_ini, HasSubstr("\r\nUseDictionary=USE_DIC_OUT\r\n"));
}

// A chain of lk_depth folders named "d" below lk_root, with "a.txt" in the first and the last; made and
// removed through descriptors, since its full names grow past what one system call takes.
void Make_deep_chain(const fs::path& lk_root, int lk_depth) {
    int wkl_fd = open(lk_root.c_str(), O_RDONLY | O_DIRECTORY);
    for (int wkl_i = 0; wkl_i < lk_depth; ++wkl_i) {
        mkdirat(wkl_fd, "d", 0755);
        const int wkl_next = openat(wkl_fd, "d", O_RDONLY | O_DIRECTORY);
        close(wkl_fd);
        wkl_fd = wkl_next;
        if (wkl_i == 0 || wkl_i == lk_depth - 1) {
            const int wkl_file = openat(wkl_fd, "a.txt", O_WRONLY | O_CREAT, 0644);
            (void)!write(wkl_file, "深い所の文書。\n", 22);
            close(wkl_file);
        }
    }
    close(wkl_fd);
}

void Remove_deep_chain(const fs::path& lk_root) {
    int wkl_fd = open(lk_root.c_str(), O_RDONLY | O_DIRECTORY);
    int wkl_depth = 0;
    for (int wkl_next; (wkl_next = openat(wkl_fd, "d", O_RDONLY | O_DIRECTORY)) >= 0; ++wkl_depth) {
        close(wkl_fd);
        wkl_fd = wkl_next;
    }
    for (; wkl_depth > 0; --wkl_depth) {
        unlinkat(wkl_fd, "a.txt", 0);
        const int wkl_parent = openat(wkl_fd, "..", O_RDONLY | O_DIRECTORY);
        close(wkl_fd);
        wkl_fd = wkl_parent;
        unlinkat(wkl_fd, "d", AT_REMOVEDIR);
    }
    close(wkl_fd);
}

// A folder tree thousands of levels deep is walked without exhausting the stack, and what lies too deep to
// be named is reported, not skipped.
TEST_F(RunFolderTest, DeepFolderTreeNamesWhatCannotBeListed) {
    const fs::path wkl_deep = m_work / "deep";
    fs::create_directory(wkl_deep);
    Make_deep_chain(wkl_deep, 3000);
    const Process_result wkl_run = Run_tavrik(m_work, {"run", "--yes", "--set", "DataInput=deep"});
    Remove_deep_chain(wkl_deep);
    EXPECT_EQ(wkl_run.m_code, 1) << wkl_run.m_err;
    EXPECT_THAT(wkl_run.m_err, HasSubstr("cannot list \"" + wkl_deep.string() + "/d/d/d/"));
    EXPECT_THAT(wkl_run.m_err, HasSubstr("\": File name too long"));
}

// A document's control characters reach the terminal escaped through the summary of frequent strings.
TEST_F(RunFolderTest, SummaryShowsControlCharactersEscaped) {
    std::ofstream wkl_document(m_work / "documents" / "escape.txt");
    for (int wkl_i = 0; wkl_i < 50; ++wkl_i) wkl_document << "点検\x1b]0;表題\x07記録です。\n";
    wkl_document.close();
    const Process_result wkl_run = Run_tavrik(m_work, {"run", "--yes"});
    ASSERT_EQ(wkl_run.m_code, 0) << wkl_run.m_err;
    EXPECT_THAT(wkl_run.m_out, Not(HasSubstr("\x1b")));
    EXPECT_THAT(wkl_run.m_out, Not(HasSubstr("\x07")));
    EXPECT_THAT(wkl_run.m_out, HasSubstr("\\x1B"));
}

}  // namespace
}  // namespace tavrik
