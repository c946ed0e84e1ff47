/*
 * Builds the three string-inquiry screens and wires their buttons to the search objects they hold.
 * CInquiry owns a String_search. Its 処理 button reads the key, runs the search and refreshes the
 * seven values, the two headers and the two lists, then shows or hides button groups by the
 * search's switches. From a selected derived or contained string, or from the key itself, it opens
 * CInquiry_2, which lists counts per document from a Document_counts and opens the document of the
 * selected row. From a selected contained string it opens CInquiry_3, which links or undoes one
 * chain step at a time and redraws after each. Each sub-screen is made on the stack and runs
 * modally until 戻る.
 */
#include "gui/inquiry_dialogs.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStringList>
#include <QVBoxLayout>

#include "app/check_settings.h"
#include "gui/line_list.h"
#include "gui/screen_parts.h"

namespace tavrik {
namespace {

// A label taken as it is written: "<検索結果>" would otherwise read as markup and lose its blanks.
QLabel* Make_caption(QWidget* lk_p_parent, const QString& lk_text) {
    auto* wkl_p_label = new QLabel(lk_text, lk_p_parent);
    wkl_p_label->setTextFormat(Qt::PlainText);
    return wkl_p_label;
}

QLabel* Make_caption(QWidget* lk_p_parent, const char* lk_text_utf8) {
    return Make_caption(lk_p_parent, Text_utf8(lk_text_utf8));
}

// The lists' numbers stand in columns under their header only in a fixed-pitch font.
void Use_fixed_pitch(QWidget* lk_p_widget) {
    lk_p_widget->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

Line_list* Make_list(QWidget* lk_p_parent, int lk_no_control) {
    auto* wkl_p_list = Name_control(new Line_list(lk_p_parent), lk_no_control);
    Use_fixed_pitch(wkl_p_list);
    // This width keeps the two lists side by side readable when the screen is made narrow.
    wkl_p_list->setMinimumWidth(360);
    return wkl_p_list;
}

QLineEdit* Make_header(QWidget* lk_p_parent, int lk_no_control) {
    QLineEdit* wkl_p_header = Make_edit(lk_p_parent, lk_no_control, true);
    Use_fixed_pitch(wkl_p_header);
    return wkl_p_header;
}

// A read-only field with its text (code page 932).
QLineEdit* Make_shown(QWidget* lk_p_parent, int lk_no_control, const std::string& lk_text_cp932) {
    QLineEdit* wkl_p_edit = Make_edit(lk_p_parent, lk_no_control, true);
    wkl_p_edit->setText(Text_of(lk_text_cp932));
    // Moving the cursor to 0 makes a text longer than the field show its start.
    wkl_p_edit->setCursorPosition(0);
    return wkl_p_edit;
}

// The row the user selected among the first lk_cnt_records, which stand for records; else -1 after
// lk_message_utf8. (A line below the records, as the one of a bind limit above 1, is no record.)
int Selected_row(const Line_list* lk_p_list, std::size_t lk_cnt_records, const char* lk_message_utf8) {
    // The records come first in the list, so an index below the record count picks a record.
    // Example: with 3 records and a fourth extra line, row 2 returns 2, while row 3 or no
    // selection (negative) shows the message and returns -1.
    const int wkl_row = lk_p_list->Selected_row();
    if (wkl_row >= 0 && static_cast<std::size_t>(wkl_row) < lk_cnt_records) return wkl_row;
    Show_plain_message(lk_message_utf8);
    return -1;
}

QHBoxLayout* Make_row(std::initializer_list<QWidget*> lk_widgets) {
    auto* wkl_p_row = new QHBoxLayout;
    for (QWidget* wkl_p_widget : lk_widgets) wkl_p_row->addWidget(wkl_p_widget);
    // The trailing stretch keeps the widgets packed to the left at their own widths.
    wkl_p_row->addStretch(1);
    return wkl_p_row;
}

// 戻る (id 1) at the bottom right with its ★ when it has one; it closes the screen with OK.
void Add_back_button(QDialog* lk_p_dialog, QBoxLayout* lk_p_layout, QWidget* lk_p_star = nullptr) {
    QPushButton* wkl_p_back = Make_button(lk_p_dialog, 1, "戻る");
    // 戻る accepts on every screen here, but no screen reads anything back from its controls, so the
    // result only ends exec.
    QObject::connect(wkl_p_back, &QPushButton::clicked, lk_p_dialog, &QDialog::accept);
    auto* wkl_p_row = new QHBoxLayout;
    // Because the stretch is added first, the button and its optional ★ are pushed to the right
    // edge.
    wkl_p_row->addStretch(1);
    wkl_p_row->addWidget(wkl_p_back);
    if (lk_p_star != nullptr) wkl_p_row->addWidget(lk_p_star);
    lk_p_layout->addLayout(wkl_p_row);
}

}  // namespace

// ---- string search ------------------------------------------------------------------------------------

CInquiry::CInquiry(const Inquiry_source& lk_source, const Inquiry_values& lk_values,
                   const Help_list* lk_p_help_list, QWidget* lk_p_parent)
    : QDialog(lk_p_parent),
      m_source(lk_source),
      m_search(lk_source.m_tables, lk_values),
      m_p_help_list(lk_p_help_list) {
    Build_controls();
}

void CInquiry::Build_controls() {
    setObjectName(QStringLiteral("dlg145"));
    setWindowTitle(Text_utf8("文字列検索　画面 Ver04"));
    // The lambda binds this screen and the help list, so each ★ below needs only its control
    // number and help number.
    const auto Star = [this](int lk_no, const char* lk_no_help) {
        return Make_star(this, lk_no, lk_no_help, m_p_help_list);
    };
    // The values are only read here, for the target name and the starting join count; later edits
    // go through Edit_values.
    const Inquiry_values& wkl_values = m_search.Values();
    auto* wkl_p_layout = new QVBoxLayout(this);

    // The target, the key and the join count.
    auto* wkl_p_top = new QGridLayout;
    wkl_p_layout->addLayout(wkl_p_top);
    wkl_p_top->setColumnStretch(1, 1);
    wkl_p_top->addWidget(Make_caption(this, "ファイル　名 :"), 0, 0);
    // Spanning three columns lets the file name take the full row width beside its caption.
    wkl_p_top->addWidget(Make_shown(this, 1118, wkl_values.m_name_target), 0, 1, 1, 3);
    m_p_key = Make_edit(this, 1103);
    QPushButton* wkl_p_search = Make_button(this, 1112, "処理");
    wkl_p_search->setDefault(true);
    wkl_p_top->addWidget(Make_caption(this, "検索Key :"), 1, 0);
    wkl_p_top->addWidget(m_p_key, 1, 1);
    wkl_p_top->addWidget(Star(1024, "35"), 1, 2);
    wkl_p_top->addLayout(Make_row({wkl_p_search, Star(1025, "36")}), 1, 3);
    m_p_replace = Name_control(new QCheckBox(Text_utf8("Key文字置換"), this), 1145);
    m_p_join_count = Make_edit(this, 1144);
    m_p_join_count->setMaximumWidth(80);
    // Only an integer can be typed; "" and "-" are one being typed.
    m_p_join_count->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,9}")), m_p_join_count));
    // The field starts at the stored display count, and each edit writes back through
    // On_join_count_edited.
    m_p_join_count->setText(QString::number(wkl_values.m_limit_display_string_kugiri));
    QHBoxLayout* wkl_p_options =
        Make_row({m_p_replace, Star(1146, "58"), Make_caption(this, "含有文字列　結合表示数 :"),
                  m_p_join_count, Star(1147, "59")});
    // Index 2 falls after the replace checkbox and its ★, so the gap separates that pair from the
    // join-count caption.
    wkl_p_options->insertSpacing(2, 24);
    wkl_p_top->addLayout(wkl_p_options, 2, 1, 1, 3);

    // The key's values.
    auto* wkl_p_values = new QGridLayout;
    wkl_p_layout->addLayout(wkl_p_values);
    const char* const wkl_captions[7] = {"頻度累計",   "頻度今回",     "文字列長",    "頻度累計-2",
                                         "頻度今回-2", "派生文字列数", "含有文字列数"};
    for (int wkl_i = 0; wkl_i < 7; ++wkl_i) {
        m_p_values[wkl_i] = Make_edit(this, 1104 + wkl_i, true);
        m_p_values[wkl_i]->setMaximumWidth(120);
        m_p_values[wkl_i]->setAlignment(Qt::AlignRight);
        QLabel* wkl_p_label = Make_caption(this, wkl_captions[wkl_i]);
        // Three to a line: the frequencies and the length, the second frequencies, the two counts.
        const int wkl_line = wkl_i < 3 ? 0 : wkl_i < 5 ? 1 : 2;
        const int wkl_column = 2 * (wkl_i < 3 ? wkl_i : wkl_i < 5 ? wkl_i - 3 : wkl_i - 5);
        wkl_p_values->addWidget(wkl_p_label, wkl_line, wkl_column, Qt::AlignRight);
        wkl_p_values->addWidget(m_p_values[wkl_i], wkl_line, wkl_column + 1);
        // Indexes 0 and 3 are the two cumulative frequencies, and their labels are kept so that
        // they can be hidden below together with their fields.
        if (wkl_i == 0) m_p_labels_cumulative[0] = wkl_p_label;
        if (wkl_i == 3) m_p_labels_cumulative[1] = wkl_p_label;
    }
    // Column 6, right of the last pair, takes the spare width so the pairs stay on the left.
    wkl_p_values->setColumnStretch(6, 1);
    // This run only: no cumulative values at all.
    for (int wkl_i = 0; wkl_i < 2; ++wkl_i) {
        Keep_room_when_hidden(m_p_labels_cumulative[wkl_i]);
        Keep_room_when_hidden(m_p_values[wkl_i * 3]);
        // Visibility of the cumulative pair is set only here, from Sw_cumulative. Show_results
        // still writes their numbers whether they are shown or not.
        m_p_labels_cumulative[wkl_i]->setVisible(m_search.Sw_cumulative());
        m_p_values[wkl_i * 3]->setVisible(m_search.Sw_cumulative());
    }
    QPushButton* wkl_p_key_count = Make_button(this, 1127, "照会文字列CNT文章毎　表示");
    // The button and its ★ are stored as one pair, so Show_buttons shows or hides both together.
    m_p_key_count[0] = wkl_p_key_count;
    m_p_key_count[1] = Star(1142, "57");
    wkl_p_layout->addLayout(Make_row({m_p_key_count[0], m_p_key_count[1]}));

    // The two lists side by side.
    auto* wkl_p_lists = new QGridLayout;
    // Stretch 1 gives the two lists all extra height when the screen grows.
    wkl_p_layout->addLayout(wkl_p_lists, 1);
    m_p_header_hasei = Make_header(this, 1121);
    m_p_header_ganyu = Make_header(this, 1119);
    m_p_list_hasei = Make_list(this, 1115);
    m_p_list_ganyu = Make_list(this, 1114);
    QPushButton* wkl_p_memo_hasei = Make_button(this, 1117, "メモ帳");
    QPushButton* wkl_p_memo_ganyu = Make_button(this, 1116, "メモ帳");
    QPushButton* wkl_p_hasei_count = Make_button(this, 1123, "派生文字列CNT文章毎　表示");
    QPushButton* wkl_p_ganyu_count = Make_button(this, 1124, "含有文字列CNT文章毎　表示");
    QPushButton* wkl_p_link_prev = Make_button(this, 1132, "文字列 Link Prev");
    QPushButton* wkl_p_link_next = Make_button(this, 1133, "文字列 Link Next");
    m_p_hasei_count[0] = wkl_p_hasei_count;
    m_p_hasei_count[1] = Star(1028, "39");
    m_p_ganyu_count[0] = wkl_p_ganyu_count;
    m_p_ganyu_count[1] = Star(1029, "40");
    m_p_link[0] = wkl_p_link_prev;
    m_p_link[1] = wkl_p_link_next;
    m_p_link[2] = Star(1030, "49");
    wkl_p_lists->addLayout(Make_row({Make_caption(this, "派生文字列"), Star(1150, "60")}), 0, 0);
    wkl_p_lists->addLayout(Make_row({Make_caption(this, "含有文字列"), Star(1151, "61")}), 0, 1);
    wkl_p_lists->addWidget(m_p_header_hasei, 1, 0);
    wkl_p_lists->addWidget(m_p_header_ganyu, 1, 1);
    wkl_p_lists->addWidget(m_p_list_hasei, 2, 0);
    wkl_p_lists->addWidget(m_p_list_ganyu, 2, 1);
    wkl_p_lists->setRowStretch(2, 1);
    wkl_p_lists->addLayout(
        Make_row({wkl_p_memo_hasei, Star(1027, "38"), m_p_hasei_count[0], m_p_hasei_count[1]}), 3, 0);
    wkl_p_lists->addLayout(
        Make_row({wkl_p_memo_ganyu, Star(1026, "37"), m_p_ganyu_count[0], m_p_ganyu_count[1]}), 3, 1);
    wkl_p_lists->addLayout(Make_row({m_p_link[0], m_p_link[1], m_p_link[2]}), 4, 1);
    for (QWidget* const* wkl_p_group : {m_p_key_count, m_p_hasei_count, m_p_ganyu_count}) {
        for (int wkl_i = 0; wkl_i < 2; ++wkl_i) Keep_room_when_hidden(wkl_p_group[wkl_i]);
    }
    for (QWidget* wkl_p_widget : m_p_link) Keep_room_when_hidden(wkl_p_widget);
    // This sets the first visibility before any search, from whatever the search object's switches
    // report in its starting state.
    Show_buttons();
    Add_back_button(this, wkl_p_layout);

    connect(wkl_p_search, &QPushButton::clicked, this, &CInquiry::On_search);
    connect(m_p_replace, &QCheckBox::clicked, this, &CInquiry::On_replace);
    connect(m_p_join_count, &QLineEdit::textEdited, this, &CInquiry::On_join_count_edited);
    connect(wkl_p_memo_hasei, &QPushButton::clicked, this, [this] { m_search.Write_hasei(); });
    connect(wkl_p_memo_ganyu, &QPushButton::clicked, this, [this] { m_search.Write_ganyu(); });
    connect(wkl_p_hasei_count, &QPushButton::clicked, this, [this] {
        // Selected returns null after showing its message when no record row is chosen, so nothing
        // opens.
        if (const Int5_CString* wkl_p = Selected(m_p_list_hasei, m_search.m_list_hasei, kText_select_hasei)) {
            Open_counts(*wkl_p);
        }
    });
    connect(wkl_p_ganyu_count, &QPushButton::clicked, this, [this] {
        if (const Int5_CString* wkl_p = Selected(m_p_list_ganyu, m_search.m_list_ganyu, kText_select_ganyu)) {
            Open_counts(*wkl_p);
        }
    });
    connect(wkl_p_key_count, &QPushButton::clicked, this,
            [this] { Open_counts(Make_word_record(m_source.m_tables, m_search.m_no_word, m_search.m_key)); });
    connect(wkl_p_link_prev, &QPushButton::clicked, this, [this] { Open_link(kLink_prev); });
    connect(wkl_p_link_next, &QPushButton::clicked, this, [this] { Open_link(kLink_next); });
    resize(1000, 720);
}

void CInquiry::On_search() {
    std::string wkl_key;
    // A false conversion stops here, before the lists are cleared, so the previous results stay on
    // screen.
    if (!Cp932_from_text(m_p_key->text(), wkl_key)) return;
    // The search makes the lines the two lists show again, and may show a message meanwhile.
    m_p_list_hasei->Clear();
    m_p_list_ganyu->Clear();
    m_search.Search(wkl_key);
    Show_results();
}

void CInquiry::On_replace(bool lk_sw_on) {
    // Checked maps to switch 1 and unchecked to 2. The screen is then redrawn from the search,
    // whose switch may change what the lists show.
    m_search.Set_sw_replace(lk_sw_on ? 1 : 2);
    Show_results();
}

void CInquiry::On_join_count_edited(const QString& lk_text) {
    bool wkl_sw_number = false;
    // The validator lets "" and "-" through while typing, and toInt fails on both, so the stored
    // count keeps its last value. Example: typing "1", "12" stores 1 and then 12, while clearing
    // the field stores nothing.
    const int wkl_join_count = lk_text.toInt(&wkl_sw_number);
    if (!wkl_sw_number) return;
    m_search.Edit_values().m_limit_display_string_kugiri = wkl_join_count;
    // The count is stored before this check, so the check sees a value already taken, compared
    // with the bind limit.
    Check_join_count(wkl_join_count, m_search.Values().m_limit_bind_string_kugiri);
}

void CInquiry::Show_results() {
    const String_search& wkl_search = m_search;
    // The order matches the seven captions and controls 1104 to 1110 built in Build_controls.
    const int wkl_values[7] = {wkl_search.m_hindo_ruikei,
                               wkl_search.m_hindo_konkai,
                               wkl_search.m_len_key,
                               wkl_search.m_hindo_ruikei_2,
                               wkl_search.m_hindo_konkai_2,
                               static_cast<int>(wkl_search.m_list_no_hasei.size()),
                               static_cast<int>(wkl_search.m_list_no_ganyu_display.size())};
    for (int wkl_i = 0; wkl_i < 7; ++wkl_i) m_p_values[wkl_i]->setText(QString::number(wkl_values[wkl_i]));
    m_p_header_hasei->setText(Text_of(wkl_search.Header_hasei()));
    m_p_header_ganyu->setText(Text_of(wkl_search.Header_ganyu()));
    m_p_list_hasei->Show_lines(wkl_search.Lines_hasei());
    m_p_list_ganyu->Show_lines(wkl_search.Lines_ganyu());
    // The checkbox is set from the search's switch, so after a click it shows what the search
    // actually holds.
    m_p_replace->setChecked(wkl_search.m_sw_replace == 1);
    Show_buttons();
}

void CInquiry::Show_buttons() {
    // Each entry pairs a two-widget group (button and ★) with the switch that decides whether it
    // is shown.
    const std::pair<QWidget* const*, bool> wkl_groups[] = {{m_p_key_count, m_search.Sw_show_key_count()},
                                                           {m_p_hasei_count, m_search.Sw_show_hasei_count()},
                                                           {m_p_ganyu_count, m_search.Sw_show_ganyu_count()}};
    for (const auto& [wkl_p_group, wkl_sw_shown] : wkl_groups) {
        for (int wkl_i = 0; wkl_i < 2; ++wkl_i) wkl_p_group[wkl_i]->setVisible(wkl_sw_shown);
    }
    // All three link widgets, Prev, Next and their ★, follow the one switch.
    for (QWidget* wkl_p_widget : m_p_link) wkl_p_widget->setVisible(m_search.Sw_show_link());
}

const Int5_CString* CInquiry::Selected(const Line_list* lk_p_list,
                                       const std::vector<Int5_CString>& lk_records,
                                       const char* lk_message_utf8) {
    const int wkl_row = Selected_row(lk_p_list, lk_records.size(), lk_message_utf8);
    // Selected_row has already bounded the row by the vector's size, so the index stays in range.
    return wkl_row < 0 ? nullptr : &lk_records[static_cast<std::size_t>(wkl_row)];
}

void CInquiry::Open_counts(const Int5_CString& lk_record) {
    // The bind limit goes in as an int taken now, so later join-count edits on this screen do not
    // reach a count screen already open.
    CInquiry_2 wkl_dialog(m_source, lk_record, m_search.Values().m_limit_bind_string_kugiri, m_p_help_list,
                          this);
    wkl_dialog.exec();
}

void CInquiry::Open_link(int lk_direction) {
    // Both directions start from the selected contained string. Without a selection, the message
    // shows and no link screen opens.
    const Int5_CString* wkl_p_start = Selected(m_p_list_ganyu, m_search.m_list_ganyu, kText_select_ganyu);
    if (wkl_p_start == nullptr) return;
    CInquiry_3 wkl_dialog(m_source.m_tables, lk_direction, m_search.Values(), *wkl_p_start, m_p_help_list,
                          this);
    wkl_dialog.exec();
}

// ---- per-document counts ------------------------------------------------------------------------------

CInquiry_2::CInquiry_2(const Inquiry_source& lk_source, const Int5_CString& lk_record,
                       int lk_limit_bind_string_kugiri, const Help_list* lk_p_help_list, QWidget* lk_p_parent)
    : QDialog(lk_p_parent),
      m_counts(lk_source, lk_record.m_int_1, lk_record.m_CString, lk_limit_bind_string_kugiri) {
    setObjectName(QStringLiteral("dlg147"));
    setWindowTitle(Text_utf8("文章毎件数検索　画面 Ver04"));
    auto* wkl_p_layout = new QVBoxLayout(this);
    auto* wkl_p_grid = new QGridLayout;
    wkl_p_layout->addLayout(wkl_p_grid);
    wkl_p_grid->setColumnStretch(1, 1);
    wkl_p_grid->addWidget(Make_caption(this, "検索Key"), 0, 0);
    wkl_p_grid->addWidget(Make_shown(this, 1125, lk_record.m_CString), 0, 1);
    wkl_p_grid->addWidget(Make_star(this, 1131, "44", lk_p_help_list), 0, 2);
    // The frequency shown is the record's m_int_2, and the file count is the number of count
    // records found for it.
    QLineEdit* wkl_p_frequency = Make_shown(this, 1105, std::to_string(lk_record.m_int_2));
    QLineEdit* wkl_p_cnt_files = Make_shown(this, 1149, std::to_string(m_counts.Records().size()));
    for (QLineEdit* wkl_p_edit : {wkl_p_frequency, wkl_p_cnt_files}) {
        wkl_p_edit->setMaximumWidth(120);
        wkl_p_edit->setAlignment(Qt::AlignRight);
    }
    // Make_caption keeps "<検索結果>" and the blanks after it literally, instead of reading them as
    // markup.
    wkl_p_grid->addWidget(Make_caption(this, "<検索結果>     　頻度累計"), 1, 0);
    wkl_p_grid->addLayout(Make_row({wkl_p_frequency, Make_caption(this, "表示ファイル数"), wkl_p_cnt_files}),
                          1, 1);

    QLabel* wkl_p_header = Make_caption(this, Text_of(Document_counts::Header()));
    Use_fixed_pitch(wkl_p_header);
    wkl_p_layout->addLayout(Make_row({wkl_p_header, Make_star(this, 1132, "45", lk_p_help_list)}));
    m_p_list = Make_list(this, 1129);
    // The lines are built once at construction. Nothing on this screen rebuilds them, so the list
    // is fixed while the screen is open.
    m_lines.reserve(m_counts.Records().size());
    for (const Int2_CString& wkl_record : m_counts.Records()) m_lines.push_back(Document_counts::Line_of(wkl_record));
    m_p_list->Show_lines(m_lines);
    wkl_p_layout->addWidget(m_p_list, 1);
    QPushButton* wkl_p_open = Make_button(this, 1130, "文章　ファィル表示");
    wkl_p_layout->addLayout(Make_row({wkl_p_open, Make_star(this, 1133, "46", lk_p_help_list)}));
    Add_back_button(this, wkl_p_layout);

    connect(wkl_p_open, &QPushButton::clicked, this, &CInquiry_2::On_open_document);
    // The double-click and the button share one handler, which ignores the clicked index and uses
    // the list's selection.
    connect(m_p_list, &QAbstractItemView::doubleClicked, this, &CInquiry_2::On_open_document);
    resize(760, 520);
}

void CInquiry_2::On_open_document() {
    // Only a row within the records opens a document; any other row, or none, shows
    // kText_select_document.
    const int wkl_row = Selected_row(m_p_list, m_counts.Records().size(), kText_select_document);
    if (wkl_row >= 0) m_counts.Open_scan(static_cast<std::size_t>(wkl_row));
}

// ---- link chain ---------------------------------------------------------------------------------------

CInquiry_3::CInquiry_3(const Word_tables& lk_tables, int lk_direction, const Inquiry_values& lk_values,
                       Int5_CString lk_start, const Help_list* lk_p_help_list, QWidget* lk_p_parent)
    : QDialog(lk_p_parent),
      m_chain(lk_tables, lk_direction, lk_values.m_sw_out_kind, lk_values.m_name_target,
              std::move(lk_start)) {
    setObjectName(QStringLiteral("dlg149"));
    setWindowTitle(Text_utf8("文字列Link検索画面 Ver04"));
    const auto Star = [this, lk_p_help_list](int lk_no, const char* lk_no_help) {
        return Make_star(this, lk_no, lk_no_help, lk_p_help_list);
    };
    auto* wkl_p_layout = new QVBoxLayout(this);
    auto* wkl_p_grid = new QGridLayout;
    wkl_p_layout->addLayout(wkl_p_grid);
    wkl_p_grid->setColumnStretch(1, 1);
    m_p_end = Make_edit(this, 1134, true);
    // The start field reads front() of the chain, so this relies on the chain already holding the
    // start record when it is constructed.
    QLineEdit* const wkl_p_fields[3] = {Make_shown(this, 1133, m_chain.Chain().front().m_CString), m_p_end,
                                        Make_shown(this, 1138, m_chain.Text_direction())};
    const char* const wkl_captions[3] = {"Link 開始文字列", "Link 終了文字列", "Link 方向"};
    QPushButton* const wkl_stars[3] = {Star(1030, "47"), Star(1031, "48"), Star(1033, "50")};
    for (int wkl_i = 0; wkl_i < 3; ++wkl_i) {
        wkl_p_grid->addWidget(Make_caption(this, wkl_captions[wkl_i]), wkl_i, 0);
        wkl_p_grid->addWidget(wkl_p_fields[wkl_i], wkl_i, 1);
        wkl_p_grid->addWidget(wkl_stars[wkl_i], wkl_i, 2);
    }

    auto* wkl_p_lists = new QGridLayout;
    wkl_p_layout->addLayout(wkl_p_lists, 1);
    QLineEdit* wkl_p_header = Make_header(this, 1148);
    wkl_p_header->setText(Text_of(m_chain.Header()));
    m_p_list_candidate = Make_list(this, 1136);
    m_p_list_chain = Make_list(this, 1137);
    QPushButton* wkl_p_link = Make_button(this, 1139, " Link 処理 ");
    // Undo's visibility is set in Show_chain from Sw_show_undo, and it keeps its place in the row
    // while hidden.
    m_p_undo = Make_button(this, 2, "Link 取り消し");
    Keep_room_when_hidden(m_p_undo);
    QPushButton* wkl_p_memo = Make_button(this, 1140, "メモ帳");
    wkl_p_lists->addLayout(Make_row({Make_caption(this, "Link 候補文字列"), Star(1034, "51")}), 0, 0);
    wkl_p_lists->addLayout(Make_row({Make_caption(this, "Link 済文字列"), Star(1035, "52")}), 0, 1);
    wkl_p_lists->addWidget(wkl_p_header, 1, 0);
    wkl_p_lists->addWidget(m_p_list_candidate, 2, 0);
    // The chain list starts level with the candidates, under the header's row.
    wkl_p_lists->addWidget(m_p_list_chain, 1, 1, 2, 1);
    wkl_p_lists->setRowStretch(2, 1);
    wkl_p_lists->addLayout(Make_row({wkl_p_link, Star(1037, "54")}), 3, 0);
    wkl_p_lists->addLayout(Make_row({m_p_undo, Star(1039, "56"), wkl_p_memo, Star(1036, "53")}), 3, 1);
    // Here the back row also carries ★ 55, unlike the other two screens.
    Add_back_button(this, wkl_p_layout, Star(1038, "55"));

    connect(wkl_p_link, &QPushButton::clicked, this, &CInquiry_3::On_link);
    connect(m_p_list_candidate, &QAbstractItemView::doubleClicked, this, &CInquiry_3::On_link);
    connect(m_p_undo, &QPushButton::clicked, this, &CInquiry_3::On_undo);
    connect(wkl_p_memo, &QPushButton::clicked, this, [this] { m_chain.Write_memo(); });
    // The first fill happens before the screen is shown, so the end field and both lists start
    // from the chain as built.
    Show_chain();
    resize(860, 560);
}

void CInquiry_3::On_link() {
    // The row must index a candidate; otherwise the message shows and the chain is left unchanged.
    const int wkl_row = Selected_row(m_p_list_candidate, m_chain.Candidates().size(), kText_select_link);
    if (wkl_row < 0) return;
    m_chain.Link(static_cast<std::size_t>(wkl_row));
    Show_chain();
}

void CInquiry_3::On_undo() {
    m_chain.Undo();
    Show_chain();
}

void CInquiry_3::Show_chain() {
    // The end field shows the last string in the chain, which after Undo is the one linked before.
    m_p_end->setText(Text_of(m_chain.Chain().back().m_CString));
    m_p_end->setCursorPosition(0);
    // Both line sets are rebuilt from the chain on every call, after Link and after Undo alike.
    m_lines_candidate = m_chain.Lines_candidate();
    m_lines_chain = m_chain.Lines_chain();
    m_p_list_candidate->Show_lines(m_lines_candidate);
    m_p_list_chain->Show_lines(m_lines_chain);
    m_p_undo->setVisible(m_chain.Sw_show_undo());
}

}  // namespace tavrik
