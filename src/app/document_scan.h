// The scan of one document for a key, what the scan workbooks did: the document's text (a text file in the
// run's input code, a Word document, or one sheet of a workbook through the built-in converter) and every
// occurrence of the key with its context. The desktop scan view and `tavrik scan` both show these.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/inquiry.h"

namespace tavrik {

// One occurrence of the key.
struct Scan_hit {
    std::size_t m_position = 0;  // UTF-16 offset of the key in the text
    int m_no_line = 1;           // line of the text, from 1
    std::u16string m_left;       // the context before the key, line ends shown as "↵"
    std::u16string m_right;      // the context after it
};

// Reads ScanExcelWordData.txt of the current folder, as a workbook reads it. A missing or short file is a
// message and answers false.
bool Read_scan_data(Scan_data& lk_out_data);

// The key a scan looks for: the text before its first line feed, as the message of the count screen says.
std::u16string Key_for_scan(std::u16string_view lk_key);

// Whether a document name (code page 932) is a workbook or a Word document by its suffix.
bool Is_workbook_name(std::string_view lk_name);
bool Is_word_name(std::string_view lk_name);

// The text of document lk_name_file (code page 932): sheet lk_no_sheet (from 1) of a workbook, a Word
// document, or a text file decoded with lk_code_char_input; line ends become line feeds. A document that
// is missing or cannot be read, or a sheet it does not have, is a message and answers false.
bool Read_scan_text(const std::string& lk_name_file, int lk_no_sheet, int lk_code_char_input,
                    std::u16string& lk_out_text);

// Every occurrence of lk_key in lk_text, left to right and not overlapping, with up to lk_context
// characters on each side. An empty key has none.
std::vector<Scan_hit> Find_key_in_context(std::u16string_view lk_text, std::u16string_view lk_key,
                                          int lk_context);

// One line of the occurrence list (UTF-8): the line number, the context and the key between 【】.
std::string Line_of_hit(const Scan_hit& lk_hit, std::u16string_view lk_key);

}  // namespace tavrik
