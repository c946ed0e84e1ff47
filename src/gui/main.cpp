#include <QApplication>

#include <csignal>

#include "gui/tavrik_dlg.h"
#include "platform/launcher.h"
#include "platform/platform.h"
#include "report/stand_in.h"

int main(int argc, char** argv) {
    // A file-size limit then fails the write, which is reported naming the file, instead of killing the run.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication wkl_app(argc, argv);
    tavrik::Desktop_launcher wkl_launcher;
    // The manual (説明書) and the workbooks a run launches: Tavrik's own when none is in the folder.
    wkl_launcher.Set_stand_in(tavrik::Make_workbook_stand_in());
    const tavrik::Scoped_platform wkl_platform(tavrik::Platform{nullptr, nullptr, &wkl_launcher, nullptr});
    tavrik::CTavrikDlg wkl_screen;
    wkl_screen.Set_workbook_stand_in(tavrik::Make_workbook_stand_in());
    wkl_screen.exec();
    return 0;
}
