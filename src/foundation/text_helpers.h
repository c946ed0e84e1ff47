// Text and number helpers shared by the whole program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

// The local date and time, "yyyy/MM/dd HH:mm:ss" (19 characters).
std::string Get_date_time();

// The number as "%d" writes it, with "," between groups of three digits: 1234567 -> "1,234,567".
std::string Format_comma(unsigned int value);

// Appends the number in decimal as a stream writes it, right-aligned in lk_width places (no padding when
// it is as wide or wider): the lists write millions of them, each without a stream insertion.
void Append_number(std::string& lk_out, long long lk_value, int lk_width = 0);

// Replaces every occurrence of search from the left, going on after each replacement (so a replacement
// that holds the search text is not replaced again). An empty search text changes nothing.
std::u16string Replace_all(std::u16string_view text, std::u16string_view search, std::u16string_view replacement);
void Replace_all_in_place(std::u16string& text, std::u16string_view search, std::u16string_view replacement);

// The pieces between delimiters; nothing after a final delimiter, no pieces for an empty text.
std::vector<std::string> Split(std::string_view text, char delimiter);

// One character as code page 932 bytes, zero-terminated in buffer (at most 2 bytes). With mode 1 the
// control characters 7 to 13 become the escapes "\a" "\b" "\t" "\n" "\v" "\f" "\r".
void Wchar_to_mb(int mode, char16_t unit, char buffer[3]);

// Code page 932 text <-> UTF-16.
std::u16string To_wide(std::string_view text);
std::string To_narrow(std::u16string_view text);

}  // namespace tavrik
