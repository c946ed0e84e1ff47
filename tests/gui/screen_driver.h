// What the screen tests drive the screens with: controls found by their number, and modal screens met
// once they are open.
#pragma once

#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace tavrik {

// Calls lk_then once the modal screen named lk_name is open (a picker or a sub-screen may take a while
// to come up, and the screen that opens it is modal too).
inline void When_modal(const char* lk_name, std::function<void(QWidget*)> lk_then) {
    auto* wkl_p_poll = new QTimer(qApp);
    const QString wkl_name = QString::fromUtf8(lk_name);
    QObject::connect(wkl_p_poll, &QTimer::timeout, qApp,
                     [wkl_p_poll, wkl_name, lk_then = std::move(lk_then)] {
                         QWidget* wkl_p_modal = QApplication::activeModalWidget();
                         if (wkl_p_modal == nullptr || wkl_p_modal->objectName() != wkl_name) return;
                         wkl_p_poll->stop();
                         wkl_p_poll->deleteLater();
                         lk_then(wkl_p_modal);
                     });
    wkl_p_poll->start(20);
}

// Control lk_no ("ctl1112") of a screen; a missing one ends the test program.
template <class Widget>
Widget* Control(QObject* lk_p_screen, int lk_no) {
    auto* wkl_p_widget = lk_p_screen->findChild<Widget*>(QStringLiteral("ctl%1").arg(lk_no));
    if (wkl_p_widget == nullptr) qFatal("no control %d", lk_no);
    return wkl_p_widget;
}

}  // namespace tavrik
