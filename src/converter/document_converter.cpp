#include "converter/document_converter.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <string_view>
#include <vector>

#include "engine/input/document_collection.h"
#include "foundation/format.h"
#include "foundation/run_log.h"
#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/platform.h"

namespace tavrik {
namespace {

namespace fs = std::filesystem;

// Sheet numbers share the thousand document numbers of their workbook with the workbook itself (0).
constexpr int kLimit_sheet = 999;
// More missing rows than this between two rows of a sheet come from a damaged row number.
constexpr long long kLimit_gap_rows = 99999;
// A sheet's own limits: a cell beyond them is not in a workbook a spreadsheet wrote.
constexpr int kLimit_column = 16384;  // XFD
constexpr long long kLimit_row = 1048576;
// A part that unpacks to more than this many times its packed size and more than kLimit_bytes_part is
// not read: a real document is never packed that tightly at that size, and reading it could take all memory.
constexpr std::uint64_t kRatio_packed = 100;
constexpr std::uint64_t kLimit_bytes_part = std::uint64_t{256} << 20;
// The text of one sheet: its empty cells and rows can make far more text than the part holds.
constexpr std::size_t kLimit_units_sheet = std::size_t{256} << 20;

// ---- messages --------------------------------------------------------------------------------------

// What every failed conversion ends with: the run stops, so no document is recorded as processed
// whose text was never read.
constexpr std::string_view kText_stop =
    "処理を中止しました。文書を直すか、処理対象のフォルダから外してから、もう一度実行してください。";

// A message for the user (UTF-8), also kept in the run log.
void Tell_user(const std::string& lk_text_utf8) {
    Log_entry(kMarker_warning, "Convert_document") << " " << Utf8_to_cp932(lk_text_utf8);
    Message_box wkl_box;
    wkl_box.m_text = lk_text_utf8;
    wkl_box.m_icon = Dialog_icon::kWarning;
    wkl_box.m_topmost = true;
    Get_platform().m_p_dialogs->Show(wkl_box);
}

std::string Quoted(const std::string& lk_name_cp932) {
    return "「" + Cp932_to_utf8(lk_name_cp932) + "」";
}

// ---- text ------------------------------------------------------------------------------------------

// UTF-8 from a package -> UTF-16; a byte that is not UTF-8 becomes U+FFFD instead of ending the text.
std::u16string Utf8_to_utf16_lenient(std::string_view lk_text) {
    std::u16string wkl_out;
    std::vector<char16_t> wkl_buffer(2 * lk_text.size() + 2);
    const auto* wkl_p = reinterpret_cast<const unsigned char*>(lk_text.data());
    std::size_t wkl_left = lk_text.size();
    while (wkl_left > 0) {
        const Utf8_chunk_result wkl_result = Decode_utf8_chunk(wkl_p, wkl_left, wkl_buffer.data());
        wkl_out.append(wkl_buffer.data(), wkl_result.m_units_out);
        wkl_p += wkl_result.m_bytes_used;
        wkl_left -= wkl_result.m_bytes_used;
        if (wkl_left == 0) break;
        // Invalid, or cut off at the end: skip one byte.
        wkl_out += u'\uFFFD';
        ++wkl_p;
        --wkl_left;
    }
    return wkl_out;
}

int Hex_value(char16_t lk_unit) {
    if (lk_unit >= u'0' && lk_unit <= u'9') return lk_unit - u'0';
    if (lk_unit >= u'A' && lk_unit <= u'F') return lk_unit - u'A' + 10;
    if (lk_unit >= u'a' && lk_unit <= u'f') return lk_unit - u'a' + 10;
    return -1;
}

// Spreadsheet strings carry characters XML cannot hold as "_xHHHH_" (a line's CR as "_x000D_").
std::u16string Decode_escapes(const std::u16string& lk_text) {
    if (lk_text.find(u"_x") == std::u16string::npos) return lk_text;
    std::u16string wkl_out;
    std::size_t wkl_i = 0;
    while (wkl_i < lk_text.size()) {
        if (wkl_i + 7 <= lk_text.size() && lk_text[wkl_i] == u'_' && lk_text[wkl_i + 1] == u'x' &&
            lk_text[wkl_i + 6] == u'_') {
            int wkl_value = 0;
            bool wkl_sw_hex = true;
            for (std::size_t wkl_k = 2; wkl_k < 6; ++wkl_k) {
                const int wkl_digit = Hex_value(lk_text[wkl_i + wkl_k]);
                wkl_sw_hex = wkl_sw_hex && wkl_digit >= 0;
                wkl_value = wkl_value * 16 + (wkl_digit < 0 ? 0 : wkl_digit);
            }
            if (wkl_sw_hex) {
                wkl_out += static_cast<char16_t>(wkl_value);
                wkl_i += 7;
                continue;
            }
        }
        wkl_out += lk_text[wkl_i++];
    }
    return wkl_out;
}

// The working file's bytes: CR LF line ends, in the run's input encoding.
std::string Encode_working_text(const std::u16string& lk_text, int lk_code_char) {
    std::u16string wkl_text;
    wkl_text.reserve(lk_text.size() + lk_text.size() / 16);
    for (std::size_t wkl_i = 0; wkl_i < lk_text.size(); ++wkl_i) {
        const char16_t wkl_unit = lk_text[wkl_i];
        if (wkl_unit == u'\r' || wkl_unit == u'\n') {
            if (wkl_unit == u'\r' && wkl_i + 1 < lk_text.size() && lk_text[wkl_i + 1] == u'\n') ++wkl_i;
            wkl_text += u"\r\n";
        } else {
            wkl_text += wkl_unit;
        }
    }
    switch (lk_code_char) {
        case kCode_utf16: {
            // Little-endian with its mark: the reader takes text without a mark as big-endian.
            std::string wkl_bytes = "\xFF\xFE";
            wkl_bytes.reserve(2 + 2 * wkl_text.size());
            for (const char16_t wkl_unit : wkl_text) {
                wkl_bytes += static_cast<char>(wkl_unit & 0xFF);
                wkl_bytes += static_cast<char>(wkl_unit >> 8);
            }
            return wkl_bytes;
        }
        case kCode_utf8:
            return Utf16_to_utf8(wkl_text);
        default:
            return Utf16_to_cp932(wkl_text);
    }
}

// ---- packages --------------------------------------------------------------------------------------

std::string_view Local_name(const pugi::xml_node& lk_node) {
    const std::string_view wkl_name = lk_node.name();
    const std::size_t wkl_colon = wkl_name.find(':');
    return wkl_colon == std::string_view::npos ? wkl_name : wkl_name.substr(wkl_colon + 1);
}

// A read-only zip package and its parts.
class Zip_package {
public:
    Zip_package() = default;
    ~Zip_package() {
        if (m_p_zip != nullptr) zip_discard(m_p_zip);
    }
    Zip_package(const Zip_package&) = delete;
    Zip_package& operator=(const Zip_package&) = delete;

    // False, with the reason, when the file is not a readable zip archive.
    bool Open(const fs::path& lk_path, std::string& lk_out_reason) {
        int wkl_error = 0;
        m_p_zip = zip_open(lk_path.c_str(), ZIP_RDONLY, &wkl_error);
        if (m_p_zip != nullptr) return true;
        zip_error_t wkl_zip_error;
        zip_error_init_with_code(&wkl_zip_error, wkl_error);
        lk_out_reason = zip_error_strerror(&wkl_zip_error);
        zip_error_fini(&wkl_zip_error);
        return false;
    }

    // The bytes of a part (names compare without case, as package part names do); nothing when the
    // part is missing, its data is damaged, or it unpacks out of proportion to its packed size (then
    // Text_refused says so).
    std::optional<std::string> Read_part(const std::string& lk_name, std::string& lk_out_reason) {
        zip_stat_t wkl_stat;
        zip_file_t* wkl_p_file = nullptr;
        if (zip_stat(m_p_zip, lk_name.c_str(), ZIP_FL_NOCASE, &wkl_stat) == 0)
            wkl_p_file = zip_fopen_index(m_p_zip, wkl_stat.index, 0);
        if (wkl_p_file == nullptr) {
            lk_out_reason = "part " + lk_name + " is missing";
            return std::nullopt;
        }
        const std::uint64_t wkl_packed = (wkl_stat.valid & ZIP_STAT_COMP_SIZE) != 0 ? wkl_stat.comp_size : 0;
        const std::uint64_t wkl_limit = std::max(kRatio_packed * wkl_packed, kLimit_bytes_part);
        const std::uint64_t wkl_told = (wkl_stat.valid & ZIP_STAT_SIZE) != 0 ? wkl_stat.size : wkl_limit;
        std::string wkl_bytes;
        zip_int64_t wkl_got = 0;
        if (wkl_told <= wkl_limit) {
            wkl_bytes.reserve(static_cast<std::size_t>(wkl_told));
            char wkl_block[65536];
            // A part that unpacks to more than its headers tell is not trusted any further.
            while (wkl_bytes.size() <= wkl_told &&
                   (wkl_got = zip_fread(wkl_p_file, wkl_block, sizeof wkl_block)) > 0) {
                wkl_bytes.append(wkl_block, static_cast<std::size_t>(wkl_got));
            }
        }
        if (wkl_got < 0) lk_out_reason = "part " + lk_name + ": " + zip_file_strerror(wkl_p_file);
        zip_fclose(wkl_p_file);
        if (wkl_got < 0) return std::nullopt;
        if (wkl_bytes.size() > wkl_told) {
            lk_out_reason = "part " + lk_name + " unpacks to more than the " + std::to_string(wkl_told) +
                            " bytes its header tells";
            return std::nullopt;
        }
        if (wkl_told > wkl_limit) {
            m_text_refused =
                "部品 " + lk_name + " は展開すると " + std::to_string(wkl_limit) +
                " バイトを超え、圧縮された大きさ（" + std::to_string(wkl_packed) + " バイト）の " +
                std::to_string(kRatio_packed) + " 倍と " + std::to_string(kLimit_bytes_part >> 20) +
                " MB をともに超えます。壊れたファイルか、展開で記憶域を使い果たさせるファイルです。";
            lk_out_reason = "part " + lk_name + " unpacks out of proportion";
            return std::nullopt;
        }
        return wkl_bytes;
    }

    // Why a part was not read because of its size (UTF-8), or empty.
    const std::string& Text_refused() const { return m_text_refused; }

    // A part parsed as XML.
    bool Read_xml(const std::string& lk_name, pugi::xml_document& lk_out_document,
                  std::string& lk_out_reason) {
        const std::optional<std::string> wkl_bytes = Read_part(lk_name, lk_out_reason);
        if (!wkl_bytes) return false;
        // Keeps a run of blanks that is a text element's whole content (a single space between words).
        const pugi::xml_parse_result wkl_result = lk_out_document.load_buffer(
            wkl_bytes->data(), wkl_bytes->size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
        if (!wkl_result) {
            lk_out_reason = "part " + lk_name + ": " + wkl_result.description();
            return false;
        }
        return true;
    }

    // Relationship targets of a part ("" for the package itself) by id, with their types, resolved to
    // part names.
    struct Relationship {
        std::string m_type;
        std::string m_target;
    };
    bool Read_relationships(const std::string& lk_part, std::map<std::string, Relationship>& lk_out,
                            std::string& lk_out_reason) {
        const std::size_t wkl_slash = lk_part.rfind('/');
        const std::string wkl_folder = wkl_slash == std::string::npos ? "" : lk_part.substr(0, wkl_slash + 1);
        const std::string wkl_name = lk_part.substr(wkl_folder.size());
        pugi::xml_document wkl_document;
        if (!Read_xml(wkl_folder + "_rels/" + wkl_name + ".rels", wkl_document, lk_out_reason)) return false;
        for (const pugi::xml_node wkl_node : wkl_document.document_element().children()) {
            if (Local_name(wkl_node) != "Relationship") continue;
            if (std::string_view(wkl_node.attribute("TargetMode").value()) == "External") continue;
            lk_out[wkl_node.attribute("Id").value()] =
                Relationship{wkl_node.attribute("Type").value(),
                             Resolve(wkl_folder, wkl_node.attribute("Target").value())};
        }
        return true;
    }

    // The first target of a part's relationships whose type ends in lk_type ("/officeDocument").
    static std::optional<std::string> Find_target(const std::map<std::string, Relationship>& lk_relationships,
                                                  std::string_view lk_type) {
        for (const auto& [wkl_id, wkl_relationship] : lk_relationships) {
            if (std::string_view(wkl_relationship.m_type).ends_with(lk_type))
                return wkl_relationship.m_target;
        }
        return std::nullopt;
    }

private:
    // A target relative to lk_folder, or absolute from the package root.
    static std::string Resolve(const std::string& lk_folder, std::string lk_target) {
        if (lk_target.starts_with('/')) return lk_target.substr(1);
        std::string wkl_folder = lk_folder;
        while (lk_target.starts_with("../")) {
            lk_target.erase(0, 3);
            if (!wkl_folder.empty()) wkl_folder.pop_back();
            const std::size_t wkl_slash = wkl_folder.rfind('/');
            wkl_folder.erase(wkl_slash == std::string::npos ? 0 : wkl_slash + 1);
        }
        if (lk_target.starts_with("./")) lk_target.erase(0, 2);
        return wkl_folder + lk_target;
    }

    zip_t* m_p_zip = nullptr;
    std::string m_text_refused;
};

// The main part of a package: the target of its officeDocument relationship.
bool Find_main_part(Zip_package& lk_package, std::string& lk_out_part, std::string& lk_out_reason) {
    std::map<std::string, Zip_package::Relationship> wkl_relationships;
    if (!lk_package.Read_relationships("", wkl_relationships, lk_out_reason)) return false;
    const std::optional<std::string> wkl_part =
        Zip_package::Find_target(wkl_relationships, "/officeDocument");
    if (!wkl_part) {
        lk_out_reason = "the package names no main document";
        return false;
    }
    lk_out_part = *wkl_part;
    return true;
}

// ---- Word ------------------------------------------------------------------------------------------

bool Is_property(std::string_view lk_name) {
    // Properties hold no text, but some hold elements that look like text (tab stops are "tab").
    return lk_name.ends_with("Pr") || lk_name.ends_with("PrEx") || lk_name == "tblGrid";
}

// The text of a Word body: paragraphs end in a line feed; a table's rows become lines, their cells
// separated by TAB, a cell's own paragraphs staying lines. The walk keeps its own stack: a document may
// nest elements deeper than the call stack could follow.
void Append_word_content(const pugi::xml_node& lk_body, std::string& lk_out) {
    enum class Walk {
        kContent,  // children as content
        kRows,     // children as rows of a table (or what holds them)
        kCells,    // the cells of one row
    };
    // What is added when a level's children are done.
    enum class Close {
        kNone,
        kLine,  // a paragraph or a row: a line feed
        kCell,  // a cell: its own last line feed goes
    };
    struct Level {
        pugi::xml_node m_next;  // the next child to take
        Walk m_walk;
        Close m_close;
        std::size_t m_start = 0;  // where a cell's text began
        bool m_sw_first = true;   // no cell of the row taken yet
    };
    std::vector<Level> wkl_levels{{lk_body.first_child(), Walk::kContent, Close::kNone}};
    while (!wkl_levels.empty()) {
        Level& wkl_level = wkl_levels.back();
        if (!wkl_level.m_next) {
            if (wkl_level.m_close == Close::kLine) lk_out += '\n';
            if (wkl_level.m_close == Close::kCell && lk_out.size() > wkl_level.m_start &&
                lk_out.back() == '\n')
                lk_out.pop_back();
            wkl_levels.pop_back();
            continue;
        }
        const pugi::xml_node wkl_child = wkl_level.m_next;
        wkl_level.m_next = wkl_child.next_sibling();
        const std::string_view wkl_name = Local_name(wkl_child);
        if (wkl_level.m_walk == Walk::kCells) {
            if (wkl_name != "tc") continue;
            if (!wkl_level.m_sw_first) lk_out += '\t';
            wkl_level.m_sw_first = false;
            wkl_levels.push_back({wkl_child.first_child(), Walk::kContent, Close::kCell, lk_out.size()});
            continue;
        }
        if (wkl_child.type() != pugi::node_element || Is_property(wkl_name)) continue;
        if (wkl_level.m_walk == Walk::kRows) {
            // Rows may stand inside content controls.
            const bool wkl_sw_row = wkl_name == "tr";
            wkl_levels.push_back({wkl_child.first_child(), wkl_sw_row ? Walk::kCells : Walk::kRows,
                                  wkl_sw_row ? Close::kLine : Close::kNone});
            continue;
        }
        if (wkl_name == "t") {
            lk_out += wkl_child.text().get();
        } else if (wkl_name == "p") {
            wkl_levels.push_back({wkl_child.first_child(), Walk::kContent, Close::kLine});
        } else if (wkl_name == "tbl") {
            wkl_levels.push_back({wkl_child.first_child(), Walk::kRows, Close::kNone});
        } else if (wkl_name == "tab") {
            lk_out += '\t';
        } else if (wkl_name == "br" || wkl_name == "cr") {
            lk_out += '\n';
        } else if (wkl_name == "noBreakHyphen") {
            lk_out += '-';
        } else if (wkl_name == "del" || wkl_name == "moveFrom" || wkl_name == "delText" ||
                   wkl_name == "instrText" || wkl_name == "rt" || wkl_name == "Fallback") {
            // Deleted or moved-away text, field codes, ruby readings and the duplicate of an
            // alternative are not part of the text a reader sees.
        } else {
            wkl_levels.push_back({wkl_child.first_child(), Walk::kContent, Close::kNone});
        }
    }
}

bool Extract_word(Zip_package& lk_package, std::vector<std::u16string>& lk_out_texts,
                  std::string& lk_out_reason) {
    std::string wkl_part;
    if (!Find_main_part(lk_package, wkl_part, lk_out_reason)) return false;
    pugi::xml_document wkl_document;
    if (!lk_package.Read_xml(wkl_part, wkl_document, lk_out_reason)) return false;
    const pugi::xml_node wkl_root = wkl_document.document_element();
    pugi::xml_node wkl_body;
    for (const pugi::xml_node wkl_child : wkl_root.children()) {
        if (Local_name(wkl_child) == "body") wkl_body = wkl_child;
    }
    if (Local_name(wkl_root) != "document" || !wkl_body) {
        lk_out_reason = "part " + wkl_part + " is not a Word document body";
        return false;
    }
    std::string wkl_text;
    Append_word_content(wkl_body, wkl_text);
    lk_out_texts.push_back(Utf8_to_utf16_lenient(wkl_text));
    return true;
}

// ---- Excel -----------------------------------------------------------------------------------------

// The text of a string item: its runs, without the phonetic readings. Runs are followed with a stack of
// their own, however deep they nest.
std::string String_item_text(const pugi::xml_node& lk_node) {
    std::string wkl_text;
    std::vector<pugi::xml_node> wkl_next{lk_node.first_child()};
    while (!wkl_next.empty()) {
        const pugi::xml_node wkl_child = wkl_next.back();
        if (!wkl_child) {
            wkl_next.pop_back();
            continue;
        }
        wkl_next.back() = wkl_child.next_sibling();
        const std::string_view wkl_name = Local_name(wkl_child);
        if (wkl_name == "t") {
            wkl_text += wkl_child.text().get();
        } else if (wkl_name == "r") {
            wkl_next.push_back(wkl_child.first_child());
        }
    }
    return wkl_text;
}

// Column number (A = 1) of a cell reference such as "AB12"; 0 when it has none, -1 when it lies past
// the last column.
int Column_of(std::string_view lk_reference) {
    int wkl_column = 0;
    for (const char wkl_byte : lk_reference) {
        if (wkl_byte >= 'A' && wkl_byte <= 'Z') {
            wkl_column = wkl_column * 26 + (wkl_byte - 'A' + 1);
        } else if (wkl_byte >= 'a' && wkl_byte <= 'z') {
            wkl_column = wkl_column * 26 + (wkl_byte - 'a' + 1);
        } else {
            break;
        }
        if (wkl_column > kLimit_column) return -1;
    }
    return wkl_column;
}

struct Sheet_cell {
    int m_column;
    std::u16string m_text;
};
struct Sheet_row {
    long long m_row;
    std::vector<Sheet_cell> m_cells;
};

bool Cell_text(const pugi::xml_node& lk_cell, const std::vector<std::u16string>& lk_strings,
               std::u16string& lk_out_text, std::string& lk_out_reason) {
    const std::string_view wkl_type = lk_cell.attribute("t").value();
    pugi::xml_node wkl_value;
    pugi::xml_node wkl_inline;
    for (const pugi::xml_node wkl_child : lk_cell.children()) {
        const std::string_view wkl_name = Local_name(wkl_child);
        if (wkl_name == "v") wkl_value = wkl_child;
        if (wkl_name == "is") wkl_inline = wkl_child;
    }
    if (wkl_type == "inlineStr") {
        if (wkl_inline) lk_out_text = Decode_escapes(Utf8_to_utf16_lenient(String_item_text(wkl_inline)));
        return true;
    }
    if (!wkl_value) return true;
    const std::string_view wkl_text = wkl_value.text().get();
    if (wkl_type == "s") {
        const long long wkl_index = wkl_value.text().as_llong(-1);
        if (wkl_index < 0 || static_cast<unsigned long long>(wkl_index) >= lk_strings.size()) {
            lk_out_reason = "cell " + std::string(lk_cell.attribute("r").value()) + " names shared string " +
                            std::string(wkl_text) + " of " + std::to_string(lk_strings.size());
            return false;
        }
        lk_out_text = lk_strings[static_cast<std::size_t>(wkl_index)];
    } else if (wkl_type == "b") {
        lk_out_text = wkl_text == "1" ? u"TRUE" : u"FALSE";
    } else {
        lk_out_text = Decode_escapes(Utf8_to_utf16_lenient(wkl_text));
    }
    return true;
}

// Rows with text become lines, the rows between them empty lines; cells go to their columns, counted
// from the leftmost column with text. A row or column beyond the sheet's limits is damage.
bool Extract_sheet(const pugi::xml_document& lk_document, const std::vector<std::u16string>& lk_strings,
                   std::u16string& lk_out_text, std::string& lk_out_reason) {
    pugi::xml_node wkl_data;
    for (const pugi::xml_node wkl_child : lk_document.document_element().children()) {
        if (Local_name(wkl_child) == "sheetData") wkl_data = wkl_child;
    }
    std::vector<Sheet_row> wkl_rows;
    int wkl_column_min = 0;
    long long wkl_row_last = 0;
    for (const pugi::xml_node wkl_row_node : wkl_data.children()) {
        if (Local_name(wkl_row_node) != "row") continue;
        const long long wkl_row = wkl_row_node.attribute("r").as_llong(wkl_row_last + 1);
        if (wkl_row < 1 || wkl_row > kLimit_row) {
            lk_out_reason =
                "row " + std::to_string(wkl_row) + " is outside rows 1 to " + std::to_string(kLimit_row);
            return false;
        }
        wkl_row_last = wkl_row;
        Sheet_row wkl_row_cells{wkl_row, {}};
        int wkl_column_last = 0;
        for (const pugi::xml_node wkl_cell : wkl_row_node.children()) {
            if (Local_name(wkl_cell) != "c") continue;
            const int wkl_column_given = Column_of(wkl_cell.attribute("r").value());
            const int wkl_column = wkl_column_given != 0 ? wkl_column_given : wkl_column_last + 1;
            if (wkl_column < 0 || wkl_column > kLimit_column) {
                lk_out_reason = "cell " + std::string(wkl_cell.attribute("r").value()) + " of row " +
                                std::to_string(wkl_row) + " lies past the last column XFD";
                return false;
            }
            wkl_column_last = wkl_column;
            std::u16string wkl_text;
            if (!Cell_text(wkl_cell, lk_strings, wkl_text, lk_out_reason)) return false;
            if (wkl_text.empty()) continue;
            wkl_row_cells.m_cells.push_back({wkl_column, std::move(wkl_text)});
            if (wkl_column_min == 0 || wkl_column < wkl_column_min) wkl_column_min = wkl_column;
        }
        if (!wkl_row_cells.m_cells.empty()) wkl_rows.push_back(std::move(wkl_row_cells));
    }
    // Empty cells and rows cost nothing in the part: the text they make is bounded on its own.
    const auto Fits = [&](std::size_t lk_cnt_more) {
        if (lk_out_text.size() + lk_cnt_more <= kLimit_units_sheet) return true;
        lk_out_reason = "the text of a sheet passes " + std::to_string(kLimit_units_sheet) + " characters";
        return false;
    };
    long long wkl_row_furthest = 0;
    for (const Sheet_row& wkl_row : wkl_rows) {
        // Empty lines stand only for rows between the furthest row so far and this one: rows out of order
        // add none, and a damaged row number no flood of them.
        const long long wkl_gap = wkl_row_furthest == 0 ? 0 : wkl_row.m_row - wkl_row_furthest - 1;
        if (wkl_gap > 0 && wkl_gap <= kLimit_gap_rows) {
            if (!Fits(static_cast<std::size_t>(wkl_gap))) return false;
            lk_out_text.append(static_cast<std::size_t>(wkl_gap), u'\n');
        }
        wkl_row_furthest = std::max(wkl_row_furthest, wkl_row.m_row);
        int wkl_column = wkl_column_min;
        for (const Sheet_cell& wkl_cell : wkl_row.m_cells) {
            const std::size_t wkl_cnt_tab =
                wkl_cell.m_column > wkl_column ? static_cast<std::size_t>(wkl_cell.m_column - wkl_column) : 0;
            if (!Fits(wkl_cnt_tab + wkl_cell.m_text.size() + 1)) return false;
            lk_out_text.append(wkl_cnt_tab, u'\t');
            wkl_column = std::max(wkl_column, wkl_cell.m_column);
            lk_out_text += wkl_cell.m_text;
        }
        lk_out_text += u'\n';
    }
    return true;
}

bool Extract_excel(Zip_package& lk_package, std::vector<std::u16string>& lk_out_texts,
                   std::string& lk_out_reason, int& lk_out_cnt_sheet_all) {
    std::string wkl_part;
    if (!Find_main_part(lk_package, wkl_part, lk_out_reason)) return false;
    pugi::xml_document wkl_workbook;
    if (!lk_package.Read_xml(wkl_part, wkl_workbook, lk_out_reason)) return false;
    if (Local_name(wkl_workbook.document_element()) != "workbook") {
        lk_out_reason = "part " + wkl_part + " is not an Excel workbook";
        return false;
    }
    std::map<std::string, Zip_package::Relationship> wkl_relationships;
    if (!lk_package.Read_relationships(wkl_part, wkl_relationships, lk_out_reason)) return false;

    std::vector<std::u16string> wkl_strings;
    if (const auto wkl_part_strings = Zip_package::Find_target(wkl_relationships, "/sharedStrings")) {
        pugi::xml_document wkl_document;
        if (!lk_package.Read_xml(*wkl_part_strings, wkl_document, lk_out_reason)) return false;
        for (const pugi::xml_node wkl_item : wkl_document.document_element().children()) {
            if (Local_name(wkl_item) != "si") continue;
            wkl_strings.push_back(Decode_escapes(Utf8_to_utf16_lenient(String_item_text(wkl_item))));
        }
    }

    pugi::xml_node wkl_sheets;
    for (const pugi::xml_node wkl_child : wkl_workbook.document_element().children()) {
        if (Local_name(wkl_child) == "sheets") wkl_sheets = wkl_child;
    }
    if (!wkl_sheets) {
        lk_out_reason = "part " + wkl_part + " lists no sheets";
        return false;
    }
    lk_out_cnt_sheet_all = 0;
    for (const pugi::xml_node wkl_sheet : wkl_sheets.children()) {
        if (Local_name(wkl_sheet) != "sheet") continue;
        ++lk_out_cnt_sheet_all;
        if (lk_out_cnt_sheet_all > kLimit_sheet) continue;
        // The relationship id is the sheet's one namespaced "id" attribute.
        std::string wkl_id;
        for (const pugi::xml_attribute wkl_attribute : wkl_sheet.attributes()) {
            if (std::string_view(wkl_attribute.name()).ends_with(":id")) wkl_id = wkl_attribute.value();
        }
        const auto wkl_found = wkl_relationships.find(wkl_id);
        if (wkl_found == wkl_relationships.end()) {
            lk_out_reason = "sheet " + std::string(wkl_sheet.attribute("name").value()) + " has no part";
            return false;
        }
        pugi::xml_document wkl_document;
        if (!lk_package.Read_xml(wkl_found->second.m_target, wkl_document, lk_out_reason)) return false;
        std::u16string wkl_text;
        if (!Extract_sheet(wkl_document, wkl_strings, wkl_text, lk_out_reason)) return false;
        lk_out_texts.push_back(std::move(wkl_text));
    }
    return true;
}

// ---- other formats ---------------------------------------------------------------------------------

bool Is_executable_file(const fs::path& lk_path) {
    struct stat wkl_info;
    return ::stat(lk_path.c_str(), &wkl_info) == 0 && S_ISREG(wkl_info.st_mode) &&
           ::access(lk_path.c_str(), X_OK) == 0;
}

std::optional<fs::path> Find_program(const std::string& lk_program) {
    if (lk_program.find('/') != std::string::npos) {
        if (Is_executable_file(lk_program)) return fs::path(lk_program);
        return std::nullopt;
    }
    const char* wkl_path = std::getenv("PATH");
    const std::string_view wkl_folders = wkl_path != nullptr ? wkl_path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t wkl_start = 0;
    while (true) {
        const std::size_t wkl_colon = wkl_folders.find(':', wkl_start);
        const std::string_view wkl_folder = wkl_folders.substr(wkl_start, wkl_colon - wkl_start);
        const fs::path wkl_candidate = fs::path(wkl_folder.empty() ? "." : wkl_folder) / lk_program;
        if (Is_executable_file(wkl_candidate)) return wkl_candidate;
        if (wkl_colon == std::string_view::npos) return std::nullopt;
        wkl_start = wkl_colon + 1;
    }
}

std::optional<fs::path> Find_office(const Converter_options& lk_options) {
    if (!lk_options.m_name_office.empty()) return Find_program(lk_options.m_name_office);
    for (const char* wkl_name : {"soffice", "libreoffice"}) {
        if (auto wkl_path = Find_program(wkl_name)) return wkl_path;
    }
    return std::nullopt;
}

// Runs the program with its arguments, no shell between, and waits; true when it ended with 0.
bool Run_and_wait(const fs::path& lk_program, const std::vector<std::string>& lk_args) {
    std::vector<std::string> wkl_texts{lk_program.string()};
    wkl_texts.insert(wkl_texts.end(), lk_args.begin(), lk_args.end());
    std::vector<char*> wkl_argv;
    for (std::string& wkl_text : wkl_texts) wkl_argv.push_back(wkl_text.data());
    wkl_argv.push_back(nullptr);

    // Its chatter would mix with ours on the terminal; it must not read our input either.
    posix_spawn_file_actions_t wkl_actions;
    posix_spawn_file_actions_init(&wkl_actions);
    posix_spawn_file_actions_addopen(&wkl_actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&wkl_actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&wkl_actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t wkl_pid = 0;
    const int wkl_error =
        posix_spawn(&wkl_pid, lk_program.c_str(), &wkl_actions, nullptr, wkl_argv.data(), environ);
    posix_spawn_file_actions_destroy(&wkl_actions);
    if (wkl_error != 0) return false;
    int wkl_status = 0;
    pid_t wkl_waited;
    do {
        wkl_waited = ::waitpid(wkl_pid, &wkl_status, 0);
    } while (wkl_waited < 0 && errno == EINTR);
    return wkl_waited == wkl_pid && WIFEXITED(wkl_status) && WEXITSTATUS(wkl_status) == 0;
}

// A private folder for one conversion, removed with the object.
class Temp_work_folder {
public:
    Temp_work_folder() {
        std::error_code wkl_ignored;
        std::string wkl_pattern = (fs::temp_directory_path(wkl_ignored) / "tavrik-convert-XXXXXX").string();
        if (::mkdtemp(wkl_pattern.data()) != nullptr) m_path = wkl_pattern;
    }
    ~Temp_work_folder() {
        std::error_code wkl_ignored;
        if (!m_path.empty()) fs::remove_all(m_path, wkl_ignored);
    }
    Temp_work_folder(const Temp_work_folder&) = delete;
    Temp_work_folder& operator=(const Temp_work_folder&) = delete;

    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

// A file URL of a local path; bytes other than unreserved ones and "/" are percent-encoded.
std::string File_url(const fs::path& lk_path) {
    static constexpr char wkl_hex[] = "0123456789ABCDEF";
    std::string wkl_url = "file://";
    for (const char wkl_char : lk_path.string()) {
        const auto wkl_byte = static_cast<unsigned char>(wkl_char);
        if ((wkl_byte >= 'A' && wkl_byte <= 'Z') || (wkl_byte >= 'a' && wkl_byte <= 'z') ||
            (wkl_byte >= '0' && wkl_byte <= '9') || wkl_byte == '/' || wkl_byte == '-' || wkl_byte == '_' ||
            wkl_byte == '.' || wkl_byte == '~') {
            wkl_url += wkl_char;
        } else {
            wkl_url += '%';
            wkl_url += wkl_hex[wkl_byte >> 4];
            wkl_url += wkl_hex[wkl_byte & 0x0F];
        }
    }
    return wkl_url;
}

// Has LibreOffice turn the document into a package of lk_format ("docx", "xlsx") in lk_folder; answers
// the package, or nothing after telling the user why.
std::optional<fs::path> Convert_with_office(const fs::path& lk_source, const std::string& lk_name_document,
                                            const char* lk_format, const Converter_options& lk_options,
                                            const fs::path& lk_folder) {
    const std::optional<fs::path> wkl_office = Find_office(lk_options);
    if (!wkl_office) {
        Tell_user(
            Quoted(lk_name_document) +
            " は .docx / .xlsx 以外の形式（.doc、.xls など）です。この形式の変換には LibreOffice "
            "が必要ですが、見つかりません。LibreOffice をインストールしてから実行し直すか、.docx / .xlsx "
            "で保存し直してください。処理を中止しました。");
        return std::nullopt;
    }
    const fs::path wkl_out = lk_folder / "out";
    std::error_code wkl_ignored;
    fs::create_directories(wkl_out, wkl_ignored);
    // A profile of its own: a LibreOffice already open on the desktop would otherwise take the job
    // and return before the file exists.
    const std::string wkl_profile = "-env:UserInstallation=" + File_url(lk_folder / "profile");
    std::string wkl_source = lk_source.string();
    if (wkl_source.starts_with('-')) wkl_source.insert(0, "./");
    const bool wkl_sw_ran =
        Run_and_wait(*wkl_office, {wkl_profile, "--headless", "--norestore", "--convert-to", lk_format,
                                   "--outdir", wkl_out.string(), wkl_source});
    std::optional<fs::path> wkl_package;
    for (const fs::directory_entry& wkl_entry : fs::directory_iterator(wkl_out, wkl_ignored)) {
        if (wkl_entry.is_regular_file(wkl_ignored)) wkl_package = wkl_entry.path();
    }
    if (!wkl_sw_ran || !wkl_package) {
        Tell_user(Quoted(lk_name_document) + " を LibreOffice で変換できませんでした。" +
                  std::string(kText_stop));
        return std::nullopt;
    }
    return wkl_package;
}

// ---- the conversion --------------------------------------------------------------------------------

bool Ends_with_ignoring_case(std::string_view lk_text, std::string_view lk_suffix) {
    if (lk_text.size() < lk_suffix.size()) return false;
    const std::string_view wkl_tail = lk_text.substr(lk_text.size() - lk_suffix.size());
    for (std::size_t wkl_i = 0; wkl_i < lk_suffix.size(); ++wkl_i) {
        char wkl_byte = wkl_tail[wkl_i];
        if (wkl_byte >= 'A' && wkl_byte <= 'Z') wkl_byte = static_cast<char>(wkl_byte - 'A' + 'a');
        if (wkl_byte != lk_suffix[wkl_i]) return false;
    }
    return true;
}

bool Is_package_name(std::string_view lk_name, bool lk_sw_word) {
    static constexpr std::string_view wkl_word[] = {".docx", ".docm", ".dotx", ".dotm"};
    static constexpr std::string_view wkl_excel[] = {".xlsx", ".xlsm", ".xltx", ".xltm"};
    for (const std::string_view wkl_suffix : lk_sw_word ? wkl_word : wkl_excel) {
        if (Ends_with_ignoring_case(lk_name, wkl_suffix)) return true;
    }
    return false;
}

struct Name_file_lines {
    std::string m_folder;
    std::string m_name;
    std::string m_no_process;  // the digits as written
};

std::optional<Name_file_lines> Read_name_file() {
    if (Get_platform().m_p_files->Kind_file(kName_file_name_file) != kFile_regular) return std::nullopt;
    FileS0_Class wkl_file;
    wkl_file.Open(kOpen_input, kName_file_name_file, Report_site("Convert_document"), 0);
    std::vector<std::string> wkl_lines;
    int wkl_no_line = 0;
    while (const std::string* wkl_p_line = wkl_file.Getline(wkl_no_line)) {
        if (wkl_lines.size() < 3) wkl_lines.push_back(*wkl_p_line);
    }
    wkl_file.Close();
    if (wkl_lines.size() < 3 || wkl_lines[1].empty() || wkl_lines[2].empty()) return std::nullopt;
    for (const char wkl_byte : wkl_lines[2]) {
        if (wkl_byte < '0' || wkl_byte > '9') return std::nullopt;
    }
    return Name_file_lines{wkl_lines[0], wkl_lines[1], wkl_lines[2]};
}

bool Write_working_file(const std::string& lk_name_file, const std::string& lk_bytes) {
    std::ofstream wkl_out(Native_path(lk_name_file), std::ios::binary | std::ios::trunc);
    wkl_out.write(lk_bytes.data(), static_cast<std::streamsize>(lk_bytes.size()));
    wkl_out.close();
    return static_cast<bool>(wkl_out);
}

// The texts of the document lk_name_document (one for a Word document, one per sheet of a workbook, at
// most kLimit_sheet; lk_out_cnt_sheet_all counts every sheet); other formats go through LibreOffice. A
// document that cannot be read gets its message and answers false.
bool Read_document_texts(const std::string& lk_name_document, bool lk_sw_word,
                         const Converter_options& lk_options, std::vector<std::u16string>& lk_out_texts,
                         int& lk_out_cnt_sheet_all) {
    const fs::path wkl_source = Native_path(lk_name_document);
    // Holds the package LibreOffice makes until its text has been read.
    std::optional<Temp_work_folder> wkl_folder;
    fs::path wkl_package_path = wkl_source;
    if (!Is_package_name(lk_name_document, lk_sw_word)) {
        wkl_folder.emplace();
        if (wkl_folder->Path().empty()) {
            Tell_user(
                Quoted(lk_name_document) +
                " を変換する作業フォルダを作れません。一時フォルダ（TMPDIR）に書き込めるか確かめてください。"
                "処理を中止しました。");
            return false;
        }
        const std::optional<fs::path> wkl_converted = Convert_with_office(
            wkl_source, lk_name_document, lk_sw_word ? "docx" : "xlsx", lk_options, wkl_folder->Path());
        if (!wkl_converted) return false;
        wkl_package_path = *wkl_converted;
    }

    // Everything is read before anything is written, so a damaged part leaves no half of a document.
    std::string wkl_reason;
    Zip_package wkl_package;
    const bool wkl_sw_read =
        wkl_package.Open(wkl_package_path, wkl_reason) &&
        (lk_sw_word ? Extract_word(wkl_package, lk_out_texts, wkl_reason)
                    : Extract_excel(wkl_package, lk_out_texts, wkl_reason, lk_out_cnt_sheet_all));
    if (!wkl_sw_read && !wkl_package.Text_refused().empty()) {
        Tell_user(Quoted(lk_name_document) + " を読み取れません。" + wkl_package.Text_refused() +
                  std::string(kText_stop));
        return false;
    }
    if (!wkl_sw_read) {
        Tell_user(Quoted(lk_name_document) + " を読み取れません。ファイルが壊れているか、" +
                  (lk_sw_word ? "Word 文書" : "Excel ブック") + "の形式ではありません。" +
                  std::string(kText_stop) + "\n (" + wkl_reason + ")");
        return false;
    }
    return true;
}

}  // namespace

bool Convert_document(Parsed_command::Kind lk_1_kind, const Converter_options& lk_2_options) {
    if (lk_1_kind != Parsed_command::kConvert_word && lk_1_kind != Parsed_command::kConvert_excel)
        return false;
    const bool wkl_sw_word = lk_1_kind == Parsed_command::kConvert_word;

    const std::optional<Name_file_lines> wkl_lines = Read_name_file();
    if (!wkl_lines) {
        Tell_user(
            std::string(kName_file_name_file) +
            " がないか、内容（フォルダ、ファイル名、処理番号）が正しくありません。文書を変換できません。" +
            std::string(kText_stop));
        return false;
    }
    const std::string wkl_name_document = wkl_lines->m_folder + wkl_lines->m_name;
    if (Get_platform().m_p_files->Kind_file(wkl_name_document) != kFile_regular) {
        Tell_user(Quoted(wkl_name_document) + " が見つかりません。" + std::string(kText_stop));
        return false;
    }

    std::vector<std::u16string> wkl_texts;
    int wkl_cnt_sheet_all = 0;
    if (!Read_document_texts(wkl_name_document, wkl_sw_word, lk_2_options, wkl_texts, wkl_cnt_sheet_all)) {
        return false;
    }
    const bool wkl_sw_text =
        std::any_of(wkl_texts.begin(), wkl_texts.end(), [](const std::u16string& lk_text) {
            return lk_text.find_first_not_of(u"\t\r\n ") != std::u16string::npos;
        });
    if (!wkl_sw_text) {
        Tell_user(Quoted(wkl_name_document) + " には読み取れる文字がありません" +
                  (wkl_sw_word ? "。" : "（文字の入ったシートがありません）。") + std::string(kText_stop));
        return false;
    }
    if (wkl_cnt_sheet_all > kLimit_sheet) {
        Tell_user(Quoted(wkl_name_document) + " のシートが " + std::to_string(wkl_cnt_sheet_all) +
                  " あります。" + "読み込むのは先頭の " + std::to_string(kLimit_sheet) + " シートだけです。");
    }

    std::error_code wkl_error;
    fs::create_directories(Native_path(kName_folder_from_tool), wkl_error);
    // The working file must carry ".do" or ".xl": the next run deletes only files of that shape.
    std::string wkl_stem = std::string(kName_folder_from_tool) + "/" + wkl_lines->m_name;
    const std::string_view wkl_mark = wkl_sw_word ? ".do" : ".xl";
    if (wkl_lines->m_name.find(wkl_mark) == std::string::npos) wkl_stem += wkl_sw_word ? ".doc" : ".xls";
    wkl_stem += "_" + wkl_lines->m_no_process;
    for (std::size_t wkl_i = 0; wkl_i < wkl_texts.size(); ++wkl_i) {
        const std::string wkl_name_working =
            wkl_stem + (wkl_sw_word ? std::string() : std::to_string(wkl_i + 1)) + ".txt";
        if (!Write_working_file(wkl_name_working,
                                Encode_working_text(wkl_texts[wkl_i], lk_2_options.m_code_char_input))) {
            Tell_user("作業ファイル " + Quoted(wkl_name_working) + " を書き込めません。ディスクの空きと " +
                      std::string(kName_folder_from_tool) + " の書き込み権限を確かめてください。" +
                      Quoted(wkl_name_document) + " は読み込まれず、処理を中止しました。");
            return false;
        }
        Log_entry(kMarker_file, "Convert_document")
            << " 作業ファイルを作成しました : "_sj << wkl_name_working;
    }
    return true;
}

bool Extract_document_texts(const std::string& lk_1_name_document, bool lk_2_sw_word,
                            const Converter_options& lk_3_options, std::vector<std::u16string>& lk_4_texts) {
    if (Get_platform().m_p_files->Kind_file(lk_1_name_document) != kFile_regular) {
        Tell_user(Quoted(lk_1_name_document) + " が見つかりません。");
        return false;
    }
    int wkl_cnt_sheet_all = 0;
    return Read_document_texts(lk_1_name_document, lk_2_sw_word, lk_3_options, lk_4_texts, wkl_cnt_sheet_all);
}

Launcher::Converter Make_document_converter(Converter_options lk_options) {
    return [wkl_options = std::move(lk_options)](Parsed_command::Kind lk_1_kind) {
        return Convert_document(lk_1_kind, wkl_options);
    };
}

}  // namespace tavrik
