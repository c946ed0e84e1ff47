/*
 * Reads proofreading rules, one per definition line, and marks the words of the current tables
 * that break them. Set_From_record checks the fields of one line by the rule's kind and warns
 * about each bad field, yet still answers 1 for the line. Set_check_kousei_from_files loads the
 * common and the unique rule files when their switches are on. Once the tables hold this run's
 * counts, Check_kousei walks every rule and appends a pointer to it on the list of each offending
 * word. A word whose count of additions is 0 never gets a hit.
 */
#include "engine/checks/check_kousei.h"

#include <algorithm>

#include "engine/input/definition_line.h"
#include "foundation/error_report.h"
#include "foundation/format.h"
#include "foundation/run_log.h"
#include "foundation/warning.h"
#include "platform/code_page.h"

namespace tavrik {
namespace {

// The site named in every warning of a rule line.
constexpr const char* kFunction_Set_From_record = "class_check_kousei::Set_From_record";
// The full-width slash that separates the alternatives of a kind-4 rule.
constexpr char16_t kSlash_wide = u'／';

// The pieces of lk_text between "／", empty pieces left out.
std::vector<std::u16string> Split_slash(const std::u16string& lk_text) {
    std::vector<std::u16string> wkl_pieces;
    std::size_t wkl_start = 0;
    // Using <= lets a text that ends in a slash still reach its last empty piece, which is then
    // dropped; for example "A／／B" gives "A" and "B". The loop ends once wkl_start passes size().
    while (wkl_start <= lk_text.size()) {
        std::size_t wkl_end = lk_text.find(kSlash_wide, wkl_start);
        if (wkl_end == std::u16string::npos) wkl_end = lk_text.size();
        if (wkl_end > wkl_start) wkl_pieces.push_back(lk_text.substr(wkl_start, wkl_end - wkl_start));
        wkl_start = wkl_end + 1;
    }
    return wkl_pieces;
}

void Add_hit(Word_tables& lk_tables, int lk_no_key, class_check_kousei* lk_p_rule) {
    lk_tables.Return_p_word(lk_no_key)->Edit_lists().m_list_p_check_kousei.Append(lk_p_rule);
}

// A hit only for a word that occurs in this run.
void Add_hit_if_used(Word_tables& lk_tables, int lk_no_key, class_check_kousei* lk_p_rule) {
    // Key 0 means the text is not a word of the tables.
    if (lk_no_key == 0) return;
    if (lk_tables.Return_p_word(lk_no_key)->m_cnt_add == 0) return;
    Add_hit(lk_tables, lk_no_key, lk_p_rule);
}

// Kind 1: more than one variant in use. A variant inside a longer one with the same frequency is
// counted with it, since each occurrence of the longer one is also one of the shorter.
void Check_variants(class_check_kousei& lk_rule, Word_tables& lk_tables) {
    struct Variant {
        int m_no_key;
        const std::u16string* m_p_text;
        std::uint32_t m_hindo;
    };
    std::vector<Variant> wkl_found;
    for (const std::u16string& wkl_text : lk_rule.m_list_msg_advice) {
        const int wkl_no_key = lk_tables.Return_no_word_from_text(wkl_text);
        if (wkl_no_key != 0) {
            wkl_found.push_back({wkl_no_key, &wkl_text, lk_tables.Return_p_word(wkl_no_key)->m_cnt_add});
        }
    }
    // A single variant, or none, cannot be inconsistent.
    if (wkl_found.size() <= 1) return;
    // Longest first, with equal lengths kept in the rule's order, so every variant that could
    // contain a later one comes before it.
    std::stable_sort(wkl_found.begin(), wkl_found.end(), [](const Variant& lk_a, const Variant& lk_b) {
        return lk_a.m_p_text->size() > lk_b.m_p_text->size();
    });
    for (std::size_t wkl_p = 0; wkl_p < wkl_found.size(); ++wkl_p) {
        const Variant wkl_longer = wkl_found[wkl_p];
        const auto wkl_first_later = wkl_found.begin() + static_cast<std::ptrdiff_t>(wkl_p + 1);
        // For example "ABC" and "AB", both with frequency 3: "AB" is dropped and one variant is
        // left, so nothing is hit. A duplicate text has the same frequency and contains itself, so
        // it is dropped too.
        wkl_found.erase(std::remove_if(wkl_first_later, wkl_found.end(),
                                       [&](const Variant& lk_q) {
                                           return lk_q.m_hindo == wkl_longer.m_hindo &&
                                                  wkl_longer.m_p_text->find(*lk_q.m_p_text) !=
                                                      std::u16string::npos;
                                       }),
                        wkl_found.end());
    }
    if (wkl_found.size() <= 1) return;
    for (const Variant& wkl_variant : wkl_found) Add_hit(lk_tables, wkl_variant.m_no_key, &lk_rule);
}

}  // namespace

int class_check_kousei::Set_From_record(int lk_1_function, int lk_2_no_line, FileW0_Class& lk_3_file,
                                        char lk_4_letter, const std::u16string* lk_p5_line) {
    // 9999 answers 2 at once, before the line is looked at.
    if (lk_1_function == 9999) return 2;
    if (lk_1_function != 1 || lk_p5_line == nullptr) {
        Report_end(Form_named_int(Report_site(kFunction_Set_From_record), " lk_1_function error  ",
                                  "lk_1_function", lk_1_function));
    }
    const std::u16string& wkl_line = *lk_p5_line;
    // A line that starts with '*' is a comment and answers 2.
    if (!wkl_line.empty() && wkl_line[0] == u'*') return 2;

    const auto Warn = [&](const std::string& lk_message, int lk_line_source) {
        GLOBAL_p_Warning->Add_to_list_record(kFunction_Set_From_record, lk_line_source, lk_message,
                                             Warning_record_separator(), lk_3_file.m_name_file, lk_2_no_line,
                                             wkl_line);
    };
    // Fields are counted from 1 here, while Extract_token counts its tokens from 0.
    const auto Field = [&](int lk_no) { return Extract_token(wkl_line, lk_no - 1); };

    const std::u16string wkl_id = Field(1);
    if (wkl_id.size() == 1 && wkl_id[0] >= u'1' && wkl_id[0] <= u'4') {
        // On a bad ID m_id keeps its earlier value, and the switch below treats that value like
        // any other.
        m_id = wkl_id[0];
    } else {
        Warn(" 校正Check ID　1- 4 範囲外　エラー "_sj, __LINE__);
    }

    const std::u16string wkl_string = Field(2);
    bool wkl_sw_string_ok = false;
    switch (m_id) {
        case u'1':
            if (!wkl_string.empty()) {
                // For kind 1, field 2 is the first variant. More variants are added from field 6
                // on.
                m_list_msg_advice.push_back(wkl_string);
                wkl_sw_string_ok = true;
            }
            break;
        case u'2':
            wkl_sw_string_ok = !wkl_string.empty();
            break;
        case u'3':
            // Three characters with an ASCII or full-width hyphen in the middle, for example
            // "a-z".
            wkl_sw_string_ok = wkl_string.size() == 3 && (wkl_string[1] == u'-' || wkl_string[1] == u'－');
            break;
        case u'4':
            wkl_sw_string_ok = !wkl_string.empty() && wkl_string != std::u16string(1, kSlash_wide);
            break;
        default:
            break;
    }
    if (wkl_sw_string_ok) {
        // For kind 4 this is the slash-separated list of front parts.
        if (m_id != u'1') m_string_kinshi = wkl_string;
    } else {
        Warn(" 校正Check 禁止文字列　スペース　or 範囲外　エラー "_sj, __LINE__);
    }

    const std::u16string wkl_level = Field(3);
    if (wkl_level.empty()) {
        Warn(" 校正Check エラー　エラーレベル　スペース　エラー "_sj, __LINE__);
    } else {
        m_level_error = wkl_level;
    }

    const std::u16string wkl_message = Field(4);
    if (wkl_message.empty()) {
        Warn(" 校正Check エラーメッセージ　スペース　エラー "_sj, __LINE__);
    } else {
        m_msg_error = Utf8_to_utf16(Format(" <%c-%d> ", lk_4_letter, lk_2_no_line)) + wkl_message;
    }

    const std::u16string wkl_setumei = Field(5);
    if (!wkl_setumei.empty()) m_setumei = wkl_setumei;

    const std::u16string wkl_field_6 = Field(6);
    // Kind 4 needs rear parts in field 6. A lone slash would split into no pieces at all.
    if (m_id == u'4' && (wkl_field_6.empty() || wkl_field_6 == std::u16string(1, kSlash_wide))) {
        Warn(" 校正Check 後部文字列　スペース　or 範囲外　エラー "_sj, __LINE__);
    } else {
        bool wkl_sw_appended = false;
        // Fields are gathered until the first empty one, so a gap hides every field after it.
        for (int wkl_no = 6;; ++wkl_no) {
            std::u16string wkl_field = Field(wkl_no);
            if (wkl_field.empty()) break;
            m_list_msg_advice.push_back(std::move(wkl_field));
            wkl_sw_appended = true;
        }
        if (m_id == u'1' && !wkl_sw_appended)
            Warn(" 校正Check 表記ゆれ　文字列2　スペース　エラー "_sj, __LINE__);
    }
    return 1;
}

void Set_check_kousei_from_files(const Linkage_Common& lk_settings, Check_kousei_list& lk_list) {
    const Report_site wkl_caller("No_Char_Control::Set_from_file");
    if (lk_settings.m_sw_err_com == kSw_on) {
        // The letter 'C' or 'U' is passed along for the message prefixes of that file's lines.
        lk_list.Set_From_File(lk_settings.m_file_data_err_com, wkl_caller, lk_settings.m_limit_display_input,
                              'C');
    }
    if (lk_settings.m_sw_err_uniq == kSw_on) {
        lk_list.Set_From_File(lk_settings.m_file_data_err_uniq, wkl_caller, lk_settings.m_limit_display_input,
                              'U');
    }
}

void Check_kousei(Check_kousei_list& lk_1_list, Word_tables& lk_2_tables) {
    for (class_check_kousei* wkl_p_class_check_kousei : lk_1_list) {
        class_check_kousei& wkl_rule = *wkl_p_class_check_kousei;
        switch (wkl_rule.Ref_id()) {
            case u'2':
                Add_hit_if_used(lk_2_tables, lk_2_tables.Return_no_word_from_text(wkl_rule.m_string_kinshi),
                                &wkl_rule);
                break;
            case u'3': {
                // Only a rule with a warning lacks its three characters, and such a run stopped at stage 2.
                if (wkl_rule.m_string_kinshi.size() != 3) break;
                const int wkl_first = wkl_rule.m_string_kinshi[0];
                const int wkl_last = wkl_rule.m_string_kinshi[2];
                // The ends may come in either order, so "z-a" covers the same codes as "a-z". Each
                // code is looked up as a single-character word.
                for (int wkl_code = std::min(wkl_first, wkl_last); wkl_code <= std::max(wkl_first, wkl_last);
                     ++wkl_code) {
                    Add_hit_if_used(lk_2_tables,
                                    lk_2_tables.m_map_no_key_wchar.Find(static_cast<char16_t>(wkl_code)),
                                    &wkl_rule);
                }
                break;
            }
            case u'4': {
                const std::vector<std::u16string> wkl_fronts = Split_slash(wkl_rule.m_string_kinshi);
                // The rear parts come from field 6 only, which is the first advice entry of kind
                // 4. Any later fields are not used here.
                const std::vector<std::u16string> wkl_rears =
                    wkl_rule.m_list_msg_advice.empty() ? std::vector<std::u16string>()
                                                       : Split_slash(wkl_rule.m_list_msg_advice.front());
                // Every front is joined with every rear. For example, fronts "A／B" and rears "x／y"
                // look up Ax, Ay, Bx and By.
                for (const std::u16string& wkl_front : wkl_fronts) {
                    for (const std::u16string& wkl_rear : wkl_rears) {
                        Add_hit_if_used(lk_2_tables,
                                        lk_2_tables.Return_no_word_from_text(wkl_front + wkl_rear),
                                        &wkl_rule);
                    }
                }
                break;
            }
            case u'1':
                Check_variants(wkl_rule, lk_2_tables);
                break;
            default:
                // An ID outside 1 to 4 is reported through Report_end, together with the ID's
                // text.
                Report_end(Form_named_text(Report_site("No_Char_Control::Check_kousei"),
                                           "  Ref_id error　 "_sj, "(*(wkl_p_class_check_kousei->Ref_id()))",
                                           Utf16_to_cp932(std::u16string(1, wkl_rule.Ref_id()))));
        }
    }
}


}  // namespace tavrik
