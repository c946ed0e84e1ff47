// printf-style formatting that gives the bytes the Windows C runtime gave, in one place so that no
// report or list formats on its own. "%p" prints 16 upper-case hexadecimal digits without "0x"; a
// pointer or an unsigned long long may be passed for it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>

namespace tavrik {
namespace format_detail {

std::string Rewrite_pointer_conversions(const char* format);

template <class T>
auto Pass(T value) {
    if constexpr (std::is_pointer_v<T> && !std::is_same_v<std::remove_cv_t<std::remove_pointer_t<T>>, char>) {
        return static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(value));
    } else {
        return value;
    }
}

}  // namespace format_detail

// Formats like snprintf. Arguments for "%p" are pointers or unsigned long long; for "%s" C strings.
template <class... Args>
std::string Format(const char* format, Args... args) {
    const std::string rewritten = format_detail::Rewrite_pointer_conversions(format);
    const int size = std::snprintf(nullptr, 0, rewritten.c_str(), format_detail::Pass(args)...);
    if (size <= 0) return {};
    std::string out(static_cast<std::size_t>(size), '\0');
    std::snprintf(out.data(), out.size() + 1, rewritten.c_str(), format_detail::Pass(args)...);
    return out;
}

}  // namespace tavrik
