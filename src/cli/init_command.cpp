/*
 * Prepares a folder for a first run. It makes the folder, writes each entry of Default_files()
 * below it, then makes the documents folder, and reports every item as created or kept on the out
 * stream. Files are created through POSIX open with O_EXCL, so a file of that name is left
 * untouched and a failed write removes the partial file. Run_init stops at the first folder or
 * file it cannot make and answers 1, with the message on the error stream.
 */
#include "cli/init_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string_view>
#include <system_error>

#include "app/default_files.h"

namespace tavrik {
namespace {

namespace fs = std::filesystem;

// kKept means an entry of that name already existed, whatever its kind.
enum class Write_result { kCreated, kKept, kFailed };

// Writes lk_bytes into a new file; an existing file (or anything else of that name) is left alone.
// O_EXCL makes "does it exist" and "create it" one step, so a file made meanwhile is never overwritten.
Write_result Write_new_file(const fs::path& lk_path, std::string_view lk_bytes, std::string& lk_error) {
    // Mode 0644 is still reduced by the process umask; O_CLOEXEC keeps the descriptor out of any
    // program started later.
    const int wkl_fd = ::open(lk_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (wkl_fd < 0) {
        if (errno == EEXIST) return Write_result::kKept;
        lk_error = std::strerror(errno);
        return Write_result::kFailed;
    }
    const char* wkl_p = lk_bytes.data();
    std::size_t wkl_left = lk_bytes.size();
    while (wkl_left > 0) {
        const ssize_t wkl_written = ::write(wkl_fd, wkl_p, wkl_left);
        // A write interrupted by a signal before writing anything is simply retried.
        if (wkl_written < 0 && errno == EINTR) continue;
        // A zero-byte write also ends the loop as a failure, so it cannot spin forever.
        if (wkl_written <= 0) {
            lk_error = std::strerror(errno);
            ::close(wkl_fd);
            ::unlink(lk_path.c_str());  // no half-written default file stays behind
            return Write_result::kFailed;
        }
        // Partial writes advance the pointer; e.g. 10 bytes with 6 written leaves 4 for the next
        // call.
        wkl_p += wkl_written;
        wkl_left -= static_cast<std::size_t>(wkl_written);
    }
    // close can report a write error that surfaced late, so the file is removed in that case too.
    if (::close(wkl_fd) != 0) {
        lk_error = std::strerror(errno);
        ::unlink(lk_path.c_str());
        return Write_result::kFailed;
    }
    return Write_result::kCreated;
}

// Makes lk_path a folder (parents included); answers false with the reason when it cannot be one.
bool Make_folder(const fs::path& lk_path, bool& lk_created, std::string& lk_error) {
    std::error_code wkl_ec;
    // Answers false when the folder already existed, which is how a kept folder is told from a
    // created one.
    lk_created = fs::create_directories(lk_path, wkl_ec);
    if (wkl_ec) {
        lk_error = wkl_ec.message();
        return false;
    }
    // Catches a path that exists but is something else, e.g. a regular file named like the folder.
    if (!fs::is_directory(lk_path, wkl_ec)) {
        lk_error = "it exists and is not a folder";
        return false;
    }
    return true;
}

}  // namespace

int Run_init(const std::string& lk_folder_utf8, std::ostream& lk_out, std::ostream& lk_err) {
    // An empty argument means the current folder.
    const fs::path wkl_folder = lk_folder_utf8.empty() ? fs::path(".") : fs::path(lk_folder_utf8);
    const std::string wkl_shown = wkl_folder.string();
    std::string wkl_error;
    bool wkl_created = false;
    if (!Make_folder(wkl_folder, wkl_created, wkl_error)) {
        lk_err << "tavrik init: cannot make the folder \"" << wkl_shown << "\": " << wkl_error << "\n";
        return 1;
    }
    for (const Default_file& wkl_file : Default_files()) {
        // A relative name may hold subfolders, so each file's own parent is made first.
        const fs::path wkl_path = wkl_folder / fs::path(wkl_file.m_name_relative);
        // This overwrites wkl_created on every call. Only the call for the documents folder
        // decides the word printed for it.
        if (!Make_folder(wkl_path.parent_path(), wkl_created, wkl_error)) {
            lk_err << "tavrik init: cannot make the folder \"" << wkl_path.parent_path().string()
                   << "\": " << wkl_error << "\n";
            return 1;
        }
        switch (Write_new_file(wkl_path, wkl_file.m_bytes, wkl_error)) {
            case Write_result::kCreated:
                lk_out << "created: " << wkl_file.m_name_relative << "\n";
                break;
            case Write_result::kKept:
                lk_out << "kept: " << wkl_file.m_name_relative << "\n";
                break;
            case Write_result::kFailed:
                lk_err << "tavrik init: cannot write \"" << wkl_path.string() << "\": " << wkl_error << "\n";
                return 1;
        }
    }
    // The documents folder is made last, so wkl_created still holds its result at the message
    // below.
    const fs::path wkl_documents = wkl_folder / kName_folder_documents;
    if (!Make_folder(wkl_documents, wkl_created, wkl_error)) {
        lk_err << "tavrik init: cannot make the folder \"" << wkl_documents.string() << "\": " << wkl_error
               << "\n";
        return 1;
    }
    lk_out << (wkl_created ? "created: " : "kept: ") << kName_folder_documents << "/\n";
    lk_out << "Next: put the documents to analyse (UTF-8 text, or Word and Excel files) into "
           << wkl_documents.string() << ", then run `tavrik run` in " << wkl_shown << ".\n";
    return 0;
}

}  // namespace tavrik
