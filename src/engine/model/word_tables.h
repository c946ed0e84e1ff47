// The three word tables of a run and their lookup maps. A word's key alone says which table holds it and
// at which slot, so the rest of the engine keeps keys, never addresses. The run controller owns one
// Word_tables from stage 1 to the end of the run.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/model/link_word.h"
#include "engine/model/pair_map.h"
#include "foundation/t_array_save.h"

namespace tavrik {

// Wide character -> key of its single-character word (0 = not registered): one int per UTF-16 unit,
// so a lookup per input character is a single load.
class Wchar_map {
public:
    // The key of lk_WCHAR, or 0.
    int Find(char16_t lk_WCHAR) const { return m_p_keys == nullptr ? 0 : m_p_keys[lk_WCHAR]; }
    // Registers lk_no_key for lk_WCHAR.
    void Set(char16_t lk_WCHAR, int lk_no_key);
    // Characters registered.
    int size() const { return m_cnt; }

private:
    std::unique_ptr<int[]> m_p_keys;  // 65536 keys once the first one is set
    int m_cnt = 0;
};

struct Word_tables {
    Word_tables() = default;
    // Lists of the tables point into m_key_arena: the tables and the arena live and go together.
    Word_tables(const Word_tables&) = delete;
    Word_tables& operator=(const Word_tables&) = delete;

    // Creates the three empty tables named "Link_1_Word Array" and "Link_2_Word Array" with the capacities
    // of the main screen and their hint texts, each with its placeholder in slot 0.
    void Create_empty_tables(int lk_8_limit_Table_Link_1_Word, int lk_9_limit_Table_Link_2_Word,
                             int lk_13_limit_Table_Link_2_Word_Kugirimojikan);

    // A table named lk_1_name_array of capacity lk_2_limit_array whose index report ends with
    // lk_3_text_array, without placeholder (a dictionary brings its own slot 0). When even the array
    // object cannot be made, the report lk_4_message with the text lk_5_text ends the process.
    template <class T>
    static std::unique_ptr<T_Array_Save<T>> Make_table(const std::string& lk_1_name_array,
                                                       int lk_2_limit_array,
                                                       const std::string& lk_3_text_array,
                                                       const std::string& lk_4_message,
                                                       const std::string& lk_5_text);

    // The entry of an issued key (Change_No_to_Address on the three tables).
    Link_Entry_Basis* Return_p_entry(int lk_no_key) {
        return Link_Entry_Basis::Change_No_to_Address(lk_no_key, m_p_table_Link_1_Word.get(),
                                                      m_p_table_Link_2_Word.get(),
                                                      m_p_table_Link_2_Word_Kugirimojikan.get());
    }
    const Link_Entry_Basis* Return_p_entry(int lk_no_key) const {
        return const_cast<Word_tables*>(this)->Return_p_entry(lk_no_key);
    }
    // The word of an issued key of the single-character or the string table (never a run of words).
    Link_Word_Basis* Return_p_word(int lk_no_key) {
        if (lk_no_key > 0) return &(*m_p_table_Link_2_Word)[lk_no_key];
        Check_word_key(lk_no_key);
        return &(*m_p_table_Link_1_Word)[Index_single(lk_no_key)];
    }
    const Link_Word_Basis* Return_p_word(int lk_no_key) const {
        return const_cast<Word_tables*>(this)->Return_p_word(lk_no_key);
    }
    // The keys of the bound words built on the word of an issued key of the single-character or the
    // string table, in the order they were added (see Key_list_column).
    const Key_list& Refer_to(int lk_no_key) const {
        if (lk_no_key > 0) return m_refer_to_strings[static_cast<std::size_t>(lk_no_key)];
        Check_word_key(lk_no_key);
        return m_refer_to_single[static_cast<std::size_t>(Index_single(lk_no_key))];
    }
    Key_list& Edit_refer_to(int lk_no_key) {
        if (lk_no_key > 0) return m_refer_to_strings.Edit(static_cast<std::size_t>(lk_no_key));
        Check_word_key(lk_no_key);
        return m_refer_to_single.Edit(static_cast<std::size_t>(Index_single(lk_no_key)));
    }
    // Every refer-to list empty (the tables were made anew).
    void Clear_refer_to() {
        m_refer_to_strings.Clear();
        m_refer_to_single.Clear();
    }
    // Asks for the slot of an issued key ahead of its use (a loop over many words that reads each one's
    // slot asks some words ahead).
    void Prefetch_entry(int lk_no_key) const {
        if (Is_key_string(lk_no_key)) {
            Prefetch_slot(&(*m_p_table_Link_2_Word)[lk_no_key]);
        } else if (Is_key_between(lk_no_key)) {
            Prefetch_slot(&Run(lk_no_key));
        } else if (lk_no_key != 0) {
            Prefetch_slot(&(*m_p_table_Link_1_Word)[Index_single(lk_no_key)]);
        }
    }
    // The run of an issued key of the between-delimiters table.
    Link_Run& Run(int lk_no_key) { return (*m_p_table_Link_2_Word_Kugirimojikan)[Index_between(lk_no_key)]; }
    const Link_Run& Run(int lk_no_key) const {
        return (*m_p_table_Link_2_Word_Kugirimojikan)[Index_between(lk_no_key)];
    }

    // The parts of the word a key names, for the pair maps (which keep only a pair's hash): a key of the
    // string table is its slot, a key of the between-delimiters table is Key_between(slot).
    template <class T, bool kRuns>
    struct Parts_of_key {
        const T_Array_Save<T>* m_p_table;
        std::pair<int, int> operator()(int lk_no_key) const {
            const T& wkl_word = (*m_p_table)[kRuns ? Index_between(lk_no_key) : lk_no_key];
            return {wkl_word.m_no_word_left, wkl_word.m_no_word_right};
        }
        // Asks for the two part keys only: the rest of the slot is not read, and a miss asked for needlessly
        // holds up the others.
        void Prefetch(int lk_no_key) const {
            const T& wkl_word = (*m_p_table)[kRuns ? Index_between(lk_no_key) : lk_no_key];
            __builtin_prefetch(&wkl_word.m_no_word_left);
            __builtin_prefetch(reinterpret_cast<const char*>(&wkl_word.m_no_word_right) + sizeof(int) - 1);
        }
    };
    Parts_of_key<Link_2_Word, false> Parts_of_strings() const { return {m_p_table_Link_2_Word.get()}; }
    Parts_of_key<Link_Run, true> Parts_of_runs() const { return {m_p_table_Link_2_Word_Kugirimojikan.get()}; }
    // Key of the bound word made of (lk_left, lk_right) in the string table, or 0.
    int Find_bound(int lk_left, int lk_right) const {
        return m_map_no_key_2int.Find(lk_left, lk_right, Parts_of_strings());
    }
    // Key of the run made of (lk_left, lk_right) in the between-delimiters table, or 0.
    int Find_run(int lk_left, int lk_right) const {
        return m_map_no_key_2int_kugiri.Find(lk_left, lk_right, Parts_of_runs());
    }

    // Link_1_Word::Set_no_key on these tables: counts the character in the document and answers its key,
    // or 0 when the single-character table is full.
    int Set_no_key(char16_t lk_1_WCHAR, int lk_2_no_file_bunsyou, Occurrence_tally* lk_3_p_tally = nullptr) {
        return Link_1_Word::Set_no_key(lk_1_WCHAR, lk_2_no_file_bunsyou, *this, lk_3_p_tally);
    }

    // Key of the word whose text is lk_1_text, following the string table from the first character one
    // character at a time (so only words bound as ((ab)c)d... are found); 0 when there is none or the
    // text is empty.
    int Return_no_word_from_text(std::u16string_view lk_1_text) const;

    // A character as text mode 1 shows it: TAB and LF become blanks.
    static char16_t Mode_1_unit(char16_t lk_char) {
        return lk_char == u'\t' || lk_char == u'\n' ? u' ' : lk_char;
    }
    // The text of lk_1_word into lk_3_text. Mode 1: TAB and LF become blanks; mode 2: LF, CR, FF and TAB
    // become "\n", "\r", "\f", "\t"; other modes: the text as it is.
    void Return_word_text_wide(const Link_Entry_Basis& lk_1_word, int lk_2_mode,
                               std::u16string& lk_3_text) const;
    // The same as code page 932 text.
    void Return_word_text(const Link_Entry_Basis& lk_1_word, int lk_2_mode, std::string& lk_3_text) const;
    // The same appended to lk_3_text: the lists write millions of texts, each straight into its row.
    void Append_word_text(const Link_Entry_Basis& lk_1_word, int lk_2_mode, std::string& lk_3_text) const;

    // Once no table grows any more (T_Array_Save::Give_back_unused on all three).
    void Give_back_unused() {
        m_p_table_Link_1_Word->Give_back_unused();
        m_p_table_Link_2_Word->Give_back_unused();
        m_p_table_Link_2_Word_Kugirimojikan->Give_back_unused();
    }

    // Table kinds of Make_Link_2_Word__map_2int.
    static constexpr int kTable_string = 1;  // the string table, keys 1 upward
    static constexpr int kTable_kugiri = 2;  // the between-delimiters table, Key_between

    // Adds the bound word (lk_1_no_word_left, lk_2_no_word_right) to the table of lk_3_kind_table with
    // this run's frequency lk_4_hindo and the kinds of both parts plus lk_5_bits, and enters the pair in
    // that table's pair map. Answers the new key, or 0 when the table is full (its message has been
    // shown). Running out of keys ends the process.
    int Make_Link_2_Word__map_2int(int lk_1_no_word_left, int lk_2_no_word_right, int lk_3_kind_table,
                                   std::uint32_t lk_4_hindo, int lk_5_bits);
    // The same for a string of the string table without entering its pair in the map: the bind enters
    // a pass's strings at the pass's end (Map_strings_from), as nothing in the pass looks up a pair it made.
    int Make_string_unmapped(int lk_1_no_word_left, int lk_2_no_word_right, std::uint32_t lk_4_hindo,
                             int lk_5_bits);
    // Enters in the string map the pairs of the strings from slot lk_index_first on (Map_pairs_of).
    void Map_strings_from(int lk_index_first);
    // The same for a run of words without entering its pair in the runs' map: the caller enters it
    // (m_map_no_key_2int_kugiri.Set with Parts_of_runs()) before anything looks the pair up there.
    int Make_run_unmapped(int lk_1_no_word_left, int lk_2_no_word_right, std::uint32_t lk_4_hindo,
                          int lk_5_bits);

private:
    // A key that is not positive must be one of the single-character table: 0 and run keys end the
    // process with a report.
    static void Check_word_key(int lk_no_key) {
        if (lk_no_key == 0) Report_no_word_zero();
        if (Is_key_between(lk_no_key)) Report_run_as_word(lk_no_key);
    }
    // Make_Link_2_Word__map_2int on one table and its map (none: the caller enters the pair).
    template <class T, class Parts_of>
    int Make_bound(T_Array_Save<T>& lk_table, Pair_map* lk_p_map, const Parts_of& lk_parts_of,
                   int lk_1_no_word_left, int lk_2_no_word_right, std::uint32_t lk_4_hindo, int lk_5_bits);

public:
    // The blocks of the neighbour and link lists filled in bulk (Make_Link_Pointer_List). First, so that
    // it goes after the tables whose lists point into it.
    Key_arena m_key_arena;
    // The compact document pairs of the strings the bind makes, one arena for each of its two cores;
    // before the tables, for the same reason.
    std::array<Key_arena, 2> m_pairs_arenas;
    std::unique_ptr<T_Array_Save<Link_1_Word>> m_p_table_Link_1_Word;             // keys -1 ... -99999
    std::unique_ptr<T_Array_Save<Link_2_Word>> m_p_table_Link_2_Word;             // keys 1 ...
    std::unique_ptr<T_Array_Save<Link_Run>> m_p_table_Link_2_Word_Kugirimojikan;  // Key_between keys
    Wchar_map m_map_no_key_wchar;        // character -> single-character key
    Pair_map m_map_no_key_2int;          // (left, right) -> key in the string table
    Pair_map m_map_no_key_2int_kugiri;   // (left, right) -> key in the between-delimiters table; emptied
                                         // by the run once its runs are counted
    Key_list_column m_refer_to_strings;  // Refer_to of the string table, by slot
    Key_list_column m_refer_to_single;   // Refer_to of the single-character table, by slot
    bool m_sw_run_links_made = false;    // Make_Link_Pointer_List has filled the run and neighbour lists
};

template <class T>
std::unique_ptr<T_Array_Save<T>> Word_tables::Make_table(const std::string& lk_1_name_array,
                                                         int lk_2_limit_array,
                                                         const std::string& lk_3_text_array,
                                                         const std::string& lk_4_message,
                                                         const std::string& lk_5_text) {
    std::unique_ptr<T_Array_Save<T>> wkl_p_table(new (std::nothrow)
                                                     T_Array_Save<T>(lk_1_name_array, lk_2_limit_array));
    if (wkl_p_table == nullptr) {
        Report_end(
            Form_text_line(Report_site("No_Char_Control::Set_dictionary_map"), lk_4_message, lk_5_text));
    }
    wkl_p_table->m_text_array = lk_3_text_array;
    return wkl_p_table;
}

}  // namespace tavrik
