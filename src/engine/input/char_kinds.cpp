/*
 * Turns the definition files into the character lists and delimiter pairs of a run, and then into
 * Char_kind_table, which answers a kind per character with one lookup.
 * Set_char_define_lists_from_files reads the delimiter file through class_kugiri, then the four
 * character files, then ends the program if any character sits in two lists. Build must come after
 * that, since it reads both the lists and the pairs. Build keeps a pointer to the class_kugiri so
 * symmetric delimiters can toggle their pair's state while documents are read.
 * Set_list_no_top_last and Get_no_kugiri_last work apart from the table, on keys the caller
 * supplies.
 */
#include "engine/input/char_kinds.h"

#include <algorithm>

#include "engine/input/definition_line.h"
#include "foundation/error_report.h"
#include "foundation/run_log.h"
#include "foundation/text_file.h"
#include "foundation/text_helpers.h"
#include "foundation/warning.h"
#include "platform/code_page.h"

namespace tavrik {
namespace {

// Records a warning and goes on, so the line's other token is still used.
void Warn_kugiri_length(int lk_line_source, const std::string& lk_name_file, int lk_cnt_input,
                        const std::u16string& lk_line) {
    GLOBAL_p_Warning->Add_to_list_record("class_kugiri::Set_From_file", lk_line_source,
                                         " 区切文字指定 長さ　Not 1 エラー "_sj, Warning_record_separator(),
                                         lk_name_file, lk_cnt_input, lk_line);
}

// The control character that a backslash followed by lk_letter stands for, or 0 when the pair is
// no escape and the letter stays a letter.
char16_t Escape_control(char16_t lk_letter) {
    switch (lk_letter) {
        case u'n':
            return u'\n';
        case u'r':
            return u'\r';
        case u'f':
            return u'\f';
        case u't':
            return u'\t';
        default:
            return 0;
    }
}

}  // namespace

void class_kugiri::Set_From_file(const std::string& lk_name_file, std::u16string& lk_list_kugiri_top,
                                 std::u16string& lk_list_kugiri_last, int lk_limit_display_input) {
    // Runs once per non-comment line of the file, with the line's number in the file for messages.
    const auto Take_line = [&](const std::u16string& wkl_line, int wkl_cnt_input) {
        const std::u16string wkl_Token_extract = Extract_token(wkl_line, 0);
        // Only the first character of field 0 is checked, so the field must begin with 1; an empty
        // line has an empty field 0 and also ends the program.
        if (wkl_Token_extract.empty() || wkl_Token_extract[0] != u'1') {
            Report_end(Form_int_text(Report_site("class_kugiri::Set_From_file"), " 識別　error   "_sj,
                                     "wkl_cnt_input", wkl_cnt_input, "wkl_Token_extract.c_str()",
                                     Utf16_to_cp932(wkl_Token_extract)));
        }
        std::u16string wkl_top = Extract_token(wkl_line, 1);
        std::u16string wkl_last = Extract_token(wkl_line, 2);
        // Escapes are replaced before the length checks, so an escaped \t counts as one character.
        Replace_escapes(wkl_top);
        Replace_escapes(wkl_last);
        // A one-character field is taken, an empty field is skipped without a warning, and a
        // longer one is warned about and dropped.
        if (wkl_top.size() == 1) {
            lk_list_kugiri_top += wkl_top[0];
        } else if (!wkl_top.empty()) {
            Warn_kugiri_length(__LINE__, lk_name_file, wkl_cnt_input, wkl_line);
        }
        if (wkl_last.size() == 1) {
            // A symmetric delimiter lives in the opening list only; its pair decides how it closes.
            if (wkl_top != wkl_last) lk_list_kugiri_last += wkl_last[0];
        } else if (!wkl_last.empty()) {
            Warn_kugiri_length(__LINE__, lk_name_file, wkl_cnt_input, wkl_line);
        }
        if (wkl_top.size() == 1 && wkl_last.size() == 1) {
            m_list_pair_top_last.push_back(Kugiri_pair{wkl_top[0], wkl_last[0], DEFINE_bit6_Kugiri_Top});
        }
    };
    Read_definition_lines(lk_name_file, Report_site("No_Char_Control::Set_char_define_list_from_file_main"),
                          lk_limit_display_input, Take_line);
}

// Rebuilds the list from scratch on each call, in pair order; a pair is dropped when either
// character has key 0, so entries are added two at a time.
void class_kugiri::Set_list_no_top_last(const std::function<int(char16_t)>& lk_key_of_char) {
    m_list_no_top_last.clear();
    for (const Kugiri_pair& wkl_pair : m_list_pair_top_last) {
        const int wkl_no_top = lk_key_of_char(wkl_pair.m_char_top);
        const int wkl_no_last = lk_key_of_char(wkl_pair.m_char_last);
        if (wkl_no_top == 0 || wkl_no_last == 0) continue;
        m_list_no_top_last.push_back(wkl_no_top);
        m_list_no_top_last.push_back(wkl_no_last);
    }
}

// Scans only the opening keys, stepping by two, and returns the closing key of the first match;
// when two pairs share an opening key, the earlier one wins.
int class_kugiri::Get_no_kugiri_last(int lk_no_word_top) const {
    const std::size_t wkl_size = m_list_no_top_last.size();
    for (std::size_t wkl_i = 0; wkl_i < wkl_size; wkl_i += 2) {
        // A trailing opening key without its closing key ends the program instead of reading past
        // the end.
        if (wkl_i + 1 == wkl_size) {
            Report_end(Form_message(Report_site("class_kugiri::Get_no_kugiri_last"),
                                    "  wkl_iteator_int_list == m_list_no_top_last.end Error"),
                       Show_log::kYes);
        }
        if (m_list_no_top_last[wkl_i] == lk_no_word_top) return m_list_no_top_last[wkl_i + 1];
    }
    return 0;
}

void Set_char_define_list_from_file(const std::string& lk_name_file, std::u16string& lk_list,
                                    int lk_limit_display_input) {
    Char_Wide wkl_file;
    wkl_file.Open_Wide(kOpen_input, lk_name_file,
                       Report_site("No_Char_Control::Set_char_define_list_from_file"), kCode_utf8,
                       lk_limit_display_input);
    wkl_file.m_code_char_copy = kCode_utf8;
    // The escape is decided by the character read before, appended or not: backslash TAB n stays as is.
    char16_t wkl_wchar_prev = 0;
    // Reads one character at a time until the reader returns null; the list is appended to, not
    // cleared.
    while (const char16_t* wkl_p_wchar = wkl_file.Read_char_wide(1)) {
        const char16_t wkl_wchar = *wkl_p_wchar;
        // Raw TAB, LF, FF and CR act as separators in the file and never enter the list.
        if (wkl_wchar != u'\t' && wkl_wchar != u'\n' && wkl_wchar != u'\f' && wkl_wchar != u'\r') {
            const char16_t wkl_control = wkl_wchar_prev == u'\\' ? Escape_control(wkl_wchar) : 0;
            if (wkl_control != 0) {
                // back() is the backslash appended one step earlier, now replaced by the control
                // character. For the text a, backslash, n, b, the list becomes "a", then "a\",
                // then "a" plus LF, then "a", LF, "b".
                lk_list.back() = wkl_control;
            } else {
                lk_list += wkl_wchar;
            }
        }
        wkl_wchar_prev = wkl_wchar;
    }
    wkl_file.Close();
}

void Check_duplicate_word_def(const Char_define_lists& lk_lists, const Linkage_Common& lk_settings) {
    struct Named_list {
        const std::u16string& m_list;
        const std::string& m_name_file;
    };
    // Bit i of a character's mask stands for wkl_lists[i]; six lists fit in the eight bits of
    // std::uint8_t. Both delimiter lists report the delimiter file's name.
    const Named_list wkl_lists[] = {
        {lk_lists.m_list_kugiri_last, lk_settings.m_name_file_kugiri},
        {lk_lists.m_list_kugiri_top, lk_settings.m_name_file_kugiri},
        {lk_lists.m_list_hiragana, lk_settings.m_name_file_hiragana},
        {lk_lists.m_list_katakana, lk_settings.m_name_file_katakana},
        {lk_lists.m_list_eiji, lk_settings.m_name_file_eiji},
        {lk_lists.m_list_suji, lk_settings.m_name_file_suji},
    };
    // Which lists hold each character, one bit a list: a delimiter file of a hundred thousand lines would
    // take seconds if every list were searched for every character of another.
    std::vector<std::uint8_t> wkl_lists_of_char(65536, 0);
    for (std::size_t wkl_i = 0; wkl_i < std::size(wkl_lists); ++wkl_i) {
        for (const char16_t wkl_wchar : wkl_lists[wkl_i].m_list) wkl_lists_of_char[wkl_wchar] |= 1u << wkl_i;
    }
    bool wkl_sw_duplicate = false;
    // Each unordered pair of lists is checked once, i before j, by walking list i and testing bit
    // j. A character that appears twice in list i is logged twice for the same pair, while repeats
    // inside one list are not reported; an opening character of one pair that closes another is
    // reported.
    for (std::size_t wkl_i = 0; wkl_i < std::size(wkl_lists); ++wkl_i) {
        for (std::size_t wkl_j = wkl_i + 1; wkl_j < std::size(wkl_lists); ++wkl_j) {
            for (const char16_t wkl_wchar : wkl_lists[wkl_i].m_list) {
                if ((wkl_lists_of_char[wkl_wchar] & 1u << wkl_j) == 0) continue;
                wkl_sw_duplicate = true;
                char wkl_mb[3];
                Wchar_to_mb(0, wkl_wchar, wkl_mb);
                Log_entry(kMarker_info, "No_Char_Control::Check_duplicate_word_def")
                    << " <<< 重複登録エラー >>>  エラー語　: "_sj << wkl_mb << " "
                    << wkl_lists[wkl_i].m_name_file << "    " << wkl_lists[wkl_j].m_name_file;
            }
        }
    }
    // The program ends only after every duplicate has been logged.
    if (wkl_sw_duplicate) {
        Report_end(Form_message(Report_site("No_Char_Control::Check_duplicate_word_def"),
                                " 語定義Fileの重複エラー　あり　"_sj),
                   Show_log::kYes);
    }
}

void Set_char_define_lists_from_files(Char_define_lists& lk_lists, class_kugiri& lk_kugiri,
                                      const Linkage_Common& lk_settings) {
    const int wkl_limit = lk_settings.m_limit_display_input;
    // The delimiter file comes first, then hiragana, katakana, eiji and suji; the duplicate check
    // needs all six lists filled.
    lk_kugiri.Set_From_file(lk_settings.m_name_file_kugiri, lk_lists.m_list_kugiri_top,
                            lk_lists.m_list_kugiri_last, wkl_limit);
    Set_char_define_list_from_file(lk_settings.m_name_file_hiragana, lk_lists.m_list_hiragana, wkl_limit);
    Set_char_define_list_from_file(lk_settings.m_name_file_katakana, lk_lists.m_list_katakana, wkl_limit);
    Set_char_define_list_from_file(lk_settings.m_name_file_eiji, lk_lists.m_list_eiji, wkl_limit);
    Set_char_define_list_from_file(lk_settings.m_name_file_suji, lk_lists.m_list_suji, wkl_limit);
    Check_duplicate_word_def(lk_lists, lk_settings);
}

// All entries start at 0, the kanji code, so before Build any character outside the form feed is
// kanji.
Char_kind_table::Char_kind_table() : m_table(65536, 0) {
    m_table[kChar_form_feed] = kCode_form_feed;
}

void Char_kind_table::Build(const Char_define_lists& lk_lists, class_kugiri& lk_kugiri,
                            const Linkage_Common& lk_settings) {
    m_p_kugiri = &lk_kugiri;
    // m_no_group is indexed by kind index 0 to 6; closing and opening delimiters both get the
    // delimiter group.
    m_no_group = {lk_settings.m_no_group_kanji,    lk_settings.m_no_group_hiragana,
                  lk_settings.m_no_group_katakana, lk_settings.m_no_group_eiji,
                  lk_settings.m_no_group_suji,     lk_settings.m_no_group_kugiri,
                  lk_settings.m_no_group_kugiri};
    // The first list that holds a character decides, as the search of the lists would.
    constexpr std::uint32_t kUnset = 0xFFFFFFFFu;
    // kUnset marks entries no list has claimed yet; 0 cannot serve this purpose because it is the
    // kanji code.
    std::fill(m_table.begin(), m_table.end(), kUnset);
    const auto Set_first = [&](char16_t lk_char, std::uint32_t lk_entry) {
        if (m_table[lk_char] == kUnset) m_table[lk_char] = lk_entry;
    };
    // Lists are applied in search order: closing delimiters (5), opening delimiters (6 or a
    // symmetric entry), hiragana (1), katakana (2), eiji (3), suji (4).
    for (const char16_t wkl_char : lk_lists.m_list_kugiri_last) Set_first(wkl_char, 5);
    // Only the first symmetric pair of a character toggles; found in one pass, not per character.
    std::vector<std::uint32_t> wkl_entry_top(65536, 6);
    // Walking the pairs from the end lets the earliest symmetric pair of a character write last
    // and win. The entry keeps code 8 in the low four bits and the pair index above them: pair 3
    // gives 8 | 3 << 4 = 56, which Get_char_kind splits into 56 & 15 = 8 and 56 >> 4 = 3.
    for (std::size_t wkl_i = lk_kugiri.m_list_pair_top_last.size(); wkl_i-- > 0;) {
        const Kugiri_pair& wkl_pair = lk_kugiri.m_list_pair_top_last[wkl_i];
        if (wkl_pair.m_char_top == wkl_pair.m_char_last)
            wkl_entry_top[wkl_pair.m_char_top] = kCode_symmetric | static_cast<std::uint32_t>(wkl_i)
                                                                       << kShift_pair;
    }
    // An opening character with no symmetric pair keeps the default 6.
    for (const char16_t wkl_char : lk_lists.m_list_kugiri_top) Set_first(wkl_char, wkl_entry_top[wkl_char]);
    for (const char16_t wkl_char : lk_lists.m_list_hiragana) Set_first(wkl_char, 1);
    for (const char16_t wkl_char : lk_lists.m_list_katakana) Set_first(wkl_char, 2);
    for (const char16_t wkl_char : lk_lists.m_list_eiji) Set_first(wkl_char, 3);
    for (const char16_t wkl_char : lk_lists.m_list_suji) Set_first(wkl_char, 4);
    // The form feed gets its own code only if no list claimed it first; a list can hold it through
    // the \f escape.
    Set_first(kChar_form_feed, kCode_form_feed);
    // Every character no list claimed becomes 0, kanji.
    for (std::uint32_t& wkl_entry : m_table) {
        if (wkl_entry == kUnset) wkl_entry = 0;
    }
}

}  // namespace tavrik
