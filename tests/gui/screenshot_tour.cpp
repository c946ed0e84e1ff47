// Takes the screenshots of docs/screenshots: the main screen before and after a run, both settings
// sub-screens, the progress window while a run works and one help screen. Run it under Xvfb with the
// xcb platform (scripts/screenshots does) in a folder prepared by `tavrik init` with documents in it.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <functional>

#include "gui/tavrik_dlg.h"
#include "platform/launcher.h"

namespace {

QString g_folder_out;

// A real screenshot of the window's area, taken from the X server rather than rendered again.
void Shoot(QWidget* lk_p_window, const char* lk_name) {
    QApplication::processEvents();
    const QPixmap wkl_pixmap = lk_p_window->screen()->grabWindow(lk_p_window->winId());
    const QString wkl_path = g_folder_out + u'/' + QString::fromUtf8(lk_name);
    if (!wkl_pixmap.save(wkl_path)) std::fprintf(stderr, "cannot write %s\n", qPrintable(wkl_path));
    std::printf("%s\n", qPrintable(wkl_path));
}

// Runs lk_then on the modal screen named lk_name that lk_open opens, once it is up and painted.
void With_modal(const char* lk_name, const std::function<void()>& lk_open,
                const std::function<void(QWidget*)>& lk_then) {
    QTimer wkl_poll;
    const QString wkl_name = QString::fromUtf8(lk_name);
    QObject::connect(&wkl_poll, &QTimer::timeout, [&] {
        QWidget* wkl_p_modal = QApplication::activeModalWidget();
        if (wkl_p_modal == nullptr || wkl_p_modal->objectName() != wkl_name) return;
        wkl_poll.stop();
        // Fonts and layout settle over the first few paints.
        QTimer::singleShot(400, [wkl_p_modal, &lk_then] { lk_then(wkl_p_modal); });
    });
    wkl_poll.start(20);
    lk_open();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication wkl_app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: tavrik_gui_screenshot_tour OUTPUT_FOLDER [--main-only NAME]\n");
        return 1;
    }
    g_folder_out = QString::fromLocal8Bit(argv[1]);
    tavrik::Recording_launcher wkl_launcher;
    const tavrik::Scoped_platform wkl_platform(tavrik::Platform{nullptr, nullptr, &wkl_launcher, nullptr});
    tavrik::CTavrikDlg wkl_screen;
    wkl_screen.Set_launch_mode(tavrik::Launch_mode::kHeadless);
    // Every question of the run is answered OK, as a user going ahead would.
    wkl_screen.Dialogs_of_screen().m_answer_hook = [](const tavrik::Message_box&) { return tavrik::kAnswer_ok; };
    const bool wkl_sw_main_only = argc >= 4 && QString::fromLocal8Bit(argv[2]) == QStringLiteral("--main-only");
    // Right of the progress window, which opens at (0, 0), so neither hides the other.
    wkl_screen.move(wkl_sw_main_only ? 0 : 960, wkl_sw_main_only ? 0 : 30);
    wkl_screen.show();
    const auto wkl_wait = [](int lk_ms) {
        QEventLoop wkl_loop;
        QTimer::singleShot(lk_ms, &wkl_loop, &QEventLoop::quit);
        wkl_loop.exec();
    };
    wkl_wait(800);
    if (wkl_sw_main_only) {
        Shoot(&wkl_screen, argv[3]);
        return 0;
    }
    Shoot(&wkl_screen, "main-screen.png");

    With_modal("dlg135", [&] { wkl_screen.findChild<QAction*>(QStringLiteral("menu32775"))->trigger(); },
               [](QWidget* lk_p_modal) {
                   Shoot(lk_p_modal, "settings-sub1.png");
                   static_cast<QDialog*>(lk_p_modal)->reject();
               });
    With_modal("dlg137", [&] { wkl_screen.findChild<QAction*>(QStringLiteral("menu32777"))->trigger(); },
               [](QWidget* lk_p_modal) {
                   Shoot(lk_p_modal, "settings-sub2.png");
                   static_cast<QDialog*>(lk_p_modal)->reject();
               });
    With_modal("dlg143", [&] { wkl_screen.findChild<QPushButton*>(QStringLiteral("ctl1029"))->click(); },
               [](QWidget* lk_p_modal) {
                   Shoot(lk_p_modal, "help-screen.png");
                   static_cast<QDialog*>(lk_p_modal)->accept();
               });

    // The progress window once the run has posted a few stages, while it still works.
    tavrik::CDisplay_Progress& wkl_progress = wkl_screen.Progress_window();
    bool wkl_sw_shot = false;
    QTimer wkl_poll;
    QObject::connect(&wkl_poll, &QTimer::timeout, [&] {
        if (!wkl_sw_shot && wkl_progress.isVisible() && wkl_progress.Texts_to_draw().size() >= 3) {
            wkl_progress.repaint();
            Shoot(&wkl_progress, "progress-window.png");
            wkl_sw_shot = true;
        }
    });
    wkl_poll.start(50);
    QEventLoop wkl_run_loop;
    QObject::connect(&wkl_screen, &tavrik::CTavrikDlg::Request_done, &wkl_run_loop, &QEventLoop::quit);
    wkl_screen.findChild<QPushButton*>(QStringLiteral("ctl1112"))->click();
    wkl_run_loop.exec();
    wkl_poll.stop();
    wkl_wait(300);
    Shoot(&wkl_screen, "main-screen-after-run.png");
    return wkl_sw_shot && wkl_screen.Last_result().m_complete ? 0 : 1;
}
