/*
 * Keeps an ini file as a list of raw lines, so lines it does not touch are written back unchanged.
 * Parse splits bytes into lines, and Serialise joins them with CRLF. Load reads a file into the
 * lines, and Save writes them through a temporary file that is renamed over the target. Find and
 * Set look up sections and keys, with ASCII case folded, using the line helpers above them.
 */
#include "platform/ini_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

#include "platform/file_system.h"

namespace tavrik {
namespace {

bool Is_blank(char lk_byte) {
    return lk_byte == ' ' || lk_byte == '\t';
}

std::string_view Trim(std::string_view lk_text) {
    while (!lk_text.empty() && Is_blank(lk_text.front())) lk_text.remove_prefix(1);
    while (!lk_text.empty() && Is_blank(lk_text.back())) lk_text.remove_suffix(1);
    return lk_text;
}

char Lower_ascii(char lk_byte) {
    // Only A to Z are folded; every other byte compares as it is.
    return lk_byte >= 'A' && lk_byte <= 'Z' ? static_cast<char>(lk_byte + 32) : lk_byte;
}

bool Equal_names(std::string_view lk_a, std::string_view lk_b) {
    if (lk_a.size() != lk_b.size()) return false;
    for (std::size_t i = 0; i < lk_a.size(); ++i) {
        if (Lower_ascii(lk_a[i]) != Lower_ascii(lk_b[i])) return false;
    }
    return true;
}

// The name of a "[Section]" line; text after "]" is ignored.
std::optional<std::string_view> Section_of_line(std::string_view lk_line) {
    const std::string_view wkl_text = Trim(lk_line);
    if (!wkl_text.starts_with('[')) return std::nullopt;
    const std::size_t wkl_close = wkl_text.find(']');
    if (wkl_close == std::string_view::npos) return std::nullopt;
    // Example: "  [ Paths ] x" gives "Paths".
    return Trim(wkl_text.substr(1, wkl_close - 1));
}

// The key of a "Key=Value" line; comment lines (";") and lines without "=" have none.
std::optional<std::string_view> Key_of_line(std::string_view lk_line) {
    const std::string_view wkl_text = Trim(lk_line);
    // A header line is never a key, even if it contains "=".
    if (wkl_text.empty() || wkl_text.front() == ';' || Section_of_line(lk_line)) return std::nullopt;
    const std::size_t wkl_equal = wkl_text.find('=');
    if (wkl_equal == std::string_view::npos) return std::nullopt;
    return Trim(wkl_text.substr(0, wkl_equal));
}

bool Has_line_break(std::string_view lk_text) {
    return lk_text.find_first_of("\r\n") != std::string_view::npos;
}

// Writes every byte, retrying after interruptions and short writes.
bool Write_all(int lk_fd, std::string_view lk_bytes) {
    while (!lk_bytes.empty()) {
        const ssize_t wkl_done = ::write(lk_fd, lk_bytes.data(), lk_bytes.size());
        if (wkl_done < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        lk_bytes.remove_prefix(static_cast<std::size_t>(wkl_done));
    }
    return true;
}

}  // namespace

void Ini_file::Parse(std::string_view lk_bytes) {
    m_lines.clear();
    while (!lk_bytes.empty()) {
        const std::size_t wkl_end = lk_bytes.find('\n');
        std::string_view wkl_line = lk_bytes.substr(0, wkl_end);
        // One trailing CR is dropped, so "a\r\nb\n" gives the lines "a" and "b", and a final line
        // without a break is still kept.
        if (wkl_line.ends_with('\r')) wkl_line.remove_suffix(1);
        m_lines.emplace_back(wkl_line);
        if (wkl_end == std::string_view::npos) break;
        lk_bytes.remove_prefix(wkl_end + 1);
    }
}

std::string Ini_file::Serialise() const {
    std::string wkl_bytes;
    for (const std::string& wkl_line : m_lines) {
        wkl_bytes += wkl_line;
        // Every line, the last included, gets CRLF, so a file ending without a line break gains
        // one.
        wkl_bytes += "\r\n";
    }
    return wkl_bytes;
}

bool Ini_file::Load(const std::string& lk_path) {
    m_lines.clear();
    const std::filesystem::path wkl_path = Native_path(lk_path);
    std::error_code wkl_error;
    const std::filesystem::file_status wkl_status = std::filesystem::status(wkl_path, wkl_error);
    // A missing file loads as empty and counts as success, so Set and Save can create it.
    if (!std::filesystem::exists(wkl_status)) return true;
    // A folder or device of that name is refused.
    if (!std::filesystem::is_regular_file(wkl_status)) return false;
    std::ifstream wkl_in(wkl_path, std::ios::binary);
    if (!wkl_in) return false;
    const std::string wkl_bytes{std::istreambuf_iterator<char>(wkl_in), std::istreambuf_iterator<char>()};
    if (wkl_in.bad()) return false;
    Parse(wkl_bytes);
    return true;
}

bool Ini_file::Save(const std::string& lk_path, int* lk_p_errno) const {
    const auto Fail = [lk_p_errno](int lk_errno) {
        if (lk_p_errno != nullptr) *lk_p_errno = lk_errno;
        return false;
    };
    // A symbolic link is followed, so the file it leads to is replaced and the link itself stays.
    const std::filesystem::path wkl_path = Follow_links(Native_path(lk_path));
    Temporary_file wkl_temp;
    if (const int wkl_errno = Create_temporary_beside(wkl_path, wkl_temp); wkl_errno != 0)
        return Fail(wkl_errno);

    int wkl_errno = 0;
    // The data must reach the disk before the rename, or a crash could leave the new name on a
    // short file.
    if (!Write_all(wkl_temp.m_fd, Serialise()) || ::fsync(wkl_temp.m_fd) != 0) wkl_errno = errno;
    // The close error is kept only when no earlier step failed, so the first failure is the one
    // reported.
    if (::close(wkl_temp.m_fd) != 0 && wkl_errno == 0) wkl_errno = errno;
    // The rename happens only after every earlier step has succeeded.
    if (wkl_errno == 0 && ::rename(wkl_temp.m_path.c_str(), wkl_path.c_str()) != 0) wkl_errno = errno;
    if (wkl_errno != 0) {
        ::unlink(wkl_temp.m_path.c_str());
        return Fail(wkl_errno);
    }
    // The new name itself reaches the disk with the folder.
    const std::filesystem::path wkl_folder = wkl_path.has_parent_path() ? wkl_path.parent_path() : ".";
    // Failure to open or sync the folder is ignored, since the rename has already taken effect.
    const int wkl_folder_fd = ::open(wkl_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (wkl_folder_fd >= 0) {
        ::fsync(wkl_folder_fd);
        ::close(wkl_folder_fd);
    }
    return true;
}

std::optional<std::string> Ini_file::Find(std::string_view lk_section, std::string_view lk_key) const {
    bool wkl_in_section = false;
    bool wkl_section_seen = false;
    for (const std::string& wkl_line : m_lines) {
        if (const auto wkl_section = Section_of_line(wkl_line)) {
            // Only the first section of the name counts.
            if (wkl_in_section) return std::nullopt;
            wkl_in_section = !wkl_section_seen && Equal_names(*wkl_section, lk_section);
            wkl_section_seen = wkl_section_seen || wkl_in_section;
            continue;
        }
        if (!wkl_in_section) continue;
        const auto wkl_key = Key_of_line(wkl_line);
        if (!wkl_key || !Equal_names(*wkl_key, lk_key)) continue;
        // The value is everything after the first "=", trimmed of blanks.
        std::string_view wkl_value = Trim(std::string_view(wkl_line).substr(wkl_line.find('=') + 1));
        // Example: Name = "a b" gives a b; a lone quote, or mismatched quotes, are kept.
        if (wkl_value.size() >= 2 && (wkl_value.front() == '"' || wkl_value.front() == '\'') &&
            wkl_value.back() == wkl_value.front()) {
            wkl_value = wkl_value.substr(1, wkl_value.size() - 2);
        }
        return std::string(wkl_value);
    }
    return std::nullopt;
}

bool Ini_file::Set(std::string_view lk_section, std::string_view lk_key, std::string_view lk_value) {
    // A line break would split the entry into extra lines when Parse reads it back.
    if (Has_line_break(lk_section) || Has_line_break(lk_key) || Has_line_break(lk_value)) return false;
    // A "]" would end the header early, and an "=" in the key would move the split that
    // Key_of_line makes.
    if (lk_section.find(']') != std::string_view::npos || lk_key.find('=') != std::string_view::npos)
        return false;
    // The key must read back the same: untrimmed blanks, or a leading ";" or "[", would make it a
    // different key, a comment or a header.
    if (Trim(lk_key).size() != lk_key.size() || lk_key.empty() || lk_key.front() == ';' ||
        lk_key.front() == '[') {
        return false;
    }
    std::string wkl_line = std::string(lk_key) + "=" + std::string(lk_value);

    // The first section of the name: its header and the lines up to the next header.
    std::size_t wkl_header = m_lines.size();
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const auto wkl_section = Section_of_line(m_lines[i]);
        if (wkl_section && Equal_names(*wkl_section, lk_section)) {
            wkl_header = i;
            break;
        }
    }
    // With no such section, a new header and the entry are appended at the end.
    if (wkl_header == m_lines.size()) {
        m_lines.push_back("[" + std::string(lk_section) + "]");
        m_lines.push_back(std::move(wkl_line));
        return true;
    }
    std::size_t wkl_last_filled = wkl_header;
    for (std::size_t i = wkl_header + 1; i < m_lines.size() && !Section_of_line(m_lines[i]); ++i) {
        const auto wkl_key = Key_of_line(m_lines[i]);
        if (wkl_key && Equal_names(*wkl_key, lk_key)) {
            m_lines[i] = std::move(wkl_line);
            return true;
        }
        // Tracks the last non-blank line of the section, so blank lines before the next header
        // stay below the new entry.
        if (!Trim(m_lines[i]).empty()) wkl_last_filled = i;
    }
    // Example: "[A]", "x=1", "", "[B]" with A y=2 becomes "[A]", "x=1", "y=2", "", "[B]".
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(wkl_last_filled + 1), std::move(wkl_line));
    return true;
}

}  // namespace tavrik
