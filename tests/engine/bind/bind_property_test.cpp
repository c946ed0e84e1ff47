// With every kind in one group, no delimiters and no inhibited strings, the bind must find exactly the
// substrings of length 2 to the length limit that occur at least the bind limit times (overlapping
// occurrences counted) within one document, each with that count, and count them per document.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "engine/bind/bind.h"
#include "engine/bind_support.h"

namespace tavrik {
namespace {

using Counts = std::map<std::u16string, std::uint32_t>;

// Every substring of length 2 to lk_limit_length inside one document, with its occurrences.
Counts Count_by_brute_force(const std::vector<std::u16string>& lk_documents, std::size_t lk_limit_length) {
    Counts wkl_counts;
    for (const std::u16string& wkl_text : lk_documents) {
        for (std::size_t wkl_i = 0; wkl_i < wkl_text.size(); ++wkl_i) {
            for (std::size_t wkl_len = 2; wkl_len <= lk_limit_length && wkl_i + wkl_len <= wkl_text.size();
                 ++wkl_len) {
                ++wkl_counts[wkl_text.substr(wkl_i, wkl_len)];
            }
        }
    }
    return wkl_counts;
}

int Kind_kanji(char16_t lk_char) {
    return lk_char == u'\f' ? 0 : DEFINE_bit0_Kanji;
}

TEST(BindPropertyTest, BoundStringsAreTheFrequentSubstrings) {
    std::mt19937 wkl_random(20261213);
    const std::u16string wkl_alphabet = u"あいう漢";
    for (int wkl_round = 0; wkl_round < 400; ++wkl_round) {
        // Some rounds are long enough for a pass to collect its candidates, and bind a length, on two cores.
        const bool wkl_sw_long = wkl_round % 50 == 0;
        const int wkl_cnt_documents = wkl_sw_long ? 2 : 1 + static_cast<int>(wkl_random() % 3);
        const int wkl_alphabet_size = 2 + static_cast<int>(wkl_random() % 3);
        std::vector<std::u16string> wkl_documents;
        for (int wkl_d = 0; wkl_d < wkl_cnt_documents; ++wkl_d) {
            std::u16string wkl_text(wkl_sw_long ? 3000 + wkl_random() % 3000 : wkl_random() % 40, u' ');
            for (char16_t& wkl_char : wkl_text) wkl_char = wkl_alphabet[wkl_random() % wkl_alphabet_size];
            wkl_documents.push_back(wkl_text);
        }
        const int wkl_limit_bind = 1 + static_cast<int>(wkl_random() % 4);
        const int wkl_limit_length = 2 + static_cast<int>(wkl_random() % 7);

        testing::Bind_stream wkl_bind;
        wkl_bind.Append(wkl_documents, Kind_kanji);
        ASSERT_EQ(Bind4(wkl_limit_bind, wkl_bind.m_stream, kKind_mask, wkl_limit_length, wkl_bind.m_kugiri,
                        kSw_off, wkl_bind.m_tables),
                  2);

        Counts wkl_expected;
        for (const auto& [wkl_text, wkl_cnt] : Count_by_brute_force(wkl_documents, wkl_limit_length)) {
            if (wkl_cnt >= static_cast<std::uint32_t>(wkl_limit_bind)) wkl_expected[wkl_text] = wkl_cnt;
        }
        ASSERT_EQ(wkl_bind.Bound(), wkl_expected)
            << "round " << wkl_round << " limit " << wkl_limit_bind << " length " << wkl_limit_length;

        // Keys are issued a length at a time; within a length by the key of the string without its last
        // character, then by first occurrence (shorter strings all first).
        std::vector<std::tuple<std::size_t, int, std::size_t, std::size_t, int>> wkl_order;
        for (const auto& [wkl_text, wkl_cnt] : wkl_expected) {
            std::size_t wkl_document = 0;
            std::size_t wkl_first = std::u16string::npos;
            while ((wkl_first = wkl_documents[wkl_document].find(wkl_text)) == std::u16string::npos)
                ++wkl_document;
            const int wkl_prefix =
                wkl_text.size() > 2 ? wkl_bind.Key_of(wkl_text.substr(0, wkl_text.size() - 1)) : 0;
            wkl_order.emplace_back(wkl_text.size(), wkl_prefix, wkl_document, wkl_first,
                                   wkl_bind.Key_of(wkl_text));
        }
        std::sort(wkl_order.begin(), wkl_order.end());
        for (std::size_t wkl_i = 1; wkl_i < wkl_order.size(); ++wkl_i)
            ASSERT_LT(std::get<4>(wkl_order[wkl_i - 1]), std::get<4>(wkl_order[wkl_i]))
                << "round " << wkl_round;

        // Per document, the occurrences add up document by document.
        std::vector<Counts> wkl_counts_document;
        for (const std::u16string& wkl_text : wkl_documents) {
            wkl_counts_document.push_back(Count_by_brute_force({wkl_text}, wkl_limit_length));
        }
        for (const auto& [wkl_text, wkl_cnt] : wkl_expected) {
            std::map<int, int> wkl_per_document;
            for (std::size_t wkl_d = 0; wkl_d < wkl_documents.size(); ++wkl_d) {
                const auto wkl_it = wkl_counts_document[wkl_d].find(wkl_text);
                if (wkl_it != wkl_counts_document[wkl_d].end()) {
                    wkl_per_document[static_cast<int>(wkl_d) * 1000] = static_cast<int>(wkl_it->second);
                }
            }
            std::map<int, int> wkl_actual;
            for (const Document_pair& wkl_pair :
                 wkl_bind.m_tables.Return_p_word(wkl_bind.Key_of(wkl_text))->m_T_list_no_file_bunsyou) {
                wkl_actual[wkl_pair.m_int_1] += wkl_pair.m_int_2;
            }
            ASSERT_EQ(wkl_actual, wkl_per_document) << "round " << wkl_round;
        }
    }
}

}  // namespace
}  // namespace tavrik
