// The character stream: one item per kept character of the input documents, in document order, with a
// form feed item between documents. Items live in one contiguous vector and refer to each other by
// index, so a stream of a hundred million characters costs 12 bytes a character and no allocation per
// character. What changes seldom along the stream (the document, the line) is kept only where it changes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/model/defines.h"
#include "platform/huge_page_allocator.h"
#include "platform/page_warmer.h"

namespace tavrik {

// One input item.
struct Stream_item {
    std::int32_t m_no_word = 0;       // key of the character's single-character word
    std::int32_t m_no_word_bind = 0;  // key of the longest string bound from here (at first m_no_word)
    std::uint16_t m_len_bound = 1;    // characters of that string: one item each (at first 1)
    std::uint8_t m_attribute = 0;     // kind bit; 0 for a form feed
    std::uint8_t m_inhibit_bits = 0;  // kInhibit_* below

    static constexpr std::uint8_t kInhibit_no_start = 1;   // DEFINE_bit21_No_Start
    static constexpr std::uint8_t kInhibit_no_append = 2;  // DEFINE_bit23_No_Append

    // The inhibit marks as the DEFINE_bit values: 0, DEFINE_bit21_No_Start, DEFINE_bit23_No_Append or both.
    int Inhibit() const {
        return ((m_inhibit_bits & kInhibit_no_start) ? DEFINE_bit21_No_Start : 0) |
               ((m_inhibit_bits & kInhibit_no_append) ? DEFINE_bit23_No_Append : 0);
    }
    // The string bound from here: its key and its length in items.
    void Set_bound(int lk_no_word, std::size_t lk_len) {
        m_no_word_bind = lk_no_word;
        m_len_bound = static_cast<std::uint16_t>(lk_len);
    }
    // Adds the marks of lk_bits (DEFINE_bit21_No_Start and/or DEFINE_bit23_No_Append).
    void Add_inhibit(int lk_bits) {
        if (lk_bits & DEFINE_bit21_No_Start) m_inhibit_bits |= kInhibit_no_start;
        if (lk_bits & DEFINE_bit23_No_Append) m_inhibit_bits |= kInhibit_no_append;
    }
};
static_assert(sizeof(Stream_item) == 12, "a stream item must stay 12 bytes");

// A bound string is at most this long (the settings allow 500 characters).
constexpr std::size_t kLen_bound_max = UINT16_MAX;

// A number along the stream that changes seldom, kept only at the items where it changes, with the step
// of every 4096th item, so that a lookup searches only the steps of one block (most blocks have one).
class Stepwise_number {
public:
    // Item lk_index, the next item after those noted before, has the number lk_number.
    void Note(std::uint32_t lk_index, std::int32_t lk_number) {
        if (m_steps.empty() || m_steps.back().m_number != lk_number) m_steps.push_back({lk_index, lk_number});
        if ((lk_index & kBlock_mask) == 0)
            m_block_steps.push_back(static_cast<std::uint32_t>(m_steps.size() - 1));
    }
    // The number of a noted item lk_index.
    std::int32_t At(std::size_t lk_index) const {
        const std::size_t wkl_block = lk_index >> kBlock_bits;
        if (wkl_block >= m_block_steps.size()) return m_steps.empty() ? 0 : m_steps.back().m_number;
        const auto wkl_first = m_steps.begin() + m_block_steps[wkl_block];
        const auto wkl_end = wkl_block + 1 < m_block_steps.size()
                                 ? m_steps.begin() + m_block_steps[wkl_block + 1] + 1
                                 : m_steps.end();
        const auto wkl_after =
            std::upper_bound(wkl_first + 1, wkl_end, lk_index,
                             [](std::size_t lk_i, const Step& lk_step) { return lk_i < lk_step.m_index; });
        return (wkl_after - 1)->m_number;
    }

private:
    static constexpr unsigned kBlock_bits = 12;
    static constexpr std::uint32_t kBlock_mask = (1u << kBlock_bits) - 1;
    struct Step {
        std::uint32_t m_index;  // first item with the number
        std::int32_t m_number;
    };
    std::vector<Step> m_steps;                 // in item order
    std::vector<std::uint32_t> m_block_steps;  // step of item 0, 4096, 8192, ...
};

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
        const auto wkl_index = static_cast<std::uint32_t>(m_items.size());
        m_no_file_bunsyou.Note(wkl_index, lk_no_file_bunsyou);
        m_no_line.Note(wkl_index, static_cast<std::int32_t>(lk_no_line));
        // Beyond the room reserved the items move to a new block: the old one must not be asked for.
        if (m_items.size() == m_items.capacity()) m_warm_ahead.Stop();
        Stream_item& wkl_item = m_items.emplace_back();
        m_warm_ahead.Filled(m_items.size() * sizeof(Stream_item));
        wkl_item.m_no_word = lk_no_word;
        wkl_item.m_no_word_bind = lk_no_word;
        return wkl_index;
    }
    // No more items come: the room reserved beyond them, and any of its pages made resident ahead, go
    // back to the system (should an item come after all, it gets a fresh page).
    void Done_appending() {
        m_warm_ahead.Stop();
        Give_back_pages(m_items.data() + m_items.size(), m_items.data() + m_items.capacity());
    }
    // The number of the document item lk_index comes from (a form feed: the document before it).
    int No_file_bunsyou(std::size_t lk_index) const { return m_no_file_bunsyou.At(lk_index); }
    // The line within its document of item lk_index, from 1.
    std::uint32_t No_line(std::size_t lk_index) const {
        return static_cast<std::uint32_t>(m_no_line.At(lk_index));
    }

    // Items in the stream (characters of the kept text once the items are given up).
    std::size_t Size() const { return m_sw_text_only ? m_text.size() : m_items.size(); }
    // Characters of the string bound at lk_index (its extent: one item per character); 1 where none is.
    std::size_t Len_bound(std::size_t lk_index) const { return m_items[lk_index].m_len_bound; }
    Stream_item& operator[](std::size_t lk_index) { return m_items[lk_index]; }
    const Stream_item& operator[](std::size_t lk_index) const { return m_items[lk_index]; }
    const std::vector<Stream_item, Huge_page_allocator<Stream_item>>& Items() const { return m_items; }

    // After the bind only the text list reads the stream, and only its characters: the items (twelve
    // bytes a character) give way to lk_text, the character of every item in order (two bytes).
    void Keep_text_only(std::u16string lk_text) {
        m_warm_ahead.Stop();
        m_text = std::move(lk_text);
        m_sw_text_only = true;
        decltype(m_items)().swap(m_items);
        m_no_file_bunsyou = Stepwise_number();
        m_no_line = Stepwise_number();
    }
    // true once Keep_text_only has replaced the items.
    bool Is_text_only() const { return m_sw_text_only; }
    // The characters of the items, once they are all that is kept.
    const std::u16string& Text() const { return m_text; }

    // The name of the document being read, for messages.
    std::string m_name;

private:
    std::vector<Stream_item, Huge_page_allocator<Stream_item>> m_items;
    std::u16string m_text;
    bool m_sw_text_only = false;
    Stepwise_number m_no_file_bunsyou;
    Stepwise_number m_no_line;
    // Fresh pages of a large reserved stream, asked for ahead of the items appended; declared after the
    // items, so it stops before their block is freed.
    Warm_ahead m_warm_ahead;
};

}  // namespace tavrik
