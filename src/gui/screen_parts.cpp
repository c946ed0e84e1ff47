/*
 * The helpers the screens share: code page 932 to and from Qt text, makers of named buttons, radio
 * buttons, edits and ★ help buttons, and file and folder pickers giving code page 932 paths. Also
 * integer reading from edits, the application icon, and a file row tying an edit and two buttons
 * to one file name. A conversion that cannot be exact shows a warning and returns false, leaving
 * the output untouched.
 */
#include "gui/screen_parts.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <optional>

#include "gui/help_dialog.h"
#include "platform/code_page.h"
#include "platform/platform.h"
#include "platform/warning_box.h"

namespace tavrik {
// The bytes go to UTF-8 first, which fromStdString then reads.
QString Text_of(const std::string& lk_cp932) { return QString::fromStdString(Cp932_to_utf8(lk_cp932)); }

bool Cp932_from_text(const QString& lk_text, std::string& lk_out_cp932) {
    const std::string wkl_utf8 = lk_text.toStdString();
    // Exact conversion: one character without a Shift-JIS form refuses the whole text rather than
    // replacing it.
    const std::optional<std::string> wkl_cp932 = Utf8_to_cp932_exact(wkl_utf8);
    if (!wkl_cp932) {
        Show_warning("Shift-JIS で表せない文字が含まれているため使えません: " + wkl_utf8);
        return false;
    }
    lk_out_cp932 = *wkl_cp932;
    return true;
}

QString Text_utf8(const char* lk_utf8) { return QString::fromUtf8(lk_utf8); }

QPushButton* Make_button(QWidget* lk_p_parent, int lk_no_control, const char* lk_caption_utf8) {
    auto* wkl_p_button = new QPushButton(Text_utf8(lk_caption_utf8), lk_p_parent);
    // A push button of a dialog would otherwise take Enter from the edits; only the default button may.
    wkl_p_button->setAutoDefault(false);
    return Name_control(wkl_p_button, lk_no_control);
}

QRadioButton* Make_radio(QWidget* lk_p_parent, int lk_no_control, const char* lk_caption_utf8) {
    return Name_control(new QRadioButton(Text_utf8(lk_caption_utf8), lk_p_parent), lk_no_control);
}

QLineEdit* Make_edit(QWidget* lk_p_parent, int lk_no_control, bool lk_sw_read_only) {
    auto* wkl_p_edit = new QLineEdit(lk_p_parent);
    wkl_p_edit->setReadOnly(lk_sw_read_only);
    return Name_control(wkl_p_edit, lk_no_control);
}

// A hidden widget keeps its place in the layout, so hiding or showing it does not move its
// neighbours.
void Keep_room_when_hidden(QWidget* lk_p_widget) {
    QSizePolicy wkl_policy = lk_p_widget->sizePolicy();
    wkl_policy.setRetainSizeWhenHidden(true);
    lk_p_widget->setSizePolicy(wkl_policy);
}

QPushButton* Make_star(QWidget* lk_p_parent, int lk_no_control, const char* lk_no_help,
                       const Help_list* lk_p_list) {
    QPushButton* wkl_p_star = Make_button(lk_p_parent, lk_no_control, "★");
    wkl_p_star->setToolTip(Text_utf8("項目説明"));
    // The star is as wide as its text plus 14 pixels, not a full button width.
    const int wkl_width = wkl_p_star->fontMetrics().horizontalAdvance(wkl_p_star->text()) + 14;
    wkl_p_star->setFixedWidth(wkl_width);
    // The help number is copied because the lambda outlives this call. With no help list the star
    // does nothing when clicked.
    const std::string wkl_no_help = lk_no_help;
    QObject::connect(wkl_p_star, &QPushButton::clicked, lk_p_parent, [lk_p_parent, wkl_no_help, lk_p_list] {
        if (lk_p_list != nullptr) Show_help(lk_p_parent, wkl_no_help, *lk_p_list);
    });
    return wkl_p_star;
}

// Turns label|patterns pairs into Qt's filter form. "データファイル|*.txt|すべてのファイル(*.*)|*.*||" gives
// "データファイル (*.txt);;すべてのファイル(*.*) (*)". Empty parts are skipped, so the closing || adds nothing,
// and a trailing label without patterns is dropped.
QString Qt_filter_of(const char* lk_filter_utf8) {
    const QStringList wkl_parts = Text_utf8(lk_filter_utf8).split(u'|', Qt::SkipEmptyParts);
    QStringList wkl_filters;
    for (qsizetype wkl_i = 0; wkl_i + 1 < wkl_parts.size(); wkl_i += 2) {
        QStringList wkl_patterns = wkl_parts[wkl_i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& wkl_pattern : wkl_patterns) {
            if (wkl_pattern == QStringLiteral("*.*")) wkl_pattern = QStringLiteral("*");
        }
        wkl_filters << wkl_parts[wkl_i] + QStringLiteral(" (") + wkl_patterns.join(u' ') + u')';
    }
    return wkl_filters.join(QStringLiteral(";;"));
}

bool Pick_existing_file(QWidget* lk_p_parent, const std::string& lk_name_initial_cp932,
                        const char* lk_filter_utf8, std::string& lk_out_cp932) {
    QFileDialog wkl_dialog(lk_p_parent, QString(), QDir::currentPath(), Qt_filter_of(lk_filter_utf8));
    wkl_dialog.setObjectName(QStringLiteral("file_picker"));
    wkl_dialog.setFileMode(QFileDialog::ExistingFile);
    wkl_dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!lk_name_initial_cp932.empty()) wkl_dialog.selectFile(Text_of(lk_name_initial_cp932));
    // Cancelling or choosing nothing returns false and leaves lk_out_cp932 as it was.
    if (wkl_dialog.exec() != QDialog::Accepted || wkl_dialog.selectedFiles().isEmpty()) return false;
    // The path is made absolute and cleaned of . and .. before it is converted.
    return Cp932_from_text(QDir::cleanPath(QFileInfo(wkl_dialog.selectedFiles().constFirst()).absoluteFilePath()),
                           lk_out_cp932);
}

bool Pick_folder(QWidget* lk_p_parent, std::string& lk_out_cp932) {
    QFileDialog wkl_dialog(lk_p_parent, QString(), QDir::currentPath());
    wkl_dialog.setObjectName(QStringLiteral("folder_picker"));
    wkl_dialog.setFileMode(QFileDialog::Directory);
    wkl_dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (wkl_dialog.exec() != QDialog::Accepted || wkl_dialog.selectedFiles().isEmpty()) return false;
    // Several chosen folders: the last one counts.
    return Cp932_from_text(QDir::cleanPath(QFileInfo(wkl_dialog.selectedFiles().constLast()).absoluteFilePath()),
                           lk_out_cp932);
}

bool Take_int_in_range(QLineEdit* lk_p_edit, int lk_low, int lk_high, int& lk_out) {
    bool wkl_sw_number = false;
    // Spaces around the number are trimmed. Empty text, a non-number or a value outside lk_low to
    // lk_high, both included, fails. For example " 7 " with 1 to 5 warns and returns to the edit
    // with its text selected.
    const int wkl_value = lk_p_edit->text().trimmed().toInt(&wkl_sw_number);
    if (wkl_sw_number && wkl_value >= lk_low && wkl_value <= lk_high) {
        lk_out = wkl_value;
        return true;
    }
    Show_warning(std::to_string(lk_low) + " から " + std::to_string(lk_high) + " までの整数を入力してください。");
    lk_p_edit->setFocus();
    lk_p_edit->selectAll();
    return false;
}

void Take_int(QLineEdit* lk_p_edit, int& lk_out) {
    bool wkl_sw_number = false;
    const int wkl_value = lk_p_edit->text().trimmed().toInt(&wkl_sw_number);
    // Text that is not a number leaves lk_out unchanged and gives no warning.
    if (wkl_sw_number) lk_out = wkl_value;
}

void Run_launcher_command(const std::string& lk_command_cp932) {
    Get_platform().m_p_launcher->Run_command(lk_command_cp932);
}

QIcon Make_app_icon() {
    // A 64-pixel icon: a rounded blue square with a bold white T centred on a transparent ground.
    QPixmap wkl_pixmap(64, 64);
    wkl_pixmap.fill(Qt::transparent);
    QPainter wkl_painter(&wkl_pixmap);
    wkl_painter.setRenderHint(QPainter::Antialiasing);
    wkl_painter.setBrush(QColor(0x2f, 0x5d, 0x8a));
    wkl_painter.setPen(Qt::NoPen);
    wkl_painter.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    QFont wkl_font = wkl_painter.font();
    wkl_font.setPixelSize(40);
    wkl_font.setBold(true);
    wkl_painter.setFont(wkl_font);
    wkl_painter.setPen(Qt::white);
    wkl_painter.drawText(QRectF(0, 0, 64, 64), Qt::AlignCenter, QStringLiteral("T"));
    return QIcon(wkl_pixmap);
}

}  // namespace tavrik

namespace tavrik {

File_row Make_file_row(QWidget* lk_p_parent, std::string& lk_name, int lk_no_edit, int lk_no_pick,
                       const char* lk_caption_pick, int lk_no_show, const char* lk_caption_show) {
    // The edit is read-only: only the pick button changes the name, and it updates lk_name and the
    // edit together.
    File_row wkl_row{Make_edit(lk_p_parent, lk_no_edit, true), Make_button(lk_p_parent, lk_no_pick, lk_caption_pick),
                     Make_button(lk_p_parent, lk_no_show, lk_caption_show), &lk_name};
    QLineEdit* const wkl_p_edit = wkl_row.m_p_edit;
    std::string* const wkl_p_name = &lk_name;
    // The lambdas hold lk_name's address, so that string must outlive the buttons.
    QObject::connect(wkl_row.m_p_pick, &QPushButton::clicked, lk_p_parent, [lk_p_parent, wkl_p_edit, wkl_p_name] {
        std::string wkl_picked;
        // Cancelling, or a path with a character outside Shift-JIS, leaves the name and the edit
        // as they were.
        if (!Pick_existing_file(lk_p_parent, "", "データファイル|*.txt|すべてのファイル(*.*)|*.*||", wkl_picked)) {
            return;
        }
        *wkl_p_name = wkl_picked;
        wkl_p_edit->setText(Text_of(wkl_picked));
    });
    // The name is read at each click, so the file chosen last is the one shown.
    QObject::connect(wkl_row.m_p_show, &QPushButton::clicked, lk_p_parent,
                     [wkl_p_name] { Run_launcher_command("start notepad.exe " + *wkl_p_name); });
    return wkl_row;
}

}  // namespace tavrik
