// Generated Japanese text for benchmarks: prose-like lines that mix kanji compounds with hiragana endings,
// katakana words, ASCII names and numbers and punctuation, so that decoders see the byte patterns of real
// documents. Every character can be held in code page 932, so one text serves all three encodings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tavrik {

// About lk_units UTF-16 units of text, lines ended by CR LF. The same seed gives the same text.
std::u16string Make_japanese_text(std::size_t lk_units, std::uint32_t lk_seed = 1);

// The text as file bytes: UTF-8 without mark, code page 932, UTF-16 little-endian with mark FF FE.
std::string Encode_utf8(std::u16string_view lk_text);
std::string Encode_shift_jis(std::u16string_view lk_text);
std::string Encode_utf16le(std::u16string_view lk_text);

// Writes lk_utf8 as lk_documents files doc0.txt, doc1.txt, ... of about equal size into lk_folder, each cut
// after a line end.
void Write_text_documents(const std::filesystem::path& lk_folder, const std::string& lk_utf8,
                          int lk_documents);

}  // namespace tavrik
