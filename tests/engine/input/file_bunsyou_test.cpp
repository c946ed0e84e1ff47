/*
 * Tests class_file_bunsyou, which holds the names and kinds of the documents read and writes or
 * reads them as a binary record. The layout is a header text with version 1, the name count, the
 * names, the kind count, then the kinds. Reading appends to the documents already held, and a
 * document number such as 2003 splits into document index 2 and sheet 3. The Console_run_world
 * fixture provides the folder, and any unreadable record ends the process with code 2 and a report
 * naming the item.
 */
#include "engine/input/file_bunsyou.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "foundation/record_file.h"
#include "foundation/run_log.h"
#include "platform/code_page.h"
#include "support/record_bytes.h"
#include "support/run_world.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

using ::testing::AllOf;
using testing::Bytes;
using ::testing::ExitedWithCode;
using ::testing::HasSubstr;
using testing::Int;
using testing::Text;

constexpr int kRead_binary = kRecord_read | kRecord_binary;
constexpr int kWrite_binary = kRecord_create | kRecord_write | kRecord_binary;

// The header is the class name as a text field followed by the version.
std::string Header(int lk_version) {
    return Text("class class_file_bunsyou") + Int(lk_version);
}

class FileBunsyouTest : public testing::Console_run_world {};

TEST_F(FileBunsyouTest, TextThenWorkbookWritesCountNamesCountKinds) {
    class_file_bunsyou wkl_record;
    // Add_file answers the number of documents now held.
    EXPECT_EQ(wkl_record.Add_file("a.txt", kKind_text), 1);
    EXPECT_EQ(wkl_record.Add_file("帳簿.xlsx"_sj, kKind_excel), 2);
    File0_Class wkl_out;
    wkl_out.Open(kWrite_binary, "dic.dat", Report_site{"Test::Write"});
    wkl_record.Read_Write(kDirection_write, wkl_out);
    wkl_out.Close();

    // Names are written as text fields: the Shift-JIS name goes out byte for byte.
    EXPECT_EQ(m_folder.Read("dic.dat"), Header(1) + Int(2) + Text("a.txt") + Text("帳簿.xlsx"_sj) + Int(2) +
                                            Int(kKind_text) + Int(kKind_excel));
}

TEST_F(FileBunsyouTest, ReadingAppendsAfterTheDocumentsHeld) {
    // The kinds are written as the raw values 2 and 1 and read back below as kKind_text and
    // kKind_excel.
    m_folder.Write("dic.dat",
                   Header(1) + Int(2) + Text("a.txt") + Text("帳簿.xlsx"_sj) + Int(2) + Int(2) + Int(1));
    class_file_bunsyou wkl_record;
    // The document already held keeps index 0, and those read from the record follow it.
    wkl_record.Add_file("old.docx", kKind_word);
    File0_Class wkl_in;
    wkl_in.Open(kRead_binary, "dic.dat", Report_site{"Test::Read"});
    wkl_record.Read_Write(kDirection_read, wkl_in);
    // The read consumes the whole record, leaving no bytes after the kinds.
    EXPECT_EQ(wkl_in.Remaining_input(), 0u);

    EXPECT_EQ(wkl_record.m_vector_name_file, (std::vector<std::string>{"old.docx", "a.txt", "帳簿.xlsx"_sj}));
    EXPECT_EQ(wkl_record.m_vector_kind_file,
              (std::vector<std::int32_t>{kKind_word, kKind_text, kKind_excel}));
    // Sheet 3 of the third document.
    EXPECT_EQ(wkl_record.Ref_index_file(2003), 2);
    EXPECT_EQ(wkl_record.Ref_no_sheet(2003), 3);
    EXPECT_EQ(wkl_record.Ref_name_file(wkl_record.Ref_index_file(2003)), "帳簿.xlsx"_sj);
    EXPECT_EQ(wkl_record.Ref_kind_file(wkl_record.Ref_index_file(2003)), kKind_excel);
}

TEST_F(FileBunsyouTest, UnreadableRecordEndsTheRun) {
    const struct {
        const char* m_case;
        std::string m_bytes;
        std::string m_report;
    } wkl_cases[] = {
        {"another version", Header(2) + Int(0) + Int(0),
         " class_file_bunsyou Read_Write m_version_io_work エラー    \n wkl_version_io_work : 2 \n"},
        {"counts differ", Header(1) + Int(1) + Text("a.txt") + Int(2) + Int(2) + Int(1),
         " Record file is damaged or truncated :  \n File name : dic.dat \n"
         " Item : m_vector_kind_file.size() : 2 (m_vector_name_file.size() : 1)"},
        {"negative count", Header(1) + Int(-1) + Int(-1),
         " Record file is damaged or truncated :  \n File name : dic.dat \n"
         " Item : m_vector_name_file.size() : count -1, 4 bytes left"},
        {"names cut off", Header(1) + Int(3) + Text("a.txt"), " Record file is damaged or truncated : "},
    };
    for (const auto& wkl_case : wkl_cases) {
        m_folder.Write("dic.dat", wkl_case.m_bytes);
        // The failing read ends the process, so it runs in a death-test child whose exit code and
        // report are checked.
        EXPECT_EXIT(
            {
                class_file_bunsyou wkl_record;
                File0_Class wkl_in;
                wkl_in.Open(kRead_binary, "dic.dat", Report_site{"Test::Read"});
                wkl_record.Read_Write(kDirection_read, wkl_in);
            },
            ExitedWithCode(2), AllOf(HasSubstr("Function : "), HasSubstr(wkl_case.m_report)))
            << wkl_case.m_case;
    }
}

}  // namespace
}  // namespace tavrik
