// Pieces of a line of a definition file: fields separated by TAB, control characters written as the
// escapes \n \r \f \t.
#pragma once

#include <string>

namespace tavrik {

// Replaces the escapes \n, \r, \f and \t by their control characters, in that order.
void Replace_escapes(std::u16string& lk_text);

// Field lk_no (from 0) of a line cut at TABs; empty when the line has fewer fields.
std::u16string Extract_token(const std::u16string& lk_line, int lk_no);

}  // namespace tavrik
