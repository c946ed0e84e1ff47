/*
 * Tests Check_linkage_data, the check run before a bind, against the fixture's fresh current
 * folder, where files written through m_folder are seen by their relative names. Each test starts
 * from Make_valid settings, changes one thing, and then checks three results: the return code, the
 * document list and the message boxes recorded by the scripted dialogs. A return of 1 means the
 * run stops and the list is left as it was. A return of 2 means it goes on, with the chosen
 * documents appended as full paths under the current folder. Scripted answers are taken one per
 * question box, in the order the boxes are shown.
 */
#include "app/check_settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/app_fixture.h"
#include "platform/code_page.h"

namespace tavrik {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Holds one Main_settings for the tests that change it in place. The helpers take the input name,
// the suffix and the output name from the settings' own texts, so a test only has to change the
// settings.
class CheckLinkageDataTest : public testing::App_test {
protected:
    static int Check(const Main_settings& lk_settings, std::vector<std::string>& lk_list) {
        const Settings_texts& texts = lk_settings.m_texts;
        // Passes the texts' input name, suffix list and output name as the separate arguments the
        // check wants. A change to m_settings is therefore all a case needs.
        return Check_linkage_data(lk_settings, texts.m_name_file_input, texts.m_suffix_select, lk_list,
                                  texts.m_file_excel_out);
    }
    int Check(std::vector<std::string>& lk_list) { return Check(m_settings, lk_list); }
    // Runs the check and answers the one message it showed.
    std::string Only_message(const Main_settings& lk_settings) {
        std::vector<std::string> list;
        // A failed check must return 1 and leave the list untouched. The size guard below returns
        // a text that names the box count, so a wrong count shows up in the string comparison
        // instead of reading past the end of m_shown.
        EXPECT_EQ(Check(lk_settings, list), 1);
        EXPECT_TRUE(list.empty());
        if (m_dialogs.m_shown.size() != 1)
            return "shown " + std::to_string(m_dialogs.m_shown.size()) + " boxes";
        const Message_box& box = m_dialogs.m_shown[0];
        // Error boxes are OK-only and not topmost. The bind-limit question, by contrast, is
        // OK/Cancel and topmost.
        EXPECT_EQ(box.m_buttons, Dialog_buttons::kOk);
        EXPECT_FALSE(box.m_topmost);
        return box.m_text;
    }
    // Expected paths are built from the current folder, because the check makes each listed
    // document absolute under it: "doc.txt" becomes Current() + "/doc.txt".
    std::string Current() const { return fs::current_path().string(); }

    Main_settings m_settings;
};

TEST_F(CheckLinkageDataTest, FirstFailingCheckShowsItsMessage) {
    // Each case has a label for its check step, a change applied after Make_valid, and the exact
    // text of the one message expected. The labels follow the order in which the checks run.
    const struct {
        const char* m_step;
        std::function<void(Main_settings&)> m_change;
        std::string m_message;
    } cases[] = {
        {"1", [](Main_settings& s) { s.m_sw_sjis_uni_in = 0; },
         " Code (SJIS or UTF8 or UTF16) 指定されていません"},
        {"2", [](Main_settings& s) { s.m_texts.m_name_file_input.clear(); },
         " 文書ファイル名が 指定されていません。　Bind処理　設定 Main画面"},
        {"3a", [](Main_settings& s) { s.m_sw_use_dictionary = 1; },
         " Dictionary ファイル名が 指定されていません。　Bind処理　設定 Main画面"},
        // 3b comes first: with IN OUT the cumulative output is allowed, so 3c is never reached.
        {"3b",
         [](Main_settings& s) {
             // Switch 1 is the IN OUT dictionary. The name is in code page 932 and no such file
             // exists in the fresh folder, so step 3b reports it and appends the name after " : ".
             s.m_sw_use_dictionary = 1;
             s.m_sw_out_kind = 2;
             s.m_texts.m_name_dictionary = "辞書.dat"_sj;
         },
         " 存在しないDictionary名が 指定されています。　Bind処理　設定 Main画面 : 辞書.dat"},
        {"3c",
         [](Main_settings& s) {
             // Dictionary switch 2 combined with cumulative output kind 2 is the combination
             // refused by step 3c.
             s.m_sw_use_dictionary = 2;
             s.m_sw_out_kind = 2;
         },
         " 出力 指定が累積にもかかわらず　Dictionary 指定が　IN/OUTでない。　Bind処理　設定 Main画面"},
        {"4 low", [](Main_settings& s) { s.m_limit_Table_Link_1_Word = 9; },
         "文字 テーブル上限値 : (9)  < 10  又は　> 　10000  エラー　: Bind処理　設定 Main画面"},
        {"4 high", [](Main_settings& s) { s.m_limit_Table_Link_1_Word = 10001; },
         "文字 テーブル上限値 : (10001)  < 10  又は　> 　10000  エラー　: Bind処理　設定 Main画面"},
        {"5", [](Main_settings& s) { s.m_limit_Table_Link_2_Word = 9999; },
         " 文字列 テーブル上限値 : (9999)  < 10000  又は　> 90000000 エラー : Bind処理　設定 Main画面"},
        {"6", [](Main_settings& s) { s.m_limit_Table_Link_2_Word_Kugirimojikan = 90000001; },
         " 文字列(区切り文字間) テーブル上限値 : (90000001)  < 10000  又は　> 90000000　エラー : "
         "Bind処理　設定 "
         "Main画面"},
        {"7", [](Main_settings& s) { s.m_limit_bind = 0; },
         " 文字列Bind頻度下限値 : (0)  < 1  又は　> 　100 エラー : Bind処理　設定 Main画面"},
        {"8", [](Main_settings& s) { s.m_limit_length_bind = 501; },
         " 文字列Bind長さ上限値 : (501)  < 2　 又は　> 　500 エラー : Bind処理　設定 Main画面"},
        {"9", [](Main_settings& s) { s.m_texts.m_file_excel_out.clear(); },
         " 出力ファイル名が 指定されていません。　Bind処理　設定 Main画面"},
        {"10", [](Main_settings& s) { s.m_texts.m_name_file_kugiri.clear(); },
         " 区切文字定義　ファイル名が 指定されていません。　Bind処理　設定 Sub1画面"},
        {"11", [](Main_settings& s) { s.m_texts.m_name_file_hiragana.clear(); },
         " 平仮名文字定義　ファイル名が 指定されていません。　Bind処理　設定 Sub1画面"},
        {"12", [](Main_settings& s) { s.m_texts.m_name_file_katakana.clear(); },
         " 片仮名文字定義　ファイル名が 指定されていません。　Bind処理　設定 Sub1画面"},
        {"13", [](Main_settings& s) { s.m_texts.m_name_file_eiji.clear(); },
         " 英字文字定義　ファイル名が 指定されていません。　Bind処理　設定 Sub1画面"},
        {"14", [](Main_settings& s) { s.m_texts.m_name_file_suji.clear(); },
         " 数字文字定義　ファイル名が 指定されていません。　Bind処理　設定 Sub1画面"},
        {"15", [](Main_settings& s) { s.m_texts.m_name_file_inhibit.clear(); },
         " 先頭文字禁止定義 ファイル名が 指定されていません。　Bind処理　設定 Sub2画面"},
        {"16", [](Main_settings& s) { s.m_texts.m_file_data_err_com.clear(); },
         " 文字列　共通　エラー　データ : ファイル名が 指定されていません。　Bind処理　設定 Sub2画面"},
        {"17", [](Main_settings& s) { s.m_texts.m_file_data_err_uniq.clear(); },
         " 文字列　独特　エラー　データ : ファイル名が 指定されていません。　Bind処理　設定 Sub2画面"},
        {"18",
         [](Main_settings& s) {
             // With between-delimiter strings switched on (1), every group order must be 1. A
             // single group set to 2 is enough to fail step 18.
             s.m_sw_kugiri_string = 1;
             s.m_no_group_kugiri = s.m_no_group_kanji = s.m_no_group_hiragana = s.m_no_group_katakana =
                 s.m_no_group_eiji = 1;
             s.m_no_group_suji = 2;
         },
         " (sub3 画面)　区切文字間　文字列作成SW ONの時　(sub2 画面)　Bind 処理順番 "
         "が全て1でない組み合わせ　エラー　"},
        // Two faults at once: the earlier step speaks.
        {"7 before 9",
         [](Main_settings& s) {
             // 101 is one past the upper bound of 100. The cleared output name would fail step 9,
             // but step 7 runs first and is the only message.
             s.m_limit_bind = 101;
             s.m_texts.m_file_excel_out.clear();
         },
         " 文字列Bind頻度下限値 : (101)  < 1  又は　> 　100 エラー : Bind処理　設定 Main画面"},
    };
    // Each case starts from fresh settings and an emptied box record, so only that case's message
    // is counted.
    for (const auto& c : cases) {
        Main_settings settings;
        Make_valid(settings);
        c.m_change(settings);
        m_dialogs.m_shown.clear();
        EXPECT_EQ(Only_message(settings), c.m_message) << "step " << c.m_step;
    }
    // No failing check launches any command.
    EXPECT_TRUE(m_launcher.m_commands.empty());
}

// Each bound is accepted at its end: 10 and 10000 for the character table, 90000000 for both
// string tables, and 2 for the bind length. So the ranges include their ends.
TEST_F(CheckLinkageDataTest, BoundsAndSwitchesThatPass) {
    const std::function<void(Main_settings&)> changes[] = {
        [](Main_settings& s) { s.m_limit_Table_Link_1_Word = 10; },
        [](Main_settings& s) { s.m_limit_Table_Link_1_Word = 10000; },
        [](Main_settings& s) {
            // 90000000 is the highest value that either string table accepts.
            s.m_limit_Table_Link_2_Word = s.m_limit_Table_Link_2_Word_Kugirimojikan = 90000000;
        },
        [](Main_settings& s) { s.m_limit_length_bind = 2; },
        [](Main_settings& s) {  // between-delimiter strings with every group 1
            s.m_sw_kugiri_string = 1;
            s.m_no_group_kugiri = s.m_no_group_kanji = s.m_no_group_hiragana = s.m_no_group_katakana =
                s.m_no_group_eiji = s.m_no_group_suji = 1;
        },
        [](Main_settings& s) {  // IN OUT with a dictionary that exists, cumulative output
            // "doc.txt" exists because Make_valid wrote it, so a dictionary switch of 1 with
            // cumulative output passes step 3b.
            s.m_sw_use_dictionary = 1;
            s.m_sw_out_kind = 2;
            s.m_texts.m_name_dictionary = "doc.txt";
        },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        Main_settings settings;
        Make_valid(settings);
        changes[i](settings);
        std::vector<std::string> list;
        // These arguments are the same values Make_valid stores: input "doc.txt", no suffix and
        // output "out". The result is 2, with a list holding just that document.
        EXPECT_EQ(Check_linkage_data(settings, "doc.txt", "", list, "out"), 2) << "case " << i;
        EXPECT_EQ(list, std::vector<std::string>{Current() + "/doc.txt"}) << "case " << i;
    }
    // Every passing case keeps bind limit 1, so no question box is shown.
    EXPECT_TRUE(m_dialogs.m_shown.empty());
}

// A bind limit other than 1 asks before going on. OK gives 2, while Cancel or no answer gives 1.
TEST_F(CheckLinkageDataTest, BindLimitOtherThanOneAsksFirst) {
    Make_valid(m_settings);
    m_settings.m_limit_bind = 2;
    // One answer is used per call, so the three calls below see OK, Cancel and none in that order.
    m_dialogs.m_answers = {kAnswer_ok, kAnswer_cancel, kAnswer_none};
    for (const int expected : {2, 1, 1}) {
        std::vector<std::string> list;
        EXPECT_EQ(Check(list), expected);
    }
    ASSERT_EQ(m_dialogs.m_shown.size(), 3u);
    const Message_box& box = m_dialogs.m_shown[0];
    EXPECT_EQ(box.m_text,
              " 文字列Bind頻度下限値が 1 でない為　派生文字列/含有文字列は表示されません。表示する為には "
              "Cancel後　1に"
              "修正し　処理してください");
    // The question has OK and Cancel buttons and the question icon, and it is shown topmost.
    EXPECT_EQ(box.m_buttons, Dialog_buttons::kOk_cancel);
    EXPECT_EQ(box.m_icon, Dialog_icon::kQuestion);
    EXPECT_TRUE(box.m_topmost);
}

// A single input file that does not exist is not refused here. The check returns 2, lists the path
// and launches nothing.
TEST_F(CheckLinkageDataTest, MissingInputIsTheOnlyDocument) {
    Make_valid(m_settings);
    // Going up and back into the fixture's own folder gives a path that ends up in the list as
    // Current() + "/nothing.txt".
    m_settings.m_texts.m_name_file_input = "../" + m_folder.Path().filename().string() + "/nothing.txt";
    std::vector<std::string> list;
    EXPECT_EQ(Check(list), 2);
    EXPECT_EQ(list, std::vector<std::string>{Current() + "/nothing.txt"});
    EXPECT_TRUE(m_launcher.m_commands.empty());
}

// A folder as input is searched with its subfolders. Files whose suffix is in ".txt,.doc" are
// chosen, and the rest are written to NameFileNotSelect.dat, each full path ending in CR LF.
TEST_F(CheckLinkageDataTest, FolderFilesChosenBySuffixAfterTheQuestion) {
    Make_valid(m_settings);
    for (const char* name : {"docs/a.txt", "docs/c.xls", "docs/sub/b.txt"}) {
        fs::create_directories((m_folder / name).parent_path());
        m_folder.Write(name, "x");
    }
    m_settings.m_texts.m_name_file_input = "docs";
    m_settings.m_texts.m_suffix_select = ".txt,.doc";
    // The first call answers OK to the confirmation question. The second call gets Cancel.
    m_dialogs.m_answers = {kAnswer_ok, kAnswer_cancel};

    // The list starts with "kept" to show that the check appends to the list and does not replace
    // it.
    std::vector<std::string> list = {"kept"};
    EXPECT_EQ(Check(list), 2);
    const std::string docs = Current() + "/docs/";
    // a.txt comes before sub/b.txt, and c.xls is left out because its suffix is not in the list.
    EXPECT_EQ(list, (std::vector<std::string>{"kept", docs + "a.txt", docs + "sub/b.txt"}));
    ASSERT_EQ(m_dialogs.m_shown.size(), 1u);
    EXPECT_EQ(m_dialogs.m_shown[0].m_text, " 選択されたFileが正しいかどうか　確認してください");
    EXPECT_EQ(m_dialogs.m_shown[0].m_icon, Dialog_icon::kQuestion);
    EXPECT_THAT(m_folder.Read("NameFileNotSelect.dat"), HasSubstr(docs + "c.xls\r\n"));

    std::vector<std::string> cancelled;
    // Cancelling the confirmation returns 1 and adds nothing to the list.
    EXPECT_EQ(Check(cancelled), 1);
    EXPECT_TRUE(cancelled.empty());
}

// When nothing matches, both list files are opened in Notepad, one topmost OK box is shown and 1
// is returned. No confirmation question is asked.
TEST_F(CheckLinkageDataTest, FolderWithNoSelectedFileStopsAfterBothListsAreShown) {
    Make_valid(m_settings);
    fs::create_directories(m_folder / "docs");
    m_folder.Write("docs/a.xls", "x");
    m_folder.Write("docs/b.doc", "x");
    m_settings.m_texts.m_name_file_input = "docs";
    m_settings.m_texts.m_suffix_select = ".txt";

    std::vector<std::string> list;
    EXPECT_EQ(Check(list), 1);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(m_launcher.m_commands, (std::vector<std::string>{"start notepad.exe NameFileSelect.dat",
                                                               "start notepad.exe NameFileNotSelect.dat"}));
    // The file counts are written in code page 932, so the expected text is converted with _sj: 0
    // chosen and 2 not chosen.
    EXPECT_THAT(m_folder.Read("NameFileSelect.dat"), HasSubstr("  file 件数　: 0\r\n"_sj));
    EXPECT_THAT(m_folder.Read("NameFileNotSelect.dat"), HasSubstr("  file 件数　: 2\r\n"_sj));
    ASSERT_EQ(m_dialogs.m_shown.size(), 1u);
    EXPECT_EQ(m_dialogs.m_shown[0].m_text, " 処理対象Fileが0件です。入力内容を確認してください");
    EXPECT_EQ(m_dialogs.m_shown[0].m_buttons, Dialog_buttons::kOk);
    EXPECT_TRUE(m_dialogs.m_shown[0].m_topmost);
}

}  // namespace
}  // namespace tavrik
