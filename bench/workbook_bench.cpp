// The result workbook of a run over a generated Japanese corpus (the command's own init, bind limit 5,
// length limit 10, OUT dictionary, as the dictionary benchmark runs it) beside the result lists it is
// read from: the six lists written from the run's tables, then the workbook written from those lists, in
// wall and processor seconds, with their sizes.
//
//     build-release/bin/tavrik_bench_workbook [megabytes=100] [documents=100]

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_run.h"
#include "corpus.h"
#include "engine/output/result_lists.h"
#include "report/workbook.h"

namespace tavrik {
namespace {

int Write_lists_and_workbook(Linkage_Common& lk_common, No_Char_Control& lk_run, double lk_seconds) {
    std::printf("  run             %7.2f s  (%d strings)\n", lk_seconds,
                lk_run.m_tables.m_p_table_Link_2_Word->m_index_last);
    const Result_sources sources{lk_common, lk_run.m_stream, lk_run.m_tables, lk_run.m_list_history,
                                 &lk_run.m_list_yure};
    const Timing lists = Time([&] { Write_ofstram_main(1, sources, {}); });
    double list_mb = 0;
    for (const char* name : {"WordInputListA.txt", "WordBasisListA.txt", "WordExtListA.txt",
                             "WordListOutA.txt", "WordYure.txt", "WordHistoryA.txt"})
        list_mb += File_mb(name);
    std::printf("  six lists       %7.2f s (%6.2f s processor)  %.1f MB\n", lists.m_wall, lists.m_cpu,
                list_mb);
    Workbook_outcome outcome;
    const Timing book = Time([&] { outcome = Write_result_workbook(); });
    if (!outcome.m_sw_written) {
        std::printf("  workbook not written: %s\n", outcome.m_error.c_str());
        return 1;
    }
    std::printf("  workbook        %7.2f s (%6.2f s processor)  %.1f MB  %s\n", book.m_wall, book.m_cpu,
                File_mb(outcome.m_name_file), outcome.m_name_file.c_str());
    std::printf("  the workbook takes %.2f times as long as the lists (%.2f processor)  %s\n",
                book.m_wall / lists.m_wall, book.m_cpu / lists.m_cpu,
                book.m_wall <= lists.m_wall ? "ok" : "LONGER THAN THE LISTS");
    return 0;
}

}  // namespace
}  // namespace tavrik

int main(int argc, char** argv) {
    using namespace tavrik;
    const int megabytes = argc > 1 ? std::atoi(argv[1]) : 100;
    const int documents = argc > 2 ? std::atoi(argv[2]) : 100;
    // About 3 bytes of UTF-8 per character of the generated text.
    const std::string utf8 =
        Encode_utf8(Make_japanese_text(static_cast<std::size_t>(megabytes) * 1000000 / 3));
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tavrik-bench-workbook-" + std::to_string(getpid()));
    std::printf("result workbook of a run over %.1f MB of generated Japanese UTF-8 in %d documents (%s)\n",
                static_cast<double>(utf8.size()) / 1e6, documents, folder.c_str());
    const int status = Run_bench_analysis(folder, utf8, documents, Write_lists_and_workbook);
    std::filesystem::remove_all(folder);
    return status;
}
