// The notation-variation check on the string table of a real run. The documents of FOLDER (for example a
// folder made by bench/make_real_corpus) are analysed as `tavrik init` and `tavrik run` would, with the
// check switched off (LimitUpperYure=0); then the check runs on the run's tables with U and L three ways:
//
//   - Check_Yure, with its variant index;
//   - the scan of the strings of nearby lengths that only passes those sharing enough characters (the
//     index given no room, so every length is scanned);
//   - the plain double loop over every pair i < j, which visits each pair, builds the sub string's text,
//     applies the tests one by one and aligns every pair that passes them. On a real table it takes hours,
//     so it runs for the main strings at every STRIDE-th place only, beside the index on the same main
//     strings; its time times STRIDE is the estimate printed for the whole table.
//
// The first two print "WordYure.txt" and must be equal, as must the pairs of the sampled sides.
//
//     build-release/bin/tavrik_bench_yure FOLDER [U=1] [L=4] [STRIDE=200] [SCAN=1]
//
// STRIDE 0 leaves the plain loop out, SCAN 0 the scan (for the 100 MB folder). Times are the processor
// seconds of the thread that runs them, so that other work on the machine does not count.

#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "app/requests.h"
#include "app/run.h"
#include "app/settings_file.h"
#include "cli/init_command.h"
#include "engine/model/defines.h"
#include "engine/no_char_control.h"
#include "engine/output/result_lists.h"
#include "foundation/run_log.h"
#include "platform/platform.h"

namespace tavrik {
namespace {

// Seconds of this thread's processor time: the machine may be shared, and the check runs on one thread.
double Cpu_now() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double Seconds_since(double lk_start) {
    return Cpu_now() - lk_start;
}

// Nothing to show: the bench prints its own lines.
class Quiet_progress final : public Progress {
public:
    void Post_caption(const std::string&) override {}
};

// Check_Yure's loop with a selection given no room for its index: every length is scanned.
void Check_Yure_scan(Yure_list& lk_list, int lk_u, int lk_l, No_Char_Control& lk_run) {
    const T_Array_Save<Link_2_Word>& table = *lk_run.m_tables.m_p_table_Link_2_Word;
    Yure_pairs pairs(lk_run.m_tables, lk_run.m_common.m_limit_length_bind, lk_u, lk_l, 0);
    Yure_compare compare(lk_list, lk_u, lk_run.m_tables, lk_run.m_file_bunsyou);
    std::vector<Yure_pairs::Sub> subs;
    for (const Yure_pairs::Sub& main : pairs.Mains()) {
        const Link_2_Word& a = table[main.m_index];
        pairs.Collect_subs(main, a.m_hindo_konkai_2, subs);
        for (const Yure_pairs::Sub& sub : subs)
            compare.Compare(a, main.m_text, table[sub.m_index], sub.m_text);
    }
    std::vector<class_yure*> records;
    for (class_yure* record : lk_list) records.push_back(record);
    Sort_yure_exchange(records);
    std::size_t k = 0;
    for (List_Node<class_yure>* node = lk_list.m_p_head->m_p_next; node != lk_list.m_p_tail;
         node = node->m_p_next)
        node->m_p_data = records[k++];
}

using Pairs = std::vector<std::pair<int, int>>;

// The plain double loop for main strings at every lk_stride-th place among those the index takes: the
// variation pairs in the loop's order.
Pairs Pairs_plain(const std::vector<int>& lk_mains, int lk_u, int lk_l, No_Char_Control& lk_run) {
    T_Array_Save<Link_2_Word>& table = *lk_run.m_tables.m_p_table_Link_2_Word;
    const int lb = lk_run.m_common.m_limit_length_bind;
    Yure_alignment alignment;
    Pairs pairs;
    for (const int i : lk_mains) {
        Link_2_Word& a = table[i];
        const std::u16string text_a = a.Ref_Update_T_wstring(1, lk_run.m_tables);
        const int n_a = static_cast<int>(text_a.size());
        const int h = a.m_hindo_konkai_2;
        for (int j = i + 1; j < table.m_cnt_element; ++j) {
            Link_2_Word& b = table[j];
            if (b.Ref_T_wstring().empty()) b.Ref_Update_T_wstring(1, lk_run.m_tables);
            const std::u16string_view text_b = b.Ref_T_wstring();
            const int n_b = static_cast<int>(text_b.size());
            if (n_b >= lk_l && n_b != lb && std::abs(n_a - n_b) <= lk_u &&
                ((h != 0 && b.m_hindo_ruikei_2 != 0) || b.m_hindo_konkai_2 != 0) &&
                (b.m_attribute_word & DEFINE_bit24_Bound) != 0 && alignment.Align(text_a, text_b, lk_u)) {
                pairs.emplace_back(i, j);
            }
        }
        a.Clear_T_wstring();
    }
    return pairs;
}

// The index's pairs for the same main strings.
Pairs Pairs_indexed(Yure_pairs& lk_pairs, const std::vector<Yure_pairs::Sub>& lk_mains, int lk_u,
                    No_Char_Control& lk_run) {
    const T_Array_Save<Link_2_Word>& table = *lk_run.m_tables.m_p_table_Link_2_Word;
    Yure_alignment alignment;
    Pairs pairs;
    std::vector<Yure_pairs::Sub> subs;
    for (const Yure_pairs::Sub& main : lk_mains) {
        lk_pairs.Collect_subs(main, table[main.m_index].m_hindo_konkai_2, subs);
        for (const Yure_pairs::Sub& sub : subs) {
            if (alignment.Align(main.m_text, sub.m_text, lk_u)) pairs.emplace_back(main.m_index, sub.m_index);
        }
    }
    return pairs;
}

// A digest of the bytes written, without the second line (the date differs from run to run): a list of
// many pairs is hundreds of megabytes.
class Digest_buffer final : public std::streambuf {
public:
    std::uint64_t m_digest = 14695981039346656037ULL;

protected:
    int_type overflow(int_type lk_char) override {
        if (lk_char != traits_type::eof()) Add(static_cast<char>(lk_char));
        return lk_char;
    }
    std::streamsize xsputn(const char* lk_bytes, std::streamsize lk_cnt) override {
        for (std::streamsize i = 0; i < lk_cnt; ++i) Add(lk_bytes[i]);
        return lk_cnt;
    }

private:
    void Add(char lk_byte) {
        if (m_cnt_line != 1) m_digest = (m_digest ^ static_cast<unsigned char>(lk_byte)) * 1099511628211ULL;
        if (lk_byte == '\n') ++m_cnt_line;
    }
    int m_cnt_line = 0;
};

// The digest of "WordYure.txt" as the run writes it.
std::uint64_t Digest_list(No_Char_Control& lk_run, Yure_list& lk_list) {
    Result_sources sources{lk_run.m_common, lk_run.m_stream, lk_run.m_tables, lk_run.m_list_history,
                           &lk_list};
    Digest_buffer buffer;
    std::ostream out(&buffer);
    Write_list_yure(out, sources);
    return buffer.m_digest;
}

}  // namespace
}  // namespace tavrik

int main(int argc, char** argv) {
    using namespace tavrik;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc < 2) {
        std::fprintf(stderr, "usage: tavrik_bench_yure FOLDER [U=1] [L=4] [STRIDE=200] [SCAN=1]\n");
        return 2;
    }
    const std::filesystem::path documents = std::filesystem::absolute(argv[1]);
    const int u = argc > 2 ? std::atoi(argv[2]) : 1;
    const int l = argc > 3 ? std::atoi(argv[3]) : 4;
    const int stride = argc > 4 ? std::atoi(argv[4]) : 200;
    const bool sw_scan = argc > 5 ? std::atoi(argv[5]) != 0 : true;

    char pattern[] = "/tmp/tavrik-bench-yure-XXXXXX";
    const std::filesystem::path folder = mkdtemp(pattern);
    std::ostringstream init_out, init_err;
    if (Run_init(folder.string(), init_out, init_err) != 0) {
        std::cerr << init_err.str();
        return 1;
    }
    std::filesystem::current_path(folder);
    Recording_launcher launcher;
    Scripted_dialogs dialogs;
    Scoped_platform platform({nullptr, nullptr, &launcher, &dialogs});
    const Program_logs logs;

    Main_settings settings;
    Ini_file ini;
    ini.Load(kName_file_ini);
    std::string error;
    // Tables large enough for 100 MB; the analysis is that of the init settings.
    const std::vector<Ini_override> overrides = {{"DataInput", documents.string()},
                                                 {"LimitUpperYure", "0"},
                                                 {"LimitLink", "90000000"},
                                                 {"LimitLinkKugrikan", "90000000"}};
    if (Read_ini_file(settings, ini, overrides, error) == 1) {
        std::cerr << error << "\n";
        return 1;
    }
    Quiet_progress progress;
    auto start = Cpu_now();
    std::unique_ptr<No_Char_Control> run;
    const Request_result result = Request_process(settings, [&](Linkage_Common& common) {
        run = std::make_unique<No_Char_Control>(0, common, progress);
        return run->Ref_no_stage();
    });
    if (run == nullptr || result.m_sw_complete != 1) {
        std::fprintf(stderr, "the run did not finish\n");
        return 1;
    }
    const double seconds_run = Seconds_since(start);
    const int lb = run->m_common.m_limit_length_bind;
    const T_Array_Save<Link_2_Word>& table = *run->m_tables.m_p_table_Link_2_Word;
    std::printf(
        "%s: %zu documents, the run (init settings, check off) %.1f s of its main thread, %d strings; U %d, "
        "L %d, Lb %d\n",
        documents.c_str(), run->m_common.m_list_name_file.size(), seconds_run, table.m_cnt_element - 1, u, l,
        lb);

    start = Cpu_now();
    Yure_pairs index(run->m_tables, lb, u, l);
    const double seconds_index = Seconds_since(start);
    std::printf("  %zu main strings; index built in %.3f s, texts up to %d characters indexed\n",
                index.Mains().size(), seconds_index, index.Len_indexed_max());

    // Where the check's time goes: the selection and the alignment alone; the whole check with the records
    // made but the wide log closed; with the log written but flushed once at the end; as it runs, each
    // pair's five entries flushed together.
    start = Cpu_now();
    const std::size_t cnt_aligned = Pairs_indexed(index, index.Mains(), u, *run).size();
    std::printf("  %-22s %10.3f s  %9zu pairs\n", "selection + alignment", Seconds_since(start), cnt_aligned);
    GLOBAL_p_log_wide->Close();
    {
        Yure_list unlogged;
        start = Cpu_now();
        Check_Yure(unlogged, lb, u, l, run->m_tables, run->m_file_bunsyou);
        std::printf("  %-22s %10.3f s\n", "Check_Yure, no wide log", Seconds_since(start));
    }
    GLOBAL_p_log_wide->Open("Log101Wide.txt");
    {
        // What the run log's promise costs: here the pairs' entries reach the file only when the check
        // ends, instead of each pair's before the next pair is made.
        Yure_list unflushed;
        const Log_entry_group whole_check;
        start = Cpu_now();
        Check_Yure(unflushed, lb, u, l, run->m_tables, run->m_file_bunsyou);
        std::printf("  %-22s %10.3f s\n", "Check_Yure, one flush", Seconds_since(start));
    }
    GLOBAL_p_log_wide->Open("Log101Wide.txt");
    Yure_list fast;
    start = Cpu_now();
    Check_Yure(fast, lb, u, l, run->m_tables, run->m_file_bunsyou);
    const double seconds_fast = Seconds_since(start);
    std::printf("  %-22s %10.3f s  %9d pairs, wide log %.1f MB\n", "Check_Yure", seconds_fast,
                fast.m_cnt_element, static_cast<double>(std::filesystem::file_size("Log101Wide.txt")) / 1e6);
    {
        std::vector<class_yure*> records;
        for (class_yure* record : fast) records.push_back(record);
        start = Cpu_now();
        Sort_yure_exchange(records);
        std::printf("  %-22s %10.3f s\n", "of which the sort", Seconds_since(start));
        std::set<const std::string*> cells;
        std::size_t cnt_byte = 0;
        for (const class_yure* record : records) {
            for (const auto& cell : record->m_bunsyou_cnt) {
                if (cell != nullptr && cells.insert(cell.get()).second) cnt_byte += cell->size();
            }
        }
        std::printf("  %zu words in the pairs, their documents cells %.1f MB\n", cells.size(),
                    static_cast<double>(cnt_byte) / 1e6);
    }
    int status = 0;
    if (sw_scan) {
        Yure_list scan;
        start = Cpu_now();
        Check_Yure_scan(scan, u, l, *run);
        const double seconds_scan = Seconds_since(start);
        const bool same = Digest_list(*run, fast) == Digest_list(*run, scan);
        std::printf("  %-22s %10.3f s  %9d pairs, %s; the index %.1f times faster\n",
                    "scan of nearby lengths", seconds_scan, scan.m_cnt_element,
                    same ? "same WordYure.txt" : "WordYure.txt DIFFERS", seconds_scan / seconds_fast);
        if (!same) status = 1;
    }
    if (stride > 0) {
        std::vector<Yure_pairs::Sub> mains;
        std::vector<int> slots;
        for (std::size_t k = 0; k < index.Mains().size(); k += static_cast<std::size_t>(stride)) {
            mains.push_back(index.Mains()[k]);
            slots.push_back(index.Mains()[k].m_index);
        }
        start = Cpu_now();
        const Pairs indexed = Pairs_indexed(index, mains, u, *run);
        const double seconds_indexed = Seconds_since(start);
        start = Cpu_now();
        const Pairs plain = Pairs_plain(slots, u, l, *run);
        const double seconds_plain = Seconds_since(start);
        const bool same = indexed == plain;
        std::printf("  every %d-th main string (%zu): index %.3f s, plain loop %.3f s, %zu pairs, %s\n",
                    stride, mains.size(), seconds_indexed, seconds_plain, plain.size(),
                    same ? "same pairs" : "pairs DIFFER");
        std::printf("  %-22s %10.1f s  (estimate: %d times the sample)\n", "plain loop",
                    seconds_plain * stride, stride);
        if (!same) status = 1;
    }
    std::filesystem::current_path("/");
    std::filesystem::remove_all(folder);
    return status;
}
