/*
 * Builds and takes apart code page 932 file names: the next name of a numbered series, folder and
 * name splits, full paths from the current folder, folder listings and the choice of listed names
 * by pieces of text. The byte scans step over a lead byte and the byte after it together, so a
 * test never starts on the second byte of a double-byte character. Folder work goes through the
 * platform's file system, and its failures become warnings rather than reports. Select_file_suffix
 * writes its chosen and left names through Write_name_list, which also opens each list in notepad.
 */
#include "foundation/file_names.h"

#include <string_view>

#include "foundation/codes.h"
#include "foundation/format.h"
#include "foundation/text_file.h"
#include "foundation/text_helpers.h"
#include "platform/code_page.h"
#include "platform/platform.h"
#include "platform/warning_box.h"

namespace tavrik {
namespace {

bool Is_digit(char lk_byte) {
    return lk_byte >= '0' && lk_byte <= '9';
}

// True when lk_position starts a character rather than being the second byte of a double-byte one.
bool Is_character_start(std::string_view lk_text, std::size_t lk_position) {
    // Walks whole characters from the start. A position inside a double-byte character is stepped
    // over, so i ends one past it: for a lead byte at 0 and position 1, i goes 0 -> 2 and the
    // answer is false.
    std::size_t i = 0;
    while (i < lk_position) i += Is_lead_byte_932(static_cast<unsigned char>(lk_text[i])) ? 2 : 1;
    return i == lk_position;
}

// Character-wise containment: a piece must not match from the second byte of a double-byte character.
bool Contains_text(std::string_view lk_text, std::string_view lk_piece) {
    std::size_t i = 0;
    // Tries a match at each character start only, moving one or two bytes as the byte at i is a
    // single or a lead byte.
    while (i + lk_piece.size() <= lk_text.size()) {
        if (lk_text.compare(i, lk_piece.size(), lk_piece) == 0) return true;
        i += Is_lead_byte_932(static_cast<unsigned char>(lk_text[i])) ? 2 : 1;
    }
    return false;
}

}  // namespace

std::string Gen_name_file(const std::string& lk_name_file) {
    // The last "." splits base and extension, so "a.b.dat" gives base "a.b" and extension ".dat".
    const std::size_t wkl_dot = lk_name_file.rfind('.');
    const std::string wkl_base =
        wkl_dot == std::string::npos ? lk_name_file : lk_name_file.substr(0, wkl_dot);
    const std::string wkl_extension = wkl_dot == std::string::npos ? ".dat" : lk_name_file.substr(wkl_dot);

    std::string wkl_prefix = wkl_base;
    int wkl_number = 0;
    const std::size_t wkl_size = wkl_base.size();
    // The base must end in "V" and four digits with at least one byte before them, and the "V"
    // must start a character rather than be the second byte of one. For "dicV0001" (size 8)
    // base[3] is 'V', so prefix "dic" and number 1 give "dicV0002.dat"; "V0001.dat" has size 5 and
    // gives "V0001V0001.dat".
    if (wkl_size >= 6 && wkl_base[wkl_size - 5] == 'V' && Is_digit(wkl_base[wkl_size - 4]) &&
        Is_digit(wkl_base[wkl_size - 3]) && Is_digit(wkl_base[wkl_size - 2]) &&
        Is_digit(wkl_base[wkl_size - 1]) && Is_character_start(wkl_base, wkl_size - 5)) {
        wkl_prefix = wkl_base.substr(0, wkl_size - 5);
        wkl_number = std::stoi(wkl_base.substr(wkl_size - 4));
    }
    // %04d pads to four digits but does not cut, so 9999 + 1 gives "V10000".
    return wkl_prefix + Format("V%04d", wkl_number + 1) + wkl_extension;
}

void Split_path(const std::string& lk_path, std::string& lk_out_folder, std::string& lk_out_name) {
    const std::size_t wkl_slash = lk_path.rfind('/');
    if (wkl_slash == std::string::npos) {
        lk_out_folder.clear();
        lk_out_name = lk_path;
        return;
    }
    // "a/b/c.txt" gives folder "a/b/" and name "c.txt"; the slash stays on the folder so folder +
    // name rebuilds the path.
    lk_out_folder = lk_path.substr(0, wkl_slash + 1);
    lk_out_name = lk_path.substr(wkl_slash + 1);
}

bool Is_relative(const std::string& lk_path) {
    return !lk_path.starts_with('/');
}

std::string Full_path(const std::string& lk_path) {
    if (!Is_relative(lk_path)) return lk_path;
    std::string wkl_error;
    const std::optional<std::string> wkl_current = Get_platform().m_p_files->Current_folder(wkl_error);
    if (!wkl_current) {
        // The relative name still finds the file; only its full spelling cannot be held.
        Show_warning(wkl_error);
        return lk_path;
    }
    std::string wkl_folder;
    std::string wkl_name;
    Split_path(lk_path, wkl_folder, wkl_name);

    std::string wkl_directory = *wkl_current;
    // Dropping a trailing slash turns the root "/" into "", and the join below puts the one "/"
    // back.
    if (wkl_directory.ends_with('/')) wkl_directory.pop_back();  // the root, "/"
    // Each leading "../" cuts the last folder from the current one: current "/home/u" with
    // "../x/f.txt" gives "/home" and folder "x/", so "/home/x/f.txt". Above the root the directory
    // stays empty, since erase from 0 leaves "".
    while (wkl_folder.starts_with("../")) {
        const std::size_t wkl_slash = wkl_directory.rfind('/');
        wkl_directory.erase(wkl_slash == std::string::npos ? 0 : wkl_slash);
        wkl_folder.erase(0, 3);
    }
    if (wkl_folder.starts_with("./")) wkl_folder.erase(0, 2);
    // What is left of the folder is dropped when it starts with "/", so the join never writes two
    // slashes there.
    if (wkl_folder.starts_with('/')) wkl_folder.clear();
    return wkl_directory + "/" + wkl_folder + wkl_name;
}

File_kind Kind_file(const std::string& lk_path) {
    return Get_platform().m_p_files->Kind_file(lk_path);
}

int List_file(const std::string& lk_folder, std::vector<std::string>& lk_names) {
    File_system& wkl_files = *Get_platform().m_p_files;
    // A missing folder is no fault here; the caller finds no files.
    if (wkl_files.Kind_file(lk_folder) == kFile_none) return kGo;
    std::string wkl_error;
    if (!wkl_files.List_file(lk_folder, lk_names, wkl_error)) {
        Show_warning(wkl_error);
        return kStop;
    }
    return kGo;
}

void Write_name_list(const std::string& lk_name_file, const std::string& lk_title_1,
                     const std::string& lk_title_2, const std::string& lk_title_3,
                     const std::vector<std::string>& lk_names) {
    FileS0_Class wkl_file;
    wkl_file.Open(kOpen_output, lk_name_file, Report_site{"Write_name_list"}, 0);
    std::ostream& wkl_out = wkl_file.Out();
    // Layout: three title lines, a blank line, the count line, a blank line, then one name per
    // line.
    wkl_out << lk_title_1 << '\n' << lk_title_2 << '\n' << lk_title_3 << '\n';
    wkl_out << '\n' << "  file 件数　: "_sj << lk_names.size() << '\n' << '\n';
    for (const std::string& wkl_name : lk_names) wkl_out << wkl_name << '\n';
    wkl_file.Close();
    // The viewer is started only after Close, so the file is complete when notepad reads it.
    Get_platform().m_p_launcher->Run_command("start notepad.exe " + lk_name_file);
}

void Select_file_suffix(std::vector<std::string>& lk_names, const std::string& lk_suffix) {
    std::vector<std::string> wkl_selected;
    std::vector<std::string> wkl_left;
    // An empty or single-blank lk_suffix keeps every name, and the list of left names is then
    // empty.
    if (lk_suffix.empty() || lk_suffix == " ") {
        wkl_selected = lk_names;
    } else {
        const std::vector<std::string> wkl_pieces = Split(lk_suffix, ',');
        for (const std::string& wkl_name : lk_names) {
            bool wkl_hit = false;
            for (const std::string& wkl_piece : wkl_pieces) {
                // One matching piece is enough; the match may lie anywhere in the name, not only
                // at its end. With ".txt,.csv", "a.txt" is chosen and "b.dat" left.
                if (Contains_text(wkl_name, wkl_piece)) {
                    wkl_hit = true;
                    break;
                }
            }
            (wkl_hit ? wkl_selected : wkl_left).push_back(wkl_name);
        }
    }
    const std::string wkl_title_selected = " フォルダ　の下の　選択されたFile 名一覧"_sj;
    const std::string wkl_title_left = " フォルダ　の下の　選択されなかったFile 名一覧"_sj;
    // Both lists are written and opened even when one of them has no names.
    Write_name_list("NameFileSelect.dat", wkl_title_selected, wkl_title_selected, wkl_title_selected,
                    wkl_selected);
    Write_name_list("NameFileNotSelect.dat", wkl_title_left, wkl_title_left, wkl_title_left, wkl_left);
    // The caller's list is replaced by the chosen names, in their first order.
    lk_names = std::move(wkl_selected);
}

}  // namespace tavrik
