// A fixed-capacity array of records (the word tables). The slots are one block, taken once when the array
// is made; adding copies into the next slot and never allocates, so a full table is a checked condition
// (Check_Limit shows its report and answers 2) rather than a reallocation.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iomanip>
#include <memory>
#include <new>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/codes.h"
#include "foundation/error_report.h"
#include "foundation/ordered_blocks.h"
#include "foundation/record.h"
#include "foundation/record_file.h"
#include "foundation/t_list.h"
#include "foundation/text_helpers.h"
#include "platform/code_page.h"
#include "platform/page_warmer.h"

namespace tavrik {

// A record type opts in with "static constexpr bool ms_sw_slots_on_demand = true;" when its tables may be
// far larger than what a run fills (90,000,000 string slots). Its block is then reserved as untouched,
// zero-filled address space and each slot is constructed the first time the array reaches it, so the
// memory of a table follows the slots in use. (Records have a vtable, so an all-zero slot is not yet a
// record: construction cannot be skipped, only put off.)
template <class T, class = void>
struct Slots_on_demand : std::false_type {};
template <class T>
struct Slots_on_demand<T, std::void_t<decltype(T::ms_sw_slots_on_demand)>>
    : std::bool_constant<T::ms_sw_slots_on_demand> {};

template <class T>
class T_Array_Save {
public:
    // lk_2_limit_array records constructed in place (on demand for the types that opt in); a capacity
    // below 1 or a failed allocation ends the process.
    T_Array_Save(const std::string& lk_1_name_array, int lk_2_limit_array);
    // Destroys the slots, the last first, and frees the block.
    ~T_Array_Save();
    T_Array_Save(const T_Array_Save&) = delete;
    T_Array_Save& operator=(const T_Array_Save&) = delete;

    // kFine when 0 <= lk_2_index0 < m_limit_array; otherwise shows the index report ending with
    // m_text_array and answers kFailed (the process goes on).
    int Check_Limit(int lk_2_index0);
    // Copies lk_1_record into the slot after the last one filled and sets that slot's m_cnt_add to
    // lk_2_cnt_add; answers the slot index, or -1 when the array is full (after the index report).
    int Add(const T& lk_1_record, std::uint32_t lk_2_cnt_add);
    // Add of a default record, which the caller then fills in place: answers the slot, or none when the
    // array is full (after the index report). A slot made just now is a default record already, so a table
    // that grows by millions of records is spared building each one only to copy it.
    T* Add_default(std::uint32_t lk_2_cnt_add);
    // Writes slots 0 to m_index_last (slot 0 always), or reads lk_6_cnt_element records and adds each with
    // its own m_cnt_add. A count above the capacity ends the process before anything is read. Answers 1.
    int Read_Write(int lk_1_direction, File0_Class& lk_2_file, int lk_6_cnt_element);
    // The array as a table (frame of the lists, title m_title_array, count m_cnt_element - 1): slots 0 to
    // m_index_last whose Hantei_print(lk_4_pass.m_select) is not 1, numbered from 1. Answers 1.
    template <Print_pass_type Pass = Print_pass>
    int Print1(std::ostream& lk_1_stream, int lk_2_function, const std::string& lk_3_separator,
               const Pass& lk_4_pass = Pass());

    // Once a table has stopped growing: the pages asked for ahead of its slots, which no slot uses, go
    // back to the system (a slot reached later is made on fresh memory as before).
    void Give_back_unused();
    // Until the next call, at most lk_cnt_more slots are added: pages beyond them are not asked for
    // ahead, so they do not sit resident unused. A negative count lifts the limit.
    void Expect_at_most(int lk_cnt_more) {
        if constexpr (Slots_on_demand<T>::value) {
            m_warm_ahead.Limit(
                lk_cnt_more < 0 ? SIZE_MAX : static_cast<std::size_t>(m_cnt_made + lk_cnt_more) * sizeof(T));
        }
    }

    // The record in slot lk_index; no check (callers hold issued keys or passed Check_Limit).
    T& operator[](int lk_index) { return Slot(lk_index); }
    const T& operator[](int lk_index) const { return Slot(lk_index); }

    std::string m_name_array;   // "Link_1_Word Array"
    std::string m_title_array;  // first character of the name: the title of Print1
    std::string m_text_array;   // hint shown as the last line of the index report
    std::string m_note_full;    // the command line's line after that report: the ini.ini key to raise
    int m_cnt_element = 0;      // slots in use (non-zero m_cnt_add)
    int m_index_last = -1;      // highest slot filled so far
    int m_limit_array = 0;      // capacity

private:
    // Slot lk_index, constructed first when its type puts construction off.
    T& Slot(int lk_index) const {
        if constexpr (Slots_on_demand<T>::value) {
            if (lk_index >= m_cnt_made) Make_slots(lk_index);
        }
        return m_p_array[lk_index];
    }
    // Walks over the slots ask this many slots ahead for the blocks a slot owns (a slot type says which
    // with Prefetch_blocks): a block lies anywhere, and its miss would stall the walk.
    static constexpr int kSlots_ahead = 8;
    // Rows of a list made at once on one core, when its pass lets them be made on two.
    static constexpr int kSlots_block = 1 << 15;
    static void Prefetch_owned(const T& lk_slot) {
        if constexpr (requires { lk_slot.Prefetch_blocks(); }) lk_slot.Prefetch_blocks();
    }
    // Constructs the slots up to lk_index in order.
    void Make_slots(int lk_index) const {
        for (; m_cnt_made <= lk_index; ++m_cnt_made) ::new (static_cast<void*>(&m_p_array[m_cnt_made])) T();
        m_warm_ahead.Filled(static_cast<std::size_t>(m_cnt_made) * sizeof(T));
    }
    T* m_p_array = nullptr;
    mutable int m_cnt_made = 0;       // slots constructed so far (all of them unless put off)
    mutable Warm_ahead m_warm_ahead;  // fresh pages of a large table, asked for ahead of the slots made
};

// ---------------------------------------------------------------------------------------------------

template <class T>
T_Array_Save<T>::T_Array_Save(const std::string& lk_1_name_array, int lk_2_limit_array)
    : m_name_array(lk_1_name_array) {
    if (lk_2_limit_array < 1) {
        Report_end(Form_named_int(Template_site<T>("T_Array_Save", "T_Array_Save"),
                                  " lk_2_limit_array <= 0 error  ", "lk_2_limit_array", lk_2_limit_array));
    }
    if (!m_name_array.empty()) {
        const bool wkl_sw_pair =
            Is_lead_byte_932(static_cast<unsigned char>(m_name_array[0])) && m_name_array.size() > 1;
        m_title_array = m_name_array.substr(0, wkl_sw_pair ? 2 : 1);
    }
    const auto wkl_cnt_slots = static_cast<std::size_t>(lk_2_limit_array);
    if constexpr (Slots_on_demand<T>::value) {
        // No reserve: pages are committed only when slots are made, so a large limit costs address space.
        void* wkl_p_block = ::mmap(nullptr, wkl_cnt_slots * sizeof(T), PROT_READ | PROT_WRITE,
                                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (wkl_p_block != MAP_FAILED) {
            m_p_array = static_cast<T*>(wkl_p_block);
            // Tables fill millions of fresh slots in a run: a fault per 2 MB instead of per 4 KB. Only a
            // hint; pages never reached stay unmapped either way.
            ::madvise(wkl_p_block, wkl_cnt_slots * sizeof(T), MADV_HUGEPAGE);
            m_warm_ahead.Start(m_p_array, wkl_cnt_slots * sizeof(T));
        }
    } else {
        m_p_array = new (std::nothrow) T[wkl_cnt_slots];
        m_cnt_made = lk_2_limit_array;
    }
    if (m_p_array == nullptr) {
        Report_end(Form_named_int(Template_site<T>("T_Array_Save", "T_Array_Save"), "  int getmain error  ",
                                  "lk_2_limit_array", lk_2_limit_array));
    }
    m_limit_array = lk_2_limit_array;
}

template <class T>
T_Array_Save<T>::~T_Array_Save() {
    if constexpr (Slots_on_demand<T>::value) {
        // The order of delete[], so both kinds meet a record in error at the same slot.
        for (int wkl_index = m_cnt_made - 1; wkl_index >= 0; --wkl_index) {
            if (wkl_index >= kSlots_ahead) Prefetch_owned(m_p_array[wkl_index - kSlots_ahead]);
            m_p_array[wkl_index].~T();
        }
        m_warm_ahead.Stop();
        ::munmap(m_p_array, static_cast<std::size_t>(m_limit_array) * sizeof(T));
    } else {
        delete[] m_p_array;
    }
}

template <class T>
void T_Array_Save<T>::Give_back_unused() {
    if constexpr (Slots_on_demand<T>::value) {
        m_warm_ahead.Stop();
        Give_back_pages(m_p_array + m_cnt_made, m_p_array + m_limit_array);
    }
}

template <class T>
int T_Array_Save<T>::Check_Limit(int lk_2_index0) {
    if (lk_2_index0 >= 0 && lk_2_index0 < m_limit_array) return kFine;
    Report_show(Form_two_ints_text(Template_site<T>("T_Array_Save", "Check_Limit"),
                                   " T_Array_Save memory index over  error  ", "m_limit_array", m_limit_array,
                                   "lk_2_index0", lk_2_index0, m_text_array),
                m_note_full);
    return kFailed;
}

template <class T>
int T_Array_Save<T>::Add(const T& lk_1_record, std::uint32_t lk_2_cnt_add) {
    const int wkl_index = m_index_last + 1;
    if (Check_Limit(wkl_index) != kFine) return -1;
    T& wkl_slot = Slot(wkl_index);
    if (wkl_slot.m_cnt_add == 0) ++m_cnt_element;
    m_index_last = wkl_index;
    wkl_slot = lk_1_record;
    wkl_slot.m_cnt_add = lk_2_cnt_add;
    return wkl_index;
}

template <class T>
T* T_Array_Save<T>::Add_default(std::uint32_t lk_2_cnt_add) {
    const int wkl_index = m_index_last + 1;
    if (wkl_index < m_cnt_made || wkl_index >= m_limit_array) {
        // A slot made earlier (reached before it was filled) takes the copy as Add gives it.
        const int wkl_index_added = Add(T(), lk_2_cnt_add);
        return wkl_index_added < 0 ? nullptr : &Slot(wkl_index_added);
    }
    T& wkl_slot = Slot(wkl_index);
    ++m_cnt_element;
    m_index_last = wkl_index;
    wkl_slot.m_cnt_add = lk_2_cnt_add;
    return &wkl_slot;
}

template <class T>
int T_Array_Save<T>::Read_Write(int lk_1_direction, File0_Class& lk_2_file, int lk_6_cnt_element) {
    if (lk_6_cnt_element > m_limit_array) {
        Report_end(Form_two_ints(Template_site<T>("T_Array_Save", "Read_Write"),
                                 "  読み込もうとしている要素数が　Listの要素数より　大きい　error　 "_sj,
                                 "lk_6_cnt_element", lk_6_cnt_element, "m_limit_array", m_limit_array));
    }
    if (lk_1_direction != kDirection_read) {
        const int wkl_index_end = m_index_last > 0 ? m_index_last : 0;
        for (int wkl_index = 0; wkl_index <= wkl_index_end; ++wkl_index) {
            if (wkl_index + kSlots_ahead <= wkl_index_end) Prefetch_owned(Slot(wkl_index + kSlots_ahead));
            Slot(wkl_index).Read_Write(lk_1_direction, lk_2_file);
        }
        return 1;
    }
    for (int wkl_cnt = 0; wkl_cnt < lk_6_cnt_element; ++wkl_cnt) {
        std::unique_ptr<T> wkl_p_record(new (std::nothrow) T);
        if (wkl_p_record == nullptr) {
            Report_end(Form_message(Template_site<T>("T_Array_Save", "Read_Write"), "  new T error　 "_sj),
                       Show_log::kYes);
        }
        wkl_p_record->Read_Write(lk_1_direction, lk_2_file);
        Add(*wkl_p_record, wkl_p_record->m_cnt_add);
    }
    return 1;
}

template <class T>
template <Print_pass_type Pass>
int T_Array_Save<T>::Print1(std::ostream& lk_1_stream, int lk_2_function, const std::string& lk_3_separator,
                            const Pass& lk_4_pass) {
    Print_frame_head(lk_1_stream, m_title_array, m_cnt_element - 1, lk_2_function, lk_3_separator, lk_4_pass);
    lk_1_stream << std::right << std::setw(10) << "NO" << lk_3_separator;
    Slot(0).Print1(lk_2_function, kEnum_list_header, lk_1_stream, 0, nullptr, lk_3_separator, lk_4_pass);
    lk_1_stream << "\n";
    const int wkl_index_end = m_index_last > 0 ? m_index_last : 0;
    const auto Shown = [&](const T& lk_record) { return lk_record.Hantei_print(lk_4_pass.m_select) != 1; };
    // The rows of the slots [lk_begin, lk_end), numbered after lk_no_print, the row before them that
    // of lk_p_prev.
    const auto Print_rows = [&](int lk_begin, int lk_end, int lk_no_print, const T* lk_p_prev,
                                std::ostream& lk_stream) {
        // The number column of a row, right-aligned in ten places: formatted here, since tables print
        // millions of rows and a formatted stream insertion costs more than the rest of a short row.
        std::string wkl_number;
        for (int wkl_index = lk_begin; wkl_index < lk_end; ++wkl_index) {
            const T& wkl_record = Slot(wkl_index);
            if (!Shown(wkl_record)) continue;
            ++lk_no_print;
            wkl_number.clear();
            Append_number(wkl_number, lk_no_print, 10);
            wkl_number += lk_3_separator;
            lk_stream.write(wkl_number.data(), static_cast<std::streamsize>(wkl_number.size()));
            wkl_record.Print1(lk_2_function, kEnum_list_data, lk_stream, lk_no_print, lk_p_prev,
                              lk_3_separator, lk_4_pass);
            lk_stream.put('\n');
            lk_p_prev = &wkl_record;
        }
    };
    if constexpr (Pass::ms_sw_rows_on_two_cores) {
        if (wkl_index_end >= kSlots_block) {
            // Blocks of rows made on two cores; each block's first number and the row before it come
            // from a count of the rows of the blocks before it.
            const int wkl_cnt_blocks = wkl_index_end / kSlots_block + 1;
            std::vector<int> wkl_no_print_before(static_cast<std::size_t>(wkl_cnt_blocks) + 1, 0);
            std::vector<const T*> wkl_p_prev_before(static_cast<std::size_t>(wkl_cnt_blocks), nullptr);
            const T* wkl_p_prev = nullptr;
            for (int wkl_block = 0; wkl_block < wkl_cnt_blocks; ++wkl_block) {
                const int wkl_end = std::min(wkl_index_end + 1, (wkl_block + 1) * kSlots_block);
                int wkl_cnt_rows = 0;
                wkl_p_prev_before[static_cast<std::size_t>(wkl_block)] = wkl_p_prev;
                for (int wkl_index = wkl_block * kSlots_block; wkl_index < wkl_end; ++wkl_index) {
                    const T& wkl_record = Slot(wkl_index);
                    if (!Shown(wkl_record)) continue;
                    ++wkl_cnt_rows;
                    wkl_p_prev = &wkl_record;
                }
                wkl_no_print_before[static_cast<std::size_t>(wkl_block) + 1] =
                    wkl_no_print_before[static_cast<std::size_t>(wkl_block)] + wkl_cnt_rows;
            }
            Make_blocks_in_order(
                static_cast<std::size_t>(wkl_cnt_blocks),
                [&](std::size_t lk_block, std::ostream& lk_out) {
                    const int wkl_begin = static_cast<int>(lk_block) * kSlots_block;
                    Print_rows(wkl_begin, std::min(wkl_index_end + 1, wkl_begin + kSlots_block),
                               wkl_no_print_before[lk_block], wkl_p_prev_before[lk_block], lk_out);
                },
                [&](const std::string& lk_text) {
                    lk_1_stream.write(lk_text.data(), static_cast<std::streamsize>(lk_text.size()));
                });
            return 1;
        }
    }
    Print_rows(0, wkl_index_end + 1, 0, nullptr, lk_1_stream);
    return 1;
}

}  // namespace tavrik
