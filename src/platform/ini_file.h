// Settings files of the usual section/key form ("[Section]", "Key=Value"), Shift-JIS bytes. Reading
// follows the Windows profile functions: section and key names match without regard to ASCII case, the
// first of two equal sections or keys wins, a value is trimmed of surrounding blanks and loses one pair
// of enclosing double or single quotes. Writing changes only the lines of the keys set; every other line
// (other sections and keys, comments, blank lines) keeps its bytes. Lines are read up to LF or CR LF and
// always written with CR LF.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

class Ini_file {
public:
    // Replaces the contents with the lines of lk_bytes.
    void Parse(std::string_view lk_bytes);
    // The file's bytes: every line followed by CR LF.
    std::string Serialise() const;

    // Reads the file (code page 932 name). A missing file gives an empty ini and true; a file that exists
    // but cannot be read leaves the ini empty and answers false.
    bool Load(const std::string& lk_path);
    // Writes the file through a temporary file in the same folder, flushed to the disk and then renamed
    // over lk_path, so the old file stays whole when any step fails. A symbolic link at lk_path is
    // written through (its target is replaced, the link stays); a write-protected file is refused. Answers
    // false on failure, with the errno in *lk_p_errno when given (the temporary file is removed again).
    bool Save(const std::string& lk_path, int* lk_p_errno = nullptr) const;

    // The value of the key in the section, trimmed and unquoted; nothing when the key is not there.
    std::optional<std::string> Find(std::string_view lk_section, std::string_view lk_key) const;

    // Sets "Key=Value": an existing key keeps its line's position, a new key goes after the last line of
    // its section that is not blank, a new section goes at the end. Answers false, changing nothing, when
    // the line could not be read back as written: a line break in any part, "=" in the key, "]" in the
    // section, or a blank or empty key.
    bool Set(std::string_view lk_section, std::string_view lk_key, std::string_view lk_value);

    const std::vector<std::string>& Lines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;  // without their line ends
};

}  // namespace tavrik
