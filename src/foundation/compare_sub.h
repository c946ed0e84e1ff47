// Character alignment of two texts, for the notation-variation check: which characters of one text
// have a partner in the other when at most a few characters differ.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

// Cells of the alignment's direction table: how the path reached the cell.
enum Align_direction : std::uint8_t {
    kAlign_none = 0,    // not on any path explored
    kAlign_step_b = 1,  // one character of b without a partner
    kAlign_step_a = 4,  // one character of a without a partner
    kAlign_match = 5,   // a character of a paired with one of b
};

// The directions of an alignment: cell (x, y) for x = 0 to the length of a, y = 0 to the length of b.
class Direction_table {
public:
    // Makes the table lk_width columns by lk_height rows, every cell kAlign_none.
    void Reset(int lk_width, int lk_height);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Cell (lk_x, lk_y); both must lie inside the table.
    std::uint8_t& At(int lk_x, int lk_y) { return m_cells[Index(lk_x, lk_y)]; }
    std::uint8_t At(int lk_x, int lk_y) const { return m_cells[Index(lk_x, lk_y)]; }

private:
    std::size_t Index(int lk_x, int lk_y) const {
        return static_cast<std::size_t>(lk_y) * static_cast<std::size_t>(m_width) +
               static_cast<std::size_t>(lk_x);
    }

    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_cells;
};

class Compare_Sub {
public:
    // Compare_wstring answers.
    static constexpr int kAligned = 4;      // the alignment reached the ends of both texts
    static constexpr int kNot_aligned = 5;  // it did not within 2 * limit edit steps

    // Aligns lk_a with lk_b within lk_limit diagonals of the main one. When aligned, the entry of each
    // matched character (0-based) receives its partner's position; every other entry keeps its value.
    // A limit beyond a text's length is cut at the table's edge.
    int Compare_wstring(std::u16string_view lk_a, std::u16string_view lk_b, int lk_limit,
                        std::vector<int>& lk_positions_a, std::vector<int>& lk_positions_b);

    // Traces the path back from cell (lk_x, lk_y) to (0, 0), at most 1000 steps, filling the positions of
    // matched characters; a cell that leads nowhere ends the program with the error report.
    static void Set_index_x_y_table(std::vector<int>& lk_positions_a, std::vector<int>& lk_positions_b,
                                    int lk_x, int lk_y, const Direction_table& lk_table);

    // The runs of matched (not negative) entries among the first lk_n as start from 1 and length,
    // "1,3,6,2"; lk_out_cnt_unmatch receives the number of negative entries there.
    static void Make_match_text(int lk_n, const std::vector<int>& lk_positions, int& lk_out_cnt_unmatch,
                                std::string& lk_out_text);

private:
    // Kept between calls: the check aligns many pairs and the table is its largest allocation.
    Direction_table m_table;
};

}  // namespace tavrik
