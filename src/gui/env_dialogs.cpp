/*
 * Two settings dialogs built in code with Qt layouts. Each keeps its own copies of the settings:
 * Copy_in loads them from Main_settings, Init_dialog pushes them into the widgets and checks that
 * every switch is 1 or 2, the radio handlers and Take_controls write user changes back, and
 * Copy_out returns them. OK runs through the overridden accept, so the dialog closes only when
 * every number field is in range. CenvDialog2 also hides the file widgets of a check whose switch
 * is OFF.
 */
#include "gui/env_dialogs.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/error_report.h"
#include "platform/code_page.h"

namespace tavrik {
namespace {

// The label gets the dialog as parent, so Qt deletes it with the dialog; the caption is given as
// UTF-8.
QLabel* Make_label(QWidget* lk_p_parent, const char* lk_text_utf8) {
    return new QLabel(Text_utf8(lk_text_utf8), lk_p_parent);
}

// An ON/OFF pair with its own exclusive group, so pairs on one screen do not exclude each other.
void Make_switch(QWidget* lk_p_parent, int lk_no_on, int lk_no_off, QRadioButton* (&lk_out)[2],
                 QHBoxLayout* lk_p_row) {
    // Index 0 is always ON and 1 OFF, matching Check_switch, which checks lk_out[lk_sw - 1] for
    // switch value 1 or 2.
    lk_out[0] = Make_radio(lk_p_parent, lk_no_on, "ON");
    lk_out[1] = Make_radio(lk_p_parent, lk_no_off, "OFF");
    auto* wkl_p_group = new QButtonGroup(lk_p_parent);
    wkl_p_group->addButton(lk_out[0]);
    wkl_p_group->addButton(lk_out[1]);
    lk_p_row->addWidget(lk_out[0]);
    lk_p_row->addWidget(lk_out[1]);
}

// The row has no parent; it is owned by whatever layout it is added to with addLayout.
QHBoxLayout* Make_row(std::initializer_list<QWidget*> lk_widgets) {
    auto* wkl_p_row = new QHBoxLayout;
    for (QWidget* wkl_p_widget : lk_widgets) wkl_p_row->addWidget(wkl_p_widget);
    return wkl_p_row;
}

// OK and Cancel at the bottom right, as ids 1 and 2.
void Add_ok_cancel(QDialog* lk_p_dialog, QVBoxLayout* lk_p_layout) {
    auto* wkl_p_ok = Make_button(lk_p_dialog, 1, "OK");
    auto* wkl_p_cancel = Make_button(lk_p_dialog, 2, "キャンセル");
    // As default button, OK answers the Enter key.
    wkl_p_ok->setDefault(true);
    // The pointer to the virtual QDialog::accept dispatches to the dialog's own override, so OK
    // goes through Take_controls and stays open on a bad number.
    QObject::connect(wkl_p_ok, &QPushButton::clicked, lk_p_dialog, &QDialog::accept);
    QObject::connect(wkl_p_cancel, &QPushButton::clicked, lk_p_dialog, &QDialog::reject);
    auto* wkl_p_row = new QHBoxLayout;
    // The stretch pushes both buttons to the right edge.
    wkl_p_row->addStretch(1);
    wkl_p_row->addWidget(wkl_p_ok);
    wkl_p_row->addWidget(wkl_p_cancel);
    lk_p_layout->addLayout(wkl_p_row);
}

void Check_switch(int lk_sw, QRadioButton* const (&lk_radios)[2], const char* lk_function, const char* lk_message,
                  const char* lk_name) {
    // Only 1 (ON, first button) and 2 (OFF, second button) are allowed; any other value ends the
    // program before it could index outside the pair. Value 2 checks lk_radios[1].
    if (lk_sw != 1 && lk_sw != 2) {
        Report_end(Form_named_int(Report_site(lk_function), Utf8_to_cp932(lk_message), lk_name, lk_sw));
    }
    lk_radios[lk_sw - 1]->setChecked(true);
}

}  // namespace

CenvDialog::CenvDialog(const Help_list* lk_p_help_list, QWidget* lk_p_parent) : QDialog(lk_p_parent) {
    setObjectName(QStringLiteral("dlg135"));
    setWindowTitle(Text_utf8("Bind処理　設定 Sub1　画面 Ver04"));
    auto* wkl_p_layout = new QVBoxLayout(this);
    auto* wkl_p_grid = new QGridLayout;
    wkl_p_layout->addLayout(wkl_p_grid);
    // Column 2 holds the file name fields and takes all spare width; columns 0 and 1 are number
    // and caption, 4 and 5 the two file buttons, 6 the group number.
    wkl_p_grid->setColumnStretch(2, 1);

    // Row 0 carries only the Make_star widgets over the button columns and the heading over the
    // group column.
    wkl_p_grid->addLayout(Make_row({Make_star(this, 1048, "16", lk_p_help_list)}), 0, 4, Qt::AlignCenter);
    wkl_p_grid->addLayout(Make_row({Make_star(this, 1053, "18", lk_p_help_list)}), 0, 5, Qt::AlignCenter);
    wkl_p_grid->addLayout(Make_row({Make_label(this, "<<Bind 処理順番>>"), Make_star(this, 1052, "17", lk_p_help_list)}),
                          0, 6);

    // One line of the file table: its caption, the member string it edits, and the numbers and
    // captions handed to Make_file_row, Make_star and Make_edit.
    struct Row_spec {
        const char* m_caption;
        std::string* m_p_name;
        int m_no_edit, m_no_star;
        const char* m_no_help;
        int m_no_pick;
        const char* m_caption_pick;
        int m_no_show;
        const char* m_caption_show;
        int m_no_group;
    };
    // The five entries give grid rows 1 to 5 in this order, and m_rows and m_p_groups use the same
    // index 0 to 4.
    const Row_spec wkl_specs[5] = {
        {"区切文字定義  ファイル名   :    ", &m_name_file_kugiri, 1041, 1042, "15", 1047, "ファイル選択1", 1089,
         "内容確認1", 1072},
        {"平仮名文字定義 ファイル 名 :", &m_name_file_hiragana, 1043, 1054, "19", 1013, "ファイル選択2", 1090,
         "内容確認2", 1074},
        {"片仮名文字定義 ファイル名  :", &m_name_file_katakana, 1044, 1055, "20", 1049, "ファイル選択3", 1091,
         "内容確認3", 1075},
        {"英字文字定義 ファイル名   :", &m_name_file_eiji, 1045, 1056, "21", 1050, "ファイル選択4", 1092, "内容確認4",
         1076},
        {"数字文字定義 ファイル名 :", &m_name_file_suji, 1046, 1057, "22", 1051, "ファイル選択5", 1093, "内容確認5",
         1077},
    };
    for (int wkl_i = 0; wkl_i < 5; ++wkl_i) {
        const Row_spec& wkl_spec = wkl_specs[wkl_i];
        // Init_dialog reads the file name back through the row's m_p_name.
        m_rows[wkl_i] = Make_file_row(this, *wkl_spec.m_p_name, wkl_spec.m_no_edit, wkl_spec.m_no_pick,
                                      wkl_spec.m_caption_pick, wkl_spec.m_no_show, wkl_spec.m_caption_show);
        const int wkl_line = wkl_i + 1;
        wkl_p_grid->addWidget(new QLabel(QStringLiteral("(%1)").arg(wkl_line), this), wkl_line, 0);
        wkl_p_grid->addWidget(Make_label(this, wkl_spec.m_caption), wkl_line, 1);
        m_rows[wkl_i].m_p_edit->setMinimumWidth(320);
        // The edit and its ★ share one cell spanning columns 2 and 3.
        wkl_p_grid->addLayout(Make_row({m_rows[wkl_i].m_p_edit, Make_star(this, wkl_spec.m_no_star, wkl_spec.m_no_help,
                                                                          lk_p_help_list)}),
                              wkl_line, 2, 1, 2);
        wkl_p_grid->addWidget(m_rows[wkl_i].m_p_pick, wkl_line, 4);
        wkl_p_grid->addWidget(m_rows[wkl_i].m_p_show, wkl_line, 5);
        m_p_groups[wkl_i] = Make_edit(this, wkl_spec.m_no_group);
        wkl_p_grid->addWidget(m_p_groups[wkl_i], wkl_line, 6);
    }
    // Row 6 has no file, only the group number at index 5; its caption spans columns 1 to 5.
    wkl_p_grid->addWidget(new QLabel(QStringLiteral("(6)"), this), 6, 0);
    wkl_p_grid->addWidget(Make_label(this, "上記以外文字(漢字)  :"), 6, 1, 1, 5);
    m_p_groups[5] = Make_edit(this, 1078);
    wkl_p_grid->addWidget(m_p_groups[5], 6, 6);
    // The same width cap and live check apply to all six group fields.
    for (QLineEdit* wkl_p_group : m_p_groups) {
        wkl_p_group->setMaximumWidth(80);
        // Every change is taken at once, with the range check; an empty field is still being typed.
        connect(wkl_p_group, &QLineEdit::textEdited, this, [this](const QString& lk_text) {
            // textEdited fires only for user typing, not for the setText calls in Init_dialog, so
            // loading the dialog does not run the range check.
            if (!lk_text.trimmed().isEmpty()) Take_controls();
        });
    }

    m_p_full = Make_radio(this, 1066, "全表示");
    m_p_reduced = Make_radio(this, 1067, "縮小表示");
    // The radios write 1 or 2 straight into m_f_sw_full_print; Copy_out passes that value on
    // without further checks.
    connect(m_p_full, &QRadioButton::clicked, this, [this] { m_f_sw_full_print = 1; });
    connect(m_p_reduced, &QRadioButton::clicked, this, [this] { m_f_sw_full_print = 2; });
    auto* wkl_p_display = Make_row({Make_label(this, "結果表示 :"), m_p_full, m_p_reduced,
                                    Make_star(this, 1058, "23", lk_p_help_list)});
    wkl_p_display->addStretch(1);
    // The display row spans columns 1 to 6 beneath the table, with its example line on row 8.
    wkl_p_grid->addLayout(wkl_p_display, 7, 1, 1, 6);
    wkl_p_grid->addWidget(Make_label(this, "Ex. アイスの語の時アイスの他にアイとイスも表示するかの指定"), 8, 1, 1, 6);
    Add_ok_cancel(this, wkl_p_layout);
}

// Copy_in fills only the members; the widgets show them after Init_dialog.
void CenvDialog::Copy_in(const Main_settings& lk_settings) {
    const Settings_texts& wkl_texts = lk_settings.m_texts;
    m_name_file_kugiri = wkl_texts.m_name_file_kugiri;
    m_name_file_hiragana = wkl_texts.m_name_file_hiragana;
    m_name_file_katakana = wkl_texts.m_name_file_katakana;
    m_name_file_eiji = wkl_texts.m_name_file_eiji;
    m_name_file_suji = wkl_texts.m_name_file_suji;
    m_no_group_kugiri = lk_settings.m_no_group_kugiri;
    m_no_group_hiragana = lk_settings.m_no_group_hiragana;
    m_no_group_katakana = lk_settings.m_no_group_katakana;
    m_no_group_eiji = lk_settings.m_no_group_eiji;
    m_no_group_suji = lk_settings.m_no_group_suji;
    m_no_group_kanji = lk_settings.m_no_group_kanji;
    m_f_sw_full_print = lk_settings.m_sw_full_print;
}

// Mirror of Copy_in: the same twelve values go back to the same fields.
void CenvDialog::Copy_out(Main_settings& lk_settings) const {
    Settings_texts& wkl_texts = lk_settings.m_texts;
    wkl_texts.m_name_file_kugiri = m_name_file_kugiri;
    wkl_texts.m_name_file_hiragana = m_name_file_hiragana;
    wkl_texts.m_name_file_katakana = m_name_file_katakana;
    wkl_texts.m_name_file_eiji = m_name_file_eiji;
    wkl_texts.m_name_file_suji = m_name_file_suji;
    lk_settings.m_no_group_kugiri = m_no_group_kugiri;
    lk_settings.m_no_group_hiragana = m_no_group_hiragana;
    lk_settings.m_no_group_katakana = m_no_group_katakana;
    lk_settings.m_no_group_eiji = m_no_group_eiji;
    lk_settings.m_no_group_suji = m_no_group_suji;
    lk_settings.m_no_group_kanji = m_no_group_kanji;
    lk_settings.m_sw_full_print = m_f_sw_full_print;
}

void CenvDialog::Init_dialog() {
    QRadioButton* const wkl_radios[2] = {m_p_full, m_p_reduced};
    // The switch is checked first, so a value other than 1 or 2 ends the program before any field
    // is filled.
    Check_switch(m_f_sw_full_print, wkl_radios, "CenvDialog::OnInitDialog", "  m_f_sw_full_print error　 ",
                 "m_f_sw_full_print");
    for (const File_row& wkl_row : m_rows) wkl_row.m_p_edit->setText(Text_of(*wkl_row.m_p_name));
    // Order matches m_p_groups: the five file rows first, kanji last at index 5.
    const int* const wkl_groups[6] = {&m_no_group_kugiri, &m_no_group_hiragana, &m_no_group_katakana,
                                      &m_no_group_eiji,   &m_no_group_suji,     &m_no_group_kanji};
    for (int wkl_i = 0; wkl_i < 6; ++wkl_i) m_p_groups[wkl_i]->setText(QString::number(*wkl_groups[wkl_i]));
}

bool CenvDialog::Take_controls() {
    int* const wkl_groups[6] = {&m_no_group_kugiri, &m_no_group_hiragana, &m_no_group_katakana,
                                &m_no_group_eiji,   &m_no_group_suji,     &m_no_group_kanji};
    for (int wkl_i = 0; wkl_i < 6; ++wkl_i) {
        // Stops at the first field outside 0 to 7 and returns false; fields before it have already
        // been stored in their members.
        if (!Take_int_in_range(m_p_groups[wkl_i], 0, 7, *wkl_groups[wkl_i])) return false;
    }
    return true;
}

void CenvDialog::accept() {
    // On false the dialog stays open with the user's text left in place.
    if (Take_controls()) QDialog::accept();
}

CenvDialog2::CenvDialog2(const Help_list* lk_p_help_list, QWidget* lk_p_parent) : QDialog(lk_p_parent) {
    setObjectName(QStringLiteral("dlg137"));
    setWindowTitle(Text_utf8("Bind処理　設定 Sub2　画面 Ver04"));
    auto* wkl_p_layout = new QVBoxLayout(this);
    auto* wkl_p_grid = new QGridLayout;
    wkl_p_layout->addLayout(wkl_p_grid);
    // Columns: 0 number, 1 caption, 2 file field or number with its ★, 3 the file buttons, 4 the
    // ON/OFF pair; column 2 takes the spare width.
    wkl_p_grid->setColumnStretch(2, 1);

    m_row_inhibit = Make_file_row(this, m_name_file_inhibit, 1068, 1069, "ファイル選択", 1090, "内容確認1");
    m_row_err_com = Make_file_row(this, m_file_data_err_com, 1081, 1082, "ファイル選択", 1091, "内容確認2");
    m_row_err_uniq = Make_file_row(this, m_file_data_err_uniq, 1083, 1084, "ファイル選択", 1092, "内容確認3");
    QWidget* const wkl_p_star_inhibit = Make_star(this, 1059, "24", lk_p_help_list);
    QWidget* const wkl_p_star_pick = Make_star(this, 1060, "25", lk_p_help_list);
    QWidget* const wkl_p_star_show = Make_star(this, 1062, "27", lk_p_help_list);
    QWidget* const wkl_p_star_err_com = Make_star(this, 1064, "29", lk_p_help_list);
    QWidget* const wkl_p_star_err_uniq = Make_star(this, 1065, "30", lk_p_help_list);

    // Row by row: number, caption, the file or value, its ★, then the switch.
    int wkl_line = 0;
    // The lambdas capture wkl_line by reference, so each places its widgets on whatever row the
    // counter holds at the call; every row must be finished before ++wkl_line.
    const auto Add_caption = [&](const char* lk_no, const char* lk_caption) {
        wkl_p_grid->addWidget(new QLabel(Text_utf8(lk_no), this), wkl_line, 0);
        wkl_p_grid->addWidget(Make_label(this, lk_caption), wkl_line, 1);
    };
    const auto Add_file = [&](const File_row& lk_row, QWidget* lk_p_star, QWidget* lk_p_star_pick,
                              QWidget* lk_p_star_show) {
        lk_row.m_p_edit->setMinimumWidth(320);
        wkl_p_grid->addLayout(Make_row({lk_row.m_p_edit, lk_p_star}), wkl_line, 2);
        QHBoxLayout* const wkl_p_buttons = Make_row({lk_row.m_p_pick});
        // The pick and show ★ are optional; only the first file row gets them.
        if (lk_p_star_pick != nullptr) wkl_p_buttons->addWidget(lk_p_star_pick);
        wkl_p_buttons->addWidget(lk_row.m_p_show);
        if (lk_p_star_show != nullptr) wkl_p_buttons->addWidget(lk_p_star_show);
        wkl_p_grid->addLayout(wkl_p_buttons, wkl_line, 3);
    };
    const auto Add_switch = [&](int lk_index, int lk_no_on, int lk_no_off, QWidget* lk_p_star) {
        auto* wkl_p_row = new QHBoxLayout;
        // m_p_switches[lk_index] receives the pair, ON at 0 and OFF at 1.
        Make_switch(this, lk_no_on, lk_no_off, m_p_switches[lk_index], wkl_p_row);
        if (lk_p_star != nullptr) wkl_p_row->addWidget(lk_p_star);
        wkl_p_row->addStretch(1);
        wkl_p_grid->addLayout(wkl_p_row, wkl_line, 4);
    };

    // Switch indexes used below: 0 inhibit, 1 omit_NL, 2 err_com, 3 err_uniq, 4 kugiri_string;
    // Init_dialog and the click handlers rely on this order.
    Add_caption("(1)", "先頭/後尾禁止文字列  ファイル 名:");
    Add_file(m_row_inhibit, wkl_p_star_inhibit, wkl_p_star_pick, wkl_p_star_show);
    Add_switch(0, 1070, 1071, Make_star(this, 1061, "26", lk_p_help_list));
    ++wkl_line;
    Add_caption("(2)", "改行文字/TAB/Space Omit  SW :");
    Add_switch(1, 1079, 1080, Make_star(this, 1063, "28", lk_p_help_list));
    ++wkl_line;
    Add_caption("(3)", "文字列　共通　校正Check :");
    Add_file(m_row_err_com, wkl_p_star_err_com, nullptr, nullptr);
    Add_switch(2, 1086, 1087, nullptr);
    ++wkl_line;
    Add_caption("(4)", "文字列　独特　校正Check :");
    Add_file(m_row_err_uniq, wkl_p_star_err_uniq, nullptr, nullptr);
    Add_switch(3, 1026, 1085, nullptr);
    ++wkl_line;
    Add_caption("(5)", "区切り文字間　文字列作成SW :");
    Add_switch(4, 1088, 1089, Make_star(this, 1066, "31", lk_p_help_list));
    ++wkl_line;
    Add_caption("(6)", "ゆれ判定　上限値  :");
    // Rows 6 and 7 have no switch; their numbers are checked by Take_controls.
    m_p_yure_upper = Make_edit(this, 1100);
    m_p_yure_upper->setMaximumWidth(80);
    auto* wkl_p_upper = Make_row({m_p_yure_upper, Make_star(this, 1067, "33", lk_p_help_list)});
    wkl_p_upper->addStretch(1);
    wkl_p_grid->addLayout(wkl_p_upper, wkl_line, 2);
    ++wkl_line;
    Add_caption("(7)", "ゆれ判定　対象文字列長さ下限値 :");
    m_p_yure_lower = Make_edit(this, 1101);
    m_p_yure_lower->setMaximumWidth(80);
    auto* wkl_p_lower = Make_row({m_p_yure_lower, Make_star(this, 1072, "34", lk_p_help_list)});
    wkl_p_lower->addStretch(1);
    wkl_p_grid->addLayout(wkl_p_lower, wkl_line, 2);

    // Each group lists every widget that Display_group shows or hides with its switch: six for the
    // inhibit file, including both button ★, four for each check file.
    m_p_group_inhibit[0] = m_row_inhibit.m_p_edit;
    m_p_group_inhibit[1] = m_row_inhibit.m_p_pick;
    m_p_group_inhibit[2] = m_row_inhibit.m_p_show;
    m_p_group_inhibit[3] = wkl_p_star_inhibit;
    m_p_group_inhibit[4] = wkl_p_star_pick;
    m_p_group_inhibit[5] = wkl_p_star_show;
    m_p_group_err_com[0] = m_row_err_com.m_p_edit;
    m_p_group_err_com[1] = m_row_err_com.m_p_pick;
    m_p_group_err_com[2] = m_row_err_com.m_p_show;
    m_p_group_err_com[3] = wkl_p_star_err_com;
    m_p_group_err_uniq[0] = m_row_err_uniq.m_p_edit;
    m_p_group_err_uniq[1] = m_row_err_uniq.m_p_pick;
    m_p_group_err_uniq[2] = m_row_err_uniq.m_p_show;
    m_p_group_err_uniq[3] = wkl_p_star_err_uniq;
    // A hidden group keeps its column width, so the switches stay where they were.
    for (QWidget* wkl_p_widget : {m_p_group_inhibit[0], m_p_group_inhibit[1], m_p_group_inhibit[2],
                                  m_p_group_inhibit[3], m_p_group_inhibit[4], m_p_group_inhibit[5],
                                  m_p_group_err_com[0], m_p_group_err_com[1], m_p_group_err_com[2],
                                  m_p_group_err_com[3], m_p_group_err_uniq[0], m_p_group_err_uniq[1],
                                  m_p_group_err_uniq[2], m_p_group_err_uniq[3]}) {
        QSizePolicy wkl_policy = wkl_p_widget->sizePolicy();
        wkl_policy.setRetainSizeWhenHidden(true);
        wkl_p_widget->setSizePolicy(wkl_policy);
    }

    // Each click first stores 1 or 2 in the member, then shows (ON) or hides (OFF) the matching
    // file group.
    connect(m_p_switches[0][0], &QRadioButton::clicked, this, [this] { m_f_sw_inhibit = 1; Display_inhibit_top_group(1); });
    connect(m_p_switches[0][1], &QRadioButton::clicked, this, [this] { m_f_sw_inhibit = 2; Display_inhibit_top_group(2); });
    // Switches 1 and 4 only store their value; they control no widgets.
    connect(m_p_switches[1][0], &QRadioButton::clicked, this, [this] { m_f_sw_omit_NL = 1; });
    connect(m_p_switches[1][1], &QRadioButton::clicked, this, [this] { m_f_sw_omit_NL = 2; });
    connect(m_p_switches[2][0], &QRadioButton::clicked, this, [this] { m_f_sw_err_com = 1; Display_error_com_group(1); });
    connect(m_p_switches[2][1], &QRadioButton::clicked, this, [this] { m_f_sw_err_com = 2; Display_error_com_group(2); });
    connect(m_p_switches[3][0], &QRadioButton::clicked, this, [this] { m_f_sw_err_uniq = 1; Display_error_uniq_group(1); });
    connect(m_p_switches[3][1], &QRadioButton::clicked, this, [this] { m_f_sw_err_uniq = 2; Display_error_uniq_group(2); });
    connect(m_p_switches[4][0], &QRadioButton::clicked, this, [this] { m_f_sw_kugiri_string = 1; });
    connect(m_p_switches[4][1], &QRadioButton::clicked, this, [this] { m_f_sw_kugiri_string = 2; });
    // As in CenvDialog, textEdited skips the setText in Init_dialog, and an empty field is left
    // until more is typed.
    for (QLineEdit* wkl_p_edit : {m_p_yure_upper, m_p_yure_lower}) {
        connect(wkl_p_edit, &QLineEdit::textEdited, this, [this](const QString& lk_text) {
            if (!lk_text.trimmed().isEmpty()) Take_controls();
        });
    }
    Add_ok_cancel(this, wkl_p_layout);
}

void CenvDialog2::Copy_in(const Main_settings& lk_settings) {
    // Ten values in all; as in CenvDialog, nothing reaches the widgets before Init_dialog.
    m_name_file_inhibit = lk_settings.m_texts.m_name_file_inhibit;
    m_file_data_err_com = lk_settings.m_texts.m_file_data_err_com;
    m_file_data_err_uniq = lk_settings.m_texts.m_file_data_err_uniq;
    m_f_sw_inhibit = lk_settings.m_sw_inhibit;
    m_f_sw_omit_NL = lk_settings.m_sw_omit_NL;
    m_f_sw_err_com = lk_settings.m_sw_err_com;
    m_f_sw_err_uniq = lk_settings.m_sw_err_uniq;
    m_f_sw_kugiri_string = lk_settings.m_sw_kugiri_string;
    m_limit_upper_yure = lk_settings.m_limit_upper_yure;
    m_limit_lower_yure_object = lk_settings.m_limit_lower_yure_object;
}

void CenvDialog2::Copy_out(Main_settings& lk_settings) const {
    // Mirror of Copy_in, the same ten fields.
    lk_settings.m_texts.m_name_file_inhibit = m_name_file_inhibit;
    lk_settings.m_texts.m_file_data_err_com = m_file_data_err_com;
    lk_settings.m_texts.m_file_data_err_uniq = m_file_data_err_uniq;
    lk_settings.m_sw_inhibit = m_f_sw_inhibit;
    lk_settings.m_sw_omit_NL = m_f_sw_omit_NL;
    lk_settings.m_sw_err_com = m_f_sw_err_com;
    lk_settings.m_sw_err_uniq = m_f_sw_err_uniq;
    lk_settings.m_sw_kugiri_string = m_f_sw_kugiri_string;
    lk_settings.m_limit_upper_yure = m_limit_upper_yure;
    lk_settings.m_limit_lower_yure_object = m_limit_lower_yure_object;
}

void CenvDialog2::Init_dialog() {
    // This name labels the error reports of the checks below.
    const char* const wkl_function = "CenvDialog2::OnInitDialog";
    Check_switch(m_f_sw_inhibit, m_p_switches[0], wkl_function, "  m_f_sw_inhibit error　 ", "m_f_sw_inhibit");
    // Each Display call follows its Check_switch so the widgets are hidden or shown to match the
    // value just checked; the switches without groups get no Display call.
    Display_inhibit_top_group(m_f_sw_inhibit);
    Check_switch(m_f_sw_omit_NL, m_p_switches[1], wkl_function, "  m_f_sw_omit_NL error　 ", "m_f_sw_omit_NL");
    Check_switch(m_f_sw_err_com, m_p_switches[2], wkl_function, "  m_f_sw_err_com error　 ", "m_f_sw_err_com");
    Display_error_com_group(m_f_sw_err_com);
    Check_switch(m_f_sw_err_uniq, m_p_switches[3], wkl_function, "  m_f_sw_err_uniq error　 ", "m_f_sw_err_uniq");
    Display_error_uniq_group(m_f_sw_err_uniq);
    Check_switch(m_f_sw_kugiri_string, m_p_switches[4], wkl_function, "  m_f_sw_kugiri_string error　 ",
                 "m_f_sw_kugiri_string");
    for (const File_row* wkl_p_row : {&m_row_inhibit, &m_row_err_com, &m_row_err_uniq}) {
        wkl_p_row->m_p_edit->setText(Text_of(*wkl_p_row->m_p_name));
    }
    // The limits are written as plain decimals; editing them afterward triggers the range checks
    // through textEdited.
    m_p_yure_upper->setText(QString::number(m_limit_upper_yure));
    m_p_yure_lower->setText(QString::number(m_limit_lower_yure_object));
}

bool CenvDialog2::Take_controls() {
    // The && stops at a failing upper limit, so the lower one is not taken then; upper is kept in
    // 0 to 10, lower in 0 to 50.
    return Take_int_in_range(m_p_yure_upper, 0, 10, m_limit_upper_yure) &&
           Take_int_in_range(m_p_yure_lower, 0, 50, m_limit_lower_yure_object);
}

namespace {

// N is deduced from the array, so one template serves the six-widget inhibit group and the
// four-widget check groups.
template <std::size_t N>
void Display_group(QWidget* const (&lk_group)[N], int lk_sw, const char* lk_function, const char* lk_message) {
    // A switch other than 1 or 2 ends the program with the report, naming the value wkl_int.
    if (lk_sw != 1 && lk_sw != 2) {
        Report_end(Form_named_int(Report_site(lk_function), Utf8_to_cp932(lk_message), "wkl_int", lk_sw));
    }
    // Value 1 shows all widgets of the group, 2 hides all of them.
    for (QWidget* wkl_p_widget : lk_group) wkl_p_widget->setVisible(lk_sw == 1);
}

}  // namespace

void CenvDialog2::Display_inhibit_top_group(int lk_sw) {
    Display_group(m_p_group_inhibit, lk_sw, "CenvDialog2::Display_inhibit_top_group",
                  " Display_kinsi_sentou_group function no エラー   ");
}

void CenvDialog2::Display_error_com_group(int lk_sw) {
    Display_group(m_p_group_err_com, lk_sw, "CenvDialog2::Display_error_com_group",
                  " Display_error_com_group function no エラー   ");
}

void CenvDialog2::Display_error_uniq_group(int lk_sw) {
    Display_group(m_p_group_err_uniq, lk_sw, "CenvDialog2::Display_error_uniq_group",
                  " Display_error_uniq_group function no エラー   ");
}

void CenvDialog2::accept() {
    // Same rule as CenvDialog::accept: a limit out of range keeps the dialog open.
    if (Take_controls()) QDialog::accept();
}

}  // namespace tavrik
