// What the command prints after a finished run: documents, characters per kind, table sizes, the files
// written and the most frequent bound strings of the run.
#pragma once

#include <ostream>

namespace tavrik {

class No_Char_Control;

// Writes the summary of lk_run in UTF-8; lk_cnt_top bound strings are listed, most frequent first.
void Print_run_summary(const No_Char_Control& lk_run, std::ostream& lk_out, int lk_cnt_top = 20);

}  // namespace tavrik
