// The desktop screens driven by their controls' object names, offscreen, each test in a fresh folder
// made by `tavrik init`.
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "app/help.h"
#include "app/inquiry.h"
#include "cli/init_command.h"
#include "engine/progress.h"
#include "gui/env_dialogs.h"
#include "gui/progress_window.h"
#include "gui/line_list.h"
#include "gui/scan_view.h"
#include "gui/screen_driver.h"
#include "gui/tavrik_dlg.h"
#include "platform/code_page.h"
#include "platform/launcher.h"
#include "platform/platform.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

namespace fs = std::filesystem;

std::string Read_file(const fs::path& lk_path) {
    std::ifstream wkl_in(lk_path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(wkl_in), {});
}

void Write_file(const fs::path& lk_path, const std::string& lk_bytes) {
    std::ofstream wkl_out(lk_path, std::ios::binary);
    wkl_out << lk_bytes;
}

// Sets one key of ./ini.ini (ASCII key and value; the file is Shift-JIS with CR LF).
void Set_ini_key(const std::string& lk_key, const std::string& lk_value) {
    std::string wkl_ini = Read_file("ini.ini");
    const std::size_t wkl_at = wkl_ini.find("\r\n" + lk_key + "=");
    QVERIFY2(wkl_at != std::string::npos, lk_key.c_str());
    const std::size_t wkl_end = wkl_ini.find("\r\n", wkl_at + 2);
    wkl_ini.replace(wkl_at + 2, wkl_end - wkl_at - 2, lk_key + "=" + lk_value);
    Write_file("ini.ini", wkl_ini);
}

}  // namespace

class Screens_test : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testing::Temp_folder> m_p_folder;
    std::unique_ptr<testing::Current_folder_guard> m_p_in_folder;
    std::unique_ptr<Recording_launcher> m_p_launcher;
    std::unique_ptr<Scoped_platform> m_p_platform;
    std::vector<Message_box> m_boxes;
    bool m_sw_boxes_on_gui_thread = true;

    // The main screen over the folder's ini.ini; every box it shows is recorded and answered OK.
    std::unique_ptr<CTavrikDlg> Make_screen() {
        auto wkl_p_screen = std::make_unique<CTavrikDlg>();
        wkl_p_screen->Set_launch_mode(Launch_mode::kHeadless);
        wkl_p_screen->Dialogs_of_screen().m_answer_hook = [this](const Message_box& lk_box) {
            m_sw_boxes_on_gui_thread = m_sw_boxes_on_gui_thread && QThread::currentThread() == qApp->thread();
            m_boxes.push_back(lk_box);
            return kAnswer_ok;
        };
        return wkl_p_screen;
    }

private slots:
    void init() {
        m_p_folder = std::make_unique<testing::Temp_folder>();
        std::ostringstream wkl_out, wkl_err;
        QCOMPARE(Run_init(m_p_folder->Path().string(), wkl_out, wkl_err), 0);
        m_p_in_folder = std::make_unique<testing::Current_folder_guard>(m_p_folder->Path());
        m_p_launcher = std::make_unique<Recording_launcher>();
        m_p_platform = std::make_unique<Scoped_platform>(Platform{nullptr, nullptr, m_p_launcher.get(), nullptr});
        m_boxes.clear();
        m_sw_boxes_on_gui_thread = true;
    }

    void cleanup() {
        m_p_platform.reset();
        m_p_launcher.reset();
        m_p_in_folder.reset();
        m_p_folder.reset();
    }

    void progressKeepsFifteenLinesAndTimesEachStage() {
        Fake_clock wkl_clock;
        wkl_clock.m_now = Local_time{2026, 12, 13, 10, 0, 0};
        const Scoped_platform wkl_platform(Platform{&wkl_clock, nullptr, nullptr, nullptr});
        CDisplay_Progress wkl_window;
        QCOMPARE(wkl_window.windowTitle(), QString::fromUtf8("処理　進捗表示"));
        QCOMPARE(wkl_window.geometry().size(), QSize(950, 400));

        // 61.5 seconds: minute 1, second 1, in three and two digits.
        wkl_window.Post_caption("第一段階"_sj);
        wkl_clock.Advance_ms(61500);
        wkl_window.Post_caption("第二段階"_sj);
        wkl_clock.Advance_ms(2000);
        std::vector<std::string> wkl_texts = wkl_window.Texts_to_draw();
        QCOMPARE(wkl_texts.size(), std::size_t{2});
        QCOMPARE(Cp932_to_utf8(wkl_texts[0]), std::string(" 2026/12/13 10:00:00  : 001.01 : 第一段階     (終了)"));
        // The last line runs until now and is not finished.
        QCOMPARE(Cp932_to_utf8(wkl_texts[1]), std::string(" 2026/12/13 10:00:00  : 000.02 : 第二段階   "));

        // A finished run: the end marker closes the last stage and is never drawn.
        wkl_window.Post_caption(Caption_end_marker());
        wkl_clock.Advance_ms(5000);
        wkl_texts = wkl_window.Texts_to_draw();
        QCOMPARE(wkl_texts.size(), std::size_t{2});
        QVERIFY(Cp932_to_utf8(wkl_texts[1]).ends_with("第二段階     (終了)"));

        // Sixteen lines keep the second to the sixteenth.
        wkl_window.Reset();
        QVERIFY(wkl_window.Texts_to_draw().empty());
        for (int wkl_i = 1; wkl_i <= 16; ++wkl_i) wkl_window.Post_caption("L" + std::to_string(wkl_i));
        wkl_texts = wkl_window.Texts_to_draw();
        QCOMPARE(wkl_texts.size(), std::size_t{15});
        QVERIFY(wkl_texts.front().find(" : L2 ") != std::string::npos);
        QVERIFY(wkl_texts.back().find(" : L16 ") != std::string::npos);

        // Posting from a run shows the window with its repaint timer going.
        QTRY_VERIFY(wkl_window.isVisible());
        QVERIFY(!wkl_window.Timer_stopped());
        wkl_window.Stop_timer();
        QVERIFY(wkl_window.Timer_stopped());
    }

    void inputKindShowsSuffixOrContentGroup_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("suffix_shown");
        QTest::addColumn<bool>("content_shown");
        QTest::newRow("folder") << "documents" << true << false;
        QTest::newRow("file") << "ini.ini" << false << true;
        QTest::newRow("missing") << "no-such-name" << false << false;
    }

    void inputKindShowsSuffixOrContentGroup() {
        QFETCH(QString, input);
        QFETCH(bool, suffix_shown);
        QFETCH(bool, content_shown);
        Set_ini_key("DataInput", input.toStdString());
        const auto wkl_p_screen = Make_screen();
        for (const int wkl_no : {1091, 1092, 1028}) {
            QCOMPARE(!wkl_p_screen->findChild<QWidget*>(QStringLiteral("ctl%1").arg(wkl_no))->isHidden(),
                     suffix_shown);
        }
        for (const int wkl_no : {1089, 1027}) QCOMPARE(!Control<QWidget>(wkl_p_screen.get(), wkl_no)->isHidden(), content_shown);
        QVERIFY(Control<QPushButton>(wkl_p_screen.get(), 1102)->isHidden());
        QCOMPARE(Control<QLineEdit>(wkl_p_screen.get(), 1001)->isReadOnly(), true);
    }

    void dictionaryRadiosEmptyTheNameAndLockTheField() {
        const auto wkl_p_screen = Make_screen();
        CTavrikDlg* const wkl_p = wkl_p_screen.get();
        QLineEdit* const wkl_p_name = Control<QLineEdit>(wkl_p, 1000);
        QCOMPARE(wkl_p_name->text(), QStringLiteral("dictionary.dat"));  // tavrik init: OUT, editable
        QVERIFY(!wkl_p_name->isReadOnly());

        Control<QRadioButton>(wkl_p, 1015)->click();  // 使用しない
        QCOMPARE(wkl_p->Settings().m_sw_use_dictionary, 3);
        QVERIFY(wkl_p->Settings().m_texts.m_name_dictionary.empty());
        for (const int wkl_no : {1000, 1017, 1003, 1030, 1031}) QVERIFY(Control<QWidget>(wkl_p, wkl_no)->isHidden());

        // Back to IN OUT: the name must be picked again and cannot be typed.
        Control<QRadioButton>(wkl_p, 1036)->click();
        QCOMPARE(wkl_p->Settings().m_sw_use_dictionary, 1);
        QVERIFY(!wkl_p_name->isHidden());
        QVERIFY(wkl_p_name->text().isEmpty());
        QVERIFY(wkl_p_name->isReadOnly());

        Control<QRadioButton>(wkl_p, 1037)->click();
        QVERIFY(!wkl_p_name->isReadOnly());
        QTest::keyClicks(wkl_p_name, QStringLiteral("new.dat"));
        QCOMPARE(wkl_p->Settings().m_texts.m_name_dictionary, std::string("new.dat"));
    }

    void enterEndsTheProgramAndTheSettingsAreWritten() {
        auto wkl_p_screen = Make_screen();
        wkl_p_screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(wkl_p_screen.get()));
        QSignalSpy wkl_finished(wkl_p_screen.get(), &QDialog::finished);
        QLineEdit* const wkl_p_bind = Control<QLineEdit>(wkl_p_screen.get(), 1009);
        wkl_p_bind->setFocus();
        wkl_p_bind->selectAll();
        QTest::keyClicks(wkl_p_bind, QStringLiteral("7"));
        // Enter in an edit is the default button 終了: the progress window closes and the screen ends.
        QTest::keyClick(wkl_p_bind, Qt::Key_Return);
        QTRY_COMPARE(wkl_finished.count(), 1);
        QCOMPARE(wkl_finished.at(0).at(0).toInt(), int(QDialog::Accepted));
        wkl_p_screen.reset();
        QVERIFY(Read_file("ini.ini").find("\r\nLimitBind=7\r\n") != std::string::npos);
    }

    void closingTheProgressWindowEndsTheProgram() {
        const auto wkl_p_screen = Make_screen();
        QSignalSpy wkl_finished(wkl_p_screen.get(), &QDialog::finished);
        wkl_p_screen->Progress_window().show();
        wkl_p_screen->Progress_window().close();
        QTRY_COMPARE(wkl_finished.count(), 1);
    }

    void subScreenOneKeepsOpenOnABadGroupAndCancelKeepsTheOldName() {
        const auto wkl_p_screen = Make_screen();
        const std::string wkl_old_kugiri = wkl_p_screen->Settings().m_texts.m_name_file_kugiri;
        const int wkl_old_group = wkl_p_screen->Settings().m_no_group_kugiri;
        QVERIFY(!wkl_old_kugiri.empty());
        Write_file("other-kugiri.txt", "1\t。\r\n");
        const QString wkl_other = QString::fromStdString((m_p_folder->Path() / "other-kugiri.txt").string());

        bool wkl_sw_checked = false;
        When_modal("dlg135", [&](QWidget* lk_p_sub) {
            QCOMPARE(lk_p_sub->windowTitle(), QString::fromUtf8("Bind処理　設定 Sub1　画面 Ver04"));
            // Group number 8: the range message, and OK leaves the screen open.
            QLineEdit* const wkl_p_group = Control<QLineEdit>(lk_p_sub, 1072);
            wkl_p_group->setText(QStringLiteral("8"));
            Control<QPushButton>(lk_p_sub, 1)->click();
            QVERIFY(lk_p_sub->isVisible());
            QVERIFY(!m_boxes.empty());
            QVERIFY(m_boxes.back().m_text.find("0 から 7 まで") != std::string::npos);

            // A new delimiter file is picked, then the screen is left with Cancel.
            When_modal("file_picker", [&](QWidget* lk_p_picker) {
                auto* wkl_p_dialog = qobject_cast<QFileDialog*>(lk_p_picker);
                QVERIFY(wkl_p_dialog != nullptr);
                // The name is typed into the name field: selectFile leaves that field alone while it has the
                // focus, and the dialog's folder model fills in the background. done() rather than accept(),
                // which checks the name against that model and can answer with a box nobody closes.
                wkl_p_dialog->selectFile(wkl_other);
                auto* wkl_p_name = wkl_p_dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                QVERIFY(wkl_p_name != nullptr);
                wkl_p_name->setText(wkl_other);
                static_cast<QDialog*>(wkl_p_dialog)->done(QDialog::Accepted);
            });
            Control<QPushButton>(lk_p_sub, 1047)->click();
            QCOMPARE(Control<QLineEdit>(lk_p_sub, 1041)->text(), wkl_other);
            Control<QPushButton>(lk_p_sub, 1089)->click();
            QCOMPARE(m_p_launcher->m_commands.back(), "start notepad.exe " + wkl_other.toStdString());
            Control<QPushButton>(lk_p_sub, 2)->click();
            wkl_sw_checked = true;
        });
        wkl_p_screen->findChild<QAction*>(QStringLiteral("menu32775"))->trigger();
        QVERIFY(wkl_sw_checked);
        QCOMPARE(wkl_p_screen->Settings().m_texts.m_name_file_kugiri, wkl_old_kugiri);
        QCOMPARE(wkl_p_screen->Settings().m_no_group_kugiri, wkl_old_group);

        // The same with a good value and OK: both reach the main screen.
        When_modal("dlg135", [&](QWidget* lk_p_sub) {
            Control<QLineEdit>(lk_p_sub, 1078)->setText(QStringLiteral("7"));
            Control<QRadioButton>(lk_p_sub, 1067)->click();
            Control<QPushButton>(lk_p_sub, 1)->click();
        });
        wkl_p_screen->findChild<QAction*>(QStringLiteral("menu32775"))->trigger();
        QCOMPARE(wkl_p_screen->Settings().m_no_group_kanji, 7);
        QCOMPARE(wkl_p_screen->Settings().m_sw_full_print, 2);
    }

    void subScreenTwoHidesAGroupButKeepsItsName() {
        const auto wkl_p_screen = Make_screen();
        CenvDialog2 wkl_sub(&wkl_p_screen->Help());
        wkl_sub.Copy_in(wkl_p_screen->Settings());
        wkl_sub.Init_dialog();
        QLineEdit* const wkl_p_com = Control<QLineEdit>(&wkl_sub, 1081);
        const QString wkl_name = wkl_p_com->text();
        QVERIFY(!wkl_name.isEmpty());

        Control<QRadioButton>(&wkl_sub, 1087)->click();  // common check OFF
        for (const int wkl_no : {1081, 1082, 1091, 1064}) QVERIFY(Control<QWidget>(&wkl_sub, wkl_no)->isHidden());
        QVERIFY(!Control<QWidget>(&wkl_sub, 1083)->isHidden());
        Control<QRadioButton>(&wkl_sub, 1086)->click();
        QVERIFY(!wkl_p_com->isHidden());
        QCOMPARE(wkl_p_com->text(), wkl_name);

        Control<QRadioButton>(&wkl_sub, 1071)->click();  // inhibit OFF
        for (const int wkl_no : {1068, 1069, 1090, 1059, 1060, 1062}) QVERIFY(Control<QWidget>(&wkl_sub, wkl_no)->isHidden());
        QCOMPARE(wkl_sub.m_f_sw_inhibit, 2);

        // The variation limits keep their bounds: 11 is refused, 10 taken.
        Control<QLineEdit>(&wkl_sub, 1100)->setText(QStringLiteral("11"));
        QVERIFY(!wkl_sub.Take_controls());
        Control<QLineEdit>(&wkl_sub, 1100)->setText(QStringLiteral("10"));
        Control<QLineEdit>(&wkl_sub, 1101)->setText(QStringLiteral("50"));
        QVERIFY(wkl_sub.Take_controls());
        Main_settings wkl_out;
        wkl_sub.Copy_out(wkl_out);
        QCOMPARE(wkl_out.m_limit_upper_yure, 10);
        QCOMPARE(wkl_out.m_sw_inhibit, 2);
        QCOMPARE(wkl_out.m_texts.m_file_data_err_com, wkl_p_screen->Settings().m_texts.m_file_data_err_com);
    }

    void starButtonsShowTheirExactNumber() {
        // Two entries numbered 15: the first is shown. "015" finds nothing.
        Write_file("DefHelp.txt",
                   "* comment\n\n15\t区切文字\t一行目\\n二行目\tR\n15\t二番目\n015x\tX\n");
        const auto wkl_p_screen = Make_screen();
        CenvDialog wkl_sub(&wkl_p_screen->Help());
        bool wkl_sw_seen = false;
        When_modal("dlg143", [&](QWidget* lk_p_help) {
            QCOMPARE(lk_p_help->windowTitle(), QString::fromUtf8("項目/ボタン　説明　画面"));
            QCOMPARE(Control<QLineEdit>(lk_p_help, 1093)->text(), QString::fromUtf8(" (15) 区切文字"));
            QCOMPARE(Control<QPlainTextEdit>(lk_p_help, 1094)->toPlainText(), QString::fromUtf8("一行目\n二行目"));
            QCOMPARE(Control<QPlainTextEdit>(lk_p_help, 1095)->toPlainText(), QStringLiteral("R"));
            QVERIFY(Control<QPlainTextEdit>(lk_p_help, 1096)->toPlainText().isEmpty());
            Control<QPushButton>(lk_p_help, 1)->click();
            wkl_sw_seen = true;
        });
        Control<QPushButton>(&wkl_sub, 1042)->click();
        QVERIFY(wkl_sw_seen);

        const Help_view wkl_view = Make_help_view("015", wkl_p_screen->Help());
        QCOMPARE(Cp932_to_utf8(wkl_view.m_name), std::string(" (015) 番号に対応するHELPは、ありません"));
        QCOMPARE(Cp932_to_utf8(wkl_view.m_content), std::string("DefHelp.txt fileに　HELP 内容を追加してください"));
    }

    void readDictionaryNeedsInOut() {
        const auto wkl_p_screen = Make_screen();
        // A real box this time: raised by the run thread, shown on the GUI thread over a disabled screen.
        wkl_p_screen->Dialogs_of_screen().m_answer_hook = nullptr;
        wkl_p_screen->show();
        QSignalSpy wkl_done(wkl_p_screen.get(), &CTavrikDlg::Request_done);
        QString wkl_text;
        bool wkl_sw_box_enabled = false;
        QTimer wkl_poll;
        connect(&wkl_poll, &QTimer::timeout, this, [&] {
            auto* wkl_p_box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (wkl_p_box == nullptr) return;
            wkl_poll.stop();
            wkl_text = wkl_p_box->text();
            wkl_sw_box_enabled = wkl_p_box->isEnabled() && !wkl_p_screen->isEnabled();
            QTest::mouseClick(wkl_p_box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        wkl_poll.start(20);
        Control<QPushButton>(wkl_p_screen.get(), 1122)->click();
        QVERIFY(wkl_done.wait(10000));
        QVERIFY(wkl_text.contains(QString::fromUtf8("Dictionary 使用が　IN/OUTでない")));
        QVERIFY(wkl_sw_box_enabled);
        QVERIFY(!wkl_p_screen->Last_result().m_started);
        QVERIFY(wkl_p_screen->Progress_window().isHidden());
        QVERIFY(wkl_p_screen->isEnabled());
    }

    void aReportDuringARunEndsTheProgramWithCodeTwo() {
        // An empty line in the inhibited-string file has no valid kind: the run's report ends the process,
        // so the screen runs in a child process.
        std::string wkl_inhibit = Read_file("Define_File/DefInhibit.txt");
        Write_file("Define_File/DefInhibit.txt", wkl_inhibit + "\r\n");
        Write_file("documents/a.txt", "ブレーキの点検。");
        Set_ini_key("LimitBind", "1");
        const pid_t wkl_child = fork();
        QVERIFY(wkl_child >= 0);
        if (wkl_child == 0) {
            const auto wkl_p_screen = Make_screen();
            Control<QPushButton>(wkl_p_screen.get(), 1112)->click();
            QTest::qWait(60000);
            _exit(0);  // the report never came
        }
        int wkl_status = 0;
        QCOMPARE(waitpid(wkl_child, &wkl_status, 0), wkl_child);
        QVERIFY(WIFEXITED(wkl_status));
        QCOMPARE(WEXITSTATUS(wkl_status), 2);
        // The log was flushed before the end: it holds the opening of the file whose line was refused.
        QVERIFY(Read_file("Log101.txt").find("DefInhibit.txt") != std::string::npos);
    }

    void aCompleteRunLeadsThroughTheSearchToTheScanView() {
        for (const auto& wkl_entry : fs::directory_iterator(fs::path(TAVRIK_SOURCE_DIR) / "samples")) {
            if (wkl_entry.path().extension() == ".txt") {
                fs::copy_file(wkl_entry.path(), fs::path("documents") / wkl_entry.path().filename());
            }
        }
        const auto wkl_p_screen = Make_screen();
        wkl_p_screen->show();
        QSignalSpy wkl_done(wkl_p_screen.get(), &CTavrikDlg::Request_done);
        Control<QPushButton>(wkl_p_screen.get(), 1112)->click();
        // While the run works the screen takes no input.
        QVERIFY(!wkl_p_screen->isEnabled());
        QVERIFY(wkl_done.wait(120000));
        QVERIFY(wkl_p_screen->isEnabled());
        QVERIFY(wkl_p_screen->Last_result().m_complete);
        QVERIFY(!Control<QPushButton>(wkl_p_screen.get(), 1102)->isHidden());

        // The two questions (the selected files, the bind limit 2) were asked on the GUI thread.
        QVERIFY(m_sw_boxes_on_gui_thread);
        QCOMPARE(m_boxes.size(), std::size_t{2});
        QVERIFY(m_boxes[0].m_text.find("選択されたFileが正しいかどうか") != std::string::npos);
        QVERIFY(m_boxes[1].m_text.find("文字列Bind頻度下限値が 1 でない為") != std::string::npos);
        QVERIFY(m_boxes[1].m_topmost);
        QCOMPARE(m_boxes[1].m_buttons, Dialog_buttons::kOk_cancel);

        for (const char* wkl_name : {"WordInputListA.txt", "WordBasisListA.txt", "WordExtListA.txt", "WordListOutA.txt",
                                     "WordYure.txt", "WordHistoryA.txt", "dictionaryV0001.dat"}) {
            QVERIFY2(fs::file_size(wkl_name) > 0, wkl_name);
        }
        // The screen shows the dictionary the run wrote; the progress lines are cleared.
        QCOMPARE(Control<QLineEdit>(wkl_p_screen.get(), 1000)->text(), QStringLiteral("dictionaryV0001.dat"));
        QVERIFY(wkl_p_screen->Progress_window().Texts_to_draw().empty());
        QVERIFY(wkl_p_screen->Progress_window().Timer_stopped());
        QVERIFY(wkl_p_screen->Host().Last_run() != nullptr);

        // On to the inquiry: the key's documents, the one it occurs in most in the scan view, as the desktop
        // opens it when no scan workbook is in the folder.
        Desktop_launcher wkl_desktop(
            [](const std::string&, const std::vector<std::string>&) { return true; });
        wkl_desktop.Set_stand_in(
            Make_desktop_stand_in(nullptr, [&] { return wkl_p_screen->Settings().m_sw_sjis_uni_in; }));
        const Scoped_platform wkl_desktop_platform(Platform{nullptr, nullptr, &wkl_desktop, nullptr});
        const std::size_t wkl_cnt_boxes = m_boxes.size();
        QStringList wkl_documents;
        std::vector<Scan_hit> wkl_hits;
        When_modal("dlg145", [&](QWidget* lk_p_search) {
            Control<QLineEdit>(lk_p_search, 1103)->setText(QString::fromUtf8("ブレーキ"));
            Control<QPushButton>(lk_p_search, 1112)->click();
            QCOMPARE(Control<QLineEdit>(lk_p_search, 1106)->text(), QStringLiteral("4"));
            When_modal("dlg147", [&](QWidget* lk_p_counts) {
                Line_list* const wkl_p_list = Control<Line_list>(lk_p_counts, 1129);
                for (int wkl_i = 0; wkl_i < wkl_p_list->count(); ++wkl_i) wkl_documents << wkl_p_list->Text(wkl_i);
                wkl_p_list->Select_row(0);
                Control<QPushButton>(lk_p_counts, 1130)->click();
                // The view is a window of the count screen, so that screen does not block it.
                if (auto* wkl_p_view = lk_p_counts->findChild<Scan_view*>()) wkl_hits = wkl_p_view->Hits();
                static_cast<QDialog*>(lk_p_counts)->accept();
            });
            Control<QPushButton>(lk_p_search, 1127)->click();
            // The join count typed here goes back to the main screen with 戻る.
            QLineEdit* const wkl_p_join = Control<QLineEdit>(lk_p_search, 1144);
            wkl_p_join->selectAll();
            QTest::keyClicks(wkl_p_join, QStringLiteral("2"));
            Control<QPushButton>(lk_p_search, 1)->click();
        });
        Control<QPushButton>(wkl_p_screen.get(), 1102)->click();
        QCOMPARE(m_boxes.size(), wkl_cnt_boxes);
        QVERIFY(!wkl_documents.isEmpty());
        QVERIFY2(wkl_documents.front().startsWith(QStringLiteral("(  ")) &&
                     wkl_documents.front().endsWith(QStringLiteral("brakes.txt")),
                 qPrintable(wkl_documents.join(u'|')));
        QCOMPARE(Read_file(kName_file_scan_data).substr(Read_file(kName_file_scan_data).find("\r\n")),
                 "\r\n0000\r\n" + Utf8_to_cp932("ブレーキ") + "\r\n");
        // Every occurrence the run counted in that document is in the view.
        QCOMPARE(QString::number(wkl_hits.size()), wkl_documents.front().mid(1, 4).trimmed());
        QCOMPARE(wkl_p_screen->Settings().m_limit_display_string_kugiri, 2);
    }
};

}  // namespace tavrik

QTEST_MAIN(tavrik::Screens_test)
#include "screens_test.moc"
