// The whole run as `tavrik run` performs it, over a generated Japanese corpus in one document and split
// into many: wall time, MB/s and peak resident memory of every stage and in total. The folder is made by
// the command's own init, the settings come from its ini.ini with bind limit 5, length limit 10 and table
// capacities large enough for the corpus. Each case runs in a child process so its peak is its own.
//
//     build-release/bin/tavrik_bench_run [megabytes=100] [documents=2000] [KEY=VALUE]...
//     build-release/bin/tavrik_bench_run FOLDER [KEY=VALUE]...
//
// FOLDER is a corpus of real documents (bench/make_real_corpus makes them from Debian's Japanese
// manuals), read where it is as the run's input: one case.
//
// The cases are one document and the given number; a list with commas in place of the number names the
// cases exactly: 1,500,2000, or 2000, (the many-document case alone, for comparing builds).
// Each KEY=VALUE sets one more ini.ini key for both cases, for example LimitLowerYureObject=30.
// The result lists are written beside the dictionary: the lists' stage ends at once, and the
// dictionary's time holds both.

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "app/requests.h"
#include "app/settings_file.h"
#include "cli/init_command.h"
#include "corpus.h"
#include "engine/no_char_control.h"
#include "foundation/run_log.h"
#include "foundation/warning.h"
#include "platform/code_page.h"
#include "platform/platform.h"

namespace tavrik {
namespace {

using Seconds = std::chrono::duration<double>;

// Peak resident memory of the process, in MiB. Where the kernel lets a process reset it, each stage
// starts a new peak; elsewhere the figure is the peak so far.
double Peak_mib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}
void Reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// Prints one line per finished stage: its seconds and the peak memory while it ran.
class Timing_progress final : public Progress {
public:
    void Post_caption(const std::string& lk_caption) override {
        const auto now = std::chrono::steady_clock::now();
        Close_stage(now);
        // After the end marker the run only returns; its tables stay until the process ends, as the
        // command leaves them.
        m_caption = lk_caption == Caption_end_marker() ? "(end of the run)" : Cp932_to_utf8(lk_caption);
        m_start = now;
        Reset_peak();
    }
    void Close_stage(std::chrono::steady_clock::time_point lk_now) {
        if (m_caption.empty()) return;
        const double peak = Peak_mib();
        m_peak_total = std::max(m_peak_total, peak);
        std::printf("    %8.2f s  peak %8.1f MiB  %s\n", Seconds(lk_now - m_start).count(), peak, m_caption.c_str());
        m_caption.clear();
    }
    double m_peak_total = 0;

private:
    std::string m_caption;
    std::chrono::steady_clock::time_point m_start;
};

// The sizes behind the memory figures (counted after the total is taken).
std::string Describe_tables(const Word_tables& lk_tables) {
    // Document pairs of a table: how many, how many lists needed a block, and the blocks' bytes.
    struct Pairs {
        std::size_t m_pairs = 0, m_blocks = 0, m_bytes = 0;
    };
    const auto Count = [](const auto& lk_table) {
        Pairs counted;
        for (int index = 1; index <= lk_table.m_index_last; ++index) {
            const Document_pairs& pairs = lk_table[index].m_T_list_no_file_bunsyou;
            counted.m_pairs += pairs.size();
            counted.m_bytes += pairs.Ref_bytes_block();
            counted.m_blocks += pairs.Ref_bytes_block() != 0;
        }
        return counted;
    };
    const Pairs strings = Count(*lk_tables.m_p_table_Link_2_Word);
    const Pairs runs = Count(*lk_tables.m_p_table_Link_2_Word_Kugirimojikan);
    std::ostringstream out;
    out << "tables: " << lk_tables.m_p_table_Link_1_Word->m_index_last << " characters, "
        << lk_tables.m_p_table_Link_2_Word->m_index_last << " strings with " << strings.m_pairs
        << " document pairs (" << strings.m_blocks << " blocks, " << strings.m_bytes / 1000000 << " MB), "
        << lk_tables.m_p_table_Link_2_Word_Kugirimojikan->m_index_last << " runs with " << runs.m_pairs
        << " (" << runs.m_blocks << " blocks, " << runs.m_bytes / 1000000 << " MB)";
    return out.str();
}

// One case in this process: init, the documents, the process request; prints the stage lines and a total.
// lk_input: the folder of real documents to read, or empty for the generated lk_utf8 in lk_documents.
int Run_case(const std::filesystem::path& lk_folder, std::string& lk_utf8, int lk_documents,
             const std::filesystem::path& lk_input, const std::vector<Ini_override>& lk_more) {
    std::ostringstream init_out, init_err;
    if (Run_init(lk_folder.string(), init_out, init_err) != 0) {
        std::cerr << init_err.str();
        return 1;
    }
    double megabytes = 0;
    if (lk_input.empty()) {
        Write_text_documents(lk_folder / "documents", lk_utf8, lk_documents);
        // The run is not charged for the corpus this process was handed: only the documents are its input.
        megabytes = static_cast<double>(lk_utf8.size()) / 1e6;
        std::string().swap(lk_utf8);
    } else {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(lk_input)) {
            if (entry.is_regular_file()) megabytes += static_cast<double>(entry.file_size()) / 1e6;
        }
    }
    std::filesystem::current_path(lk_folder);

    Recording_launcher launcher;
    Scripted_dialogs dialogs;  // every question answered OK
    Scoped_platform platform({nullptr, nullptr, &launcher, &dialogs});
    Open_run_logs();
    Warning warning;
    warning.open("Warning.txt");
    GLOBAL_p_Warning = &warning;

    Main_settings settings;
    Ini_file ini;
    ini.Load(kName_file_ini);
    std::string error;
    std::vector<Ini_override> overrides = {
        {"DataInput", lk_input.empty() ? std::string("documents") : lk_input.string()},
        {"LimitBind", "5"},           {"LimitLengthBind", "10"},
        {"LimitLink", "90000000"},        {"LimitLinkKugrikan", "90000000"}, {"UseDictionary", "USE_DIC_OUT"},
        {"FileDictionary", "bench.dat"}, {"KindOut", "CURRENT"}};
    overrides.insert(overrides.end(), lk_more.begin(), lk_more.end());
    if (Read_ini_file(settings, ini, overrides, error) == 1) {
        std::cerr << error << "\n";
        return 1;
    }

    Timing_progress progress;
    Reset_peak();
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<No_Char_Control> run;
    const Request_result result = Request_process(settings, [&](Linkage_Common& common) {
        run = std::make_unique<No_Char_Control>(0, common, progress);
        return run->Ref_no_stage();
    });
    const auto end = std::chrono::steady_clock::now();
    progress.Close_stage(end);
    const double seconds = Seconds(end - start).count();
    const int stage = run != nullptr ? run->Ref_no_stage() : 0;
    std::printf("  total %.2f s, %.2f MB/s, peak %.1f MiB, stages finished %d of 7%s\n", seconds,
                megabytes / seconds, progress.m_peak_total, stage, result.m_sw_complete == 1 ? "" : " (incomplete)");
    if (run != nullptr) std::printf("  %s\n", Describe_tables(run->m_tables).c_str());
    std::fflush(stdout);
    GLOBAL_p_Warning = nullptr;
    warning.close();
    Close_run_logs();
    return result.m_sw_complete == 1 ? 0 : 1;
}

}  // namespace
}  // namespace tavrik

int main(int argc, char** argv) {
    using namespace tavrik;
    // A folder as the first argument: its real documents are the one case.
    std::filesystem::path input;
    if (argc > 1 && std::filesystem::is_directory(argv[1])) input = std::filesystem::absolute(argv[1]);
    const int first_pair = input.empty() ? 3 : 2;
    const int megabytes = input.empty() && argc > 1 ? std::atoi(argv[1]) : 100;
    const std::string documents_arg = input.empty() && argc > 2 ? argv[2] : "2000";
    std::vector<int> cases;
    if (!input.empty()) {
        cases = {0};
    } else if (documents_arg.find(',') == std::string::npos) {
        cases = {1, std::atoi(documents_arg.c_str())};
    } else {
        std::istringstream list(documents_arg);
        for (std::string count; std::getline(list, count, ',');) cases.push_back(std::atoi(count.c_str()));
    }
    std::vector<Ini_override> more;
    for (int i = first_pair; i < argc; ++i) {
        const std::string pair = argv[i];
        const std::size_t equals = pair.find('=');
        if (equals == std::string::npos) {
            std::fprintf(stderr, "expected KEY=VALUE, got %s\n", pair.c_str());
            return 2;
        }
        more.push_back({pair.substr(0, equals), pair.substr(equals + 1)});
        std::printf("with %s\n", pair.c_str());
    }
    std::string utf8;
    if (input.empty()) {
        // About 3 bytes of UTF-8 per character of the generated text.
        utf8 = Encode_utf8(Make_japanese_text(static_cast<std::size_t>(megabytes) * 1000000 / 3));
        std::printf("tavrik run over %.1f MB of generated Japanese UTF-8 (limit 5, length 10)\n",
                    static_cast<double>(utf8.size()) / 1e6);
    } else {
        std::printf("tavrik run over the real documents of %s (limit 5, length 10)\n", input.c_str());
    }
    int status_all = 0;
    for (const int count : cases) {
        if (input.empty()) std::printf("  %d document%s:\n", count, count == 1 ? "" : "s");
        std::fflush(stdout);
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("tavrik-bench-run-" + std::to_string(getpid()));
        const pid_t child = fork();
        if (child == 0) std::_Exit(Run_case(folder, utf8, count, input, more));
        int status = 0;
        waitpid(child, &status, 0);
        std::filesystem::remove_all(folder);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) status_all = 1;
    }
    return status_all;
}
