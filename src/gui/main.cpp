#include <QApplication>

#include "gui/tavrik_dlg.h"
#include "platform/launcher.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    QApplication wkl_app(argc, argv);
    tavrik::Desktop_launcher wkl_launcher;
    const tavrik::Scoped_platform wkl_platform(tavrik::Platform{nullptr, nullptr, &wkl_launcher, nullptr});
    tavrik::CTavrikDlg wkl_screen;
    // The result workbook's stand-in is set here once it exists; until then a missing workbook only opens
    // nothing.
    wkl_screen.exec();
    return 0;
}
