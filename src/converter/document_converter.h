// The built-in document converter: what the launcher runs for the commands "作成TextFromWord.docm" and
// "作成TextFromExcel.xlsm". It reads NameFile.txt (folder, file name, process number), takes the text
// out of the document and writes it into DirectoryFromTool as working files the collection can decode:
// "<name>_<process number>.txt" for a Word document, "<name>_<process number><sheet>.txt" for every
// sheet of a workbook, sheets numbered from 1 in workbook order.
//
// .docx and .xlsx packages (and their macro and template variants) are read directly: paragraphs and
// rows become lines, table and sheet cells are separated by TAB. Any other format (.doc, .xls, ...) is
// first turned into .docx or .xlsx by LibreOffice run headless, when it is installed. A document that
// cannot be read, or holds no text, gets a message naming it and saying what to do, and the conversion
// answers false: the run stops before it records a document whose text it never read. So does a package
// made to hurt the reader: a part that unpacks to more than 100 times its packed size and more than
// 256 MB, a cell past the sheet's 16,384 columns or 1,048,576 rows.
#pragma once

#include <string>
#include <vector>

#include "foundation/text_file.h"
#include "platform/launcher.h"

namespace tavrik {

struct Converter_options {
    int m_code_char_input = kCode_shift_jis;  // encoding of the working files: the run's input encoding
    // The program that converts other formats: a path, or a name looked up on PATH; empty looks up
    // "soffice", then "libreoffice".
    std::string m_name_office;
};

// Converts the document named in NameFile.txt of the current folder; lk_1_kind tells whether it is
// a Word document or an Excel workbook (other kinds answer false). Problems are messages, never reports;
// answers whether the working files were written.
bool Convert_document(Parsed_command::Kind lk_1_kind, const Converter_options& lk_2_options);

// The texts of the document lk_1_name_document (code page 932 name) as the working files would hold them:
// one for a Word document (lk_2_sw_word), one per sheet of a workbook. A missing or unreadable document
// gets a message and answers false.
bool Extract_document_texts(const std::string& lk_1_name_document, bool lk_2_sw_word,
                            const Converter_options& lk_3_options, std::vector<std::u16string>& lk_4_texts);

// The converter to install with Launcher::Set_converter for a run with these options.
Launcher::Converter Make_document_converter(Converter_options lk_options);

}  // namespace tavrik
