// Input document collection: turns the documents the user selected into the reading list. Every
// selected file is classified by its suffix (Word, Excel or plain text); Word and Excel documents are
// converted into plain-text working files in DirectoryFromTool through the conversion commands; every
// document and converted sheet gets its document number; documents an earlier run already processed are
// refused; the working folder is emptied at the start of each run.
//
// The operations that act for the run controller are free functions that take what they need; their
// reports and log entries carry the controller's names ("No_Char_Control::Delete_file").
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/input/file_bunsyou.h"
#include "engine/model/linkage_common.h"
#include "foundation/record.h"

namespace tavrik {

// The suffix files, relative to the current folder, and the working folder of the conversions.
inline constexpr const char* kName_file_suffix_word = "Define_File/DefSuffixWord.txt";
inline constexpr const char* kName_file_suffix_excel = "Define_File/DefSuffixExcel.txt";
inline constexpr const char* kName_file_suffix_text = "Define_File/DefSuffixText.txt";
inline constexpr const char* kName_folder_from_tool = "DirectoryFromTool";
// The hand-over file that names the document to convert, and the list of refused documents.
inline constexpr const char* kName_file_name_file = "NameFile.txt";
inline constexpr const char* kName_file_duplicate = "NameFileDuplicate.dat";

// Records are deleted through their own type (see foundation/record.h).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// The three suffix lists that classify documents; each suffix keeps its leading period.
class class_suffix_file final : public Class0_Basis {
public:
    static constexpr const char* ms_name_class = "class class_suffix_file";

    // Loads the Word, Excel and text lists in that order, then checks them against each other. A line
    // that does not begin with a period, or a suffix in two lists, shows the run log and ends the
    // process. Answers 2.
    int Set_suffix_list_From_file_main(const std::string& lk_1_name_file_word,
                                       const std::string& lk_2_name_file_excel,
                                       const std::string& lk_3_name_file_text, int lk_4_limit_display_input);
    // Appends every line of one code page 932 suffix file to lk_2_list. Answers 2.
    int Set_suffix_list_From_file(const std::string& lk_1_name_file, std::vector<std::string>& lk_2_list,
                                  int lk_3_limit_display_input);
    // Logs every suffix found in both lists; answers 1 when there was one, else 2.
    int Check_duplicate(const std::vector<std::string>& lk_1_list, const std::vector<std::string>& lk_2_list,
                        const std::string& lk_3_label, const std::string& lk_4_label);
    // Kind_document of a file name by its last suffix, compared byte for byte (case counts).
    int Return_kind_file(const std::string& lk_1_name_file) const;

    std::vector<std::string> m_list_suffix_word;
    std::vector<std::string> m_list_suffix_excel;
    std::vector<std::string> m_list_suffix_text;
};

#pragma GCC diagnostic pop

// One entry of the reading list: a file to read and the document number its characters carry.
struct Document_entry {
    std::string m_name_file;    // code page 932
    int m_no_file_bunsyou = 0;  // index in the processed-document record × 1000 + sheet
    bool operator==(const Document_entry&) const = default;
};
using Document_list = std::vector<Document_entry>;

// Reads one entry of the reading list into the character stream: lk_1_sw_single is 1 when the list
// holds exactly one entry, else 2. Answers 1 when the run must end, 2 when it may go on.
using Document_reader = std::function<int(int lk_1_sw_single, const Document_entry& lk_2_document)>;

// Deletes the working files left in lk_1_folder by an earlier run. A file of any other shape, or one
// that cannot be deleted, ends the process. Answers 2, or 1 when the folder could not be listed (the
// message has been shown).
int Delete_file(const std::string& lk_1_folder);

// Answers 1 after writing and showing NameFileDuplicate.dat and a message when a selected document
// is already in the processed-document record; else 2.
int Check_duplicate_file_bunsyou(const std::vector<std::string>& lk_1_list_name_file,
                                 const class_file_bunsyou& lk_2_file_bunsyou);

// Writes NameFile.txt for the conversion of lk_1_name_file: its folder (absolute unless it is a text
// document), its name and lk_2_no_process as "%04d".
void Write_name_file(const std::string& lk_1_name_file, int lk_2_no_process,
                     const class_suffix_file& lk_3_suffix_file);

// Decodes a working file name into the process number of its document and its sheet number (0 when
// the name carries none). A name without a period ends the process.
void Separate_no_process_no_sheet(const std::string& lk_p1_name_file, int& lk_out_no_process,
                                  int& lk_out_no_sheet);

// Builds the reading list lk_out_list_document from the selected documents of lk_1_common: appends each
// document to lk_3_file_bunsyou, converts Word and Excel documents through the launcher and numbers
// every entry (text documents first, then the working files). Answers 1 when the run must end (the user
// would not confirm the conversion, or the working folder could not be listed), 2 otherwise.
int Set_reading_list(Linkage_Common& lk_1_common, const class_suffix_file& lk_2_suffix_file,
                     class_file_bunsyou& lk_3_file_bunsyou, Document_list& lk_out_list_document);

// Set_reading_list, then reads the entries in order with lk_4_reader. Answers 1 when the run must end
// (as above, or the reader said so), 2 otherwise.
int Set_int_list_From_word_file_main(Linkage_Common& lk_1_common, const class_suffix_file& lk_2_suffix_file,
                                     class_file_bunsyou& lk_3_file_bunsyou,
                                     Document_list& lk_out_list_document, const Document_reader& lk_4_reader);

}  // namespace tavrik
