/*
 * Builds the item help screen and fills it. The constructor lays out a read-only name field and
 * five read-only text sections in a grid, with one OK button. Set_view converts each section of a
 * Help_view from code page 932 and replaces every field's text. Show_help makes a screen on the
 * stack, fills it from Make_help_view for the given number and runs it modally.
 */
#include "gui/help_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "gui/screen_parts.h"

namespace tavrik {
namespace {

// CR LF of the help file as the line break a text field shows.
QString Section_text(const std::string& lk_cp932) {
    QString wkl_text = Text_of(lk_cp932);
    // Only CR LF pairs become one line feed, so text that already uses lone line feeds comes
    // through unchanged.
    wkl_text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return wkl_text;
}

}  // namespace

Class_Dialog_Help::Class_Dialog_Help(QWidget* lk_p_parent) : QDialog(lk_p_parent) {
    setObjectName(QStringLiteral("dlg143"));
    setWindowTitle(Text_utf8("項目/ボタン　説明　画面"));
    auto* wkl_p_grid = new QGridLayout(this);
    // Index 0 labels the single-line name field, and indexes 1 to 5 label the five text sections
    // in the order Set_view fills them.
    const char* const wkl_labels[] = {"【名称】", "【内容】", "【範囲】", "【例示】", "【操作】", "【注意点】"};
    m_p_name = Make_edit(this, 1093, true);
    wkl_p_grid->addWidget(new QLabel(Text_utf8(wkl_labels[0]), this), 0, 0);
    wkl_p_grid->addWidget(m_p_name, 0, 1);
    for (int wkl_i = 0; wkl_i < 5; ++wkl_i) {
        auto* wkl_p_text = Name_control(new QPlainTextEdit(this), 1094 + wkl_i);
        wkl_p_text->setReadOnly(true);
        m_p_sections[wkl_i] = wkl_p_text;
        auto* wkl_p_label = new QLabel(Text_utf8(wkl_labels[wkl_i + 1]), this);
        wkl_p_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        wkl_p_grid->addWidget(wkl_p_label, wkl_i + 1, 0);
        wkl_p_grid->addWidget(wkl_p_text, wkl_i + 1, 1);
        // The content gets the most room; the others a few lines each.
        wkl_p_grid->setRowStretch(wkl_i + 1, wkl_i == 0 ? 3 : 2);
    }
    auto* wkl_p_ok = Make_button(this, 1, "OK");
    wkl_p_ok->setDefault(true);
    connect(wkl_p_ok, &QPushButton::clicked, this, &QDialog::accept);
    wkl_p_grid->addWidget(wkl_p_ok, 6, 1, Qt::AlignRight);
    resize(1030, 580);
}

void Class_Dialog_Help::Set_view(const Help_view& lk_view) {
    m_p_name->setText(Section_text(lk_view.m_name));
    // Moving the cursor to the start makes a long name show its beginning rather than its end.
    m_p_name->setCursorPosition(0);
    // These follow the same order as the captions, so the content lands under 【内容】 and the notes
    // under 【注意点】.
    const std::string* const wkl_texts[] = {&lk_view.m_content, &lk_view.m_range, &lk_view.m_example,
                                            &lk_view.m_operation, &lk_view.m_notes};
    for (int wkl_i = 0; wkl_i < 5; ++wkl_i) m_p_sections[wkl_i]->setPlainText(Section_text(*wkl_texts[wkl_i]));
}

void Show_help(QWidget* lk_p_parent, const std::string& lk_no_help, const Help_list& lk_list) {
    // The screen lives only for this call, because exec blocks until OK or close.
    Class_Dialog_Help wkl_dialog(lk_p_parent);
    wkl_dialog.Set_view(Make_help_view(lk_no_help, lk_list));
    wkl_dialog.exec();
}

}  // namespace tavrik
