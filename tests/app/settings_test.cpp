/*
 * Checks that Set_linkage_common fills the Linkage_Common record inside Main_settings. Each number
 * is copied from its settings member, and the record's texts stay tied to the settings texts
 * instead of being copied once. The test writes distinct values into the settings, calls
 * Set_linkage_common, and compares each field. It then changes texts on each side and reads them
 * from the other.
 */
#include "app/settings.h"

#include <gtest/gtest.h>

namespace tavrik {
namespace {

TEST(SetLinkageCommonTest, CopiesEveryNumberToItsFieldAndSharesTheTexts) {
    Main_settings settings;
    // A distinct value per member, so a field copied from the wrong member shows.
    int next = 100;
    // Twenty-seven members get 100 through 126 in this order; the list of fields below follows the
    // same order.
    for (int* member : {&settings.m_sw_sjis_uni_in,
                        &settings.m_sw_err_com,
                        &settings.m_sw_err_uniq,
                        &settings.m_sw_full_print,
                        &settings.m_sw_inhibit,
                        &settings.m_sw_kugiri_string,
                        &settings.m_sw_omit_NL,
                        &settings.m_sw_out_kind,
                        &settings.m_sw_use_dictionary,
                        &settings.m_limit_bind,
                        &settings.m_limit_display_input,
                        &settings.m_limit_length_bind,
                        &settings.m_limit_Table_Link_1_Word,
                        &settings.m_limit_Table_Link_2_Word,
                        &settings.m_limit_Table_Link_2_Word_Kugirimojikan,
                        &settings.m_limit_lower_yure_object,
                        &settings.m_limit_upper_yure,
                        &settings.m_no_form_out,
                        &settings.m_no_group_eiji,
                        &settings.m_no_group_hiragana,
                        &settings.m_no_group_kanji,
                        &settings.m_no_group_katakana,
                        &settings.m_no_group_kugiri,
                        &settings.m_no_group_suji,
                        &settings.m_interval_timer,
                        &settings.m_limit_bind_string_kugiri,
                        &settings.m_limit_display_string_kugiri}) {
        *member = next++;
    }
    // The record filled is the one held by the same settings, which is how the program's own
    // callers pass it.
    Linkage_Common& common = settings.m_linkage_common;
    // Set to 1 so the call's own write of 2 shows up in the check below.
    common.m_sw_complete = 1;
    // An arbitrary value the call must leave alone.
    common.m_sw_dictionary_only = 5;
    Set_linkage_common(settings, common);

    // Two fields have other names than their sources: m_code_char_input comes from
    // m_sw_sjis_uni_in and m_out_kind from m_sw_out_kind.
    const int fields[] = {common.m_code_char_input,
                          common.m_sw_err_com,
                          common.m_sw_err_uniq,
                          common.m_sw_full_print,
                          common.m_sw_inhibit,
                          common.m_sw_kugiri_string,
                          common.m_sw_omit_NL,
                          common.m_out_kind,
                          common.m_sw_use_dictionary,
                          common.m_limit_bind,
                          common.m_limit_display_input,
                          common.m_limit_length_bind,
                          common.m_limit_Table_Link_1_Word,
                          common.m_limit_Table_Link_2_Word,
                          common.m_limit_Table_Link_2_Word_Kugirimojikan,
                          common.m_limit_lower_yure_object,
                          common.m_limit_upper_yure,
                          common.m_no_form_out,
                          common.m_no_group_eiji,
                          common.m_no_group_hiragana,
                          common.m_no_group_kanji,
                          common.m_no_group_katakana,
                          common.m_no_group_kugiri,
                          common.m_no_group_suji,
                          common.m_interval_timer,
                          common.m_limit_bind_string_kugiri,
                          common.m_limit_display_string_kugiri};
    // Index i expects 100 + i: for example fields[7], m_out_kind, must read 107 from
    // m_sw_out_kind.
    for (int i = 0; i < static_cast<int>(std::size(fields)); ++i)
        EXPECT_EQ(fields[i], 100 + i) << "field " << i;
    EXPECT_EQ(common.m_sw_complete, 2);
    EXPECT_EQ(common.m_sw_dictionary_only, 5);  // the caller's to set

    // The record reads the current texts and writes the dictionary name back into the settings.
    settings.m_texts.m_name_file_input = "docs";
    // The input name is assigned after Set_linkage_common returned, yet the record sees it, so the
    // record refers to the settings text rather than holding a copy.
    EXPECT_EQ(common.m_name_file_input, "docs");
    common.m_name_dictionary_out = "dicV0002.dat";
    // A write through the record's output name lands in the settings dictionary name, and the
    // input name reads that same text.
    EXPECT_EQ(settings.m_texts.m_name_dictionary, "dicV0002.dat");
    EXPECT_EQ(common.m_name_dictionary_in, "dicV0002.dat");
}

}  // namespace
}  // namespace tavrik
