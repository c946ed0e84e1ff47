/*
 * Answers a request for an outside workbook by producing a local file in its place. The lambda
 * from Make_workbook_stand_in matches the requested code page 932 name: the result and history
 * names write workbooks from the lists, and the manual name gives a manual file found or written
 * by Find_manual. Each branch answers a path or an empty string; failures are shown through the
 * platform's dialogs and answered with an empty string. Find_manual writes the manual's bytes to a
 * temporary file and renames it into place.
 */
#include "report/stand_in.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>
#include <system_error>

#include "app/default_files.h"
#include "engine/no_char_control.h"
#include "platform/code_page.h"
#include "platform/platform.h"
#include "report/workbook.h"

namespace tavrik {
namespace {

namespace fs = std::filesystem;

std::string_view Built_in_manual() {
    // Empty when no built-in file has the manual's name.
    for (const Default_file& wkl_file : Default_files()) {
        if (wkl_file.m_name_relative == kName_manual) return wkl_file.m_bytes;
    }
    return {};
}

fs::path Data_folder() {
    // Only absolute values count; a relative or unset variable falls through to HOME, and then to
    // a per-user folder under the system temporary folder.
    const char* wkl_xdg = std::getenv("XDG_DATA_HOME");
    if (wkl_xdg != nullptr && wkl_xdg[0] == '/') return fs::path(wkl_xdg) / "tavrik";
    const char* wkl_home = std::getenv("HOME");
    if (wkl_home != nullptr && wkl_home[0] == '/') return fs::path(wkl_home) / ".local/share/tavrik";
    return fs::temp_directory_path() / ("tavrik-" + std::to_string(::getuid()));
}

bool Holds(const fs::path& lk_path, std::string_view lk_bytes) {
    std::ifstream wkl_in(lk_path, std::ios::binary);
    if (!wkl_in) return false;
    // Reads the whole file and compares byte for byte, so a copy that differs in any way is
    // written again.
    const std::string wkl_bytes((std::istreambuf_iterator<char>(wkl_in)), std::istreambuf_iterator<char>());
    return wkl_bytes == lk_bytes;
}

void Tell(const std::string& lk_text_utf8) {
    Message_box wkl_box;
    wkl_box.m_text = lk_text_utf8;
    wkl_box.m_caption = "Tavrik";
    wkl_box.m_icon = Dialog_icon::kWarning;
    Get_platform().m_p_dialogs->Show(wkl_box);
}

std::string Written_or_told(const Workbook_outcome& lk_outcome) {
    // A written workbook answers its file name unchanged, still in code page 932 as Catching
    // received it.
    if (lk_outcome.m_sw_written) return lk_outcome.m_name_file;
    // The name is not known when the history list that carries it cannot be read.
    const std::string wkl_book = lk_outcome.m_name_file.empty()
                                     ? "結果ブック"
                                     : "ブック " + Cp932_to_utf8(lk_outcome.m_name_file) + " ";
    // m_error is already UTF-8; only the code page 932 file name needs converting.
    Tell(wkl_book + "を作成できませんでした。\n" + lk_outcome.m_error);
    return {};
}

}  // namespace

std::string Find_manual(std::string& lk_error) {
    std::error_code wkl_ec;
    // A manual in the current folder is used as it is, without comparing its contents.
    if (fs::is_regular_file(kName_manual, wkl_ec)) return kName_manual;
    const std::string_view wkl_bytes = Built_in_manual();
    const fs::path wkl_folder = Data_folder();
    const fs::path wkl_path = wkl_folder / kName_manual;
    // An existing copy equal to the built-in bytes is reused without writing.
    if (Holds(wkl_path, wkl_bytes)) return wkl_path.string();
    fs::create_directories(wkl_folder, wkl_ec);
    // Written beside and renamed, so a reader never sees half a manual.
    const fs::path wkl_temporary =
        wkl_folder / ("." + std::string(kName_manual) + "." + std::to_string(::getpid()));
    {
        // The pid in the temporary name keeps two processes from writing the same file.
        std::ofstream wkl_out(wkl_temporary, std::ios::binary | std::ios::trunc);
        wkl_out.write(wkl_bytes.data(), static_cast<std::streamsize>(wkl_bytes.size()));
        wkl_out.close();
        // close flushes, so checking the stream after it catches a failed write as well as a
        // failed open.
        if (!wkl_out) {
            fs::remove(wkl_temporary, wkl_ec);
            lk_error = "the manual cannot be written to " + wkl_folder.string();
            return {};
        }
    }
    // rename replaces an older copy in one step.
    fs::rename(wkl_temporary, wkl_path, wkl_ec);
    if (wkl_ec) {
        fs::remove(wkl_temporary, wkl_ec);
        lk_error = "the manual cannot be written to " + wkl_path.string();
        return {};
    }
    return wkl_path.string();
}

Workbook_stand_in Make_workbook_stand_in() {
    return [](const std::string& lk_name_workbook) -> std::string {
        if (lk_name_workbook == Name_result_workbook()) return Written_or_told(Write_result_workbook());
        if (lk_name_workbook == Name_history_workbook()) return Written_or_told(Write_history_workbook());
        if (lk_name_workbook == "説明書ZelmoraV04.xlsx"_sj) {
            std::string wkl_error;
            const std::string wkl_path = Find_manual(wkl_error);
            if (wkl_path.empty()) {
                Tell(wkl_error);
                return {};
            }
            // The other branches answer code page 932 names, so the UTF-8 path is converted; a
            // path with no exact code page 932 form answers empty.
            return Utf8_to_cp932_exact(wkl_path).value_or(std::string());
        }
        return {};
    };
}

}  // namespace tavrik
