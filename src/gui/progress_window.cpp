/*
 * Keeps the lines of a run and draws them on a timer. Post_caption adds a line from any thread and
 * queues Show_running on the window's thread, which shows the window and starts the timer. Each
 * tick repaints, and paintEvent draws what the lines give for the clock's current tick.
 * m_sw_timer_stopped lets the timer start only once until Stop_timer, Reset or a close sets it
 * back to 1.
 */
#include "gui/progress_window.h"

#include <QCloseEvent>
#include <QPainter>
#include <algorithm>

#include "gui/screen_parts.h"
#include "platform/platform.h"

namespace tavrik {

CDisplay_Progress::CDisplay_Progress() : QWidget(nullptr, Qt::Window), m_p_clock(Get_platform().m_p_clock) {
    setObjectName(QStringLiteral("CDisplay_Progress"));
    setWindowTitle(Text_utf8("処理　進捗表示"));
    setGeometry(0, 0, 950, 400);
    setAutoFillBackground(true);
    connect(&m_timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void CDisplay_Progress::Post_caption(const std::string& lk_caption) {
    m_lines.Add_line(lk_caption, Progress_time_text(), m_p_clock->Tick_ms());
    // Queued, so the window's own thread does the showing and painting whatever thread posted the
    // caption.
    QMetaObject::invokeMethod(this, &CDisplay_Progress::Show_running, Qt::QueuedConnection);
}

void CDisplay_Progress::Show_running() {
    if (!isVisible()) {
        // The window keeps its place at (0, 0) however often it is shown.
        move(0, 0);
        show();
    }
    Start_timer(m_interval_timer);
    update();
}

void CDisplay_Progress::Start_timer(int lk_interval_ms) {
    // A running timer keeps its interval: another interval takes effect only after Stop_timer or
    // Reset.
    if (m_sw_timer_stopped != 1) return;
    // 0 or less would repaint without pause; ten milliseconds is the shortest a timer runs anyway.
    m_timer.start(std::max(lk_interval_ms, 10));
    m_sw_timer_stopped = 0;
}

void CDisplay_Progress::Stop_timer() {
    m_timer.stop();
    m_sw_timer_stopped = 1;
}

void CDisplay_Progress::Reset() {
    m_sw_timer_stopped = 1;
    m_timer.stop();
    m_lines.Reset();
}

std::vector<std::string> CDisplay_Progress::Texts_to_draw() { return m_lines.Texts_to_draw(m_p_clock->Tick_ms()); }

void CDisplay_Progress::paintEvent(QPaintEvent* /*lk_p_event*/) {
    QPainter wkl_painter(this);
    const QFontMetrics wkl_metrics(font());
    int wkl_y = m_y_text;
    // Each text is drawn one line spacing below the last, starting at m_y_text, with its baseline
    // an ascent below the top of its line.
    for (const std::string& wkl_text : Texts_to_draw()) {
        wkl_painter.drawText(m_x_text, wkl_y + wkl_metrics.ascent(), Text_of(wkl_text));
        wkl_y += wkl_metrics.lineSpacing();
    }
}

void CDisplay_Progress::closeEvent(QCloseEvent* lk_p_event) {
    Stop_timer();
    lk_p_event->accept();
    emit Closed();
}

}  // namespace tavrik
