// The three inquiry screens and the scan view driven by their controls, offscreen, over tables bound by
// hand (what the screens show is built and tested in the app layer; here: that it reaches the controls,
// and that the buttons reach it).
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/inquiry.h"
#include "engine/bound_state.h"
#include "foundation/text_file.h"
#include "foundation/text_helpers.h"
#include "gui/inquiry_dialogs.h"
#include "gui/line_list.h"
#include "gui/scan_view.h"
#include "gui/screen_driver.h"
#include "platform/code_page.h"
#include "support/inquiry_tables.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

namespace fs = std::filesystem;

// Turns UTF-8 source literals into QString, so the Japanese expected texts compare with widget
// text.
QString Q(const char* lk_utf8) {
    return QString::fromUtf8(lk_utf8);
}

// Collects every item's text in row order; an empty list gives an empty QStringList.
QStringList Items(const QListWidget* lk_p_list) {
    QStringList wkl_items;
    for (int wkl_i = 0; wkl_i < lk_p_list->count(); ++wkl_i) wkl_items << lk_p_list->item(wkl_i)->text();
    return wkl_items;
}

// The same collection for the Line_list control, read through its Text accessor.
QStringList Items(const Line_list* lk_p_list) {
    QStringList wkl_items;
    for (int wkl_i = 0; wkl_i < lk_p_list->count(); ++wkl_i) wkl_items << lk_p_list->Text(wkl_i);
    return wkl_items;
}

QStringList Qs(std::initializer_list<const char*> lk_utf8) {
    QStringList wkl_list;
    for (const char* wkl_text : lk_utf8) wkl_list << Q(wkl_text);
    return wkl_list;
}

// 山 stands alone once and begins the bound strings 山川, 山川海 and 山空; 海山 is never bound.
const std::vector<std::u16string> kMountains = {u"山川海 山空 山"};

// The open scan views, newest last.
std::vector<Scan_view*> Scan_views() {
    std::vector<Scan_view*> wkl_views;
    for (QWidget* wkl_p_widget : QApplication::topLevelWidgets()) {
        // Only visible views count, so a view closed earlier is not returned even while it still
        // exists as a top-level widget.
        if (auto* wkl_p_view = qobject_cast<Scan_view*>(wkl_p_widget);
            wkl_p_view && wkl_p_view->isVisible()) {
            wkl_views.push_back(wkl_p_view);
        }
    }
    return wkl_views;
}

}  // namespace

// Qt Test runs each private slot as a test, calling init before it and cleanup after it. The
// fixture lives in unique_ptrs that init rebuilds, so no test sees another's folder, tables,
// messages or launches.
class Inquiry_screens_test : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testing::Temp_folder> m_p_folder;
    // Makes the temporary folder current, so the list, link and scan files that the screens write
    // by bare name land in it, where m_p_folder->Read finds them.
    std::unique_ptr<testing::Current_folder_guard> m_p_in_folder;
    // Holds the bound tables and the fake dialogs and launcher whose shown messages and commands
    // the tests inspect.
    std::unique_ptr<Bound_state> m_p_state;
    // The document list the screens read beside the tables; tests fill it with Add_file before
    // they build a screen.
    class_file_bunsyou m_files;

    // The tables of a run over lk_documents (Read_bound_documents); document i is named "doc<i>.txt".
    void Read(const std::vector<std::u16string>& lk_documents) {
        for (std::size_t wkl_i = 0; wkl_i < lk_documents.size(); ++wkl_i) {
            m_files.Add_file("doc" + std::to_string(wkl_i) + ".txt", kKind_text);
        }
        // A failing QCOMPARE here returns only from this helper; the calling test records the
        // failure and goes on.
        QCOMPARE(testing::Read_bound_documents(*m_p_state, lk_documents), 2);
    }

    // The defaults 1, 1, 1 give output kind 1 (this run's frequencies only), a join count of 1 and
    // a bind limit of 1; the tests below vary one of them at a time.
    static Inquiry_values Values(int lk_sw_out_kind = 1, int lk_join = 1, int lk_limit_bind = 1) {
        return testing::Make_test_values(lk_sw_out_kind, lk_join, lk_limit_bind);
    }

    Inquiry_source Source() const { return Inquiry_source{m_p_state->m_tables, m_files}; }

    std::unique_ptr<CInquiry> Make_search(const Inquiry_values& lk_values) {
        return std::make_unique<CInquiry>(Source(), lk_values, nullptr);
    }

    // Puts lk_key_utf8 into edit 1103 and presses 処理.
    static void Search(CInquiry* lk_p_screen, const char* lk_key_utf8) {
        // 1103 is the key edit and 1112 the 処理 button; the click runs the search before it
        // returns, so the results can be read right after.
        Control<QLineEdit>(lk_p_screen, 1103)->setText(Q(lk_key_utf8));
        Control<QPushButton>(lk_p_screen, 1112)->click();
    }

    Int5_CString Record(const char16_t* lk_text) const {
        // Pairs the text's key in the bound tables with its narrow form, giving the record that
        // the count and link screens open on.
        return Make_word_record(m_p_state->m_tables, m_p_state->Key(lk_text), To_narrow(lk_text));
    }

    std::vector<std::string> Messages() const {
        std::vector<std::string> wkl_texts;
        // Oldest first, as the fake dialogs recorded them; tests compare whole vectors, so one
        // extra message fails them.
        for (const Message_box& wkl_box : m_p_state->m_dialogs.m_shown) wkl_texts.push_back(wkl_box.m_text);
        return wkl_texts;
    }
    const std::vector<std::string>& Commands() const { return m_p_state->m_launcher.m_commands; }

    // Scan views open through the desktop launcher with the scan stand-in; the starts of a viewer are
    // recorded. Text documents are read as UTF-8.
    std::vector<std::string> m_starts;
    std::unique_ptr<Desktop_launcher> Make_desktop_launcher() {
        auto wkl_p_launcher = std::make_unique<Desktop_launcher>(
            [this](const std::string& lk_program, const std::vector<std::string>& lk_args) {
                // Keeps only the program and its first argument, e.g. "xdg-open ScanWord.docm";
                // with no arguments the entry ends in a space.
                m_starts.push_back(lk_program + " " + (lk_args.empty() ? std::string() : lk_args[0]));
                return true;
            });
        wkl_p_launcher->Set_stand_in(Make_desktop_stand_in(nullptr, [] { return int{kCode_utf8}; }));
        return wkl_p_launcher;
    }

private slots:
    void init() {
        // Each test starts in its own empty folder with fresh tables, no documents and no recorded
        // starts.
        m_p_folder = std::make_unique<testing::Temp_folder>();
        m_p_in_folder = std::make_unique<testing::Current_folder_guard>(m_p_folder->Path());
        m_p_state = std::make_unique<Bound_state>();
        m_files = class_file_bunsyou();
        m_starts.clear();
    }

    void cleanup() {
        // Scan views are top-level windows that outlive the test body, so they are closed here and
        // their deferred deletes flushed before the state goes.
        for (Scan_view* wkl_p_view : Scan_views()) wkl_p_view->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_p_state.reset();
        // The guard is dropped before the folder, so the current directory leaves the folder
        // before the folder is removed.
        m_p_in_folder.reset();
        m_p_folder.reset();
    }

    // ---- string search ----------------------------------------------------------------------------------

    void keyIsSearchedAsTyped_data() {
        // Each row gives the typed key, the text 1106 must then show, and whether the key is
        // found.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("length");
        QTest::addColumn<bool>("found");
        QTest::newRow("one character") << Q("山") << "1" << true;
        QTest::newRow("bound string") << Q("山川") << "2" << true;
        // 海山 is never bound as a string, so it is not found and 1106 shows 0, while the found 山川
        // shows 2.
        QTest::newRow("never bound") << Q("海山") << "0" << false;
    }

    void keyIsSearchedAsTyped() {
        QFETCH(QString, key);
        QFETCH(QString, length);
        QFETCH(bool, found);
        Read(kMountains);
        const auto wkl_p_screen = Make_search(Values());
        // Before any search the dictionary name is dic.dat, and the key count (1127), derived
        // count (1123), contained count (1124) and both link buttons (1132, 1133) are hidden.
        QCOMPARE(wkl_p_screen->windowTitle(), Q("文字列検索　画面 Ver04"));
        QCOMPARE(Control<QLineEdit>(wkl_p_screen.get(), 1118)->text(), QStringLiteral("dic.dat"));
        for (const int wkl_no : {1127, 1123, 1124, 1132, 1133})
            QVERIFY(Control<QWidget>(wkl_p_screen.get(), wkl_no)->isHidden());
        Search(wkl_p_screen.get(), key.toUtf8().constData());
        QCOMPARE(Control<QLineEdit>(wkl_p_screen.get(), 1106)->text(), length);
        // The key count button appears only when the key is found, and a message box appears only
        // when it is not.
        QCOMPARE(!Control<QWidget>(wkl_p_screen.get(), 1127)->isHidden(), found);
        QCOMPARE(Messages().empty(), found);
        if (!found) {
            // A failed search also leaves both lists empty, 1115 for derived strings and 1114 for
            // contained ones.
            QCOMPARE(Messages().front(), std::string(" 検索Keyは見つかりませんでした"));
            QVERIFY(Items(Control<Line_list>(wkl_p_screen.get(), 1115)).isEmpty());
            QVERIFY(Items(Control<Line_list>(wkl_p_screen.get(), 1114)).isEmpty());
        }
    }

    void outputKindDecidesTheCumulativeColumns_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("file_end");
        // Kind 1 shows this run's frequencies; kind 2 puts a cumulative column before each of
        // them, and the written files carry the same columns separated by tabs.
        QTest::newRow("this run") << 1 << Q("(頻度今回)(頻度今回_2)       文字列")
                                  << Qs({"(1) (1)  山空", "(1) (1)  山川海"}) << Q("\r\n1 \t1 \t山川海\r\n");
        QTest::newRow("cumulative") << 2 << Q("(頻度累計)(頻度今回)(頻度累計_2)(頻度今回_2)       文字列")
                                    << Qs({"(1) (1) (1) (1)  山空", "(1) (1) (1) (1)  山川海"})
                                    << Q("\r\n1 \t1 \t1 \t1 \t山川海\r\n");
    }

    void outputKindDecidesTheCumulativeColumns() {
        QFETCH(int, kind);
        QFETCH(QString, header);
        QFETCH(QStringList, lines);
        QFETCH(QString, file_end);
        Read(kMountains);
        const auto wkl_p_screen = Make_search(Values(kind));
        CInquiry* const wkl_p = wkl_p_screen.get();
        Search(wkl_p, "山");
        for (const int wkl_no : {1104, 1107})
            QCOMPARE(Control<QWidget>(wkl_p, wkl_no)->isHidden(), kind == 1);
        // 山 occurs three times in kMountains (twice starting a bound string and once alone), so
        // 1105 shows 3; 1109 and 1110 show 2, matching the two lines each list holds.
        QCOMPARE(Control<QLineEdit>(wkl_p, 1105)->text(), QStringLiteral("3"));
        QCOMPARE(Control<QLineEdit>(wkl_p, 1109)->text(), QStringLiteral("2"));
        QCOMPARE(Control<QLineEdit>(wkl_p, 1110)->text(), QStringLiteral("2"));
        // Both lists share one header text, shown in 1121 and 1119.
        for (const int wkl_no : {1121, 1119}) QCOMPARE(Control<QLineEdit>(wkl_p, wkl_no)->text(), header);
        QCOMPARE(Items(Control<Line_list>(wkl_p, 1115)), lines);
        QCOMPARE(Items(Control<Line_list>(wkl_p, 1114)), lines);
        // After a found search all four count and link buttons are shown.
        for (const int wkl_no : {1123, 1124, 1132, 1133})
            QVERIFY(!Control<QWidget>(wkl_p, wkl_no)->isHidden());

        // The Notepad buttons: each list into its file, then the file in the text viewer.
        Control<QPushButton>(wkl_p, 1117)->click();
        Control<QPushButton>(wkl_p, 1116)->click();
        // 1117 writes kName_file_hasei and 1116 kName_file_ganyu, the contained list's file; each
        // is read back from CP932, and the two launches come in click order.
        for (const char* wkl_name : {kName_file_hasei, kName_file_ganyu}) {
            const QString wkl_file = QString::fromStdString(Cp932_to_utf8(m_p_folder->Read(wkl_name)));
            QVERIFY2(wkl_file.contains(Q("   検索　文字列 :  山\r\n")), wkl_name);
            QVERIFY2(wkl_file.endsWith(file_end), qPrintable(wkl_file));
        }
        QCOMPARE(Commands(), (std::vector<std::string>{"start notepad.exe WordHaseiList.txt",
                                                       "start notepad.exe WordGanyuList.txt"}));
    }

    void bindLimitAboveOneAddsTheNotShownLine() {
        Read(kMountains);
        const auto wkl_p_screen = Make_search(Values(1, 1, 2));
        // A bind limit above 1 makes both lists end with this fixed line.
        const QString wkl_line = Q(" ****  文字列Bind頻度下限値  : 1 でない為　非表示　****");
        Search(wkl_p_screen.get(), "山");
        for (const int wkl_no : {1115, 1114})
            QCOMPARE(Items(Control<Line_list>(wkl_p_screen.get(), wkl_no)).last(), wkl_line);
        // The line is no record: selected, it is as no selection.
        Control<Line_list>(wkl_p_screen.get(), 1114)->Select_row(2);
        Control<QPushButton>(wkl_p_screen.get(), 1124)->click();
        QCOMPARE(Messages().back(), std::string("含有文字列一覧の項目をクリックして選択をしてください"));
        // Even a key that is not found leaves the line as the only item in each list.
        Search(wkl_p_screen.get(), "海山");
        for (const int wkl_no : {1115, 1114})
            QCOMPARE(Items(Control<Line_list>(wkl_p_screen.get(), wkl_no)), QStringList{wkl_line});
    }

    void joinCountIsCheckedAsTypedAndBeforeASearch() {
        Read(kMountains);
        const auto wkl_p_screen = Make_search(Values());
        CInquiry* const wkl_p = wkl_p_screen.get();
        const std::string wkl_message =
            "設定 Main 画面　の　含有文字列　結合表示数 が　0　又　は上限値を超えて指定されています:  "
            "入力値:  0   "
            "上限値　:  3 ";
        // 1144 is the join count edit. It starts at 1 from Values, and each typed value is checked
        // at once against the range 1 to 3.
        QLineEdit* const wkl_p_join = Control<QLineEdit>(wkl_p, 1144);
        QCOMPARE(wkl_p_join->text(), QStringLiteral("1"));
        Search(wkl_p, "山");
        wkl_p_join->selectAll();
        QTest::keyClicks(wkl_p_join, QStringLiteral("0"));
        // Typing 0 replaces the selected 1 and brings the message at once, before any search.
        QCOMPARE(Messages(), std::vector<std::string>{wkl_message});
        // The value stays, and the search is refused with the same message: the last results stay.
        QCOMPARE(wkl_p->Join_count(), 0);
        Search(wkl_p, "山川");
        QCOMPARE(Messages(), (std::vector<std::string>{wkl_message, wkl_message}));
        // 1106 still shows 1 from the first 山 search.
        QCOMPARE(Control<QLineEdit>(wkl_p, 1106)->text(), QStringLiteral("1"));

        // Two joins the runs after each contained string; the second frequencies leave its header.
        wkl_p_join->selectAll();
        QTest::keyClicks(wkl_p_join, QStringLiteral("2"));
        // 2 is in range, so no third message comes.
        QCOMPARE(Messages().size(), std::size_t{2});
        QCOMPARE(wkl_p->Join_count(), 2);
        Search(wkl_p, "山");
        QCOMPARE(Control<QLineEdit>(wkl_p, 1119)->text(), Q("(頻度今回)       文字列"));
        // With join 2 each contained string is shown with the one after it in the text: 山空 with 山,
        // and 山川海 with 山空.
        QCOMPARE(Items(Control<Line_list>(wkl_p, 1114)), Qs({"(1)  山空 山", "(1)  山川海 山空"}));
        // The link-previous button 1132 stays hidden when the join count is 2.
        QVERIFY(Control<QWidget>(wkl_p, 1132)->isHidden());
    }

    void keyReplacementRebuildsTheListsUntilTheNextSearch() {
        // One document whose first string, 山 then 川, spans a line break, followed by 山 alone.
        Read({u"山\n川 山"});
        const auto wkl_p_screen = Make_search(Values());
        CInquiry* const wkl_p = wkl_p_screen.get();
        QCheckBox* const wkl_p_replace = Control<QCheckBox>(wkl_p, 1145);
        Line_list* const wkl_p_ganyu = Control<Line_list>(wkl_p, 1114);
        Search(wkl_p, "山");
        QCOMPARE(Items(wkl_p_ganyu), Qs({"(1) (1)  山\n川"}));
        // Checking 1145 rebuilds the list at once, with the key shown as * and the line break as
        // the two characters \n.
        wkl_p_replace->click();
        QCOMPARE(Items(wkl_p_ganyu), Qs({"(1) (1)  *\\n川"}));
        Control<QPushButton>(wkl_p, 1116)->click();
        // The written file carries the replaced text too.
        QVERIFY(Cp932_to_utf8(m_p_folder->Read(kName_file_ganyu)).ends_with("1 \t1 \t*\\n川\r\n"));
        Search(wkl_p, "山");
        // A new search clears the check and shows the text as bound again.
        QVERIFY(!wkl_p_replace->isChecked());
        QCOMPARE(Items(wkl_p_ganyu), Qs({"(1) (1)  山\n川"}));
    }

    void buttonsWithoutASelectionAskForOne_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("message");
        // Only the derived count button asks about the derived list; the other three all need a
        // row of the contained list.
        QTest::newRow("derived count") << 1123 << Q("派生文字列一覧の項目をクリックして選択をしてください");
        QTest::newRow("contained count") << 1124 << Q("含有文字列一覧の項目をクリックして選択をしてください");
        QTest::newRow("link previous") << 1132 << Q("含有文字列一覧の項目をクリックして選択をしてください");
        QTest::newRow("link next") << 1133 << Q("含有文字列一覧の項目をクリックして選択をしてください");
    }

    void buttonsWithoutASelectionAskForOne() {
        QFETCH(int, button);
        QFETCH(QString, message);
        Read(kMountains);
        const auto wkl_p_screen = Make_search(Values());
        Search(wkl_p_screen.get(), "山");
        Control<QPushButton>(wkl_p_screen.get(), button)->click();
        QCOMPARE(Messages(), std::vector<std::string>{message.toStdString()});
    }

    void buttonsOpenTheCountAndLinkScreensOnTheirRecord_data() {
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        // The columns are the list to select in (0 for none), its row, the button, the modal's
        // object name, the field read from it, and the text expected there. The key count needs no
        // row; row 1 of the derived list is 山川海 and row 0 of the contained list is 山空.
        QTest::newRow("key count") << 0 << 0 << 1127 << "dlg147" << 1125 << Q("山");
        QTest::newRow("derived count") << 1115 << 1 << 1123 << "dlg147" << 1125 << Q("山川海");
        QTest::newRow("contained count") << 1114 << 0 << 1124 << "dlg147" << 1125 << Q("山空");
        QTest::newRow("link previous") << 1114 << 1 << 1132 << "dlg149" << 1138 << Q("前方文字列");
        QTest::newRow("link next") << 1114 << 1 << 1133 << "dlg149" << 1138 << Q("後方文字列");
    }

    void buttonsOpenTheCountAndLinkScreensOnTheirRecord() {
        QFETCH(int, list);
        QFETCH(int, row);
        QFETCH(int, button);
        QFETCH(QString, screen);
        QFETCH(int, field);
        QFETCH(QString, text);
        Read(kMountains);
        const auto wkl_p_screen = Make_search(Values());
        Search(wkl_p_screen.get(), "山");
        if (list != 0) Control<Line_list>(wkl_p_screen.get(), list)->Select_row(row);
        QString wkl_seen, wkl_start;
        // The callback reads the fields and accepts the dialog; without the accept, the modal
        // opened by the click below would not return.
        When_modal(screen.toUtf8().constData(), [&](QWidget* lk_p_modal) {
            wkl_seen = Control<QLineEdit>(lk_p_modal, field)->text();
            // The link screen also shows its starting string in 1133: row 1 of the contained list,
            // 山川海, in both directions.
            if (screen == QStringLiteral("dlg149")) wkl_start = Control<QLineEdit>(lk_p_modal, 1133)->text();
            static_cast<QDialog*>(lk_p_modal)->accept();
        });
        Control<QPushButton>(wkl_p_screen.get(), button)->click();
        QCOMPARE(wkl_seen, text);
        if (screen == QStringLiteral("dlg149")) QCOMPARE(wkl_start, Q("山川海"));
    }

    // ---- per-document counts ----------------------------------------------------------------------------

    void documentsAreListedMostFrequentFirst() {
        m_files.Add_file("a.txt", kKind_text);
        m_files.Add_file("b.txt", kKind_text);
        // 山 5 times in a.txt and 12 times in b.txt.
        m_p_state->Append_words(0, u"山 山 山 山 山");
        m_p_state->Append_words(1000, u"山 山 山 山 山 山 山 山 山 山 山 山");
        // The cumulative frequency as the search screen holds it.
        Int5_CString wkl_record = Record(u"山");
        wkl_record.m_int_2 = 17;
        CInquiry_2 wkl_screen(Source(), wkl_record, 3, nullptr);
        QCOMPARE(wkl_screen.windowTitle(), Q("文章毎件数検索　画面 Ver04"));
        QCOMPARE(Control<QLineEdit>(&wkl_screen, 1125)->text(), Q("山"));
        QCOMPARE(Control<QLineEdit>(&wkl_screen, 1105)->text(), QStringLiteral("17"));
        // 1105 shows the 17 set above (5 + 12), and 1149 shows 2, one per document; the list runs
        // from 12 down to 5, with each count right-aligned in four columns.
        QCOMPARE(Control<QLineEdit>(&wkl_screen, 1149)->text(), QStringLiteral("2"));
        QCOMPARE(Items(Control<Line_list>(&wkl_screen, 1129)), Qs({"(  12) b.txt", "(   5) a.txt"}));
    }

    void openingADocumentHandsItOverToTheScanWorkbook_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("double_click");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("command");
        // book.xlsx, with three hits, is row 0 and a.txt, with one, is row 1; an Excel row also
        // names its sheet.
        QTest::newRow("third sheet") << 0 << false << Q("(   3) book.xlsx  Sheet ( 3 )")
                                     << Q("book.xlsx\r\n0003\r\n山\r\n") << "START ScanExcel.xlsm";
        QTest::newRow("text, double click")
            << 1 << true << Q("(   1) a.txt") << Q("a.txt\r\n0000\r\n山\r\n") << "START ScanWord.docm";
    }

    void openingADocumentHandsItOverToTheScanWorkbook() {
        QFETCH(int, row);
        QFETCH(bool, double_click);
        QFETCH(QString, line);
        QFETCH(QString, data);
        QFETCH(QString, command);
        m_files.Add_file("a.txt", kKind_text);
        m_files.Add_file("book.xlsx", kKind_excel);
        m_p_state->Append_words(0, u"山");
        m_p_state->Append_words(1003, u"山 山 山");
        // Both documents must exist on disk, or opening gives the deleted-file message of the test
        // below.
        m_p_folder->Write("a.txt", "x");
        m_p_folder->Write("book.xlsx", "x");
        CInquiry_2 wkl_screen(Source(), Record(u"山"), 3, nullptr);
        Line_list* const wkl_p_list = Control<Line_list>(&wkl_screen, 1129);
        // Pressed before any selection, 1130 only asks for one and launches nothing.
        Control<QPushButton>(&wkl_screen, 1130)->click();
        QCOMPARE(Messages(), std::vector<std::string>{
                                 "文章ファィル毎　文字列頻度一覧の項目をクリックして選択をしてください"});
        QVERIFY(Commands().empty());

        QCOMPARE(wkl_p_list->Text(row), line);
        wkl_p_list->Select_row(row);
        if (double_click) {
            // The double click is emitted directly, after the row is selected, as a real double
            // click would be.
            emit wkl_p_list->doubleClicked(wkl_p_list->model()->index(row, 0));
        } else {
            Control<QPushButton>(&wkl_screen, 1130)->click();
        }
        // The hand-over file, read back from CP932, holds the document name, a four-digit sheet
        // number (0000 for text) and the key, each ending in CRLF; the workbook started is
        // ScanExcel.xlsm for Excel and ScanWord.docm for text.
        QCOMPARE(QString::fromStdString(Cp932_to_utf8(m_p_folder->Read(kName_file_scan_data))), data);
        QCOMPARE(Commands(), std::vector<std::string>{command.toStdString()});
    }

    void aDeletedDocumentIsAMessageAndNothingIsWritten() {
        // gone.txt is listed but never written to the folder.
        m_files.Add_file("gone.txt", kKind_text);
        m_p_state->Append_words(0, u"山");
        CInquiry_2 wkl_screen(Source(), Record(u"山"), 3, nullptr);
        Control<Line_list>(&wkl_screen, 1129)->Select_row(0);
        Control<QPushButton>(&wkl_screen, 1130)->click();
        QCOMPARE(Messages(),
                 std::vector<std::string>{"gone.txt 選択されたFileが消されたか、移動されています"});
        // The missing document stops the hand-over: no scan data file is written and nothing is
        // launched.
        QVERIFY(!fs::exists(kName_file_scan_data));
        QVERIFY(Commands().empty());
    }

    // ---- link chain -------------------------------------------------------------------------------------

    void linkNextAppendsAndUndoHidesItself() {
        Read(kMountains);
        // Starts a chain in the next direction from 山川海; only 山空 follows it in kMountains, so it
        // is the sole candidate.
        CInquiry_3 wkl_screen(m_p_state->m_tables, kLink_next, Values(), Record(u"山川海"), nullptr);
        QCOMPARE(wkl_screen.windowTitle(), Q("文字列Link検索画面 Ver04"));
        QCOMPARE(Control<QLineEdit>(&wkl_screen, 1148)->text(), Q("(頻度今回)   文字列"));
        Line_list* const wkl_p_candidates = Control<Line_list>(&wkl_screen, 1136);
        Line_list* const wkl_p_chain = Control<Line_list>(&wkl_screen, 1137);
        // Control 2 is the undo button; it stays hidden while the chain holds only its start.
        QPushButton* const wkl_p_undo = Control<QPushButton>(&wkl_screen, 2);
        QCOMPARE(Items(wkl_p_candidates), Qs({"(   1) 山空"}));
        QVERIFY(wkl_p_undo->isHidden());
        Control<QPushButton>(&wkl_screen, 1139)->click();
        QCOMPARE(Messages(),
                 std::vector<std::string>{"Link可能文字列一覧の項目をクリックして選択をしてください"});

        wkl_p_candidates->Select_row(0);
        Control<QPushButton>(&wkl_screen, 1139)->click();
        QCOMPARE(Items(wkl_p_chain), Qs({"山川海", "山空"}));
        QCOMPARE(Control<QLineEdit>(&wkl_screen, 1134)->text(), Q("山空"));
        // After 山空 is linked, the candidates are those that follow it: 山, with 3.
        QCOMPARE(Items(wkl_p_candidates), Qs({"(   3) 山"}));
        QVERIFY(!wkl_p_undo->isHidden());
        // Undo drops the last link, sets 1134 back to the start string and hides itself again.
        wkl_p_undo->click();
        QCOMPARE(Items(wkl_p_chain), Qs({"山川海"}));
        QCOMPARE(Control<QLineEdit>(&wkl_screen, 1134)->text(), Q("山川海"));
        QVERIFY(wkl_p_undo->isHidden());
        // A double click on a candidate (which selects it) links it too.
        wkl_p_candidates->Select_row(0);
        emit wkl_p_candidates->doubleClicked(wkl_p_candidates->model()->index(0, 0));
        QCOMPARE(Items(wkl_p_chain), Qs({"山川海", "山空"}));
    }

    void linkPreviousListsAndWritesTheChainInReadingOrder() {
        Read(kMountains);
        // Kind 2 adds a cumulative column, so each candidate shows two counts; 山空 is the only
        // string before 山 in kMountains.
        CInquiry_3 wkl_screen(m_p_state->m_tables, kLink_prev, Values(2), Record(u"山"), nullptr);
        Line_list* const wkl_p_candidates = Control<Line_list>(&wkl_screen, 1136);
        QCOMPARE(Items(wkl_p_candidates), Qs({"(   1) (   1) 山空"}));
        wkl_p_candidates->Select_row(0);
        Control<QPushButton>(&wkl_screen, 1139)->click();
        // The chain is listed in reading order, with the earlier string first, though it was
        // linked after the start.
        QCOMPARE(Items(Control<Line_list>(&wkl_screen, 1137)), Qs({"山空", "山"}));
        Control<QPushButton>(&wkl_screen, 1140)->click();
        // 1140 writes the chain to kName_file_link after the dictionary name and a blank line, one
        // string per line with a trailing space, then opens it in notepad.
        QVERIFY(Cp932_to_utf8(m_p_folder->Read(kName_file_link))
                    .ends_with("   ファイル　名 :  dic.dat\r\n\r\n山空 \r\n山 \r\n"));
        QCOMPARE(Commands(), std::vector<std::string>{"start notepad.exe WordLinkList.txt"});
    }

    // ---- scan view --------------------------------------------------------------------------------------

    void scanViewMarksEveryOccurrenceAndGoesToIt() {
        // The third occurrence lies far below the first screen of text.
        std::string wkl_text = "前のブレーキ\n後ろのブレーキ。\n";
        for (int wkl_i = 0; wkl_i < 200; ++wkl_i) wkl_text += "行\n";
        wkl_text += "最後のブレーキ";
        // A name that would read as markup.
        m_p_folder->Write("<i>doc.txt", wkl_text);
        // Writes the hand-over as the per-document screen would: the document name, sheet 0 and
        // the key.
        Write_scan_data(Scan_data{"<i>doc.txt", 0, "ブレーキ"_sj});
        const auto wkl_p_launcher = Make_desktop_launcher();
        wkl_p_launcher->Run_command("START ScanWord.docm");
        // With no ScanWord.docm in the folder, nothing is started and a Scan_view opens instead.
        QVERIFY(m_starts.empty());
        QCOMPARE(Scan_views().size(), std::size_t{1});
        Scan_view* const wkl_p_view = Scan_views().front();
        auto* const wkl_p_text = wkl_p_view->findChild<QPlainTextEdit*>(QStringLiteral("scan_text"));
        auto* const wkl_p_list = wkl_p_view->findChild<QListWidget*>(QStringLiteral("scan_hits"));
        QCOMPARE(wkl_p_text->toPlainText(), QString::fromStdString(wkl_text));
        // Each hit gets one highlight, and the count label and the hit list agree on 3.
        QCOMPARE(wkl_p_text->extraSelections().size(), 3);
        QCOMPARE(wkl_p_view->findChild<QLabel*>(QStringLiteral("scan_count"))->text(), QStringLiteral("3"));
        const QLabel* const wkl_p_name = wkl_p_view->findChild<QLabel*>(QStringLiteral("scan_document"));
        // The name is shown as plain text, so <i> stays literal and does not turn into italics.
        QCOMPARE(wkl_p_name->text(), QStringLiteral("<i>doc.txt"));
        QCOMPARE(wkl_p_name->textFormat(), Qt::PlainText);
        QCOMPARE(wkl_p_list->count(), 3);
        // A hit line starts with its line number right-aligned in five columns, puts the hit in 【】
        // and shows line breaks as ↵.
        QCOMPARE(wkl_p_list->item(0)->text(),
                 Q("(行     1) 前の【ブレーキ】↵後ろのブレーキ。↵行↵行↵行↵行↵行↵行↵行↵行↵行↵行↵"));
        QVERIFY(wkl_p_list->item(2)->text().startsWith(Q("(行   203) ")));

        const auto Shown = [&](int lk_index) {
            const QTextCursor wkl_cursor = wkl_p_text->textCursor();
            QCOMPARE(wkl_p_view->Current_hit(), lk_index);
            QCOMPARE(wkl_p_list->currentRow(), lk_index);
            QCOMPARE(wkl_cursor.selectionStart(), int(wkl_p_view->Hits()[std::size_t(lk_index)].m_position));
            QCOMPARE(wkl_cursor.selectedText(), Q("ブレーキ"));
            QVERIFY(wkl_p_text->viewport()->rect().contains(wkl_p_text->cursorRect()));
        };
        auto* const wkl_p_previous = wkl_p_view->findChild<QPushButton*>(QStringLiteral("scan_previous"));
        auto* const wkl_p_next = wkl_p_view->findChild<QPushButton*>(QStringLiteral("scan_next"));
        Shown(0);
        // At the first hit there is no previous one.
        QVERIFY(!wkl_p_previous->isEnabled());
        // A click on a line scrolls the text down to it.
        QTest::mouseClick(wkl_p_list->viewport(), Qt::LeftButton, {},
                          wkl_p_list->visualItemRect(wkl_p_list->item(2)).center());
        Shown(2);
        // At the last hit there is no next one.
        QVERIFY(!wkl_p_next->isEnabled());
        wkl_p_previous->click();
        Shown(1);
        wkl_p_next->click();
        Shown(2);
        // Moving between hits raised no message box.
        QVERIFY(Messages().empty());
    }

    void scanViewOfOneSheetOfAWorkbook() {
        // Copies the workbook kept in the source tree's test data into the current folder.
        fs::copy_file(fs::path(TAVRIK_SOURCE_DIR) / "tests/data/documents/book.xlsx", "book.xlsx");
        Write_scan_data(Scan_data{"book.xlsx", 2, "合計"_sj});
        const auto wkl_p_launcher = Make_desktop_launcher();
        wkl_p_launcher->Run_command("START ScanExcel.xlsm");
        QCOMPARE(Scan_views().size(), std::size_t{1});
        Scan_view* const wkl_p_view = Scan_views().front();
        // The title ends with the document and the sheet number handed over, 2.
        QVERIFY(wkl_p_view->windowTitle().endsWith(Q("book.xlsx  Sheet ( 2 )")));
        // The sheet comes out as text, with cells joined by tabs and each row ending in a newline.
        QCOMPARE(wkl_p_view->findChild<QPlainTextEdit*>(QStringLiteral("scan_text"))->toPlainText(),
                 Q("東京\tTRUE\n合計\t12.5\n"));
        // In the hit line, tabs show as spaces and the row before the hit appears ahead of it.
        QCOMPARE(Items(wkl_p_view->findChild<QListWidget*>(QStringLiteral("scan_hits"))),
                 Qs({"(行     2) 東京 TRUE↵【合計】 12.5↵"}));
    }

    void scanWithoutItsDocumentIsAMessageAndNoView_data() {
        QTest::addColumn<QString>("hand_over");
        QTest::addColumn<QString>("message");
        // Each row is one way the hand-over can fail: the document is missing, book.xlsx has no
        // sheet 9, the file stops after its first line, or there is no file at all; only the start
        // of the message is compared.
        QTest::newRow("document gone") << Q("gone.txt\r\n0000\r\nkey\r\n")
                                       << Q("「gone.txt」 選択されたFileが消されたか、移動されています");
        QTest::newRow("sheet missing")
            << Q("book.xlsx\r\n0009\r\nkey\r\n") << Q("「book.xlsx」 にはシート 9 がありません");
        QTest::newRow("hand-over damaged") << Q("book.xlsx\r\n") << Q("ScanExcelWordData.txt の内容");
        QTest::newRow("no hand-over") << QString() << Q("ScanExcelWordData.txt がありません");
    }

    void scanWithoutItsDocumentIsAMessageAndNoView() {
        QFETCH(QString, hand_over);
        QFETCH(QString, message);
        // book.xlsx is present in every row, so only the hand-over content decides the outcome.
        fs::copy_file(fs::path(TAVRIK_SOURCE_DIR) / "tests/data/documents/book.xlsx", "book.xlsx");
        if (!hand_over.isEmpty()) m_p_folder->Write(kName_file_scan_data, hand_over.toStdString());
        const auto wkl_p_launcher = Make_desktop_launcher();
        wkl_p_launcher->Run_command("START ScanWord.docm");
        // Each failure shows one message and opens no view.
        QVERIFY(Scan_views().empty());
        QCOMPARE(Messages().size(), std::size_t{1});
        QVERIFY2(QString::fromStdString(Messages().front()).startsWith(message), Messages().front().c_str());
    }

    void aScanWorkbookInTheFolderIsOpenedInstead() {
        // A workbook of that name in the folder is started with xdg-open, and no view opens.
        m_p_folder->Write("ScanWord.docm", "x");
        m_p_folder->Write("doc.txt", "鍵");
        Write_scan_data(Scan_data{"doc.txt", 0, "鍵"_sj});
        const auto wkl_p_launcher = Make_desktop_launcher();
        wkl_p_launcher->Run_command("START ScanWord.docm");
        QCOMPARE(m_starts, std::vector<std::string>{"xdg-open ScanWord.docm"});
        QVERIFY(Scan_views().empty());
    }
};

}  // namespace tavrik

// Creates the QApplication that the widgets need and runs each private slot as a test.
QTEST_MAIN(tavrik::Inquiry_screens_test)
#include "inquiry_screens_test.moc"
