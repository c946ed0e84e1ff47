// Reading a generated Japanese corpus into the character stream, as one document and split into many:
// throughput in MB/s of UTF-8 input and peak resident memory per input character. Each case runs in a
// child process so its peak is its own.
//
//     build-release/bin/tavrik_bench_reader [megabytes=100] [documents=2000]

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "corpus.h"
#include "engine/input/document_reader.h"
#include "platform/platform.h"

namespace tavrik {
namespace {

long Resident_kib() {
    std::ifstream statm("/proc/self/statm");
    long pages_total = 0, pages_resident = 0;
    statm >> pages_total >> pages_resident;
    return pages_resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Writes the text as lk_documents files of about equal size, cut at line ends.
Document_list Write_documents(const std::filesystem::path& lk_folder, const std::string& lk_utf8, int lk_documents) {
    Document_list documents;
    const std::size_t share = lk_utf8.size() / static_cast<std::size_t>(lk_documents);
    std::size_t start = 0;
    for (int i = 0; i < lk_documents && start < lk_utf8.size(); ++i) {
        std::size_t end = i + 1 == lk_documents ? lk_utf8.size() : lk_utf8.find('\n', start + share);
        end = end == std::string::npos ? lk_utf8.size() : end + 1;
        const std::string name = (lk_folder / ("doc" + std::to_string(i) + ".txt")).string();
        std::ofstream(name, std::ios::binary).write(lk_utf8.data() + start, static_cast<std::streamsize>(end - start));
        documents.push_back({name, i * 1000});
        start = end;
    }
    return documents;
}

// Reads the documents in this process and prints one result line.
void Read_and_report(const char* lk_case, const Document_list& lk_documents, std::size_t lk_bytes) {
    Recording_launcher launcher;
    Scripted_dialogs dialogs;
    Scoped_platform platform({nullptr, nullptr, &launcher, &dialogs});
    Settings_texts texts;
    Linkage_Common settings(texts);
    settings.m_code_char_input = kCode_utf8;
    settings.m_sw_omit_NL = kSw_on;
    Word_tables tables;
    tables.Create_empty_tables(100000, 1000, 1000);
    Char_kind_table kinds;
    class_inhibit_top inhibit;
    Char_stream stream;
    std::array<std::uint32_t, 7> totals{};
    Reading_parts parts{tables, kinds, inhibit, stream, totals};

    const long resident_before = Resident_kib();
    const auto start = std::chrono::steady_clock::now();
    stream.Reserve(Count_items_at_most(lk_documents, kCode_utf8));
    const int single = lk_documents.size() == 1 ? 1 : 2;
    for (const Document_entry& document : lk_documents) {
        if (Set_int_list_From_word_file(single, document, settings, parts) == 1) {
            std::printf("%s: character table full\n", lk_case);
            return;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double items = static_cast<double>(stream.Size());
    const double peak_bytes = static_cast<double>(usage.ru_maxrss - resident_before) * 1024.0;
    std::printf("%-16s %8.1f MB  %10.0f items  %6.2f s  %7.1f MB/s  %5.1f bytes/item peak  (stream alone %.0f)\n",
                lk_case, static_cast<double>(lk_bytes) / 1e6, items, seconds,
                static_cast<double>(lk_bytes) / 1e6 / seconds, peak_bytes / items,
                static_cast<double>(sizeof(Stream_item)));
}

void Run_in_child(const char* lk_case, const Document_list& lk_documents, std::size_t lk_bytes) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        Read_and_report(lk_case, lk_documents, lk_bytes);
        std::fflush(stdout);
        std::_Exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

}  // namespace
}  // namespace tavrik

int main(int argc, char** argv) {
    using namespace tavrik;
    const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
    const int many = argc > 2 ? std::atoi(argv[2]) : 2000;

    // Japanese UTF-8 runs near 2.7 bytes a unit in this corpus.
    const std::string utf8 = Encode_utf8(Make_japanese_text(megabytes * 1000000 / 27 * 10));
    char pattern[] = "/tmp/tavrik-bench-XXXXXX";
    const std::filesystem::path folder = mkdtemp(pattern);
    const std::filesystem::path one = folder / "one", split = folder / "split";
    std::filesystem::create_directories(one);
    std::filesystem::create_directories(split);

    const Document_list one_document = Write_documents(one, utf8, 1);
    const Document_list many_documents = Write_documents(split, utf8, many);
    // Written pages go to disk before anything is timed, so neither case pays for the other's writeback.
    sync();
    // The first reading after the corpus was made runs cold (page cache and memory settling), whatever
    // the case: it is shown but stands for neither.
    Run_in_child("warm-up", one_document, utf8.size());
    Run_in_child("one document", one_document, utf8.size());
    Run_in_child((std::to_string(many) + " documents").c_str(), many_documents, utf8.size());
    std::filesystem::remove_all(folder);
    return 0;
}
