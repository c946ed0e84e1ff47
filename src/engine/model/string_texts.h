// The mode-1 texts of every string of the string table, made in one pass before a list prints them.
//
// A string's text is its left part's text followed by its right part's, and the parts of a string come
// before it in the tables, so one pass over the table makes every text from texts already made. A list
// that prints three texts a row then copies them instead of walking the parts of each word again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/word_tables.h"

namespace tavrik {

class String_texts {
public:
    // Makes the texts of the string table's slots 1 to m_index_last.
    explicit String_texts(const Word_tables& lk_tables);

    // The mode-1 text of a word (as Word_tables::Return_word_text_wide gives it): a string of the table
    // from the pass, any other word made now. The view lasts until the thread's next call.
    std::u16string_view Text(int lk_no_word) const;

private:
    // Appends the text of lk_no_word to m_units; only parts made before are read from the pass.
    void Append_text(int lk_no_word, int lk_index_made);

    const Word_tables& m_tables;
    std::vector<std::uint32_t> m_begin;  // where the text of slot i starts in m_units; one more at the end
    std::vector<char16_t> m_units;
    std::u16string m_other;  // the text of a word outside the pass, while the pass is made
};

}  // namespace tavrik
