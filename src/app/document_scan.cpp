/*
 * Reads the document a scan runs on and finds every occurrence of a key in its text.
 * Read_scan_data takes the document name, sheet number and key from the first three lines of the
 * scan data file. Read_scan_text then picks a reader by sheet number and suffix: the built-in
 * converter for workbooks and Word documents, the run's own wide reader for anything else. It
 * hands back UTF-16 text whose line ends are line feeds. Find_key_in_context and Line_of_hit turn
 * that text and a key into numbered hits with context on each side. The failures checked here show
 * a topmost warning and answer false.
 */
#include "app/document_scan.h"

#include <algorithm>
#include <fstream>

#include "app/check_settings.h"
#include "converter/document_converter.h"
#include "foundation/file_names.h"
#include "foundation/format.h"
#include "foundation/text_file.h"
#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/platform.h"

namespace tavrik {
namespace {

void Show_warning(const std::string& lk_text_utf8) {
    Show_topmost_message(lk_text_utf8, Dialog_icon::kWarning);
}

// Names are kept in code page 932; they are converted to UTF-8 and set between corner brackets for
// the messages.
std::string Quoted(const std::string& lk_name_cp932) {
    return "「" + Cp932_to_utf8(lk_name_cp932) + "」";
}

bool Ends_with_any(std::string_view lk_name, std::initializer_list<std::string_view> lk_suffixes) {
    // Only ASCII A to Z are lowered, in a copy used just for matching, so "Book.XLSX" matches
    // ".xlsx" and the name itself is unchanged.
    std::string wkl_lower(lk_name);
    std::transform(wkl_lower.begin(), wkl_lower.end(), wkl_lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return std::any_of(lk_suffixes.begin(), lk_suffixes.end(),
                       [&](std::string_view lk_suffix) { return wkl_lower.ends_with(lk_suffix); });
}

// Context shown on one line: line ends as "↵", tabs as blanks.
std::u16string One_line(std::u16string_view lk_text) {
    std::u16string wkl_line;
    for (const char16_t wkl_c : lk_text) wkl_line += wkl_c == u'\n' ? u'↵' : wkl_c == u'\t' ? u' ' : wkl_c;
    return wkl_line;
}

// A text file through the reader the run uses, so it decodes exactly as the run read it.
bool Read_text_file(const std::string& lk_name_file, int lk_code_char_input, std::u16string& lk_out_text) {
    // The reader's open failure ends the program; a file we cannot read is only a message here.
    if (!std::ifstream(Native_path(lk_name_file), std::ios::binary)) {
        Show_warning(Quoted(lk_name_file) + " を読み取れません。");
        return false;
    }
    Char_Wide wkl_file;
    // A UTF-16 file is opened in binary mode so its bytes reach the decoder unchanged; the other
    // codes open in text mode.
    const int wkl_mode = kOpen_input | (lk_code_char_input == kCode_utf16 ? kOpen_binary : 0);
    wkl_file.Open_Wide(wkl_mode, lk_name_file, Report_site("Read_scan_text"), lk_code_char_input, 0);
    while (const char16_t* wkl_p = wkl_file.Read_char_wide(1)) lk_out_text += *wkl_p;
    wkl_file.Close();
    return true;
}

}  // namespace

bool Read_scan_data(Scan_data& lk_out_data) {
    const std::string wkl_name = kName_file_scan_data;
    // Anything but a regular file, a directory of that name included, is reported as missing.
    if (Kind_file(wkl_name) != kFile_regular) {
        Show_warning(wkl_name + " がありません。文章毎件数検索の画面から文章ファイルを選んでください。");
        return false;
    }
    FileS0_Class wkl_file;
    wkl_file.Open(kOpen_input, wkl_name, Report_site("Read_scan_data"), 0);
    std::vector<std::string> wkl_lines;
    int wkl_no_line = 0;
    while (const std::string* wkl_p_line = wkl_file.Getline(wkl_no_line)) {
        // Lines past the third are read and dropped, so extra lines do not fail the check.
        if (wkl_lines.size() < 3) wkl_lines.push_back(*wkl_p_line);
    }
    wkl_file.Close();
    // The sheet line must be one to four ASCII digits: "0003" passes, while "", "3a" and "12345"
    // fail.
    const bool wkl_sw_sheet =
        wkl_lines.size() >= 2 && !wkl_lines[1].empty() &&
        std::all_of(wkl_lines[1].begin(), wkl_lines[1].end(), [](char c) { return c >= '0' && c <= '9'; });
    if (wkl_lines.size() < 3 || wkl_lines[0].empty() || !wkl_sw_sheet || wkl_lines[1].size() > 4) {
        Show_warning(wkl_name + " の内容（文章ファイル名、シート番号、検索Key）が正しくありません。");
        return false;
    }
    // The digits-only check keeps stoi in range. "0003" gives sheet 3; "0000" gives 0, which
    // leaves the choice of reader to the suffix in Read_scan_text.
    lk_out_data = Scan_data{wkl_lines[0], std::stoi(wkl_lines[1]), wkl_lines[2]};
    return true;
}

std::u16string Key_for_scan(std::u16string_view lk_key) {
    // find gives npos when there is no line feed, and substr(0, npos) then keeps the whole key.
    return std::u16string(lk_key.substr(0, lk_key.find(u'\n')));
}

bool Is_workbook_name(std::string_view lk_name) {
    return Ends_with_any(lk_name, {".xlsx", ".xlsm", ".xltx", ".xltm", ".xls"});
}

bool Is_word_name(std::string_view lk_name) {
    return Ends_with_any(lk_name, {".docx", ".docm", ".dotx", ".dotm", ".doc"});
}

bool Read_scan_text(const std::string& lk_name_file, int lk_no_sheet, int lk_code_char_input,
                    std::u16string& lk_out_text) {
    lk_out_text.clear();
    if (Kind_file(lk_name_file) != kFile_regular) {
        Show_warning(Quoted(lk_name_file) + " 選択されたFileが消されたか、移動されています");
        return false;
    }
    // A sheet number above 0 forces the workbook path whatever the suffix. Otherwise the suffix
    // decides, and a name in neither list is read as text.
    const bool wkl_sw_workbook = lk_no_sheet > 0 || Is_workbook_name(lk_name_file);
    if (!wkl_sw_workbook && !Is_word_name(lk_name_file)) {
        return Read_text_file(lk_name_file, lk_code_char_input, lk_out_text);
    }
    std::vector<std::u16string> wkl_texts;
    // The second argument is true only on the Word path.
    if (!Extract_document_texts(lk_name_file, !wkl_sw_workbook, Converter_options{lk_code_char_input, ""},
                                wkl_texts)) {
        return false;
    }
    // Sheets count from 1, so sheet 3 is index 2. A workbook picked by suffix with sheet 0 takes
    // index 0 through max(…, 1), and a Word document always takes its first text.
    const std::size_t wkl_index =
        wkl_sw_workbook ? static_cast<std::size_t>(std::max(lk_no_sheet, 1)) - 1 : 0;
    if (wkl_index >= wkl_texts.size()) {
        Show_warning(Quoted(lk_name_file) + Format(" にはシート %d がありません（シート数 %d）。",
                                                   lk_no_sheet, static_cast<int>(wkl_texts.size())));
        return false;
    }
    // Line ends as the run's reader gives them: one line feed for CR LF or a lone CR.
    const std::u16string& wkl_text = wkl_texts[wkl_index];
    // CR LF gives one line feed because the CR is dropped and the LF copied; a lone CR, one at the
    // very end included, becomes a line feed. So "a\r\nb\rc" becomes "a\nb\nc".
    for (std::size_t wkl_i = 0; wkl_i < wkl_text.size(); ++wkl_i) {
        if (wkl_text[wkl_i] != u'\r') {
            lk_out_text += wkl_text[wkl_i];
        } else if (wkl_i + 1 >= wkl_text.size() || wkl_text[wkl_i + 1] != u'\n') {
            lk_out_text += u'\n';
        }
    }
    return true;
}

std::vector<Scan_hit> Find_key_in_context(std::u16string_view lk_text, std::u16string_view lk_key,
                                          int lk_context) {
    std::vector<Scan_hit> wkl_hits;
    // An empty key would be found at every position without the search moving on, so it gives no
    // hits.
    if (lk_key.empty()) return wkl_hits;
    const std::size_t wkl_context = static_cast<std::size_t>(std::max(lk_context, 0));
    int wkl_no_line = 1;
    std::size_t wkl_counted = 0;  // line feeds before here are in wkl_no_line
    for (std::size_t wkl_at = lk_text.find(lk_key); wkl_at != std::u16string_view::npos;
         wkl_at = lk_text.find(lk_key, wkl_at + lk_key.size())) {
        // Line feeds are counted only between the previous hit and this one, so the text is
        // counted once in all, not once per hit.
        wkl_no_line +=
            static_cast<int>(std::count(lk_text.begin() + static_cast<std::ptrdiff_t>(wkl_counted),
                                        lk_text.begin() + static_cast<std::ptrdiff_t>(wkl_at), u'\n'));
        wkl_counted = wkl_at;
        // The left context is clipped at the start of the text, and substr clips the right one at
        // the end. With context 5 and the key at offset 3, the left side is offsets 0 to 2.
        const std::size_t wkl_left = wkl_at >= wkl_context ? wkl_at - wkl_context : 0;
        const std::size_t wkl_end = wkl_at + lk_key.size();
        wkl_hits.push_back(Scan_hit{wkl_at, wkl_no_line,
                                    One_line(lk_text.substr(wkl_left, wkl_at - wkl_left)),
                                    One_line(lk_text.substr(wkl_end, wkl_context))});
    }
    return wkl_hits;
}

std::string Line_of_hit(const Scan_hit& lk_hit, std::u16string_view lk_key) {
    // The line number is padded to five places, so the contexts line up for lines up to 99999.
    return Format("(行 %5d) ", lk_hit.m_no_line) + Utf16_to_utf8(lk_hit.m_left) + "【" +
           Utf16_to_utf8(One_line(lk_key)) + "】" + Utf16_to_utf8(lk_hit.m_right);
}

}  // namespace tavrik
