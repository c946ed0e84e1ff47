// The run settings record: what one request hands to the run. Texts are references to the settings
// the request was made from (the run reads their current values and writes the dictionary name it
// used back); numbers are copies.
#pragma once

#include <string>
#include <vector>

#include "foundation/codes.h"

namespace tavrik {

// The texts and the document list a request owns; Linkage_Common refers to them.
struct Settings_texts {
    std::string m_name_dictionary;
    std::string m_name_file_input;
    std::string m_name_file_kugiri;
    std::string m_name_file_suji;
    std::string m_name_file_eiji;
    std::string m_name_file_katakana;
    std::string m_name_file_hiragana;
    std::string m_name_file_inhibit;
    std::string m_file_data_err_com;
    std::string m_file_data_err_uniq;
    std::string m_suffix_select;
    std::string m_file_excel_out;
    std::string m_replace_char;
    std::string m_debug_mode;
    std::vector<std::string> m_list_name_file;  // documents of the request, in listing order
};

// The capacities a run accepts for its word tables, bounds included: the single-character table, and the
// string table and the table of strings between delimiters.
struct Table_limit {
    int m_min;
    int m_max;
};
inline constexpr Table_limit kLimit_table_single{10, 10000};
inline constexpr Table_limit kLimit_table_strings{10000, 90000000};

// The output name that asks for the history list only: no checks and no other result list.
inline constexpr const char* kName_output_dummy = "DUMMY";

struct Linkage_Common {
    explicit Linkage_Common(Settings_texts& lk_texts)
        : m_file_data_err_com(lk_texts.m_file_data_err_com),
          m_file_data_err_uniq(lk_texts.m_file_data_err_uniq),
          m_file_excel_out(lk_texts.m_file_excel_out),
          m_name_dictionary_in(lk_texts.m_name_dictionary),
          m_name_dictionary_out(lk_texts.m_name_dictionary),
          m_name_file_eiji(lk_texts.m_name_file_eiji),
          m_name_file_hiragana(lk_texts.m_name_file_hiragana),
          m_name_file_inhibit(lk_texts.m_name_file_inhibit),
          m_name_file_katakana(lk_texts.m_name_file_katakana),
          m_name_file_kugiri(lk_texts.m_name_file_kugiri),
          m_name_file_suji(lk_texts.m_name_file_suji),
          m_name_file_input(lk_texts.m_name_file_input),
          m_suffix_select(lk_texts.m_suffix_select),
          m_replace_char(lk_texts.m_replace_char),
          m_debug_mode(lk_texts.m_debug_mode),
          m_list_name_file(lk_texts.m_list_name_file) {}

    std::string& m_file_data_err_com;    // common proofreading rule file
    std::string& m_file_data_err_uniq;   // document-specific proofreading rule file
    std::string& m_file_excel_out;       // output workbook data name; "DUMMY" = no result lists
    std::string& m_name_dictionary_in;   // dictionary to read
    std::string& m_name_dictionary_out;  // receives the name of the dictionary written
    std::string& m_name_file_eiji;
    std::string& m_name_file_hiragana;
    std::string& m_name_file_inhibit;
    std::string& m_name_file_katakana;
    std::string& m_name_file_kugiri;
    std::string& m_name_file_suji;
    std::string& m_name_file_input;  // input file or folder as typed
    std::string& m_suffix_select;
    std::string& m_replace_char;
    std::string& m_debug_mode;

    int m_code_char_input = 1;  // 1 Shift-JIS, 2 UTF-16, 3 UTF-8
    int m_sw_err_com = kSw_off;
    int m_sw_err_uniq = kSw_off;
    int m_sw_full_print = 1;  // 1 full, 2 reduced
    int m_sw_inhibit = kSw_off;
    int m_sw_kugiri_string = kSw_off;
    int m_sw_omit_NL = kSw_off;
    int m_sw_complete = 2;       // 1 once all seven stages have finished
    int m_out_kind = 1;          // 1 this run only, 2 cumulative
    int m_sw_use_dictionary = 3; // 1 IN OUT, 2 OUT, 3 not used
    int m_limit_bind = 0;
    int m_limit_display_input = 0;
    int m_limit_length_bind = 0;
    int m_limit_Table_Link_1_Word = 0;
    int m_limit_Table_Link_2_Word = 0;
    int m_limit_Table_Link_2_Word_Kugirimojikan = 0;
    int m_limit_lower_yure_object = 0;
    int m_limit_upper_yure = 0;
    int m_no_form_out = 3;
    int m_no_group_eiji = 0;
    int m_no_group_hiragana = 0;
    int m_no_group_kanji = 0;
    int m_no_group_katakana = 0;
    int m_no_group_kugiri = 0;
    int m_no_group_suji = 0;
    int m_interval_timer = 0;
    int m_limit_bind_string_kugiri = 0;
    int m_limit_display_string_kugiri = 0;
    std::vector<std::string>& m_list_name_file;  // the documents of the request
    int m_sw_dictionary_only = 0;                // 1 for the read-dictionary request
    // 1: load the dictionary and make its link lists, nothing more (the inquiry commands)
    int m_sw_inquiry_only = 0;
};

// The bind-order groups in digit order: delimiters, kanji, hiragana, katakana, letters, digits.
inline constexpr int kCnt_group_bind = 6;

// The groups as one decimal number, one digit each, the first group in the units place: NoGroupBind of
// the settings file and the history list's column.
constexpr long long Pack_no_group_bind(const int (&lk_groups)[kCnt_group_bind]) {
    long long wkl_packed = 0;
    for (int wkl_i = kCnt_group_bind - 1; wkl_i >= 0; --wkl_i)
        wkl_packed = wkl_packed * 10 + lk_groups[wkl_i];
    return wkl_packed;
}

}  // namespace tavrik
