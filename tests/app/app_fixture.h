// What the app tests share: a fresh current folder, recorded launches and scripted answers, and settings
// that pass every check.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/settings.h"
#include "platform/platform.h"
#include "support/temp_folder.h"

namespace tavrik::testing {

class App_test : public ::testing::Test {
protected:
    App_test() : m_in_folder(m_folder.Path()), m_platform({nullptr, nullptr, &m_launcher, &m_dialogs}) {}

    // Settings that pass every check, with the existing document "doc.txt" as input and bind limit 1
    // (no question).
    void Make_valid(Main_settings& lk_settings) {
        m_folder.Write("doc.txt", "x");
        Settings_texts& texts = lk_settings.m_texts;
        texts.m_name_file_input = "doc.txt";
        texts.m_file_excel_out = "out";
        for (std::string* name :
             {&texts.m_name_file_kugiri, &texts.m_name_file_hiragana, &texts.m_name_file_katakana,
              &texts.m_name_file_eiji, &texts.m_name_file_suji, &texts.m_name_file_inhibit,
              &texts.m_file_data_err_com, &texts.m_file_data_err_uniq}) {
            *name = "def.txt";
        }
        lk_settings.m_sw_sjis_uni_in = 1;
        lk_settings.m_sw_use_dictionary = 3;
        lk_settings.m_sw_out_kind = 1;
        lk_settings.m_limit_Table_Link_1_Word = 100;
        lk_settings.m_limit_Table_Link_2_Word = 30000;
        lk_settings.m_limit_Table_Link_2_Word_Kugirimojikan = 30000;
        lk_settings.m_limit_bind = 1;
        lk_settings.m_limit_length_bind = 10;
        lk_settings.m_sw_kugiri_string = 2;
    }

    std::string Folder_name() const { return m_folder.Path().string(); }

    Temp_folder m_folder;
    Current_folder_guard m_in_folder;
    Recording_launcher m_launcher;
    Scripted_dialogs m_dialogs;
    Scoped_platform m_platform;
};

}  // namespace tavrik::testing
