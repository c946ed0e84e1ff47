// Time as the program sees it: a wrapping millisecond tick and the local date and time.
#pragma once

#include <cstdint>
#include <string>

namespace tavrik {

// Local calendar time, as the date and time pictures need it.
struct Local_time {
    int m_year = 1970;
    int m_month = 1;  // 1-12
    int m_day = 1;
    int m_hour = 0;
    int m_minute = 0;
    int m_second = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start, truncated to 32 bits (wraps after 49.7 days).
    virtual std::uint32_t Tick_ms() = 0;
    virtual Local_time Now_local() = 0;
};

// The system clocks: steady clock for the tick, the time zone of the process for local time.
class System_clock final : public Clock {
public:
    std::uint32_t Tick_ms() override;
    Local_time Now_local() override;
};

// A clock for tests: answers what it was given; Advance_ms moves the tick.
class Fake_clock final : public Clock {
public:
    std::uint32_t Tick_ms() override { return m_tick_ms; }
    Local_time Now_local() override { return m_now; }
    void Advance_ms(std::uint32_t ms) { m_tick_ms += ms; }

    std::uint32_t m_tick_ms = 0;
    Local_time m_now;
};

// "yyyy/MM/dd" and "HH:mm:ss" pictures of a local time.
std::string Format_date(const Local_time& time);
std::string Format_time(const Local_time& time);

}  // namespace tavrik
