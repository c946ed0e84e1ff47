#include "engine/model/word_spelling.h"

#include <algorithm>

namespace tavrik {
namespace {

// How many items ahead a round asks for their slots: enough to cover a miss of main memory.
constexpr std::size_t kDistance_prefetch = 16;

}  // namespace

std::size_t Word_spelling::Add(int lk_no_key) {
    m_items.push_back(Item{lk_no_key, static_cast<std::uint32_t>(m_cnt_texts)});
    return m_cnt_texts++;
}

bool Word_spelling::Split_round() {
    const auto wkl_parts_strings = m_tables.Parts_of_strings();
    const auto wkl_parts_runs = m_tables.Parts_of_runs();
    const std::size_t wkl_cnt = m_items.size();
    const auto Prefetch = [&](std::size_t lk_index) {
        const int wkl_no_key = m_items[lk_index].m_no_key;
        if (Is_key_string(wkl_no_key)) {
            wkl_parts_strings.Prefetch(wkl_no_key);
        } else if (Is_key_between(wkl_no_key)) {
            wkl_parts_runs.Prefetch(wkl_no_key);
        }
    };
    bool wkl_sw_split = false;
    m_next.clear();
    m_next.reserve(wkl_cnt * 2);
    for (std::size_t wkl_i = 0; wkl_i < std::min(kDistance_prefetch, wkl_cnt); ++wkl_i) Prefetch(wkl_i);
    for (std::size_t wkl_i = 0; wkl_i < wkl_cnt; ++wkl_i) {
        if (wkl_i + kDistance_prefetch < wkl_cnt) Prefetch(wkl_i + kDistance_prefetch);
        const Item wkl_item = m_items[wkl_i];
        if (Is_key_single(wkl_item.m_no_key)) {
            m_next.push_back(wkl_item);
            continue;
        }
        // A string's kept text is always its parts' texts (Ref_Update_T_wstring makes it so), so it is
        // not read: its lists would be a second miss per part.
        const auto [wkl_left, wkl_right] = Is_key_string(wkl_item.m_no_key)
                                               ? wkl_parts_strings(wkl_item.m_no_key)
                                               : wkl_parts_runs(wkl_item.m_no_key);
        wkl_sw_split = true;
        if (wkl_left == 0 || wkl_right == 0) continue;  // the placeholder: no text
        m_next.push_back(Item{wkl_left, wkl_item.m_index_text});
        m_next.push_back(Item{wkl_right, wkl_item.m_index_text});
    }
    m_items.swap(m_next);
    return wkl_sw_split;
}

void Word_spelling::Spell_all() {
    while (Split_round()) {
    }
    const T_Array_Save<Link_1_Word>& wkl_table_1 = *m_tables.m_p_table_Link_1_Word;
    m_units.clear();
    m_units.reserve(m_items.size());
    m_begin.assign(m_cnt_texts + 1, 0);
    std::size_t wkl_index_text = 0;  // texts before it have their begin
    for (const Item& wkl_item : m_items) {
        for (; wkl_index_text <= wkl_item.m_index_text; ++wkl_index_text)
            m_begin[wkl_index_text] = static_cast<std::uint32_t>(m_units.size());
        m_units += wkl_table_1[Index_single(wkl_item.m_no_key)].m_WCHAR;
    }
    for (; wkl_index_text <= m_cnt_texts; ++wkl_index_text)
        m_begin[wkl_index_text] = static_cast<std::uint32_t>(m_units.size());
    m_items.clear();
    m_next.clear();
}

}  // namespace tavrik
