// A real dictionary, written by the tavrik binary, damaged the ways a file gets damaged: cut short, with
// bytes after its last record, with a class name out of place, with a number changed. Every read ends either
// well or with the damaged-dictionary report naming the file; only a changed format version may end with
// the version's own report.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/output/dictionary.h"
#include "platform/code_page.h"
#include "support/record_bytes.h"
#include "support/run_tavrik.h"
#include "support/run_world.h"

namespace tavrik {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::HasSubstr;
using testing::Int;
using testing::Read_file;
using testing::Run_tavrik;

constexpr const char* kDamaged = " Record file is damaged or truncated : ";

// What a run of the binary leaves: a folder made by init, two short documents read into a new dictionary.
struct Written_run {
    testing::Temp_folder m_temp;
    fs::path m_work;
    std::string m_dictionary;  // the bytes of dictionaryV0001.dat
};

const Written_run& Ref_written_run() {
    static const Written_run* const ms_p_run = [] {
        auto* wkl_p_run = new Written_run;
        if (Run_tavrik(wkl_p_run->m_temp.Path(), {"init", "work"}).m_code != 0) return wkl_p_run;
        wkl_p_run->m_work = wkl_p_run->m_temp / "work";
        std::ofstream(wkl_p_run->m_work / "documents" / "a.txt") << "ブレーキの点検をします。ブレーキの交換。\n";
        std::ofstream(wkl_p_run->m_work / "documents" / "b.txt") << "タイヤの点検「空気圧」をします。\n";
        if (Run_tavrik(wkl_p_run->m_work, {"run", "--yes"}).m_code != 0) return wkl_p_run;
        wkl_p_run->m_dictionary = Read_file(wkl_p_run->m_work / "dictionaryV0001.dat");
        return wkl_p_run;
    }();
    return *ms_p_run;
}

struct Report_stop {
    std::string m_text;  // UTF-8
};

// Every report ends the read it came from, not the test.
class Throwing_dialogs final : public Dialogs {
public:
    int Show(const Message_box& lk_box) override { throw Report_stop{lk_box.m_text}; }
};

class DamagedDictionaryTest : public testing::Run_world {
protected:
    // The report that ended the read of lk_bytes, or empty when it read well.
    std::string Read_outcome(const std::string& lk_bytes) {
        // A fresh file each time: rewriting one in place makes some file systems wait for the disk.
        fs::remove(m_folder / "damaged.dat");
        m_folder.Write("damaged.dat", lk_bytes);
        Scoped_platform wkl_throwing({nullptr, nullptr, nullptr, &m_throwing});
        Word_tables wkl_tables;
        T_List_Save<class_History> wkl_list_history;
        class_file_bunsyou wkl_file_bunsyou;
        Dictionary_parts wkl_parts{wkl_tables, wkl_list_history, wkl_file_bunsyou, 64, 64, 64};
        try {
            Read_dictionary("damaged.dat", wkl_parts);
        } catch (const Report_stop& lk_stop) {
            return lk_stop.m_text;
        }
        return "";
    }

    Throwing_dialogs m_throwing;
};

// A class header of the file: where its name's length stands, and the name.
struct Header_at {
    std::size_t m_pos;
    std::string m_name;
    std::size_t Version_pos() const { return m_pos + 2 + m_name.size(); }
};

const char* const kClass_names[] = {"class No_Char_Control", "class Link_1_Word",   "class Link_2_Word",
                                    "class Int_pair",        "class class_History", "class class_file_bunsyou"};

std::vector<Header_at> Find_headers(const std::string& lk_bytes) {
    std::vector<Header_at> wkl_headers;
    for (const std::string wkl_name : kClass_names) {
        const std::string wkl_text = testing::Text(wkl_name);
        for (std::size_t wkl_pos = lk_bytes.find(wkl_text); wkl_pos != std::string::npos;
             wkl_pos = lk_bytes.find(wkl_text, wkl_pos + 1)) {
            wkl_headers.push_back({wkl_pos, wkl_name});
        }
    }
    return wkl_headers;
}

std::int32_t Int_at(const std::string& lk_bytes, std::size_t lk_pos) {
    std::uint32_t wkl_value = 0;
    for (int wkl_b = 3; wkl_b >= 0; --wkl_b)
        wkl_value = wkl_value << 8 | static_cast<unsigned char>(lk_bytes[lk_pos + static_cast<std::size_t>(wkl_b)]);
    return static_cast<std::int32_t>(wkl_value);
}

struct Mutation {
    std::string m_what;
    std::string m_bytes;
    bool m_sw_version = false;  // a format version was changed: its own report may end the read
};

std::vector<Mutation> Mutations_of(const std::string& lk_bytes) {
    std::vector<Mutation> wkl_mutations;
    for (std::size_t wkl_size = 0; wkl_size < lk_bytes.size(); ++wkl_size) {
        wkl_mutations.push_back({"cut to " + std::to_string(wkl_size) + " bytes", lk_bytes.substr(0, wkl_size)});
    }
    for (const std::string& wkl_junk : {std::string(1, '\0'), Int(0), std::string("junk\r\n"), lk_bytes,
                                       lk_bytes.substr(lk_bytes.size() - 16)}) {
        wkl_mutations.push_back({std::to_string(wkl_junk.size()) + " bytes appended", lk_bytes + wkl_junk});
    }
    const std::vector<Header_at> wkl_headers = Find_headers(lk_bytes);
    for (const Header_at& wkl_header : wkl_headers) {
        for (const std::string wkl_other : kClass_names) {
            if (wkl_other == wkl_header.m_name) continue;
            wkl_mutations.push_back(
                {wkl_header.m_name + " at " + std::to_string(wkl_header.m_pos) + " named " + wkl_other,
                 lk_bytes.substr(0, wkl_header.m_pos) + testing::Text(wkl_other) +
                     lk_bytes.substr(wkl_header.m_pos + 2 + wkl_header.m_name.size())});
        }
    }
    // Every four bytes read as a number and changed: counts, keys, lengths, versions alike.
    for (std::size_t wkl_pos = 0; wkl_pos + 4 <= lk_bytes.size(); ++wkl_pos) {
        const std::int64_t wkl_value = Int_at(lk_bytes, wkl_pos);
        bool wkl_sw_version = false;
        for (const Header_at& wkl_header : wkl_headers) {
            wkl_sw_version |= wkl_pos < wkl_header.Version_pos() + 4 && wkl_header.Version_pos() < wkl_pos + 4;
        }
        // One more, the unsigned limit (a counter that cannot count on, a count of -1) and the sign bit alone.
        for (const std::int64_t wkl_new : {wkl_value + 1, std::int64_t{-1}, std::int64_t{INT_MIN}}) {
            if (static_cast<std::int32_t>(wkl_new) == wkl_value) continue;
            std::string wkl_bytes = lk_bytes;
            wkl_bytes.replace(wkl_pos, 4, Int(wkl_new));
            wkl_mutations.push_back({"4 bytes at " + std::to_string(wkl_pos) + " set to " + std::to_string(wkl_new),
                                     std::move(wkl_bytes), wkl_sw_version});
        }
    }
    return wkl_mutations;
}

bool Is_version_report(const std::string& lk_text) {
    for (const char* wkl_report :
         {" Character_No Read_Write wkl_version_io_work エラー", " Link_1_Word Read_Write wkl_version_io_work no エラー",
          " Link_2_Word Read_Write wkl_version_io_work no エラー", "DictionaryのVersionは、3のみ対応。",
          " Int_pair Read_Write m_version_io_work エラー", " class_History Read_Write wkl_version_io_work no エラー",
          " class_file_bunsyou Read_Write m_version_io_work エラー"}) {
        if (lk_text.find(wkl_report) != std::string::npos) return true;
    }
    return false;
}

TEST_F(DamagedDictionaryTest, EveryDamageIsReportedAsADamagedFileNamingFileAndField) {
    const std::string& wkl_bytes = Ref_written_run().m_dictionary;
    ASSERT_GT(wkl_bytes.size(), 1000u);
    ASSERT_EQ(Read_outcome(wkl_bytes), "");

    std::size_t wkl_cnt_read = 0;
    std::size_t wkl_cnt_damaged = 0;
    std::map<std::string, std::size_t> wkl_wrong;  // first line of the report -> how often
    std::vector<std::string> wkl_examples;
    for (const Mutation& wkl_mutation : Mutations_of(wkl_bytes)) {
        const std::string wkl_outcome = Read_outcome(wkl_mutation.m_bytes);
        if (wkl_outcome.empty()) {
            ++wkl_cnt_read;
            continue;
        }
        // The item after the file name names the field.
        const bool wkl_sw_named = wkl_outcome.find(kDamaged) != std::string::npos &&
                                  wkl_outcome.find("File name : damaged.dat \n Item : ") != std::string::npos;
        if (wkl_sw_named) {
            ++wkl_cnt_damaged;
            continue;
        }
        if (wkl_mutation.m_sw_version && Is_version_report(wkl_outcome)) continue;
        const std::size_t wkl_cut = wkl_outcome.find('\n', wkl_outcome.find("Line :"));
        ++wkl_wrong[wkl_outcome.substr(wkl_cut + 1, wkl_outcome.find('\n', wkl_cut + 1) - wkl_cut - 1)];
        if (wkl_examples.size() < 10) wkl_examples.push_back(wkl_mutation.m_what + ":\n" + wkl_outcome);
    }
    std::string wkl_summary;
    for (const auto& [wkl_line, wkl_cnt] : wkl_wrong) wkl_summary += std::to_string(wkl_cnt) + " x" + wkl_line + "\n";
    EXPECT_TRUE(wkl_wrong.empty()) << wkl_summary << "\n" << ::testing::PrintToString(wkl_examples);
    // Both outcomes occur: changed numbers that carry no structure read well.
    EXPECT_GT(wkl_cnt_read, 0u);
    EXPECT_GT(wkl_cnt_damaged, 0u);
}

TEST_F(DamagedDictionaryTest, ARunOnADictionaryWithBytesAfterItsLastRecordStopsNamingIt) {
    const Written_run& wkl_run = Ref_written_run();
    ASSERT_FALSE(wkl_run.m_dictionary.empty());
    std::ofstream(wkl_run.m_work / "dictionaryV0001.dat", std::ios::app | std::ios::binary) << "junk";
    fs::create_directory(wkl_run.m_work / "more");
    std::ofstream(wkl_run.m_work / "more" / "c.txt") << "チェーンの点検をします。\n";
    const testing::Process_result wkl_result =
        Run_tavrik(wkl_run.m_work, {"run", "--yes", "--set", "UseDictionary=USE_DIC_IN_OUT", "--set",
                                    "FileDictionary=dictionaryV0001.dat", "--set", "DataInput=more"});
    EXPECT_EQ(wkl_result.m_code, 2);
    EXPECT_THAT(wkl_result.m_err, AllOf(HasSubstr(kDamaged), HasSubstr("File name : dictionaryV0001.dat"),
                                        HasSubstr("4 bytes after the last record")));
    EXPECT_FALSE(fs::exists(wkl_run.m_work / "dictionaryV0002.dat"));
}

}  // namespace
}  // namespace tavrik
