// Word numbers: the keys of the three word tables kept apart in one number range. Key 0 names no word;
// a string is its slot, a single character minus its slot, a text between delimiters minus its slot
// minus kKey_offset_between, so that no two tables share a key.
#pragma once

namespace tavrik {

// Where the keys of the between-delimiters table begin: slot 1 is -(1 + kKey_offset_between). The
// single-character table stays above it (its keys run from -1 down to -99999).
inline constexpr int kKey_offset_between = 100000;

// Word tables, as named by lk_1_Enum_word_array.
enum Enum_word_array : int {
    kWord_array_single = 0,   // single characters: Key_single
    kWord_array_string = 1,   // strings: Key_string
    kWord_array_between = 2,  // texts between delimiters: Key_between
};

// The key of slot lk_index of each table.
constexpr int Key_single(int lk_index) {
    return -lk_index;
}
constexpr int Key_string(int lk_index) {
    return lk_index;
}
constexpr int Key_between(int lk_index) {
    return -lk_index - kKey_offset_between;
}

// The table a key belongs to; 0 belongs to none.
constexpr bool Is_key_string(int lk_no_key) {
    return lk_no_key > 0;
}
constexpr bool Is_key_between(int lk_no_key) {
    return lk_no_key <= -kKey_offset_between;
}
constexpr bool Is_key_single(int lk_no_key) {
    return lk_no_key < 0 && !Is_key_between(lk_no_key);
}
// A key of the single-character or the string table, or 0: anything but a text between delimiters.
constexpr bool Is_key_word(int lk_no_key) {
    return !Is_key_between(lk_no_key);
}

// The slot a key names in its own table. The between-delimiters form cannot overflow for any negative
// key, so a damaged key read from a file is safe to convert before it is checked.
constexpr int Index_single(int lk_no_key) {
    return -lk_no_key;
}
constexpr int Index_between(int lk_no_key) {
    return -(lk_no_key + kKey_offset_between);
}

// The word number of entry lk_index of table lk_1_Enum_word_array; any other table ends the program
// with the error report.
int Get_no_word_From_index(int lk_1_Enum_word_array, int lk_index);

}  // namespace tavrik
