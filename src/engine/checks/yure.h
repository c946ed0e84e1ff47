// Notation variation: pairs of bound strings written almost alike. Both texts are long enough, their
// lengths differ by at most U characters, and after the best character alignment at most U characters
// of either text stay without a partner. The pairs are listed in "WordYure.txt".
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <unordered_map>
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

// The comparison of one pair of strings, with the scratch room that every comparison reuses.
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
                  int lk_cnt_unmatch, std::string lk_match);

    Yure_list& m_list;
    int m_limit_upper_yure;
    const Word_tables& m_tables;
    const class_file_bunsyou& m_file_bunsyou;
    Compare_Sub m_compare;
    std::vector<int> m_positions_main;
    std::vector<int> m_positions_sub;
    // Documents cells by key: a word is in many pairs and its cell is the same in each.
    std::unordered_map<int, std::shared_ptr<const std::string>> m_cells;
};

// The pairs (i, j), i < j, of the string table that can be variations, in the order of the double loop
// over the table. A sub string's length is within U of the main string's, so the strings that pass the
// bound, length and frequency tests are kept per length with their texts side by side, slots ascending:
// a main string looks only at the 2U + 1 lengths around its own and at slots after its own, and never at
// a pair that fails those tests. Of the pairs that pass, only those whose texts share enough characters
// for at most U unmatched ones are handed on: the alignment pairs equal characters, each at most once.
class Yure_pairs {
public:
    // A sub string: its slot and its text.
    struct Sub {
        int m_index;
        std::u16string_view m_text;
    };

    Yure_pairs(const Word_tables& lk_tables, int lk_limit_length_bind, int lk_limit_upper_yure,
               int lk_limit_lower_yure_object);

    // The slots that may be main strings, ascending, each with its text.
    const std::vector<Sub>& Mains() const { return m_mains; }

    // The sub strings of main string lk_main (this run's independent frequency lk_hindo_konkai_2) into
    // lk_out, slots ascending.
    void Collect_subs(const Sub& lk_main, int lk_hindo_konkai_2, std::vector<Sub>& lk_out);

private:
    struct Length_bucket {
        std::vector<int> m_slots;       // ascending
        std::vector<bool> m_sw_konkai;  // this run's independent frequency is not 0
        std::u16string m_texts;         // the texts one after the other, all of this length
    };

    // Characters of lk_text that find a partner among the main text's characters, each used once.
    int Count_shared(std::u16string_view lk_text);

    int m_limit_upper_yure;
    std::vector<Sub> m_mains;
    std::vector<Length_bucket> m_by_length;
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

// The exchange sort of the list by cnt_unmatch_max (for each position, every later record with a
// smaller key is swapped into it), in its exact order but without the quadratic scan.
void Sort_yure_exchange(std::vector<class_yure*>& lk_records);

}  // namespace tavrik
