/*
 * Implements the system clock, taking the tick from the steady clock and local time from
 * localtime_r, and prints dates and times as zero-padded fields.
 */
#include "platform/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace tavrik {

std::uint32_t System_clock::Tick_ms() {
    const auto since_start = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps only the low 32 bits of the count, so unsigned subtraction of two ticks still
    // gives the elapsed time across one wrap.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since_start).count());
}

Local_time System_clock::Now_local() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

std::string Format_date(const Local_time& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", time.m_year, time.m_month, time.m_day);
    return text;
}

std::string Format_time(const Local_time& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.m_hour, time.m_minute, time.m_second);
    return text;
}

}  // namespace tavrik
