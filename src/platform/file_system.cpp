#include "platform/file_system.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/code_page.h"

namespace tavrik {
namespace {

// A name from the system as the program holds it, or nothing when code page 932 cannot hold it. The name
// must also come back unchanged, or a later system call with it would miss the file.
std::optional<std::string> Name_from_system(const std::string& native) {
    std::optional<std::string> name = Utf8_to_cp932_exact(native);
    if (!name || Cp932_to_utf8(*name) != native) return std::nullopt;
    return name;
}

// A system name for a message: UTF-8 as it is, bytes that are not UTF-8 as \xNN.
std::string Show_native(const std::string& native) {
    std::string shown;
    std::u16string units(2 * native.size(), u'\0');
    const auto* bytes = reinterpret_cast<const unsigned char*>(native.data());
    std::size_t done = 0;
    while (done < native.size()) {
        const Utf8_chunk_result chunk = Decode_utf8_chunk(bytes + done, native.size() - done, units.data());
        shown += Utf16_to_utf8(std::u16string_view(units.data(), chunk.m_units_out));
        done += chunk.m_bytes_used;
        if (done < native.size()) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", bytes[done]);
            shown += escape;
            ++done;
        }
    }
    return shown;
}

std::string Unholdable_message(const std::string& what, const std::string& native) {
    return what + " \"" + Show_native(native) +
           "\" has a name that code page 932 (Shift-JIS) cannot hold; rename it, Tavrik does not change "
           "names";
}

// folder + "/" + name, without doubling the separator after "/".
std::string Join_name(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

struct Folder_entry {
    std::string m_name;  // code page 932
    std::string m_native;
    bool m_is_folder;
};

// The files and sub-folders of one folder, sorted by name; false, with the message in error_utf8, when
// the folder or one of its entries cannot be read or a name cannot be held in code page 932.
bool Read_folder(const std::filesystem::path& native_folder, std::vector<Folder_entry>& entries,
                 std::string& error_utf8) {
    namespace fs = std::filesystem;
    const auto fail = [&error_utf8](const std::string& native, const std::error_code& error) {
        error_utf8 = "cannot list \"" + Show_native(native) + "\": " + error.message();
        return false;
    };
    std::error_code error;
    fs::directory_iterator it(native_folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string native = it->path().filename().native();
        // A longer name cannot be opened later, nor a folder of it listed.
        if (it->path().native().size() >= PATH_MAX)
            return fail(it->path().native(), std::make_error_code(std::errc::filename_too_long));
        const fs::file_status own = it->symlink_status(error);
        if (error) return fail(it->path().native(), error);
        bool is_folder = false;
        if (fs::is_symlink(own)) {
            // A link counts when it leads to a file; a link to a folder could loop, so it is skipped, as is
            // a link that leads nowhere.
            const fs::file_status target = it->status(error);
            if (error && error != std::errc::no_such_file_or_directory)
                return fail(it->path().native(), error);
            error.clear();
            if (!fs::is_regular_file(target)) continue;
        } else if (fs::is_directory(own)) {
            if (native.front() == '.') continue;
            is_folder = true;
        } else if (!fs::is_regular_file(own)) {
            continue;  // sockets, pipes and devices are no documents
        }
        std::optional<std::string> name = Name_from_system(native);
        if (!name) {
            error_utf8 = Unholdable_message(is_folder ? "the folder" : "the file", it->path().native());
            return false;
        }
        entries.push_back({std::move(*name), native, is_folder});
    }
    if (error) return fail(native_folder.native(), error);
    std::sort(entries.begin(), entries.end(),
              [](const Folder_entry& a, const Folder_entry& b) { return a.m_name < b.m_name; });
    return true;
}

// Lists the files below folder into names, each sub-folder entered where it stands among its siblings. The
// walk keeps its own stack of folders: a tree thousands of levels deep must not exhaust the call stack.
bool List_folder(const std::string& folder, const std::filesystem::path& native_folder,
                 std::vector<std::string>& names, std::string& error_utf8) {
    struct Level {
        std::string m_name;  // code page 932, as the names below it are joined to it
        std::filesystem::path m_native;
        std::vector<Folder_entry> m_entries;
        std::size_t m_next = 0;
    };
    std::vector<Level> levels;
    levels.push_back({folder, native_folder, {}, 0});
    if (!Read_folder(native_folder, levels.back().m_entries, error_utf8)) return false;
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.m_next == level.m_entries.size()) {
            levels.pop_back();
            continue;
        }
        const Folder_entry& entry = level.m_entries[level.m_next++];
        std::string name = Join_name(level.m_name, entry.m_name);
        if (!entry.m_is_folder) {
            names.push_back(std::move(name));
            continue;
        }
        std::filesystem::path native = level.m_native / entry.m_native;
        levels.push_back({std::move(name), std::move(native), {}, 0});
        if (!Read_folder(levels.back().m_native, levels.back().m_entries, error_utf8)) return false;
    }
    return true;
}

}  // namespace

std::filesystem::path Native_path(std::string_view name) {
    return std::filesystem::path(Cp932_to_utf8(name));
}

int Open_output_file(std::string_view name) {
    return ::open(Native_path(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
}

std::string Reason_of_error(int error_number, std::string_view name) {
    struct stat status;
    if (error_number == ELOOP && ::lstat(Native_path(name).c_str(), &status) == 0 && S_ISLNK(status.st_mode))
        return "a symbolic link stands in its place; Tavrik never writes through a link, so remove it";
    if (error_number == EACCES && ::stat(Native_path(name).c_str(), &status) == 0 &&
        (status.st_mode & 0222) == 0)
        return "it is read-only; Tavrik does not replace a write-protected file";
    return std::strerror(error_number);
}

namespace {

// A process id from the digits at the start of text, followed by "-" and digits; 0 when it is not so.
pid_t Process_of_temporary(std::string_view text) {
    std::size_t i = 0;
    long long pid = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && pid < (1LL << 31))
        pid = pid * 10 + (text[i++] - '0');
    if (i == 0 || i + 1 >= text.size() || text[i] != '-') return 0;
    for (++i; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return 0;
    }
    return pid < (1LL << 31) ? static_cast<pid_t>(pid) : 0;
}

void Remove_stale_temporaries(const std::filesystem::path& target) {
    namespace fs = std::filesystem;
    const std::string prefix = target.filename().native() + ".tmp";
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code error;
    for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        const std::string name = it->path().filename().native();
        if (!name.starts_with(prefix)) continue;
        const pid_t pid = Process_of_temporary(std::string_view(name).substr(prefix.size()));
        // A process that still exists may be writing it.
        if (pid <= 0 || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        ::unlink(it->path().c_str());
    }
}

}  // namespace

int Create_temporary_beside(const std::filesystem::path& target, Temporary_file& out) {
    struct stat status;
    const bool exists = ::stat(target.c_str(), &status) == 0;
    if (exists && !S_ISREG(status.st_mode)) return EISDIR;
    // Root may write a file that has no write permission; it is still meant to be kept.
    if (exists && ((status.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)) return EACCES;
    Remove_stale_temporaries(target);
    // Beside the target, so that the rename stays within one file system.
    const std::string base = target.native() + ".tmp" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = base + std::to_string(attempt);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return errno;
        }
        if (exists) ::fchmod(fd, status.st_mode & 07777);
        out.m_fd = fd;
        out.m_path = std::move(name);
        return 0;
    }
    return EEXIST;
}

std::filesystem::path Follow_links(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    fs::path followed = path;
    // As many links as the system itself follows in one name.
    for (int i = 0; i < 40; ++i) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(followed, error))) break;
        const fs::path target = fs::read_symlink(followed, error);
        if (error) break;
        followed = target.is_absolute() ? target : followed.parent_path() / target;
    }
    return followed;
}

std::optional<std::string> Linux_file_system::Current_folder(std::string& error_utf8) {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (error) {
        error_utf8 = "cannot read the current folder: " + error.message();
        return std::nullopt;
    }
    std::optional<std::string> name = Name_from_system(folder.native());
    if (!name) error_utf8 = Unholdable_message("the current folder", folder.native());
    return name;
}

File_kind Linux_file_system::Kind_file(const std::string& name) {
    if (name.empty()) return kFile_none;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(Native_path(name), error);
    if (std::filesystem::is_regular_file(status)) return kFile_regular;
    if (error || !std::filesystem::exists(status)) return kFile_none;
    return kFile_other;
}

bool Linux_file_system::List_file(const std::string& folder, std::vector<std::string>& names,
                                  std::string& error_utf8) {
    std::vector<std::string> found;
    if (!List_folder(folder, Native_path(folder), found, error_utf8)) return false;
    names.insert(names.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
    return true;
}

bool Linux_file_system::Delete_file(const std::string& name) {
    // unlink, not remove: deleting a file must never take an empty folder with it.
    return !name.empty() && ::unlink(Native_path(name).c_str()) == 0;
}

namespace {

std::optional<std::string> Parent_name(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos || name == "/") return std::nullopt;
    return slash == 0 ? std::string("/") : name.substr(0, slash);
}

}  // namespace

void Fake_file_system::Add_file(const std::string& name) {
    m_entries[name] = kFile_regular;
    for (auto parent = Parent_name(name); parent; parent = Parent_name(*parent))
        m_entries[*parent] = kFile_other;
}

void Fake_file_system::Add_folder(const std::string& name) {
    m_entries[name] = kFile_other;
    for (auto parent = Parent_name(name); parent; parent = Parent_name(*parent))
        m_entries[*parent] = kFile_other;
}

std::optional<std::string> Fake_file_system::Current_folder(std::string&) {
    return m_current_folder;
}

namespace {

// Relative names are taken from the fake's current folder, as the system would.
std::string Full_name(const std::string& current_folder, const std::string& name) {
    if (name.empty() || name.front() == '/') return name;
    return Join_name(current_folder, name);
}

void List_fake_folder(const std::map<std::string, File_kind>& entries, const std::string& full_folder,
                      const std::string& folder, std::vector<std::string>& names) {
    const std::string prefix = Join_name(full_folder, "");
    // The map is in byte order of full names; under one prefix that is the byte order of the names.
    for (auto it = entries.lower_bound(prefix); it != entries.end() && it->first.starts_with(prefix); ++it) {
        const std::string name = it->first.substr(prefix.size());
        if (name.empty() || name.find('/') != std::string::npos) continue;
        if (it->second == kFile_regular) {
            names.push_back(Join_name(folder, name));
        } else if (name.front() != '.') {
            List_fake_folder(entries, it->first, Join_name(folder, name), names);
        }
    }
}

}  // namespace

File_kind Fake_file_system::Kind_file(const std::string& name) {
    const auto it = m_entries.find(Full_name(m_current_folder, name));
    return it == m_entries.end() ? kFile_none : it->second;
}

bool Fake_file_system::List_file(const std::string& folder, std::vector<std::string>& names,
                                 std::string& error_utf8) {
    const std::string full_folder = Full_name(m_current_folder, folder);
    const auto it = m_entries.find(full_folder);
    if (it == m_entries.end() || it->second != kFile_other) {
        error_utf8 =
            "cannot read the folder \"" + Cp932_to_utf8(full_folder) + "\": No such file or directory";
        return false;
    }
    List_fake_folder(m_entries, full_folder, folder, names);
    return true;
}

bool Fake_file_system::Delete_file(const std::string& name) {
    const auto it = m_entries.find(Full_name(m_current_folder, name));
    if (it == m_entries.end() || it->second != kFile_regular) return false;
    m_entries.erase(it);
    return true;
}

}  // namespace tavrik
