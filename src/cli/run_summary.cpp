#include "cli/run_summary.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/model/defines.h"
#include "engine/no_char_control.h"
#include "foundation/format.h"
#include "platform/code_page.h"

namespace tavrik {
namespace {

std::string Grouped(long long lk_value) {
    const std::string wkl_digits = std::to_string(lk_value < 0 ? -lk_value : lk_value);
    std::string wkl_grouped = lk_value < 0 ? "-" : "";
    for (std::size_t wkl_i = 0; wkl_i < wkl_digits.size(); ++wkl_i) {
        if (wkl_i != 0 && (wkl_digits.size() - wkl_i) % 3 == 0) wkl_grouped += ',';
        wkl_grouped += wkl_digits[wkl_i];
    }
    return wkl_grouped;
}

struct Top_entry {
    int m_frequency_own = 0;  // occurrences not inside a longer bound string
    std::uint32_t m_frequency = 0;
    std::u16string m_text;
};

}  // namespace

void Print_run_summary(const No_Char_Control& lk_run, std::ostream& lk_out, int lk_cnt_top) {
    const Linkage_Common& wkl_common = lk_run.m_common;
    const auto& wkl_total = lk_run.m_stage.m_table_total;
    long long wkl_sum = 0;
    for (const std::uint32_t wkl_n : wkl_total) wkl_sum += wkl_n;

    lk_out << "\nTavrik run finished.\n";
    if (wkl_common.m_sw_dictionary_only == 1) {
        lk_out << "  dictionary read:    " << Cp932_to_utf8(lk_run.m_name_dictionary) << " (no documents read)\n";
    } else {
        lk_out << "  documents read:     " << wkl_common.m_list_name_file.size() << " ("
               << lk_run.m_stage.m_list_document.size() << " texts)\n";
        lk_out << "  characters:         " << Grouped(wkl_sum) << " = kanji " << Grouped(wkl_total[0])
               << ", hiragana " << Grouped(wkl_total[1]) << ", katakana " << Grouped(wkl_total[2]) << ", latin "
               << Grouped(wkl_total[3]) << ", digits " << Grouped(wkl_total[4]) << ", delimiters "
               << Grouped(static_cast<long long>(wkl_total[5]) + wkl_total[6]) << "\n";
    }
    const Word_tables& wkl_tables = lk_run.m_tables;
    lk_out << "  table entries:      single characters "
           << Grouped(wkl_tables.m_p_table_Link_1_Word->m_cnt_element - 1) << ", strings "
           << Grouped(wkl_tables.m_p_table_Link_2_Word->m_cnt_element - 1) << ", word runs "
           << Grouped(wkl_tables.m_p_table_Link_2_Word_Kugirimojikan->m_cnt_element - 1) << "\n";
    if (wkl_common.m_file_excel_out != "DUMMY") {
        int wkl_cnt_hit = 0;
        const auto wkl_count_hits = [&wkl_cnt_hit](const auto& lk_table) {
            for (int wkl_i = 1; wkl_i <= lk_table.m_index_last; ++wkl_i) {
                if (!lk_table[wkl_i].Lists().m_list_p_check_kousei.empty()) ++wkl_cnt_hit;
            }
        };
        wkl_count_hits(*wkl_tables.m_p_table_Link_1_Word);
        wkl_count_hits(*wkl_tables.m_p_table_Link_2_Word);
        lk_out << "  checks:             " << wkl_cnt_hit << " strings hit a proofreading rule, "
               << lk_run.m_list_yure.m_cnt_element << " notation-variant pairs (WordYure.txt)\n";
    }
    if (wkl_common.m_file_excel_out == "DUMMY") {
        lk_out << "  result lists:       WordHistoryA.txt (output name DUMMY: the other lists are not written)\n";
    } else {
        lk_out << "  result lists:       WordInputListA.txt WordBasisListA.txt WordExtListA.txt WordListOutA.txt "
                  "WordYure.txt WordHistoryA.txt\n";
    }
    if (!lk_run.Ref_name_dictionary_written().empty()) {
        lk_out << "  dictionary written: " << Cp932_to_utf8(lk_run.Ref_name_dictionary_written()) << "\n";
    } else if (wkl_common.m_sw_dictionary_only != 1) {
        lk_out << "  dictionary written: none\n";
    }

    // The bound strings of this run by their own occurrences (those not inside a longer bound string), so
    // that the pieces of a frequent word do not crowd out the word; then by all occurrences and text.
    std::vector<Top_entry> wkl_top;
    const T_Array_Save<Link_2_Word>& wkl_table = *wkl_tables.m_p_table_Link_2_Word;
    for (int wkl_i = 1; wkl_i <= wkl_table.m_index_last; ++wkl_i) {
        const Link_2_Word& wkl_word = wkl_table[wkl_i];
        if ((wkl_word.m_attribute_word & DEFINE_bit24_Bound) == 0 || wkl_word.m_cnt_add == 0) continue;
        wkl_top.push_back(Top_entry{wkl_word.m_hindo_konkai_2, wkl_word.m_cnt_add, {}});
        wkl_tables.Return_word_text_wide(wkl_word, 0, wkl_top.back().m_text);
    }
    const auto wkl_order = [](const Top_entry& a, const Top_entry& b) {
        if (a.m_frequency_own != b.m_frequency_own) return a.m_frequency_own > b.m_frequency_own;
        return a.m_frequency != b.m_frequency ? a.m_frequency > b.m_frequency : a.m_text < b.m_text;
    };
    const std::size_t wkl_cnt = std::min<std::size_t>(wkl_top.size(), static_cast<std::size_t>(lk_cnt_top));
    std::partial_sort(wkl_top.begin(), wkl_top.begin() + static_cast<std::ptrdiff_t>(wkl_cnt), wkl_top.end(),
                      wkl_order);
    if (wkl_cnt == 0) {
        lk_out << "  no string was bound in this run.\n";
        return;
    }
    lk_out << "  most frequent bound strings of this run (own occurrences, all occurrences, string):\n";
    for (std::size_t wkl_i = 0; wkl_i < wkl_cnt; ++wkl_i) {
        std::u16string wkl_text = wkl_top[wkl_i].m_text;
        for (char16_t& wkl_c : wkl_text) {
            if (wkl_c == u'\n' || wkl_c == u'\t' || wkl_c == u'\r' || wkl_c == u'\f') wkl_c = u' ';
        }
        lk_out << Format("  %4d %8d %8u  ", static_cast<int>(wkl_i + 1), wkl_top[wkl_i].m_frequency_own,
                         wkl_top[wkl_i].m_frequency)
               << Utf16_to_utf8(wkl_text) << "\n";
    }
}

}  // namespace tavrik
