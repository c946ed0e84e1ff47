// Bytes of record files as tests spell them out: little-endian integers and length-prefixed strings.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace tavrik::testing {

inline std::string Bytes(std::initializer_list<int> lk_bytes) {
    std::string wkl_out;
    for (const int wkl_byte : lk_bytes) wkl_out += static_cast<char>(wkl_byte);
    return wkl_out;
}

// A record-file string: two length bytes, then the bytes.
inline std::string Text(const std::string& lk_text) {
    return Bytes({static_cast<int>(lk_text.size() & 0xFF), static_cast<int>(lk_text.size() >> 8)}) + lk_text;
}

// A 4-byte integer; values above INT_MAX stand for the same unsigned bytes.
inline std::string Int(std::int64_t lk_value) {
    const auto wkl_value = static_cast<std::uint32_t>(lk_value);
    return Bytes({static_cast<int>(wkl_value & 0xFF), static_cast<int>((wkl_value >> 8) & 0xFF),
                  static_cast<int>((wkl_value >> 16) & 0xFF), static_cast<int>(wkl_value >> 24)});
}

}  // namespace tavrik::testing
