// The character definitions of a run read from files: a delimiter file of many lines, the four
// character files, the check that no character is in two lists and the kind table built from them. Lines
// of the delimiter file per second; the time should grow with the lines, not with their square.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/input/char_kinds.h"
#include "engine/model/linkage_common.h"
#include "platform/code_page.h"

namespace tavrik {
namespace {

// lk_cnt_line delimiter pairs: kanji open, hangul closes (in no other list), both repeating as a long
// hand-made file does; the character files are one line each.
class Definition_files {
public:
    explicit Definition_files(int lk_cnt_line) : m_common(m_texts) {
        std::string wkl_pattern = (std::filesystem::temp_directory_path() / "tavrik-bench-XXXXXX").string();
        if (::mkdtemp(wkl_pattern.data()) == nullptr) std::abort();
        m_folder = wkl_pattern;
        std::u16string wkl_kugiri = u"* delimiters\n";
        for (int wkl_i = 0; wkl_i < lk_cnt_line; ++wkl_i) {
            wkl_kugiri += u"1\t";
            wkl_kugiri += static_cast<char16_t>(0x4E00 + wkl_i % 20992);
            wkl_kugiri += u'\t';
            wkl_kugiri += static_cast<char16_t>(0xAC00 + wkl_i % 11172);
            wkl_kugiri += u'\n';
        }
        m_texts.m_name_file_kugiri = Write("kugiri.txt", wkl_kugiri);
        m_texts.m_name_file_hiragana = Write("hiragana.txt", u"あいうえおかきくけこ\n");
        m_texts.m_name_file_katakana = Write("katakana.txt", u"アイウエオカキクケコ\n");
        m_texts.m_name_file_eiji = Write("eiji.txt", u"abcdefghijklmnopqrstuvwxyz\n");
        m_texts.m_name_file_suji = Write("suji.txt", u"0123456789\n");
    }
    ~Definition_files() {
        std::error_code wkl_ignored;
        std::filesystem::remove_all(m_folder, wkl_ignored);
    }

    const Linkage_Common& Common() const { return m_common; }

private:
    std::string Write(const char* lk_name, const std::u16string& lk_text) {
        const std::filesystem::path wkl_path = m_folder / lk_name;
        std::ofstream(wkl_path, std::ios::binary) << Utf16_to_utf8(lk_text);
        return wkl_path.string();
    }

    std::filesystem::path m_folder;
    Settings_texts m_texts;
    Linkage_Common m_common;
};

void BM_Definitions(benchmark::State& lk_state) {
    const int wkl_cnt_line = static_cast<int>(lk_state.range(0));
    const Definition_files wkl_files(wkl_cnt_line);
    for (auto _ : lk_state) {
        Char_define_lists wkl_lists;
        class_kugiri wkl_kugiri;
        Set_char_define_lists_from_files(wkl_lists, wkl_kugiri, wkl_files.Common());
        Char_kind_table wkl_table;
        wkl_table.Build(wkl_lists, wkl_kugiri, wkl_files.Common());
        benchmark::DoNotOptimize(wkl_table);
    }
    lk_state.SetItemsProcessed(lk_state.iterations() * wkl_cnt_line);
}
BENCHMARK(BM_Definitions)->Arg(10'000)->Arg(40'000)->Arg(160'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrik

BENCHMARK_MAIN();
