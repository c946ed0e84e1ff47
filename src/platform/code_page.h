// Text encodings at the edges of the program: code page 932 (Shift-JIS as Windows maps it), UTF-16 and
// UTF-8. Narrow text inside Tavrik is always code page 932 bytes; wide text is UTF-16 code units.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavrik {

// The code page's replacement character for byte sequences it cannot map (katakana middle dot).
inline constexpr char16_t kCp932_replacement = u'\u30FB';
// Marks a UTF-16 unit that code page 932 cannot hold in the encode table.
inline constexpr std::uint16_t kCp932_unmapped = 0xFFFF;

// Lookup tables for code page 932, built once from ICU's windows-31j converter and corrected to the
// bytes Windows itself maps differently (0x80, 0xA0, 0xFD to 0xFF).
struct Cp932_tables {
    bool m_is_lead[256];            // 0x81-0x9F and 0xE0-0xFC
    char16_t m_single[256];         // single bytes; lead bytes hold the replacement character
    char16_t m_pair[64][256];       // [lead index][trail byte], see Index_lead
    std::uint16_t m_encode[65536];  // UTF-16 unit -> byte or (lead << 8 | trail), kCp932_unmapped if none

    static constexpr int Index_lead(unsigned char lead) { return lead < 0xE0 ? lead - 0x81 : lead - 0xE0 + 31; }
};

// The process-wide tables; built on first use, thread-safe.
const Cp932_tables& Get_cp932_tables();

inline bool Is_lead_byte_932(unsigned char byte) { return Get_cp932_tables().m_is_lead[byte]; }

// One character from one byte (not a lead byte) or a lead byte with any following byte.
inline char16_t Decode_single_932(unsigned char byte) { return Get_cp932_tables().m_single[byte]; }
inline char16_t Decode_pair_932(unsigned char lead, unsigned char trail) {
    return Get_cp932_tables().m_pair[Cp932_tables::Index_lead(lead)][trail];
}

// Code page 932 -> UTF-16. A lead byte always takes the next byte; a lead byte at the very end gives
// the replacement character.
std::u16string Cp932_to_utf16(std::string_view bytes);

// UTF-16 -> code page 932; a character the code page cannot hold becomes "?" (a surrogate pair once).
std::string Utf16_to_cp932(std::u16string_view text);

// UTF-16 -> code page 932, or nothing when some character cannot be held (file names must not change).
std::optional<std::string> Utf16_to_cp932_exact(std::u16string_view text);

// Appends one UTF-16 unit as code page 932 bytes ("?" when it cannot be held).
void Append_cp932(std::string& out, char16_t unit);
// Appends a text as Utf16_to_cp932 gives it.
void Append_cp932(std::string& out, std::u16string_view text);

// UTF-16 -> UTF-8. A surrogate pair becomes one four-byte sequence; an unpaired surrogate, which UTF-8
// cannot carry, becomes U+FFFD.
std::string Utf16_to_utf8(std::u16string_view text);

// Strict UTF-8 decoding of a complete text: overlong forms, encoded surrogates, values above U+10FFFF,
// stray continuation bytes and truncated sequences end the text there. Supplementary characters become
// surrogate pairs. Answers the decoded prefix.
std::u16string Utf8_to_utf16(std::string_view text);

// Result of decoding a piece of a UTF-8 stream.
struct Utf8_chunk_result {
    std::size_t m_bytes_used;  // bytes decoded completely
    std::size_t m_units_out;   // UTF-16 units written
    bool m_invalid;            // an invalid sequence starts at m_bytes_used: the text ends there
};

// Decodes as much of [in, in + size) as forms complete characters into out (room for 2 * size units).
// A sequence cut off by the end of the piece is left unused (not invalid) so the caller can join it
// with the next piece; at the real end of the text such a remainder is a truncated sequence.
Utf8_chunk_result Decode_utf8_chunk(const unsigned char* in, std::size_t size, char16_t* out);

// Narrow conversions through UTF-16, for names and messages crossing the edge of the program.
std::string Cp932_to_utf8(std::string_view bytes);
std::string Utf8_to_cp932(std::string_view utf8);
std::optional<std::string> Utf8_to_cp932_exact(std::string_view utf8);

// A UTF-8 source literal as code page 932 bytes: " 読み込み　データ : "_sj.
inline std::string operator""_sj(const char* text, std::size_t size) {
    return Utf8_to_cp932(std::string_view(text, size));
}

}  // namespace tavrik
