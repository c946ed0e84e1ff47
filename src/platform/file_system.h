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

// Creates or truncates a file for writing (code page 932 name). A symbolic link in its place is never
// followed: a folder unpacked from someone else's archive could point Log101.txt anywhere. Answers the
// descriptor, or -1 with errno (ELOOP for such a link, EISDIR for a folder).
int Open_output_file(std::string_view name);

// What a user reads for a failed open or write of name (code page 932): the system's reason; for ELOOP at
// a symbolic link, that Tavrik does not write through it; for EACCES at a file without write permission,
// that it is read-only. UTF-8.
std::string Reason_of_error(int error_number, std::string_view name);

// A file kept by the user (ini.ini, a dictionary) is replaced through a temporary file beside it, renamed
// over it only when complete, so a crash or a full disk never leaves it half-written.
struct Temporary_file {
    int m_fd = -1;
    std::filesystem::path m_path;  // "<target>.tmp<process id>-<n>"
};

// Creates the temporary file for replacing target, with target's permissions when it exists. Refuses
// a folder or device of that name (EISDIR) and a write-protected file (EACCES: no write permission bit is
// set, which holds for root too, or this process may not write it). Temporaries of target left by
// processes that no longer exist (a run that was killed) are removed first. Answers 0, or the errno of the
// refusal.
int Create_temporary_beside(const std::filesystem::path& target, Temporary_file& out);

// The file path stands for: a symbolic link is followed to its target (a settings file kept elsewhere is
// written there, and the link stays).
std::filesystem::path Follow_links(const std::filesystem::path& path);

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
    // error_utf8, when a name cannot be held in code page 932 or a folder or entry cannot be listed (a
    // name too long for the system, say); the list then stays as it was.
    virtual bool List_file(const std::string& folder, std::vector<std::string>& names,
                           std::string& error_utf8) = 0;
    // Answers true when the file was deleted.
    virtual bool Delete_file(const std::string& name) = 0;
};

class Linux_file_system final : public File_system {
public:
    std::optional<std::string> Current_folder(std::string& error_utf8) override;
    File_kind Kind_file(const std::string& name) override;
    bool List_file(const std::string& folder, std::vector<std::string>& names,
                   std::string& error_utf8) override;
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
    bool List_file(const std::string& folder, std::vector<std::string>& names,
                   std::string& error_utf8) override;
    bool Delete_file(const std::string& name) override;

    std::string m_current_folder = "/";
    std::map<std::string, File_kind> m_entries;
};

}  // namespace tavrik
