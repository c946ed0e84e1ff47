/*
 * Builds the main settings screen and drives the two requests from it. The constructor reads
 * ini.ini into m_settings, builds the controls, then fills them from the settings; Take_controls
 * and Show_controls copy values between the controls and m_settings in each direction. A request
 * copies the controls into the settings, disables the screen and runs Run_host::Run on a QThread.
 * When the thread ends, End_request clears the progress window and enables the screen again.
 * Closing or exiting while the thread lives is ignored or put off until the run ends; the
 * destructor waits for the thread before it writes ini.ini.
 */
#include "gui/tavrik_dlg.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include "app/check_settings.h"
#include "app/settings_file.h"
#include "foundation/error_report.h"
#include "foundation/file_names.h"
#include "gui/env_dialogs.h"
#include "gui/inquiry_dialogs.h"
#include "gui/screen_parts.h"
#include "platform/code_page.h"

namespace tavrik {
namespace {

// Filters in the "description|pattern|...||" form that Qt_filter_of turns into a Qt filter;
// patterns are joined by ";".
constexpr const char* kFilter_document =
    "データファイル|*.txt;*.doc;*.docx;*.xls;*.xlsx|すべてのファイル(*.*)|*.*||";
constexpr const char* kFilter_dictionary = "データファイル(*.dat)|*.dat|すべてのファイル(*.*)|*.*||";
// The run shows its progress, then the screen waits this long before the lines are cleared.
constexpr int kWait_after_request_ms = 1000;

// Makes a label from a UTF-8 literal, owned by lk_p_parent.
QLabel* Make_label(QWidget* lk_p_parent, const char* lk_text_utf8) {
    return new QLabel(Text_utf8(lk_text_utf8), lk_p_parent);
}

// Lays out the widgets left to right. With lk_sw_stretch the closing stretch takes the spare
// width, so the widgets stay packed on the left.
QHBoxLayout* Make_row(std::initializer_list<QWidget*> lk_widgets, bool lk_sw_stretch = true) {
    auto* wkl_p_row = new QHBoxLayout;
    for (QWidget* wkl_p_widget : lk_widgets) wkl_p_row->addWidget(wkl_p_widget);
    if (lk_sw_stretch) wkl_p_row->addStretch(1);
    return wkl_p_row;
}

// Makes the bold heading label that opens each section of the grid.
QLabel* Make_section(QWidget* lk_p_parent, const char* lk_text_utf8) {
    QLabel* wkl_p_label = Make_label(lk_p_parent, lk_text_utf8);
    QFont wkl_font = wkl_p_label->font();
    wkl_font.setBold(true);
    wkl_p_label->setFont(wkl_font);
    return wkl_p_label;
}

}  // namespace

// The order matters: Init_dialog indexes the radio arrays with values read from ini.ini, so the
// file is read first and the controls are built before Init_dialog.
CTavrikDlg::CTavrikDlg(QWidget* lk_p_parent)
    : QDialog(lk_p_parent), m_platform(Platform{nullptr, nullptr, nullptr, &m_dialogs}) {
    Read_ini_file(m_settings);
    setWindowIcon(Make_app_icon());
    Build_controls();
    Init_dialog();
}

// The worker lambda reads m_settings and writes m_result, so it must end before either is written
// out or destroyed.
CTavrikDlg::~CTavrikDlg() {
    if (m_p_run_thread != nullptr) m_p_run_thread->wait();
    Write_ini_file(m_settings);
}

// Builds every control and connects its signals without setting any values; Init_dialog and
// Show_controls fill them afterwards.
void CTavrikDlg::Build_controls() {
    setObjectName(QStringLiteral("dlg102"));
    setWindowTitle(Text_utf8("Bind処理　設定 Main 画面 Ver04"));
    const Help_list* const wkl_p_help = &m_list_help;
    // Each ★ button keeps a pointer to m_list_help, which is still empty here; Init_dialog loads
    // it after the controls exist.
    const auto Star = [this, wkl_p_help](int lk_no, const char* lk_no_help) {
        return Make_star(this, lk_no, lk_no_help, wkl_p_help);
    };

    auto* wkl_p_layout = new QVBoxLayout(this);
    auto* wkl_p_menu_bar = new QMenuBar(this);
    wkl_p_menu_bar->setObjectName(QStringLiteral("menu131"));
    QMenu* wkl_p_menu_run = wkl_p_menu_bar->addMenu(Text_utf8("文章分析処理(&G)"));
    QAction* wkl_p_exit = wkl_p_menu_run->addAction(Text_utf8("終了(&X)"), this, &CTavrikDlg::Exit_command);
    wkl_p_exit->setObjectName(QStringLiteral("menu32774"));
    QMenu* wkl_p_menu_other = wkl_p_menu_bar->addMenu(Text_utf8("その他(&O)"));
    wkl_p_menu_other->addAction(Text_utf8("環境設定(&E)"), this, &CTavrikDlg::Open_env_dialog)
        ->setObjectName(QStringLiteral("menu32775"));
    wkl_p_menu_other->addAction(Text_utf8("環境設定２(&F)"), this, &CTavrikDlg::Open_env_dialog2)
        ->setObjectName(QStringLiteral("menu32777"));
    // A window here has no system menu of its own, so the About entry follows the settings entries.
    wkl_p_menu_other->addSeparator();
    wkl_p_menu_other->addAction(Text_utf8("Tavrikについて(&A)..."), this, &CTavrikDlg::Show_about)
        ->setObjectName(QStringLiteral("menu_about"));
    wkl_p_layout->setMenuBar(wkl_p_menu_bar);

    auto* wkl_p_grid = new QGridLayout;
    wkl_p_layout->addLayout(wkl_p_grid);
    // Column 1 holds the edits, so it alone takes the spare width.
    wkl_p_grid->setColumnStretch(1, 1);
    // wkl_line is the next free row of the grid; a section heading takes one row by itself.
    int wkl_line = 0;

    // Input: character code, file or folder, selection by suffix.
    auto* wkl_p_code_box = new QGroupBox(Text_utf8(" File Char Code"), this);
    // The slot index and the display order differ: slot 0 SJIS, slot 1 UTF-16, slot 2 UTF-8, while
    // the row shows SJIS, UTF-8, UTF-16. The stored value is slot + 1, so clicking UTF-8 stores 3.
    m_p_code[0] = Make_radio(wkl_p_code_box, 1005, "SJIS Code");
    m_p_code[2] = Make_radio(wkl_p_code_box, 1007, "UNI Code(UTF-8)");
    m_p_code[1] = Make_radio(wkl_p_code_box, 1079, "UNI Code(UTF-16)");
    wkl_p_code_box->setLayout(Make_row({m_p_code[0], m_p_code[2], m_p_code[1]}));
    for (int wkl_i = 0; wkl_i < 3; ++wkl_i) {
        connect(m_p_code[wkl_i], &QRadioButton::clicked, this, [this, wkl_i] { m_settings.m_sw_sjis_uni_in = wkl_i + 1; });
    }
    wkl_p_grid->addWidget(wkl_p_code_box, wkl_line, 0, 1, 2);
    wkl_p_grid->addWidget(Star(1021, "1"), wkl_line, 2, Qt::AlignBottom);
    ++wkl_line;

    // The input name is read-only; only the file and folder pickers set it.
    m_p_input = Make_edit(this, 1001, true);
    m_p_input->setMinimumWidth(420);
    wkl_p_grid->addWidget(Make_label(this, "ファイル名　　　 : フォルダー名     :"), wkl_line, 0);
    wkl_p_grid->addWidget(m_p_input, wkl_line, 1);
    wkl_p_grid->addWidget(Star(1022, "2"), wkl_line, 2);
    ++wkl_line;

    QPushButton* wkl_p_pick_file = Make_button(this, 1004, "ファイル選択");
    QPushButton* wkl_p_pick_folder = Make_button(this, 1013, "フォルダー選択");
    QPushButton* wkl_p_content = Make_button(this, 1089, "内容確認1");
    QPushButton* wkl_p_star_content = Star(1027, "5");
    wkl_p_grid->addLayout(Make_row({wkl_p_pick_file, Star(1023, "3"), wkl_p_pick_folder, Star(1026, "4"),
                                    wkl_p_content, wkl_p_star_content}),
                          wkl_line, 1);
    connect(wkl_p_pick_file, &QPushButton::clicked, this, &CTavrikDlg::Pick_input_file);
    connect(wkl_p_pick_folder, &QPushButton::clicked, this, &CTavrikDlg::Pick_input_folder);
    // Opens the input file through the platform launcher. The button is shown only when the input
    // name is a file.
    connect(wkl_p_content, &QPushButton::clicked, this,
            [this] { Run_launcher_command("start " + m_settings.m_texts.m_name_file_input); });
    // The content button and its star are shown together by Display_directory_group.
    m_p_group_content[0] = wkl_p_content;
    m_p_group_content[1] = wkl_p_star_content;
    ++wkl_line;

    QLabel* wkl_p_suffix_label = Name_control(Make_label(this, "選択指定 文字列  : (Ex.  .dat,.txt)"), 1092);
    m_p_suffix = Make_edit(this, 1091);
    QPushButton* wkl_p_star_suffix = Star(1028, "6");
    wkl_p_grid->addWidget(wkl_p_suffix_label, wkl_line, 0);
    wkl_p_grid->addWidget(m_p_suffix, wkl_line, 1);
    wkl_p_grid->addWidget(wkl_p_star_suffix, wkl_line, 2);
    // The suffix edit, its label and its star are shown only when the input name is a folder.
    m_p_group_suffix[0] = m_p_suffix;
    m_p_group_suffix[1] = wkl_p_suffix_label;
    m_p_group_suffix[2] = wkl_p_star_suffix;
    ++wkl_line;

    // Output name.
    wkl_p_grid->addWidget(Make_section(this, "--<<出力ファイル>>"), wkl_line++, 0, 1, 3);
    m_p_output = Make_edit(this, 1006);
    wkl_p_grid->addWidget(Make_label(this, "ファイル名　 :"), wkl_line, 0);
    wkl_p_grid->addWidget(m_p_output, wkl_line, 1);
    wkl_p_grid->addWidget(Star(1033, "32"), wkl_line, 2);
    ++wkl_line;

    // Dictionary.
    wkl_p_grid->addWidget(Make_section(this, "--<<Dictionary>>"), wkl_line++, 0, 1, 3);
    // The slots follow m_sw_use_dictionary - 1 (0 IN OUT, 1 OUT, 2 not used), while "not used"
    // comes first in the row.
    m_p_dictionary[2] = Make_radio(this, 1015, "使用しない");
    m_p_dictionary[0] = Make_radio(this, 1036, "使用する IN OUT");
    m_p_dictionary[1] = Make_radio(this, 1037, "使用する OUT");
    // These radios sit directly on the screen rather than in a group box, so the button group
    // keeps them exclusive among themselves.
    auto* wkl_p_dictionary_group = new QButtonGroup(this);
    for (QRadioButton* wkl_p_radio : m_p_dictionary) wkl_p_dictionary_group->addButton(wkl_p_radio);
    wkl_p_grid->addLayout(Make_row({m_p_dictionary[2], m_p_dictionary[0], m_p_dictionary[1]}), wkl_line, 0, 1, 2);
    wkl_p_grid->addWidget(Star(1029, "7"), wkl_line, 2);
    connect(m_p_dictionary[0], &QRadioButton::clicked, this, [this] {
        m_settings.m_sw_use_dictionary = 1;
        Display_dictionary_group(1);
    });
    connect(m_p_dictionary[1], &QRadioButton::clicked, this, [this] {
        m_settings.m_sw_use_dictionary = 2;
        Display_dictionary_group(2);
    });
    // Choosing "not used" also clears the stored dictionary name, so the next run gets an empty
    // name.
    connect(m_p_dictionary[2], &QRadioButton::clicked, this, [this] {
        m_settings.m_sw_use_dictionary = 3;
        m_settings.m_texts.m_name_dictionary.clear();
        m_p_name_dictionary->clear();
        Display_dictionary_group(3);
    });
    ++wkl_line;

    QLabel* wkl_p_dictionary_label = Name_control(Make_label(this, "ファイル名 :"), 1017);
    m_p_name_dictionary = Make_edit(this, 1000);
    QPushButton* wkl_p_star_dictionary = Star(1030, "8");
    QPushButton* wkl_p_pick_dictionary = Make_button(this, 1003, "ファイル選択2");
    QPushButton* wkl_p_star_pick_dictionary = Star(1031, "9");
    wkl_p_grid->addWidget(wkl_p_dictionary_label, wkl_line, 0);
    wkl_p_grid->addWidget(m_p_name_dictionary, wkl_line, 1);
    wkl_p_grid->addWidget(wkl_p_star_dictionary, wkl_line, 2);
    ++wkl_line;
    wkl_p_grid->addLayout(Make_row({wkl_p_pick_dictionary, wkl_p_star_pick_dictionary}), wkl_line, 1);
    connect(wkl_p_pick_dictionary, &QPushButton::clicked, this, &CTavrikDlg::Pick_dictionary);
    // The five dictionary widgets are shown or hidden together by Display_dictionary_group.
    m_p_group_dictionary[0] = m_p_name_dictionary;
    m_p_group_dictionary[1] = wkl_p_dictionary_label;
    m_p_group_dictionary[2] = wkl_p_pick_dictionary;
    m_p_group_dictionary[3] = wkl_p_star_dictionary;
    m_p_group_dictionary[4] = wkl_p_star_pick_dictionary;
    ++wkl_line;
    QLabel* wkl_p_note = Make_label(
        this, "出力の時Suffixの前がV????でない時V0001を追加した名称に変更。ある時は+1した名称に変更(?は数字)");
    wkl_p_note->setWordWrap(true);
    wkl_p_grid->addWidget(wkl_p_note, wkl_line, 0, 1, 3);
    ++wkl_line;

    // Output kind and the limits.
    wkl_p_grid->addWidget(Make_section(this, "--<<出力>>"), wkl_line++, 0, 1, 3);
    auto* wkl_p_kind_box = new QGroupBox(Text_utf8("対象"), this);
    // The stored m_sw_out_kind is slot + 1: 1 for the first radio, 2 for the second.
    m_p_out_kind[0] = Make_radio(wkl_p_kind_box, 1024, "今回処理データ");
    m_p_out_kind[1] = Make_radio(wkl_p_kind_box, 1025, "累積データ");
    wkl_p_kind_box->setLayout(Make_row({m_p_out_kind[0], m_p_out_kind[1]}));
    for (int wkl_i = 0; wkl_i < 2; ++wkl_i) {
        connect(m_p_out_kind[wkl_i], &QRadioButton::clicked, this, [this, wkl_i] { m_settings.m_sw_out_kind = wkl_i + 1; });
    }
    wkl_p_grid->addWidget(wkl_p_kind_box, wkl_line, 0, 1, 2);
    wkl_p_grid->addWidget(Star(1032, "10"), wkl_line, 2, Qt::AlignBottom);
    ++wkl_line;

    struct Limit_spec {
        int m_no;
        const char* m_caption;
        int m_no_star;
        const char* m_no_help;
    };
    // The row order here fixes the index of m_p_limits. Take_controls and Show_controls use the
    // same order (index 2 is the 1147 edit), so all three lists must change together.
    const Limit_spec wkl_limits[5] = {{1002, "文字 テーブル上限値 :", 1035, "11"},
                                      {1008, "文字列 テーブル上限値 :", 1038, "12"},
                                      {1147, "文字列(区切り文字間) テーブル上限値 :", 1047, "62"},
                                      {1009, "文字列Bind頻度下限値  :", 1039, "13"},
                                      {1088, "文字列Bind長さ上限値:", 1040, "14"}};
    for (int wkl_i = 0; wkl_i < 5; ++wkl_i) {
        m_p_limits[wkl_i] = Make_edit(this, wkl_limits[wkl_i].m_no);
        m_p_limits[wkl_i]->setMaximumWidth(160);
        wkl_p_grid->addWidget(Make_label(this, wkl_limits[wkl_i].m_caption), wkl_line, 0);
        wkl_p_grid->addLayout(Make_row({m_p_limits[wkl_i], Star(wkl_limits[wkl_i].m_no_star, wkl_limits[wkl_i].m_no_help)}),
                              wkl_line, 1);
        ++wkl_line;
    }

    // Every change of a typed value is taken at once, as the requests read the settings.
    for (QLineEdit* wkl_p_edit : {m_p_name_dictionary, m_p_limits[0], m_p_output, m_p_limits[1], m_p_limits[3],
                                  m_p_limits[4], m_p_limits[2]}) {
        // textEdited fires only on typing, never on setText, so Show_controls does not start
        // Take_controls again. The input and suffix edits are not listed here; their text reaches
        // the settings at the next full Take_controls.
        connect(wkl_p_edit, &QLineEdit::textEdited, this, &CTavrikDlg::Take_controls);
    }

    // The requests and the exit.
    QPushButton* wkl_p_process = Make_button(this, 1112, "処理");
    m_p_search = Make_button(this, 1102, "文字列検索");
    QPushButton* wkl_p_read = Make_button(this, 1122, "Dictionary読み込み");
    QPushButton* wkl_p_manual = Make_button(this, 1099, "説明書");
    QPushButton* wkl_p_exit_button = Make_button(this, 1, "終了");
    wkl_p_exit_button->setDefault(true);
    wkl_p_exit_button->setAutoDefault(true);
    m_p_search_star = Star(1045, "42");
    // The search button stays hidden until a run completes, and its room is kept so the button row
    // does not shift.
    Keep_room_when_hidden(m_p_search);
    Keep_room_when_hidden(m_p_search_star);
    auto* wkl_p_buttons = Make_row({wkl_p_process, Star(1044, "41"), m_p_search, m_p_search_star, wkl_p_read,
                                    Star(1046, "43"), wkl_p_manual},
                                   true);
    wkl_p_buttons->addWidget(wkl_p_exit_button);
    wkl_p_layout->addSpacing(8);
    wkl_p_layout->addLayout(wkl_p_buttons);
    wkl_p_layout->addWidget(Make_label(this, "★印をクリックすると左側の項目説明画面を表示"));
    // Both requests take the same path through Start_request; only the kind passed to
    // Run_host::Run differs.
    connect(wkl_p_process, &QPushButton::clicked, this, [this] { Start_request(Request_kind::kProcess); });
    connect(wkl_p_read, &QPushButton::clicked, this, [this] { Start_request(Request_kind::kRead_dictionary); });
    connect(m_p_search, &QPushButton::clicked, this, &CTavrikDlg::Open_inquiry);
    connect(wkl_p_manual, &QPushButton::clicked, this, [] { Run_launcher_command("start 説明書ZelmoraV04.xlsx"_sj); });
    connect(wkl_p_exit_button, &QPushButton::clicked, this, &CTavrikDlg::Exit_command);

    // Done after the layout is complete, so each hidden group keeps its room in the grid from the
    // start.
    for (QWidget* wkl_p_widget : m_p_group_suffix) Keep_room_when_hidden(wkl_p_widget);
    for (QWidget* wkl_p_widget : m_p_group_content) Keep_room_when_hidden(wkl_p_widget);
    for (QWidget* wkl_p_widget : m_p_group_dictionary) Keep_room_when_hidden(wkl_p_widget);
}

void CTavrikDlg::Init_dialog() {
    // The coded values first: a hand-edited ini.ini may hold what no radio button stands for.
    Check_coded_settings(m_settings);
    // Check_coded_settings has already put the coded value in range, so value - 1 is a valid slot;
    // 3 (UTF-8) selects m_p_code[2].
    m_p_code[m_settings.m_sw_sjis_uni_in - 1]->setChecked(true);
    // Kind_file gives 0, 1 or 2 for the stored input name and chooses the group to show.
    Display_directory_group(Kind_file(m_settings.m_texts.m_name_file_input));
    m_p_out_kind[m_settings.m_sw_out_kind - 1]->setChecked(true);
    m_p_dictionary[m_settings.m_sw_use_dictionary - 1]->setChecked(true);
    // setChecked does not emit clicked, so the dictionary group's look is set here by hand.
    Display_dictionary_group(m_settings.m_sw_use_dictionary);
    // No run has happened yet, so there are no tables to search.
    Show_search_button(false);
    Show_controls();
    Load_help_list(m_list_help, Report_site("CTavrikDlg::OnInitDialog"));
    // The progress window is made last and lives as long as the screen; closing it comes back
    // through On_progress_closed.
    m_p_progress = std::make_unique<CDisplay_Progress>();
    m_p_progress->setWindowIcon(windowIcon());
    connect(m_p_progress.get(), &CDisplay_Progress::Closed, this, &CTavrikDlg::On_progress_closed);
}

// Kind 0 hides both groups, 1 shows only the content group and 2 shows only the suffix group.
void CTavrikDlg::Display_directory_group(int lk_kind) {
    // A kind outside 0..2 goes to Report_end with the value.
    if (lk_kind < 0 || lk_kind > 2) {
        Report_end(Form_named_int(Report_site("CTavrikDlg::Display_directory_group"),
                                  " Display_directory_group function no エラー   "_sj, "wkl_int", lk_kind));
    }
    for (QWidget* wkl_p_widget : m_p_group_suffix) wkl_p_widget->setVisible(lk_kind == 2);
    for (QWidget* wkl_p_widget : m_p_group_content) wkl_p_widget->setVisible(lk_kind == 1);
}

void CTavrikDlg::Display_dictionary_group(int lk_mode) {
    // A mode outside 0..3 goes to Report_end with the value.
    if (lk_mode < 0 || lk_mode > 3) {
        Report_end(Form_named_int(Report_site("CTavrikDlg::Display_dictionary_group"),
                                  " Display_dictionary_group function no エラー   "_sj, "wkl_int", lk_mode));
    }
    // Modes 1 and 2 show the group; 0 and 3 hide it.
    const bool wkl_sw_shown = lk_mode == 1 || lk_mode == 2;
    for (QWidget* wkl_p_widget : m_p_group_dictionary) wkl_p_widget->setVisible(wkl_sw_shown);
    // With IN OUT the dictionary must exist, so it is only picked; a new name is typed only for OUT.
    m_p_name_dictionary->setReadOnly(lk_mode != 2);
}

// Copies every control into m_settings. The checked radio of each set gives its slot + 1; text
// that Cp932_from_text cannot convert, or a limit that is not an integer, leaves the old setting
// as it was.
void CTavrikDlg::Take_controls() {
    for (int wkl_i = 0; wkl_i < 3; ++wkl_i) {
        if (m_p_code[wkl_i]->isChecked()) m_settings.m_sw_sjis_uni_in = wkl_i + 1;
    }
    for (int wkl_i = 0; wkl_i < 2; ++wkl_i) {
        if (m_p_out_kind[wkl_i]->isChecked()) m_settings.m_sw_out_kind = wkl_i + 1;
    }
    for (int wkl_i = 0; wkl_i < 3; ++wkl_i) {
        if (m_p_dictionary[wkl_i]->isChecked()) m_settings.m_sw_use_dictionary = wkl_i + 1;
    }
    Settings_texts& wkl_texts = m_settings.m_texts;
    const std::pair<QLineEdit*, std::string*> wkl_texts_of[] = {{m_p_input, &wkl_texts.m_name_file_input},
                                                                {m_p_suffix, &wkl_texts.m_suffix_select},
                                                                {m_p_output, &wkl_texts.m_file_excel_out},
                                                                {m_p_name_dictionary, &wkl_texts.m_name_dictionary}};
    for (const auto& [wkl_p_edit, wkl_p_text] : wkl_texts_of) {
        std::string wkl_cp932;
        if (Cp932_from_text(wkl_p_edit->text(), wkl_cp932)) *wkl_p_text = wkl_cp932;
    }
    int* const wkl_limits[5] = {&m_settings.m_limit_Table_Link_1_Word, &m_settings.m_limit_Table_Link_2_Word,
                                &m_settings.m_limit_Table_Link_2_Word_Kugirimojikan, &m_settings.m_limit_bind,
                                &m_settings.m_limit_length_bind};
    for (int wkl_i = 0; wkl_i < 5; ++wkl_i) Take_int(m_p_limits[wkl_i], *wkl_limits[wkl_i]);
}

// Puts m_settings onto the controls. Each coded value is range-checked before it is used as a
// slot, so a bad value leaves its radios as they were.
void CTavrikDlg::Show_controls() {
    const Settings_texts& wkl_texts = m_settings.m_texts;
    m_p_input->setText(Text_of(wkl_texts.m_name_file_input));
    m_p_suffix->setText(Text_of(wkl_texts.m_suffix_select));
    m_p_output->setText(Text_of(wkl_texts.m_file_excel_out));
    m_p_name_dictionary->setText(Text_of(wkl_texts.m_name_dictionary));
    const int wkl_limits[5] = {m_settings.m_limit_Table_Link_1_Word, m_settings.m_limit_Table_Link_2_Word,
                               m_settings.m_limit_Table_Link_2_Word_Kugirimojikan, m_settings.m_limit_bind,
                               m_settings.m_limit_length_bind};
    // Writes each limit as decimal text into the edit of the same index.
    for (int wkl_i = 0; wkl_i < 5; ++wkl_i) m_p_limits[wkl_i]->setText(QString::number(wkl_limits[wkl_i]));
    const int wkl_code = m_settings.m_sw_sjis_uni_in;
    if (wkl_code >= 1 && wkl_code <= 3) m_p_code[wkl_code - 1]->setChecked(true);
    const int wkl_kind = m_settings.m_sw_out_kind;
    if (wkl_kind >= 1 && wkl_kind <= 2) m_p_out_kind[wkl_kind - 1]->setChecked(true);
    const int wkl_use = m_settings.m_sw_use_dictionary;
    if (wkl_use >= 1 && wkl_use <= 3) m_p_dictionary[wkl_use - 1]->setChecked(true);
}

// A second request while the worker thread lives is ignored.
void CTavrikDlg::Start_request(Request_kind lk_kind) {
    if (m_p_run_thread != nullptr) return;
    // Typed values go into m_settings first, as the worker reads them.
    Take_controls();
    // The screen takes no input until the run is over; boxes the run raises are windows of their own.
    setEnabled(false);
    m_p_progress->Set_interval_timer(m_settings.m_interval_timer);
    Run_services wkl_services;
    wkl_services.m_p_dialogs = &m_dialogs;
    wkl_services.m_p_progress = m_p_progress.get();
    wkl_services.m_launch_mode = m_launch_mode;
    wkl_services.m_stand_in = m_stand_in;
    // The worker reads m_settings and writes m_result; the screen is disabled, so the GUI thread
    // does not change m_settings until End_request enables it again.
    m_p_run_thread = QThread::create([this, lk_kind, wkl_services] {
        m_result = m_host.Run(lk_kind, m_settings, wkl_services);
    });
    m_p_run_thread->setObjectName(QStringLiteral("run"));
    // The slot has this as its context, so End_request runs on the GUI thread, not on the worker.
    connect(m_p_run_thread, &QThread::finished, this, [this, lk_kind] { End_request(lk_kind); });
    m_p_run_thread->start();
}

// finished can arrive before the thread has fully returned, so wait comes before delete; clearing
// the pointer then lets requests, exit and close go ahead.
void CTavrikDlg::End_request(Request_kind lk_kind) {
    m_p_run_thread->wait();
    delete m_p_run_thread;
    m_p_run_thread = nullptr;
    // When the run started, wkl_finish clears the progress window and shows the search button only
    // for a complete run. It then enables the screen and, if the progress window was closed during
    // the run, ends the program.
    const auto wkl_finish = [this, lk_kind] {
        if (m_result.m_started) {
            m_p_progress->Stop_timer();
            m_p_progress->Reset();
            Show_search_button(m_result.m_complete);
            // The process request shows the dictionary name the run wrote.
            if (lk_kind == Request_kind::kProcess) Show_controls();
        }
        setEnabled(true);
        emit Request_done();
        if (m_sw_end_after_run) accept();
    };
    // A run that never started has no progress to keep on view, so the screen comes back at once.
    if (!m_result.m_started) {
        wkl_finish();
        return;
    }
    // Otherwise the last progress counts stay visible for kWait_after_request_ms, one second,
    // before they are cleared.
    QTimer::singleShot(kWait_after_request_ms, this, wkl_finish);
}

void CTavrikDlg::Show_search_button(bool lk_sw_shown) {
    m_p_search->setVisible(lk_sw_shown);
    m_p_search_star->setVisible(lk_sw_shown);
}

// Ignored during a run. Closing the progress window emits Closed, and On_progress_closed then
// accepts the dialog.
void CTavrikDlg::Exit_command() {
    if (m_p_run_thread != nullptr) return;
    m_host.Release();
    m_p_progress->close();
}

// Accepting ends the program; during a run the flag makes End_request accept once the run is over.
void CTavrikDlg::On_progress_closed() {
    // Closed during a run: the program ends once the run is over.
    if (m_p_run_thread != nullptr) {
        m_sw_end_after_run = true;
        return;
    }
    accept();
}

// Escape comes here: it does nothing during a run or once the end is pending, and otherwise acts
// as usual.
void CTavrikDlg::reject() {
    if (m_p_run_thread == nullptr && !m_sw_end_after_run) QDialog::reject();
}

// The window's close button does nothing while the worker thread lives.
void CTavrikDlg::closeEvent(QCloseEvent* lk_p_event) {
    if (m_p_run_thread != nullptr) {
        lk_p_event->ignore();
        return;
    }
    QDialog::closeEvent(lk_p_event);
}

// The sub-screen works on a copy; only OK copies its values back, so Cancel leaves m_settings as
// it was.
void CTavrikDlg::Open_env_dialog() {
    CenvDialog wkl_dialog(&m_list_help, this);
    wkl_dialog.Copy_in(m_settings);
    wkl_dialog.Init_dialog();
    if (wkl_dialog.exec() == QDialog::Accepted) wkl_dialog.Copy_out(m_settings);
}

void CTavrikDlg::Open_env_dialog2() {
    CenvDialog2 wkl_dialog(&m_list_help, this);
    wkl_dialog.Copy_in(m_settings);
    wkl_dialog.Init_dialog();
    if (wkl_dialog.exec() == QDialog::Accepted) wkl_dialog.Copy_out(m_settings);
}

// The search needs the last run's tables; without a run there is nothing to open.
void CTavrikDlg::Open_inquiry() {
    const No_Char_Control* const wkl_p_run = m_host.Last_run();
    if (wkl_p_run == nullptr) return;
    CInquiry wkl_dialog(Make_inquiry_source(*wkl_p_run), Make_inquiry_values(m_settings), &m_list_help, this);
    // The join count typed there is kept, and written to ini.ini at the end.
    if (wkl_dialog.exec() == QDialog::Accepted) {
        // Only OK keeps the new join count.
        m_settings.m_limit_display_string_kugiri = wkl_dialog.Join_count();
    }
}

// A modal box built on the stack; its widgets are children of it and go when it returns.
void CTavrikDlg::Show_about() {
    QDialog wkl_about(this);
    wkl_about.setObjectName(QStringLiteral("dlg100"));
    wkl_about.setWindowTitle(Text_utf8("Tavrikについて"));
    auto* wkl_p_icon = new QLabel(&wkl_about);
    wkl_p_icon->setPixmap(windowIcon().pixmap(48, 48));
    auto* wkl_p_ok = Make_button(&wkl_about, 1, "OK");
    wkl_p_ok->setDefault(true);
    connect(wkl_p_ok, &QPushButton::clicked, &wkl_about, &QDialog::accept);
    auto* wkl_p_layout = new QHBoxLayout(&wkl_about);
    wkl_p_layout->addWidget(wkl_p_icon);
    wkl_p_layout->addWidget(Make_label(&wkl_about, "Tavrik バージョン 1.0"), 1);
    wkl_p_layout->addWidget(wkl_p_ok, 0, Qt::AlignTop);
    wkl_about.exec();
}

// The picker starts with no name. Cancel keeps the old name, yet the file group is shown either
// way.
void CTavrikDlg::Pick_input_file() {
    std::string wkl_picked;
    if (Pick_existing_file(this, "", kFilter_document, wkl_picked)) {
        m_settings.m_texts.m_name_file_input = wkl_picked;
        Show_controls();
    }
    Display_directory_group(1);
}

void CTavrikDlg::Pick_input_folder() {
    // Show_controls below rewrites every edit from m_settings, so text typed but not yet taken is
    // copied in first.
    Take_controls();
    std::string wkl_picked;
    if (Pick_folder(this, wkl_picked)) {
        m_settings.m_texts.m_name_file_input = wkl_picked;
        Show_controls();
    }
    Display_directory_group(2);
}

// The picker starts at the current dictionary name; Cancel changes nothing.
void CTavrikDlg::Pick_dictionary() {
    std::string wkl_picked;
    if (Pick_existing_file(this, m_settings.m_texts.m_name_dictionary, kFilter_dictionary, wkl_picked)) {
        m_settings.m_texts.m_name_dictionary = wkl_picked;
        Show_controls();
    }
}

}  // namespace tavrik
