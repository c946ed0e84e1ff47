// The scan view: what the desktop program shows in the place of the scan workbooks ("START ScanWord.docm",
// "START ScanExcel.xlsm") when none lies in the current folder. Like the workbooks it reads only
// ScanExcelWordData.txt: the document, its sheet and the key. It shows the document's text with every
// occurrence of the key marked and one line per occurrence in its context.
#pragma once

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "app/document_scan.h"
#include "platform/launcher.h"

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace tavrik {

class Scan_view final : public QDialog {
    Q_OBJECT

public:
    // Characters of context on each side of an occurrence in the list.
    static constexpr int kContext = 30;

    // The view of lk_text, the text of the document lk_data names.
    Scan_view(const Scan_data& lk_data, const std::u16string& lk_text, QWidget* lk_p_parent = nullptr);

    const std::vector<Scan_hit>& Hits() const { return m_hits; }
    // The occurrence shown, or -1 when there is none.
    int Current_hit() const { return m_current; }
    // Selects occurrence lk_index in the text and the list and scrolls the text to it.
    void Go_to_hit(int lk_index);

private:
    std::u16string m_key;
    std::vector<Scan_hit> m_hits;
    int m_current = -1;
    QPlainTextEdit* m_p_text = nullptr;
    QListWidget* m_p_list = nullptr;
    QPushButton* m_p_previous = nullptr;
    QPushButton* m_p_next = nullptr;
};

// Reads the hand-over file and the document it names (a text document in lk_code_char_input) and shows
// the view as a window of its own, beside lk_p_parent and closed with it. A missing or damaged hand-over
// file, or a document that is gone or cannot be read, is a message and gives null.
Scan_view* Open_scan_view(QWidget* lk_p_parent, int lk_code_char_input);

// The desktop launcher's stand-in: the two scan workbooks open the scan view over the active screen (for
// the GUI thread only), every other workbook is lk_other's. lk_code_char_input gives the input code of
// the main screen when the view opens.
Launcher::Stand_in Make_desktop_stand_in(Launcher::Stand_in lk_other,
                                         std::function<int()> lk_code_char_input);

}  // namespace tavrik
