/*
 * Prints the end-of-run summary from a Run_result: document and character counts, table sizes,
 * check results, result lists, the dictionary written or declined, then the run's most frequent
 * bound strings. Which lines appear depends on the result's flags: m_dictionary_only swaps the
 * document and character lines for the dictionary's name, and m_sw_checked decides between the
 * written lists and a fixed line. Grouped formats the large counts.
 */
#include "cli/run_summary.h"

#include <string>

#include "foundation/format.h"

namespace tavrik {
namespace {

// Inserts a comma before each digit whose count of following digits is a multiple of three:
// 1234567 gets commas before index 1 and 4, giving "1,234,567"; values under 1000, and 0, stay
// unchanged.
std::string Grouped(unsigned long long lk_value) {
    const std::string wkl_digits = std::to_string(lk_value);
    std::string wkl_grouped;
    for (std::size_t wkl_i = 0; wkl_i < wkl_digits.size(); ++wkl_i) {
        if (wkl_i != 0 && (wkl_digits.size() - wkl_i) % 3 == 0) wkl_grouped += ',';
        wkl_grouped += wkl_digits[wkl_i];
    }
    return wkl_grouped;
}

}  // namespace

void Print_run_summary(const Run_result& lk_result, std::ostream& lk_out) {
    const auto& wkl_chars = lk_result.m_cnt_chars;
    unsigned long long wkl_sum = 0;
    // The total adds every entry of m_cnt_chars; the line below shows the two delimiter kinds as
    // one sum.
    for (const std::uint64_t wkl_n : wkl_chars) wkl_sum += wkl_n;

    lk_out << "\nTavrik run finished.\n";
    if (lk_result.m_dictionary_only) {
        lk_out << "  dictionary read:    " << lk_result.m_name_dictionary << " (no documents read)\n";
    } else {
        lk_out << "  documents read:     " << lk_result.m_cnt_documents << " (" << lk_result.m_cnt_texts
               << " texts)\n";
        lk_out << "  characters:         " << Grouped(wkl_sum) << " = kanji " << Grouped(wkl_chars[kIndex_kanji])
               << ", hiragana " << Grouped(wkl_chars[kIndex_hiragana]) << ", katakana "
               << Grouped(wkl_chars[kIndex_katakana]) << ", latin " << Grouped(wkl_chars[kIndex_latin])
               << ", digits " << Grouped(wkl_chars[kIndex_digit]) << ", delimiters "
               << Grouped(wkl_chars[kIndex_delimiter_close] + wkl_chars[kIndex_delimiter_open]) << "\n";
    }
    lk_out << "  table entries:      single characters " << Grouped(lk_result.m_cnt_single) << ", strings "
           << Grouped(lk_result.m_cnt_strings) << ", word runs " << Grouped(lk_result.m_cnt_runs) << "\n";
    if (lk_result.m_sw_checked) {
        lk_out << "  checks:             " << lk_result.m_cnt_rule_hits << " strings hit a proofreading rule, "
               << lk_result.m_cnt_variant_pairs << " notation-variant pairs (WordYure.txt)\n";
        lk_out << lk_result.m_note_variant_pairs;
        lk_out << "  result lists:      ";
        for (const std::string& wkl_name : lk_result.m_lists_written) lk_out << ' ' << wkl_name;
        lk_out << "\n";
    } else {
        lk_out << "  result lists:       WordHistoryA.txt (output name DUMMY: the other lists are not written)\n";
    }
    // A written dictionary wins over a declined one; a dictionary-only run that wrote nothing
    // prints no dictionary line at all.
    if (!lk_result.m_name_dictionary_written.empty()) {
        lk_out << "  dictionary written: " << lk_result.m_name_dictionary_written << "\n";
    } else if (!lk_result.m_name_dictionary_declined.empty()) {
        lk_out << "  dictionary written: none: " << lk_result.m_name_dictionary_declined
               << " exists and was not overwritten, so this run's counts were NOT saved; ini.ini still names "
               << lk_result.m_name_dictionary << "\n";
    } else if (!lk_result.m_dictionary_only) {
        lk_out << "  dictionary written: none\n";
    }

    // Returns early, so the heading for the ranked list only appears when at least one string is
    // listed.
    if (lk_result.m_top.empty()) {
        lk_out << "  no string was bound in this run.\n";
        return;
    }
    lk_out << "  most frequent bound strings of this run (own occurrences, all occurrences, string):\n";
    for (std::size_t wkl_i = 0; wkl_i < lk_result.m_top.size(); ++wkl_i) {
        const Top_string& wkl_top = lk_result.m_top[wkl_i];
        // Ranks count from 1; the fixed widths keep the two frequency columns aligned for counts
        // up to eight digits.
        lk_out << Format("  %4d %8d %8u  ", static_cast<int>(wkl_i + 1), wkl_top.m_frequency_own, wkl_top.m_frequency)
               << wkl_top.m_text_utf8 << "\n";
    }
}

}  // namespace tavrik
