#include "engine/model/string_texts.h"

#include <algorithm>

namespace tavrik {

String_texts::String_texts(const Word_tables& lk_tables) : m_tables(lk_tables) {
    const T_Array_Save<Link_2_Word>& wkl_table = *m_tables.m_p_table_Link_2_Word;
    const auto wkl_cnt_slots = static_cast<std::size_t>(std::max(wkl_table.m_index_last, 0)) + 1;
    m_begin.reserve(wkl_cnt_slots + 1);
    // A string's text has a unit per character: room for all of them at once, not grown by copies.
    std::size_t wkl_cnt_units = 0;
    for (int wkl_index = 1; wkl_index <= wkl_table.m_index_last; ++wkl_index)
        wkl_cnt_units += static_cast<std::size_t>(std::max(wkl_table[wkl_index].Ref_T_len_key(), 0));
    m_units.reserve(wkl_cnt_units);
    // Slot 0 is the placeholder: no text.
    m_begin.push_back(0);
    m_begin.push_back(0);
    // A text is copied from its left part's, anywhere before it: the left part's place is asked for
    // 16 slots ahead, and its text 8 slots ahead once the place has come.
    constexpr int kAhead_place = 16;
    constexpr int kAhead_text = 8;
    const auto Left_made = [&](int lk_index) {
        const int wkl_left = wkl_table[lk_index].m_no_word_left;
        return wkl_left > 0 && wkl_left < lk_index ? wkl_left : 0;
    };
    for (int wkl_index = 1; wkl_index <= wkl_table.m_index_last; ++wkl_index) {
        if (wkl_index + kAhead_place <= wkl_table.m_index_last) {
            if (const int wkl_left = Left_made(wkl_index + kAhead_place); wkl_left != 0)
                __builtin_prefetch(&m_begin[static_cast<std::size_t>(wkl_left)]);
        }
        if (wkl_index + kAhead_text <= wkl_table.m_index_last) {
            if (const int wkl_left = Left_made(wkl_index + kAhead_text); wkl_left != 0)
                __builtin_prefetch(m_units.data() + m_begin[static_cast<std::size_t>(wkl_left)]);
        }
        const Link_2_Word& wkl_word = wkl_table[wkl_index];
        // A word without both parts has no text (the placeholder's rule).
        if (wkl_word.m_no_word_left != 0 && wkl_word.m_no_word_right != 0) {
            Append_text(wkl_word.m_no_word_left, wkl_index);
            Append_text(wkl_word.m_no_word_right, wkl_index);
        }
        m_begin.push_back(static_cast<std::uint32_t>(m_units.size()));
    }
}

void String_texts::Append_text(int lk_no_word, int lk_index_made) {
    if (lk_no_word > 0 && lk_no_word < lk_index_made) {
        const std::size_t wkl_begin = m_begin[static_cast<std::size_t>(lk_no_word)];
        const std::size_t wkl_len = m_begin[static_cast<std::size_t>(lk_no_word) + 1] - wkl_begin;
        const std::size_t wkl_end = m_units.size();
        // Grown first, then copied by position: the source lies in the same vector.
        m_units.resize(wkl_end + wkl_len);
        std::copy_n(m_units.begin() + static_cast<std::ptrdiff_t>(wkl_begin), wkl_len,
                    m_units.begin() + static_cast<std::ptrdiff_t>(wkl_end));
        return;
    }
    if (lk_no_word < 0) {
        // A character, nearly always the right part: its text is its one unit.
        m_units.push_back(Word_tables::Mode_1_unit(
            static_cast<const Link_1_Word*>(m_tables.Return_p_word(lk_no_word))->m_WCHAR));
        return;
    }
    m_tables.Return_word_text_wide(*m_tables.Return_p_word(lk_no_word), 1, m_other);
    m_units.insert(m_units.end(), m_other.begin(), m_other.end());
}

std::u16string_view String_texts::Text(int lk_no_word) const {
    if (lk_no_word > 0 && static_cast<std::size_t>(lk_no_word) + 1 < m_begin.size()) {
        const std::size_t wkl_begin = m_begin[static_cast<std::size_t>(lk_no_word)];
        return {m_units.data() + wkl_begin, m_begin[static_cast<std::size_t>(lk_no_word) + 1] - wkl_begin};
    }
    // Rows are made on more than one thread: each has its own room for such a text.
    thread_local std::u16string tl_other;
    m_tables.Return_word_text_wide(*m_tables.Return_p_entry(lk_no_word), 1, tl_other);
    return tl_other;
}

}  // namespace tavrik
