// The word tables under load: pair-map lookups and insertions against std::unordered_map, Set_no_key over
// generated Japanese text, add-once key lists in the orders the run feeds them, and what a table slot
// costs (its size, and the resident memory of the largest tables before and after use).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "corpus.h"
#include "engine/model/key_list.h"
#include "engine/model/pair_map.h"
#include "engine/model/word_tables.h"

namespace tavrik {
namespace {

using Pair_list = std::vector<std::pair<int, int>>;

std::uint64_t Key_of(int lk_left, int lk_right) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(lk_left)) << 32) |
           static_cast<std::uint32_t>(lk_right);
}

// lk_cnt distinct pairs as the bind makes them: the left part an earlier bound word (key 1 upward) or a
// character (-1 to -3000), the right part a character. Bound word i gets key i.
Pair_list Make_pairs(std::size_t lk_cnt, std::uint32_t lk_seed) {
    std::mt19937 wkl_random(lk_seed);
    std::unordered_set<std::uint64_t> wkl_seen;
    wkl_seen.reserve(lk_cnt);
    Pair_list wkl_pairs;
    wkl_pairs.reserve(lk_cnt);
    while (wkl_pairs.size() < lk_cnt) {
        const int wkl_made = static_cast<int>(wkl_pairs.size());
        const int wkl_left = (wkl_made == 0 || wkl_random() % 3 == 0)
                                 ? -1 - static_cast<int>(wkl_random() % 3000)
                                 : 1 + static_cast<int>(wkl_random() % wkl_made);
        const int wkl_right = -1 - static_cast<int>(wkl_random() % 3000);
        if (wkl_seen.insert(Key_of(wkl_left, wkl_right)).second) wkl_pairs.emplace_back(wkl_left, wkl_right);
    }
    return wkl_pairs;
}

// The pairs to look up: present ones in random order, every other one replaced by an absent pair when
// lk_sw_misses (the bind asks for many pairs that are not there yet).
Pair_list Make_queries(const Pair_list& lk_pairs, bool lk_sw_misses, std::size_t lk_cnt) {
    std::mt19937 wkl_random(99);
    Pair_list wkl_queries;
    wkl_queries.reserve(lk_cnt);
    for (std::size_t wkl_i = 0; wkl_i < lk_cnt; ++wkl_i) {
        auto wkl_pair = lk_pairs[wkl_random() % lk_pairs.size()];
        if (lk_sw_misses && wkl_i % 2 == 1) wkl_pair.second = -5000 - static_cast<int>(wkl_random() % 3000);
        wkl_queries.push_back(wkl_pair);
    }
    return wkl_queries;
}

constexpr std::size_t kCnt_queries = 4'000'000;

void Find_pair_map(benchmark::State& lk_state, bool lk_sw_misses) {
    const Pair_list wkl_pairs = Make_pairs(static_cast<std::size_t>(lk_state.range(0)), 1);
    // Value v names pair v - 1, as a key names the word holding its parts.
    const auto wkl_parts_of = [&wkl_pairs](int lk_value) {
        return wkl_pairs[static_cast<std::size_t>(lk_value) - 1];
    };
    Pair_map wkl_map;
    for (std::size_t wkl_i = 0; wkl_i < wkl_pairs.size(); ++wkl_i) {
        wkl_map.Set(wkl_pairs[wkl_i].first, wkl_pairs[wkl_i].second, static_cast<int>(wkl_i) + 1,
                    wkl_parts_of);
    }
    const Pair_list wkl_queries = Make_queries(wkl_pairs, lk_sw_misses, kCnt_queries);
    for (auto _ : lk_state) {
        std::int64_t wkl_sum = 0;
        for (const auto& [wkl_left, wkl_right] : wkl_queries)
            wkl_sum += wkl_map.Find(wkl_left, wkl_right, wkl_parts_of);
        benchmark::DoNotOptimize(wkl_sum);
    }
    lk_state.SetItemsProcessed(static_cast<std::int64_t>(lk_state.iterations() * wkl_queries.size()));
    lk_state.counters["bytes_per_pair"] = static_cast<double>(wkl_map.Ref_bytes()) / wkl_pairs.size();
}

void Find_unordered_map(benchmark::State& lk_state, bool lk_sw_misses) {
    const Pair_list wkl_pairs = Make_pairs(static_cast<std::size_t>(lk_state.range(0)), 1);
    std::unordered_map<std::uint64_t, int> wkl_map;
    wkl_map.reserve(wkl_pairs.size());
    for (std::size_t wkl_i = 0; wkl_i < wkl_pairs.size(); ++wkl_i) {
        wkl_map[Key_of(wkl_pairs[wkl_i].first, wkl_pairs[wkl_i].second)] = static_cast<int>(wkl_i) + 1;
    }
    const Pair_list wkl_queries = Make_queries(wkl_pairs, lk_sw_misses, kCnt_queries);
    for (auto _ : lk_state) {
        std::int64_t wkl_sum = 0;
        for (const auto& [wkl_left, wkl_right] : wkl_queries) {
            const auto wkl_found = wkl_map.find(Key_of(wkl_left, wkl_right));
            wkl_sum += wkl_found == wkl_map.end() ? 0 : wkl_found->second;
        }
        benchmark::DoNotOptimize(wkl_sum);
    }
    lk_state.SetItemsProcessed(static_cast<std::int64_t>(lk_state.iterations() * wkl_queries.size()));
}

BENCHMARK_CAPTURE(Find_pair_map, hits, false)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Find_unordered_map, hits, false)
    ->Arg(1 << 20)
    ->Arg(16 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Find_pair_map, half_misses, true)
    ->Arg(1 << 20)
    ->Arg(16 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Find_unordered_map, half_misses, true)
    ->Arg(1 << 20)
    ->Arg(16 << 20)
    ->Unit(benchmark::kMillisecond);

// Building the map as the bind does: one insertion per new bound word, no reserve.
void Set_pair_map(benchmark::State& lk_state) {
    const Pair_list wkl_pairs = Make_pairs(static_cast<std::size_t>(lk_state.range(0)), 2);
    const auto wkl_parts_of = [&wkl_pairs](int lk_value) {
        return wkl_pairs[static_cast<std::size_t>(lk_value) - 1];
    };
    for (auto _ : lk_state) {
        Pair_map wkl_map;
        for (std::size_t wkl_i = 0; wkl_i < wkl_pairs.size(); ++wkl_i) {
            wkl_map.Set(wkl_pairs[wkl_i].first, wkl_pairs[wkl_i].second, static_cast<int>(wkl_i) + 1,
                        wkl_parts_of);
        }
        benchmark::DoNotOptimize(wkl_map.size());
    }
    lk_state.SetItemsProcessed(static_cast<std::int64_t>(lk_state.iterations() * wkl_pairs.size()));
}

void Set_unordered_map(benchmark::State& lk_state) {
    const Pair_list wkl_pairs = Make_pairs(static_cast<std::size_t>(lk_state.range(0)), 2);
    for (auto _ : lk_state) {
        std::unordered_map<std::uint64_t, int> wkl_map;
        for (std::size_t wkl_i = 0; wkl_i < wkl_pairs.size(); ++wkl_i) {
            wkl_map[Key_of(wkl_pairs[wkl_i].first, wkl_pairs[wkl_i].second)] = static_cast<int>(wkl_i) + 1;
        }
        benchmark::DoNotOptimize(wkl_map.size());
    }
    lk_state.SetItemsProcessed(static_cast<std::int64_t>(lk_state.iterations() * wkl_pairs.size()));
}

BENCHMARK(Set_pair_map)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(Set_unordered_map)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

// Set_no_key for every character of a generated text, a new document every 100,000 characters:
// characters per second, and UTF-16 bytes per second.
void Set_no_key_text(benchmark::State& lk_state) {
    static const std::u16string wkl_text = Make_japanese_text(20'000'000);
    for (auto _ : lk_state) {
        Word_tables wkl_tables;
        wkl_tables.Create_empty_tables(10000, 10000, 10000);
        int wkl_no_file = 0;
        std::int64_t wkl_sum = 0;
        for (std::size_t wkl_i = 0; wkl_i < wkl_text.size(); ++wkl_i) {
            if (wkl_i % 100000 == 0) wkl_no_file += 1000;
            wkl_sum += wkl_tables.Set_no_key(wkl_text[wkl_i], wkl_no_file);
        }
        benchmark::DoNotOptimize(wkl_sum);
    }
    lk_state.SetItemsProcessed(static_cast<std::int64_t>(lk_state.iterations() * wkl_text.size()));
    lk_state.SetBytesProcessed(static_cast<std::int64_t>(lk_state.iterations() * wkl_text.size() * 2));
}

BENCHMARK(Set_no_key_text)->Unit(benchmark::kMillisecond);

// A frequent character's lists: 50,000 derived words offered as the bind offers them (each new key
// once, then again for a later candidate), and 50,000 containing words arriving in no order, each
// offered 20 times.
void Key_list_growing(benchmark::State& lk_state) {
    for (auto _ : lk_state) {
        Key_list wkl_list;
        for (int wkl_key = 1; wkl_key <= 50000; ++wkl_key) {
            wkl_list.Add_once(wkl_key);
            wkl_list.Add_once(wkl_key);
        }
        benchmark::DoNotOptimize(wkl_list.size());
    }
    lk_state.SetItemsProcessed(lk_state.iterations() * 100000);
}

void Key_list_no_order(benchmark::State& lk_state) {
    std::mt19937 wkl_random(5);
    std::vector<int> wkl_keys(1'000'000);
    for (int& wkl_key : wkl_keys) wkl_key = 1 + static_cast<int>(wkl_random() % 50000);
    for (auto _ : lk_state) {
        Key_list wkl_list;
        for (const int wkl_key : wkl_keys) wkl_list.Add_once(wkl_key);
        benchmark::DoNotOptimize(wkl_list.size());
    }
    lk_state.SetItemsProcessed(static_cast<std::int64_t>(lk_state.iterations() * wkl_keys.size()));
}

BENCHMARK(Key_list_growing)->Unit(benchmark::kMillisecond);
BENCHMARK(Key_list_no_order)->Unit(benchmark::kMillisecond);

// Resident and peak resident memory of the process in bytes, from /proc.
double Read_status_bytes(const char* lk_field) {
    std::ifstream wkl_status("/proc/self/status");
    std::string wkl_line;
    const std::string wkl_prefix = std::string(lk_field) + ":";
    while (std::getline(wkl_status, wkl_line)) {
        if (wkl_line.rfind(wkl_prefix, 0) == 0) return std::stod(wkl_line.substr(wkl_prefix.size())) * 1024.0;
    }
    return -1;
}

// The largest tables the settings allow (90,000,000 slots for each string table): the size of a slot,
// the resident memory the creation takes, and the resident memory per slot once 1,000,000 words of
// two to eleven characters with one document pair each are in the string table.
void Table_slots(benchmark::State& lk_state) {
    constexpr int kLimit = 90'000'000;
    constexpr int kCnt_words = 1'000'000;
    double wkl_created = 0;
    double wkl_per_word = 0;
    for (auto _ : lk_state) {
        const double wkl_rss_before = Read_status_bytes("VmRSS");
        Word_tables wkl_tables;
        wkl_tables.Create_empty_tables(10000, kLimit, kLimit);
        wkl_created = Read_status_bytes("VmRSS") - wkl_rss_before;
        int wkl_left = 0;
        for (int wkl_i = 0; wkl_i < kCnt_words; ++wkl_i) {
            const int wkl_right = wkl_tables.Set_no_key(static_cast<char16_t>(u'一' + wkl_i % 2000), 1000);
            if (wkl_i % 10 == 0)
                wkl_left = wkl_tables.Set_no_key(static_cast<char16_t>(u'あ' + wkl_i % 80), 1000);
            T_Array_Save<Link_2_Word>& wkl_table = *wkl_tables.m_p_table_Link_2_Word;
            Link_2_Word wkl_word;
            wkl_word.m_no_key = wkl_table.m_cnt_element;
            wkl_word.m_no_word_left = wkl_left;
            wkl_word.m_no_word_right = wkl_right;
            wkl_word.m_T_len_key = wkl_tables.Return_p_word(wkl_left)->Ref_T_len_key() + 1;
            wkl_word.m_T_list_no_file_bunsyou.Add_occurrence(1000);
            wkl_table.Add(wkl_word, 1);
            wkl_tables.m_map_no_key_2int.Set(wkl_left, wkl_right, wkl_word.m_no_key,
                                             wkl_tables.Parts_of_strings());
            wkl_tables.Edit_refer_to(wkl_left).Add_once(wkl_word.m_no_key);
            wkl_left = wkl_word.m_no_key;
        }
        wkl_per_word = (Read_status_bytes("VmRSS") - wkl_rss_before - wkl_created) / kCnt_words;
    }
    lk_state.counters["sizeof_Link_1_Word"] = sizeof(Link_1_Word);
    lk_state.counters["sizeof_Link_2_Word"] = sizeof(Link_2_Word);
    lk_state.counters["sizeof_Link_Run"] = sizeof(Link_Run);
    lk_state.counters["created_MB"] = wkl_created / 1e6;
    lk_state.counters["reserved_MB"] = kLimit * (sizeof(Link_2_Word) + sizeof(Link_Run)) / 1e6;
    lk_state.counters["resident_B_per_word"] = wkl_per_word;
    lk_state.counters["peak_resident_MB"] = Read_status_bytes("VmHWM") / 1e6;
}

BENCHMARK(Table_slots)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavrik

BENCHMARK_MAIN();
