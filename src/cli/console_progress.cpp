/*
 * Draws the progress lines of a command-line run, one per stage, on the error stream. Post_caption
 * makes the previous stage's line final and starts a new running line. On a terminal, a background
 * thread wakes every interval and redraws the running line in place. Suspend ends the running line
 * so other output can follow, and Close writes the last line and stops the thread. All writes to
 * m_err and all reads of the line list happen under m_mutex, and captions go from code page 932 to
 * UTF-8 as they are written.
 */
#include "cli/console_progress.h"

#include <chrono>

#include "platform/code_page.h"
#include "platform/platform.h"

namespace tavrik {

// A non-positive interval falls back to 1000 ms. The ticker is started last in the body, so every
// member it reads is already set up.
Console_progress::Console_progress(std::ostream& lk_err, bool lk_sw_terminal, int lk_interval_ms)
    : m_err(lk_err), m_sw_terminal(lk_sw_terminal), m_interval_ms(lk_interval_ms > 0 ? lk_interval_ms : 1000) {
    if (m_sw_terminal) m_ticker = std::thread([this] { Tick_loop(); });
}

Console_progress::~Console_progress() { Close(); }

void Console_progress::Post_caption(const std::string& lk_caption) {
    // Read once, so the previous stage's end and the new stage's start share one tick.
    const std::uint32_t wkl_tick = Get_platform().m_p_clock->Tick_ms();
    std::lock_guard wkl_lock(m_mutex);
    if (m_sw_closed) return;
    if (!m_lines.empty()) {
        // The previous stage is over: its line becomes final.
        const Line& wkl_prev = m_lines.back();
        // '\r' overwrites the line drawn in place; after Suspend the cursor is already on a fresh
        // line, so nothing is overwritten.
        if (m_sw_terminal && !m_sw_suspended) m_err << '\r';
        m_err << Cp932_to_utf8(Format_progress_line(wkl_prev.m_time_text, wkl_prev.m_tick, wkl_tick,
                                                    wkl_prev.m_caption, true));
        // "\033[K" erases whatever is left of a longer earlier drawing to the right of the cursor.
        if (m_sw_terminal) m_err << "\033[K";
        m_err << '\n';
    }
    if (lk_caption == Caption_end_marker()) {
        // The end marker is never drawn; it only closes the last stage.
        m_lines.clear();
        m_err.flush();
        return;
    }
    // A new stage lifts the suspension, so its line is drawn in place again.
    m_sw_suspended = false;
    m_lines.push_back(Line{lk_caption, Progress_time_text(), wkl_tick});
    Redraw_running_locked();
}

void Console_progress::Suspend() {
    std::lock_guard wkl_lock(m_mutex);
    if (!m_sw_terminal || m_sw_suspended || m_lines.empty() || m_sw_closed) return;
    // Redrawn first so that the ended line shows the elapsed time up to this moment.
    Redraw_running_locked();
    m_err << '\n';
    m_err.flush();
    m_sw_suspended = true;
}

void Console_progress::Close() {
    {
        std::lock_guard wkl_lock(m_mutex);
        // A second call returns here, so the destructor after an explicit Close does nothing more.
        if (m_sw_closed) return;
        m_sw_closed = true;
        if (!m_lines.empty()) {
            const Line& wkl_last = m_lines.back();
            if (m_sw_terminal && !m_sw_suspended) m_err << '\r';
            m_err << Cp932_to_utf8(Format_progress_line(wkl_last.m_time_text, wkl_last.m_tick,
                                                        Get_platform().m_p_clock->Tick_ms(), wkl_last.m_caption,
                                                        false));
            if (m_sw_terminal) m_err << "\033[K";
            m_err << '\n';
            m_err.flush();
        }
    }
    // Notified and joined outside the lock: the ticker needs m_mutex to wake and see m_sw_closed,
    // so joining while holding it would never return.
    m_wake.notify_all();
    if (m_ticker.joinable()) m_ticker.join();
}

// The caller must hold m_mutex.
void Console_progress::Redraw_running_locked() {
    if (!m_sw_terminal || m_lines.empty() || m_sw_suspended) return;
    const Line& wkl_last = m_lines.back();
    m_err << '\r'
          << Cp932_to_utf8(Format_progress_line(wkl_last.m_time_text, wkl_last.m_tick,
                                                Get_platform().m_p_clock->Tick_ms(), wkl_last.m_caption, false))
          << "\033[K";
    m_err.flush();
}

void Console_progress::Tick_loop() {
    std::unique_lock wkl_lock(m_mutex);
    while (!m_sw_closed) {
        // Wakes at the interval or on Close's notify; a spurious wake only adds one redraw.
        m_wake.wait_for(wkl_lock, std::chrono::milliseconds(m_interval_ms));
        if (!m_sw_closed) Redraw_running_locked();
    }
}

}  // namespace tavrik
