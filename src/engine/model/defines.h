// Bit values shared by the whole engine: character kinds, inhibit marks of stream items and the
// attribute bits of word-table entries.
#pragma once

namespace tavrik {

// Character kinds, one bit each; 0 only for the form feed that separates documents.
inline constexpr int DEFINE_bit0_Kanji = 0x01;        // 漢 and any character in no definition list
inline constexpr int DEFINE_bit1_Hiragana = 0x02;     // あ ぁ ゝ
inline constexpr int DEFINE_bit2_Katakana = 0x04;     // ア ー ｱ
inline constexpr int DEFINE_bit3_Eiji = 0x08;         // A z Ａ
inline constexpr int DEFINE_bit4_Suji = 0x10;         // 0 ９
inline constexpr int DEFINE_bit5_Kugiri_Last = 0x20;  // 」 ） 。
inline constexpr int DEFINE_bit6_Kugiri_Top = 0x40;   // 「 （
inline constexpr int kKind_mask = 0x7F;               // every kind bit

// Inhibit marks of a stream item.
inline constexpr int DEFINE_bit21_No_Start = 0x20'0000;   // no string starts at this item
inline constexpr int DEFINE_bit23_No_Append = 0x80'0000;  // the item is not appended to a string

// Attribute bits of a word-table entry beyond its kinds.
inline constexpr int DEFINE_bit11_Contained = 0x800;          // occurs inside a longer final string
inline constexpr int DEFINE_bit24_Bound = 0x100'0000;         // registered by the bind: printed
inline constexpr int DEFINE_bit25_Kugirikan = 0x200'0000;     // a run of words between delimiters
inline constexpr int DEFINE_bit26_Kugirikan_Pair = 0x400'0000;  // such a run of exactly two words

// The character that separates documents in the stream.
inline constexpr char16_t kChar_form_feed = u'\f';

}  // namespace tavrik
