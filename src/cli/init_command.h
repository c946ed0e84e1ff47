// `tavrik init [DIR]`: prepares a folder for a first run with the default definition files, ini.ini and
// an empty documents/ folder.
#pragma once

#include <iosfwd>
#include <string>

namespace tavrik {

// The folder, below the prepared one, that ini.ini names as the input (DataInput).
inline constexpr const char* kName_folder_documents = "documents";

// Creates lk_folder_utf8 (with its parents; empty means the current folder) and writes every default
// file below it, and the empty documents folder. A file or folder that exists is kept as it is. Says
// "created: X" or "kept: X" on lk_out for each, then what to do next. Answers 0, or 1 with a message on
// lk_err when a folder cannot be made or a file cannot be written.
int Run_init(const std::string& lk_folder_utf8, std::ostream& lk_out, std::ostream& lk_err);

}  // namespace tavrik
