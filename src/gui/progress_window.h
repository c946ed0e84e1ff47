// CDisplay_Progress: the progress window. The run thread posts a line per stage; the window, on the GUI
// thread, repaints every m_interval_timer milliseconds while a run works, showing when each stage began,
// how long it took and whether it has finished. Closing it ends the program.
#pragma once

#include <QTimer>
#include <QWidget>
#include <string>
#include <vector>

#include "app/progress_lines.h"
#include "engine/progress.h"
#include "platform/clock.h"

namespace tavrik {

class CDisplay_Progress final : public QWidget, public Progress {
    Q_OBJECT

public:
    CDisplay_Progress();

    // Any thread: adds the stage's line and has the GUI thread show the window with its timer running.
    void Post_caption(const std::string& lk_caption) override;
    // GUI thread: the repaint timer, started only when none runs; lk_interval_ms is m_interval_timer.
    void Start_timer(int lk_interval_ms);
    void Stop_timer();
    bool Timer_stopped() const { return m_sw_timer_stopped == 1; }
    // Forgets the lines of the last request.
    void Reset();
    // What a paint now draws, first line first (code page 932).
    std::vector<std::string> Texts_to_draw();
    int Interval_timer() const { return m_interval_timer; }
    void Set_interval_timer(int lk_interval_ms) { m_interval_timer = lk_interval_ms; }

signals:
    // The window was closed, by the exit command or its title-bar button: the program ends.
    void Closed();

protected:
    void paintEvent(QPaintEvent* lk_p_event) override;
    void closeEvent(QCloseEvent* lk_p_event) override;

private:
    void Show_running();

    Progress_lines m_lines;
    QTimer m_timer;
    // The clock of the program's start: a run changes the platform services on its own thread.
    Clock* m_p_clock;
    int m_sw_timer_stopped = 1;
    int m_interval_timer = 1000;
    int m_x_text = 50;
    int m_y_text = 3;
};

}  // namespace tavrik
