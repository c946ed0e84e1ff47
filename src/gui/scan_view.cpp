/*
 * Builds a window with one document's text, each occurrence of a key highlighted, a list of the
 * occurrences in context, and previous and next buttons. The constructor finds the hits once,
 * marks them all and fills the list. Go_to_hit then keeps m_current, the list row, the text
 * selection and the buttons in step. Open_scan_view reads the hand-over data and text before
 * building the window. Make_desktop_stand_in sends only the two scan workbooks to it.
 */
#include "gui/scan_view.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStringList>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "app/inquiry.h"
#include "foundation/format.h"
#include "foundation/text_helpers.h"
#include "gui/screen_parts.h"
#include "platform/code_page.h"

namespace tavrik {
namespace {

// The u16string's code units are taken directly as QChars, since both are UTF-16 and the length is
// given.
QString Text_utf16(std::u16string_view lk_text) {
    return QString(reinterpret_cast<const QChar*>(lk_text.data()), static_cast<qsizetype>(lk_text.size()));
}

QLabel* Make_value(QWidget* lk_p_parent, const QString& lk_text, const char* lk_name) {
    auto* wkl_p_label = new QLabel(lk_text, lk_p_parent);
    // A name or key is shown as it is, never as markup.
    wkl_p_label->setTextFormat(Qt::PlainText);
    wkl_p_label->setObjectName(QString::fromUtf8(lk_name));
    // The value can be selected with the mouse for copying, but not edited.
    wkl_p_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return wkl_p_label;
}

QPushButton* Make_named_button(QWidget* lk_p_parent, const char* lk_caption_utf8, const char* lk_name) {
    auto* wkl_p_button = new QPushButton(Text_utf8(lk_caption_utf8), lk_p_parent);
    wkl_p_button->setObjectName(QString::fromUtf8(lk_name));
    // Not auto-default, so none of these buttons becomes the default through focus and takes
    // Enter.
    wkl_p_button->setAutoDefault(false);
    return wkl_p_button;
}

}  // namespace

Scan_view::Scan_view(const Scan_data& lk_data, const std::u16string& lk_text, QWidget* lk_p_parent)
    : QDialog(lk_p_parent, Qt::Window), m_key(Key_for_scan(To_wide(lk_data.m_key))) {
    setObjectName(QStringLiteral("scan_view"));
    m_hits = Find_key_in_context(lk_text, m_key, kContext);
    QString wkl_name = Text_of(lk_data.m_name_file);
    // Only a positive sheet number is added to the name; sheet 2 adds "  Sheet ( 2 )".
    if (lk_data.m_no_sheet > 0)
        wkl_name += QString::fromStdString(Format("  Sheet ( %d )", lk_data.m_no_sheet));
    setWindowTitle(Text_utf8("文章スキャン : ") + wkl_name);

    auto* wkl_p_layout = new QVBoxLayout(this);
    auto* wkl_p_grid = new QGridLayout;
    wkl_p_layout->addLayout(wkl_p_grid);
    // Column 1, the values, takes all spare width, and the captions keep their own.
    wkl_p_grid->setColumnStretch(1, 1);
    const std::pair<const char*, QLabel*> wkl_rows[] = {
        {"文章ファイル :", Make_value(this, wkl_name, "scan_document")},
        {"検索Key :", Make_value(this, Text_utf16(m_key), "scan_key")},
        {"件数 :", Make_value(this, QString::number(m_hits.size()), "scan_count")}};
    int wkl_line = 0;
    for (const auto& [wkl_caption, wkl_p_value] : wkl_rows) {
        wkl_p_grid->addWidget(new QLabel(Text_utf8(wkl_caption), this), wkl_line, 0);
        wkl_p_grid->addWidget(wkl_p_value, wkl_line, 1);
        ++wkl_line;
    }

    m_p_text = new QPlainTextEdit(this);
    m_p_text->setObjectName(QStringLiteral("scan_text"));
    m_p_text->setReadOnly(true);
    m_p_text->setPlainText(Text_utf16(lk_text));
    // Every occurrence marked once; the one shown is the selection on top of its mark.
    QList<QTextEdit::ExtraSelection> wkl_marks;
    wkl_marks.reserve(static_cast<qsizetype>(m_hits.size()));
    QTextCharFormat wkl_mark;
    wkl_mark.setBackground(QColor(0xff, 0xe8, 0x6b));
    for (const Scan_hit& wkl_hit : m_hits) {
        QTextCursor wkl_cursor(m_p_text->document());
        // The cursor is anchored at the hit and moved with KeepAnchor, so it spans the key's
        // length; Go_to_hit selects the same span again.
        wkl_cursor.setPosition(static_cast<int>(wkl_hit.m_position));
        wkl_cursor.setPosition(static_cast<int>(wkl_hit.m_position + m_key.size()), QTextCursor::KeepAnchor);
        wkl_marks.append(QTextEdit::ExtraSelection{wkl_cursor, wkl_mark});
    }
    m_p_text->setExtraSelections(wkl_marks);

    m_p_list = new QListWidget(this);
    m_p_list->setObjectName(QStringLiteral("scan_hits"));
    // A fixed-pitch font gives every character the same width on each line, and uniform item sizes
    // spare the list from measuring every row.
    m_p_list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_p_list->setUniformItemSizes(true);
    QStringList wkl_lines;
    wkl_lines.reserve(static_cast<qsizetype>(m_hits.size()));
    for (const Scan_hit& wkl_hit : m_hits) wkl_lines << QString::fromStdString(Line_of_hit(wkl_hit, m_key));
    m_p_list->addItems(wkl_lines);

    auto* wkl_p_splitter = new QSplitter(Qt::Vertical, this);
    wkl_p_splitter->addWidget(m_p_text);
    wkl_p_splitter->addWidget(m_p_list);
    // The text gets three fifths of the spare height and the list two fifths.
    wkl_p_splitter->setStretchFactor(0, 3);
    wkl_p_splitter->setStretchFactor(1, 2);
    wkl_p_layout->addWidget(wkl_p_splitter, 1);

    m_p_previous = Make_named_button(this, "前へ", "scan_previous");
    m_p_next = Make_named_button(this, "次へ", "scan_next");
    QPushButton* wkl_p_close = Make_named_button(this, "閉じる", "scan_close");
    auto* wkl_p_buttons = new QHBoxLayout;
    wkl_p_buttons->addWidget(m_p_previous);
    wkl_p_buttons->addWidget(m_p_next);
    wkl_p_buttons->addStretch(1);
    wkl_p_buttons->addWidget(wkl_p_close);
    wkl_p_layout->addLayout(wkl_p_buttons);

    // A row change in the list moves to that hit. Go_to_hit blocks the list's signals while it
    // sets the row itself, so the call does not come back around.
    connect(m_p_list, &QListWidget::currentRowChanged, this, &Scan_view::Go_to_hit);
    connect(m_p_previous, &QPushButton::clicked, this, [this] { Go_to_hit(m_current - 1); });
    connect(m_p_next, &QPushButton::clicked, this, [this] { Go_to_hit(m_current + 1); });
    connect(wkl_p_close, &QPushButton::clicked, this, &QDialog::close);
    resize(900, 640);
    // With no hits this only disables both buttons, and m_current stays -1.
    Go_to_hit(0);
}

void Scan_view::Go_to_hit(int lk_index) {
    const int wkl_cnt = static_cast<int>(m_hits.size());
    if (wkl_cnt == 0) {
        m_p_previous->setEnabled(false);
        m_p_next->setEnabled(false);
        return;
    }
    // An index out of range is pulled to the nearest end: 5 with three hits becomes 2, and -1
    // becomes 0.
    m_current = std::clamp(lk_index, 0, wkl_cnt - 1);
    {
        const QSignalBlocker wkl_blocker(m_p_list);
        m_p_list->setCurrentRow(m_current);
    }
    const Scan_hit& wkl_hit = m_hits[static_cast<std::size_t>(m_current)];
    QTextCursor wkl_cursor(m_p_text->document());
    wkl_cursor.setPosition(static_cast<int>(wkl_hit.m_position));
    wkl_cursor.setPosition(static_cast<int>(wkl_hit.m_position + m_key.size()), QTextCursor::KeepAnchor);
    // The selection, drawn over the hit's mark, shows which occurrence is current, and
    // centerCursor scrolls it to the middle.
    m_p_text->setTextCursor(wkl_cursor);
    m_p_text->centerCursor();
    m_p_previous->setEnabled(m_current > 0);
    m_p_next->setEnabled(m_current + 1 < wkl_cnt);
}

Scan_view* Open_scan_view(QWidget* lk_p_parent, int lk_code_char_input) {
    Scan_data wkl_data;
    if (!Read_scan_data(wkl_data)) return nullptr;
    std::u16string wkl_text;
    if (!Read_scan_text(wkl_data.m_name_file, wkl_data.m_no_sheet, lk_code_char_input, wkl_text))
        return nullptr;
    auto* wkl_p_view = new Scan_view(wkl_data, wkl_text, lk_p_parent);
    // Deleted on close, so each call makes a fresh window.
    wkl_p_view->setAttribute(Qt::WA_DeleteOnClose);
    wkl_p_view->show();
    wkl_p_view->raise();
    wkl_p_view->activateWindow();
    return wkl_p_view;
}

Launcher::Stand_in Make_desktop_stand_in(Launcher::Stand_in lk_other,
                                         std::function<int()> lk_code_char_input) {
    return [lk_other = std::move(lk_other), lk_code_char_input = std::move(lk_code_char_input)](
               const std::string& lk_workbook) -> std::string {
        const bool wkl_sw_scan =
            lk_workbook == kName_workbook_scan_word || lk_workbook == kName_workbook_scan_excel;
        if (!wkl_sw_scan) return lk_other ? lk_other(lk_workbook) : std::string();
        // A window can only be made on the GUI thread; the runs, on their own thread, never scan.
        if (QThread::currentThread() != qApp->thread()) return {};
        // A window of the modal screen that asked for it, so that screen does not block it.
        QWidget* wkl_p_parent = QApplication::activeModalWidget();
        // With no modal widget, the active window becomes the parent; it may also be null.
        if (wkl_p_parent == nullptr) wkl_p_parent = QApplication::activeWindow();
        Open_scan_view(wkl_p_parent, lk_code_char_input());
        return {};
    };
}

}  // namespace tavrik
