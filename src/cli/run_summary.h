// What the command prints after a finished run: documents, characters per kind, table sizes, the files
// written and the most frequent bound strings of the run.
#pragma once

#include <ostream>

#include "app/run.h"

namespace tavrik {

// Writes the summary of lk_result in UTF-8.
void Print_run_summary(const Run_result& lk_result, std::ostream& lk_out);

}  // namespace tavrik
