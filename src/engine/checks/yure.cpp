#include "engine/checks/yure.h"

#include <algorithm>
#include <new>
#include <set>

#include "engine/model/defines.h"
#include "foundation/compare_sub.h"
#include "foundation/error_report.h"
#include "foundation/format.h"
#include "foundation/run_log.h"
#include "foundation/text_helpers.h"
#include "platform/code_page.h"

namespace tavrik {

namespace {

// Set by every check; the list prints them, wherever they came from.
Yure_limits g_latest_yure_limits;

constexpr const char* kFunction_Check_Yure = "No_Char_Control::Check_Yure";

// Line feeds and tabs as blanks, so that a text stays in its cell.
template <class Text>
Text Blank_controls(Text lk_text) {
    for (auto& wkl_char : lk_text) {
        if (wkl_char == '\n' || wkl_char == '\t') wkl_char = ' ';
    }
    return lk_text;
}

// Counts descending, names ascending (unsigned bytes) within a count.
bool Is_before(const Int2_CString& lk_a, const Int2_CString& lk_b) {
    if (lk_a.m_int_1 != lk_b.m_int_1) return lk_a.m_int_1 > lk_b.m_int_1;
    return lk_a.m_CString < lk_b.m_CString;
}

// The exchange sort of the documents cell. Without equal entries its order is the sorted one; equal
// entries (one name twice with one count) leave it to the exchange itself.
void Sort_bunsyou_cnt(std::vector<Int2_CString>& lk_records) {
    std::vector<Int2_CString> wkl_sorted = lk_records;
    std::sort(wkl_sorted.begin(), wkl_sorted.end(), Is_before);
    const auto wkl_equal = std::adjacent_find(
        wkl_sorted.begin(), wkl_sorted.end(),
        [](const Int2_CString& lk_a, const Int2_CString& lk_b) { return !Is_before(lk_a, lk_b); });
    if (wkl_equal == wkl_sorted.end()) {
        lk_records = std::move(wkl_sorted);
        return;
    }
    for (std::size_t wkl_p = 0; wkl_p < lk_records.size(); ++wkl_p) {
        for (std::size_t wkl_q = wkl_p + 1; wkl_q < lk_records.size(); ++wkl_q) {
            if (Is_before(lk_records[wkl_q], lk_records[wkl_p]))
                std::swap(lk_records[wkl_p], lk_records[wkl_q]);
        }
    }
}

// Puts the records of lk_list in the order of lk_records.
void Relink_in_order(Yure_list& lk_list, const std::vector<class_yure*>& lk_records) {
    std::size_t wkl_i = 0;
    for (List_Node<class_yure>* wkl_p_node = lk_list.m_p_head->m_p_next; wkl_p_node != lk_list.m_p_tail;
         wkl_p_node = wkl_p_node->m_p_next) {
        wkl_p_node->m_p_data = lk_records[wkl_i++];
    }
}

}  // namespace

Yure_compare::Yure_compare(Yure_list& lk_list, int lk_limit_upper_yure, const Word_tables& lk_tables,
                           const class_file_bunsyou& lk_file_bunsyou)
    : m_list(lk_list),
      m_limit_upper_yure(lk_limit_upper_yure),
      m_tables(lk_tables),
      m_file_bunsyou(lk_file_bunsyou) {}

void Yure_compare::Compare(const Link_2_Word& lk_main, std::u16string_view lk_text_main,
                           const Link_2_Word& lk_sub, std::u16string_view lk_text_sub) {
    const int wkl_n_main = static_cast<int>(lk_text_main.size());
    const int wkl_n_sub = static_cast<int>(lk_text_sub.size());
    m_positions_main.assign(static_cast<std::size_t>(wkl_n_main) + 1, -2);
    m_positions_sub.assign(static_cast<std::size_t>(wkl_n_sub) + 1, -2);
    if (m_compare.Compare_wstring(lk_text_main, lk_text_sub, m_limit_upper_yure, m_positions_main,
                                  m_positions_sub) != Compare_Sub::kAligned) {
        return;
    }
    int wkl_unmatch_main = 0;
    int wkl_unmatch_sub = 0;
    std::string wkl_match_main;
    std::string wkl_match_sub;
    Compare_Sub::Make_match_text(wkl_n_main, m_positions_main, wkl_unmatch_main, wkl_match_main);
    Compare_Sub::Make_match_text(wkl_n_sub, m_positions_sub, wkl_unmatch_sub, wkl_match_sub);
    if (wkl_unmatch_main > m_limit_upper_yure || wkl_unmatch_sub > m_limit_upper_yure) return;

    class_yure wkl_record;
    wkl_record.cnt_unmatch_max = std::max(wkl_unmatch_main, wkl_unmatch_sub);
    // The side found in this run comes first.
    const int wkl_side_main = lk_main.m_hindo_konkai_2 != 0 ? 0 : 1;
    const int wkl_side_sub = 1 - wkl_side_main;
    Set_side(wkl_record, wkl_side_main, lk_main, lk_text_main, wkl_unmatch_main, std::move(wkl_match_main));
    Set_side(wkl_record, wkl_side_sub, lk_sub, lk_text_sub, wkl_unmatch_sub, std::move(wkl_match_sub));
    // Add_T would copy the texts and cells once more; the list owns and counts the record the same way.
    class_yure* wkl_p_record = new (std::nothrow) class_yure(std::move(wkl_record));
    if (wkl_p_record == nullptr) {
        Report_end(Form_message(Template_site<class_yure>("T_List_Save", "Add_T"), "  new T error　 "_sj),
                   Show_log::kYes);
    }
    m_list.Add(wkl_p_record);

    // A pair's five entries go to disk together.
    const Log_entry_group wkl_group;
    Wide_log_entry(kMarker_info, kFunction_Check_Yure) << u" cnt   :  " << wkl_p_record->cnt_unmatch_max;
    Wide_log_entry(kMarker_info, kFunction_Check_Yure) << u" Yure  :  " << lk_text_main;
    Wide_log_entry(kMarker_info, kFunction_Check_Yure) << u" Yure  :  " << lk_text_sub << u'\n';
    Wide_log_entry(kMarker_info, kFunction_Check_Yure)
        << u" wkl_p_Link_2_Word_sub->Ref_Update_T_wstring()  :  " << lk_text_sub;
    Wide_log_entry(kMarker_info, kFunction_Check_Yure)
        << u" wkl_p_Link_2_Word_main->Ref_Update_T_wstring()  :  " << lk_text_main;
}

void Yure_compare::Set_side(class_yure& lk_record, int lk_side, const Link_2_Word& lk_word,
                            std::u16string_view lk_text, int lk_cnt_unmatch, std::string lk_match) {
    lk_record.cnt_unmatch_[lk_side] = lk_cnt_unmatch;
    lk_record.hindo_konkai[lk_side] = lk_word.m_cnt_add;
    lk_record.hindo_ruikei[lk_side] = lk_word.m_cnt_used;
    lk_record.word_hikaku[lk_side] = Blank_controls(std::u16string(lk_text));
    lk_record.pos_len_string_match[lk_side] = std::move(lk_match);
    const auto [wkl_it, wkl_sw_new] = m_cells.try_emplace(lk_word.m_no_key);
    if (wkl_sw_new) {
        wkl_it->second = std::make_shared<const std::string>(
            Edit_cell_bunsyou_cnt(lk_word.m_no_key, m_tables, m_file_bunsyou));
    }
    lk_record.m_bunsyou_cnt[lk_side] = wkl_it->second;
}

Yure_pairs::Yure_pairs(const Word_tables& lk_tables, int lk_limit_length_bind, int lk_limit_upper_yure,
                       int lk_limit_lower_yure_object)
    : m_limit_upper_yure(lk_limit_upper_yure), m_cnt_main(65536, 0), m_cnt_used(65536, 0) {
    const T_Array_Save<Link_2_Word>& wkl_table = *lk_tables.m_p_table_Link_2_Word;
    struct Main {
        int m_index;
        std::size_t m_len;
        std::size_t m_no_in_bucket;
    };
    std::vector<Main> wkl_mains;
    std::u16string wkl_text;
    for (int wkl_i = 1; wkl_i < wkl_table.m_cnt_element; ++wkl_i) {
        const Link_2_Word& wkl_word = wkl_table[wkl_i];
        if ((wkl_word.m_attribute_word & DEFINE_bit24_Bound) == 0) continue;
        // Either frequency lets a string be a sub string of a main string found in this run; only this
        // run's one of a main string that was not; a main string needs the cumulative one.
        if (wkl_word.m_hindo_ruikei_2 == 0 && wkl_word.m_hindo_konkai_2 == 0) continue;
        wkl_text.clear();
        lk_tables.Return_word_text_wide(wkl_word, 0, wkl_text);
        const std::size_t wkl_len = wkl_text.size();
        if (wkl_len < static_cast<std::size_t>(std::max(lk_limit_lower_yure_object, 0)) ||
            wkl_len == static_cast<std::size_t>(std::max(lk_limit_length_bind, 0)) || wkl_len == 0) {
            continue;
        }
        if (wkl_len >= m_by_length.size()) m_by_length.resize(wkl_len + 1);
        Length_bucket& wkl_bucket = m_by_length[wkl_len];
        if (wkl_word.m_hindo_ruikei_2 != 0) wkl_mains.push_back({wkl_i, wkl_len, wkl_bucket.m_slots.size()});
        wkl_bucket.m_slots.push_back(wkl_i);
        wkl_bucket.m_sw_konkai.push_back(wkl_word.m_hindo_konkai_2 != 0);
        wkl_bucket.m_texts += wkl_text;
    }
    // The buckets are complete: their texts no longer move.
    m_mains.reserve(wkl_mains.size());
    for (const Main& wkl_main : wkl_mains) {
        const std::u16string& wkl_texts = m_by_length[wkl_main.m_len].m_texts;
        m_mains.push_back({wkl_main.m_index, std::u16string_view(wkl_texts).substr(
                                                 wkl_main.m_no_in_bucket * wkl_main.m_len, wkl_main.m_len)});
    }
}

int Yure_pairs::Count_shared(std::u16string_view lk_text) {
    int wkl_cnt_shared = 0;
    for (const char16_t wkl_char : lk_text) {
        if (m_cnt_used[wkl_char] < m_cnt_main[wkl_char]) {
            ++m_cnt_used[wkl_char];
            ++wkl_cnt_shared;
        }
    }
    for (const char16_t wkl_char : lk_text) m_cnt_used[wkl_char] = 0;
    return wkl_cnt_shared;
}

void Yure_pairs::Collect_subs(const Sub& lk_main, int lk_hindo_konkai_2, std::vector<Sub>& lk_out) {
    lk_out.clear();
    for (const char16_t wkl_char : lk_main.m_text) ++m_cnt_main[wkl_char];
    const int wkl_len_main = static_cast<int>(lk_main.m_text.size());
    const int wkl_len_last =
        std::min(wkl_len_main + m_limit_upper_yure, static_cast<int>(m_by_length.size()) - 1);
    for (int wkl_len = std::max(wkl_len_main - m_limit_upper_yure, 1); wkl_len <= wkl_len_last; ++wkl_len) {
        const Length_bucket& wkl_bucket = m_by_length[static_cast<std::size_t>(wkl_len)];
        // At most U characters of the longer text may stay without a partner.
        const int wkl_cnt_needed = std::max(wkl_len_main, wkl_len) - m_limit_upper_yure;
        const std::u16string_view wkl_texts(wkl_bucket.m_texts);
        const std::size_t wkl_len_sub = static_cast<std::size_t>(wkl_len);
        for (std::size_t wkl_k = static_cast<std::size_t>(
                 std::upper_bound(wkl_bucket.m_slots.begin(), wkl_bucket.m_slots.end(), lk_main.m_index) -
                 wkl_bucket.m_slots.begin());
             wkl_k < wkl_bucket.m_slots.size(); ++wkl_k) {
            if (lk_hindo_konkai_2 == 0 && !wkl_bucket.m_sw_konkai[wkl_k]) continue;
            const std::u16string_view wkl_text = wkl_texts.substr(wkl_k * wkl_len_sub, wkl_len_sub);
            if (Count_shared(wkl_text) < wkl_cnt_needed) continue;
            lk_out.push_back({wkl_bucket.m_slots[wkl_k], wkl_text});
        }
    }
    for (const char16_t wkl_char : lk_main.m_text) m_cnt_main[wkl_char] = 0;
    std::sort(lk_out.begin(), lk_out.end(),
              [](const Sub& lk_a, const Sub& lk_b) { return lk_a.m_index < lk_b.m_index; });
}

int class_yure::Print1(int lk_1_function, int lk_2_Enum_list, std::ostream& lk_3_stream, int lk_4_no_print,
                       const Class0_Basis* /*lk_p5_prev*/, const std::string& lk_6_separator,
                       const Yure_list_pass& lk_7_pass) const {
    if (lk_1_function < 2 || lk_1_function > 4) {
        Report_end(Form_named_int(Report_site("class_yure::Print1"),
                                  " class_yure Print1 function no エラー   "_sj, "lk_1_function",
                                  lk_1_function));
    }
    std::ostream& o = lk_3_stream;
    const std::string& t = lk_6_separator;
    if (lk_2_Enum_list == kEnum_list_header) {
        for (const char* wkl_heading : {"word_hikaku", "word_length", "hindo_konkai", "hindo_ruikei",
                                        "cnt_unmatch_", "pos_len_string_match", "m_bunsyou_cnt"}) {
            o << wkl_heading << t;
        }
        o << " ゆれ判定　上限値 : "_sj << lk_7_pass.m_limits.m_limit_upper_yure << t
          << " ゆれ判定　対象文字列長さ下限値 : "_sj << lk_7_pass.m_limits.m_limit_lower_yure_object;
        return 1;
    }
    if (lk_2_Enum_list != kEnum_list_data) {
        Report_end(Form_named_int(Report_site("class_yure::Print1"),
                                  " class_yure Print1 lk_2_Enum_list no エラー   "_sj, "lk_2_Enum_list",
                                  lk_2_Enum_list));
    }
    for (int wkl_side = 0; wkl_side < 2; ++wkl_side) {
        if (wkl_side == 1) o << lk_4_no_print << t;
        o << Blank_controls(To_narrow(word_hikaku[wkl_side])) << t << word_hikaku[wkl_side].size() << t
          << hindo_konkai[wkl_side] << t << hindo_ruikei[wkl_side] << t << cnt_unmatch_[wkl_side] << t
          << pos_len_string_match[wkl_side] << t;
        if (m_bunsyou_cnt[wkl_side] != nullptr) o << *m_bunsyou_cnt[wkl_side];
        o << t << "\n";
    }
    return 1;
}

std::string Edit_cell_bunsyou_cnt(int lk_no_key, const Word_tables& lk_tables,
                                  const class_file_bunsyou& lk_file_bunsyou) {
    std::vector<Int2_CString> wkl_records;
    for (const Document_pair& wkl_pair : lk_tables.Return_p_word(lk_no_key)->m_T_list_no_file_bunsyou) {
        const int wkl_no_file = wkl_pair.m_int_1;
        std::string wkl_name = lk_file_bunsyou.Ref_name_file(lk_file_bunsyou.Ref_index_file(wkl_no_file));
        const int wkl_no_sheet = lk_file_bunsyou.Ref_no_sheet(wkl_no_file);
        if (wkl_no_sheet != 0) wkl_name += Format("  Sheet ( %d )", wkl_no_sheet);
        wkl_records.emplace_back(wkl_pair.m_int_2, wkl_no_file, std::move(wkl_name));
    }
    if (wkl_records.empty()) return {};
    Sort_bunsyou_cnt(wkl_records);
    std::string wkl_cell = "=";
    for (std::size_t wkl_i = 0; wkl_i < wkl_records.size(); ++wkl_i) {
        if (wkl_i != 0) wkl_cell += " & char(10) & ";
        wkl_cell += '"' + Format("(%4d) ", wkl_records[wkl_i].m_int_1) + wkl_records[wkl_i].m_CString + '"';
    }
    return wkl_cell;
}

void Sort_yure_exchange(std::vector<class_yure*>& lk_records) {
    const int wkl_cnt = static_cast<int>(lk_records.size());
    if (wkl_cnt < 2) return;
    std::vector<int> wkl_keys(static_cast<std::size_t>(wkl_cnt));
    int wkl_key_max = 0;
    for (int wkl_i = 0; wkl_i < wkl_cnt; ++wkl_i) {
        wkl_keys[static_cast<std::size_t>(wkl_i)] =
            lk_records[static_cast<std::size_t>(wkl_i)]->cnt_unmatch_max;
        wkl_key_max = std::max(wkl_key_max, wkl_keys[static_cast<std::size_t>(wkl_i)]);
    }
    // Exchange at position p: the later record with a smaller key comes in, the one held goes out to its
    // place, and the scan goes on with the new key. The records that come in are the successive smaller
    // keys, each at its first position after p, so per key only the first position still open matters.
    // Keys are unmatched counts (0 to U), so looking through every smaller key is cheap.
    const int wkl_key_min = *std::min_element(wkl_keys.begin(), wkl_keys.end());
    std::vector<std::set<int>> wkl_positions(static_cast<std::size_t>(wkl_key_max - wkl_key_min) + 1);
    const auto Slot = [&](int lk_key) -> std::set<int>& {
        return wkl_positions[static_cast<std::size_t>(lk_key - wkl_key_min)];
    };
    for (int wkl_i = 0; wkl_i < wkl_cnt; ++wkl_i)
        Slot(wkl_keys[static_cast<std::size_t>(wkl_i)]).insert(wkl_i);
    std::vector<int> wkl_chain;
    for (int wkl_p = 0; wkl_p < wkl_cnt; ++wkl_p) {
        Slot(wkl_keys[static_cast<std::size_t>(wkl_p)]).erase(wkl_p);
        wkl_chain.clear();
        for (int wkl_key = wkl_keys[static_cast<std::size_t>(wkl_p)];;) {
            int wkl_first = wkl_cnt;
            for (int wkl_smaller = wkl_key_min; wkl_smaller < wkl_key; ++wkl_smaller) {
                const std::set<int>& wkl_set = Slot(wkl_smaller);
                if (!wkl_set.empty()) wkl_first = std::min(wkl_first, *wkl_set.begin());
            }
            if (wkl_first == wkl_cnt) break;
            wkl_chain.push_back(wkl_first);
            wkl_key = wkl_keys[static_cast<std::size_t>(wkl_first)];
        }
        for (const int wkl_q : wkl_chain) {
            const std::size_t p = static_cast<std::size_t>(wkl_p);
            const std::size_t q = static_cast<std::size_t>(wkl_q);
            Slot(wkl_keys[q]).erase(wkl_q);
            std::swap(lk_records[p], lk_records[q]);
            std::swap(wkl_keys[p], wkl_keys[q]);
            Slot(wkl_keys[q]).insert(wkl_q);
        }
    }
}

Yure_limits Latest_yure_limits() {
    return g_latest_yure_limits;
}

int Check_Yure(Yure_list& lk_1_list_yure, int lk_2_limit_length_bind, int lk_3_limit_upper_yure,
               int lk_4_limit_lower_yure_object, const Word_tables& lk_tables,
               const class_file_bunsyou& lk_file_bunsyou) {
    g_latest_yure_limits = {lk_3_limit_upper_yure, lk_4_limit_lower_yure_object};
    const T_Array_Save<Link_2_Word>& wkl_table = *lk_tables.m_p_table_Link_2_Word;
    if (lk_3_limit_upper_yure != 0 && wkl_table.m_cnt_element > 1) {
        Yure_pairs wkl_pairs(lk_tables, lk_2_limit_length_bind, lk_3_limit_upper_yure,
                             lk_4_limit_lower_yure_object);
        Yure_compare wkl_compare(lk_1_list_yure, lk_3_limit_upper_yure, lk_tables, lk_file_bunsyou);
        std::vector<Yure_pairs::Sub> wkl_subs;
        for (const Yure_pairs::Sub& wkl_main : wkl_pairs.Mains()) {
            const Link_2_Word& wkl_Link_2_Word_main = wkl_table[wkl_main.m_index];
            wkl_pairs.Collect_subs(wkl_main, wkl_Link_2_Word_main.m_hindo_konkai_2, wkl_subs);
            for (const Yure_pairs::Sub& wkl_sub : wkl_subs) {
                wkl_compare.Compare(wkl_Link_2_Word_main, wkl_main.m_text, wkl_table[wkl_sub.m_index],
                                    wkl_sub.m_text);
            }
        }
    }
    std::vector<class_yure*> wkl_records;
    wkl_records.reserve(static_cast<std::size_t>(lk_1_list_yure.m_cnt_element));
    for (class_yure* wkl_p_record : lk_1_list_yure) wkl_records.push_back(wkl_p_record);
    Sort_yure_exchange(wkl_records);
    Relink_in_order(lk_1_list_yure, wkl_records);
    return 0;
}

}  // namespace tavrik
