// The two settings sub-screens. Each works on copies of the main screen's settings: Copy_in before the
// screen is shown, Copy_out only after OK, so Cancel leaves everything as it was.
#pragma once

#include <QDialog>
#include <string>

#include "app/help.h"
#include "app/settings.h"
#include "gui/screen_parts.h"

class QLineEdit;
class QRadioButton;

namespace tavrik {

// Sub-screen 1: the five character-kind definition files, the six bind order groups, the result display.
class CenvDialog final : public QDialog {
    Q_OBJECT

public:
    explicit CenvDialog(const Help_list* lk_p_help_list, QWidget* lk_p_parent = nullptr);
    void Copy_in(const Main_settings& lk_settings);
    void Copy_out(Main_settings& lk_settings) const;
    // Checks the display switch and fills the controls; a switch other than 1 or 2 is the report that ends
    // the program.
    void Init_dialog();
    // The group numbers from the controls, each 0 to 7; false after the range message.
    bool Take_controls();

    void accept() override;

    std::string m_name_file_kugiri;
    std::string m_name_file_hiragana;
    std::string m_name_file_katakana;
    std::string m_name_file_eiji;
    std::string m_name_file_suji;
    int m_no_group_kugiri = 0;
    int m_no_group_hiragana = 0;
    int m_no_group_katakana = 0;
    int m_no_group_eiji = 0;
    int m_no_group_suji = 0;
    int m_no_group_kanji = 0;
    int m_f_sw_full_print = 1;

private:
    File_row m_rows[5];
    QLineEdit* m_p_groups[6] = {};
    QRadioButton* m_p_full = nullptr;
    QRadioButton* m_p_reduced = nullptr;
};

// Sub-screen 2: inhibited strings, omission, the two proofreading checks, strings between delimiters and
// the two notation-variation limits.
class CenvDialog2 final : public QDialog {
    Q_OBJECT

public:
    explicit CenvDialog2(const Help_list* lk_p_help_list, QWidget* lk_p_parent = nullptr);
    void Copy_in(const Main_settings& lk_settings);
    void Copy_out(Main_settings& lk_settings) const;
    // Checks every switch's radio and shows or hides the three file groups; a switch other than 1 or 2 is
    // the report that ends the program.
    void Init_dialog();
    // The two limits from the controls (0 to 10, 0 to 50); false after the range message.
    bool Take_controls();

    // 1 shows the group, 2 hides it; anything else is the report that ends the program.
    void Display_inhibit_top_group(int lk_sw);
    void Display_error_com_group(int lk_sw);
    void Display_error_uniq_group(int lk_sw);

    void accept() override;

    std::string m_name_file_inhibit;
    std::string m_file_data_err_com;
    std::string m_file_data_err_uniq;
    int m_f_sw_inhibit = 1;
    int m_f_sw_omit_NL = 1;
    int m_f_sw_err_com = 1;
    int m_f_sw_err_uniq = 1;
    int m_f_sw_kugiri_string = 1;
    int m_limit_upper_yure = 0;
    int m_limit_lower_yure_object = 0;

private:
    File_row m_row_inhibit;
    File_row m_row_err_com;
    File_row m_row_err_uniq;
    QWidget* m_p_group_inhibit[6] = {};
    QWidget* m_p_group_err_com[4] = {};
    QWidget* m_p_group_err_uniq[4] = {};
    QRadioButton* m_p_switches[5][2] = {};
    QLineEdit* m_p_yure_upper = nullptr;
    QLineEdit* m_p_yure_lower = nullptr;
};

}  // namespace tavrik
