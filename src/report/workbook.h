// The workbooks Tavrik writes in the place of the outside report workbooks: the result workbook
// (<output name>.xlsx) from the result lists of the current folder, and the history workbook
// (TavrikHistory.xlsx) from WordHistoryA.txt. Both read the lists as a workbook would, from the files,
// and are written to a temporary file that is renamed only when complete.
#pragma once

#include <cstdint>
#include <string>

namespace tavrik {

inline constexpr const char* kName_history_workbook = "TavrikHistory.xlsx";

struct Workbook_options {
    // Rows of one sheet, the heading row included; the rows past it go on to a next sheet. The spreadsheet
    // limit, lowered by tests.
    std::uint32_t m_limit_rows = 1048576;
};

struct Workbook_outcome {
    bool m_sw_written = false;
    std::string m_name_file;  // code page 932: the workbook written, or the one that was to be written
    std::string m_error;      // UTF-8, when nothing was written: what is wrong and what to do
};

// The result workbook of the lists in the current folder, named after the output name the lists carry
// (FileOutputExcel of the run); lists whose output name is DUMMY give the history workbook instead.
Workbook_outcome Write_result_workbook(const Workbook_options& lk_options = {});

// TavrikHistory.xlsx from WordHistoryA.txt: one row per run and the runs' documents and characters charted.
Workbook_outcome Write_history_workbook(const Workbook_options& lk_options = {});

}  // namespace tavrik
