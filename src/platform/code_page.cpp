/*
 * Converts text between code page 932, UTF-16 and UTF-8. Code page 932 goes through tables built
 * once from ICU's windows-31j converter: each single byte and each lead and trail pair is decoded,
 * each non-surrogate UTF-16 unit is encoded and kept only if it decodes back to itself, and then
 * some bytes, ASCII and the replacement character are set the Windows way. After that, every code
 * page conversion is a table lookup with no ICU call. UTF-8 is encoded and strictly decoded by
 * hand, and the decoder works in pieces so that a stream can arrive in parts.
 */
#include "platform/code_page.h"

#include <unicode/ucnv.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace tavrik {
namespace {

struct Converter_closer {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

// Decodes bytes with ICU, stopping at the first error; answers the single UTF-16 unit or nothing.
std::optional<char16_t> Decode_with(UConverter* converter, const char* bytes, int size) {
    UErrorCode status = U_ZERO_ERROR;
    UChar out[4];
    // The one converter is shared by every call in Build_tables, so its state is cleared first and
    // each byte sequence is decoded on its own.
    ucnv_reset(converter);
    const int32_t count = ucnv_toUChars(converter, out, 4, bytes, size, &status);
    // With the stop callback set in Build_tables, an unmappable or incomplete sequence sets a
    // failure status; a count other than 1 also rejects anything that decodes to two units.
    if (U_FAILURE(status) || count != 1) return std::nullopt;
    return static_cast<char16_t>(out[0]);
}

// Packs a two-byte result as lead << 8 | trail, the layout of m_encode: the bytes 0x88 0x9F give
// 0x889F. A failure, or a result longer than two bytes, gives nothing.
std::optional<std::uint16_t> Encode_with(UConverter* converter, char16_t unit) {
    UErrorCode status = U_ZERO_ERROR;
    char out[8];
    const UChar in = unit;
    ucnv_reset(converter);
    const int32_t count = ucnv_fromUChars(converter, out, 8, &in, 1, &status);
    if (U_FAILURE(status) || count < 1 || count > 2) return std::nullopt;
    const auto byte0 = static_cast<unsigned char>(out[0]);
    if (count == 1) return byte0;
    return static_cast<std::uint16_t>(byte0 << 8 | static_cast<unsigned char>(out[1]));
}

// Windows maps these single bytes where ICU's table does not: 0x80 passes through, 0xA0 and 0xFD to 0xFF
// go to the private use area.
constexpr struct {
    unsigned char m_byte;
    char16_t m_unit;
} kWindows_singles[] = {
    {0x80, u'\u0080'}, {0xA0, u'\uF8F0'}, {0xFD, u'\uF8F1'}, {0xFE, u'\uF8F2'}, {0xFF, u'\uF8F3'}};

void Build_tables(Cp932_tables& tables) {
    UErrorCode status = U_ZERO_ERROR;
    // No table can be built without this converter, so the process ends with status 2 at once;
    // _Exit runs no destructors or exit handlers.
    std::unique_ptr<UConverter, Converter_closer> converter(ucnv_open("windows-31j", &status));
    if (U_FAILURE(status)) {
        std::fprintf(stderr, "tavrik: ICU has no windows-31j converter (%s); reinstall ICU (scripts/setup)\n",
                     u_errorName(status));
        std::_Exit(2);
    }
    // Stop callbacks and no fallbacks make ICU fail instead of substituting, so Decode_with and
    // Encode_with only see exact mappings.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFallback(converter.get(), false);

    for (int byte = 0; byte < 256; ++byte) {
        // Lead bytes are set by rule, not asked of ICU, so a lead byte's m_single entry keeps the
        // replacement character.
        tables.m_is_lead[byte] = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        tables.m_single[byte] = kCp932_replacement;
        if (tables.m_is_lead[byte]) continue;
        const char in = static_cast<char>(byte);
        tables.m_single[byte] = Decode_with(converter.get(), &in, 1).value_or(kCp932_replacement);
    }
    for (int lead = 0; lead < 256; ++lead) {
        if (!tables.m_is_lead[lead]) continue;
        for (int trail = 0; trail < 256; ++trail) {
            const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            // Index_lead puts 0x81-0x9F at rows 0-30 and 0xE0-0xFC at rows 31-59, so 60 of the 64
            // rows are used; a trail byte ICU rejects gets the replacement character.
            tables.m_pair[Cp932_tables::Index_lead(static_cast<unsigned char>(lead))][trail] =
                Decode_with(converter.get(), in, 2).value_or(kCp932_replacement);
        }
    }

    // This pass reads m_single and m_pair for its round-trip check, so it must run after both
    // decode tables are filled. Surrogate units stay unmapped and later become "?".
    for (int unit = 0; unit < 65536; ++unit) {
        tables.m_encode[unit] = kCp932_unmapped;
        if (unit >= 0xD800 && unit <= 0xDFFF) continue;
        const auto bytes = Encode_with(converter.get(), static_cast<char16_t>(unit));
        if (!bytes) continue;
        // Keep round trips only: ICU's table carries one-way mappings (private-use variants) that
        // Windows does not make.
        const char16_t back = *bytes > 0xFF ? tables.m_pair[Cp932_tables::Index_lead(*bytes >> 8)][*bytes & 0xFF]
                                            : tables.m_single[*bytes];
        if (back == unit) tables.m_encode[unit] = *bytes;
    }
    // This runs after the encode pass, so the Windows mappings replace ICU's; m_single still holds
    // ICU's unit for the byte at this point.
    for (const auto& single : kWindows_singles) {
        // Drop whatever ICU maps onto or from these bytes, then map them the Windows way.
        const char16_t icu_unit = tables.m_single[single.m_byte];
        // The encode entry is dropped only if it still points at this byte, so a unit that another
        // byte encodes to keeps that byte.
        if (icu_unit != kCp932_replacement && tables.m_encode[icu_unit] == single.m_byte)
            tables.m_encode[icu_unit] = kCp932_unmapped;
        tables.m_single[single.m_byte] = single.m_unit;
        tables.m_encode[single.m_unit] = single.m_byte;
    }
    // Windows keeps every ASCII byte as it is; ICU's table swaps the controls 0x1A, 0x1C and 0x7F.
    for (char16_t ascii = 0; ascii < 0x80; ++ascii) {
        tables.m_single[ascii] = ascii;
        tables.m_encode[ascii] = ascii;
    }
    // The replacement character itself must encode back to its own bytes, not to "?".
    tables.m_encode[kCp932_replacement] = 0x8145;
}

}  // namespace

// Initialising a function-local static runs once even when threads call at the same time; the
// tables, about 160 KB, live on the heap until the process ends.
const Cp932_tables& Get_cp932_tables() {
    static const std::unique_ptr<Cp932_tables> tables = [] {
        auto built = std::make_unique<Cp932_tables>();
        Build_tables(*built);
        return built;
    }();
    return *tables;
}

std::u16string Cp932_to_utf16(std::string_view bytes) {
    const Cp932_tables& tables = Get_cp932_tables();
    std::u16string out;
    // Each input byte gives at most one unit, so the output never grows past this reserve.
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (!tables.m_is_lead[byte]) {
            out.push_back(tables.m_single[byte]);
        } else if (i + 1 < bytes.size()) {
            // A lead byte takes the byte after it whatever that byte is, so a lead followed by an
            // ASCII byte reads as one pair, not two characters.
            out.push_back(tables.m_pair[Cp932_tables::Index_lead(byte)][static_cast<unsigned char>(bytes[++i])]);
        } else {
            out.push_back(kCp932_replacement);
        }
    }
    return out;
}

namespace {

bool Is_high_surrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool Is_low_surrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Appends the code page bytes of text; answers false at the first character it cannot hold when exact.
bool Append_text_cp932(std::string& out, std::u16string_view text, bool exact) {
    const Cp932_tables& tables = Get_cp932_tables();
    // Every unit encodes to at most two bytes, so this reserve is the worst case.
    out.reserve(out.size() + text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint16_t code = tables.m_encode[text[i]];
        if (code == kCp932_unmapped) {
            if (exact) return false;
            // A valid surrogate pair is skipped as one character and gives a single "?"; a lone
            // surrogate also gives one.
            if (Is_high_surrogate(text[i]) && i + 1 < text.size() && Is_low_surrogate(text[i + 1])) ++i;
            out.push_back('?');
        } else if (code > 0xFF) {
            out.push_back(static_cast<char>(code >> 8));
            out.push_back(static_cast<char>(code & 0xFF));
        } else {
            out.push_back(static_cast<char>(code));
        }
    }
    return true;
}

}  // namespace

void Append_cp932(std::string& out, char16_t unit) { Append_text_cp932(out, std::u16string_view(&unit, 1), false); }

void Append_cp932(std::string& out, std::u16string_view text) { Append_text_cp932(out, text, false); }

std::string Utf16_to_cp932(std::u16string_view text) {
    std::string out;
    Append_text_cp932(out, text, false);
    return out;
}

std::optional<std::string> Utf16_to_cp932_exact(std::u16string_view text) {
    std::string out;
    // The exact form stops at the first unit it cannot map and drops the bytes already appended.
    if (!Append_text_cp932(out, text, true)) return std::nullopt;
    return out;
}

std::string Utf16_to_utf8(std::u16string_view text) {
    std::string out;
    // A BMP unit needs at most three bytes and a pair of two units needs four, so three bytes per
    // unit is an upper bound.
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        if (Is_high_surrogate(text[i]) && i + 1 < text.size() && Is_low_surrogate(text[i + 1])) {
            // For the pair D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | code >> 6));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | code >> 12));
            out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | code >> 18));
            out.push_back(static_cast<char>(0x80 | (code >> 12 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return out;
}

Utf8_chunk_result Decode_utf8_chunk(const unsigned char* in, std::size_t size, char16_t* out) {
    std::size_t i = 0;
    std::size_t units = 0;
    while (i < size) {
        // ASCII runs dominate most text: copy them without the general checks.
        while (i < size && in[i] < 0x80) out[units++] = in[i++];
        if (i >= size) break;
        const unsigned char lead = in[i];
        std::size_t length;
        char32_t code;
        unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
        // Lead bytes 0xC0 and 0xC1 can only begin overlong forms, 0xF5 and above would exceed
        // U+10FFFF, and 0x80-0xBF are continuation bytes, so each of these falls to the invalid
        // branch.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, code = lead & 0x0F;
            if (lead == 0xE0) low = 0xA0;   // overlong
            if (lead == 0xED) high = 0x9F;  // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, code = lead & 0x07;
            if (lead == 0xF0) low = 0x90;   // overlong
            if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
        } else {
            return {i, units, true};
        }
        // Check what is there; a sequence cut off by the end of the piece waits for the next one.
        for (std::size_t k = 1; k < length; ++k) {
            // A cut-off sequence is reported as not invalid, with m_bytes_used at its lead byte,
            // so the caller can carry those bytes into the next piece.
            if (i + k >= size) return {i, units, false};
            const unsigned char next = in[i + k];
            // Only the second byte has the narrowed range; any later byte must be a plain
            // continuation byte.
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) return {i, units, true};
            code = code << 6 | (next & 0x3F);
        }
        // F0 9F 98 80 builds 0x1F600, which splits into 0x1F600 - 0x10000 = 0xF600, giving D83D
        // and DE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out[units++] = static_cast<char16_t>(0xD800 + (code >> 10));
            out[units++] = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out[units++] = static_cast<char16_t>(code);
        }
        i += length;
    }
    return {i, units, false};
}

std::u16string Utf8_to_utf16(std::string_view text) {
    // Each byte gives at most one UTF-16 unit, so this room is more than Decode_utf8_chunk's
    // contract asks for.
    std::u16string out(text.size() * 2, u'\0');
    const auto result =
        Decode_utf8_chunk(reinterpret_cast<const unsigned char*>(text.data()), text.size(), out.data());
    // Anything from an invalid or truncated sequence onward is dropped without notice.
    out.resize(result.m_units_out);
    return out;
}

std::string Cp932_to_utf8(std::string_view bytes) { return Utf16_to_utf8(Cp932_to_utf16(bytes)); }

// Invalid UTF-8 cuts the text short, and any character the code page cannot hold becomes "?".
std::string Utf8_to_cp932(std::string_view utf8) { return Utf16_to_cp932(Utf8_to_utf16(utf8)); }

std::optional<std::string> Utf8_to_cp932_exact(std::string_view utf8) {
    const std::u16string wide = Utf8_to_utf16(utf8);
    // Strict decoding never yields a form that re-encodes to different bytes, so the lengths match
    // only when every byte was decoded.
    if (Utf16_to_utf8(wide).size() != utf8.size()) return std::nullopt;  // not valid UTF-8 throughout
    return Utf16_to_cp932_exact(wide);
}

}  // namespace tavrik
