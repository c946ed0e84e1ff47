// The dictionary file: the three word tables, the run history and the processed-document record carried
// from one run to the next, so that frequencies accumulate. Reading rebuilds what is not stored (the
// refer-to links of the string table and the three lookup maps).
#pragma once

#include <string>

#include "engine/input/file_bunsyou.h"
#include "engine/model/setting_words.h"
#include "engine/model/word_tables.h"
#include "engine/output/history.h"
#include "foundation/record_file.h"
#include "foundation/t_list.h"

namespace tavrik {

// What a dictionary holds besides the tables, and the main-screen limits a read sizes the tables by.
struct Dictionary_parts {
    Word_tables& m_tables;
    T_List_Save<class_History>& m_list_history;  // oldest first
    class_file_bunsyou& m_file_bunsyou;
    int m_limit_Table_Link_1_Word = 0;
    int m_limit_Table_Link_2_Word = 0;
    int m_limit_Table_Link_2_Word_Kugirimojikan = 0;
};

// The class header "class No_Char_Control" version 1, the three tables with their counts, the history
// with its count and the processed-document record. Reading creates each table with room for half its
// main-screen limit beyond the entries read; a damaged file is an error report naming file and field.
// Answers 1.
int Read_Write_dictionary(int lk_1_direction, File0_Class& lk_2_file, Dictionary_parts& lk_3_parts);

// Stage 1: mode 1 reads lk_2_name_dictionary and rebuilds links and maps; other modes create empty
// tables with their placeholders.
void Set_dictionary_map(int lk_1_sw_use_dictionary, const std::string& lk_2_name_dictionary,
                        Dictionary_parts& lk_3_parts);

// Reads the dictionary lk_1_name_dictionary into the parts, then rebuilds the refer-to links of the
// string table and the three maps.
void Read_dictionary(const std::string& lk_1_name_dictionary, Dictionary_parts& lk_2_parts);

// Stage 7: writes the whole state to lk_1_name_file; the file takes its name only once complete.
void Write_dictionary(const std::string& lk_1_name_file, Dictionary_parts& lk_2_parts);

}  // namespace tavrik
