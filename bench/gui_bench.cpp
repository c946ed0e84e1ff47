// The desktop program while a large run works: the main screen starts a process request over generated
// Japanese documents and a timer on the GUI thread measures how long the event loop went without turning
// (the gap between its ticks), while the progress window's lines and repaints are counted. A screen that
// answers input and a progress window that counts need short gaps and many repaints.
//
//     QT_QPA_PLATFORM=offscreen build-release/bin/tavrik_bench_gui [megabytes=100] [documents=100]

#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_run.h"
#include "gui/tavrik_dlg.h"
#include "platform/launcher.h"

namespace tavrik {
namespace {

// Counts the paint events of one widget.
class Paint_counter final : public QObject {
public:
    // Read after the event loop ends; it counts every Paint event the filter saw on the watched
    // widget.
    int m_cnt = 0;

protected:
    // Passes the base class result on, so counting never consumes the paint and the widget still
    // draws.
    bool eventFilter(QObject* lk_p_watched, QEvent* lk_p_event) override {
        if (lk_p_event->type() == QEvent::Paint) ++m_cnt;
        return QObject::eventFilter(lk_p_watched, lk_p_event);
    }
};

int Measure(int lk_argc, char** lk_argv) {
    QApplication wkl_app(lk_argc, lk_argv);
    const int wkl_megabytes = lk_argc > 1 ? std::atoi(lk_argv[1]) : 100;
    const int wkl_documents = lk_argc > 2 ? std::atoi(lk_argv[2]) : 100;
    const std::filesystem::path wkl_folder =
        std::filesystem::temp_directory_path() / ("tavrik-bench-gui-" + std::to_string(getpid()));
    {
        // Kept in its own block so the generated text is freed before the run starts. The size is
        // in characters at about 3 bytes each: 100 megabytes gives 33,333,333 characters.
        const std::string wkl_utf8 =
            Encode_utf8(Make_japanese_text(static_cast<std::size_t>(wkl_megabytes) * 1000000 / 3));
        std::printf("the main screen runs %.1f MB of generated Japanese UTF-8 in %d documents\n",
                    static_cast<double>(wkl_utf8.size()) / 1e6, wkl_documents);
        std::ostringstream wkl_out, wkl_err;
        if (Run_init(wkl_folder.string(), wkl_out, wkl_err) != 0) {
            std::fprintf(stderr, "%s", wkl_err.str().c_str());
            return 1;
        }
        Write_text_documents(wkl_folder / "documents", wkl_utf8, wkl_documents);
    }
    // The screen's files, including ini.ini, are then found relative to the run's folder.
    std::filesystem::current_path(wkl_folder);
    // The screen reads ini.ini: the benchmark's settings go there first.
    Recording_launcher wkl_launcher;
    const Scoped_platform wkl_platform({nullptr, nullptr, &wkl_launcher, nullptr});
    {
        Main_settings wkl_settings;
        if (!Read_bench_settings(wkl_settings)) return 1;
        Write_ini_file(wkl_settings);
    }

    // Stays 1 unless Request_done fires, so an event loop that ends any other way reports failure.
    int wkl_status = 1;
    {
        CTavrikDlg wkl_screen;
        wkl_screen.Set_launch_mode(Launch_mode::kHeadless);
        // Every message box is answered OK at once, so a question cannot hold the event loop while
        // nobody clicks.
        wkl_screen.Dialogs_of_screen().m_answer_hook = [](const Message_box&) { return kAnswer_ok; };
        wkl_screen.show();
        Paint_counter wkl_paints;
        wkl_screen.Progress_window().installEventFilter(&wkl_paints);

        std::vector<double> wkl_gaps_ms;
        std::vector<std::string> wkl_lines_seen;
        QElapsedTimer wkl_clock;
        qint64 wkl_last_tick = 0;
        QTimer wkl_probe;
        // Each tick records the time since the previous tick, so a free loop gives about 20 ms and
        // a 480 ms stall shows as a 500 ms gap. A last line is kept only when it differs from the
        // previously kept one.
        QObject::connect(&wkl_probe, &QTimer::timeout, [&] {
            const qint64 wkl_now = wkl_clock.elapsed();
            wkl_gaps_ms.push_back(static_cast<double>(wkl_now - wkl_last_tick));
            wkl_last_tick = wkl_now;
            const std::vector<std::string> wkl_texts = wkl_screen.Progress_window().Texts_to_draw();
            if (!wkl_texts.empty() && (wkl_lines_seen.empty() || wkl_lines_seen.back() != wkl_texts.back()))
                wkl_lines_seen.push_back(wkl_texts.back());
        });
        // The probe stops before quit, so no ticks from after the request are counted.
        QObject::connect(&wkl_screen, &CTavrikDlg::Request_done, &wkl_app, [&] {
            wkl_probe.stop();
            wkl_status = wkl_screen.Last_result().m_complete ? 0 : 1;
            QApplication::quit();
        });
        // Runs once the loop is turning, so the clock starts with the loop. The first gap is
        // measured from that start, matching wkl_last_tick at 0.
        QTimer::singleShot(0, &wkl_screen, [&] {
            wkl_clock.start();
            wkl_probe.start(20);
            wkl_screen.findChild<QPushButton*>(QStringLiteral("ctl1112"))->click();
        });
        QApplication::exec();

        const double wkl_seconds = static_cast<double>(wkl_clock.elapsed()) / 1000.0;
        std::sort(wkl_gaps_ms.begin(), wkl_gaps_ms.end());
        // Takes index floor(q * (n - 1)) of the sorted gaps. With 101 gaps, q = 0.99 picks index
        // 99 and q = 1.0 picks the longest; no gaps gives 0.
        const auto Quantile = [&](double lk_q) {
            if (wkl_gaps_ms.empty()) return 0.0;
            return wkl_gaps_ms[static_cast<std::size_t>(lk_q * static_cast<double>(wkl_gaps_ms.size() - 1))];
        };
        std::printf("  run %.2f s (%s)\n", wkl_seconds, wkl_status == 0 ? "complete" : "NOT complete");
        std::printf("  GUI thread: %zu ticks of 20 ms; gap median %.0f ms, 99th percentile %.0f ms, longest %.0f ms\n",
                    wkl_gaps_ms.size(), Quantile(0.5), Quantile(0.99), Quantile(1.0));
        std::printf("  progress window: %d repaints, %zu different last lines seen\n", wkl_paints.m_cnt,
                    wkl_lines_seen.size());
        wkl_screen.Exit_command();
    }
    // Leaves the folder before deleting it, since it is still the current directory.
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(wkl_folder);
    return wkl_status;
}

}  // namespace
}  // namespace tavrik

int main(int argc, char** argv) { return tavrik::Measure(argc, argv); }
