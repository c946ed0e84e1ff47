// Binding a generated Japanese corpus (read by the document reader into 100 documents, every kind in
// group 1, bind limit 5, length limit 10, word runs of up to 5 words): time of the passes, MB/s of UTF-8
// input and peak memory, beside a suffix-array enumeration of the same strings (every substring of 2 to
// 10 characters within one document occurring at least 5 times, overlapping occurrences counted). Both
// report the number of strings and the sum of their frequencies, which must agree. Each side runs in its
// own child process so its peak is its own. The later sub-stages of the bind (word runs, exclusive
// frequencies, contained strings) are timed after the passes, as the run calls them.
//
//     build-release/bin/tavrik_bench_bind [megabytes | folder ...]   (default 10 100)
//
// A folder stands for a corpus of real documents (bench/make_real_corpus makes them from Debian's
// Japanese manuals): every file under it is read as it is, in name order.

#include <divsufsort.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "corpus.h"
#include "engine/bind/bind.h"
#include "engine/input/document_reader.h"
#include "engine/bind/frequencies.h"
#include "engine/bind/kugirikan.h"
#include "platform/platform.h"
#include "read_corpus.h"

namespace tavrik {
namespace {

constexpr int kLimit_bind = 5;
constexpr int kLimit_length = 10;
constexpr int kDocuments = 100;
// Words in a run between form feeds: what a user would set for phrase lists.
constexpr int kLimit_runs = 5;

struct Result {
    double m_seconds = 0;
    long m_peak_kib = 0;  // peak resident memory of the child
    long m_after_read_kib = 0;
    std::uint64_t m_cnt_strings = 0;
    std::uint64_t m_sum_hindo = 0;
    std::uint64_t m_cnt_items = 0;
    std::uint64_t m_cnt_document_pairs = 0;  // per-document entries of the bound words
    // Sub-stages (2) to (4): time, peak memory once each is done, and what they made.
    double m_seconds_stage[3] = {0, 0, 0};
    long m_peak_stage_kib[3] = {0, 0, 0};
    std::uint64_t m_cnt_runs = 0;
    std::uint64_t m_sum_runs = 0;
    std::uint64_t m_cnt_run_document_pairs = 0;
    std::int64_t m_sum_hindo_konkai_2 = 0;
    // Where the memory of the runs goes: their table slots, their pair map, their per-document blocks.
    std::uint64_t m_bytes_run_slots = 0;
    std::uint64_t m_bytes_run_map = 0;
    std::uint64_t m_cnt_run_blocks = 0;  // runs whose document pairs left the slot for a block of their own
    std::uint64_t m_digest = 0;          // of every field the tables keep, to compare builds with
};

// The exclusive frequencies of a word; a run has none (its record gives 0 for both).
std::pair<int, int> Hindo_2(const Link_2_Word& lk_word) {
    return {lk_word.m_hindo_konkai_2, lk_word.m_hindo_ruikei_2};
}
std::pair<int, int> Hindo_2(const Link_Run&) {
    return {0, 0};
}

// Mixes the fields of every entry of lk_table after slot 0 (with their document pairs) into lk_digest.
template <class T>
void Mix_table(const T_Array_Save<T>& lk_table, std::uint64_t& lk_digest) {
    const auto Mix = [&](std::int64_t lk_value) {
        lk_digest = (lk_digest ^ static_cast<std::uint64_t>(lk_value)) * 0x100000001B3ull;
    };
    for (int i = 1; i <= lk_table.m_index_last; ++i) {
        const T& word = lk_table[i];
        const auto [konkai_2, ruikei_2] = Hindo_2(word);
        for (const std::int64_t value : {std::int64_t{word.m_no_key}, std::int64_t{word.m_no_word_left},
                                         std::int64_t{word.m_no_word_right}, std::int64_t{word.m_T_len_key},
                                         std::int64_t{word.m_attribute_word}, std::int64_t{word.m_cnt_add},
                                         std::int64_t{word.m_cnt_used}, std::int64_t{word.m_flg_error},
                                         std::int64_t{konkai_2}, std::int64_t{ruikei_2}})
            Mix(value);
        for (const Document_pair& pair : word.m_T_list_no_file_bunsyou) {
            Mix(pair.m_int_1);
            Mix(pair.m_int_2);
            Mix(pair.m_cnt_add);
            Mix(pair.m_cnt_used);
        }
    }
}

// The kinds of group lk_no_group, as the run forms its passes.
int Bitset_of_group(const Linkage_Common& lk_settings, int lk_no_group) {
    int bitset = 0;
    if (lk_settings.m_no_group_kugiri == lk_no_group)
        bitset |= DEFINE_bit5_Kugiri_Last | DEFINE_bit6_Kugiri_Top;
    if (lk_settings.m_no_group_kanji == lk_no_group) bitset |= DEFINE_bit0_Kanji;
    if (lk_settings.m_no_group_hiragana == lk_no_group) bitset |= DEFINE_bit1_Hiragana;
    if (lk_settings.m_no_group_katakana == lk_no_group) bitset |= DEFINE_bit2_Katakana;
    if (lk_settings.m_no_group_eiji == lk_no_group) bitset |= DEFINE_bit3_Eiji;
    if (lk_settings.m_no_group_suji == lk_no_group) bitset |= DEFINE_bit4_Suji;
    return bitset;
}

long Resident_kib() {
    std::ifstream statm("/proc/self/statm");
    long pages_total = 0, pages_resident = 0;
    statm >> pages_total >> pages_resident;
    return pages_resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long Peak_kib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

Result Run_bind(const Document_list& lk_documents) {
    Read_corpus corpus(lk_documents, kLimit_bind, kLimit_length, kLimit_runs);
    Result result;
    result.m_after_read_kib = Resident_kib();
    result.m_cnt_items = corpus.stream.Size();
    class_kugiri kugiri;
    const Linkage_Common& settings = corpus.settings;
    const auto start = std::chrono::steady_clock::now();
    // As a run binds: the passes share the candidate of each position.
    std::optional<Candidate_of> candidate_of(std::in_place, corpus.stream.Size() - 1);
    for (int group = 1; group <= 7; ++group) {
        const int bitset = Bitset_of_group(settings, group);
        if (bitset == 0) continue;
        if (Bind4(settings.m_limit_bind, corpus.stream, bitset, settings.m_limit_length_bind, kugiri,
                  settings.m_sw_kugiri_string, corpus.tables, candidate_of->data()) == 1) {
            std::fprintf(stderr, "string table full\n");
            std::_Exit(1);
        }
    }
    candidate_of.reset();
    auto mark = std::chrono::steady_clock::now();
    result.m_seconds = std::chrono::duration<double>(mark - start).count();
    result.m_peak_kib = Peak_kib();
    const auto Take_time = [&](int lk_stage) {
        const auto now = std::chrono::steady_clock::now();
        result.m_seconds_stage[lk_stage] = std::chrono::duration<double>(now - mark).count();
        result.m_peak_stage_kib[lk_stage] = Peak_kib();
        mark = now;
    };
    if (Bind_Word_Kugirikan(corpus.stream, settings.m_limit_bind_string_kugiri, corpus.tables) == 1) {
        std::fprintf(stderr, "between-delimiters table full\n");
        std::_Exit(1);
    }
    Take_time(0);
    Set_hindo_konkai_2(corpus.stream, corpus.tables);
    Take_time(1);
    Set_word_ganyu(corpus.stream, corpus.tables, settings.m_limit_bind);
    Take_time(2);
    const T_Array_Save<Link_Run>& runs = *corpus.tables.m_p_table_Link_2_Word_Kugirimojikan;
    for (int i = 1; i <= runs.m_index_last; ++i) {
        ++result.m_cnt_runs;
        result.m_sum_runs += runs[i].m_cnt_add;
        result.m_cnt_run_document_pairs +=
            static_cast<std::uint64_t>(runs[i].m_T_list_no_file_bunsyou.size());
        if (runs[i].m_T_list_no_file_bunsyou.size() > 1) ++result.m_cnt_run_blocks;
    }
    result.m_bytes_run_slots = static_cast<std::uint64_t>(runs.m_index_last + 1) * sizeof(Link_Run);
    result.m_bytes_run_map = corpus.tables.m_map_no_key_2int_kugiri.Ref_bytes();
    result.m_digest = 0xCBF29CE484222325ull;
    Mix_table(runs, result.m_digest);
    Mix_table(*corpus.tables.m_p_table_Link_2_Word, result.m_digest);
    const T_Array_Save<Link_2_Word>& table = *corpus.tables.m_p_table_Link_2_Word;
    for (int i = 1; i <= table.m_index_last; ++i) {
        result.m_sum_hindo_konkai_2 += table[i].m_hindo_konkai_2;
        if ((table[i].m_attribute_word & DEFINE_bit24_Bound) == 0) continue;
        ++result.m_cnt_strings;
        result.m_sum_hindo += table[i].m_cnt_add;
        result.m_cnt_document_pairs += static_cast<std::uint64_t>(table[i].m_T_list_no_file_bunsyou.size());
    }
    return result;
}

// Every substring of 2 to kLimit_length characters with no form feed that occurs kLimit_bind times or
// more. Characters get dense codes written as two big-endian bytes, so byte order is character order and
// the suffixes at even offsets are the character suffixes in order.
Result Run_suffix_array(const Document_list& lk_documents) {
    Read_corpus corpus(lk_documents, kLimit_bind, kLimit_length, kLimit_runs);
    Result result;
    result.m_after_read_kib = Resident_kib();
    const Char_stream& stream = corpus.stream;
    const std::size_t n = stream.Size();
    result.m_cnt_items = n;
    const int form_feed = corpus.tables.m_map_no_key_wchar.Find(u'\f');

    const auto start = std::chrono::steady_clock::now();
    // Single-character keys are -1, -2, ...: -key is already a dense code below 65536.
    std::vector<std::uint16_t> text(n);
    for (std::size_t i = 0; i < n; ++i) text[i] = static_cast<std::uint16_t>(-stream[i].m_no_word);
    std::vector<sauchar_t> bytes(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        bytes[2 * i] = static_cast<sauchar_t>(text[i] >> 8);
        bytes[2 * i + 1] = static_cast<sauchar_t>(text[i] & 0xFF);
    }
    std::vector<saidx_t> sa_bytes(2 * n);
    if (divsufsort(bytes.data(), sa_bytes.data(), static_cast<saidx_t>(2 * n)) != 0) {
        std::fprintf(stderr, "divsufsort failed\n");
        std::_Exit(1);
    }
    std::vector<sauchar_t>().swap(bytes);
    std::vector<std::uint32_t> sa;
    sa.reserve(n);
    for (const saidx_t p : sa_bytes) {
        if ((p & 1) == 0) sa.push_back(static_cast<std::uint32_t>(p / 2));
    }
    std::vector<saidx_t>().swap(sa_bytes);

    // Characters from each position up to the next form feed (the document end).
    std::vector<std::uint32_t> reach(n);
    std::uint32_t run = 0;
    for (std::size_t i = n; i-- > 0;) {
        run = (form_feed != 0 && stream[i].m_no_word == form_feed) ? 0 : run + 1;
        reach[i] = run;
    }

    // Kasai: lcp[i] = common prefix of sa[i - 1] and sa[i], cut at the document end.
    std::vector<std::uint32_t> rank(n);
    for (std::size_t i = 0; i < n; ++i) rank[sa[i]] = static_cast<std::uint32_t>(i);
    std::vector<std::uint32_t> lcp(n, 0);
    std::size_t h = 0;
    for (std::size_t p = 0; p < n; ++p) {
        if (rank[p] == 0) {
            h = 0;
            continue;
        }
        const std::size_t q = sa[rank[p] - 1];
        while (p + h < n && q + h < n && text[p + h] == text[q + h]) ++h;
        lcp[rank[p]] = static_cast<std::uint32_t>(std::min<std::size_t>(h, reach[p]));
        if (h > 0) --h;
    }
    std::vector<std::uint32_t>().swap(rank);

    // Per length, a string is a maximal run of suffixes sharing that many characters.
    for (std::uint32_t k = 2; k <= kLimit_length; ++k) {
        std::uint64_t cnt = 0;
        for (std::size_t i = 0; i <= n; ++i) {
            if (i < n && i > 0 && lcp[i] >= k) {
                ++cnt;
                continue;
            }
            if (cnt >= static_cast<std::uint64_t>(kLimit_bind)) {
                ++result.m_cnt_strings;
                result.m_sum_hindo += cnt;
            }
            cnt = (i < n && reach[sa[i]] >= k) ? 1 : 0;
        }
    }
    result.m_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.m_peak_kib = Peak_kib();
    return result;
}

// Runs lk_run in a child and reads its result back through a pipe.
template <class F>
Result Run_in_child(F lk_run) {
    std::fflush(stdout);
    int fds[2];
    if (pipe(fds) != 0) std::exit(1);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const Result result = lk_run();
        if (write(fds[1], &result, sizeof(result)) != static_cast<ssize_t>(sizeof(result))) std::_Exit(1);
        std::_Exit(0);
    }
    close(fds[1]);
    Result result;
    if (read(fds[0], &result, sizeof(result)) != static_cast<ssize_t>(sizeof(result))) result.m_seconds = -1;
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return result;
}

void Print(const char* lk_name, const Result& lk_result, double lk_megabytes) {
    std::printf(
        "  %-13s %8.2f s  %8.2f MB/s  %10llu strings  %12llu frequency sum  peak %7.0f MB (%.0f MB after "
        "reading)\n",
        lk_name, lk_result.m_seconds, lk_megabytes / lk_result.m_seconds,
        static_cast<unsigned long long>(lk_result.m_cnt_strings),
        static_cast<unsigned long long>(lk_result.m_sum_hindo), lk_result.m_peak_kib / 1024.0,
        lk_result.m_after_read_kib / 1024.0);
}

}  // namespace
}  // namespace tavrik

int main(int argc, char** argv) {
    using namespace tavrik;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) inputs.push_back(argv[i]);
    if (inputs.empty()) inputs = {"10", "100"};
    int failures = 0;
    for (const std::string& input : inputs) {
        std::filesystem::path folder;
        Document_list documents;
        double mb = 0;
        std::string source;
        if (std::filesystem::is_directory(input)) {
            std::uintmax_t bytes = 0;
            documents = Folder_document_list(input, bytes);
            mb = static_cast<double>(bytes) / 1e6;
            source = "real documents of " + input;
        } else {
            const std::size_t megabytes = std::strtoul(input.c_str(), nullptr, 10);
            // Japanese UTF-8 runs near 2.7 bytes a unit in this corpus.
            const std::string utf8 = Encode_utf8(Make_japanese_text(megabytes * 1000000 / 27 * 10));
            char pattern[] = "/tmp/tavrik-bench-bind-XXXXXX";
            folder = mkdtemp(pattern);
            documents = Write_document_list(folder, utf8, kDocuments);
            mb = static_cast<double>(utf8.size()) / 1e6;
            source = "generated";
        }

        const Result bind = Run_in_child([&] { return Run_bind(documents); });
        const Result suffix = Run_in_child([&] { return Run_suffix_array(documents); });
        std::printf("%.1f MB UTF-8 (%s), %llu stream items, %zu documents, limit %d, length %d\n", mb,
                    source.c_str(), static_cast<unsigned long long>(bind.m_cnt_items), documents.size(),
                    kLimit_bind, kLimit_length);
        Print("bind (1)", bind, mb);
        std::printf("                peak of the whole bind: %.1f bytes per stream item, %.1f per bound string\n",
                    bind.m_peak_stage_kib[2] * 1024.0 / static_cast<double>(bind.m_cnt_items),
                    bind.m_peak_stage_kib[2] * 1024.0 / static_cast<double>(bind.m_cnt_strings));
        std::printf(
            "                %llu document pairs in the bound words (%zu bytes a word slot, %zu a run)\n",
            static_cast<unsigned long long>(bind.m_cnt_document_pairs), sizeof(Link_2_Word),
            sizeof(Link_Run));
        static const char* const kStage_names[3] = {"runs (2)", "exclusive (3)", "contained (4)"};
        double seconds_later = 0;
        for (int stage = 0; stage < 3; ++stage) {
            std::printf("  %-13s %8.2f s  %8.2f MB/s  peak %7.0f MB\n", kStage_names[stage],
                        bind.m_seconds_stage[stage], mb / bind.m_seconds_stage[stage],
                        bind.m_peak_stage_kib[stage] / 1024.0);
            seconds_later += bind.m_seconds_stage[stage];
        }
        std::printf("  (2)-(4)       %8.2f s  (%s than (1))\n", seconds_later,
                    seconds_later <= bind.m_seconds ? "no slower" : "SLOWER");
        std::printf(
            "                %llu runs of up to %d words, %llu occurrences, %llu document pairs; "
            "exclusive frequency sum %lld\n",
            static_cast<unsigned long long>(bind.m_cnt_runs), kLimit_runs,
            static_cast<unsigned long long>(bind.m_sum_runs),
            static_cast<unsigned long long>(bind.m_cnt_run_document_pairs),
            static_cast<long long>(bind.m_sum_hindo_konkai_2));
        std::printf(
            "                runs: %.0f MB of table slots, %.0f MB of pair map, %llu with a block of "
            "document pairs\n",
            bind.m_bytes_run_slots / 1e6, bind.m_bytes_run_map / 1e6,
            static_cast<unsigned long long>(bind.m_cnt_run_blocks));
        std::printf("                digest of both string tables %016llx\n",
                    static_cast<unsigned long long>(bind.m_digest));
        Print("suffix array", suffix, mb);
        const bool agree =
            bind.m_cnt_strings == suffix.m_cnt_strings && bind.m_sum_hindo == suffix.m_sum_hindo;
        std::printf("  %s\n", agree ? "counts agree" : "COUNTS DIFFER");
        failures += agree ? 0 : 1;
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }
    return failures == 0 ? 0 : 1;
}
