// The settings of the main screen: every value the user sets there or in the two sub-screens, with its
// start-up value, and the run settings record the requests fill from them. Texts are code page 932.
#pragma once

#include <map>
#include <string>

#include "engine/model/linkage_common.h"

namespace tavrik {

struct Main_settings {
    Main_settings() : m_linkage_common(m_texts) {}
    // The record refers to this object's own texts, so the object stays where it was made.
    Main_settings(const Main_settings&) = delete;
    Main_settings& operator=(const Main_settings&) = delete;

    // File names, the input, the selection and output names, and the document list of the last request.
    Settings_texts m_texts;

    int m_sw_sjis_uni_in = 1;       // input code: 1 Shift-JIS, 2 UTF-16, 3 UTF-8
    int m_sw_full_print = 1;        // 1 full, 2 reduced
    int m_sw_inhibit = 0;           // inhibited strings: 1 ON, 2 OFF
    int m_sw_omit_NL = 0;           // omit newline, TAB and space while reading: 1 ON, 2 OFF
    int m_sw_err_com = 0;           // common proofreading check: 1 ON, 2 OFF
    int m_sw_err_uniq = 0;          // document-specific proofreading check: 1 ON, 2 OFF
    int m_sw_kugiri_string = 0;     // strings between delimiters: 1 ON, 2 OFF
    int m_sw_out_kind = 1;          // output kind: 1 this run only, 2 cumulative
    int m_sw_use_dictionary = 3;    // 1 IN OUT, 2 OUT, 3 not used
    int m_no_form_out = 3;          // output form, 2 to 4
    int m_limit_display_input = 0;  // leading input lines echoed to the run log
    int m_limit_Table_Link_1_Word = 0;
    int m_limit_Table_Link_2_Word = 0;
    int m_limit_Table_Link_2_Word_Kugirimojikan = 0;
    int m_limit_bind = 0;         // lowest frequency at which two parts are bound
    int m_limit_length_bind = 0;  // longest bound string
    int m_limit_upper_yure = 0;
    int m_limit_lower_yure_object = 0;
    int m_no_group_kugiri = 0;  // bind order groups, 0 to 7
    int m_no_group_kanji = 0;
    int m_no_group_hiragana = 0;
    int m_no_group_katakana = 0;
    int m_no_group_eiji = 0;
    int m_no_group_suji = 0;
    int m_interval_timer = 0;               // progress repaint period, milliseconds
    int m_limit_bind_string_kugiri = 0;     // bind passes between delimiters, 2 to 20
    int m_limit_display_string_kugiri = 0;  // join count of the string search screen
    int m_sw_read_dictionary = 0;           // 1 after a read-dictionary request, 0 after a process request

    // Values of ini.ini (or --set) that could not be taken, by key: a name of nothing that exists (the
    // setting is then empty) or a word none of the key's words (the setting is then 0). Code page 932; the
    // command line names them where a check stops at the setting.
    std::map<std::string, std::string> m_values_not_taken;

    // The run settings record of the current request; the run writes the dictionary name back through
    // it into m_texts. It lives as long as the settings, since the last run's controller keeps using it.
    Linkage_Common m_linkage_common;
};

// Copies the numbers of lk_settings into lk_common, m_sw_complete = 2. The document list and
// m_sw_dictionary_only are the caller's to set; the texts are already shared when lk_common was built
// over lk_settings.m_texts.
void Set_linkage_common(const Main_settings& lk_settings, Linkage_Common& lk_common);

}  // namespace tavrik
