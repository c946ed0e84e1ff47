// The dictionary and the result lists of a run over a generated Japanese corpus (the command's own init,
// bind limit 5, length limit 10, OUT dictionary): writing the dictionary from the run's tables and reading
// it into fresh ones, in MB/s of dictionary file and peak resident memory, and writing the six lists beside
// writing the same bytes with a plain buffered writer (fwrite, 1 MiB buffer, one call per line).
//
// The run, the dictionary write and the lists run in one child; the read runs in a second child of its own,
// so its peak is the read's. The dictionary is written as a run writes it: to a temporary file that is
// flushed to the disk and then renamed, so the write figure depends on the folder's file system
// (TMPDIR chooses it).
//
//     build-release/bin/tavrik_bench_dictionary [megabytes=100] [documents=100]
//     build-release/bin/tavrik_bench_dictionary --read DICTIONARY   (the read alone, in this process: for
//                                                                    profiling)

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/requests.h"
#include "bench_run.h"
#include "cli/init_command.h"
#include "corpus.h"
#include "engine/no_char_control.h"
#include "engine/output/dictionary.h"
#include "engine/output/result_lists.h"

namespace tavrik {
namespace {

constexpr const char* kName_dictionary = "bench.dat";
constexpr int kLimit_table_1 = 100000;
constexpr int kLimit_table_2 = 90000000;  // as Read_bench_settings sets them

// Peak resident memory since the last reset and resident memory now, in MiB.
double Status_mib(const char* lk_key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(lk_key, 0) == 0) return std::stod(line.substr(std::string(lk_key).size())) / 1024.0;
    }
    return 0;
}
double Peak_mib() {
    return Status_mib("VmHWM:");
}
double Resident_mib() {
    return Status_mib("VmRSS:");
}
void Reset_peak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// "  name  1.23 s (1.10 s processor)  100.0 MB/s (110.0 processor)"
void Print_timing(const char* lk_name, const Timing& lk_timing, double lk_mb) {
    std::printf("  %-14s %7.2f s (%6.2f s processor) %8.1f MB/s (%8.1f processor)", lk_name, lk_timing.m_wall,
                lk_timing.m_cpu, lk_mb / lk_timing.m_wall, lk_mb / lk_timing.m_cpu);
}

// The lists as the writer made them, written again through fwrite; one file in memory at a time, and only
// the writing timed.
Timing Write_plain(const std::vector<std::string>& lk_names) {
    std::vector<char> buffer(1 << 20);
    Timing total;
    for (const std::string& name : lk_names) {
        std::string bytes;
        {
            std::ifstream in(name, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        const Timing one = Time([&] {
            std::FILE* out = std::fopen(("plain_" + name).c_str(), "wb");
            if (out == nullptr) std::_Exit(1);
            std::setvbuf(out, buffer.data(), _IOFBF, buffer.size());
            std::size_t from = 0;
            while (from < bytes.size()) {
                std::size_t end = bytes.find('\n', from);
                end = end == std::string::npos ? bytes.size() : end + 1;
                std::fwrite(bytes.data() + from, 1, end - from, out);
                from = end;
            }
            std::fclose(out);
        });
        total.m_wall += one.m_wall;
        total.m_cpu += one.m_cpu;
        // The copy is not kept: a large variation list would otherwise be on the disk twice.
        std::filesystem::remove("plain_" + name);
    }
    return total;
}

// Child 1, after the run: the dictionary written again from its tables and the six lists written again.
int Write_dictionary_and_lists(Linkage_Common& common, No_Char_Control& run, double lk_seconds) {
    std::printf(
        "  run            %7.2f s  (%d characters, %d strings, %d between-delimiters strings)\n",
        lk_seconds, run.m_tables.m_p_table_Link_1_Word->m_index_last,
        run.m_tables.m_p_table_Link_2_Word->m_index_last,
        run.m_tables.m_p_table_Link_2_Word_Kugirimojikan->m_index_last);

    Dictionary_parts parts{run.m_tables,
                           run.m_list_history,
                           run.m_file_bunsyou,
                           common.m_limit_Table_Link_1_Word,
                           common.m_limit_Table_Link_2_Word,
                           common.m_limit_Table_Link_2_Word_Kugirimojikan};
    const double resident = Resident_mib();
    Reset_peak();
    const Timing write = Time([&] { Write_dictionary(kName_dictionary, parts); });
    const double mb = File_mb(kName_dictionary);
    Print_timing("write dict.", write, mb);
    std::printf("  %.1f MB  peak %.0f MiB (%.0f MiB before)  %s\n", mb, Peak_mib(), resident,
                mb / write.m_wall >= 100 ? "ok" : "BELOW 100 MB/s");

    const std::vector<std::string> names = {"WordInputListA.txt", "WordBasisListA.txt",
                                            "WordExtListA.txt",   "WordListOutA.txt",
                                            "WordYure.txt",       "WordHistoryA.txt"};
    const Result_sources sources{common, run.m_stream, run.m_tables, run.m_list_history,
                                 &run.m_list_yure};
    const Timing lists = Time([&] { Write_ofstram_main(1, sources, {}); });
    double list_mb = 0;
    for (const std::string& name : names) list_mb += File_mb(name);
    const Timing plain = Write_plain(names);
    Print_timing("six lists", lists, list_mb);
    std::printf("  %.1f MB\n", list_mb);
    Print_timing("plain writer", plain, list_mb);
    std::printf("  lists take %.2f times as long (%.2f processor)  %s\n", lists.m_wall / plain.m_wall,
                lists.m_cpu / plain.m_cpu, lists.m_wall <= 2 * plain.m_wall ? "ok" : "ABOVE 2 TIMES");
    // Each list again on its own, beside its plain copy.
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Timing list = Time([&] { Write_ofstram(static_cast<int>(i) + 1, names[i], sources); });
        const Timing copy = Write_plain({names[i]});
        std::printf(
            "    list %zu  %-20s %8.1f MB  %6.3f s (%6.3f processor), plain %6.3f s (%6.3f "
            "processor)\n",
            i + 1, names[i].c_str(), File_mb(names[i]), list.m_wall, list.m_cpu, copy.m_wall,
            copy.m_cpu);
    }
    return 0;
}

int Run_write(const std::filesystem::path& lk_folder, const std::string& lk_utf8, int lk_documents) {
    return Run_bench_analysis(lk_folder, lk_utf8, lk_documents, Write_dictionary_and_lists);
}

// Child 2: the dictionary read into fresh tables, in a process of its own.
int Run_read(const std::filesystem::path& lk_folder, const std::string& lk_name_dictionary) {
    std::filesystem::current_path(lk_folder);
    Bench_environment environment;
    Word_tables tables;
    T_List_Save<class_History> list_history;
    class_file_bunsyou file_bunsyou;
    Dictionary_parts parts{tables,         list_history,   file_bunsyou,
                           kLimit_table_1, kLimit_table_2, kLimit_table_2};
    const double resident = Resident_mib();
    Reset_peak();
    const Timing read = Time([&] { Read_dictionary(lk_name_dictionary, parts); });
    const double mb = File_mb(lk_name_dictionary);
    Print_timing("read dict.", read, mb);
    std::printf("  %.1f MB  peak %.0f MiB (%.0f MiB before)  %s\n", mb, Peak_mib(), resident,
                mb / read.m_wall >= 100 ? "ok" : "BELOW 100 MB/s");
    std::fflush(stdout);
    return 0;
}

template <class F>
int Run_in_child(F lk_run) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) std::_Exit(lk_run());
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace
}  // namespace tavrik

int main(int argc, char** argv) {
    using namespace tavrik;
    if (argc == 3 && std::string(argv[1]) == "--read") {
        const std::filesystem::path path = std::filesystem::absolute(argv[2]);
        return Run_read(path.parent_path(), path.filename().string());
    }
    const int megabytes = argc > 1 ? std::atoi(argv[1]) : 100;
    const int documents = argc > 2 ? std::atoi(argv[2]) : 100;
    // About 3 bytes of UTF-8 per character of the generated text.
    const std::string utf8 =
        Encode_utf8(Make_japanese_text(static_cast<std::size_t>(megabytes) * 1000000 / 3));
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tavrik-bench-dictionary-" + std::to_string(getpid()));
    std::printf(
        "dictionary and lists of a run over %.1f MB of generated Japanese UTF-8 in %d documents (%s)\n",
        static_cast<double>(utf8.size()) / 1e6, documents, folder.c_str());
    int status = Run_in_child([&] { return Run_write(folder, utf8, documents); });
    if (status == 0) status = Run_in_child([&] { return Run_read(folder, kName_dictionary); });
    std::filesystem::remove_all(folder);
    return status;
}
