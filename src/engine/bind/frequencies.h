// This run's frequencies around the bind: the reset before reading, the exclusive frequency (occurrences
// not covered by a longer bound string), the accumulation into the cumulative counts, and the strings
// each bound string is contained in.
#pragma once

#include "engine/model/char_stream.h"
#include "engine/model/word_tables.h"

namespace tavrik {

// Before reading: this run's counts of every entry from slot 1 on go to 0 and its error switch to normal;
// cumulative counts and lists stay as loaded, and each placeholder keeps its use count.
void Reset_hindo_konkai(Word_tables& lk_1_tables);

// Exclusive frequency, step 1: m_hindo_konkai_2 = m_hindo_konkai for the single-character and the
// string table.
void Copy_hindo_konkai_2(Word_tables& lk_1_tables);

// Exclusive frequency, step 2: walks the stream and takes from m_hindo_konkai_2 every occurrence that a
// longer bound string covers.
void Walk_cover_hindo_konkai_2(const Char_stream& lk_1_stream, Word_tables& lk_2_tables);

// Exclusive frequency, step 3: adds this run's counts to the cumulative ones (the between-delimiters
// table only its inclusive count).
void Add_hindo_ruikei(Word_tables& lk_1_tables);

// The three steps of the exclusive frequency in their order.
void Set_hindo_konkai_2(const Char_stream& lk_1_stream, Word_tables& lk_2_tables);

// Contained strings: when lk_3_limit_bind is 1, every string bound at a position of a segment of the
// longest-string segmentation gets DEFINE_bit11_Contained and lists the segment's string as containing
// it; other limits leave the tables alone.
void Set_word_ganyu(const Char_stream& lk_1_stream, Word_tables& lk_2_tables, int lk_3_limit_bind);

}  // namespace tavrik
