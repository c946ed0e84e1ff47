// The notation-variation check on the string table of a real run: a generated Japanese corpus read by
// the document reader into 100 documents (every kind in group 1, line feeds omitted), bound with limit 2
// and length limit 10, its word runs, exclusive frequencies and contained strings made as Bind_Main makes
// them. Check_Yure (U = 2, L = 4) is timed beside the plain double loop over every pair i < j of the
// table, which visits each pair, builds the sub string's text, applies the tests one by one, aligns every
// pair that passes them and sorts the records with the exchange sort itself. Both print "WordYure.txt",
// and the two texts must be equal. The plain side's exchange sort is also shown on its own.
//
// On this corpus these limits make millions of pairs from a few megabytes, more than memory holds and
// the exchange sort can order, so with a stride above 1 both sides take the main strings at every
// stride-th slot only: the plain loop, and Check_Yure's own pieces (pair selection, comparison, sort) in
// the loop Check_Yure runs. Both then do the same share of the work and find the same pairs.
//
//     build-a-rel/bin/tavrik_bench_yure [megabytes] [stride]   (default 10 1)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "corpus.h"
#include "engine/bind/bind.h"
#include "engine/input/document_reader.h"
#include "engine/bind/frequencies.h"
#include "engine/bind/kugirikan.h"
#include "engine/output/result_lists.h"
#include "engine/checks/yure.h"
#include "platform/platform.h"
#include "read_corpus.h"

namespace tavrik {
namespace {

constexpr int kLimit_bind = 2;
constexpr int kLimit_length = 10;
constexpr int kLimit_upper_yure = 2;
constexpr int kLimit_lower_yure_object = 4;
constexpr int kDocuments = 100;
constexpr int kLimit_runs = 5;

// The text as lk_documents files of about equal size, each entered in the processed-document record.
Document_list Write_documents(const std::filesystem::path& lk_folder, const std::string& lk_utf8,
                              int lk_documents, class_file_bunsyou& lk_file_bunsyou) {
    const Document_list documents = Write_document_list(lk_folder, lk_utf8, lk_documents);
    for (const Document_entry& document : documents) {
        lk_file_bunsyou.Add_file(std::filesystem::path(document.m_name_file).filename().string(), kKind_text);
    }
    return documents;
}

// The tables after stage 3 of a run over the documents.
struct Bound_corpus : Read_corpus {
    explicit Bound_corpus(const Document_list& lk_documents)
        : Read_corpus(lk_documents, kLimit_bind, kLimit_length, kLimit_runs) {
        // Every kind in group 1: one pass over all of them.
        const int bitset = kKind_mask;
        class_kugiri kugiri;
        if (Bind4(kLimit_bind, stream, bitset, kLimit_length, kugiri, kSw_off, tables) == 1)
            Fail("string table full");
        if (Bind_Word_Kugirikan(stream, kLimit_runs, tables) == 1) Fail("between-delimiters table full");
        Set_hindo_konkai_2(stream, tables);
        Set_word_ganyu(stream, tables, kLimit_bind);
    }

    [[noreturn]] static void Fail(const char* lk_text) {
        std::fprintf(stderr, "%s\n", lk_text);
        std::_Exit(1);
    }

    // Forgets every cached text, so that each side builds its texts itself.
    void Clear_texts() {
        T_Array_Save<Link_2_Word>& table = *tables.m_p_table_Link_2_Word;
        for (int i = 1; i <= table.m_index_last; ++i) table[i].Clear_T_wstring();
    }
};

// The double loop over every pair, tests in the order they are written, for main strings i with
// (i - 1) % lk_stride == 0; the records in the order found, then the exchange sort itself.
double Check_Yure_plain(Yure_list& lk_list, Word_tables& lk_tables, const class_file_bunsyou& lk_file_bunsyou,
                        int lk_stride) {
    T_Array_Save<Link_2_Word>& table = *lk_tables.m_p_table_Link_2_Word;
    const int lb = kLimit_length, u = kLimit_upper_yure, l = kLimit_lower_yure_object;
    Yure_compare compare(lk_list, u, lk_tables, lk_file_bunsyou);
    for (int i = 1; i < table.m_cnt_element; i += lk_stride) {
        Link_2_Word& a = table[i];
        if ((a.m_attribute_word & DEFINE_bit24_Bound) == 0) continue;
        const std::u16string text_a = a.Ref_Update_T_wstring(1, lk_tables);
        const int n_a = static_cast<int>(text_a.size());
        if (n_a < l || n_a == lb || a.m_hindo_ruikei_2 == 0) continue;
        const int h = a.m_hindo_konkai_2;
        for (int j = i + 1; j < table.m_cnt_element; ++j) {
            Link_2_Word& b = table[j];
            const std::u16string text_b = b.Ref_Update_T_wstring(1, lk_tables);
            const int n_b = static_cast<int>(text_b.size());
            if (n_b >= l && n_b != lb && std::abs(n_a - n_b) <= u &&
                ((h != 0 && b.m_hindo_ruikei_2 != 0) || b.m_hindo_konkai_2 != 0) &&
                (b.m_attribute_word & DEFINE_bit24_Bound) != 0) {
                compare.Compare(a, text_a, b, text_b);
            }
        }
        a.Clear_T_wstring();
    }
    const auto start = std::chrono::steady_clock::now();
    std::vector<class_yure*> records;
    for (class_yure* record : lk_list) records.push_back(record);
    for (std::size_t p = 0; p < records.size(); ++p) {
        for (std::size_t q = p + 1; q < records.size(); ++q) {
            if (records[q]->cnt_unmatch_max < records[p]->cnt_unmatch_max) std::swap(records[p], records[q]);
        }
    }
    std::size_t k = 0;
    for (List_Node<class_yure>* node = lk_list.m_p_head->m_p_next; node != lk_list.m_p_tail;
         node = node->m_p_next) {
        node->m_p_data = records[k++];
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Check_Yure's own loop over the same main strings as the sampled plain loop: the pair selection, the
// comparison and the sort of the check, timed on one share of the table.
void Check_Yure_sampled(Yure_list& lk_list, Word_tables& lk_tables, const class_file_bunsyou& lk_file_bunsyou,
                        int lk_stride) {
    T_Array_Save<Link_2_Word>& table = *lk_tables.m_p_table_Link_2_Word;
    const auto start = std::chrono::steady_clock::now();
    Yure_pairs pairs(lk_tables, kLimit_length, kLimit_upper_yure, kLimit_lower_yure_object);
    std::printf("  (pair selection built in %.3f s)\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    Yure_compare compare(lk_list, kLimit_upper_yure, lk_tables, lk_file_bunsyou);
    std::vector<Yure_pairs::Sub> subs;
    for (const Yure_pairs::Sub& main : pairs.Mains()) {
        if ((main.m_index - 1) % lk_stride != 0) continue;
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
         node = node->m_p_next) {
        node->m_p_data = records[k++];
    }
}

std::string Print_list(Bound_corpus& lk_corpus, Yure_list& lk_list) {
    T_List_Save<class_History> history;
    lk_corpus.settings.m_no_form_out = 2;
    Result_sources sources{lk_corpus.settings, lk_corpus.stream, lk_corpus.tables, history, &lk_list};
    std::ostringstream out;
    Write_list_yure(out, sources);
    // The date line differs from run to run.
    const std::string text = out.str();
    const std::size_t second_line = text.find('\n') + 1;
    return text.substr(0, second_line) + text.substr(text.find('\n', second_line));
}

double Seconds_since(std::chrono::steady_clock::time_point lk_start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - lk_start).count();
}

}  // namespace
}  // namespace tavrik

int main(int argc, char** argv) {
    using namespace tavrik;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const double megabytes = argc > 1 ? std::strtod(argv[1], nullptr) : 10;
    const int stride = argc > 2 ? std::atoi(argv[2]) : 1;
    // Japanese UTF-8 runs near 2.7 bytes a unit in this corpus.
    const std::string utf8 = Encode_utf8(Make_japanese_text(static_cast<std::size_t>(megabytes * 1e6 / 2.7)));
    char pattern[] = "/tmp/tavrik-bench-yure-XXXXXX";
    const std::filesystem::path folder = mkdtemp(pattern);
    class_file_bunsyou file_bunsyou;
    const Document_list documents = Write_documents(folder, utf8, kDocuments, file_bunsyou);

    auto start = std::chrono::steady_clock::now();
    Bound_corpus corpus(documents);
    std::filesystem::remove_all(folder);
    const double seconds_bind = Seconds_since(start);

    const T_Array_Save<Link_2_Word>& table = *corpus.tables.m_p_table_Link_2_Word;
    long long cnt_bound = 0, cnt_mains = 0, cnt_subs = 0;
    for (int i = 1; i < table.m_cnt_element; ++i) {
        const Link_2_Word& word = table[i];
        if ((word.m_attribute_word & DEFINE_bit24_Bound) == 0) continue;
        ++cnt_bound;
        const int len = word.m_T_len_key;
        if (len < kLimit_lower_yure_object || len == kLimit_length) continue;
        if (word.m_hindo_ruikei_2 != 0) ++cnt_mains;
        if (word.m_hindo_ruikei_2 != 0 || word.m_hindo_konkai_2 != 0) ++cnt_subs;
    }
    std::printf("%.1f MB UTF-8, %d documents, limit %d, length %d, U %d, L %d (tables built in %.1f s)\n",
                static_cast<double>(utf8.size()) / 1e6, kDocuments, kLimit_bind, kLimit_length,
                kLimit_upper_yure, kLimit_lower_yure_object, seconds_bind);
    std::printf("  %d strings, %lld bound, %lld may be main strings, %lld may be sub strings\n",
                table.m_cnt_element - 1, cnt_bound, cnt_mains, cnt_subs);

    corpus.Clear_texts();
    Yure_list fast;
    start = std::chrono::steady_clock::now();
    if (stride == 1) {
        Check_Yure(fast, kLimit_length, kLimit_upper_yure, kLimit_lower_yure_object, corpus.tables,
                   file_bunsyou);
    } else {
        Check_Yure_sampled(fast, corpus.tables, file_bunsyou, stride);
    }
    const double seconds_fast = Seconds_since(start);
    const char* share = stride == 1 ? "" : " (main strings at every stride-th slot)";
    std::printf("  %-15s %10.3f s  %9d pairs%s\n", stride == 1 ? "Check_Yure" : "Check_Yure loop",
                seconds_fast, fast.m_cnt_element, share);

    corpus.Clear_texts();
    Yure_list plain;
    start = std::chrono::steady_clock::now();
    const double seconds_sort = Check_Yure_plain(plain, corpus.tables, file_bunsyou, stride);
    const double seconds_plain = Seconds_since(start);
    std::printf("  %-15s %10.3f s  %9d pairs%s, of which the exchange sort %.3f s\n", "plain loop",
                seconds_plain, plain.m_cnt_element, share, seconds_sort);

    const bool same = Print_list(corpus, fast) == Print_list(corpus, plain);
    std::printf("  %.1f times faster (%.1f times without the plain exchange sort), %s\n",
                seconds_plain / seconds_fast, (seconds_plain - seconds_sort) / seconds_fast,
                same ? "same WordYure.txt" : "WordYure.txt DIFFERS");
    return same ? 0 : 1;
}
