// Pieces of a line of a definition file: fields separated by TAB, control characters written as the
// escapes \n \r \f \t.
#pragma once

#include <functional>
#include <string>

#include "foundation/error_report.h"

namespace tavrik {

// Replaces the escapes \n, \r, \f and \t by their control characters, in that order.
void Replace_escapes(std::u16string& lk_text);

// Field lk_no (from 0) of a line cut at TABs; empty when the line has fewer fields.
std::u16string Extract_token(const std::u16string& lk_line, int lk_no);

// Calls lk_take for every line of a UTF-8 definition file that is not a "*" comment, with the line and
// its number in the file (from 1). lk_caller names who opens the file; it is closed after the last line.
void Read_definition_lines(
    const std::string& lk_name_file, const Report_site& lk_caller, int lk_limit_display_input,
    const std::function<void(const std::u16string& lk_line, int lk_cnt_input)>& lk_take);

}  // namespace tavrik
