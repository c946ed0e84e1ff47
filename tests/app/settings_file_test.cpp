/*
 * Tests how the settings are read from and written to the ini file: the start-up values when no
 * file exists, how value words, numbers and texts are parsed, how overrides are checked, how a
 * write keeps hand-edited content, and how bad values end the program with a report. The Read
 * helper parses the given bytes into an Ini_file and insists that Read_ini_file returns 2. The
 * one-argument Read_ini_file and Write_ini_file work on ini.ini in the fixture's folder. The death
 * tests install Telling_dialogs, whose reports are matched on stderr and end with exit code 2.
 */
#include "app/settings_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "app/app_fixture.h"
#include "app/check_settings.h"
#include "platform/code_page.h"
#include "support/file_size_limit.h"
#include "support/telling_dialogs.h"

namespace tavrik {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

class SettingsFileTest : public testing::App_test {
protected:
    // Reads lk_bytes as the settings file, with the overrides.
    void Read(const std::string& lk_bytes, const std::vector<Ini_override>& lk_overrides = {}) {
        Ini_file ini;
        ini.Parse(lk_bytes);
        std::string error;
        ASSERT_EQ(Read_ini_file(m_settings, ini, lk_overrides, error), 2) << error;
    }

    Main_settings m_settings;
};

TEST_F(SettingsFileTest, NoFileGivesTheStartUpValuesAndTheRunStopsAtAMissingName) {
    // No ini.ini exists in the folder, so every setting takes its start-up value.
    Read_ini_file(m_settings);
    const Main_settings& s = m_settings;
    EXPECT_EQ(std::vector<int>({s.m_limit_Table_Link_1_Word, s.m_limit_Table_Link_2_Word,
                                s.m_limit_Table_Link_2_Word_Kugirimojikan, s.m_limit_bind,
                                s.m_limit_length_bind, s.m_no_form_out, s.m_limit_display_input,
                                s.m_limit_bind_string_kugiri, s.m_limit_display_string_kugiri,
                                s.m_limit_upper_yure, s.m_limit_lower_yure_object, s.m_interval_timer}),
              std::vector<int>({5555, 29999, 29999, 5, 10, 3, 3, 3, 3, 3, 30, 1000}));
    EXPECT_EQ(std::vector<int>({s.m_no_group_kugiri, s.m_no_group_kanji, s.m_no_group_hiragana,
                                s.m_no_group_katakana, s.m_no_group_eiji, s.m_no_group_suji}),
              std::vector<int>(6, 0));
    EXPECT_EQ(std::vector<int>({s.m_sw_sjis_uni_in, s.m_sw_out_kind, s.m_sw_use_dictionary, s.m_sw_full_print,
                                s.m_sw_inhibit, s.m_sw_omit_NL, s.m_sw_kugiri_string, s.m_sw_err_com,
                                s.m_sw_err_uniq}),
              std::vector<int>({1, 1, 3, 1, 1, 1, 1, 1, 1}));
    const Settings_texts& t = s.m_texts;
    EXPECT_EQ(std::vector<std::string>({t.m_name_file_kugiri, t.m_name_file_hiragana, t.m_name_file_katakana,
                                        t.m_name_file_eiji, t.m_name_file_suji, t.m_name_file_inhibit,
                                        t.m_file_data_err_com, t.m_file_data_err_uniq, t.m_name_file_input,
                                        t.m_suffix_select}),
              std::vector<std::string>(10, ""));
    EXPECT_EQ(t.m_name_dictionary, "XXXXX");  // not used, so not looked for
    EXPECT_EQ(t.m_file_excel_out, "DUMMY");
    EXPECT_EQ(t.m_replace_char, "*");
    EXPECT_EQ(t.m_debug_mode, "OFF");

    std::vector<std::string> list;
    // With no document file name the check stops there and shows one dialog; once the override
    // names doc.txt, which now exists, the next check stops at the missing m_name_file_kugiri.
    Check_linkage_data(m_settings, t.m_name_file_input, t.m_suffix_select, list, t.m_file_excel_out);
    m_folder.Write("doc.txt", "x");
    // An empty file with one override is enough to set the input name.
    Read("", {{"DataInput", "doc.txt"}});
    Check_linkage_data(m_settings, t.m_name_file_input, t.m_suffix_select, list, t.m_file_excel_out);
    ASSERT_EQ(m_dialogs.m_shown.size(), 2u);
    EXPECT_EQ(m_dialogs.m_shown[0].m_text, " 文書ファイル名が 指定されていません。　Bind処理　設定 Main画面");
    EXPECT_EQ(m_dialogs.m_shown[1].m_text,
              " 区切文字定義　ファイル名が 指定されていません。　Bind処理　設定 Sub1画面");
}

// The input code and the dictionary use, which no other word stands for, are taken in any letter case; the
// others keep their exact words, as a word they do not know has a meaning of its own.
TEST_F(SettingsFileTest, ValueWordsAreExactButInputCodeAndDictionaryUseInAnyCase) {
    // m_member points at the field each key fills, so one loop checks every word.
    const struct {
        const char* m_key;
        const char* m_word;
        const int Main_settings::*m_member;
        int m_expected;
    } cases[] = {
        {"CodeCharIn", "SJIS", &Main_settings::m_sw_sjis_uni_in, 1},
        {"CodeCharIn", "UTF16", &Main_settings::m_sw_sjis_uni_in, 2},
        {"CodeCharIn", "UTF8", &Main_settings::m_sw_sjis_uni_in, 3},
        {"CodeCharIn", "utf8", &Main_settings::m_sw_sjis_uni_in, 3},
        {"CodeCharIn", "Sjis", &Main_settings::m_sw_sjis_uni_in, 1},
        {"CodeCharIn", "utf-8", &Main_settings::m_sw_sjis_uni_in, 0},
        {"KindOut", "CURRENT", &Main_settings::m_sw_out_kind, 1},
        {"KindOut", "current", &Main_settings::m_sw_out_kind, 2},
        {"UseDictionary", "USE_DIC_IN_OUT", &Main_settings::m_sw_use_dictionary, 1},
        {"UseDictionary", "USE_DIC_OUT", &Main_settings::m_sw_use_dictionary, 2},
        {"UseDictionary", "NOT_USE_DIC", &Main_settings::m_sw_use_dictionary, 3},
        {"UseDictionary", "USE_INIT", &Main_settings::m_sw_use_dictionary, 0},
        {"UseDictionary", "use_dic_out", &Main_settings::m_sw_use_dictionary, 2},
        {"FullDisplay", "REDUCE", &Main_settings::m_sw_full_print, 2},
        {"InhibitSW", "OFF", &Main_settings::m_sw_inhibit, 2},
        {"OmitNLSW", "on", &Main_settings::m_sw_omit_NL, 2},
        {"KugiriStringSW", "ON", &Main_settings::m_sw_kugiri_string, 1},
        {"ErrComSW", "", &Main_settings::m_sw_err_com, 2},
        {"ErrUniqSW", " \"ON\" ", &Main_settings::m_sw_err_uniq, 1},
    };
    // Traces: CodeCharIn and UseDictionary give 0 for unknown words such as utf-8 or USE_INIT. For
    // KindOut, lower-case current gives 2, and OmitNLSW on and an empty ErrComSW also give 2,
    // since these keys match only the exact word. ErrUniqSW shows that spaces and quotes around a
    // word are dropped.
    for (const auto& c : cases) {
        // Each case is read into the same m_settings, which works because every case checks only
        // the key it sets.
        Read(std::string("[NameSection]\r\n") + c.m_key + "=" + c.m_word + "\r\n");
        EXPECT_EQ(m_settings.*c.m_member, c.m_expected) << c.m_key << "=" << c.m_word;
    }
}

TEST_F(SettingsFileTest, NumbersAndTextsAsTheReaderGivesThem) {
    // Numbers keep the digits that lead after the spaces, so " 12abc " gives 12; an empty value
    // gives 0, and 99999999999 stops at 2147483647. SuffixSelect holds 254 bytes and then a
    // double-byte character that would end at byte 256, so the cut at 255 drops that character
    // whole.
    Read(
        "[SujiSection]\r\nLimitBind= 12abc \r\nLimitLink=-7\r\nLimitTCHAR=\r\nLimitLengthBind=99999999999\r\n"
        "[NameSection]\r\nSuffixSelect=" +
        std::string(254, 'a') + "あい"_sj + "\r\nFileOutputExcel=" + std::string(300, 'b') + "\r\n");
    EXPECT_EQ(m_settings.m_limit_bind, 12);
    EXPECT_EQ(m_settings.m_limit_Table_Link_2_Word, -7);
    EXPECT_EQ(m_settings.m_limit_Table_Link_1_Word, 0);
    EXPECT_EQ(m_settings.m_limit_length_bind, 2147483647);
    // 255 bytes at most, and never half of a double-byte character.
    EXPECT_EQ(m_settings.m_texts.m_suffix_select, std::string(254, 'a'));
    EXPECT_EQ(m_settings.m_texts.m_file_excel_out, std::string(255, 'b'));
}

TEST_F(SettingsFileTest, NoGroupBindTakesSixDigitsAndWritesThemBack) {
    // The value is read from its last digit up, one digit per group from kugiri to suji. So
    // 1234567 gives 7 to kugiri and 2 to suji, and the seventh digit, 1, is lost; writing gives
    // back the six digits 234567.
    Read("[SujiSection]\r\nNoGroupBind=1234567\r\n");
    const Main_settings& s = m_settings;
    EXPECT_EQ(std::vector<int>({s.m_no_group_kugiri, s.m_no_group_kanji, s.m_no_group_hiragana,
                                s.m_no_group_katakana, s.m_no_group_eiji, s.m_no_group_suji}),
              std::vector<int>({7, 6, 5, 4, 3, 2}));
    Write_ini_file(m_settings);
    EXPECT_THAT(m_folder.Read("ini.ini"), HasSubstr("\r\nNoGroupBind=234567\r\n"));
}

TEST_F(SettingsFileTest, DictionaryNameIsLookedForOnlyWithInOut) {
    // dic.dat exists. With USE_DIC_OUT a new name is kept without a check; with USE_DIC_IN_OUT a
    // missing name is emptied and an existing one is kept.
    m_folder.Write("dic.dat", "d");
    const struct {
        const char* m_use;
        const char* m_name;
        const char* m_expected;
    } cases[] = {
        {"USE_DIC_OUT", "new.dat", "new.dat"},
        {"USE_DIC_IN_OUT", "new.dat", ""},
        {"USE_DIC_IN_OUT", "dic.dat", "dic.dat"},
    };
    for (const auto& c : cases) {
        Read(std::string("[NameSection]\r\nUseDictionary=") + c.m_use + "\r\nFileDictionary=" + c.m_name +
             "\r\n");
        EXPECT_EQ(m_settings.m_texts.m_name_dictionary, c.m_expected) << c.m_use << " " << c.m_name;
    }
}

TEST_F(SettingsFileTest, OverridesAreReadByTheFileRulesAndUnknownKeysRefused) {
    m_folder.Write("def.txt", "x");
    // The lower-case datainput override still replaces the file's DataInput; its spaces are
    // trimmed, and because missing.txt does not exist the name is emptied. The quotes around
    // new.dat are dropped, and with USE_DIC_OUT the file is not looked for.
    Read("[NameSection]\r\nFileWordKugiri=def.txt\r\nDataInput=def.txt\r\n",
         {{"datainput", " missing.txt "},
          {"LimitBind", "2"},
          {"UseDictionary", "USE_DIC_OUT"},
          {"FileDictionary", "\"new.dat\""}});
    EXPECT_EQ(m_settings.m_texts.m_name_file_kugiri, "def.txt");
    EXPECT_EQ(m_settings.m_texts.m_name_file_input, "");  // a missing input is emptied as in the file
    EXPECT_EQ(m_settings.m_limit_bind, 2);
    EXPECT_EQ(m_settings.m_sw_use_dictionary, 2);
    EXPECT_EQ(m_settings.m_texts.m_name_dictionary, "new.dat");
    EXPECT_TRUE(Is_ini_key("LimitTCHAR"));
    // Is_ini_key knows LimitTCHAR but not the longer LimitTchars.
    EXPECT_FALSE(Is_ini_key("LimitTchars"));

    Ini_file ini;
    std::string error;
    m_settings.m_limit_bind = 77;
    // One unknown key refuses the whole set, and the error quotes that key and lists the known
    // keys in order.
    EXPECT_EQ(Read_ini_file(m_settings, ini, {{"LimitBind", "3"}, {"Nonsense", "1"}}, error), 1);
    EXPECT_THAT(error, HasSubstr("\"Nonsense\""));
    EXPECT_THAT(error, HasSubstr("LimitTCHAR, LimitLink, "));
    EXPECT_THAT(error, HasSubstr(", ReplaceChar, DebugMode"));
    // A value holding a line break is refused too, and its key is named in the error.
    EXPECT_EQ(Read_ini_file(m_settings, ini, {{"DataInput", "a\nb"}}, error), 1);
    EXPECT_THAT(error, HasSubstr("DataInput"));
    EXPECT_EQ(m_settings.m_limit_bind, 77);  // nothing read
}

TEST_F(SettingsFileTest, WriteKeepsWhatItDoesNotOwnAndWritesItsKeysInOrder) {
    // Hand-edited: values written only by hand, comments, another section, LF line ends.
    const std::string before =
        "; Tavrik\n"
        "[SujiSection]\n"
        "FormOut=4\n"
        "LimitBind=9\n"
        "IntervalTimer=250\n"
        "\n"
        "[Mine]\n"
        "Colour=青\n"_sj
        "[NameSection]\n"
        "ReplaceChar=＃\n"_sj
        "DebugMode=ON\n";
    m_folder.Write("ini.ini", before);
    m_folder.Write("def.txt", "x");
    Read_ini_file(m_settings);
    m_settings.m_texts.m_name_file_kugiri = "def.txt";
    m_settings.m_texts.m_name_file_input = "資料"_sj;
    m_settings.m_limit_bind = 2;
    Write_ini_file(m_settings);

    // Every line now ends in CRLF, and LimitBind is changed where it stands. The owned keys not
    // yet present follow the last key of their section, in a fixed order, before the blank line.
    // The comment, the [Mine] section and the hand-written lines keep their values.
    EXPECT_EQ(m_folder.Read("ini.ini"),
              "; Tavrik\r\n"
              "[SujiSection]\r\n"
              "FormOut=4\r\n"
              "LimitBind=2\r\n"
              "IntervalTimer=250\r\n"
              "LimitTCHAR=5555\r\n"
              "LimitLink=29999\r\n"
              "LimitLinkKugrikan=29999\r\n"
              "LimitLengthBind=10\r\n"
              "NoGroupBind=0\r\n"
              "LimitUpperYure=3\r\n"
              "LimitLowerYureObject=30\r\n"
              "LimitDisplayStringKugiri=3\r\n"
              "\r\n"
              "[Mine]\r\n"
              "Colour=青\r\n"_sj
              "[NameSection]\r\n"
              "ReplaceChar=＃\r\n"_sj
              "DebugMode=ON\r\n"
              "UseDictionary=NOT_USE_DIC\r\n"
              "DataInput=資料\r\n"_sj
              "CodeCharIn=SJIS\r\n"
              "KindOut=CURRENT\r\n"
              "FileWordKugiri=def.txt\r\n"
              "FileWordHiragana=\r\n"
              "FileWordKatakana=\r\n"
              "FileWordEiji=\r\n"
              "FileWordSuji=\r\n"
              "FileInhibitTop=\r\n"
              "FileDataErrCom=\r\n"
              "FileDataErrUniq=\r\n"
              "FullDisplay=FULL\r\n"
              "InhibitSW=ON\r\n"
              "OmitNLSW=ON\r\n"
              "KugiriStringSW=ON\r\n"
              "ErrComSW=ON\r\n"
              "ErrUniqSW=ON\r\n"
              "SuffixSelect=\r\n"
              "FileOutputExcel=DUMMY\r\n"
              "FileDictionary=XXXXX\r\n");

    // Values the program never writes come back as they were edited.
    Main_settings again;
    Read_ini_file(again);
    EXPECT_EQ(again.m_texts.m_replace_char, "＃"_sj);
    EXPECT_EQ(again.m_texts.m_debug_mode, "ON");
    // 4 and 250 come from the hand-written lines, not from the start-up values 3 and 1000.
    EXPECT_EQ(again.m_no_form_out, 4);
    EXPECT_EQ(again.m_interval_timer, 250);
}

TEST_F(SettingsFileTest, WrittenWordsForEveryCodedValue) {
    // Each value set here differs from its start-up value, so the written word is the one for that
    // code: 0 as INIT or USE_INIT, 2 as ACCUM, REDUCE or OFF, and an ErrUniqSW of 0 as OFF.
    m_settings.m_sw_sjis_uni_in = 0;
    m_settings.m_sw_use_dictionary = 0;
    m_settings.m_sw_out_kind = 2;
    m_settings.m_sw_full_print = 2;
    m_settings.m_sw_inhibit = 2;
    m_settings.m_sw_err_uniq = 0;
    Write_ini_file(m_settings);
    const std::string written = m_folder.Read("ini.ini");
    for (const char* line :
         {"\r\nCodeCharIn=INIT\r\n", "\r\nUseDictionary=USE_INIT\r\n", "\r\nKindOut=ACCUM\r\n",
          "\r\nFullDisplay=REDUCE\r\n", "\r\nInhibitSW=OFF\r\n", "\r\nErrUniqSW=OFF\r\n"}) {
        EXPECT_THAT(written, HasSubstr(line));
    }
    // Codes 2 and 3, whose words are not checked above, are proved by writing them and reading
    // them back.
    for (int code : {2, 3}) {
        m_settings.m_sw_sjis_uni_in = code;
        m_settings.m_sw_use_dictionary = code;
        Write_ini_file(m_settings);
        Main_settings back;
        Read_ini_file(back);
        EXPECT_EQ(back.m_sw_sjis_uni_in, code);
        EXPECT_EQ(back.m_sw_use_dictionary, code);
    }
}

using SettingsFileDeathTest = SettingsFileTest;

TEST_F(SettingsFileDeathTest, RefusedWriteLeavesTheOldFileAndEndsWithTheReport) {
    // The size limit is set inside the child, so the parent's later reads of the folder are not
    // limited.
    GTEST_FLAG_SET(death_test_style, "fast");
    const std::string before = "[SujiSection]\r\nLimitBind=9\r\n";
    m_folder.Write("ini.ini", before);
    // Telling_dialogs is given m_launcher, and the launch it records opens the expected report.
    testing::Telling_dialogs telling(m_launcher);
    Scoped_platform tell({nullptr, nullptr, nullptr, &telling});
    EXPECT_EXIT(
        {
            // The system refuses the file halfway (the report on stderr still fits).
            testing::Limit_file_size(400);
            Write_ini_file(m_settings);
        },
        ::testing::ExitedWithCode(2),
        AllOf(HasSubstr("launched: START notepad Log101.txt\nFile :  src/app/settings_file.cpp  \n"
                        "Function : CTavrikDlg::Write_ini_file  \n"),
              // No key is to blame for a full disk: the file and the system's reason are named.
              HasSubstr("\n INI file write error : ini.ini \n Reason : File too large")));
    // The old content survives and the folder holds a single entry, so the failed write leaves no
    // other file behind.
    EXPECT_EQ(m_folder.Read("ini.ini"), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path()), {}), 1);

    // A value that would break the file is refused at its own key.
    m_settings.m_texts.m_suffix_select = ".txt\r\nLimitBind=1";
    // The CR LF in SuffixSelect would add a LimitBind line, so the write stops at that key and the
    // file keeps its content.
    EXPECT_EXIT(Write_ini_file(m_settings), ::testing::ExitedWithCode(2),
                HasSubstr("INI file write error : SuffixSelect 　 \n"));
    EXPECT_EQ(m_folder.Read("ini.ini"), before);
}

TEST_F(SettingsFileDeathTest, OutOfRangeValuesEndTheProgramWhileReading) {
    GTEST_FLAG_SET(death_test_style, "fast");
    testing::Telling_dialogs telling(m_launcher);
    Scoped_platform tell({nullptr, nullptr, nullptr, &telling});
    const struct {
        const char* m_line;
        const char* m_report;
    } cases[] = {
        {"FormOut=5", "  Ini file FormOut 範囲(2 - 4)外 エラー　 \n m_no_form_out : 5 \n"},
        {"FormOut=1", "  Ini file FormOut 範囲(2 - 4)外 エラー　 \n m_no_form_out : 1 \n"},
        {"LimitBindStringKugiri=21",
         "  Ini file LimitBindStringKugiri 範囲(2 - 20 )外 エラー　 \n m_limit_bind_string_kugiri : 21 \n"},
        {"NoGroupBind=18", "  Ini file NoGroupBind 範囲外 (0 - 7) \n wkl_no_group : 18 \n"},
        {"NoGroupBind=-1", "  Ini file NoGroupBind 範囲外 (0 - 7) \n wkl_no_group : -1 \n"},
        {"LimitUpperYure=11",
         "  Ini file LimitUpperYure 範囲(0 - 10)外 エラー　 \n m_limit_upper_yure : 11 \n"},
        {"LimitUpperYure=-1",
         "  Ini file LimitUpperYure 範囲(0 - 10)外 エラー　 \n m_limit_upper_yure : -1 \n"},
        {"LimitLowerYureObject=51",
         "  Ini file LimitLowerYureObject 範囲(0 - 50)外 エラー　 \n m_limit_lower_yure_object : 51 \n"},
        {"LimitLowerYureObject=-2147483648",
         "  Ini file LimitLowerYureObject 範囲(0 - 50)外 エラー　 \n m_limit_lower_yure_object : -2147483648 "
         "\n"},
    };
    // Each line is read in its own child. FormOut must lie in 2 to 4, LimitUpperYure in 0 to 10
    // and LimitLowerYureObject in 0 to 50, and the report names the field and the value as read,
    // even -2147483648.
    for (const auto& c : cases) {
        EXPECT_EXIT(
            Read(std::string("[SujiSection]\r\n") + c.m_line + "\r\n"), ::testing::ExitedWithCode(2),
            AllOf(HasSubstr("Function : CTavrikDlg::Read_ini_file  \nLine : "), HasSubstr(c.m_report)))
            << c.m_line;
    }
}

TEST_F(SettingsFileDeathTest, UnknownValueWordsStopTheScreenFromOpening) {
    GTEST_FLAG_SET(death_test_style, "fast");
    testing::Telling_dialogs telling(m_launcher);
    Scoped_platform tell({nullptr, nullptr, nullptr, &telling});
    // The unknown word reads without error as code 0; only Check_coded_settings refuses it,
    // printing the 0 as sixteen digits.
    Read("[NameSection]\r\nCodeCharIn=utf-8\r\n");
    EXPECT_EXIT(Check_coded_settings(m_settings), ::testing::ExitedWithCode(2),
                AllOf(HasSubstr("Function : CTavrikDlg::OnInitDialog  \nLine : "),
                      HasSubstr("\n   m_sw_sjis_uni_in error　  \n m_sw_sjis_uni_in : 0000000000000000\n")));
    Read("[NameSection]\r\nUseDictionary=USE_DIC\r\n");
    EXPECT_EXIT(Check_coded_settings(m_settings), ::testing::ExitedWithCode(2),
                HasSubstr("\n   m_sw_use_dictionary error　  \n m_sw_use_dictionary : 0000000000000000\n"));
    // Known words for both coded settings pass the check.
    Read("[NameSection]\r\nUseDictionary=USE_DIC_OUT\r\nCodeCharIn=UTF16\r\n");
    Check_coded_settings(m_settings);  // returns
}

}  // namespace
}  // namespace tavrik
