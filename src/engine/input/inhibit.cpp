/*
 * Loads the rules that forbid a string to start or end on given characters, and applies them
 * character by character while a document is read. Set_From_file sorts each definition line into
 * start lists, end lists and the hiragana and kanji rules. Set_rule_flags then flags the last
 * character of every rule. Check_inhibit keeps the two previous characters with their indexes,
 * kind and group. It marks start rules at once and holds end-rule items pending until the next
 * character shows whether a string could end there.
 */
#include "engine/input/inhibit.h"

#include <algorithm>

#include "engine/input/definition_line.h"
#include "foundation/error_report.h"
#include "foundation/text_file.h"
#include "foundation/text_helpers.h"
#include "foundation/warning.h"
#include "platform/code_page.h"

namespace tavrik {
namespace {

// A linear search, reached only when the flag table says the arriving character ends some rule of
// that list.
bool Is_in_list(const std::vector<std::u16string>& lk_list, std::u16string_view lk_sequence) {
    return std::find(lk_list.begin(), lk_list.end(), lk_sequence) != lk_list.end();
}

}  // namespace

// One flag byte per UTF-16 code unit, so any char16_t indexes the table directly.
class_inhibit_top::class_inhibit_top() : m_rule_flags(65536, 0) {}

void class_inhibit_top::Set_From_file(const std::string& lk_name_file, int lk_limit_display_input) {
    const auto Take_line = [&](const std::u16string& wkl_line, int wkl_cnt_input) {
        const std::u16string wkl_Token_extract = Extract_token(wkl_line, 0);
        std::u16string wkl_value = Extract_token(wkl_line, 1);
        // An empty first token gives 0, which falls to the default case and ends the process like
        // any unknown identifier.
        const char16_t wkl_identifier = wkl_Token_extract.empty() ? char16_t{0} : wkl_Token_extract[0];
        // Every rule but A and B wants a value of one exact length; a wrong one is reported and skipped.
        const auto Check_length = [&](std::size_t lk_length, const std::string& lk_message,
                                      int lk_line_source) {
            if (wkl_value.size() == lk_length) return true;
            GLOBAL_p_Warning->Add_to_list_record("class_inhibit_top::Set_From_file", lk_line_source,
                                                 lk_message, Warning_record_separator(), lk_name_file,
                                                 wkl_cnt_input, wkl_line);
            return false;
        };
        switch (wkl_identifier) {
            case u'1':
                Replace_escapes(wkl_value);
                if (Check_length(1, " 文字列先頭文字指定 長さ　Not 1 エラー "_sj, __LINE__))
                    m_list_top_1 += wkl_value;
                break;
            case u'2':
                if (Check_length(2, " 文字列先頭文字指定 長さ　Not 2 エラー "_sj, __LINE__))
                    m_list_top_2.push_back(wkl_value);
                break;
            case u'3':
                if (Check_length(3, " 文字列先頭文字指定 長さ　Not 3 エラー "_sj, __LINE__))
                    m_list_top_3.push_back(wkl_value);
                break;
            case u'A':
                // Every A line adds its value to the hiragana exempt from the kanji rule.
                m_sw_top_hiragana = 1;
                m_list_top_hiragana_except += wkl_value;
                break;
            case u'B':
                // B values are kept whatever their length; Set_rule_flags flags only the
                // two-character ones.
                m_list_top_2_kanji.push_back(wkl_value);
                break;
            case u'Z':
                Replace_escapes(wkl_value);
                if (Check_length(1, " 文字列後尾文字指定 長さ　Not 1 エラー "_sj, __LINE__))
                    m_list_last_1 += wkl_value;
                break;
            case u'Y':
                if (Check_length(2, " 文字列後尾文字指定 長さ　Not 2 エラー "_sj, __LINE__))
                    m_list_last_2.push_back(wkl_value);
                break;
            case u'X':
                if (Check_length(3, " 文字列後尾文字指定 長さ　Not 3 エラー "_sj, __LINE__))
                    m_list_last_3.push_back(wkl_value);
                break;
            default:
                Report_end(Form_named_int(Report_site("class_inhibit_top::Set_From_file"),
                                          " 識別　error   "_sj, "wkl_Token_extract[0]", wkl_identifier));
        }
    };
    Read_definition_lines(lk_name_file, Report_site("No_Char_Control::Set_from_file"), lk_limit_display_input,
                          Take_line);
    Set_rule_flags();
}

void class_inhibit_top::Set_rule_flags() {
    // The flags are cleared and rebuilt from the lists, which a second load appends to rather than
    // replaces.
    std::fill(m_rule_flags.begin(), m_rule_flags.end(), 0);
    for (const char16_t wkl_char : m_list_top_1) m_rule_flags[wkl_char] |= kFlag_top_1;
    // A multi-character rule is flagged on the character that completes it: for a 2 rule "ab" the
    // flag goes on b.
    for (const auto& wkl_rule : m_list_top_2) m_rule_flags[wkl_rule[1]] |= kFlag_top_2_end;
    for (const auto& wkl_rule : m_list_top_3) m_rule_flags[wkl_rule[2]] |= kFlag_top_3_end;
    for (const char16_t wkl_char : m_list_top_hiragana_except)
        m_rule_flags[wkl_char] |= kFlag_hiragana_except;
    // A B value of another length than two never matches the two characters before a kanji.
    for (const auto& wkl_rule : m_list_top_2_kanji) {
        if (wkl_rule.size() == 2) m_rule_flags[wkl_rule[1]] |= kFlag_top_2_kanji_end;
    }
    for (const char16_t wkl_char : m_list_last_1) m_rule_flags[wkl_char] |= kFlag_last_1;
    for (const auto& wkl_rule : m_list_last_2) m_rule_flags[wkl_rule[1]] |= kFlag_last_2_end;
    for (const auto& wkl_rule : m_list_last_3) m_rule_flags[wkl_rule[2]] |= kFlag_last_3_end;
}

void class_inhibit_top::Check_inhibit(char16_t lk_char, std::uint32_t lk_index, int lk_attribute,
                                      Inhibit_pending& lk_pending, int lk_no_group, Inhibit_items& lk_items) {
    const char16_t wkl_c = lk_char;
    const char16_t wkl_p = m_wchar_prev;
    const char16_t wkl_q = m_wchar_prev_2;
    const std::uint8_t wkl_flags = m_rule_flags[wkl_c];
    const bool wkl_sw_kanji = lk_attribute == DEFINE_bit0_Kanji;

    if (wkl_flags & kFlag_top_1) lk_items.Add_inhibit(lk_index, DEFINE_bit21_No_Start);
    // A zero previous character skips every look-back rule. The 2, 3 and B rules mark the
    // sequence's first item, not the arriving one: with B "xy", reading x, y and then a kanji
    // marks x No_Start.
    if (wkl_p != 0) {
        if ((wkl_flags & kFlag_top_2_end) && Is_in_list(m_list_top_2, std::u16string{wkl_p, wkl_c})) {
            lk_items.Add_inhibit(m_index_prev, DEFINE_bit21_No_Start);
        }
        // A kanji right after a hiragana marks that hiragana, unless an A value lists it.
        if (m_sw_top_hiragana == 1 && wkl_sw_kanji && m_attribute_prev == DEFINE_bit1_Hiragana &&
            !(m_rule_flags[wkl_p] & kFlag_hiragana_except)) {
            lk_items.Add_inhibit(m_index_prev, DEFINE_bit21_No_Start);
        }
        if (wkl_q != 0) {
            if ((wkl_flags & kFlag_top_3_end) &&
                Is_in_list(m_list_top_3, std::u16string{wkl_q, wkl_p, wkl_c})) {
                lk_items.Add_inhibit(m_index_prev_2, DEFINE_bit21_No_Start);
            }
            if (wkl_sw_kanji && (m_rule_flags[wkl_p] & kFlag_top_2_kanji_end) &&
                Is_in_list(m_list_top_2_kanji, std::u16string{wkl_q, wkl_p})) {
                lk_items.Add_inhibit(m_index_prev_2, DEFINE_bit21_No_Start);
            }
        }
    }

    // Binding stops at a group change and at a form feed (kind 0 is in no pass), so a string would end on
    // the waiting item there. The form feed keeps the previous group and would release it unmarked.
    if (!lk_pending.empty()) {
        // Waiting end-rule items are judged by the next character: a form feed or a group change
        // marks them all No_Append, anything else clears them. A previous group of -1 counts as no
        // change.
        if (wkl_c == kChar_form_feed || (m_no_group_prev != -1 && m_no_group_prev != lk_no_group)) {
            lk_pending.Mark_all(lk_items, DEFINE_bit23_No_Append);
        } else {
            lk_pending.Clear();
        }
    }

    // End rules queue items only after the pending check, so they wait for the next character: a Y
    // rule "ab" queues a's index when b arrives.
    if (wkl_flags & kFlag_last_1) lk_pending.Add(lk_index);
    if (wkl_p != 0) {
        if ((wkl_flags & kFlag_last_2_end) && Is_in_list(m_list_last_2, std::u16string{wkl_p, wkl_c})) {
            lk_pending.Add(m_index_prev);
        }
        if (wkl_q != 0 && (wkl_flags & kFlag_last_3_end) &&
            Is_in_list(m_list_last_3, std::u16string{wkl_q, wkl_p, wkl_c})) {
            lk_pending.Add(m_index_prev_2);
        }
    }

    // The window moves one step: the previous character becomes the one before it, and this
    // character becomes the previous.
    m_wchar_prev_2 = wkl_p;
    m_index_prev_2 = m_index_prev;
    m_wchar_prev = wkl_c;
    m_index_prev = lk_index;
    m_attribute_prev = lk_attribute;
    m_no_group_prev = lk_no_group;
}

}  // namespace tavrik
