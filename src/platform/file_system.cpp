#include "platform/file_system.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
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

// Lists one folder into names and enters its sub-folders in place.
bool List_folder(const std::string& folder, const std::filesystem::path& native_folder,
                 std::vector<std::string>& names, std::string& error_utf8) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator it(native_folder, error);
    std::vector<Folder_entry> entries;
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const std::string native = it->path().filename().native();
        std::error_code ignored;
        const fs::file_status own = it->symlink_status(ignored);
        bool is_folder = false;
        if (fs::is_symlink(own)) {
            // A link counts when it leads to a file; a link to a folder could loop, so it is skipped.
            if (!fs::is_regular_file(it->status(ignored))) continue;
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
    if (error) {
        error_utf8 =
            "cannot read the folder \"" + Show_native(native_folder.native()) + "\": " + error.message();
        return false;
    }

    std::sort(entries.begin(), entries.end(),
              [](const Folder_entry& a, const Folder_entry& b) { return a.m_name < b.m_name; });
    for (const Folder_entry& entry : entries) {
        const std::string name = Join_name(folder, entry.m_name);
        if (!entry.m_is_folder) {
            names.push_back(name);
        } else if (!List_folder(name, native_folder / entry.m_native, names, error_utf8)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::filesystem::path Native_path(std::string_view name) {
    return std::filesystem::path(Cp932_to_utf8(name));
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
