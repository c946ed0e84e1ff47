// Files and folders. Names inside the program are code page 932 bytes; they become UTF-8 only at the
// system call, and a name from the system that code page 932 cannot hold is reported, never changed.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

// Kind_file answers.
enum File_kind : int {
    kFile_none = 0,     // does not exist
    kFile_regular = 1,  // a regular file (also through a symbolic link)
    kFile_other = 2,    // exists, but is not a regular file (a folder)
};

// The system path of a code page 932 name.
std::filesystem::path Native_path(std::string_view name);

class File_system {
public:
    virtual ~File_system() = default;
    // The current folder as a code page 932 name; nothing, with a message in error_utf8, when the
    // folder's name cannot be held in code page 932.
    virtual std::optional<std::string> Current_folder(std::string& error_utf8) = 0;
    virtual File_kind Kind_file(const std::string& name) = 0;
    // Appends folder + "/" + name for every file below the folder, sub-folders entered where they stand
    // (entries of one folder in byte order of their names); a folder whose name begins with "." and a
    // symbolic link to a folder are not entered. Answers false, with a message naming the entry in
    // error_utf8, when a name cannot be held in code page 932 (the list then stays as it was).
    virtual bool List_file(const std::string& folder, std::vector<std::string>& names, std::string& error_utf8) = 0;
    // Answers true when the file was deleted.
    virtual bool Delete_file(const std::string& name) = 0;
};

class Linux_file_system final : public File_system {
public:
    std::optional<std::string> Current_folder(std::string& error_utf8) override;
    File_kind Kind_file(const std::string& name) override;
    bool List_file(const std::string& folder, std::vector<std::string>& names, std::string& error_utf8) override;
    bool Delete_file(const std::string& name) override;
};

// An in-memory tree for tests: full names ("/a/b.txt") of files and folders. A file added makes its
// parent folders exist.
class Fake_file_system final : public File_system {
public:
    void Add_file(const std::string& name);
    void Add_folder(const std::string& name);

    std::optional<std::string> Current_folder(std::string& error_utf8) override;
    File_kind Kind_file(const std::string& name) override;
    bool List_file(const std::string& folder, std::vector<std::string>& names, std::string& error_utf8) override;
    bool Delete_file(const std::string& name) override;

    std::string m_current_folder = "/";
    std::map<std::string, File_kind> m_entries;
};

}  // namespace tavrik
