// What the benchmarks that run the whole analysis over the generated corpus share: the platform and logs
// of a run, and the settings they run with.
#pragma once

#include <time.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/requests.h"
#include "app/settings_file.h"
#include "cli/init_command.h"
#include "corpus.h"
#include "engine/no_char_control.h"
#include "foundation/run_log.h"
#include "foundation/warning.h"
#include "platform/platform.h"

namespace tavrik {

using Bench_clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

// Processor seconds of this process (user and system): the wall time of a shared machine includes waits
// for other processes.
inline double Cpu_seconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

inline double File_mb(const std::string& lk_name) {
    return static_cast<double>(std::filesystem::file_size(lk_name)) / 1e6;
}

// Wall and processor seconds of one step.
struct Timing {
    double m_wall = 0;
    double m_cpu = 0;
};
template <class F>
Timing Time(F lk_step) {
    const auto start = Bench_clock::now();
    const double cpu = Cpu_seconds();
    lk_step();
    return {Seconds(Bench_clock::now() - start).count(), Cpu_seconds() - cpu};
}

class Silent_progress final : public Progress {
public:
    void Post_caption(const std::string&) override {}
};

// The platform and logs a run needs in the current folder, answering every question OK.
struct Bench_environment {
    Recording_launcher launcher;
    Scripted_dialogs dialogs;
    Scoped_platform platform{{nullptr, nullptr, &launcher, &dialogs}};
    Warning warning;

    Bench_environment() {
        Open_run_logs();
        warning.open("Warning.txt");
        GLOBAL_p_Warning = &warning;
    }
    ~Bench_environment() {
        GLOBAL_p_Warning = nullptr;
        warning.close();
        Close_run_logs();
    }
    Bench_environment(const Bench_environment&) = delete;
    Bench_environment& operator=(const Bench_environment&) = delete;
};

// init's ini.ini with bind limit 5, length limit 10, tables as large as allowed and an OUT dictionary;
// the variation check examines nothing (it has its own benchmark), so the run stays short. False after
// naming what is wrong.
inline bool Read_bench_settings(Main_settings& lk_settings) {
    Ini_file ini;
    ini.Load(kName_file_ini);
    const std::vector<Ini_override> overrides = {
        {"DataInput", "documents"},        {"LimitBind", "5"},
        {"LimitLengthBind", "10"},         {"LimitLink", "90000000"},
        {"LimitLinkKugrikan", "90000000"}, {"UseDictionary", "USE_DIC_OUT"},
        {"FileDictionary", "run.dat"},     {"KindOut", "CURRENT"},
        {"LimitLowerYureObject", "30"}};
    std::string error;
    if (Read_ini_file(lk_settings, ini, overrides, error) == 1) {
        std::cerr << error << "\n";
        return false;
    }
    return true;
}

// Makes lk_folder with init and lk_documents documents of lk_utf8, works there and runs the analysis with
// the settings above; lk_after(common, run, seconds of the run) gets the finished run and answers the
// status, which is 1 when the run did not finish.
template <class After>
int Run_bench_analysis(const std::filesystem::path& lk_folder, const std::string& lk_utf8, int lk_documents,
                       After lk_after) {
    std::ostringstream init_out, init_err;
    if (Run_init(lk_folder.string(), init_out, init_err) != 0) {
        std::cerr << init_err.str();
        return 1;
    }
    Write_text_documents(lk_folder / "documents", lk_utf8, lk_documents);
    std::filesystem::current_path(lk_folder);
    Bench_environment environment;
    Main_settings settings;
    if (!Read_bench_settings(settings)) return 1;
    int status = 1;
    Request_process(settings, [&](Linkage_Common& common) {
        Silent_progress progress;
        const auto start = Bench_clock::now();
        No_Char_Control run(0, common, progress);
        if (run.Ref_no_stage() != 7) return run.Ref_no_stage();
        status = lk_after(common, run, Seconds(Bench_clock::now() - start).count());
        return 7;
    });
    std::fflush(stdout);
    return status;
}

}  // namespace tavrik
