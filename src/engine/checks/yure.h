// Notation variation: pairs of bound strings written almost alike. Both texts are long enough, their
// lengths differ by at most U characters, and after the best character alignment at most U characters
// of either text stay without a partner. The pairs are listed in "WordYure.txt".
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/file_bunsyou.h"
#include "engine/model/word_tables.h"
#include "foundation/compare_sub.h"
#include "foundation/record.h"
#include "foundation/t_list.h"

namespace tavrik {

// Records are deleted through their own type (see foundation/record.h).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// The limits U and L of a variation check, shown in the heading row of the list.
struct Yure_limits {
    int m_limit_upper_yure = 0;
    int m_limit_lower_yure_object = 0;
};

// What the variation list hands its rows: the limits its heading shows.
struct Yure_list_pass : Print_pass {
    Yure_limits m_limits;
};

// One pair of strings. Side 0 is printed first: the word found in this run, or the first of the pair
// when both were.
class class_yure final : public Class0_Basis {
public:
    static constexpr const char* ms_name_class = "class class_yure";

    // Function 2, 3 or 4 (one layout): the heading row (list kind 2) or the two lines of a pair (11).
    // Other functions and list kinds end the process with a report.
    int Print1(int lk_1_function, int lk_2_Enum_list, std::ostream& lk_3_stream, int lk_4_no_print,
               const Class0_Basis* lk_p5_prev, const std::string& lk_6_separator,
               const Yure_list_pass& lk_7_pass) const;

    int cnt_unmatch_max = 0;                 // the larger unmatched count: the list's sort key
    int cnt_unmatch_[2] = {0, 0};            // characters of the side's text without a partner
    std::uint32_t hindo_konkai[2] = {0, 0};  // this run's frequency
    std::uint32_t hindo_ruikei[2] = {0, 0};  // cumulative frequency
    std::u16string word_hikaku[2];           // the text, line feeds and tabs as blanks
    std::string pos_len_string_match[2];     // start and length of each run of matched characters
    // The documents cell. A word is in many pairs and its cell can be long, so the pairs share it.
    std::shared_ptr<const std::string> m_bunsyou_cnt[2];
};

#pragma GCC diagnostic pop

using Yure_list = T_List_Save<class_yure>;

// Documents cells of many words. A cell names every document of its word, so each document's shown name
// (with its sheet) is made once here rather than once per word.
class Bunsyou_cells {
public:
    Bunsyou_cells(const Word_tables& lk_tables, const class_file_bunsyou& lk_file_bunsyou)
        : m_tables(lk_tables), m_file_bunsyou(lk_file_bunsyou) {}

    // The cell of word lk_no_key, as Edit_cell_bunsyou_cnt (below) gives it.
    std::string Edit(int lk_no_key);

private:
    struct Entry {
        int m_cnt;                // occurrences in the document
        std::string_view m_name;  // the document's shown name
    };

    std::string_view Name(int lk_no_file);

    const Word_tables& m_tables;
    const class_file_bunsyou& m_file_bunsyou;
    std::deque<std::string> m_names;  // shown names; a deque keeps the views into it valid
    std::vector<int> m_name_by_no;    // per document number, 1 + its place in m_names, 0 before made
    std::vector<Entry> m_entries;
};

// The alignment of two texts within U diagonals, with the scratch room that every alignment reuses.
class Yure_alignment {
public:
    // Whether the alignment reaches both ends and leaves at most lk_limit_upper_yure characters of either
    // text without a partner; then m_cnt_unmatch and m_match hold each text's unmatched count and match text.
    bool Align(std::u16string_view lk_a, std::u16string_view lk_b, int lk_limit_upper_yure);

    int m_cnt_unmatch[2] = {0, 0};
    std::string m_match[2];

private:
    Compare_Sub m_compare;
    std::vector<int> m_positions[2];
};

// The comparison of one pair of strings, and the records of the pairs that pass.
class Yure_compare {
public:
    Yure_compare(Yure_list& lk_list, int lk_limit_upper_yure, const Word_tables& lk_tables,
                 const class_file_bunsyou& lk_file_bunsyou);

    // Aligns main string lk_main (text lk_text_main) with sub string lk_sub (text lk_text_sub) within U
    // diagonals; when at most U characters of either text stay unmatched, adds the pair to the list and
    // logs it in the wide run log.
    void Compare(const Link_2_Word& lk_main, std::u16string_view lk_text_main, const Link_2_Word& lk_sub,
                 std::u16string_view lk_text_sub);

private:
    void Set_side(class_yure& lk_record, int lk_side, const Link_2_Word& lk_word, std::u16string_view lk_text,
                  int lk_cnt_unmatch, const std::string& lk_match);

    Yure_list& m_list;
    int m_limit_upper_yure;
    const Word_tables& m_tables;
    const class_file_bunsyou& m_file_bunsyou;
    Yure_alignment m_alignment;
    // Documents cells by key (strings have small positive keys): a word is in many pairs and its cell is
    // the same in each.
    std::vector<std::shared_ptr<const std::string>> m_cells;
    Bunsyou_cells m_bunsyou_cells;
};

// The pairs (i, j), i < j, of the string table that can be variations, in the order of the double loop
// over the table. Only strings that pass the bound, length and frequency tests take part. A pair can pass
// the alignment only when both texts keep a common subsequence after deleting at most U characters each,
// so every string is indexed under its texts with up to U characters deleted (its deletion variants), and
// a main string's sub strings are the later strings that share a variant with it: the search costs the
// variants plus the pairs they lead to, not the square of the strings. Lengths whose variants are too
// many for the index (long texts, large U) fall back to a scan of the strings of the 2U + 1 lengths
// around the main string's, passing only those that share enough characters with it.
class Yure_pairs {
public:
    // A string that takes part: its slot, its text and its place among the strings that take part.
    struct Sub {
        int m_index;
        std::u16string_view m_text;
        int m_no = 0;
    };

    // Most variants the index holds in all, by default; Yure_pairs(..., 0) scans every length.
    static constexpr std::size_t kCnt_variant_max = std::size_t{1} << 23;

    Yure_pairs(const Word_tables& lk_tables, int lk_limit_length_bind, int lk_limit_upper_yure,
               int lk_limit_lower_yure_object, std::size_t lk_cnt_variant_max = kCnt_variant_max);

    // The slots that may be main strings, ascending, each with its text.
    const std::vector<Sub>& Mains() const { return m_mains; }

    // The sub strings of main string lk_main (this run's independent frequency lk_hindo_konkai_2) into
    // lk_out, slots ascending.
    void Collect_subs(const Sub& lk_main, int lk_hindo_konkai_2, std::vector<Sub>& lk_out);

    // Texts up to this length are in the variant index; longer ones are scanned.
    int Len_indexed_max() const { return m_len_indexed_max; }

private:
    struct Length_bucket {
        std::vector<int> m_nos;  // places among the strings that take part, ascending
        std::u16string m_texts;  // the texts one after the other, all of this length
    };

    void Build_index(std::size_t lk_cnt_variant_max);
    void Collect_indexed(const Sub& lk_main, bool lk_sw_konkai_main, std::vector<Sub>& lk_out);
    void Collect_scanned(const Sub& lk_main, bool lk_sw_konkai_main, std::vector<Sub>& lk_out);
    // Whether a later string lk_no can be the main string's sub string by the frequencies.
    bool Is_sub_by_frequency(int lk_no, bool lk_sw_konkai_main) const {
        return m_sw_konkai[static_cast<std::size_t>(lk_no)] ||
               (lk_sw_konkai_main && m_sw_ruikei[static_cast<std::size_t>(lk_no)]);
    }
    // Characters of lk_text that find a partner among the main text's characters, each used once.
    int Count_shared(std::u16string_view lk_text);

    int m_limit_upper_yure;
    int m_len_indexed_max = 0;
    std::vector<Sub> m_mains;
    std::vector<Sub> m_subs;        // every string that takes part, slots ascending
    std::vector<bool> m_sw_konkai;  // per string: this run's independent frequency is not 0
    std::vector<bool> m_sw_ruikei;  // per string: the cumulative one is not 0
    std::vector<Length_bucket> m_by_length;
    // The variant index: per string, its distinct variants' groups (from m_variant_begin[no]); per group,
    // the strings that have it (m_posting from m_group_begin[group]), ascending.
    std::vector<std::uint32_t> m_variant_begin;
    std::vector<std::uint32_t> m_variant_group;
    std::vector<std::uint32_t> m_group_begin;
    std::vector<std::uint32_t> m_posting;
    std::vector<std::uint32_t> m_seen_by;  // per string, the number of the last collection that met it
    std::uint32_t m_no_collect = 0;
    std::vector<std::uint16_t> m_cnt_main;  // per character, occurrences in the main text
    std::vector<std::uint16_t> m_cnt_used;  // per character, partners taken by the text being counted
};

// The documents cell of word lk_no_key: "=" and one quoted "(%4d) name" per document, most occurrences
// first and names ascending within a count, joined by " & char(10) & "; empty for no document.
std::string Edit_cell_bunsyou_cnt(int lk_no_key, const Word_tables& lk_tables,
                                  const class_file_bunsyou& lk_file_bunsyou);

// The limits the latest Check_Yure of this process was given (0 and 0 before the first): the list shows
// them whether or not this run checked.
Yure_limits Latest_yure_limits();

// Fills lk_1_list_yure with every pair of bound strings of the string table that is a variation under
// Lb = lk_2_limit_length_bind, U = lk_3_limit_upper_yure and L = lk_4_limit_lower_yure_object, sorted by
// the larger unmatched count, and logs each pair in the wide run log. U = 0 finds nothing. Answers 0.
int Check_Yure(Yure_list& lk_1_list_yure, int lk_2_limit_length_bind, int lk_3_limit_upper_yure,
               int lk_4_limit_lower_yure_object, const Word_tables& lk_tables,
               const class_file_bunsyou& lk_file_bunsyou);

// More pairs than a person reviews; past this the run summary says why the run took long.
inline constexpr std::size_t kCnt_yure_pairs_many = 100000;

// The run summary's line about a list of lk_cnt_pairs pairs: empty up to kCnt_yure_pairs_many, else a
// UTF-8 line (with its line end) that suggests a larger LimitLowerYureObject.
std::string Yure_explosion_note(std::size_t lk_cnt_pairs);

// The exchange sort of the list by cnt_unmatch_max (for each position, every later record with a
// smaller key is swapped into it), in its exact order but without the quadratic scan.
void Sort_yure_exchange(std::vector<class_yure*>& lk_records);

}  // namespace tavrik
