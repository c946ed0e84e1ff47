// Proofreading rules: forbidden strings, forbidden character ranges, forbidden front and rear
// combinations and sets of notation variants of which more than one is used. The rules come from two
// UTF-8 files (common, then document-specific); the check attaches every rule that hits a word to that
// word, so the result lists show it beside the word.
#pragma once

#include <string>
#include <vector>

#include "engine/input/file_bunsyou.h"
#include "engine/model/linkage_common.h"
#include "engine/progress.h"
#include "engine/model/word_tables.h"
#include "engine/checks/yure.h"
#include "foundation/record.h"
#include "foundation/run_log.h"
#include "foundation/t_list.h"

namespace tavrik {

// Records are deleted through their own type (see foundation/record.h).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// One rule line.
class class_check_kousei final : public Class0_Basis {
public:
    static constexpr const char* ms_name_class = "class class_check_kousei";

    // The rule kind, "1" to "4"; a blank until a line sets it.
    char16_t& Ref_id() { return m_id; }
    char16_t Ref_id() const { return m_id; }

    // Function 1: takes rule line lk_p5_line, line lk_2_no_line of lk_3_file, whose messages get the
    // prefix " <lk_4_letter-lk_2_no_line> ". Faulty fields are warnings and the record is still added.
    // Answers 1 (add the record), or 2 for a "*" comment line and for the end call 9999. Any other
    // function ends the process with a report.
    int Set_From_record(int lk_1_function, int lk_2_no_line, FileW0_Class& lk_3_file, char lk_4_letter,
                        const std::u16string* lk_p5_line);

    char16_t m_id = u' ';                           // rule kind
    std::u16string m_string_kinshi;                 // kinds 2, 3, 4: the rule's string
    std::u16string m_level_error;                   // error level, shown as is
    std::u16string m_msg_error;                     // " <C-n> " and the message
    std::u16string m_setumei;                       // explanation, may be empty
    std::vector<std::u16string> m_list_msg_advice;  // kind 1 all variants; kind 4 rear strings first
};

#pragma GCC diagnostic pop

// The rule list of a run: the common file's rules, then the document-specific file's, in line order.
using Check_kousei_list = T_List_Save<class_check_kousei>;

// Loads the rule files that are switched on: the common one with the letter "C", then the
// document-specific one with "U". A file that cannot be opened ends the process with its report.
void Set_check_kousei_from_files(const Linkage_Common& lk_settings, Check_kousei_list& lk_list);

// Applies every rule in list order to this run's words, appending each hit to the word's
// m_list_p_check_kousei. A rule of unknown kind ends the process with a report.
void Check_kousei(Check_kousei_list& lk_1_list, Word_tables& lk_2_tables);


}  // namespace tavrik
