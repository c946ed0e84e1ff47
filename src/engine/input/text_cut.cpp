/*
 * Turns the byte offsets where files stopped decoding into messages for the user. Definition files
 * that stop early give one warning, and the run stops. Documents that stop early give one
 * OK/Cancel question, and only OK lets the run go on. Line_logged builds each file's line for both
 * paths and also writes it to the run log as a warning.
 */
#include "engine/input/text_cut.h"

#include "engine/model/setting_words.h"
#include "foundation/codes.h"
#include "foundation/run_log.h"
#include "foundation/text_file.h"
#include "platform/code_page.h"
#include "platform/platform.h"

namespace tavrik {
namespace {

// Names the calling stage in every log entry written here.
constexpr const char* kFunction = "No_Char_Control::Set_from_file";

// "「name」 先頭から N バイトの位置で読み込みが終わりました" for a message; the run log keeps it too.
std::string Line_logged(const Text_cut& lk_cut) {
    Log_entry(kMarker_warning, kFunction) << " 文字コードの合わない所で読み込みが終わりました : "_sj
                                          << lk_cut.m_name_file << " (" << lk_cut.m_offset << " byte)";
    return "「" + Cp932_to_utf8(lk_cut.m_name_file) + "」 先頭から " + std::to_string(lk_cut.m_offset) +
           " バイトの位置で読み込みが終わりました\n";
}

}  // namespace

int Check_definition_cuts(const Linkage_Common& lk_settings) {
    std::vector<const std::string*> wkl_names = {
        &lk_settings.m_name_file_kugiri, &lk_settings.m_name_file_hiragana, &lk_settings.m_name_file_katakana,
        &lk_settings.m_name_file_eiji, &lk_settings.m_name_file_suji};
    // Optional files join the list only when their switch is on.
    if (lk_settings.m_sw_inhibit == kSw_on) wkl_names.push_back(&lk_settings.m_name_file_inhibit);
    if (lk_settings.m_sw_err_com == kSw_on) wkl_names.push_back(&lk_settings.m_file_data_err_com);
    if (lk_settings.m_sw_err_uniq == kSw_on) wkl_names.push_back(&lk_settings.m_file_data_err_uniq);
    std::string wkl_lines;
    for (const std::string* wkl_p_name : wkl_names) {
        // Find_text_cut answers an offset only for a file that stops early, so a whole file adds
        // no line.
        if (const auto wkl_offset = Find_text_cut(*wkl_p_name, kCode_utf8))
            wkl_lines += Line_logged(Text_cut{*wkl_p_name, *wkl_offset});
    }
    // Every file is whole: no message is shown and the run goes on.
    if (wkl_lines.empty()) return kGo;
    Message_box wkl_box;
    wkl_box.m_text =
        "次の定義ファイルを最後まで読み込めませんでした。定義ファイルは UTF-8 で読み込みます。"
        "ファイルの文字コードが UTF-8 でない可能性があります。\n" +
        wkl_lines +
        "定義ファイルの内容はこの処理の規則なので、処理を中止しました。UTF-8 で保存し直してから、"
        "もう一度実行してください。";
    wkl_box.m_icon = Dialog_icon::kWarning;
    wkl_box.m_topmost = true;
    Get_platform().m_p_dialogs->Show(wkl_box);
    // Answered after the warning whatever closes it, since the box offers no choice.
    return kStop;
}

int Ask_document_cuts(const std::vector<Text_cut>& lk_list, const Linkage_Common& lk_settings) {
    if (lk_list.empty()) return kGo;
    std::string wkl_lines;
    // Each document adds one line to the question and one warning entry to the log.
    for (const Text_cut& wkl_cut : lk_list) wkl_lines += Line_logged(wkl_cut);
    Message_box wkl_box;
    wkl_box.m_text =
        "次の文書を最後まで読み込めませんでした。入力文字コード (CodeCharIn = " +
        std::string(Word_of_code(kWords_code_char_in, lk_settings.m_code_char_input)) +
        ") が文書の文字コードと合っていない可能性があります。\n" + wkl_lines +
        "OK : 読み込めた所までで処理を続けます。\n"
        "キャンセル : 何も書き込まずに処理を中止します。文字コードを合わせてから、もう一度実行してください。";
    wkl_box.m_buttons = Dialog_buttons::kOk_cancel;
    wkl_box.m_icon = Dialog_icon::kWarning;
    wkl_box.m_topmost = true;
    wkl_box.m_default_button = 1;  // Cancel: going on records the documents as processed
    // Any answer but OK, a closed dialog included, stops the run, and this is logged.
    if (Get_platform().m_p_dialogs->Show(wkl_box) == kAnswer_ok) return kGo;
    Log_entry(kMarker_info, kFunction) << " 文字コードの確認が得られないため処理を終了します"_sj;
    return kStop;
}

}  // namespace tavrik
