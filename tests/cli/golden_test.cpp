// Whole runs of the tavrik binary over small fixture folders, their six result lists compared byte for
// byte with reviewed copies (tests/data/golden). TAVRIK_UPDATE_GOLDEN=1 rewrites the copies instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_tavrik.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

namespace fs = std::filesystem;
using testing::Read_file;
using testing::Run_tavrik;

const fs::path kSource = TAVRIK_SOURCE_DIR;
const fs::path kGolden = kSource / "tests/data/golden";

constexpr const char* kLists[] = {"WordInputListA.txt", "WordBasisListA.txt", "WordExtListA.txt",
                                  "WordListOutA.txt",   "WordYure.txt",       "WordHistoryA.txt"};

// What changes from one run to the next: the clock and the folder the run worked in. The lists are
// Shift-JIS, whose second bytes never fall in the ASCII range these patterns match.
std::string Masked(std::string lk_bytes, const std::string& lk_folder) {
    for (std::size_t wkl_at = lk_bytes.find(lk_folder); wkl_at != std::string::npos;
         wkl_at = lk_bytes.find(lk_folder, wkl_at)) {
        lk_bytes.replace(wkl_at, lk_folder.size(), "<FOLDER>");
    }
    static const std::regex kDate(R"(\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2})");
    // "N 分 N 秒" in code page 932.
    static const std::regex kElapsed("\\d+ \x95\xaa \\d+ \x95\x62");
    lk_bytes = std::regex_replace(lk_bytes, kDate, "<DATE>");
    return std::regex_replace(lk_bytes, kElapsed, "<ELAPSED>");
}

std::vector<std::string> Split_words(const std::string& lk_line) {
    std::istringstream wkl_in(lk_line);
    std::vector<std::string> wkl_words;
    for (std::string wkl_word; wkl_in >> wkl_word;) wkl_words.push_back(wkl_word);
    return wkl_words;
}

class GoldenRunTest : public ::testing::TestWithParam<const char*> {};

TEST_P(GoldenRunTest, ListsMatchTheReviewedCopies) {
    const fs::path wkl_case = kGolden / GetParam();
    testing::Temp_folder wkl_temp;
    ASSERT_EQ(Run_tavrik(wkl_temp.Path(), {"init", "work"}).m_code, 0);
    const fs::path wkl_work = wkl_temp / "work";

    std::ifstream wkl_runs(wkl_case / "runs.txt");
    ASSERT_TRUE(wkl_runs) << wkl_case;
    int wkl_cnt_run = 0;
    for (std::string wkl_line; std::getline(wkl_runs, wkl_line);) {
        const std::vector<std::string> wkl_words = Split_words(wkl_line);
        if (wkl_words.empty() || wkl_words[0].starts_with("#")) continue;
        if (wkl_words[0] == "copy") {
            ASSERT_EQ(wkl_words.size(), 3u) << wkl_line;
            fs::create_directories(wkl_work / wkl_words[2]);
            fs::copy_file(kSource / wkl_words[1], wkl_work / wkl_words[2] / fs::path(wkl_words[1]).filename());
        } else {
            ASSERT_EQ(wkl_words[0], "run") << wkl_line;
            const testing::Process_result wkl_run = Run_tavrik(wkl_work, wkl_words);
            ASSERT_EQ(wkl_run.m_code, 0) << wkl_line << "\n" << wkl_run.m_err;
            ++wkl_cnt_run;
        }
    }
    ASSERT_GT(wkl_cnt_run, 0);

    const bool wkl_sw_update = std::getenv("TAVRIK_UPDATE_GOLDEN") != nullptr;
    fs::create_directories(wkl_case / "expected");
    for (const char* wkl_list : kLists) {
        const std::string wkl_actual = Masked(Read_file(wkl_work / wkl_list), wkl_work.string());
        const fs::path wkl_expected = wkl_case / "expected" / wkl_list;
        if (wkl_sw_update) {
            std::ofstream(wkl_expected, std::ios::binary) << wkl_actual;
            continue;
        }
        ASSERT_TRUE(fs::exists(wkl_expected)) << wkl_expected << ": write it with bash scripts/update-golden";
        EXPECT_EQ(wkl_actual, Read_file(wkl_expected)) << wkl_list << " of " << GetParam();
    }
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenRunTest, ::testing::Values("samples", "office", "accumulate"));

}  // namespace
}  // namespace tavrik
