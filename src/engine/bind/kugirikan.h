// Word runs between form feeds: after binding, the stream is read as a sequence of words (the longest
// string bound at a position, then the position after it), single delimiters left out, and every run of
// 2 to Lm neighbouring words of one segment becomes an entry of the between-delimiters table. The
// inquiry screens and the result lists go from a word to its neighbours through these entries.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/model/char_stream.h"
#include "engine/model/link_word.h"
#include "engine/model/word_spelling.h"
#include "engine/model/word_tables.h"

namespace tavrik {

// The stream read as the runs read it: the key of the string bound at each word start, in order, with
// single delimiters left out and 0 where a form feed ends a segment, and the document of each. Four bytes
// a word where the stream takes twelve a character, so the runs need not keep the stream.
class Run_words {
public:
    Run_words(const Char_stream& lk_stream, const T_Array_Save<Link_1_Word>& lk_table_1);

    std::size_t Size() const { return m_keys.size(); }
    // The string of word lk_index, or 0 for the end of a segment.
    int Key(std::size_t lk_index) const { return m_keys[lk_index]; }
    int No_file_bunsyou(std::size_t lk_index) const { return m_no_file_bunsyou.At(lk_index); }

private:
    std::vector<int> m_keys;
    Stepwise_number m_no_file_bunsyou;
};

// Counts every run of 2 to lk_2_limit_bind_string_kugiri words of each segment between form feeds in the
// between-delimiters table, with its per-document occurrences; 1 when that table is full (its message
// has been shown), else 2.
int Bind_Word_Kugirikan(const Run_words& lk_1_words, int lk_2_limit_bind_string_kugiri,
                        Word_tables& lk_3_tables);
// The same over the words of lk_1_stream.
int Bind_Word_Kugirikan(const Char_stream& lk_1_stream, int lk_2_limit_bind_string_kugiri,
                        Word_tables& lk_3_tables);

// Appends to lk_4_text the display text of lk_1_word: the words of a run separated by one blank, any
// other word as its plain text. A display limit below the loop count ends the process with a report.
void Link_Sel_kugirikan_2(const Link_Entry_Basis& lk_1_word, int lk_2_limit_display_kugiri, int lk_3_cnt_loop,
                          std::u16string& lk_4_text, const Word_tables& lk_5_tables);
// The same for a list of many words: queues in lk_4_spelling the texts that make the display text, one
// blank between each, and answers how many.
int Link_Sel_kugirikan_2(const Link_Entry_Basis& lk_1_word, int lk_2_limit_display_kugiri, int lk_3_cnt_loop,
                         Word_spelling& lk_4_spelling);

// The key of the first word of the run lk_1_word (its own key when it is not a run). A limit below the
// depth reached ends the process with a report.
int Return_no_word_top(const Link_Entry_Basis& lk_1_word, int lk_2_limit_bind_string_kugiri,
                       int lk_3_cnt_link, const Word_tables& lk_4_tables);

}  // namespace tavrik
