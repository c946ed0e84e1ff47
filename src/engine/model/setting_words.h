// The coded settings: the code each one holds, the word the settings file keeps for it, and the texts
// the history list and the run log's settings header show for it. Named once here, for the settings
// file below the screens and for the run.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "foundation/codes.h"
#include "foundation/text_file.h"

namespace tavrik {

// Dictionary use (m_sw_use_dictionary).
enum Use_dictionary : int {
    kDictionary_in_out = 1,  // read it, then write it with this run added
    kDictionary_out = 2,     // write a new one
    kDictionary_none = 3,
};

// Output kind (m_out_kind, m_sw_out_kind).
enum Out_kind : int {
    kOut_kind_this_run = 1,
    kOut_kind_cumulative = 2,
};

// Full display (m_sw_full_print).
enum Full_print : int {
    kFull_print_full = 1,
    kFull_print_reduced = 2,
};

// One code of a coded setting with its texts. The texts of the history list and the header are UTF-8
// here; the functions below give them as code page 932.
struct Setting_code {
    int m_code;
    const char* m_word_ini;      // the value word of the settings file
    const char* m_text_history;  // the history list's cell
    const char* m_text_header;   // after the number in the run log's settings header
};

struct Setting_words {
    std::span<const Setting_code> m_codes;
    // What a word or a code that is none of the above reads, writes and shows as.
    Setting_code m_other;
};

inline constexpr Setting_code kCodes_use_dictionary[] = {
    {kDictionary_in_out, "USE_DIC_IN_OUT", "IN/OUT", " :  (IN OUT)\t "},
    {kDictionary_out, "USE_DIC_OUT", "OUT", " :  (OUT)\t "},
    {kDictionary_none, "NOT_USE_DIC", "未使用", " :  (Not Use)\t "},
};
inline constexpr Setting_words kWords_use_dictionary{kCodes_use_dictionary, {0, "USE_INIT", "未使用", ""}};

inline constexpr Setting_code kCodes_code_char_in[] = {
    {kCode_shift_jis, "SJIS", "SJIS", " :  (SJIS CODE)\t "},
    {kCode_utf16, "UTF16", "UTF16", " :  (UNI CODE : UTF16)\t "},
    {kCode_utf8, "UTF8", "UTF8", " :  (UNI CODE : UTF8)\t "},
};
inline constexpr Setting_words kWords_code_char_in{kCodes_code_char_in, {0, "INIT", "UTF16", ""}};

inline constexpr Setting_code kCodes_kind_out[] = {
    {kOut_kind_this_run, "CURRENT", "今回", " :  (今回処理分のみ)\t "},
    {kOut_kind_cumulative, "ACCUM", "累積", " :  (累積処理分+今回処理分)\t "},
};
inline constexpr Setting_words kWords_kind_out{kCodes_kind_out, {kOut_kind_cumulative, "ACCUM", "今回", ""}};

inline constexpr Setting_code kCodes_full_display[] = {
    {kFull_print_full, "FULL", "全体", " : (ON) "},
    {kFull_print_reduced, "REDUCE", "縮小", " : (OFF) "},
};
inline constexpr Setting_words kWords_full_display{kCodes_full_display,
                                                   {kFull_print_reduced, "REDUCE", "縮小", " : (OFF) "}};

// Every ON/OFF switch (InhibitSW, OmitNLSW, KugiriStringSW, ErrComSW, ErrUniqSW).
inline constexpr Setting_code kCodes_switch[] = {
    {kSw_on, "ON", "ON", " : (ON) "},
    {kSw_off, "OFF", "OFF", " : (OFF) "},
};
inline constexpr Setting_words kWords_switch{kCodes_switch, {kSw_off, "OFF", "OFF", " : (OFF) "}};

// The code of a settings-file word (compared exactly).
int Code_of_word(const Setting_words& lk_words, std::string_view lk_word);
// The settings-file word of a code.
const char* Word_of_code(const Setting_words& lk_words, int lk_code);
// The history list's text of a code, code page 932.
std::string History_text_of_code(const Setting_words& lk_words, int lk_code);
// The settings header's text of a code, code page 932.
std::string Header_text_of_code(const Setting_words& lk_words, int lk_code);

}  // namespace tavrik
