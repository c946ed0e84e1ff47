// Inhibited leading and trailing strings: characters and short sequences at which no bound string may
// start, or which may not be the last part of a string. The check marks the items of the character
// stream while the documents are read; binding respects the marks.
//
// The check refers to stream items by their position in the run's stream and marks them through
// Inhibit_items, which the reader's stream answers. It never holds an item's address, so the stream may
// keep its items in a vector that moves as it grows.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/model/defines.h"
#include "foundation/record.h"

namespace tavrik {

// The stream items the check marks, by position in the stream.
class Inhibit_items {
public:
    virtual ~Inhibit_items() = default;
    // Adds lk_bits (DEFINE_bit21_No_Start, DEFINE_bit23_No_Append) to the marks of item lk_index.
    virtual void Add_inhibit(std::uint32_t lk_index, int lk_bits) = 0;
};

// Items a trailing rule put on hold until the next character shows whether the group changes there. The
// reader keeps one per document and marks what is left at its end. The check empties it before adding,
// so at most the current item and the two before it wait.
class Inhibit_pending {
public:
    // Adds lk_bits to the marks of every item on hold and empties the list.
    void Mark_all(Inhibit_items& lk_items, int lk_bits) {
        for (int wkl_i = 0; wkl_i < m_cnt_item; ++wkl_i) lk_items.Add_inhibit(m_index_item[wkl_i], lk_bits);
        m_cnt_item = 0;
    }
    // Releases every item without marking it.
    void Clear() { m_cnt_item = 0; }
    // Whether items are on hold, and how many.
    bool empty() const { return m_cnt_item == 0; }
    int size() const { return m_cnt_item; }

private:
    friend class class_inhibit_top;
    // Only the check puts items on hold, always right after emptying the list.
    void Add(std::uint32_t lk_index) { m_index_item[m_cnt_item++] = lk_index; }

    std::array<std::uint32_t, 3> m_index_item{};
    int m_cnt_item = 0;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

class class_inhibit_top final : public Class0_Basis {
public:
    static constexpr const char* ms_name_class = "class class_inhibit_top";

    // Empty rule lists: the check marks nothing until a file is loaded.
    class_inhibit_top();

    // Loads the inhibited-string file (UTF-8). A value of wrong length is a warning and its line is
    // skipped; an unknown identifier ends the program.
    void Set_From_file(const std::string& lk_name_file, int lk_limit_display_input);
    // Checks one character of the stream (the form feed included) after its item got its kind: lk_index is
    // the item's position in the stream, lk_attribute its kind, lk_no_group its group number. Marks this
    // item or the two before it through lk_items, and the items the pending list holds.
    void Check_inhibit(char16_t lk_char, std::uint32_t lk_index, int lk_attribute,
                       Inhibit_pending& lk_pending, int lk_no_group, Inhibit_items& lk_items);

    // Filled by Set_From_file only, which also derives what the check looks at from them.
    std::u16string m_list_top_1;                     // 1: no string starts with the character
    std::vector<std::u16string> m_list_top_2;        // 2: nor at the first of the two
    std::vector<std::u16string> m_list_top_3;        // 3: nor at the first of the three
    std::u16string m_list_top_hiragana_except;       // A: hiragana that may start a string before a kanji
    int m_sw_top_hiragana = 2;                       // 1 once an A line was read
    std::vector<std::u16string> m_list_top_2_kanji;  // B: nor at the first of two followed by a kanji
    std::u16string m_list_last_1;                    // Z: not appended where the group changes after it
    std::vector<std::u16string> m_list_last_2;       // Y: the first of two, group change after the second
    std::vector<std::u16string> m_list_last_3;       // X: the first of three, group change after the third

private:
    // Per character, which rules it can complete; spares the scans of the lists for nearly every character.
    enum Rule_flag : std::uint8_t {
        kFlag_top_1 = 0x01,
        kFlag_top_2_end = 0x02,
        kFlag_top_3_end = 0x04,
        kFlag_hiragana_except = 0x08,
        kFlag_top_2_kanji_end = 0x10,
        kFlag_last_1 = 0x20,
        kFlag_last_2_end = 0x40,
        kFlag_last_3_end = 0x80,
    };
    void Set_rule_flags();

    std::vector<std::uint8_t> m_rule_flags;

    // Carried from character to character through all documents of the run.
    char16_t m_wchar_prev = 0;    // p; 0: none
    char16_t m_wchar_prev_2 = 0;  // q; 0: none
    std::uint32_t m_index_prev = 0;
    std::uint32_t m_index_prev_2 = 0;
    int m_attribute_prev = 0;  // kinds never change once given, so the previous item's is kept here
    int m_no_group_prev = -1;
};

#pragma GCC diagnostic pop

}  // namespace tavrik
