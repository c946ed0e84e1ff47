// Looking keys up after a large run, as a user clicks through them: for each key the string search with
// both lists built (what the search screen fills and `tavrik search` prints), the per-document counts and
// the link candidates in both directions. The run is made over a generated corpus by the command's own
// init and settings (length limit 10, the given bind limit; 1 is the one that makes contained strings,
// and so the longest lists), writes its dictionary, and the dictionary is then loaded as the inquiry
// commands load it; the keys are looked up in the loaded tables.
//
//     QT_QPA_PLATFORM=offscreen build-release/bin/tavrik_bench_inquiry [megabytes=100] [bind limit=1]
//                                                                      [documents=200]
//
// Keys: the 20 most frequent characters, the 20 most frequent bound strings, and 200 bound strings
// drawn at random (seeded). Printed per group: median and largest time in ms, and the largest lists met.
// Built with the desktop program, the string search screen is timed as well: the key typed into it,
// 処理 pressed, and the screen painted with both lists.

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/inquiry.h"
#include "app/run.h"
#include "app/settings_file.h"
#include "cli/init_command.h"
#include "corpus.h"
#include "engine/model/defines.h"
#include "engine/no_char_control.h"
#include "foundation/text_helpers.h"
#include "platform/code_page.h"
#include "platform/platform.h"

#ifdef TAVRIK_BENCH_SCREENS
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "gui/inquiry_dialogs.h"
#include "gui/screen_parts.h"
#endif

namespace tavrik {
namespace {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

// Processor time of this thread in ms: on a shared machine the wall time also holds the waits for a core.
double Cpu_ms() {
    timespec wkl_now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &wkl_now);
    return static_cast<double>(wkl_now.tv_sec) * 1e3 + static_cast<double>(wkl_now.tv_nsec) / 1e6;
}

// Peak resident memory of the process so far, in MiB.
double Peak_mib() {
    rusage wkl_usage{};
    getrusage(RUSAGE_SELF, &wkl_usage);
    return static_cast<double>(wkl_usage.ru_maxrss) / 1024.0;
}

struct Key_group {
    const char* m_name;
    std::vector<int> m_keys;
};

// The most frequent entries of a table from slot 1 on, as keys.
template <class Table, class Key_of>
std::vector<int> Most_frequent(const Table& lk_table, std::size_t lk_cnt, Key_of lk_key_of) {
    std::vector<std::pair<std::uint32_t, int>> wkl_all;
    for (int i = 1; i <= lk_table.m_index_last; ++i)
        wkl_all.emplace_back(lk_table[i].m_cnt_add, lk_key_of(i));
    lk_cnt = std::min(lk_cnt, wkl_all.size());
    std::partial_sort(wkl_all.begin(), wkl_all.begin() + static_cast<std::ptrdiff_t>(lk_cnt), wkl_all.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<int> wkl_keys;
    for (std::size_t i = 0; i < lk_cnt; ++i) wkl_keys.push_back(wkl_all[i].second);
    return wkl_keys;
}

// What the command prints of a screen's lines: UTF-8, into a buffer standing for stdout.
std::size_t Print(const std::vector<std::string>& lk_lines, std::string& lk_out) {
    for (const std::string& line : lk_lines) lk_out += Cp932_to_utf8(line) + "\n";
    return lk_lines.size();
}

struct Timing {
    std::vector<double> m_search, m_search_cpu, m_docs, m_links, m_links_cpu, m_screen;
    int m_cnt_not_found = 0;  // texts of words bound in another grouping than ((ab)c)d...
    std::size_t m_max_hasei = 0, m_max_ganyu = 0, m_max_docs = 0, m_max_links = 0;
    std::string m_slowest_key;
    double m_slowest = 0;
};

#ifdef TAVRIK_BENCH_SCREENS
// The search screen, shown: the key typed into edit 1103, button 1112 pressed, and every event that
// follows handled (the lists painted). The least of three tries, in ms.
double Time_screen(CInquiry& lk_screen, const std::string& lk_key_cp932) {
    auto* const key = lk_screen.findChild<QLineEdit*>(QStringLiteral("ctl1103"));
    auto* const search = lk_screen.findChild<QPushButton*>(QStringLiteral("ctl1112"));
    double ms = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        key->setText(Text_of(lk_key_cp932));
        search->click();
        QApplication::processEvents();
        ms = std::min(ms, Millis(Clock::now() - start).count());
    }
    return ms;
}
#endif

void Look_up(const No_Char_Control& lk_run, const Inquiry_values& lk_values, int lk_no_word,
             Timing& lk_timing, void* lk_p_screen) {
    const Word_tables& tables = lk_run.m_tables;
    std::string key;
    tables.Return_word_text(*tables.Return_p_entry(lk_no_word), 0, key);
    std::string out;

    // The least of three tries: the machine is shared, and a try that loses the core says nothing.
    double ms_search = 1e9;
    double cpu_search = 1e9;
    for (int i = 0; i < 3; ++i) {
        out.clear();
        const auto start = Clock::now();
        const double cpu_start = Cpu_ms();
        String_search search(tables, lk_values);
        search.Search(key);
        Print(search.Lines_hasei(), out);
        Print(search.Lines_ganyu(), out);
        ms_search = std::min(ms_search, Millis(Clock::now() - start).count());
        cpu_search = std::min(cpu_search, Cpu_ms() - cpu_start);
        if (search.m_no_word == 0) ++lk_timing.m_cnt_not_found;
        lk_timing.m_max_hasei = std::max(lk_timing.m_max_hasei, search.Lines_hasei().size());
        lk_timing.m_max_ganyu = std::max(lk_timing.m_max_ganyu, search.Lines_ganyu().size());
    }
    lk_timing.m_search.push_back(ms_search);
    lk_timing.m_search_cpu.push_back(cpu_search);
#ifdef TAVRIK_BENCH_SCREENS
    lk_timing.m_screen.push_back(Time_screen(*static_cast<CInquiry*>(lk_p_screen), key));
#else
    (void)lk_p_screen;
#endif

    double ms_docs = 1e9;
    std::size_t cnt_docs = 0;
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        const Document_counts counts(Make_inquiry_source(lk_run), lk_no_word, key,
                                     lk_values.m_limit_bind_string_kugiri);
        for (const Int2_CString& record : counts.Records())
            out += Cp932_to_utf8(Document_counts::Line_of(record)) + "\n";
        ms_docs = std::min(ms_docs, Millis(Clock::now() - start).count());
        cnt_docs = counts.Records().size();
    }
    lk_timing.m_docs.push_back(ms_docs);
    lk_timing.m_max_docs = std::max(lk_timing.m_max_docs, cnt_docs);

    double ms_links = 1e9;
    double cpu_links = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto start = Clock::now();
        const double cpu_start = Cpu_ms();
        for (const int direction : {kLink_next, kLink_prev}) {
            const Link_chain chain(tables, direction, lk_values.m_sw_out_kind, lk_values.m_name_target,
                                   Make_word_record(tables, lk_no_word, key));
            lk_timing.m_max_links = std::max(lk_timing.m_max_links, Print(chain.Lines_candidate(), out));
        }
        ms_links = std::min(ms_links, Millis(Clock::now() - start).count());
        cpu_links = std::min(cpu_links, Cpu_ms() - cpu_start);
    }
    lk_timing.m_links_cpu.push_back(cpu_links);
    lk_timing.m_links.push_back(ms_links);
    if (ms_search + ms_docs + ms_links > lk_timing.m_slowest) {
        lk_timing.m_slowest = ms_search + ms_docs + ms_links;
        lk_timing.m_slowest_key = Cp932_to_utf8(key);
    }
}

std::string Median_max(std::vector<double> lk_ms) {
    std::sort(lk_ms.begin(), lk_ms.end());
    char text[64];
    std::snprintf(text, sizeof text, "median %7.2f ms, max %7.2f ms", lk_ms[lk_ms.size() / 2], lk_ms.back());
    return text;
}

int Run_bench(const std::filesystem::path& lk_folder, int lk_megabytes, const std::string& lk_limit_bind,
              int lk_documents) {
    std::ostringstream init_out, init_err;
    if (Run_init(lk_folder.string(), init_out, init_err) != 0) {
        std::cerr << init_err.str();
        return 1;
    }
    {
        const std::string utf8 =
            Encode_utf8(Make_japanese_text(static_cast<std::size_t>(lk_megabytes) * 1000000 / 3));
        Write_text_documents(lk_folder / "documents", utf8, lk_documents);
        std::printf("corpus: %.1f MB of generated Japanese UTF-8 in %d documents, bind limit %s, length 10\n",
                    static_cast<double>(utf8.size()) / 1e6, lk_documents, lk_limit_bind.c_str());
    }
    std::filesystem::current_path(lk_folder);

    Recording_launcher launcher;
    Console_dialogs dialogs(std::cin, std::cerr, false, true);  // every question answered OK
    Scoped_platform platform({nullptr, nullptr, &launcher, &dialogs});
    const Program_logs logs;
    Main_settings settings;
    Ini_file ini;
    ini.Load(kName_file_ini);
    std::string error;
    // DUMMY: only the history list, so the run's time goes to the bind and the dictionary.
    const std::vector<Ini_override> overrides = {
        {"DataInput", "documents"},        {"LimitBind", lk_limit_bind},
        {"LimitLengthBind", "10"},         {"LimitLink", "90000000"},
        {"LimitLinkKugrikan", "90000000"}, {"UseDictionary", "USE_DIC_OUT"},
        {"FileDictionary", "bench.dat"},   {"KindOut", "CURRENT"},
        {"FileOutputExcel", "DUMMY"},      {"LimitDisplayStringKugiri", "1"}};
    if (Read_ini_file(settings, ini, overrides, error) == 1) {
        std::cerr << error << "\n";
        return 1;
    }
    Run_services services;
    services.m_p_dialogs = &dialogs;
    std::ostringstream launches;
    services.m_p_out = &launches;

    Run_host host;
    auto start = Clock::now();
    const Run_result run = host.Run(Request_kind::kProcess, settings, services, 0);
    if (!run.m_complete) {
        std::cerr << "the run did not finish\n";
        return 1;
    }
    std::printf("run: %.1f s, %zu characters, %zu strings, %zu runs of words; dictionary %s %.1f MB\n",
                Millis(Clock::now() - start).count() / 1000, run.m_cnt_single, run.m_cnt_strings,
                run.m_cnt_runs, run.m_name_dictionary_written.c_str(),
                static_cast<double>(std::filesystem::file_size(run.m_name_dictionary_written)) / 1e6);

    // The dictionary as `tavrik search` loads it: the run's tables go first.
    settings.m_texts.m_name_dictionary = Utf8_to_cp932(run.m_name_dictionary_written);
    start = Clock::now();
    const Run_result loaded = host.Run(Request_kind::kInquiry, settings, services, 0);
    if (!loaded.m_complete) {
        std::cerr << "the dictionary did not load\n";
        return 1;
    }
    std::printf("dictionary loaded for inquiry: %.2f s, peak %.0f MiB\n",
                Millis(Clock::now() - start).count() / 1000, Peak_mib());

    const No_Char_Control& tables_run = *host.Last_run();
    const Word_tables& tables = tables_run.m_tables;
    std::vector<int> bound;
    for (int i = 1; i <= tables.m_p_table_Link_2_Word->m_index_last; ++i) {
        if (((*tables.m_p_table_Link_2_Word)[i].m_attribute_word & DEFINE_bit24_Bound) != 0)
            bound.push_back(i);
    }
    std::mt19937 random(7);
    std::vector<int> drawn;
    for (int i = 0; i < 200 && !bound.empty(); ++i) {
        drawn.push_back(bound[std::uniform_int_distribution<std::size_t>(0, bound.size() - 1)(random)]);
    }
    const std::vector<Key_group> groups = {
        {"20 most frequent characters",
         Most_frequent(*tables.m_p_table_Link_1_Word, 20, [](int i) { return -i; })},
        {"20 most frequent strings",
         Most_frequent(*tables.m_p_table_Link_2_Word, 20, [](int i) { return i; })},
        {"200 strings drawn at random", drawn},
    };
    const Inquiry_values values = Make_inquiry_values(settings);
    void* p_screen = nullptr;
#ifdef TAVRIK_BENCH_SCREENS
    CInquiry screen(Make_inquiry_source(tables_run), values, nullptr);
    screen.resize(1000, 720);
    screen.show();
    QApplication::processEvents();
    p_screen = &screen;
#endif
    for (const Key_group& group : groups) {
        Timing timing;
        for (const int key : group.m_keys) Look_up(tables_run, values, key, timing, p_screen);
        std::printf("%s:\n", group.m_name);
        std::printf("  search and both lists: %s (lists up to %zu derived, %zu contained lines)\n",
                    Median_max(timing.m_search).c_str(), timing.m_max_hasei, timing.m_max_ganyu);
        std::printf("  the same, processor:   %s\n", Median_max(timing.m_search_cpu).c_str());
        if (!timing.m_screen.empty())
            std::printf("  search screen filled:  %s (key typed, 処理 pressed, lists painted)\n",
                        Median_max(timing.m_screen).c_str());
        std::printf("  per-document counts:   %s (up to %zu documents)\n", Median_max(timing.m_docs).c_str(),
                    timing.m_max_docs);
        std::printf("  links next and prev:   %s (up to %zu candidates)\n",
                    Median_max(timing.m_links).c_str(), timing.m_max_links);
        std::printf("  the same, processor:   %s\n", Median_max(timing.m_links_cpu).c_str());
        std::printf("  slowest key: %s, %.2f ms for all three; %d keys not found by their text\n",
                    timing.m_slowest_key.c_str(), timing.m_slowest, timing.m_cnt_not_found / 3);
    }
    host.Keep_until_exit();
    return 0;
}

}  // namespace
}  // namespace tavrik

int main(int argc, char** argv) {
    using namespace tavrik;
#ifdef TAVRIK_BENCH_SCREENS
    QApplication app(argc, argv);
#endif
    const int megabytes = argc > 1 ? std::atoi(argv[1]) : 100;
    const std::string limit_bind = argc > 2 ? argv[2] : "1";
    const int documents = argc > 3 ? std::atoi(argv[3]) : 200;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tavrik-bench-inquiry-" + std::to_string(getpid()));
    const int status = Run_bench(folder, megabytes, limit_bind, documents);
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(folder);
    return status;
}
