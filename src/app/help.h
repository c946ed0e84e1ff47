// Item help: the texts behind every ★ button, read once from DefHelp.txt (UTF-8, one entry a line, fields
// between tabs, "\n" for a line break inside a field) and looked up by the button's help number.
#pragma once

#include <string>

#include "foundation/record.h"
#include "foundation/t_list.h"
#include "foundation/text_file.h"

namespace tavrik {

inline constexpr const char* kName_file_help = "DefHelp.txt";

// Records are deleted through their own type (see foundation/record.h).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// One help entry; every text code page 932.
class Class_help final : public Class0_Basis {
public:
    static constexpr const char* ms_name_class = "class Class_help";

    // Function 1 takes line lk_p5_line of the file: answers 1 (add a copy) for an entry, 2 for an empty or
    // "*" line and for the end call (no line). Any other function ends the process with a report.
    int Set_From_record(int lk_1_function, int lk_2_no_line, FileW0_Class& lk_3_file, int lk_4_unused,
                        const std::u16string* lk_p5_line);

    std::string m_no_help;  // compared byte for byte: "015" is not "15"
    std::string m_name_help;
    std::string m_content_help;
    std::string m_range_help;
    std::string m_example_help;
    std::string m_operation_help;
    std::string m_notes_help;
};

#pragma GCC diagnostic pop

using Help_list = T_List_Save<Class_help>;

// Fills lk_list from ./DefHelp.txt; a missing file is the open report that ends the program.
void Load_help_list(Help_list& lk_list, const Report_site& lk_caller);

// What the help screen shows for a number: its six sections (code page 932, line breaks CR LF).
struct Help_view {
    std::string m_name;
    std::string m_content;
    std::string m_range;
    std::string m_example;
    std::string m_operation;
    std::string m_notes;
};

// The first entry numbered exactly lk_no_help, or the "no help for this number" view.
Help_view Make_help_view(const std::string& lk_no_help, const Help_list& lk_list);

}  // namespace tavrik
