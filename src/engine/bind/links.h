// The lists by which word-table entries point to each other: from a word to the bound strings built on
// it, and from a word to its neighbours and the runs it starts between delimiters. They let the inquiry
// screens and the result lists follow a word to longer strings and to its neighbours.
#pragma once

#include "engine/model/word_tables.h"

namespace tavrik {

// Make_Link_Pointer_List: lists every bound string of this run with its left part, every run of words
// with its left part, and the two words of every two-word run as each other's neighbours. Only keys not
// yet listed are added, so lists rebuilt from a dictionary, or by an earlier call, stay as they are. The
// bind lists nothing itself: made here, after it, the lists cost nothing at the end of the bind, where a
// run's memory peaks.
void Make_Link_Pointer_List(Word_tables& lk_1_tables);

}  // namespace tavrik
