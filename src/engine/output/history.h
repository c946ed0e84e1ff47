// The run history: one record per run (when, how long, which documents, characters per kind, table sizes
// and settings), kept in the dictionary oldest first and printed to the history list.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/record.h"

namespace tavrik {

class File0_Class;
struct Linkage_Common;

// Records are deleted through their own type (see foundation/record.h).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

class class_History final : public Class0_Basis {
public:
    static constexpr const char* ms_name_class = "class class_History";
    // Format version this type writes; version 1 is still read.
    static constexpr int ms_version_io = 2;
    // Names per cell of the history list.
    static constexpr int ms_cnt_name_cell = 20;
    // Smallest size of a version-1 record in a file (no class header): every count and number, empty texts.
    static constexpr std::uint64_t ms_bytes_min = 4 + 2 * 2 + 5 * 4 + 14 * 2 + 2 * 4 + 4 * 2 + 7 * 4;

    // The record as the dictionary stores it (class header "class class_History" version 2). A version-1
    // record is read without m_suffix_select and m_name_dictionary_in. Answers 1.
    int Read_Write(int lk_1_direction, File0_Class& lk_2_file);

    // The names cell of chunk lk_1_chunk (names 20k to 20k + 19); a record without names ends the process.
    std::string Edit_list_name_file_bunsyou(int lk_1_chunk) const;

    // Percentage of kind lk_1_kind among m_total_char, rounded half up; 0 when nothing was read.
    std::uint32_t Ref_share_kind(int lk_1_kind) const;

    // The history list: headings (list kind 2) or one record's row with its continuation lines (11);
    // functions 2, 3 and 4 give the same layout. Answers 1.
    int Print1(int lk_1_function, int lk_2_Enum_list, std::ostream& lk_3_stream, int lk_4_no_print,
               const Class0_Basis* lk_p5_prev, const std::string& lk_6_separator,
               const Print_pass& lk_7_pass) const;

    int m_total_char = 0;                                 // items of the character stream
    int m_limit_bind = 0;                                 // settings of the run
    int m_limit_length_bind = 0;                          //
    int m_no_group_bind = 0;                              // six group numbers packed in decimal digits
    int m_cnt_file_process = 0;                           // documents of the run's list
    int m_cnt_Link_1_Word = 0;                            // single characters without the placeholder
    int m_cnt_Link_2_Word = 0;                            // strings without the placeholder
    std::int32_t m_table_total[7] = {};                   // characters read per kind
    std::vector<std::string> m_vector_name_file_bunsyou;  // input name, then the documents
    std::string m_date_time;                              // start of the run
    std::string m_time_elapsed;                           // "%d 分 %d 秒"
    std::string m_sw_inhibit;
    std::string m_sw_omit_NL;
    std::string m_name_file_hiragana;
    std::string m_name_file_katakana;
    std::string m_name_file_eiji;
    std::string m_name_file_suji;
    std::string m_name_file_kugiri;
    std::string m_name_file_inhibit;
    std::string m_name_dictionary_io;  // stored, never printed
    std::string m_code_char_input;
    std::string m_sw_full_print;
    std::string m_sw_use_dictionary;
    std::string m_out_kind;
    std::string m_sw_err_com;
    std::string m_file_data_err_com;
    std::string m_sw_err_uniq;
    std::string m_file_data_err_uniq;
    std::string m_sw_kugiri_string;
    std::string m_suffix_select;       // version 2 only
    std::string m_name_dictionary_in;  // version 2 only
};

#pragma GCC diagnostic pop

// What a run measured, for its history record.
struct History_run_values {
    std::string m_date_time;              // start of the run, "yyyy/MM/dd HH:mm:ss"
    std::uint32_t m_ms_elapsed = 0;       // since the start
    int m_total_char = 0;                 // items of the character stream
    int m_cnt_element_Link_1_Word = 0;    // slots in use, placeholder included
    int m_cnt_element_Link_2_Word = 0;
    std::array<std::uint32_t, 7> m_table_total{};  // characters read per kind
};

// This run's history record, from its settings and what it measured.
class_History Make_history_record(const Linkage_Common& lk_1_common, const History_run_values& lk_2_values);

}  // namespace tavrik
