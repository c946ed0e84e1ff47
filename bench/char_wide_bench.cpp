// Char_Wide over one generated Japanese document in each character code: characters per second (items)
// and file bytes per second. The documents are written once per run into a temporary folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "corpus.h"
#include "foundation/text_file.h"
#include "platform/code_page.h"

namespace tavrik {
namespace {

// About 12 million characters: some 33 MB as UTF-8, 24 MB as UTF-16, 22 MB as code page 932.
constexpr std::size_t kCorpus_units = 12'000'000;

class Corpus_files {
public:
    Corpus_files() {
        std::string wkl_pattern = (std::filesystem::temp_directory_path() / "tavrik-bench-XXXXXX").string();
        if (::mkdtemp(wkl_pattern.data()) == nullptr) std::abort();
        m_folder = wkl_pattern;
        const std::u16string wkl_text = Make_japanese_text(kCorpus_units);
        // Every encoding must carry the same characters, or the three figures would not compare.
        if (!Utf16_to_cp932_exact(wkl_text)) {
            std::fputs("corpus holds a character code page 932 cannot\n", stderr);
            std::abort();
        }
        Write(kCode_utf8, Encode_utf8(wkl_text));
        Write(kCode_shift_jis, Encode_shift_jis(wkl_text));
        Write(kCode_utf16, Encode_utf16le(wkl_text));
    }
    ~Corpus_files() {
        std::error_code wkl_ignored;
        std::filesystem::remove_all(m_folder, wkl_ignored);
    }

    const std::string& Name(int lk_code) const { return m_names[lk_code]; }
    std::size_t Bytes(int lk_code) const { return m_bytes[lk_code]; }

private:
    void Write(int lk_code, const std::string& lk_bytes) {
        m_names[lk_code] = (m_folder / ("corpus-" + std::to_string(lk_code) + ".txt")).string();
        std::ofstream(m_names[lk_code], std::ios::binary) << lk_bytes;
        m_bytes[lk_code] = lk_bytes.size();
    }

    std::filesystem::path m_folder;
    std::string m_names[4];
    std::size_t m_bytes[4] = {};
};

const Corpus_files& Get_corpus() {
    static const Corpus_files wkl_corpus;
    return wkl_corpus;
}

void Measure_char_wide(benchmark::State& lk_state, int lk_code, int lk_mode) {
    const Corpus_files& wkl_corpus = Get_corpus();
    std::int64_t wkl_items = 0;
    for (auto _ : lk_state) {
        Char_Wide wkl_reader;
        wkl_reader.Open_Wide(lk_mode, wkl_corpus.Name(lk_code), Report_site{"Measure_char_wide"}, lk_code, 0);
        std::uint32_t wkl_sum = 0;
        while (const char16_t* wkl_p = wkl_reader.Read_char_wide(1)) {
            wkl_sum += *wkl_p;
            ++wkl_items;
        }
        benchmark::DoNotOptimize(wkl_sum);
        wkl_reader.Close();
    }
    lk_state.SetItemsProcessed(wkl_items);
    lk_state.SetBytesProcessed(static_cast<std::int64_t>(lk_state.iterations() * wkl_corpus.Bytes(lk_code)));
}

BENCHMARK_CAPTURE(Measure_char_wide, utf8_text_mode, kCode_utf8, kOpen_input)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Measure_char_wide, shift_jis, kCode_shift_jis, kOpen_input)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Measure_char_wide, utf16_binary, kCode_utf16, kOpen_input | kOpen_binary)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrik

BENCHMARK_MAIN();
