/*
 * Aligns two UTF-16 texts by a greedy furthest-reaching search over the diagonals k = x - y, held
 * to a band of lk_limit diagonals around the main one, and turns the alignment into partner
 * positions and run texts. Compare_wstring tries edit counts d = 0, 1, 2 in turn and records in
 * the member Direction_table how each cell was reached. When the search reaches the end cell, it
 * calls Set_index_x_y_table, which walks those directions back to (0, 0). Make_match_text then
 * reads one position array alone and condenses it into runs. The table is reset on each call, so
 * it holds only the latest alignment's path.
 */
#include "foundation/compare_sub.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "foundation/error_report.h"
#include "platform/code_page.h"

namespace tavrik {
namespace {

// Caps how far one diagonal follows equal characters in one step of d, and how long a traceback
// may run; a traceback longer than 1000 steps stops there, and the positions nearer the start keep
// their values.
constexpr int kMax_snake = 500;       // equal characters followed in one step
constexpr int kMax_traceback = 1000;  // steps of one traceback

// Furthest x reached on each diagonal k = x - y. Diagonals outside the band, and those not reached
// yet, read as 0.
class Furthest_x {
public:
    // Index lk_k + limit + 1 maps k = -limit - 1 to 0, and the size 2 * limit + 3 also covers k =
    // limit + 1, so the neighbours of each diagonal in the band can be read without a bounds
    // check.
    explicit Furthest_x(int lk_limit)
        : m_limit(lk_limit), m_x(static_cast<std::size_t>(2 * lk_limit + 3), 0) {}
    int Get(int lk_k) const { return m_x[static_cast<std::size_t>(lk_k + m_limit + 1)]; }
    void Set(int lk_k, int lk_x) { m_x[static_cast<std::size_t>(lk_k + m_limit + 1)] = lk_x; }

private:
    int m_limit;
    std::vector<int> m_x;
};

}  // namespace

// Every cell goes back to kAlign_none, so cells left from an earlier, larger alignment can never
// steer this traceback.
void Direction_table::Reset(int lk_width, int lk_height) {
    m_width = lk_width;
    m_height = lk_height;
    m_cells.assign(static_cast<std::size_t>(lk_width) * static_cast<std::size_t>(lk_height), kAlign_none);
}

int Compare_Sub::Compare_wstring(std::u16string_view lk_a, std::u16string_view lk_b, int lk_limit,
                                 std::vector<int>& lk_positions_a, std::vector<int>& lk_positions_b) {
    if (lk_limit < 0) return kNot_aligned;
    const int wkl_n_a = static_cast<int>(lk_a.size());
    const int wkl_n_b = static_cast<int>(lk_b.size());
    // Row 0 and column 0 let a traceback walk back to the origin when a text's first characters
    // have no partner; only cells within the limit are marked, and the rest stay kAlign_none.
    m_table.Reset(wkl_n_a + 1, wkl_n_b + 1);
    // A limit beyond a text's length only reaches the table's edge.
    for (int x = 1; x <= std::min(lk_limit, wkl_n_a); ++x) m_table.At(x, 0) = kAlign_step_a;
    for (int y = 1; y <= std::min(lk_limit, wkl_n_b); ++y) m_table.At(0, y) = kAlign_step_b;

    Furthest_x wkl_furthest(lk_limit);
    for (int d = 0; d <= 2 * lk_limit; ++d) {
        for (int k = -d; k <= d; k += 2) {
            // Diagonals outside the band are skipped, and so are those that cross no cell of the
            // table (k below -n_b or above n_a).
            if (k < -lk_limit || k > lk_limit || k < -wkl_n_b || k > wkl_n_a) continue;
            // Lowest and highest mean -d and d even where the band leaves them out, so that the result
            // does not depend on which text comes first.
            int x;
            std::uint8_t wkl_direction;
            if (k == -d || (k != d && wkl_furthest.Get(k - 1) < wkl_furthest.Get(k + 1))) {
                x = wkl_furthest.Get(k + 1);
                wkl_direction = kAlign_step_b;
            } else {
                x = wkl_furthest.Get(k - 1) + 1;
                wkl_direction = kAlign_step_a;
            }
            int y = x - k;
            // Only inner cells take a step direction here, because row 0 and column 0 were filled
            // before the search.
            if (x >= 1 && x <= wkl_n_a && y >= 1 && y <= wkl_n_b) m_table.At(x, y) = wkl_direction;
            for (int wkl_steps = 0;
                 wkl_steps < kMax_snake && x >= 0 && y >= 0 && x < wkl_n_a && y < wkl_n_b &&
                 lk_a[static_cast<std::size_t>(x)] == lk_b[static_cast<std::size_t>(y)];
                 ++wkl_steps) {
                ++x;
                ++y;
                m_table.At(x, y) = kAlign_match;
            }
            // Worked case: a = "ab", b = "b", limit 1. At d = 1, k = 1 steps along a to (1, 0),
            // then matches a[1] with b[0] and marks (2, 1), which is the end cell. The traceback
            // goes from (2, 1) to (1, 0), which gives a[1] the partner 0 and b[0] the partner 1,
            // then from (1, 0) to (0, 0).
            wkl_furthest.Set(k, x);
            // Only the end cell itself counts: a point beyond both ends got there by leaving the table,
            // and the path back from the end would lead out of the band.
            if (x == wkl_n_a && y == wkl_n_b) {
                Set_index_x_y_table(lk_positions_a, lk_positions_b, wkl_n_a, wkl_n_b, m_table);
                return kAligned;
            }
        }
    }
    // This is the result when, for example, the lengths differ by more than lk_limit, because the
    // end diagonal n_a - n_b then lies outside the band.
    return kNot_aligned;
}

void Compare_Sub::Set_index_x_y_table(std::vector<int>& lk_positions_a, std::vector<int>& lk_positions_b,
                                      int lk_x, int lk_y, const Direction_table& lk_table) {
    // Positions the caller did not provide count as unmatched.
    if (lk_positions_a.size() < static_cast<std::size_t>(std::max(lk_x, 0))) {
        lk_positions_a.resize(static_cast<std::size_t>(lk_x), -1);
    }
    if (lk_positions_b.size() < static_cast<std::size_t>(std::max(lk_y, 0))) {
        lk_positions_b.resize(static_cast<std::size_t>(lk_y), -1);
    }
    int wkl_index_x = lk_x;
    int wkl_index_y = lk_y;
    for (int wkl_steps = 0; wkl_steps < kMax_traceback && (wkl_index_x != 0 || wkl_index_y != 0);
         ++wkl_steps) {
        // A cell outside the table reads as kAlign_none, which takes the default branch and ends
        // the process.
        const int wkl_no_direct = (wkl_index_x >= 0 && wkl_index_x < lk_table.Width() && wkl_index_y >= 0 &&
                                   wkl_index_y < lk_table.Height())
                                      ? static_cast<int>(lk_table.At(wkl_index_x, wkl_index_y))
                                      : static_cast<int>(kAlign_none);
        switch (wkl_no_direct) {
            case kAlign_step_b:
                --wkl_index_y;
                break;
            case kAlign_step_a:
                --wkl_index_x;
                break;
            case kAlign_match:
                --wkl_index_x;
                --wkl_index_y;
                // Report_end calls std::_Exit, so the negative index below is never used.
                if (wkl_index_x < 0 || wkl_index_y < 0) {
                    Report_end(Form_message(Report_site{"Compare_Sub::Set_index_x_y_table"},
                                            "wkl_index_X < 0 又は　wkl_index_y < 0 :  wkl_index_X :"_sj +
                                                std::to_string(wkl_index_x) +
                                                " wkl_index_Y  : " + std::to_string(wkl_index_y)),
                               Show_log::kYes);
                }
                lk_positions_a[static_cast<std::size_t>(wkl_index_x)] = wkl_index_y;
                lk_positions_b[static_cast<std::size_t>(wkl_index_y)] = wkl_index_x;
                break;
            default:
                Report_end(Form_named_int(Report_site{"Compare_Sub::Set_index_x_y_table"},
                                          "no_direct not 1 and 11 and 21  :  value: ", "wkl_no_direct",
                                          wkl_no_direct));
        }
    }
}

// Worked case: the positions {0, 1, 2, -1, -1, 5, 6} with lk_n 7 give the runs "1,3,6,2" and a
// count of 2 unmatched entries.
void Compare_Sub::Make_match_text(int lk_n, const std::vector<int>& lk_positions, int& lk_out_cnt_unmatch,
                                  std::string& lk_out_text) {
    lk_out_cnt_unmatch = 0;
    lk_out_text.clear();
    // Reading stops at the array's end even when lk_n is larger.
    const int wkl_n = std::min(lk_n, static_cast<int>(lk_positions.size()));
    int wkl_run_start = -1;
    // Every pair of the variation check writes two of these texts: no formatter.
    const auto Append_number = [&lk_out_text](int lk_value) {
        // Sixteen characters hold any int, sign included, so the pointer that std::to_chars
        // returns always marks the end of the digits.
        char wkl_digits[16];
        lk_out_text.append(wkl_digits,
                           std::to_chars(std::begin(wkl_digits), std::end(wkl_digits), lk_value).ptr);
    };
    auto Close_run = [&](int lk_end) {
        if (wkl_run_start < 0) return;
        if (!lk_out_text.empty()) lk_out_text += ',';
        Append_number(wkl_run_start + 1);
        lk_out_text += ',';
        Append_number(lk_end - wkl_run_start);
        wkl_run_start = -1;
    };
    for (int i = 0; i < wkl_n; ++i) {
        if (lk_positions[static_cast<std::size_t>(i)] < 0) {
            ++lk_out_cnt_unmatch;
            Close_run(i);
        } else if (wkl_run_start < 0) {
            wkl_run_start = i;
        }
    }
    Close_run(wkl_n);
}

}  // namespace tavrik
