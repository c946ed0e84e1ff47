/*
 * Reads the tab-separated result lists through a read-only memory mapping and checks them line by
 * line. The constructor maps the whole file. Next_line moves m_pos through the mapped bytes,
 * counts lines for messages, and refuses a last line with no line end or a byte pair the code page
 * cannot map. Read_frame must come first on a fresh file: it consumes the four frame lines and
 * keeps the count, layout number, extra text and headings. Fail builds each error from the file
 * name and current line; the free helpers split, trim, parse and decode cells for the workbook
 * writer.
 */
#include "report/list_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/code_page.h"
#include "platform/file_system.h"

namespace tavrik {
namespace {

// A trail byte is 0x40-0x7E or 0x80-0xFC, so 0x7F and 0xFD-0xFF after a lead byte make the pair
// invalid.
bool Is_trail_byte(unsigned char lk_byte) {
    return (lk_byte >= 0x40 && lk_byte <= 0x7E) || (lk_byte >= 0x80 && lk_byte <= 0xFC);
}

// The offset of the first byte that is not Shift-JIS, or npos. Every single byte is a character of the
// code page as Windows maps it (0x80, 0xA0 and 0xFD-0xFF too), so only a pair can be wrong.
std::size_t Find_invalid_932(std::string_view lk_text) {
    for (std::size_t wkl_i = 0; wkl_i < lk_text.size(); ++wkl_i) {
        const auto wkl_byte = static_cast<unsigned char>(lk_text[wkl_i]);
        // Bytes below 0x80 are accepted without looking at the next byte.
        if (wkl_byte < 0x80) continue;
        if (Is_lead_byte_932(wkl_byte)) {
            // A lead byte that is the last byte of the line has no trail byte, so its own offset
            // is reported.
            if (wkl_i + 1 >= lk_text.size()) return wkl_i;
            const auto wkl_trail = static_cast<unsigned char>(lk_text[wkl_i + 1]);
            // U+30FB stands for a pair the code page cannot map; 81 45 is that character itself.
            if (!Is_trail_byte(wkl_trail) || (Decode_pair_932(wkl_byte, wkl_trail) == u'\u30FB' &&
                                              !(wkl_byte == 0x81 && wkl_trail == 0x45)))
                return wkl_i;
            // Steps over the trail byte so it is not examined again as a possible lead byte.
            ++wkl_i;
        }
    }
    return std::string_view::npos;
}

}  // namespace

// Trims only the space character; tabs stay, and an all-space text comes back empty.
std::string_view Trim_blanks(std::string_view lk_text) {
    while (!lk_text.empty() && lk_text.front() == ' ') lk_text.remove_prefix(1);
    while (!lk_text.empty() && lk_text.back() == ' ') lk_text.remove_suffix(1);
    return lk_text;
}

// After trimming, from_chars takes an optional '-' and decimal digits only; a '+', a fraction,
// thousands separators, trailing text or a value outside long long give none. Example: "   12 "
// gives 12, "1,234" gives none.
std::optional<long long> Parse_integer(std::string_view lk_text) {
    lk_text = Trim_blanks(lk_text);
    if (lk_text.empty()) return std::nullopt;
    long long wkl_value = 0;
    const auto [wkl_end, wkl_ec] =
        std::from_chars(lk_text.data(), lk_text.data() + lk_text.size(), wkl_value);
    if (wkl_ec != std::errc() || wkl_end != lk_text.data() + lk_text.size()) return std::nullopt;
    return wkl_value;
}

// Clears lk_cells first, and every cell is a view into lk_line, which must outlive them. Example:
// "a\tb\t" gives {"a","b"}, "a\t\tb" gives {"a","","b"}, an empty line gives no cells.
void Split_cells(std::string_view lk_line, std::vector<std::string_view>& lk_cells) {
    lk_cells.clear();
    std::size_t wkl_start = 0;
    while (wkl_start < lk_line.size()) {
        const std::size_t wkl_tab = lk_line.find('\t', wkl_start);
        if (wkl_tab == std::string_view::npos) {
            lk_cells.push_back(lk_line.substr(wkl_start));
            return;
        }
        lk_cells.push_back(lk_line.substr(wkl_start, wkl_tab - wkl_start));
        wkl_start = wkl_tab + 1;
    }
}

// The bytes between quotes are copied unchanged, so the result is still code page 932. Example:
// ="a"&CHAR(10)&"b" gives "a\nb"; a cell ending right after an '&', or holding anything but a
// quoted part or CHAR(10) between joins, gives none.
std::optional<std::string> Decode_formula(std::string_view lk_cell) {
    if (lk_cell.size() < 3 || lk_cell[0] != '=' || lk_cell[1] != '"') return std::nullopt;
    std::string wkl_text;
    std::size_t wkl_i = 1;
    const auto Skip_blanks = [&] {
        while (wkl_i < lk_cell.size() && lk_cell[wkl_i] == ' ') ++wkl_i;
    };
    const auto Starts_here = [&](std::string_view lk_token) {
        // Only the cell's letters are upper-cased, so the token passed in must be written in
        // capitals.
        if (lk_cell.size() - wkl_i < lk_token.size()) return false;
        for (std::size_t wkl_k = 0; wkl_k < lk_token.size(); ++wkl_k) {
            char wkl_c = lk_cell[wkl_i + wkl_k];
            if (wkl_c >= 'a' && wkl_c <= 'z') wkl_c = static_cast<char>(wkl_c - 'a' + 'A');
            if (wkl_c != lk_token[wkl_k]) return false;
        }
        return true;
    };
    while (true) {
        Skip_blanks();
        if (wkl_i >= lk_cell.size()) return std::nullopt;
        if (lk_cell[wkl_i] == '"') {
            // The texts are written without doubling their quotes: a quote ends the part only where a join
            // or the end of the cell follows. Lead bytes are skipped with their trail byte.
            std::size_t wkl_j = wkl_i + 1;
            while (true) {
                // No quote followed by a join or the end of the cell: the cell is no such formula.
                if (wkl_j >= lk_cell.size()) return std::nullopt;
                const auto wkl_byte = static_cast<unsigned char>(lk_cell[wkl_j]);
                if (Is_lead_byte_932(wkl_byte)) {
                    // Steps over the whole pair so its trail byte is never examined on its own.
                    wkl_j += 2;
                    continue;
                }
                if (wkl_byte == '"') {
                    std::size_t wkl_k = wkl_j + 1;
                    while (wkl_k < lk_cell.size() && lk_cell[wkl_k] == ' ') ++wkl_k;
                    // A quote followed, after blanks, by '&' or by the end closes the part; any
                    // other quote stays in the text. Example: ="say "hi"" gives say "hi".
                    if (wkl_k == lk_cell.size() || lk_cell[wkl_k] == '&') break;
                }
                ++wkl_j;
            }
            wkl_text.append(lk_cell.substr(wkl_i + 1, wkl_j - wkl_i - 1));
            // Resumes just past the closing quote.
            wkl_i = wkl_j + 1;
        } else if (Starts_here("CHAR(10)")) {
            wkl_text += '\n';
            wkl_i += 8;
        } else {
            return std::nullopt;
        }
        Skip_blanks();
        // The end of the cell right after a part or CHAR(10) completes the formula.
        if (wkl_i == lk_cell.size()) return wkl_text;
        if (lk_cell[wkl_i] != '&') return std::nullopt;
        ++wkl_i;
    }
}

// Each failure throws List_error with a UTF-8 message. An empty file is not mapped and leaves
// m_p_data null, so Next_line reports the end at once.
List_file::List_file(const std::string& lk_name) : m_name(lk_name) {
    const std::filesystem::path wkl_path = Native_path(lk_name);
    const int wkl_fd = ::open(wkl_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (wkl_fd < 0) {
        if (errno == ENOENT) throw List_error(Cp932_to_utf8(lk_name) + " is not in this folder");
        throw List_error(Cp932_to_utf8(lk_name) + " cannot be read: " + std::strerror(errno));
    }
    struct stat wkl_stat {};
    // Only regular files go on to be sized and mapped; anything else is refused as "not a file".
    if (::fstat(wkl_fd, &wkl_stat) != 0 || !S_ISREG(wkl_stat.st_mode)) {
        ::close(wkl_fd);
        throw List_error(Cp932_to_utf8(lk_name) + " is not a file");
    }
    // mmap refuses a length of zero, so the size decides whether to map at all.
    m_size = static_cast<std::size_t>(wkl_stat.st_size);
    if (m_size > 0) {
        void* wkl_p = ::mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE, wkl_fd, 0);
        if (wkl_p == MAP_FAILED) {
            ::close(wkl_fd);
            throw List_error(Cp932_to_utf8(lk_name) + " cannot be read: " + std::strerror(errno));
        }
        ::madvise(wkl_p, m_size, MADV_SEQUENTIAL);
        m_p_data = static_cast<const char*>(wkl_p);
    }
    ::close(wkl_fd);
}

List_file::~List_file() {
    // An empty file was never mapped, leaving m_p_data null and nothing to unmap.
    if (m_p_data != nullptr) ::munmap(const_cast<char*>(m_p_data), m_size);
}

void List_file::Fail(const std::string& lk_what_utf8) const {
    std::string wkl_text = Cp932_to_utf8(m_name);
    // m_no_line is 0 before the first line is read, and then no line is named.
    if (m_no_line > 0) wkl_text += ", line " + std::to_string(m_no_line);
    throw List_error(wkl_text + ": " + lk_what_utf8);
}

bool List_file::Next_line(std::string_view& lk_line) {
    // At the end m_no_line is not advanced, so a later Fail still names the last line read.
    if (m_pos >= m_size) return false;
    const std::string_view wkl_rest(m_p_data + m_pos, m_size - m_pos);
    const std::size_t wkl_end = wkl_rest.find('\n');
    // Counted before the checks so that Fail names the line that is wrong.
    ++m_no_line;
    if (wkl_end == std::string_view::npos) {
        // Fail throws, so the partial line is never given out and m_pos stays put.
        Fail("the file ends in the middle of this row (it was cut short); write the lists again with a run");
    }
    // The view points into the mapping and stays valid until the List_file is destroyed.
    lk_line = wkl_rest.substr(0, wkl_end);
    // Drops the CR of a CR LF; a bare LF also ends a line.
    if (!lk_line.empty() && lk_line.back() == '\r') lk_line.remove_suffix(1);
    // Moves past the LF, so the next call starts at the following line.
    m_pos += wkl_end + 1;
    const std::size_t wkl_bad = Find_invalid_932(lk_line);
    if (wkl_bad != std::string_view::npos) {
        // The offset is reported from 1 for the reader.
        Fail("byte " + std::to_string(wkl_bad + 1) +
             " of the line is not Shift-JIS; the lists must stay as Tavrik wrote them (Shift-JIS, CR LF)");
    }
    return true;
}

// Counts every LF of the mapping, including lines already read, and does not move m_pos; on an
// empty file both pointers are null and the count is 0.
std::size_t List_file::Cnt_lines() const {
    return static_cast<std::size_t>(std::count(m_p_data, m_p_data + m_size, '\n'));
}

void List_file::Read_frame() {
    std::string_view wkl_line;
    // Every frame line is required; a file that ends earlier fails naming the line it lacked.
    const auto Need_line = [&](const char* lk_what) {
        if (!Next_line(wkl_line)) {
            Fail(std::string("the list ends before its ") + lk_what + "; it is empty or cut short");
        }
    };
    // The title line is read but its contents are not checked.
    Need_line("title line");
    Need_line("count line");
    static const std::string wkl_count_mark = "   要素数 : "_sj;
    // The mark may follow other text on the line; the count is whatever comes after it.
    const std::size_t wkl_mark = wkl_line.find(wkl_count_mark);
    if (wkl_mark == std::string_view::npos) {
        Fail("this is not the count line of a result list (is the file Shift-JIS, as Tavrik writes it?)");
    }
    // Drops thousands separators: "1,234" becomes "1234".
    std::string wkl_digits;
    for (const char wkl_c : wkl_line.substr(wkl_mark + wkl_count_mark.size())) {
        if (wkl_c != ',') wkl_digits += wkl_c;
    }
    // A count that does not parse becomes -1, which no number of rows read can equal, so the later
    // count checks refuse the list.
    m_cnt_element = static_cast<int>(Parse_integer(wkl_digits).value_or(-1));

    Need_line("\"Print no\" line");
    constexpr std::string_view kPrint_no = "Print no : \t";
    if (!wkl_line.starts_with(kPrint_no)) Fail("this is not the \"Print no : \" line of a result list");
    std::vector<std::string_view> wkl_cells;
    Split_cells(wkl_line.substr(kPrint_no.size()), wkl_cells);
    // Only the first cell after the mark is the layout number; a missing or non-numeric cell gives
    // 0, which the range check refuses.
    m_no_function = wkl_cells.empty() ? 0 : static_cast<int>(Parse_integer(wkl_cells[0]).value_or(0));
    if (m_no_function < 2 || m_no_function > 4)
        Fail("the layout number after \"Print no : \" is not 2, 3 or 4");
    // The second cell is kept untrimmed; on the history list it carries the output name.
    if (wkl_cells.size() > 1) m_text_extra = std::string(wkl_cells[1]);

    Need_line("heading row");
    Split_cells(wkl_line, wkl_cells);
    // NO must head the first cell once trimmed; it is not stored, so Headings() holds only the
    // columns after it.
    if (wkl_cells.empty() || Trim_blanks(wkl_cells[0]) != "NO")
        Fail("this is not the heading row of a result list");
    // Cleared so that reading the frame again does not append to the old headings.
    m_headings.clear();
    for (std::size_t wkl_i = 1; wkl_i < wkl_cells.size(); ++wkl_i)
        m_headings.emplace_back(Trim_blanks(wkl_cells[wkl_i]));
}

}  // namespace tavrik
