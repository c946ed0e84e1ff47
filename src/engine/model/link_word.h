// The entries of the word tables: a single character (Link_1_Word) or a word bound from a left and a
// right word (Link_2_Word), with their common part Link_Word_Basis. Entries refer to each other by key
// only, never by address; the operations that follow keys are handed the tables that resolve them.
//
// Slots of these types are made on demand (see T_Array_Save): a table is sized for the largest run the
// settings allow, and an empty slot must cost neither an allocation nor resident memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/model/document_pairs.h"
#include "engine/model/key_list.h"
#include "foundation/record.h"
#include "foundation/t_array_save.h"
#include "foundation/word_numbers.h"

namespace tavrik {

class class_check_kousei;
class Link_1_Word;
class Link_2_Word;
class Link_Run;
class String_texts;
struct Word_tables;

// What the lists of words hand each row: the tables that the link cells and texts are read from, and
// what the list found once for all of its rows.
struct Word_list_pass : Print_pass {
    explicit Word_list_pass(const Word_tables& lk_tables) : m_tables(lk_tables) {}
    static constexpr bool ms_sw_rows_on_two_cores = true;

    const Word_tables& m_tables;
    const String_texts* m_p_string_texts = nullptr;  // texts of the string table made for this list, or none
    bool m_sw_without_link_sets = false;       // no word of the tables can fill a link cell
};

// The lists of a word that most words never fill: of the tens of millions of runs of words none does, and
// a slot carries one pointer for all of them instead of the lists themselves.
struct Word_lists {
    static const Word_lists ms_empty;

    Word_lists() = default;
    // The lists are copied; the cached text belongs to its slot: a copy starts without one, and an
    // assignment keeps the text it had.
    Word_lists(const Word_lists& lk_other) { Copy_lists(lk_other); }
    Word_lists& operator=(const Word_lists& lk_other) {
        if (this != &lk_other) Copy_lists(lk_other);
        return *this;
    }
    // Empties every list but keeps the cached text.
    void Clear_lists() { Copy_lists(ms_empty); }

    Key_list m_T_list_no_word_ganyu;     // keys of the final words whose span holds it
    Key_list m_T_list_no_word_prev;      // left neighbours in between-delimiters pairs
    Key_list m_T_list_no_word_next;      // right neighbours in between-delimiters pairs
    // Proofreading rules that hit the word; not owned. Few words have any, and none of the runs.
    Compact_list<class_check_kousei*> m_list_p_check_kousei;
    Compact_list<char16_t> m_T_wstring;  // a bound word's cached text

private:
    void Copy_lists(const Word_lists& lk_other) {
        m_T_list_no_word_ganyu = lk_other.m_T_list_no_word_ganyu;
        m_T_list_no_word_prev = lk_other.m_T_list_no_word_prev;
        m_T_list_no_word_next = lk_other.m_T_list_no_word_next;
        m_list_p_check_kousei = lk_other.m_list_p_check_kousei;
    }
};

// Slots are destroyed through their own type (see record.h).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// What an entry of every table has: a word of the character and string tables or a run of words of the
// between-delimiters table. Runs (tens of millions of them) carry nothing more than this and their parts.
class Link_Entry_Basis : public Class0_Basis {
public:
    static constexpr bool ms_sw_slots_on_demand = true;

    Link_Entry_Basis() = default;
    // The copy rule of a table slot: every field but m_T_list_no_word_link, which starts empty; each
    // document pair is added by Add_T, so its use counter grows by one.
    Link_Entry_Basis(const Link_Entry_Basis& lk_other);
    // The same rule onto an existing slot, whose m_T_list_no_word_link stays as it was.
    Link_Entry_Basis& operator=(const Link_Entry_Basis& lk_other);
    ~Link_Entry_Basis() = default;

    // Slot 2: 1 (leave out of the lists) for the placeholder, or for selection 2 when this run has no
    // occurrence; else 0.
    int Hantei_print(int lk_select) const override;
    // Slot 4: stores the length in characters; here a report that ends the process.
    virtual void Set_T_len_key(int lk_1_len_key);
    // Slot 5: the length in characters; here a report that ends the process.
    virtual int Ref_T_len_key() const;
    // Slot 6: for a word of two or more characters lowers m_hindo_konkai_2 of the word and, recursively,
    // of its right and then its left part when they have two or more characters. Runs have no exclusive
    // frequency: here nothing.
    virtual void Sub_hindo_konkai_2(Word_tables& /*lk_1_tables*/) {}
    // Slot 7: the word's text; mode 1 also keeps it in every bound word on the way. Here a report that
    // ends the process.
    virtual std::u16string Ref_Update_T_wstring(int lk_1_function, Word_tables& lk_2_tables);
    // Slot 8: appends the word's text to lk_2_text; here a report that ends the process.
    virtual void Return_word_wide(int lk_1_function, std::u16string& lk_2_text,
                                  const Word_tables& lk_3_tables) const;

    // The entry of key lk_2_no_word (named as the report names it): positive keys in the string table,
    // the single-character and the between-delimiters table as word_numbers.h lays them out. No
    // check against the fill level: callers hold issued keys. Key 0 ends the process with a report.
    static Link_Entry_Basis* Change_No_to_Address(int lk_2_no_word, T_Array_Save<Link_1_Word>* lk_3_p_table_1,
                                                  T_Array_Save<Link_2_Word>* lk_4_p_table_2,
                                                  T_Array_Save<Link_Run>* lk_5_p_table_2_kugiri);

    // The 4-byte members come first: they fill the tail of the record base. A run's slot is this and
    // its parts: 56 bytes.
    Document_pairs m_T_list_no_file_bunsyou;  // (document number, occurrences) per document
    int m_attribute_word = 0;                 // kind bits and DEFINE_bit11 / 24 / 25 / 26 marks
    Key_list m_T_list_no_word_link;           // keys of between-delimiters words whose left word this is
    int m_no_key = 0;                         // the key

    // Asks for the block of document pairs, the one every walk over a table (writing, freeing) reads
    // beyond the slot: a table walks its slots in order and asks some slots ahead.
    void Prefetch_blocks() const { m_T_list_no_file_bunsyou.Prefetch(); }

protected:
    // The parts of a dictionary record every entry has: key and both counts ...
    void Read_Write_counts(int lk_1_direction, File0_Class& lk_2_file);
    // ... and kind bits and document pairs (Int_pair records). Reading checks every count against the
    // bytes left.
    void Read_Write_documents(int lk_1_direction, File0_Class& lk_2_file);
    // Read_Write_documents of a write.
    void Write_documents(File0_Class& lk_2_file) const;
};

// A word of the character or the string table: an entry with the lists words fill and the exclusive
// frequencies.
class Link_Word_Basis : public Link_Entry_Basis {
public:
    static constexpr const char* ms_name_class = "class Link_Word_Basis";

    Link_Word_Basis() = default;
    // The entry's copy rule, the lists and both exclusive frequencies copied too.
    Link_Word_Basis(const Link_Word_Basis& lk_other);
    Link_Word_Basis& operator=(const Link_Word_Basis& lk_other);
    ~Link_Word_Basis() = default;

    void Sub_hindo_konkai_2(Word_tables& lk_1_tables) override;

    // The word part of a dictionary record: key, both counts, containing keys, kind bits, document pairs
    // (Int_pair records), both independent counts. Reading checks every count against the bytes left.
    void Read_Write_word(int lk_1_direction, File0_Class& lk_2_file);

    // The lists most entries never fill; an empty set of them (shared) until one gets an item.
    const Word_lists& Lists() const { return m_p_lists != nullptr ? *m_p_lists : Word_lists::ms_empty; }
    // The lists to change: made, all empty, the first time.
    Word_lists& Edit_lists();

    // First, in the tail of the entry's members.
    int m_hindo_ruikei_2 = 0;  // cumulative independent frequency

private:
    std::unique_ptr<Word_lists> m_p_lists;  // none while every list in it is empty

public:
    int m_hindo_konkai_2 = 0;  // this run's independent frequency
};

// A single-character word.
class Link_1_Word final : public Link_Word_Basis {
public:
    static constexpr const char* ms_name_class = "class Link_1_Word";
    // Format version this type writes and understands in a dictionary.
    static constexpr int ms_version_io = 2;

    // 1 for the placeholder; else 0 for a cumulative selection, an occurrence in this run or a
    // proofreading hit; else 1.
    int Hantei_print(int lk_select) const override;
    // A character's length is fixed: nothing to store.
    void Set_T_len_key(int /*lk_1_len_key*/) override {}
    // Always 1.
    int Ref_T_len_key() const override { return 1; }
    // The one character.
    std::u16string Ref_Update_T_wstring(int lk_1_function, Word_tables& lk_2_tables) override;
    // Appends the one character.
    void Return_word_wide(int lk_1_function, std::u16string& lk_2_text,
                          const Word_tables& lk_3_tables) const override;

    // Counts one occurrence of lk_1_WCHAR in document lk_2_no_file_bunsyou and answers the key of its
    // word, adding the word at the next slot when the character is new; 0 when the table is full (after
    // the table's index report). A table without its placeholder ends the process with a report. With
    // lk_4_p_tally, an occurrence of a character the table holds already goes there, for the caller to
    // give to the table once the document is read.
    static int Set_no_key(char16_t lk_1_WCHAR, int lk_2_no_file_bunsyou, Word_tables& lk_3_tables,
                          Occurrence_tally* lk_4_p_tally = nullptr);

    // Row of "WordBasisListA.txt" for function 2, 3 or 4 (headings or values). Defined with the result
    // lists.
    int Print1(int lk_1_function, int lk_2_Enum_list, std::ostream& lk_3_stream, int lk_4_no_print,
               const Class0_Basis* lk_p5_prev, const std::string& lk_6_separator,
               const Word_list_pass& lk_7_pass) const;

    // m_WCHAR, then the word part (class header "class Link_1_Word" version 2). A version-1 record ends
    // the process asking for a new dictionary. Answers 1.
    int Read_Write(int lk_1_direction, File0_Class& lk_2_file);

    char16_t m_WCHAR = 0;  // the character
};

// A word bound from a left and a right word.
class Link_2_Word final : public Link_Word_Basis {
public:
    static constexpr const char* ms_name_class = "class Link_2_Word";
    // Format version this type writes and understands in a dictionary.
    static constexpr int ms_version_io = 3;

    Link_2_Word() = default;
    // The slot copy rule plus both part keys and the length; the cached text is not copied.
    Link_2_Word(const Link_2_Word& lk_other);
    // The same onto an existing slot, whose cached text stays.
    Link_2_Word& operator=(const Link_2_Word& lk_other);

    // A cumulative selection without the IN/OUT dictionary ends the process with a report. Else 1 for
    // the placeholder and for words the bind did not register; else 0 for full display; else 1 when
    // the chosen independent frequency is 0 and no proofreading rule hit the word; else 0.
    int Hantei_print(int lk_select) const override;
    // Stores m_T_len_key.
    void Set_T_len_key(int lk_1_len_key) override { m_T_len_key = lk_1_len_key; }
    // m_T_len_key.
    int Ref_T_len_key() const override { return m_T_len_key; }
    // The cached text, or the left text followed by the right text (kept in m_T_wstring when mode is 1).
    std::u16string Ref_Update_T_wstring(int lk_1_function, Word_tables& lk_2_tables) override;
    // Appends nothing for the placeholder, else the cached text, else the left and then the right text.
    void Return_word_wide(int lk_1_function, std::u16string& lk_2_text,
                          const Word_tables& lk_3_tables) const override;

    // The cached text (empty until Ref_Update_T_wstring(1)).
    std::u16string_view Ref_T_wstring() const {
        const Compact_list<char16_t>& wkl_text = Lists().m_T_wstring;
        return {wkl_text.begin(), std::size_t(wkl_text.size())};
    }
    // Drops the cached text (the next text is made from the parts again).
    void Clear_T_wstring() {
        if (!Lists().m_T_wstring.empty()) Edit_lists().m_T_wstring.Clear();
    }

    // Row of "WordExtListA.txt" for function 2, 3 or 4 (headings or values). Defined with the result
    // lists.
    int Print1(int lk_1_function, int lk_2_Enum_list, std::ostream& lk_3_stream, int lk_4_no_print,
               const Class0_Basis* lk_p5_prev, const std::string& lk_6_separator,
               const Word_list_pass& lk_7_pass) const;

    // Left key, right key, length, then the word part (class header "class Link_2_Word" version 3).
    // Version-1 and -2 records end the process asking for a new dictionary. Answers 1.
    int Read_Write(int lk_1_direction, File0_Class& lk_2_file);

    int m_no_word_left = 0;   // key of the left word (0 only in the placeholder)
    int m_no_word_right = 0;  // key of the right word (0 only in the placeholder)
    int m_T_len_key = 0;      // length in characters: left length + right length
};

// A run of words between delimiters: a bound word of the between-delimiters table, whose parts are words
// or shorter runs. It behaves as a bound word and is written to a dictionary as one, with no containing
// keys and exclusive frequencies of 0, which is all a run ever has.
class Link_Run final : public Link_Entry_Basis {
public:
    static constexpr const char* ms_name_class = Link_2_Word::ms_name_class;
    static constexpr int ms_version_io = Link_2_Word::ms_version_io;

    // A bound word's rule with no exclusive frequency and no proofreading hit: 1 except for a bound
    // word in full display (a cumulative selection without the IN/OUT dictionary ends the process).
    int Hantei_print(int lk_select) const override;
    void Set_T_len_key(int lk_1_len_key) override { m_T_len_key = lk_1_len_key; }
    int Ref_T_len_key() const override { return m_T_len_key; }
    // The left text followed by the right text; a run keeps no text.
    std::u16string Ref_Update_T_wstring(int lk_1_function, Word_tables& lk_2_tables) override;
    // Appends nothing for the placeholder, else the left and then the right text.
    void Return_word_wide(int lk_1_function, std::u16string& lk_2_text,
                          const Word_tables& lk_3_tables) const override;

    // The record of a Link_2_Word. A record that gives a run containing keys or an exclusive frequency
    // is a damaged file. Answers 1.
    int Read_Write(int lk_1_direction, File0_Class& lk_2_file);

    int m_no_word_left = 0;   // key of the left part (0 only in the placeholder)
    int m_no_word_right = 0;  // key of the right part (0 only in the placeholder)
    int m_T_len_key = 0;      // length in characters: left length + right length
};

#pragma GCC diagnostic pop

static_assert(sizeof(Link_2_Word) == 72, "a word slot must stay 72 bytes");
static_assert(sizeof(Link_Run) == 56, "a run's slot must stay 56 bytes: the runs fill tens of millions");

// Asks for a table slot ahead of its use, both cache lines it may straddle (slots are not
// line-aligned, and a word's length, which most readers want, is in its last bytes).
template <class T>
inline void Prefetch_slot(const T* lk_p_slot) {
    const auto* wkl_p = reinterpret_cast<const char*>(lk_p_slot);
    __builtin_prefetch(wkl_p);
    __builtin_prefetch(wkl_p + sizeof(T) - 1);
}

// Report of Change_No_to_Address for key 0; ends the process.
[[noreturn]] void Report_no_word_zero();
// Report of a run's key where a word's was due (a fault of the program); ends the process.
[[noreturn]] void Report_run_as_word(int lk_no_key);

inline Link_Entry_Basis* Link_Entry_Basis::Change_No_to_Address(
    int lk_2_no_word, T_Array_Save<Link_1_Word>* lk_3_p_table_1, T_Array_Save<Link_2_Word>* lk_4_p_table_2,
    T_Array_Save<Link_Run>* lk_5_p_table_2_kugiri) {
    if (lk_2_no_word > 0) return &(*lk_4_p_table_2)[lk_2_no_word];
    if (Is_key_word(lk_2_no_word)) {
        if (lk_2_no_word == 0) Report_no_word_zero();
        return &(*lk_3_p_table_1)[Index_single(lk_2_no_word)];
    }
    // Key_between(0) is never issued; it would name the placeholder of the between-delimiters table.
    return &(*lk_5_p_table_2_kugiri)[Index_between(lk_2_no_word)];
}

}  // namespace tavrik
