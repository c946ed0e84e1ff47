/*
 * Formats and keeps the progress window's lines: Add_line stores caption, start time and tick
 * under the lock, scrolling the oldest out past fifteen, and Texts_to_draw times each line to the
 * next line's tick or to the current tick.
 */
#include "app/progress_lines.h"

#include "engine/progress.h"
#include "foundation/format.h"
#include "platform/code_page.h"
#include "platform/platform.h"

namespace tavrik {

std::string Format_progress_line(const std::string& lk_time_text, std::uint32_t lk_tick_start,
                                 std::uint32_t lk_tick_end, const std::string& lk_caption, bool lk_sw_finished) {
    // Unsigned subtraction keeps the difference right across a tick wraparound; 125000 ms gives
    // 125 seconds, shown as 002.05.
    const std::uint32_t wkl_seconds = (lk_tick_end - lk_tick_start) / 1000;
    return Format(" %s  : %03d.%02d : %s   %s", lk_time_text.c_str(), static_cast<int>(wkl_seconds / 60),
                  static_cast<int>(wkl_seconds % 60), lk_caption.c_str(),
                  lk_sw_finished ? "  (終了)"_sj.c_str() : "");
}

std::string Progress_time_text() {
    const Local_time wkl_now = Get_platform().m_p_clock->Now_local();
    return Format_date(wkl_now) + " " + Format_time(wkl_now);
}

void Progress_lines::Add_line(const std::string& lk_caption, const std::string& lk_time_text,
                              std::uint32_t lk_tick) {
    std::lock_guard wkl_lock(m_mutex);
    // At fifteen lines every entry moves down one, dropping the first; the count falls to fourteen
    // so the new line lands in the last slot.
    if (m_cnt_line == ms_cnt_line_max) {
        for (int wkl_i = 1; wkl_i <= ms_cnt_line_max + 1; ++wkl_i) m_entries[wkl_i - 1] = m_entries[wkl_i];
        m_cnt_line = ms_cnt_line_max - 1;
        m_entries[ms_cnt_line_max + 1] = Entry{};
    }
    m_entries[m_cnt_line] = Entry{lk_caption, lk_time_text, lk_tick};
    ++m_cnt_line;
}

void Progress_lines::Reset() {
    std::lock_guard wkl_lock(m_mutex);
    m_cnt_line = 0;
    m_entries.fill(Entry{});
}

std::vector<std::string> Progress_lines::Texts_to_draw(std::uint32_t lk_tick_now) {
    std::lock_guard wkl_lock(m_mutex);
    // The slot after the last line takes the current tick, so the last line runs until now and
    // alone lacks the finished suffix.
    m_entries[m_cnt_line].m_tick = lk_tick_now;
    std::vector<std::string> wkl_texts;
    for (int wkl_i = 0; wkl_i < m_cnt_line; ++wkl_i) {
        const Entry& wkl_entry = m_entries[wkl_i];
        // An end-marker line is not drawn, but its tick still ends the line before it.
        if (wkl_entry.m_caption == Caption_end_marker()) continue;
        wkl_texts.push_back(Format_progress_line(wkl_entry.m_time_text, wkl_entry.m_tick,
                                                 m_entries[wkl_i + 1].m_tick, wkl_entry.m_caption,
                                                 wkl_i < m_cnt_line - 1));
    }
    return wkl_texts;
}

int Progress_lines::Cnt_line() const {
    std::lock_guard wkl_lock(m_mutex);
    return m_cnt_line;
}

}  // namespace tavrik
