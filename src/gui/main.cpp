#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <csignal>
#include <iostream>

#include "gui/scan_view.h"
#include "gui/tavrik_dlg.h"
#include "platform/folder_lock.h"
#include "platform/launcher.h"
#include "platform/platform.h"
#include "report/stand_in.h"

int main(int argc, char** argv) {
    // A file-size limit then fails the write, which is reported naming the file, instead of killing the run.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication wkl_app(argc, argv);
    // The program writes the folder's logs, lists, dictionary and ini.ini from start to end, so it holds the
    // folder as a run of the command does; a second program or run in the same folder is turned away.
    const tavrik::Folder_lock wkl_lock;
    if (!wkl_lock.Is_held()) {
        std::cerr << "tavrik-gui: " << wkl_lock.Reason() << std::endl;
        QMessageBox::warning(nullptr, QStringLiteral("Tavrik"),
                             QString::fromUtf8("このフォルダでは処理を始められません。\n\n") +
                                 QString::fromStdString(wkl_lock.Reason()));
        return 1;
    }
    tavrik::Desktop_launcher wkl_launcher;
    const tavrik::Scoped_platform wkl_platform(tavrik::Platform{nullptr, nullptr, &wkl_launcher, nullptr});
    tavrik::CTavrikDlg wkl_screen;
    wkl_screen.Set_workbook_stand_in(tavrik::Make_workbook_stand_in());
    // Tavrik's own stand-ins when no workbook is in the folder: the manual (説明書), and the scan view for
    // the scan workbooks, which reads text documents in the main screen's input code.
    wkl_launcher.Set_stand_in(tavrik::Make_desktop_stand_in(
        tavrik::Make_workbook_stand_in(), [&wkl_screen] { return wkl_screen.Settings().m_sw_sjis_uni_in; }));
    wkl_screen.exec();
    return 0;
}
