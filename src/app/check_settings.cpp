/*
 * Checks the process settings before a run starts and builds the list of documents to process.
 * Find_settings_fault goes through the checks in a fixed order: input code, input name, dictionary
 * and output kind, numeric limits, required file names, then the group order the separator-string
 * switch needs. It returns only the first failure, as a screen message and a command-line note.
 * Check_linkage_data shows that failure and stops; otherwise it expands the input into its
 * documents, appends them to the caller's list and asks the last question. Every dialog here goes
 * through the platform's dialog service.
 */
#include "app/check_settings.h"

#include "app/settings_file.h"
#include "engine/model/setting_words.h"
#include "foundation/codes.h"
#include "foundation/file_names.h"
#include "foundation/format.h"
#include "platform/code_page.h"
#include "platform/platform.h"

namespace tavrik {
namespace {

// A topmost question with OK and Cancel; anything but OK (Cancel, or nobody to answer) stops.
bool Ask_ok(const std::string& lk_text_utf8) {
    Message_box wkl_box;
    wkl_box.m_text = lk_text_utf8;
    wkl_box.m_buttons = Dialog_buttons::kOk_cancel;
    wkl_box.m_icon = Dialog_icon::kQuestion;
    wkl_box.m_topmost = true;
    return Get_platform().m_p_dialogs->Show(wkl_box) == kAnswer_ok;
}

// Both bounds are inclusive: with lower 1 and upper 100, the values 1 and 100 pass, while 0 and
// 101 are outside.
bool Outside(int lk_value, int lk_lower, int lk_upper) {
    return lk_value < lk_lower || lk_value > lk_upper;
}

// A failing check: the message of the screens, and the line the command line adds (UTF-8 both).
struct Settings_fault {
    std::string m_message;  // empty when every check passes
    // Filled only together with m_message; Check_linkage_data hands it to the box as the console
    // note.
    std::string m_note_console;
};

// The line for a name a check found missing: what the settings file gave when it named nothing that
// exists, else that the key is not set.
std::string Name_note(const Main_settings& lk_settings, const char* lk_key) {
    // An empty note makes the fallback name the key itself, e.g. "ini.ini key DataInput is not
    // set" for the input name.
    const std::string wkl_note = Not_taken_note(lk_settings, lk_key);
    return !wkl_note.empty() ? wkl_note : std::string("ini.ini key ") + lk_key + " is not set";
}

// The first failing check.
Settings_fault Find_settings_fault(const Main_settings& lk_settings, const std::string& lk_name_file_input,
                                   const std::string& lk_file_excel_out) {
    const Settings_texts& wkl_texts = lk_settings.m_texts;
    // Any value but 1, 2 or 3 fails here, before the input name is looked at, so settings with
    // several faults always report this one first.
    const int wkl_code = lk_settings.m_sw_sjis_uni_in;
    if (wkl_code != 1 && wkl_code != 2 && wkl_code != 3)
        return {" Code (SJIS or UTF8 or UTF16) 指定されていません", Name_note(lk_settings, "CodeCharIn")};
    if (lk_name_file_input.empty())
        return {" 文書ファイル名が 指定されていません。　Bind処理　設定 Main画面",
                Name_note(lk_settings, "DataInput")};
    // The dictionary is checked only in the in/out mode, where it is read: it must be named and
    // must exist. In any other dictionary mode a cumulative output kind is refused, as the console
    // note spells out.
    if (lk_settings.m_sw_use_dictionary == kDictionary_in_out) {
        if (wkl_texts.m_name_dictionary.empty()) {
            return {" Dictionary ファイル名が 指定されていません。　Bind処理　設定 Main画面",
                    Name_note(lk_settings, "FileDictionary")};
        }
        // Only kFile_none fails, so any existing entry of that name passes; the name is held in
        // code page 932 and is converted to UTF-8 for the message.
        if (Kind_file(wkl_texts.m_name_dictionary) == kFile_none) {
            return {" 存在しないDictionary名が 指定されています。　Bind処理　設定 Main画面 : " +
                        Cp932_to_utf8(wkl_texts.m_name_dictionary),
                    "ini.ini key FileDictionary names a dictionary to read (UseDictionary=USE_DIC_IN_OUT); a "
                    "first "
                    "run writes one with UseDictionary=USE_DIC_OUT"};
        }
    } else if (lk_settings.m_sw_out_kind == kOut_kind_cumulative) {
        return {" 出力 指定が累積にもかかわらず　Dictionary 指定が　IN/OUTでない。　Bind処理　設定 Main画面",
                "ini.ini key KindOut=ACCUM needs UseDictionary=USE_DIC_IN_OUT; try KindOut=CURRENT"};
    }

    // Each row holds a value, its inclusive bounds, a format with three %d for value, lower and
    // upper, and the ini key for the console note. Rows are tested in table order and the first
    // one outside its bounds is reported.
    const struct {
        int m_value;
        int m_lower;
        int m_upper;
        const char* m_format;
        const char* m_key;
    } wkl_limits[] = {
        {lk_settings.m_limit_Table_Link_1_Word, kLimit_table_single.m_min, kLimit_table_single.m_max,
         "文字 テーブル上限値 : (%d)  < %d  又は　> 　%d  エラー　: Bind処理　設定 Main画面", "LimitTCHAR"},
        {lk_settings.m_limit_Table_Link_2_Word, kLimit_table_strings.m_min, kLimit_table_strings.m_max,
         " 文字列 テーブル上限値 : (%d)  < %d  又は　> %d エラー : Bind処理　設定 Main画面", "LimitLink"},
        {lk_settings.m_limit_Table_Link_2_Word_Kugirimojikan, kLimit_table_strings.m_min,
         kLimit_table_strings.m_max,
         " 文字列(区切り文字間) テーブル上限値 : (%d)  < %d  又は　> %d　エラー : Bind処理　設定 Main画面",
         "LimitLinkKugrikan"},
        {lk_settings.m_limit_bind, 1, 100,
         " 文字列Bind頻度下限値 : (%d)  < %d  又は　> 　%d エラー : Bind処理　設定 Main画面", "LimitBind"},
        {lk_settings.m_limit_length_bind, 2, 500,
         " 文字列Bind長さ上限値 : (%d)  < %d　 又は　> 　%d エラー : Bind処理　設定 Main画面",
         "LimitLengthBind"},
    };
    for (const auto& wkl_limit : wkl_limits) {
        if (Outside(wkl_limit.m_value, wkl_limit.m_lower, wkl_limit.m_upper)) {
            // For LimitBind 0 the message reads (0) with bounds 1 and 100, and Range_note gets
            // LimitBind, 0, 1 and 100.
            return {Format(wkl_limit.m_format, wkl_limit.m_value, wkl_limit.m_lower, wkl_limit.m_upper),
                    Range_note(wkl_limit.m_key, wkl_limit.m_value, wkl_limit.m_lower, wkl_limit.m_upper)};
        }
    }

    // Only that a name is given; whether the file exists is the run's affair.
    const struct {
        // A reference, not a copy: each row aliases the caller's output name or a settings text,
        // and the table lives only within this call.
        const std::string& m_name;
        const char* m_message;
        const char* m_key;
    } wkl_names[] = {
        {lk_file_excel_out, " 出力ファイル名が 指定されていません。　Bind処理　設定 Main画面",
         "FileOutputExcel"},
        {wkl_texts.m_name_file_kugiri,
         " 区切文字定義　ファイル名が 指定されていません。　Bind処理　設定 Sub1画面", "FileWordKugiri"},
        {wkl_texts.m_name_file_hiragana,
         " 平仮名文字定義　ファイル名が 指定されていません。　Bind処理　設定 Sub1画面", "FileWordHiragana"},
        {wkl_texts.m_name_file_katakana,
         " 片仮名文字定義　ファイル名が 指定されていません。　Bind処理　設定 Sub1画面", "FileWordKatakana"},
        {wkl_texts.m_name_file_eiji,
         " 英字文字定義　ファイル名が 指定されていません。　Bind処理　設定 Sub1画面", "FileWordEiji"},
        {wkl_texts.m_name_file_suji,
         " 数字文字定義　ファイル名が 指定されていません。　Bind処理　設定 Sub1画面", "FileWordSuji"},
        {wkl_texts.m_name_file_inhibit,
         " 先頭文字禁止定義 ファイル名が 指定されていません。　Bind処理　設定 Sub2画面", "FileInhibitTop"},
        {wkl_texts.m_file_data_err_com,
         " 文字列　共通　エラー　データ : ファイル名が 指定されていません。　Bind処理　設定 Sub2画面",
         "FileDataErrCom"},
        {wkl_texts.m_file_data_err_uniq,
         " 文字列　独特　エラー　データ : ファイル名が 指定されていません。　Bind処理　設定 Sub2画面",
         "FileDataErrUniq"},
    };
    // Rows are tested in table order: with both the output name and the separator definition name
    // empty, only the output name is reported.
    for (const auto& wkl_name : wkl_names) {
        if (wkl_name.m_name.empty()) return {wkl_name.m_message, Name_note(lk_settings, wkl_name.m_key)};
    }

    // With the switch on, all six group numbers must be 1 (the note's NoGroupBind=111111). The
    // first group that differs stops the check, and the message is the same whichever group it is.
    if (lk_settings.m_sw_kugiri_string == kSw_on) {
        for (const int wkl_group :
             {lk_settings.m_no_group_kugiri, lk_settings.m_no_group_kanji, lk_settings.m_no_group_hiragana,
              lk_settings.m_no_group_katakana, lk_settings.m_no_group_eiji, lk_settings.m_no_group_suji}) {
            if (wkl_group != 1) {
                return {
                    " (sub3 画面)　区切文字間　文字列作成SW ONの時　(sub2 画面)　Bind 処理順番 "
                    "が全て1でない組み合わせ　エラー　",
                    "ini.ini key KugiriStringSW=ON needs NoGroupBind=111111; try KugiriStringSW=OFF"};
            }
        }
    }
    // An empty m_message is how Check_linkage_data knows that every check passed.
    return {};
}

}  // namespace

// No buttons, icon or topmost flag are set, so the box takes Message_box's defaults; the answer is
// ignored.
void Show_plain_message(const std::string& lk_text_utf8, const std::string& lk_note_console_utf8) {
    Message_box wkl_box;
    wkl_box.m_text = lk_text_utf8;
    wkl_box.m_note_console = lk_note_console_utf8;
    Get_platform().m_p_dialogs->Show(wkl_box);
}

// Unlike Show_plain_message, this box carries no console note.
void Show_topmost_message(const std::string& lk_text_utf8, Dialog_icon lk_icon) {
    Message_box wkl_box;
    wkl_box.m_text = lk_text_utf8;
    wkl_box.m_icon = lk_icon;
    wkl_box.m_topmost = true;
    Get_platform().m_p_dialogs->Show(wkl_box);
}

int Check_linkage_data(const Main_settings& lk_settings, const std::string& lk_name_file_input,
                       const std::string& lk_suffix_select, std::vector<std::string>& lk_list_name_file,
                       const std::string& lk_file_excel_out) {
    // Every stop before the append below leaves lk_list_name_file untouched: a failed check, a
    // failed listing, an empty selection, or a refused confirmation.
    const Settings_fault wkl_fault = Find_settings_fault(lk_settings, lk_name_file_input, lk_file_excel_out);
    if (!wkl_fault.m_message.empty()) {
        Show_plain_message(wkl_fault.m_message, wkl_fault.m_note_console);
        return kStop;
    }

    // The full path is what gets stored, while Kind_file is asked about the name as given.
    const std::string wkl_name_full = Full_path(lk_name_file_input);
    std::vector<std::string> wkl_names;
    if (Kind_file(lk_name_file_input) == kFile_other) {
        if (List_file(wkl_name_full, wkl_names) == kStop) return kStop;
        // The listing is narrowed in place to lk_suffix_select before it is judged empty, so a
        // listing with entries but none matching still stops here.
        Select_file_suffix(wkl_names, lk_suffix_select);
        if (wkl_names.empty()) {
            Message_box wkl_box;
            wkl_box.m_text = " 処理対象Fileが0件です。入力内容を確認してください";
            wkl_box.m_topmost = true;
            Get_platform().m_p_dialogs->Show(wkl_box);
            return kStop;
        }
        if (!Ask_ok(" 選択されたFileが正しいかどうか　確認してください")) return kStop;
    } else {
        // A missing name goes on as a document too; the run reports it when it cannot be read.
        wkl_names.push_back(wkl_name_full);
    }
    // Appended, not assigned: entries already in the caller's list are kept.
    lk_list_name_file.insert(lk_list_name_file.end(), wkl_names.begin(), wkl_names.end());

    // The documents are already appended when this is asked. OK gives 2 and Cancel gives 1; a bind
    // lower limit of exactly 1 skips the question and gives kGo.
    if (lk_settings.m_limit_bind != 1) {
        return Ask_ok(
                   " 文字列Bind頻度下限値が 1 でない為　派生文字列/含有文字列は表示されません。"
                   "表示する為には Cancel後　1に修正し　処理してください")
                   ? 2
                   : 1;
    }
    return kGo;
}

}  // namespace tavrik
