// The lines of the progress window: one per stage the run posts, with its start time, the minutes and
// seconds it took and its caption. A run thread adds lines while the window thread draws them, so every
// operation takes the same lock.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace tavrik {

// One progress line as the progress display draws it: " <time>  : MMM.SS : <caption>   <suffix>", with
// the caption in code page 932 and the elapsed time from lk_tick_start to lk_tick_end.
std::string Format_progress_line(const std::string& lk_time_text, std::uint32_t lk_tick_start,
                                 std::uint32_t lk_tick_end, const std::string& lk_caption, bool lk_sw_finished);

// The start time of a line: the platform clock's local date and time, "yyyy/MM/dd HH:mm:ss".
std::string Progress_time_text();

class Progress_lines {
public:
    static constexpr int ms_cnt_line_max = 15;

    // Appends a line started at lk_tick; the sixteenth line pushes the oldest out.
    void Add_line(const std::string& lk_caption, const std::string& lk_time_text, std::uint32_t lk_tick);
    // Forgets every line.
    void Reset();
    // The texts to draw at lk_tick_now (code page 932), first line first: each line runs until the next
    // one began, the last one until now; the end marker is never drawn.
    std::vector<std::string> Texts_to_draw(std::uint32_t lk_tick_now);
    int Cnt_line() const;

private:
    struct Entry {
        std::string m_caption;
        std::string m_time_text;
        std::uint32_t m_tick = 0;
    };
    // One entry beyond the lines holds "now" while drawing, one more is the source of the last move.
    std::array<Entry, ms_cnt_line_max + 2> m_entries;
    int m_cnt_line = 0;
    mutable std::mutex m_mutex;
};

}  // namespace tavrik
