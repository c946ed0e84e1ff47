// The files `tavrik init` writes, read back through the readers a run uses: the settings pass the checks
// of a process request, and every definition file loads without a warning or a fatal report.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "app/check_settings.h"
#include "app/help.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "cli/init_command.h"
#include "engine/input/char_kinds.h"
#include "engine/checks/check_kousei.h"
#include "engine/input/document_collection.h"
#include "engine/input/inhibit.h"
#include "foundation/run_log.h"
#include "foundation/warning.h"
#include "platform/code_page.h"
#include "platform/platform.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

// A folder prepared by init, current for the test, with the run logs open and a warning list to collect
// into. A report ends the test program with its text on stderr (console dialogs).
class DefaultDefinitionsTest : public ::testing::Test {
protected:
    DefaultDefinitionsTest()
        : m_in_folder(m_folder.Path()), m_platform({&m_clock, nullptr, &m_launcher, nullptr}) {
        std::ostringstream wkl_out, wkl_err;
        EXPECT_EQ(Run_init(m_folder.Path().string(), wkl_out, wkl_err), 0) << wkl_err.str();
        Open_run_logs();
        GLOBAL_p_Warning = &m_warning;
        Read_ini_file(m_settings);
        Set_linkage_common(m_settings, m_settings.m_linkage_common);
    }
    ~DefaultDefinitionsTest() override {
        GLOBAL_p_Warning = nullptr;
        Close_run_logs();
    }

    int Warning_count() const { return m_warning.m_list_warning.m_cnt_element; }

    testing::Temp_folder m_folder;
    testing::Current_folder_guard m_in_folder;
    Fake_clock m_clock;
    Recording_launcher m_launcher;
    Scoped_platform m_platform;
    Warning m_warning;
    Main_settings m_settings;
};

TEST_F(DefaultDefinitionsTest, SettingsPassEveryCheckOfAProcessRequest) {
    Check_coded_settings(m_settings);  // ends the program on an unknown value word
    Scripted_dialogs wkl_dialogs;
    const Scoped_platform wkl_answering({nullptr, nullptr, nullptr, &wkl_dialogs});
    m_folder.Write("documents/a.txt", "自転車の点検");
    std::vector<std::string> wkl_documents;
    const int wkl_answer = Check_linkage_data(m_settings, m_settings.m_texts.m_name_file_input,
                                              m_settings.m_texts.m_suffix_select, wkl_documents,
                                              m_settings.m_texts.m_file_excel_out);
    std::vector<std::string> wkl_texts;
    for (const Message_box& wkl_box : wkl_dialogs.m_shown) wkl_texts.push_back(wkl_box.m_text);
    ASSERT_EQ(wkl_answer, 2) << ::testing::PrintToString(wkl_texts);
    EXPECT_THAT(wkl_documents, ::testing::ElementsAre((m_folder / "documents/a.txt").string()));
    // Only the two questions of a request with limit bind 2: the selection and the derived strings.
    EXPECT_EQ(wkl_texts.size(), 2u) << ::testing::PrintToString(wkl_texts);
    EXPECT_EQ(m_settings.m_sw_sjis_uni_in, 3);  // the samples are UTF-8
    EXPECT_NE(m_settings.m_texts.m_file_excel_out, "DUMMY");
    EXPECT_EQ(m_settings.m_sw_use_dictionary, 2);
    EXPECT_FALSE(m_settings.m_texts.m_name_dictionary.empty());
}

TEST_F(DefaultDefinitionsTest, CharacterFilesLoadWithoutWarningOrCharacterDefinedTwice) {
    const Linkage_Common& wkl_common = m_settings.m_linkage_common;
    Char_define_lists wkl_lists;
    class_kugiri wkl_kugiri;
    // Ends the program when a delimiter identifier is wrong or a character is in two lists.
    Set_char_define_lists_from_files(wkl_lists, wkl_kugiri, wkl_common);
    EXPECT_EQ(Warning_count(), 0);
    EXPECT_THAT(wkl_kugiri.m_list_pair_top_last,
                ::testing::Contains(Kugiri_pair{u'「', u'」', DEFINE_bit6_Kugiri_Top}));

    Char_kind_table wkl_kinds;
    wkl_kinds.Build(wkl_lists, wkl_kugiri, wkl_common);
    const struct {
        char16_t m_char;
        int m_attribute;
    } cases[] = {
        {u'あ', DEFINE_bit1_Hiragana},   {u'ゞ', DEFINE_bit1_Hiragana},    {u'ア', DEFINE_bit2_Katakana},
        {u'ー', DEFINE_bit2_Katakana},   {u'ｱ', DEFINE_bit2_Katakana},     {u'ﾟ', DEFINE_bit2_Katakana},
        {u'A', DEFINE_bit3_Eiji},        {u'ｚ', DEFINE_bit3_Eiji},        {u'7', DEFINE_bit4_Suji},
        {u'８', DEFINE_bit4_Suji},       {u'」', DEFINE_bit5_Kugiri_Last}, {u'）', DEFINE_bit5_Kugiri_Last},
        {u'「', DEFINE_bit6_Kugiri_Top}, {u'。', DEFINE_bit6_Kugiri_Top},  {u'・', DEFINE_bit6_Kugiri_Top},
        {u'･', DEFINE_bit6_Kugiri_Top},  {u' ', DEFINE_bit6_Kugiri_Top},   {u'　', DEFINE_bit6_Kugiri_Top},
        {u'\t', DEFINE_bit6_Kugiri_Top}, {u'\n', DEFINE_bit6_Kugiri_Top},  {u'漢', DEFINE_bit0_Kanji},
        {u'〇', DEFINE_bit0_Kanji},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wkl_kinds.Get_char_kind(c.m_char, 0).m_attribute, c.m_attribute)
            << Utf16_to_utf8(std::u16string(1, c.m_char));
    }
    // The two kinds of the double quote alternate.
    EXPECT_EQ(wkl_kinds.Get_char_kind(u'"', 0).m_attribute, DEFINE_bit6_Kugiri_Top);
    EXPECT_EQ(wkl_kinds.Get_char_kind(u'"', 0).m_attribute, DEFINE_bit5_Kugiri_Last);
}

TEST_F(DefaultDefinitionsTest, InhibitAndRuleFilesLoadWithoutWarning) {
    const Linkage_Common& wkl_common = m_settings.m_linkage_common;
    class_inhibit_top wkl_inhibit;
    wkl_inhibit.Set_From_file(wkl_common.m_name_file_inhibit, 0);
    EXPECT_NE(wkl_inhibit.m_list_top_1.find(u'ー'), std::u16string::npos);
    EXPECT_NE(wkl_inhibit.m_list_top_1.find(u'っ'), std::u16string::npos);
    EXPECT_EQ(wkl_inhibit.m_sw_top_hiragana, 1);

    ASSERT_EQ(wkl_common.m_sw_err_com, kSw_on);
    ASSERT_EQ(wkl_common.m_sw_err_uniq, kSw_on);
    Check_kousei_list wkl_rules;
    Set_check_kousei_from_files(wkl_common, wkl_rules);
    std::set<char16_t> wkl_kinds;
    std::set<char> wkl_letters;
    for (const class_check_kousei* wkl_p_rule : wkl_rules) {
        wkl_kinds.insert(wkl_p_rule->Ref_id());
        wkl_letters.insert(Utf16_to_cp932(wkl_p_rule->m_msg_error).at(2));  // " <C-n> ..."
    }
    EXPECT_EQ(wkl_kinds, (std::set<char16_t>{u'1', u'2', u'3', u'4'}));
    EXPECT_EQ(wkl_letters, (std::set<char>{'C', 'U'}));
    EXPECT_EQ(Warning_count(), 0);
}

TEST_F(DefaultDefinitionsTest, SuffixListsLoadAndClassifyTheUsualDocuments) {
    class_suffix_file wkl_suffix;
    // Ends the program on a line without a leading period (an empty last line too) or a shared suffix.
    wkl_suffix.Set_suffix_list_From_file_main(kName_file_suffix_word, kName_file_suffix_excel,
                                              kName_file_suffix_text, 0);
    const struct {
        const char* m_name;
        int m_kind;
    } cases[] = {{"a.txt", 2}, {"a.TXT", 2},  {"a.csv", 2}, {"a.docx", 0},
                 {"a.doc", 0}, {"a.xlsx", 1}, {"a.xls", 1}, {"a.pdf", 3}};
    for (const auto& c : cases) EXPECT_EQ(wkl_suffix.Return_kind_file(c.m_name), c.m_kind) << c.m_name;
}

}  // namespace
}  // namespace tavrik

namespace tavrik {
namespace {

TEST_F(DefaultDefinitionsTest, HelpHasEveryNumberTheScreensUseOnce) {
    Help_list wkl_list;
    Load_help_list(wkl_list, Report_site("DefaultDefinitionsTest"));
    std::vector<std::string> wkl_numbers;
    for (const Class_help* wkl_p_help : wkl_list) {
        wkl_numbers.push_back(wkl_p_help->m_no_help);
        // Every item says what it is, how to set it and what to watch for (55, the close button, has no
        // range or example of its own).
        EXPECT_FALSE(wkl_p_help->m_name_help.empty()) << wkl_p_help->m_no_help;
        EXPECT_FALSE(wkl_p_help->m_content_help.empty()) << wkl_p_help->m_no_help;
        EXPECT_FALSE(wkl_p_help->m_operation_help.empty()) << wkl_p_help->m_no_help;
    }
    std::vector<std::string> wkl_expected;
    for (int wkl_no = 1; wkl_no <= 62; ++wkl_no) wkl_expected.push_back(std::to_string(wkl_no));
    EXPECT_EQ(wkl_numbers, wkl_expected);
    const Help_view wkl_view = Make_help_view("13", wkl_list);
    EXPECT_EQ(Cp932_to_utf8(wkl_view.m_name), " (13) 文字列Bind頻度下限値");
    EXPECT_THAT(Cp932_to_utf8(wkl_view.m_range), ::testing::HasSubstr("1 から 100 まで"));
}

}  // namespace
}  // namespace tavrik
