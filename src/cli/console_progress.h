// The progress lines of a run on the command line: one line per stage with its start time, the minutes
// and seconds it took and its caption; a finished stage gets "  (終了)". On a terminal the running line
// is redrawn in place every interval; elsewhere each line is written once, when it is final.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app/progress_lines.h"
#include "app/run.h"

namespace tavrik {

class Console_progress final : public Progress {
public:
    // lk_sw_terminal: redraw the running line in place every lk_interval_ms milliseconds.
    Console_progress(std::ostream& lk_err, bool lk_sw_terminal, int lk_interval_ms);
    ~Console_progress() override;

    void Post_caption(const std::string& lk_caption) override;
    // Something else is about to write to the terminal (a message, a question): the running line is ended
    // and left alone until the next stage starts.
    void Suspend();
    // Ends the display: the last line is written as it stands (still running when the run ended early).
    void Close();

private:
    struct Line {
        std::string m_caption;    // code page 932
        std::string m_time_text;  // "yyyy/MM/dd HH:mm:ss"
        std::uint32_t m_tick = 0;
    };
    void Redraw_running_locked();
    void Tick_loop();

    std::ostream& m_err;
    const bool m_sw_terminal;
    const int m_interval_ms;
    std::vector<Line> m_lines;
    bool m_sw_closed = false;
    bool m_sw_suspended = false;  // the running line has been ended by Suspend
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::thread m_ticker;
};

}  // namespace tavrik
