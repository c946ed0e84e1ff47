// The processed-document record: every document analysed under the current dictionary, in processing
// order, with its kind. A document's position here fixes its number (position × 1000 + sheet), so the
// numbers stored with word occurrences stay valid from run to run; the record travels in the dictionary.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/record.h"

namespace tavrik {

// Document kinds, as the suffix lists give them and as the record keeps them.
enum Kind_document : int {
    kKind_word = 0,   // Word document, read through its working file
    kKind_excel = 1,  // Excel workbook, read through one working file per sheet
    kKind_text = 2,   // plain text, read directly
    kKind_none = 3,   // no suffix list names the suffix
};

// Records are deleted through their own type (see foundation/record.h).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

class class_file_bunsyou final : public Class0_Basis {
public:
    static constexpr const char* ms_name_class = "class class_file_bunsyou";
    // Format version this type writes and understands in a record file.
    static constexpr int ms_version_io = 1;

    // Appends one document and its kind; answers the number of documents now held.
    int Add_file(const std::string& lk_1_name_file, int lk_2_kind_file);
    // Number of documents held.
    int Ref_cnt_file() const { return static_cast<int>(m_vector_name_file.size()); }
    // Name and kind of the document at lk_1_index; an index out of range ends the process.
    const std::string& Ref_name_file(int lk_1_index) const;
    int Ref_kind_file(int lk_1_index) const;
    // Index and sheet of a document number.
    int Ref_index_file(int lk_1_no_file_bunsyou) const { return lk_1_no_file_bunsyou / m_cnt_number_block; }
    int Ref_no_sheet(int lk_1_no_file_bunsyou) const { return lk_1_no_file_bunsyou % m_cnt_number_block; }

    // Count, names, the count again, kinds (class header "class class_file_bunsyou" version 1). Reading
    // appends to what is held. Answers 1.
    int Read_Write(int lk_1_direction, File0_Class& lk_2_file);

    std::vector<std::string> m_vector_name_file;   // code page 932 names, in processing order
    std::vector<std::int32_t> m_vector_kind_file;  // Kind_document of each, same length
    int m_cnt_number_block = 1000;                 // document numbers per document; not stored

private:
    void Check_index(int lk_1_index, const char* lk_function) const;
};

#pragma GCC diagnostic pop

}  // namespace tavrik
