// What the screen tests drive the screens with: controls found by their number, and modal screens met
// once they are open.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QTest>
#include <QWidget>
#include <functional>
#include <memory>

namespace tavrik {

// Calls lk_then once the modal screen named lk_name is open (a picker or a sub-screen may take a while
// to come up, and the screen that opens it is modal too). A screen that never comes up ends the test
// program with its name instead of leaving it waiting for good.
inline void When_modal(const char* lk_name, std::function<void(QWidget*)> lk_then) {
    auto* wkl_p_poll = new QTimer(qApp);
    const QString wkl_name = QString::fromUtf8(lk_name);
    auto wkl_p_waited = std::make_shared<QElapsedTimer>();
    wkl_p_waited->start();
    QObject::connect(wkl_p_poll, &QTimer::timeout, qApp, [wkl_p_poll, wkl_name, wkl_p_waited, lk_then = std::move(lk_then)] {
        QWidget* wkl_p_modal = QApplication::activeModalWidget();
        if (wkl_p_modal == nullptr || wkl_p_modal->objectName() != wkl_name) {
            if (wkl_p_waited->elapsed() > 60000) {
                qFatal("the modal screen %s did not come up (the one open is %s)", qPrintable(wkl_name),
                       wkl_p_modal == nullptr ? "none" : qPrintable(wkl_p_modal->objectName()));
            }
            return;
        }
        wkl_p_poll->stop();
        wkl_p_poll->deleteLater();
        const QPointer<QWidget> wkl_p_guard(wkl_p_modal);
        lk_then(wkl_p_modal);
        // A check that failed inside lk_then returned before the screen was closed: close it, so the test
        // reports the failure instead of waiting on the screen.
        if (auto* wkl_p_dialog = qobject_cast<QDialog*>(wkl_p_guard.data());
            wkl_p_dialog != nullptr && wkl_p_dialog->isVisible() && QTest::currentTestFailed()) {
            wkl_p_dialog->reject();
        }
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
