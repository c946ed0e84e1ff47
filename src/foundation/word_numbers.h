// Word numbers: the keys of the three word tables kept apart in one number range.
#pragma once

namespace tavrik {

// Word tables, as named by lk_1_Enum_word_array.
enum Enum_word_array : int {
    kWord_array_single = 0,   // single characters: -index
    kWord_array_string = 1,   // strings: index
    kWord_array_between = 2,  // texts between delimiters: -100000 - index
};

// The word number of entry lk_index of table lk_1_Enum_word_array; any other table ends the program
// with the error report.
int Get_no_word_From_index(int lk_1_Enum_word_array, int lk_index);

}  // namespace tavrik
