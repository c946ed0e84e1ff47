// The item help screen: six read-only sections filled from the help list by a ★ button's number.
#pragma once

#include <QDialog>
#include <string>

#include "app/help.h"

class QLineEdit;
class QPlainTextEdit;

namespace tavrik {

class Class_Dialog_Help final : public QDialog {
    Q_OBJECT

public:
    explicit Class_Dialog_Help(QWidget* lk_p_parent = nullptr);
    // Puts the six sections on the screen.
    void Set_view(const Help_view& lk_view);

private:
    QLineEdit* m_p_name = nullptr;
    QPlainTextEdit* m_p_sections[5] = {};
};

// Shows the help of number lk_no_help (compared exactly) modally until OK.
void Show_help(QWidget* lk_p_parent, const std::string& lk_no_help, const Help_list& lk_list);

}  // namespace tavrik
