/*
 * Copies the main screen's numbers onto the run settings record, one field each; some change name
 * on the way (m_sw_sjis_uni_in becomes m_code_char_input, m_sw_out_kind becomes m_out_kind).
 */
#include "app/settings.h"

namespace tavrik {

// Run_request calls this before it sets m_sw_dictionary_only and m_sw_inquiry_only, so those two,
// the texts and the document list are left alone here, and m_sw_read_dictionary and
// m_values_not_taken stay in the settings only.
void Set_linkage_common(const Main_settings& lk_settings, Linkage_Common& lk_common) {
    lk_common.m_code_char_input = lk_settings.m_sw_sjis_uni_in;
    lk_common.m_sw_err_com = lk_settings.m_sw_err_com;
    lk_common.m_sw_err_uniq = lk_settings.m_sw_err_uniq;
    lk_common.m_sw_full_print = lk_settings.m_sw_full_print;
    lk_common.m_sw_inhibit = lk_settings.m_sw_inhibit;
    lk_common.m_sw_kugiri_string = lk_settings.m_sw_kugiri_string;
    lk_common.m_sw_omit_NL = lk_settings.m_sw_omit_NL;
    // Reset on every request so that a previous request's 1 does not carry over into a run that
    // stops early.
    lk_common.m_sw_complete = 2;
    lk_common.m_out_kind = lk_settings.m_sw_out_kind;
    lk_common.m_sw_use_dictionary = lk_settings.m_sw_use_dictionary;
    lk_common.m_limit_bind = lk_settings.m_limit_bind;
    lk_common.m_limit_display_input = lk_settings.m_limit_display_input;
    lk_common.m_limit_length_bind = lk_settings.m_limit_length_bind;
    lk_common.m_limit_Table_Link_1_Word = lk_settings.m_limit_Table_Link_1_Word;
    lk_common.m_limit_Table_Link_2_Word = lk_settings.m_limit_Table_Link_2_Word;
    lk_common.m_limit_Table_Link_2_Word_Kugirimojikan = lk_settings.m_limit_Table_Link_2_Word_Kugirimojikan;
    lk_common.m_limit_lower_yure_object = lk_settings.m_limit_lower_yure_object;
    lk_common.m_limit_upper_yure = lk_settings.m_limit_upper_yure;
    lk_common.m_no_form_out = lk_settings.m_no_form_out;
    lk_common.m_no_group_eiji = lk_settings.m_no_group_eiji;
    lk_common.m_no_group_hiragana = lk_settings.m_no_group_hiragana;
    lk_common.m_no_group_kanji = lk_settings.m_no_group_kanji;
    lk_common.m_no_group_katakana = lk_settings.m_no_group_katakana;
    lk_common.m_no_group_kugiri = lk_settings.m_no_group_kugiri;
    lk_common.m_no_group_suji = lk_settings.m_no_group_suji;
    lk_common.m_interval_timer = lk_settings.m_interval_timer;
    lk_common.m_limit_bind_string_kugiri = lk_settings.m_limit_bind_string_kugiri;
    lk_common.m_limit_display_string_kugiri = lk_settings.m_limit_display_string_kugiri;
}

}  // namespace tavrik
