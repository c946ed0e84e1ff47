// The character stream: one item per kept character of the input documents, in document order, with a
// form feed item between documents. Items live in one contiguous vector and refer to each other by
// index, so a stream of a hundred million characters costs 16 bytes a character and no allocation per
// character.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/defines.h"
#include "platform/huge_page_allocator.h"
#include "platform/page_warmer.h"

namespace tavrik {

// One input item.
struct Stream_item {
    std::int32_t m_no_word = 0;          // key of the character's single-character word
    std::int32_t m_no_word_bind = 0;     // key of the longest string bound from here (at first m_no_word)
    std::int32_t m_no_file_bunsyou = 0;  // number of the document the character comes from
    std::uint16_t m_len_bound = 1;       // characters of that string: one item each (at first 1)
    std::uint8_t m_attribute = 0;        // kind bit; 0 for a form feed
    std::uint8_t m_inhibit_bits = 0;     // kInhibit_* below

    static constexpr std::uint8_t kInhibit_no_start = 1;   // DEFINE_bit21_No_Start
    static constexpr std::uint8_t kInhibit_no_append = 2;  // DEFINE_bit23_No_Append

    // The inhibit marks as the DEFINE_bit values: 0, DEFINE_bit21_No_Start, DEFINE_bit23_No_Append or both.
    int Inhibit() const {
        return ((m_inhibit_bits & kInhibit_no_start) ? DEFINE_bit21_No_Start : 0) |
               ((m_inhibit_bits & kInhibit_no_append) ? DEFINE_bit23_No_Append : 0);
    }
    // Adds the marks of lk_bits (DEFINE_bit21_No_Start and/or DEFINE_bit23_No_Append).
    void Add_inhibit(int lk_bits) {
        if (lk_bits & DEFINE_bit21_No_Start) m_inhibit_bits |= kInhibit_no_start;
        if (lk_bits & DEFINE_bit23_No_Append) m_inhibit_bits |= kInhibit_no_append;
    }
};
static_assert(sizeof(Stream_item) == 16, "a stream item must stay 16 bytes");

// A bound string is at most this long (the settings allow 500 characters).
constexpr std::size_t kLen_bound_max = UINT16_MAX;

class Char_stream {
public:
    // Makes room for lk_count items at once, so a stream of known upper size never moves; pages beyond
    // what is filled are never touched.
    void Reserve(std::size_t lk_count) {
        m_items.reserve(lk_count);
        m_warm_ahead.Start(m_items.data(), m_items.capacity() * sizeof(Stream_item));
        m_warm_ahead.Filled(m_items.size() * sizeof(Stream_item));
    }
    // Appends an item for the character key at the given place; answers its index.
    std::uint32_t Append(std::int32_t lk_no_word, std::int32_t lk_no_file_bunsyou, std::uint32_t lk_no_line) {
        // Lines change far less often than characters: only where one starts is kept.
        if (m_line_starts.empty() || m_line_starts.back().m_no_line != lk_no_line)
            m_line_starts.push_back(Line_start{static_cast<std::uint32_t>(m_items.size()), lk_no_line});
        const auto wkl_index = static_cast<std::uint32_t>(m_items.size());
        // Beyond the room reserved the items move to a new block: the old one must not be asked for.
        if (m_items.size() == m_items.capacity()) m_warm_ahead.Stop();
        Stream_item& wkl_item = m_items.emplace_back();
        m_warm_ahead.Filled(m_items.size() * sizeof(Stream_item));
        wkl_item.m_no_word = lk_no_word;
        wkl_item.m_no_word_bind = lk_no_word;
        wkl_item.m_no_file_bunsyou = lk_no_file_bunsyou;
        return wkl_index;
    }
    // The line within its document of item lk_index, from 1.
    std::uint32_t No_line(std::size_t lk_index) const {
        const auto wkl_after = std::upper_bound(
            m_line_starts.begin(), m_line_starts.end(), lk_index,
            [](std::size_t lk_i, const Line_start& lk_start) { return lk_i < lk_start.m_index; });
        return wkl_after == m_line_starts.begin() ? 0 : (wkl_after - 1)->m_no_line;
    }

    std::size_t Size() const { return m_items.size(); }
    // Characters of the string bound at lk_index (its extent: one item per character); 1 where none is.
    std::size_t Len_bound(std::size_t lk_index) const { return m_items[lk_index].m_len_bound; }
    Stream_item& operator[](std::size_t lk_index) { return m_items[lk_index]; }
    const Stream_item& operator[](std::size_t lk_index) const { return m_items[lk_index]; }
    const std::vector<Stream_item, Huge_page_allocator<Stream_item>>& Items() const { return m_items; }

    // The name of the document being read, for messages.
    std::string m_name;

private:
    struct Line_start {
        std::uint32_t m_index;    // first item of the line
        std::uint32_t m_no_line;  // its line number
    };

    std::vector<Stream_item, Huge_page_allocator<Stream_item>> m_items;
    std::vector<Line_start> m_line_starts;  // in item order
    // Fresh pages of a large reserved stream, asked for ahead of the items appended; declared after the
    // items, so it stops before their block is freed.
    Warm_ahead m_warm_ahead;
};

}  // namespace tavrik
