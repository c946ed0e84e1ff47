// File names and folders: numbered series of names, paths, folder listings and the choice of files by
// their names. Names are code page 932 bytes with "/" between folders.
#pragma once

#include <string>
#include <vector>

#include "platform/file_system.h"

namespace tavrik {

// The next name of a numbered series: dic.dat -> dicV0001.dat -> dicV0002.dat; dicV9999.dat ->
// dicV10000.dat; a name without "." gets ".dat".
std::string Gen_name_file(const std::string& lk_name_file);

// Cuts lk_path after its last "/": the folder keeps the "/"; without one the folder is empty.
void Split_path(const std::string& lk_path, std::string& lk_out_folder, std::string& lk_out_name);

// True unless lk_path starts with "/".
bool Is_relative(const std::string& lk_path);

// lk_path from the current folder, leading "../" and "./" resolved; an absolute path as it is.
std::string Full_path(const std::string& lk_path);

// Whether lk_path is missing, a regular file or something else (a folder).
File_kind Kind_file(const std::string& lk_path);

// Appends folder + "/" + name of every file below lk_folder, its sub-folders included; answers 2, or 1
// after a message when a name cannot be held in code page 932 or the folder cannot be read. A missing
// folder adds nothing.
int List_file(const std::string& lk_folder, std::vector<std::string>& lk_names);

// Writes the three titles, the count and lk_names to lk_name_file (Shift-JIS, CR LF) and opens it in the
// text viewer.
void Write_name_list(const std::string& lk_name_file, const std::string& lk_title_1,
                     const std::string& lk_title_2, const std::string& lk_title_3,
                     const std::vector<std::string>& lk_names);

// Keeps the names that contain any of the comma-separated pieces of lk_suffix (all of them for an empty
// or single-blank lk_suffix), and writes and opens the lists of chosen and left names.
void Select_file_suffix(std::vector<std::string>& lk_names, const std::string& lk_suffix);

}  // namespace tavrik
