// CTavrikDlg: the main screen. It holds every setting (read from ini.ini when it is made, written back
// when it goes), opens the two settings sub-screens and the item help, and runs the two requests on a
// worker thread while it takes no input and the progress window counts.
#pragma once

#include <QDialog>
#include <memory>

#include "app/help.h"
#include "app/run.h"
#include "app/settings.h"
#include "gui/progress_window.h"
#include "gui/qt_dialogs.h"
#include "platform/platform.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QThread;

namespace tavrik {

class CTavrikDlg final : public QDialog {
    Q_OBJECT

public:
    // Opens the run logs and the warning list, reads ./ini.ini, then initialises the screen: a coded value
    // out of range, or a missing DefHelp.txt, is the report that ends the program.
    explicit CTavrikDlg(QWidget* lk_p_parent = nullptr);
    // Writes ./ini.ini, then closes the run logs and the warning list.
    ~CTavrikDlg() override;

    // 0 nothing of that name, 1 a file, 2 a folder: shows the suffix or the content group.
    void Display_directory_group(int lk_kind);
    // 0 or 3 hides the dictionary group, 1 shows it read-only, 2 shows it editable.
    void Display_dictionary_group(int lk_mode);

    // The exit command: frees the last run and closes the progress window, which ends the program.
    void Exit_command();
    bool Is_running() const { return m_p_run_thread != nullptr; }

    Main_settings& Settings() { return m_settings; }
    const Help_list& Help() const { return m_list_help; }
    CDisplay_Progress& Progress_window() { return *m_p_progress; }
    Qt_dialogs& Dialogs_of_screen() { return m_dialogs; }
    Run_host& Host() { return m_host; }
    const Run_result& Last_result() const { return m_result; }

    // Tests run headless, so nothing opens on the desktop.
    void Set_launch_mode(Launch_mode lk_mode) { m_launch_mode = lk_mode; }
    // Does the job of an outside workbook that is missing (the result workbook from the lists).
    void Set_workbook_stand_in(Workbook_stand_in lk_stand_in) { m_stand_in = std::move(lk_stand_in); }

signals:
    // A request has ended and the screen takes input again.
    void Request_done();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* lk_p_event) override;

private:
    void Build_controls();
    void Init_dialog();
    // UpdateData both ways: the controls into the settings, the settings onto the controls.
    void Take_controls();
    void Show_controls();
    void Start_request(Request_kind lk_kind);
    void End_request(Request_kind lk_kind);
    void On_progress_closed();
    void Open_env_dialog();
    void Open_env_dialog2();
    // Button 1102: the string search screen over the last run's tables.
    void Open_inquiry();
    void Show_about();
    void Pick_input_file();
    void Pick_input_folder();
    void Pick_dictionary();
    void Show_search_button(bool lk_sw_shown);

    // Declared first: every report from here on is a box on the screen.
    Qt_dialogs m_dialogs;
    Scoped_platform m_platform;
    Program_logs m_logs;
    Main_settings m_settings;
    Help_list m_list_help;
    Run_host m_host;
    Run_result m_result;
    // The progress window stands where the progress thread stood; it lives as long as the screen.
    std::unique_ptr<CDisplay_Progress> m_p_progress;
    QThread* m_p_run_thread = nullptr;
    bool m_sw_end_after_run = false;
    Launch_mode m_launch_mode = Launch_mode::kDesktop;
    Workbook_stand_in m_stand_in;

    QRadioButton* m_p_code[3] = {};        // 1005 SJIS, 1079 UTF-16, 1007 UTF-8: by m_sw_sjis_uni_in - 1
    QRadioButton* m_p_dictionary[3] = {};  // 1036 IN OUT, 1037 OUT, 1015 not used: by m_sw_use_dictionary - 1
    QRadioButton* m_p_out_kind[2] = {};    // 1024, 1025
    QLineEdit* m_p_input = nullptr;
    QLineEdit* m_p_suffix = nullptr;
    QLineEdit* m_p_output = nullptr;
    QLineEdit* m_p_name_dictionary = nullptr;
    QLineEdit* m_p_limits[5] = {};  // 1002, 1008, 1147, 1009, 1088
    QWidget* m_p_group_suffix[3] = {};
    QWidget* m_p_group_content[2] = {};
    QWidget* m_p_group_dictionary[5] = {};
    QPushButton* m_p_search = nullptr;
    QPushButton* m_p_search_star = nullptr;  // shown and hidden with its button
};

}  // namespace tavrik
