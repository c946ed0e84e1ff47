// Character kinds: the delimiter file with its pairs, the four character files, the check that no
// character is defined twice, and the kind rule that gives every input character its kind, its group
// number and its counter.
//
// The kind rule runs once per input character, so the lists are turned into one table of 65536 entries
// before the documents are read; only a symmetric delimiter still reaches its pair, whose state toggles
// with every occurrence.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/model/defines.h"
#include "engine/model/linkage_common.h"

namespace tavrik {

// The six character lists of a run, in the order the kind rule searches them. Each keeps file order and
// may hold a character twice.
struct Char_define_lists {
    std::u16string m_list_kugiri_last;  // closing delimiters that differ from their opening one
    std::u16string m_list_kugiri_top;   // opening delimiters, symmetric ones included
    std::u16string m_list_hiragana;
    std::u16string m_list_katakana;
    std::u16string m_list_eiji;
    std::u16string m_list_suji;
};

// One delimiter line that names both characters.
struct Kugiri_pair {
    char16_t m_char_top = 0;
    char16_t m_char_last = 0;
    int m_state = DEFINE_bit6_Kugiri_Top;  // symmetric pair: the kind its next occurrence gets (64 or 32)

    bool operator==(const Kugiri_pair&) const = default;
};

class class_kugiri {
public:
    // Reads the delimiter file (UTF-8): opening characters to lk_list_kugiri_top, closing ones to
    // lk_list_kugiri_last, pairs to m_list_pair_top_last. A token of wrong length is a warning; an
    // identifier other than 1 ends the program.
    void Set_From_file(const std::string& lk_name_file, std::u16string& lk_list_kugiri_top,
                       std::u16string& lk_list_kugiri_last, int lk_limit_display_input);
    // Fills m_list_no_top_last with the keys of the pairs whose two characters both have a key
    // (lk_key_of_char answers 0 for a character that has none).
    void Set_list_no_top_last(const std::function<int(char16_t)>& lk_key_of_char);
    // The closing key paired with lk_no_word_top, or 0 when it opens no pair.
    int Get_no_kugiri_last(int lk_no_word_top) const;

    std::vector<Kugiri_pair> m_list_pair_top_last;  // in file order
    std::vector<int> m_list_no_top_last;            // opening key, closing key, opening key, ...
};

// Reads one character file (UTF-8) into lk_list: every character but TAB, LF, FF and CR, with the
// escapes \n \r \f \t turned into their control characters.
void Set_char_define_list_from_file(const std::string& lk_name_file, std::u16string& lk_list,
                                    int lk_limit_display_input);

// Returns only when no character is in two of the six lists; otherwise logs every such character with
// both file names and ends the program.
void Check_duplicate_word_def(const Char_define_lists& lk_lists, const Linkage_Common& lk_settings);

// The definition part of the input stage: the delimiter file, the four character files in their order,
// then the duplicate check.
void Set_char_define_lists_from_files(Char_define_lists& lk_lists, class_kugiri& lk_kugiri,
                                      const Linkage_Common& lk_settings);

// What the kind rule gives one input character.
struct Char_kind {
    int m_attribute = 0;  // kind bit; 0 for the form feed
    int m_inhibit = 0;    // DEFINE_bit21_No_Start on a closing delimiter
    int m_no_group = 0;   // group number of the kind; the form feed keeps the previous character's
    int m_no_total = -1;  // index of the per-kind counter (kanji 0 ... opening delimiter 6); -1 none
};

class Char_kind_table {
public:
    // Until Build, every character is kanji of group 0 and the form feed has no kind.
    Char_kind_table();

    // Takes the lists in their search order and the group numbers of lk_settings. Symmetric delimiters
    // toggle the pairs of lk_kugiri, which must outlive the table.
    void Build(const Char_define_lists& lk_lists, class_kugiri& lk_kugiri, const Linkage_Common& lk_settings);
    // The kind of lk_char; lk_no_group_prev is the group of the character before it (0 at the start of a
    // document), which a form feed keeps.
    Char_kind Get_char_kind(char16_t lk_char, int lk_no_group_prev);

private:
    // Entry codes: a kind index 0 to 6, the form feed, or a symmetric delimiter with its pair index above.
    static constexpr std::uint32_t kCode_form_feed = 7;
    static constexpr std::uint32_t kCode_symmetric = 8;
    static constexpr int kShift_pair = 4;
    static constexpr std::uint32_t kMask_code = (1u << kShift_pair) - 1;

    std::vector<std::uint32_t> m_table;
    std::array<int, 7> m_no_group{};  // group number per kind index
    class_kugiri* m_p_kugiri = nullptr;
};

// ---------------------------------------------------------------------------------------------------

inline Char_kind Char_kind_table::Get_char_kind(char16_t lk_char, int lk_no_group_prev) {
    static constexpr int kAttribute[7] = {
        DEFINE_bit0_Kanji, DEFINE_bit1_Hiragana,    DEFINE_bit2_Katakana,  DEFINE_bit3_Eiji,
        DEFINE_bit4_Suji,  DEFINE_bit5_Kugiri_Last, DEFINE_bit6_Kugiri_Top};
    const std::uint32_t wkl_entry = m_table[lk_char];
    const std::uint32_t wkl_code = wkl_entry & kMask_code;
    if (wkl_code < kCode_form_feed) [[likely]] {
        const int wkl_no_total = static_cast<int>(wkl_code);
        return Char_kind{kAttribute[wkl_no_total], wkl_no_total == 5 ? DEFINE_bit21_No_Start : 0,
                         m_no_group[wkl_no_total], wkl_no_total};
    }
    if (wkl_code == kCode_form_feed) return Char_kind{0, 0, lk_no_group_prev, -1};
    // A symmetric delimiter counts as opening whichever way it toggles.
    Kugiri_pair& wkl_pair = m_p_kugiri->m_list_pair_top_last[wkl_entry >> kShift_pair];
    const int wkl_attribute = wkl_pair.m_state;
    wkl_pair.m_state =
        wkl_attribute == DEFINE_bit6_Kugiri_Top ? DEFINE_bit5_Kugiri_Last : DEFINE_bit6_Kugiri_Top;
    return Char_kind{wkl_attribute, wkl_attribute == DEFINE_bit5_Kugiri_Last ? DEFINE_bit21_No_Start : 0,
                     m_no_group[6], 6};
}

}  // namespace tavrik
