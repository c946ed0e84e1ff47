#include "engine/output/result_lists.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>

#include "engine/checks/check_kousei.h"
#include "engine/model/defines.h"
#include "engine/model/setting_words.h"
#include "engine/model/string_texts.h"
#include "foundation/error_report.h"
#include "foundation/t_list.h"
#include "foundation/text_file.h"
#include "foundation/text_helpers.h"
#include "foundation/word_numbers.h"
#include "platform/code_page.h"

namespace tavrik {
namespace {

constexpr const char* kSeparator = "\t";

// A row of a list is made in memory and written at once: a row holds a dozen cells, and a stream
// insertion per cell cost more than the texts of the row.
void Put_tab(std::string& lk_row) {
    lk_row += kSeparator;
}

void Put_cell(std::string& lk_row, std::string_view lk_text) {
    lk_row += lk_text;
    Put_tab(lk_row);
}

template <class Number>
requires std::is_integral_v<Number>
void Put_cell(std::string& lk_row, Number lk_value) {
    Append_number(lk_row, static_cast<long long>(lk_value));
    Put_tab(lk_row);
}

// The cleared row buffer of this thread; it keeps its capacity from row to row.
std::string& Empty_row() {
    thread_local std::string tl_row;
    tl_row.clear();
    return tl_row;
}

void Write_row(std::ostream& lk_stream, const std::string& lk_row) {
    lk_stream.write(lk_row.data(), static_cast<std::streamsize>(lk_row.size()));
}

// Keys of the bound-word list and of the link cells are shown unsigned.
std::uint32_t As_unsigned(int lk_value) {
    return static_cast<std::uint32_t>(lk_value);
}

[[noreturn]] void Report_print_function(const char* lk_function, const char* lk_name_type,
                                        int lk_1_function) {
    Report_end(Form_named_int(Report_site(lk_function),
                              std::string(" ") + lk_name_type + " Print1 function no エラー   "_sj,
                              "lk_1_function", lk_1_function));
}

[[noreturn]] void Report_print_list_kind(const char* lk_function, const char* lk_name_type,
                                         int lk_2_Enum_list) {
    Report_end(Form_named_int(Report_site(lk_function),
                              std::string(" ") + lk_name_type + " Print1 lk_2_Enum_list no エラー   "_sj,
                              "lk_2_Enum_list", lk_2_Enum_list));
}

// Frequency group A (this run, after the cumulative one when asked), frequencies signed.
void Put_group_a(std::string& lk_row, bool lk_sw_header, const Link_Word_Basis& lk_word, int lk_out_kind) {
    const bool wkl_sw_ruikei = lk_out_kind == kOut_kind_cumulative;
    if (lk_sw_header) {
        if (wkl_sw_ruikei) Put_cell(lk_row, "m_hindo_ruikei");
        Put_cell(lk_row, "m_hindo_konkai");
        return;
    }
    if (wkl_sw_ruikei) Put_cell(lk_row, static_cast<int>(lk_word.m_cnt_used));
    Put_cell(lk_row, static_cast<int>(lk_word.m_cnt_add));
}

// Frequency group B: the independent frequencies.
void Put_group_b(std::string& lk_row, bool lk_sw_header, const Link_Word_Basis& lk_word, int lk_out_kind) {
    const bool wkl_sw_ruikei = lk_out_kind == kOut_kind_cumulative;
    if (lk_sw_header) {
        if (wkl_sw_ruikei) Put_cell(lk_row, "m_hindo_ruikei_2");
        Put_cell(lk_row, "m_hindo_konkai_2");
        return;
    }
    if (wkl_sw_ruikei) Put_cell(lk_row, lk_word.m_hindo_ruikei_2);
    Put_cell(lk_row, lk_word.m_hindo_konkai_2);
}

void Put_independent(std::string& lk_row, bool lk_sw_header, const Link_Word_Basis& lk_word) {
    if (lk_sw_header) {
        Put_cell(lk_row, "m_hindo_ruikei_2");
        Put_cell(lk_row, "m_hindo_konkai_2");
        return;
    }
    Put_cell(lk_row, lk_word.m_hindo_ruikei_2);
    Put_cell(lk_row, lk_word.m_hindo_konkai_2);
}

void Put_link_heading(std::string& lk_row) {
    Put_cell(lk_row, "wkl_list_no_word_hasei / cnt");
    Put_cell(lk_row, "data2");
    Put_cell(lk_row, "wkl_list_no_word_ganyu / cnt");
    Put_cell(lk_row, "data3");
}

// The proofreading hits of a word as four formula cells, one line per hit; a row without hits ends
// before them.
void Put_check_group(std::string& lk_row, bool lk_sw_header, const Link_Word_Basis* lk_p_word) {
    if (lk_sw_header) {
        Put_cell(lk_row, "m_level_error");
        Put_cell(lk_row, "m_msg_error");
        Put_cell(lk_row, "m_setumei");
        Put_cell(lk_row, "m_list_msg_advice");
        return;
    }
    const Compact_list<class_check_kousei*>& wkl_hits = lk_p_word->Lists().m_list_p_check_kousei;
    if (wkl_hits.empty()) return;
    const bool wkl_sw_braces = wkl_hits.size() != 1;
    // An empty text still shows as one blank, so that the cell holds a line for the hit.
    const auto Text_or_blank = [](const std::u16string& lk_text) {
        return lk_text.empty() ? std::string(" ") : To_narrow(lk_text);
    };
    std::string wkl_cells[3] = {"=", "=", "="};  // level, message, explanation
    std::string wkl_advice = "=";
    for (int wkl_i = 0; wkl_i < wkl_hits.size(); ++wkl_i) {
        const class_check_kousei& wkl_rule = *wkl_hits[wkl_i];
        if (wkl_i != 0) {
            for (std::string& wkl_cell : wkl_cells) wkl_cell += "&CHAR(10)&";
            wkl_advice += "&CHAR(10)&";
        }
        const std::string wkl_texts[3] = {Text_or_blank(wkl_rule.m_level_error),
                                          Text_or_blank(wkl_rule.m_msg_error),
                                          Text_or_blank(wkl_rule.m_setumei)};
        for (int wkl_c = 0; wkl_c < 3; ++wkl_c) {
            wkl_cells[wkl_c] += '"';
            if (wkl_sw_braces) wkl_cells[wkl_c] += '{';
            wkl_cells[wkl_c] += wkl_texts[wkl_c];
            if (wkl_sw_braces) wkl_cells[wkl_c] += '}';
            wkl_cells[wkl_c] += '"';
        }
        if (wkl_sw_braces) wkl_advice += "\"{\"&";
        if (wkl_rule.m_list_msg_advice.empty()) {
            wkl_advice += "\" \"";
        } else {
            for (std::size_t wkl_a = 0; wkl_a < wkl_rule.m_list_msg_advice.size(); ++wkl_a) {
                if (wkl_a != 0) wkl_advice += "&CHAR(10)&";
                wkl_advice += '"' + To_narrow(wkl_rule.m_list_msg_advice[wkl_a]) + '"';
            }
        }
        if (wkl_sw_braces) wkl_advice += "&\"}\"";
    }
    // A cell that would show a lone blank stays empty.
    const std::string wkl_blank_cell = "=\" \"";
    Put_cell(lk_row, wkl_cells[0]);
    Put_cell(lk_row, wkl_cells[1]);
    if (wkl_cells[2] != wkl_blank_cell) lk_row += wkl_cells[2];
    Put_tab(lk_row);
    if (wkl_advice != wkl_blank_cell) lk_row += wkl_advice;
}

bool Is_header(int lk_2_Enum_list, const char* lk_function, const char* lk_name_type) {
    if (lk_2_Enum_list == kEnum_list_header) return true;
    if (lk_2_Enum_list == kEnum_list_data) return false;
    Report_print_list_kind(lk_function, lk_name_type, lk_2_Enum_list);
}

std::string Text_of(const Word_tables& lk_tables, int lk_no_word, int lk_mode) {
    std::string wkl_text;
    if (lk_no_word != 0) lk_tables.Return_word_text(*lk_tables.Return_p_word(lk_no_word), lk_mode, wkl_text);
    return wkl_text;
}

// The entries of one link cell, sorted.
std::vector<Link_entry> Make_entries(const std::vector<int>& lk_keys, const Word_tables& lk_tables) {
    std::vector<Link_entry> wkl_entries;
    wkl_entries.reserve(lk_keys.size());
    for (const int wkl_key : lk_keys) wkl_entries.push_back({wkl_key, Text_of(lk_tables, wkl_key, 1)});
    Sort_link_entries(wkl_entries);
    return wkl_entries;
}

// A key set in first-insertion order.
class Key_order {
public:
    void Add(int lk_key) {
        if (m_set.insert(lk_key).second) m_keys.push_back(lk_key);
    }
    std::vector<int> m_keys;

private:
    std::unordered_set<int> m_set;
};

}  // namespace

int Return_select_print(const Linkage_Common& lk_common) {
    int wkl_select = 0;
    if (lk_common.m_sw_use_dictionary == kDictionary_in_out) wkl_select |= 1;
    if (lk_common.m_out_kind == kOut_kind_cumulative) wkl_select |= 2;
    if (lk_common.m_sw_full_print == kFull_print_full) wkl_select |= 4;
    return wkl_select;
}

namespace {

// The word texts of the input list, from the word tables.
class Table_texts final : public Word_texts {
public:
    explicit Table_texts(const Word_tables& lk_tables) : m_tables(lk_tables) {}
    std::string Word_text(int lk_no_word, int lk_mode) const override {
        return Text_of(m_tables, lk_no_word, lk_mode);
    }

private:
    const Word_tables& m_tables;
};

template <class Word>
bool Has_link_marks(const T_Array_Save<Word>& lk_table) {
    for (int wkl_i = 0; wkl_i <= lk_table.m_index_last; ++wkl_i) {
        const Word& wkl_word = lk_table[wkl_i];
        if ((wkl_word.m_attribute_word & DEFINE_bit11_Contained) != 0 ||
            !wkl_word.Lists().m_T_list_no_word_ganyu.empty())
            return true;
    }
    return false;
}

// The pass of the two lists of words. The link cells list contained strings (DEFINE_bit11_Contained) and
// containing strings (m_T_list_no_word_ganyu); both come only from a bind at limit 1, in this run or in
// one the dictionary remembers. Without any of them every word's two sets are empty, and the walks over
// the derived words of each printed word are skipped; the walks reach only these two tables.
Word_list_pass Make_word_list_pass(const Result_sources& lk_sources) {
    const Linkage_Common& wkl_common = lk_sources.m_common;
    const Word_tables& wkl_tables = lk_sources.m_tables;
    Word_list_pass wkl_pass(wkl_tables);
    wkl_pass.m_out_kind = wkl_common.m_out_kind;
    wkl_pass.m_select = Return_select_print(wkl_common);
    wkl_pass.m_sw_extra = true;
    wkl_pass.m_text_extra = std::to_string(wkl_common.m_out_kind);
    wkl_pass.m_sw_without_link_sets = !Has_link_marks(*wkl_tables.m_p_table_Link_1_Word) &&
                                      !Has_link_marks(*wkl_tables.m_p_table_Link_2_Word);
    return wkl_pass;
}

}  // namespace

void Collect_link_sets(const Link_Word_Basis& lk_word, const Word_tables& lk_tables,
                       std::vector<int>& lk_out_hasei, std::vector<int>& lk_out_ganyu) {
    Key_order wkl_hasei;
    Key_order wkl_ganyu;
    for (const int wkl_key : lk_word.Lists().m_T_list_no_word_ganyu) {
        if (wkl_key != lk_word.m_no_key) wkl_ganyu.Add(wkl_key);
    }
    // A word reached a second time adds nothing: its first visit already added its keys and walked its
    // whole subtree (bound words only grow, so the walk has no cycle). Skipping it keeps frequent
    // characters linear in their derived words.
    std::unordered_set<int> wkl_visited;
    std::vector<int> wkl_pending;  // words still to visit, the next one last
    const auto Push_children = [&](const Link_Word_Basis& lk_parent) {
        const Key_list& wkl_children = lk_tables.Refer_to(lk_parent.m_no_key);
        for (auto wkl_it = wkl_children.end(); wkl_it != wkl_children.begin();) {
            wkl_pending.push_back(*--wkl_it);
        }
    };
    Push_children(lk_word);
    while (!wkl_pending.empty()) {
        const int wkl_key = wkl_pending.back();
        wkl_pending.pop_back();
        if (!wkl_visited.insert(wkl_key).second) continue;
        const Link_Word_Basis& wkl_derived = *lk_tables.Return_p_word(wkl_key);
        if ((wkl_derived.m_attribute_word & DEFINE_bit11_Contained) != 0) wkl_hasei.Add(wkl_key);
        for (const int wkl_key_ganyu : wkl_derived.Lists().m_T_list_no_word_ganyu)
            wkl_ganyu.Add(wkl_key_ganyu);
        Push_children(wkl_derived);
    }
    lk_out_hasei = std::move(wkl_hasei.m_keys);
    lk_out_ganyu = std::move(wkl_ganyu.m_keys);
}

void Sort_link_exchange(std::vector<Link_entry>& lk_entries) {
    const std::size_t wkl_cnt = lk_entries.size();
    for (std::size_t wkl_i = 0; wkl_i < wkl_cnt; ++wkl_i) {
        for (std::size_t wkl_j = wkl_i + 1; wkl_j < wkl_cnt; ++wkl_j) {
            // std::string compares as unsigned bytes.
            if (lk_entries[wkl_j].m_text < lk_entries[wkl_i].m_text) {
                std::swap(lk_entries[wkl_i], lk_entries[wkl_j]);
            }
        }
    }
}

void Sort_link_entries(std::vector<Link_entry>& lk_entries) {
    const auto Less = [](const Link_entry& lk_a, const Link_entry& lk_b) {
        return lk_a.m_text < lk_b.m_text;
    };
    std::vector<Link_entry> wkl_sorted = lk_entries;
    std::sort(wkl_sorted.begin(), wkl_sorted.end(), Less);
    const auto wkl_equal = std::adjacent_find(
        wkl_sorted.begin(), wkl_sorted.end(),
        [](const Link_entry& lk_a, const Link_entry& lk_b) { return lk_a.m_text == lk_b.m_text; });
    // Distinct texts have one ascending order; equal ones come out in the exchange sort's own order.
    if (wkl_equal != wkl_sorted.end()) {
        Sort_link_exchange(lk_entries);
        return;
    }
    lk_entries = std::move(wkl_sorted);
}

std::string Form_link_cell(const std::vector<Link_entry>& lk_entries) {
    if (lk_entries.empty()) return {};
    std::string wkl_cell = "=";
    bool wkl_sw_first = true;
    for (const Link_entry& wkl_entry : lk_entries) {
        if (!wkl_sw_first) wkl_cell += "&char(10)&";
        wkl_sw_first = false;
        wkl_cell += '"';
        Append_number(wkl_cell, As_unsigned(wkl_entry.m_no_key), 5);
        wkl_cell += '<';
        wkl_cell += wkl_entry.m_text;
        wkl_cell += ">\"";
    }
    return wkl_cell;
}

namespace {

// The two link cells of lk_word with their counts, each value followed by a tab.
void Put_link_group(std::string& lk_row, const Link_Word_Basis& lk_word, const Word_list_pass& lk_pass) {
    const Word_tables& wkl_tables = lk_pass.m_tables;
    std::vector<int> wkl_hasei;
    std::vector<int> wkl_ganyu;
    if (!lk_pass.m_sw_without_link_sets) Collect_link_sets(lk_word, wkl_tables, wkl_hasei, wkl_ganyu);
    if (wkl_hasei.empty() && wkl_ganyu.empty()) {
        // The common row: two empty sets, written as the general path writes them.
        lk_row += "    0\t\t    0\t\t";
        return;
    }
    Append_number(lk_row, static_cast<long long>(wkl_hasei.size()), 5);
    Put_tab(lk_row);
    Put_cell(lk_row, Form_link_cell(Make_entries(wkl_hasei, wkl_tables)));
    Append_number(lk_row, static_cast<long long>(wkl_ganyu.size()), 5);
    Put_tab(lk_row);
    Put_cell(lk_row, Form_link_cell(Make_entries(wkl_ganyu, wkl_tables)));
}

}  // namespace

int Link_1_Word::Print1(int lk_1_function, int lk_2_Enum_list, std::ostream& lk_3_stream,
                        int /*lk_4_no_print*/, const Class0_Basis* /*lk_p5_prev*/,
                        const std::string& /*lk_6_separator*/, const Word_list_pass& lk_7_pass) const {
    constexpr const char* kFunction = "Link_1_Word::Print1";
    std::string& o = Empty_row();
    const bool wkl_sw_header = Is_header(lk_2_Enum_list, kFunction, "Link_1_Word");
    if (lk_1_function < 2 || lk_1_function > 4)
        Report_print_function(kFunction, "Link_1_Word", lk_1_function);
    if (wkl_sw_header) {
        Put_cell(o, "m_WCHAR");
        if (lk_1_function == 3) Put_cell(o, "m_no_key");
    } else {
        char wkl_buffer[3];
        Wchar_to_mb(1, m_WCHAR, wkl_buffer);
        Put_cell(o, std::string_view(wkl_buffer));
        if (lk_1_function == 3) Put_cell(o, m_no_key);
    }
    Put_group_a(o, wkl_sw_header, *this, lk_7_pass.m_out_kind);
    if (lk_1_function == 3) {
        Put_independent(o, wkl_sw_header, *this);
        if (wkl_sw_header) {
            Put_link_heading(o);
        } else {
            Put_link_group(o, *this, lk_7_pass);
        }
    }
    Put_check_group(o, wkl_sw_header, this);
    Write_row(lk_3_stream, o);
    return 1;
}

int Link_2_Word::Print1(int lk_1_function, int lk_2_Enum_list, std::ostream& lk_3_stream,
                        int /*lk_4_no_print*/, const Class0_Basis* /*lk_p5_prev*/,
                        const std::string& /*lk_6_separator*/, const Word_list_pass& lk_7_pass) const {
    constexpr const char* kFunction = "Link_2_Word::Print1";
    std::string& o = Empty_row();
    const bool wkl_sw_header = Is_header(lk_2_Enum_list, kFunction, "Link_2_Word");
    if (lk_1_function < 2 || lk_1_function > 4)
        Report_print_function(kFunction, "Link_2_Word", lk_1_function);
    const Word_tables& wkl_tables = lk_7_pass.m_tables;
    // A word's text in mode 1, as a cell.
    const auto Put_text = [&](int lk_no_word) {
        if (lk_no_word != 0 && lk_7_pass.m_p_string_texts != nullptr) {
            Append_cp932(o, lk_7_pass.m_p_string_texts->Text(lk_no_word));
        } else if (lk_no_word != 0) {
            wkl_tables.Append_word_text(*wkl_tables.Return_p_word(lk_no_word), 1, o);
        }
        Put_tab(o);
    };
    switch (lk_1_function) {
        case 2:
            if (wkl_sw_header) {
                Put_cell(o, " Word ");
            } else {
                Put_text(m_no_key);
            }
            Put_group_a(o, wkl_sw_header, *this, lk_7_pass.m_out_kind);
            if (wkl_sw_header) {
                Put_cell(o, " m_T_len_key ");
            } else {
                Put_cell(o, m_T_len_key);
            }
            Put_group_b(o, wkl_sw_header, *this, lk_7_pass.m_out_kind);
            break;
        case 3:
            if (wkl_sw_header) {
                for (const char* wkl_heading :
                     {"Word", "m_no_word_left", "1 Word ", "m_no_word_right", " 2 Word", "m_no_key"}) {
                    Put_cell(o, wkl_heading);
                }
            } else {
                Put_text(m_no_key);
                Put_cell(o, As_unsigned(m_no_word_left));
                Put_text(m_no_word_left);
                Put_cell(o, As_unsigned(m_no_word_right));
                Put_text(m_no_word_right);
                Put_cell(o, As_unsigned(m_no_key));
            }
            Put_group_a(o, wkl_sw_header, *this, lk_7_pass.m_out_kind);
            Put_independent(o, wkl_sw_header, *this);
            break;
        case 4:
            if (wkl_sw_header) {
                Put_cell(o, " Word ");
            } else {
                Put_text(m_no_key);
            }
            // The workbook reads the frequencies twice in this layout.
            Put_group_a(o, wkl_sw_header, *this, lk_7_pass.m_out_kind);
            Put_group_a(o, wkl_sw_header, *this, lk_7_pass.m_out_kind);
            break;
    }
    if (wkl_sw_header) {
        Put_link_heading(o);
    } else {
        Put_link_group(o, *this, lk_7_pass);
    }
    Put_check_group(o, wkl_sw_header, this);
    Write_row(lk_3_stream, o);
    return 1;
}

int Write_list_input(std::ostream& lk_stream, const Result_sources& lk_sources) {
    const Linkage_Common& wkl_common = lk_sources.m_common;
    // Only the debug mode lists the stream; the frame is written either way.
    T_List<Class_link_wchar_input> wkl_list;
    std::vector<Class_link_wchar_input> wkl_records;
    if (wkl_common.m_debug_mode == "ON") {
        const Char_stream& wkl_stream = lk_sources.m_stream;
        wkl_records.resize(wkl_stream.Size());
        for (std::size_t wkl_i = 0; wkl_i < wkl_stream.Size(); ++wkl_i) {
            const Stream_item& wkl_item = wkl_stream[wkl_i];
            Class_link_wchar_input& wkl_record = wkl_records[wkl_i];
            wkl_record.m_no_word = wkl_item.m_no_word;
            wkl_record.m_no_word_bind = wkl_item.m_no_word_bind;
            wkl_record.m_attribute = wkl_item.m_attribute;
            wkl_record.m_inhibit = wkl_item.Inhibit();
            wkl_record.m_no_file_bunsyou = wkl_stream.No_file_bunsyou(wkl_i);
            wkl_record.m_cnt_used = wkl_stream.No_line(wkl_i);
            wkl_list.Add(&wkl_record);
        }
    }
    const Table_texts wkl_texts(lk_sources.m_tables);
    Print_pass wkl_pass;
    wkl_pass.m_p_texts_single = &wkl_texts;
    wkl_pass.m_p_texts_bound = &wkl_texts;
    // The input items carry this run's count only.
    wkl_pass.m_out_kind = 1;
    wkl_pass.m_select = Return_select_print(wkl_common);
    wkl_pass.m_sw_extra = true;
    wkl_pass.m_text_extra = wkl_common.m_file_excel_out;
    return wkl_list.Print1(lk_stream, wkl_common.m_no_form_out, kSeparator, wkl_pass);
}

int Write_list_single(std::ostream& lk_stream, const Result_sources& lk_sources) {
    const Word_list_pass wkl_pass = Make_word_list_pass(lk_sources);
    return lk_sources.m_tables.m_p_table_Link_1_Word->Print1(lk_stream, lk_sources.m_common.m_no_form_out,
                                                             kSeparator, wkl_pass);
}

int Write_list_bound(std::ostream& lk_stream, const Result_sources& lk_sources) {
    Word_list_pass wkl_pass = Make_word_list_pass(lk_sources);
    String_texts wkl_texts(lk_sources.m_tables);
    wkl_pass.m_p_string_texts = &wkl_texts;
    return lk_sources.m_tables.m_p_table_Link_2_Word->Print1(lk_stream, lk_sources.m_common.m_no_form_out,
                                                             kSeparator, wkl_pass);
}

int Write_list_text(std::ostream& lk_stream, const Result_sources& lk_sources) {
    const Word_tables& wkl_tables = lk_sources.m_tables;
    // The element-only print of function 102: each item's text in mode 2, nothing between them.
    // Items are characters, few of them distinct: each text is made once, and the texts go out
    // in blocks instead of one stream insertion per item.
    const int wkl_cnt_char = wkl_tables.m_p_table_Link_1_Word->m_index_last + 1;
    // The texts made so far, one after another; a character's place in them, once made.
    struct Made_text {
        std::uint32_t m_begin = 0;
        std::uint32_t m_len = UINT32_MAX;  // not made yet
    };
    std::vector<Made_text> wkl_made(static_cast<std::size_t>(wkl_cnt_char));
    std::string wkl_texts;
    constexpr std::size_t kBytes_block = 65536;
    std::string wkl_block(kBytes_block, '\0');
    std::size_t wkl_used = 0;
    const auto Put = [&](const char* lk_p, std::size_t lk_len) {
        if (wkl_used + lk_len > kBytes_block) {
            lk_stream.write(wkl_block.data(), static_cast<std::streamsize>(wkl_used));
            wkl_used = 0;
            if (lk_len > kBytes_block) {
                lk_stream.write(lk_p, static_cast<std::streamsize>(lk_len));
                return;
            }
        }
        char* const wkl_p_out = wkl_block.data() + wkl_used;
        // A character's text is nearly always one or two bytes.
        if (lk_len <= 2) {
            for (std::size_t wkl_b = 0; wkl_b < lk_len; ++wkl_b) wkl_p_out[wkl_b] = lk_p[wkl_b];
        } else {
            std::memcpy(wkl_p_out, lk_p, lk_len);
        }
        wkl_used += lk_len;
    };
    const auto Append_char = [&](int lk_no_word) {
        const int wkl_index = Index_single(lk_no_word);
        if (wkl_index < 1 || wkl_index >= wkl_cnt_char) {
            const std::string wkl_text = Text_of(wkl_tables, lk_no_word, 2);
            Put(wkl_text.data(), wkl_text.size());
            return;
        }
        Made_text& wkl_text = wkl_made[static_cast<std::size_t>(wkl_index)];
        if (wkl_text.m_len == UINT32_MAX) {
            const std::string wkl_made_now = Text_of(wkl_tables, lk_no_word, 2);
            wkl_text = {static_cast<std::uint32_t>(wkl_texts.size()),
                        static_cast<std::uint32_t>(wkl_made_now.size())};
            wkl_texts += wkl_made_now;
        }
        Put(wkl_texts.data() + wkl_text.m_begin, wkl_text.m_len);
    };
    const Char_stream& wkl_stream = lk_sources.m_stream;
    if (wkl_stream.Is_text_only()) {
        // Every character of the text is registered; its text is that of its single-character word.
        for (const char16_t wkl_char : wkl_stream.Text())
            Append_char(wkl_tables.m_map_no_key_wchar.Find(wkl_char));
    } else {
        for (const Stream_item& wkl_item : wkl_stream.Items()) Append_char(wkl_item.m_no_word);
    }
    lk_stream.write(wkl_block.data(), static_cast<std::streamsize>(wkl_used));
    return 1;
}

int Write_list_yure(std::ostream& lk_stream, const Result_sources& lk_sources) {
    Yure_list wkl_list_empty;
    Yure_list& wkl_list_yure =
        lk_sources.m_p_list_yure != nullptr ? *lk_sources.m_p_list_yure : wkl_list_empty;
    Yure_list_pass wkl_pass;
    wkl_pass.m_limits = Latest_yure_limits();
    return wkl_list_yure.Print1(lk_stream, lk_sources.m_common.m_no_form_out, kSeparator, wkl_pass);
}

int Write_list_history(std::ostream& lk_stream, const Result_sources& lk_sources) {
    const Linkage_Common& wkl_common = lk_sources.m_common;
    Print_pass wkl_pass;
    wkl_pass.m_out_kind = wkl_common.m_out_kind;
    wkl_pass.m_select = Return_select_print(wkl_common);
    wkl_pass.m_sw_extra = true;
    wkl_pass.m_text_extra = wkl_common.m_file_excel_out;
    return lk_sources.m_list_history.Print1(lk_stream, wkl_common.m_no_form_out, kSeparator, wkl_pass);
}

namespace {

// The lists by number, in the order a run writes them, with their files.
struct Result_list {
    const char* m_name_file;
    List_writer m_p_write;
};
constexpr Result_list kResult_lists[] = {
    {"WordInputListA.txt", &Write_list_input}, {"WordBasisListA.txt", &Write_list_single},
    {"WordExtListA.txt", &Write_list_bound},   {"WordListOutA.txt", &Write_list_text},
    {"WordYure.txt", &Write_list_yure},        {"WordHistoryA.txt", &Write_list_history},
};
constexpr int kCnt_result_list = static_cast<int>(std::size(kResult_lists));
constexpr int kNo_list_history = kCnt_result_list;

}  // namespace

int Write_ofstram(int lk_1_function, const std::string& lk_2_name_file, const Result_sources& lk_sources) {
    FileS0_Class wkl_file;
    wkl_file.Open(kOpen_output, lk_2_name_file, Report_site("No_Char_Control::Write_ofstram"),
                  lk_sources.m_common.m_limit_display_input);
    if (lk_1_function < 1 || lk_1_function > kCnt_result_list) {
        Report_end(Form_named_int(Report_site("No_Char_Control::Write_ofstram"),
                                  "  lk_1_function error　 "_sj, "lk_1_function", lk_1_function));
    }
    kResult_lists[lk_1_function - 1].m_p_write(wkl_file.Out(), lk_sources);
    wkl_file.Close();
    return 1;
}

int Write_ofstram_main(int lk_1_function, const Result_sources& lk_sources,
                       const std::function<void()>& lk_add_history) {
    if (lk_1_function < 1 || lk_1_function > 3) {
        Report_end(Form_named_int(Report_site("No_Char_Control::Write_ofstram_main"),
                                  "  lk_1_function error　 "_sj, "lk_1_function", lk_1_function));
    }
    if (lk_1_function == 1) {
        for (int wkl_no_list = 1; wkl_no_list < kNo_list_history; ++wkl_no_list) {
            Write_ofstram(wkl_no_list, std::string(kResult_lists[wkl_no_list - 1].m_name_file), lk_sources);
        }
    }
    // Only the run controller knows the run's clock and counts for its record.
    if (lk_1_function != 2 && lk_add_history) lk_add_history();
    Write_ofstram(kNo_list_history, std::string(kResult_lists[kNo_list_history - 1].m_name_file), lk_sources);
    return 1;
}

}  // namespace tavrik
