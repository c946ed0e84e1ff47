/*
 * Small text utilities: a timestamp from the platform clock, grouped and padded decimal numbers,
 * UTF-16 replacement, splitting on one character, and code page 932 conversion. The functions keep
 * no state of their own.
 */
#include "foundation/text_helpers.h"

#include <charconv>

#include "platform/code_page.h"
#include "platform/platform.h"

namespace tavrik {

std::string Get_date_time() {
    const Local_time now = Get_platform().m_p_clock->Now_local();
    return Format_date(now) + " " + Format_time(now);
}

std::string Format_comma(unsigned int value) {
    // Formatted with "%d": a value above 2147483647 shows as negative, as it always has (an empty word
    // table's count minus one reads -1).
    const auto number = static_cast<int>(value);
    // Negating as long long keeps the smallest int, -2147483648, representable, so its digits come
    // out without a second sign.
    const std::string digits = std::to_string(number < 0 ? -static_cast<long long>(number) : number);
    std::string out = number < 0 ? "-" : "";
    out.reserve(digits.size() + digits.size() / 3 + 1);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that has a multiple of three digits after it: for 1234567
        // (7 digits) that is before i = 1 and i = 4, giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

void Replace_all_in_place(std::u16string& text, std::u16string_view search, std::u16string_view replacement) {
    if (search.empty()) return;
    for (std::size_t at = text.find(search); at != std::u16string::npos;
         at = text.find(search, at + replacement.size())) {
        text.replace(at, search.size(), replacement);
    }
}

std::u16string Replace_all(std::u16string_view text, std::u16string_view search, std::u16string_view replacement) {
    std::u16string out(text);
    Replace_all_in_place(out, search, replacement);
    return out;
}

std::vector<std::string> Split(std::string_view text, char delimiter) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find(delimiter, start);
        if (end == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            break;
        }
        pieces.emplace_back(text.substr(start, end - start));
        // A delimiter at the very end leaves start equal to the size, so the loop stops without an
        // empty last piece; "a,,b," gives "a", "", "b".
        start = end + 1;
    }
    return pieces;
}

void Wchar_to_mb(int mode, char16_t unit, char buffer[3]) {
    static constexpr char kEscapes[] = "abtnvfr";
    if (mode == 1 && unit >= 7 && unit <= 13) {
        buffer[0] = '\\';
        buffer[1] = kEscapes[unit - 7];
        buffer[2] = '\0';
        return;
    }
    std::string bytes;
    Append_cp932(bytes, unit);
    buffer[0] = bytes[0];
    buffer[1] = bytes.size() > 1 ? bytes[1] : '\0';
    buffer[2] = '\0';
}

std::u16string To_wide(std::string_view text) { return Cp932_to_utf16(text); }

void Append_number(std::string& lk_out, long long lk_value, int lk_width) {
    char wkl_digits[24];
    const char* const wkl_end = std::to_chars(wkl_digits, wkl_digits + sizeof(wkl_digits), lk_value).ptr;
    const auto wkl_len = static_cast<int>(wkl_end - wkl_digits);
    // The sign counts toward the width: -42 in width 5 gives "  -42".
    if (wkl_len < lk_width) lk_out.append(static_cast<std::size_t>(lk_width - wkl_len), ' ');
    lk_out.append(wkl_digits, static_cast<std::size_t>(wkl_len));
}

std::string To_narrow(std::u16string_view text) { return Utf16_to_cp932(text); }

}  // namespace tavrik
