// Takes the screenshots of docs/screenshots: the main screen before and after a run, both settings
// sub-screens, the progress window while a run works, one help screen, and after a second run the three
// inquiry screens and the scan view. Run it under Xvfb with the
// xcb platform (scripts/screenshots does) in a folder prepared by `tavrik init` with documents in it.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <functional>

#include "gui/line_list.h"
#include "gui/scan_view.h"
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

// Presses button lk_no of lk_p_screen.
void Click(QWidget* lk_p_screen, int lk_no) {
    lk_p_screen->findChild<QPushButton*>(QStringLiteral("ctl%1").arg(lk_no))->click();
}

// Selects the first line of list lk_no that ends with lk_end (any line when empty), or the first line.
void Select(QWidget* lk_p_screen, int lk_no, const QString& lk_end = {}) {
    auto* wkl_p_list = lk_p_screen->findChild<tavrik::Line_list*>(QStringLiteral("ctl%1").arg(lk_no));
    int wkl_row = 0;
    for (int wkl_i = 0; wkl_i < wkl_p_list->count(); ++wkl_i) {
        if (wkl_p_list->Text(wkl_i).endsWith(lk_end)) {
            wkl_row = wkl_i;
            break;
        }
    }
    wkl_p_list->Select_row(wkl_row);
    wkl_p_list->scrollTo(wkl_p_list->currentIndex());
}

// The inquiry screens after a run with bind limit 1 (so contained strings exist): the string search for
// ブレーキ, its documents, the scan view of one of them, and a chain of two strings.
bool Tour_inquiry(tavrik::CTavrikDlg& lk_screen) {
    lk_screen.findChild<QLineEdit*>(QStringLiteral("ctl1009"))->setText(QStringLiteral("1"));
    // Contained strings one by one, so the link buttons are there.
    lk_screen.Settings().m_limit_display_string_kugiri = 1;
    QEventLoop wkl_run_loop;
    QObject::connect(&lk_screen, &tavrik::CTavrikDlg::Request_done, &wkl_run_loop, &QEventLoop::quit);
    lk_screen.findChild<QPushButton*>(QStringLiteral("ctl1112"))->click();
    wkl_run_loop.exec();
    if (!lk_screen.Last_result().m_complete) return false;

    bool wkl_sw_scanned = false;
    With_modal(
        "dlg145", [&] { Click(&lk_screen, 1102); },
        [&](QWidget* lk_p_search) {
            lk_p_search->move(0, 0);
            lk_p_search->findChild<QLineEdit*>(QStringLiteral("ctl1103"))
                ->setText(QString::fromUtf8("ブレーキ"));
            Click(lk_p_search, 1112);
            Select(lk_p_search, 1114, QString::fromUtf8("ブレーキシュー"));
            Select(lk_p_search, 1115, QString::fromUtf8("ブレーキの"));
            QTimer::singleShot(300, [&, lk_p_search] {
                Shoot(lk_p_search, "inquiry-search.png");
                With_modal(
                    "dlg147", [&] { Click(lk_p_search, 1127); },
                    [&](QWidget* lk_p_counts) {
                        lk_p_counts->move(40, 40);
                        Select(lk_p_counts, 1129, QStringLiteral("brakes.txt"));
                        Shoot(lk_p_counts, "inquiry-documents.png");
                        Click(lk_p_counts, 1130);
                        QTimer::singleShot(600, [&, lk_p_counts] {
                            if (auto* wkl_p_view = lk_p_counts->findChild<tavrik::Scan_view*>()) {
                                wkl_p_view->Go_to_hit(1);
                                QApplication::processEvents();
                                Shoot(wkl_p_view, "scan-view.png");
                                wkl_sw_scanned = true;
                                wkl_p_view->close();
                            }
                            static_cast<QDialog*>(lk_p_counts)->accept();
                        });
                    });
                With_modal(
                    "dlg149", [&] { Click(lk_p_search, 1133); },
                    [&](QWidget* lk_p_links) {
                        lk_p_links->move(40, 40);
                        Select(lk_p_links, 1136);
                        Click(lk_p_links, 1139);
                        Select(lk_p_links, 1136);
                        QTimer::singleShot(300, [&, lk_p_links] {
                            Shoot(lk_p_links, "inquiry-links.png");
                            static_cast<QDialog*>(lk_p_links)->accept();
                        });
                    });
                static_cast<QDialog*>(lk_p_search)->accept();
            });
        });
    return wkl_sw_scanned;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication wkl_app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: tavrik_gui_screenshot_tour OUTPUT_FOLDER [--main-only NAME]\n");
        return 1;
    }
    g_folder_out = QString::fromLocal8Bit(argv[1]);
    // Nothing opens outside the tour; the scan workbooks get the scan view, as on the desktop.
    tavrik::Desktop_launcher wkl_launcher(
        [](const std::string&, const std::vector<std::string>&) { return true; });
    const tavrik::Scoped_platform wkl_platform(tavrik::Platform{nullptr, nullptr, &wkl_launcher, nullptr});
    tavrik::CTavrikDlg wkl_screen;
    wkl_launcher.Set_stand_in(tavrik::Make_desktop_stand_in(
        nullptr, [&wkl_screen] { return wkl_screen.Settings().m_sw_sjis_uni_in; }));
    wkl_screen.Set_launch_mode(tavrik::Launch_mode::kHeadless);
    // Every question of the run is answered OK, as a user going ahead would.
    wkl_screen.Dialogs_of_screen().m_answer_hook = [](const tavrik::Message_box&) {
        return tavrik::kAnswer_ok;
    };
    const bool wkl_sw_main_only =
        argc >= 4 && QString::fromLocal8Bit(argv[2]) == QStringLiteral("--main-only");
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

    With_modal(
        "dlg135", [&] { wkl_screen.findChild<QAction*>(QStringLiteral("menu32775"))->trigger(); },
        [](QWidget* lk_p_modal) {
            Shoot(lk_p_modal, "settings-sub1.png");
            static_cast<QDialog*>(lk_p_modal)->reject();
        });
    With_modal(
        "dlg137", [&] { wkl_screen.findChild<QAction*>(QStringLiteral("menu32777"))->trigger(); },
        [](QWidget* lk_p_modal) {
            Shoot(lk_p_modal, "settings-sub2.png");
            static_cast<QDialog*>(lk_p_modal)->reject();
        });
    With_modal(
        "dlg143", [&] { wkl_screen.findChild<QPushButton*>(QStringLiteral("ctl1029"))->click(); },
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
    if (!wkl_sw_shot || !wkl_screen.Last_result().m_complete) return 1;
    return Tour_inquiry(wkl_screen) ? 0 : 1;
}
