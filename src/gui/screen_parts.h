// What every screen of the desktop program builds on: texts between Qt and code page 932, controls named
// by their number, the ★ buttons, the file pickers and the checked number fields.
#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <string>

#include "app/help.h"

namespace tavrik {

// Code page 932 bytes as a QString, and back; Cp932_from_text answers false (and names the text in a
// message) when a character cannot be held in code page 932.
QString Text_of(const std::string& lk_cp932);
bool Cp932_from_text(const QString& lk_text, std::string& lk_out_cp932);
// A UTF-8 literal as a QString.
QString Text_utf8(const char* lk_utf8);

// Gives a control its number as object name ("ctl1112"), so tests and screenshots find it.
template <class Widget>
Widget* Name_control(Widget* lk_p_widget, int lk_no_control) {
    lk_p_widget->setObjectName(QStringLiteral("ctl%1").arg(lk_no_control));
    return lk_p_widget;
}

QPushButton* Make_button(QWidget* lk_p_parent, int lk_no_control, const char* lk_caption_utf8);
QRadioButton* Make_radio(QWidget* lk_p_parent, int lk_no_control, const char* lk_caption_utf8);
QLineEdit* Make_edit(QWidget* lk_p_parent, int lk_no_control, bool lk_sw_read_only = false);

// A hidden control keeps its room, so the layout does not jump when it is shown or hidden.
void Keep_room_when_hidden(QWidget* lk_p_widget);

// A "★" button that shows help number lk_no_help of *lk_p_list.
QPushButton* Make_star(QWidget* lk_p_parent, int lk_no_control, const char* lk_no_help,
                       const Help_list* lk_p_list);

// A filter in the "description|pattern|...||" form as Qt writes it: "description (patterns)" joined by
// ";;", with ";" between patterns turned into blanks and "*.*" into "*" (a name need not have a dot).
QString Qt_filter_of(const char* lk_filter_utf8);

// The open-file picker of every screen: the file must exist. Answers false on Cancel or when the name
// cannot be held in code page 932 (after saying so); else the full path in lk_out_cp932.
bool Pick_existing_file(QWidget* lk_p_parent, const std::string& lk_name_initial_cp932,
                        const char* lk_filter_utf8, std::string& lk_out_cp932);
// The folder picker, starting in the current folder.
bool Pick_folder(QWidget* lk_p_parent, std::string& lk_out_cp932);

// Takes the integer of lk_p_edit into lk_out when it lies in lk_low..lk_high; otherwise shows the range
// message and answers false, leaving lk_out as it was.
bool Take_int_in_range(QLineEdit* lk_p_edit, int lk_low, int lk_high, int& lk_out);
// Takes the integer of lk_p_edit into lk_out when it is one (no bounds, no message).
void Take_int(QLineEdit* lk_p_edit, int& lk_out);

// "start notepad.exe <name>" or another command through the platform launcher.
void Run_launcher_command(const std::string& lk_command_cp932);

// The program's icon, drawn rather than shipped as a file.
QIcon Make_app_icon();

}  // namespace tavrik

namespace tavrik {

// A definition file's row on a settings sub-screen: its name (read-only), its picker and its content
// button, bound to a name the screen holds.
struct File_row {
    QLineEdit* m_p_edit = nullptr;
    QPushButton* m_p_pick = nullptr;
    QPushButton* m_p_show = nullptr;
    std::string* m_p_name = nullptr;
};

// Makes the row's three controls; the picker sets the name and the edit, the content button opens the file
// in the text viewer.
File_row Make_file_row(QWidget* lk_p_parent, std::string& lk_name, int lk_no_edit, int lk_no_pick,
                       const char* lk_caption_pick, int lk_no_show, const char* lk_caption_show);

}  // namespace tavrik
