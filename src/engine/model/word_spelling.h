// The texts of many words at once, as an inquiry lists them.
//
// A frequent character has a hundred thousand strings built on it, and spelling each of them walks its
// parts down to the characters: one slot of a table of gigabytes per part, and the slot's lists behind
// it, each a miss of the cache that the next step waits for. Here all the words are spelled together, a
// level of parts per round: every slot a round reads is asked for ahead of its use, so the misses of
// many words overlap instead of following one another. Only the parts are read, never the lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/word_tables.h"

namespace tavrik {

class Word_spelling {
public:
    explicit Word_spelling(const Word_tables& lk_tables) : m_tables(lk_tables) {}

    // Queues the text of lk_no_key (a character, a string or a run of words) for Spell_all; answers its
    // number.
    std::size_t Add(int lk_no_key);
    // Spells every text queued, once: the texts are what Return_word_wide appends for their keys.
    void Spell_all();
    // Text lk_index, after Spell_all.
    std::u16string_view Text(std::size_t lk_index) const {
        return std::u16string_view(m_units).substr(m_begin[lk_index],
                                                   m_begin[lk_index + 1] - m_begin[lk_index]);
    }
    std::size_t Size() const { return m_cnt_texts; }

    const Word_tables& Tables() const { return m_tables; }

private:
    // A part still to split (a string or a run) or a character, and the text it belongs to.
    struct Item {
        int m_no_key;
        std::uint32_t m_index_text;
    };
    // One round: each string or run is replaced by its two parts.
    bool Split_round();

    const Word_tables& m_tables;
    std::size_t m_cnt_texts = 0;
    std::vector<Item> m_items;  // in text order
    std::vector<Item> m_next;
    std::u16string m_units;
    std::vector<std::uint32_t> m_begin;
};

}  // namespace tavrik
