/*
 * Shows a Message_box as a QMessageBox and turns the button clicked back into the program's answer
 * codes. Show calls Show_here directly on the object's thread. Any other thread gets a blocking
 * queued call and waits for the answer. A set m_answer_hook answers in place of the box. The order
 * of each set from Buttons_of decides the default and escape buttons.
 */
#include "gui/qt_dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <vector>

namespace tavrik {
namespace {

struct Button_answer {
    QMessageBox::StandardButton m_button;
    int m_answer;
};

std::vector<Button_answer> Buttons_of(Dialog_buttons lk_buttons) {
    switch (lk_buttons) {
        case Dialog_buttons::kOk:
            return {{QMessageBox::Ok, kAnswer_ok}};
        case Dialog_buttons::kOk_cancel:
            return {{QMessageBox::Ok, kAnswer_ok}, {QMessageBox::Cancel, kAnswer_cancel}};
        case Dialog_buttons::kYes_no:
            return {{QMessageBox::Yes, kAnswer_yes}, {QMessageBox::No, kAnswer_no}};
        case Dialog_buttons::kYes_no_cancel:
            return {{QMessageBox::Yes, kAnswer_yes}, {QMessageBox::No, kAnswer_no},
                    {QMessageBox::Cancel, kAnswer_cancel}};
    }
    // An unlisted value falls back to a single OK, so the vector is never empty and both [0] and
    // back() below always exist.
    return {{QMessageBox::Ok, kAnswer_ok}};
}

QMessageBox::Icon Icon_of(Dialog_icon lk_icon) {
    switch (lk_icon) {
        case Dialog_icon::kNone:
            return QMessageBox::NoIcon;
        case Dialog_icon::kInformation:
            return QMessageBox::Information;
        case Dialog_icon::kWarning:
            return QMessageBox::Warning;
        case Dialog_icon::kError:
            return QMessageBox::Critical;
        case Dialog_icon::kQuestion:
            return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

int Qt_dialogs::Show(const Message_box& lk_box) {
    // Called on the object's own thread, the box is shown directly, since a blocking queued call
    // to that same thread would wait on itself.
    if (QThread::currentThread() == thread()) return Show_here(lk_box);
    int wkl_answer = kAnswer_none;
    // The lambda holds lk_box and wkl_answer by reference. It can, because the blocking connection
    // keeps this thread waiting until the lambda has run.
    QMetaObject::invokeMethod(
        this, [this, &lk_box, &wkl_answer] { wkl_answer = Show_here(lk_box); }, Qt::BlockingQueuedConnection);
    return wkl_answer;
}

int Qt_dialogs::Show_here(const Message_box& lk_box) {
    if (m_answer_hook) return m_answer_hook(lk_box);
    const std::vector<Button_answer> wkl_buttons = Buttons_of(lk_box.m_buttons);
    // A window made over a disabled one (the main screen during a run) would take no input either.
    QWidget* wkl_p_owner = QApplication::activeWindow();
    if (wkl_p_owner != nullptr && !wkl_p_owner->isEnabled()) wkl_p_owner = nullptr;
    QMessageBox wkl_message(Icon_of(lk_box.m_icon),
                            lk_box.m_caption.empty() ? QStringLiteral("Tavrik")
                                                     : QString::fromStdString(lk_box.m_caption),
                            QString::fromStdString(lk_box.m_text), QMessageBox::NoButton, wkl_p_owner);
    wkl_message.setObjectName(QStringLiteral("message_box"));
    for (const Button_answer& wkl_button : wkl_buttons) wkl_message.addButton(wkl_button.m_button);
    // An out-of-range default falls back to the first button. For example m_default_button 2 with
    // kOk_cancel's two buttons gives OK, and a negative value becomes a huge size_t and also gives
    // the first.
    const std::size_t wkl_default =
        static_cast<std::size_t>(lk_box.m_default_button) < wkl_buttons.size()
            ? static_cast<std::size_t>(lk_box.m_default_button)
            : 0;
    wkl_message.setDefaultButton(wkl_buttons[wkl_default].m_button);
    // Closing the box without a button is the answer of its last button (Cancel, No or OK).
    wkl_message.setEscapeButton(wkl_buttons.back().m_button);
    if (lk_box.m_topmost) wkl_message.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    wkl_message.exec();
    // A clicked button not found in the set, or none at all, answers as the last button of the
    // set.
    const auto wkl_clicked = wkl_message.standardButton(wkl_message.clickedButton());
    for (const Button_answer& wkl_button : wkl_buttons) {
        if (wkl_button.m_button == wkl_clicked) return wkl_button.m_answer;
    }
    return wkl_buttons.back().m_answer;
}

}  // namespace tavrik
