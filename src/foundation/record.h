// Records: everything a list or table of Tavrik holds derives from Class0_Basis, which carries the two
// use counters and the error switch and fixes how a record prints itself into a result list (Print1 by
// function number and list kind) and transfers itself to a record file (Read_Write).
//
// Print1 is not virtual: the containers are templates and call it through the record's own type. Each
// record type writes its own columns and then hands a function number of its choice to the base.
#pragma once

#include <concepts>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>

namespace tavrik {

class File0_Class;
template <class T>
struct List_Node;

// m_flg_error: the record is inconsistent and must not be destroyed quietly.
inline constexpr int SW_ERROR = 1;
// m_flg_error: checked and found in order.
inline constexpr int SW_NO_ERROR = 2;

// The row a Print1 call writes.
enum Enum_list : int {
    kEnum_list_header = 2,  // column headings
    kEnum_list_data = 11,   // one record's values
};

// Texts of word keys as the result lists show them. The word tables live above this layer, so the
// owner of a list implements this over them.
class Word_texts {
public:
    // The text of key lk_no_word (never 0) in lk_mode.
    virtual std::string Word_text(int lk_no_word, int lk_mode) const = 0;

protected:
    ~Word_texts() = default;
};

// What the owner of a list hands unchanged to every record it prints. A record type that needs more
// takes a struct derived from this one: the containers pass the owner's type through to Print1.
struct Print_pass {
    const Word_texts* m_p_texts_single = nullptr;  // texts of single-character keys
    const Word_texts* m_p_texts_bound = nullptr;   // texts of every other key
    int m_out_kind = 1;                            // 1 = this run only, 2 = cumulative
    int m_select = 1;                              // Hantei_print value of an array print; lists always use 1
    bool m_sw_extra = false;                       // the "Print no : " line carries m_text_extra
    std::string m_text_extra;                      // that value, already as text
    // Whether an array's rows may be made on two cores at once: their records' Print1 reads only what
    // the run no longer changes and keeps its own room per thread.
    static constexpr bool ms_sw_rows_on_two_cores = false;
};

// The pass types a container hands to its records' Print1.
template <class Pass>
concept Print_pass_type = std::derived_from<Pass, Print_pass>;

// Records are deleted through their own type, never through Class0_Basis, so the destructor stays
// non-virtual and the warning about it is off for the record types.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

class Class0_Basis {
public:
    static constexpr const char* ms_name_class = "class Class0_Basis";
    // Format version of the base part, printed as the "version_io" column.
    static constexpr int ms_version_io = 1;

    Class0_Basis() = default;
    Class0_Basis(const Class0_Basis&) = default;
    Class0_Basis& operator=(const Class0_Basis&) = default;
    // Not virtual: records are always deleted through their own type. A record in error ends the process.
    ~Class0_Basis();

    // Sets both counters and the error switch to 0; answers 1.
    virtual int Clear_cnt();
    // Answers 1 in every record type; nothing calls it.
    virtual int Check_basis() { return 1; }
    // 1 when the record is left out of a printed list for the selection value, else 0.
    virtual int Hantei_print(int lk_select) const;
    // Guard for record types without their own link processing: shows the run log and ends the process.
    virtual int Link_Process(int lk_1_function);

    // Adds lk_1_cnt to m_cnt_add and answers the new value; a wrap past 4294967295 ends the process.
    std::uint32_t Add_cnt_add(std::uint32_t lk_1_cnt);

    // Writes the base columns of function 1, 3, 4, 5 (101: nothing), each followed by the separator.
    int Print1(int lk_1_function, int lk_2_Enum_list, std::ostream& lk_3_stream, int lk_4_no_print,
               const Class0_Basis* lk_p5_prev, const std::string& lk_6_separator,
               const Print_pass& lk_7_pass) const;

    std::uint32_t m_cnt_add = 0;   // times added to a list; this run's frequency in result lists
    std::uint32_t m_cnt_used = 0;  // cumulative frequency, or whatever number the owner keeps here
    int m_flg_error = 0;           // SW_ERROR, SW_NO_ERROR, or 0 after a reset
};

// One class header of a record file: the type's name and its format version there.
class No_version final : public Class0_Basis {
public:
    static constexpr const char* ms_name_class = "class No_version";

    No_version() = default;
    // Header of type lk_2_name_class ("class Int_pair") in format lk_1_version.
    No_version(int lk_1_version, std::string lk_2_name_class)
        : m_version(lk_1_version), m_name_class(std::move(lk_2_name_class)) {}

    // A copy of the class name.
    std::string Ref_name_class() const { return m_name_class; }

    // Function 1: " m_name_class", "m_version", then the base columns; 101: the name alone.
    int Print1(int lk_1_function, int lk_2_Enum_list, std::ostream& lk_3_stream, int lk_4_no_print,
               const Class0_Basis* lk_p5_prev, const std::string& lk_6_separator,
               const Print_pass& lk_7_pass) const;

    int m_version = 0;         // format version of that type in the file
    std::string m_name_class;  // "class Int_pair"
};

// A text, such as one warning entry.
class Class_CString final : public Class0_Basis {
public:
    static constexpr const char* ms_name_class = "class Class_CString";

    Class_CString() = default;
    // The text of lk_text; counters 0.
    explicit Class_CString(std::string lk_text) : m_CString(std::move(lk_text)) {}
    // Copies take the text only: a copy entering a list starts counting from 0.
    Class_CString(const Class_CString& lk_other) : Class0_Basis(), m_CString(lk_other.m_CString) {}
    // Takes the text only; the counters of this record stay.
    Class_CString& operator=(const Class_CString& lk_other) {
        m_CString = lk_other.m_CString;
        return *this;
    }

    // Function 1: "            Message " / the text; 101: the text alone.
    int Print1(int lk_1_function, int lk_2_Enum_list, std::ostream& lk_3_stream, int lk_4_no_print,
               const Class0_Basis* lk_p5_prev, const std::string& lk_6_separator,
               const Print_pass& lk_7_pass) const;

    std::string m_CString;  // the text
};

// A number with a text.
class Int1_CString : public Class0_Basis {
public:
    static constexpr const char* ms_name_class = "class Int1_CString";

    Int1_CString() = default;
    // The number and the text; counters 0.
    Int1_CString(int lk_1_int, std::string lk_2_text) : m_int_1(lk_1_int), m_CString(std::move(lk_2_text)) {}

    // Function 1: text, number, version, then the base columns; 101: the number in 5 and "<text>".
    int Print1(int lk_1_function, int lk_2_Enum_list, std::ostream& lk_3_stream, int lk_4_no_print,
               const Class0_Basis* lk_p5_prev, const std::string& lk_6_separator,
               const Print_pass& lk_7_pass) const;

    int m_int_1 = 0;        // the number
    std::string m_CString;  // the text
};

// Two numbers with a text.
class Int2_CString final : public Int1_CString {
public:
    static constexpr const char* ms_name_class = "class Int2_CString";

    Int2_CString() = default;
    // The two numbers and the text; counters 0.
    Int2_CString(int lk_1_int, int lk_2_int, std::string lk_3_text)
        : Int1_CString(lk_1_int, std::move(lk_3_text)), m_int_2(lk_2_int) {}

    // Function 1: text, both numbers, version, then the base columns; 101 as Int1_CString.
    int Print1(int lk_1_function, int lk_2_Enum_list, std::ostream& lk_3_stream, int lk_4_no_print,
               const Class0_Basis* lk_p5_prev, const std::string& lk_6_separator,
               const Print_pass& lk_7_pass) const;

    int m_int_2 = 0;  // second number
};

// Five numbers with a text (word number, four frequencies, display text on the inquiry screens).
class Int5_CString final : public Class0_Basis {
public:
    static constexpr const char* ms_name_class = "class Int5_CString";

    // Function 1: seven headings / values then the base's function 1; 2: ends in the base's function
    // report; 101: one entry of a spreadsheet formula joining the rows with line breaks.
    int Print1(int lk_1_function, int lk_2_Enum_list, std::ostream& lk_3_stream, int lk_4_no_print,
               const Class0_Basis* lk_p5_prev, const std::string& lk_6_separator,
               const Print_pass& lk_7_pass) const;

    int m_int_1 = 0;        // word number on the inquiry screens
    int m_int_2 = 0;        // cumulative frequency
    int m_int_3 = 0;        // this run's frequency
    int m_int_4 = 0;        // cumulative second frequency
    int m_int_5 = 0;        // this run's second frequency
    std::string m_CString;  // display text
};

// A pair of numbers keyed by the first: a document number and the occurrences of a word in it.
class Int_pair final : public Class0_Basis {
public:
    static constexpr const char* ms_name_class = "class Int_pair";
    // Format version this type writes and understands in a record file.
    static constexpr int ms_version_io = 1;

    Int_pair() = default;
    // The pair (lk_1_int, lk_2_int); counters 0.
    Int_pair(int lk_1_int, int lk_2_int) : m_int_1(lk_1_int), m_int_2(lk_2_int) {}

    // The key that Add_Not_Dupli compares.
    int Ref_key() const { return m_int_1; }

    // Function 1: "m_int_1", "m_int_2", " version_io", then the base columns.
    int Print1(int lk_1_function, int lk_2_Enum_list, std::ostream& lk_3_stream, int lk_4_no_print,
               const Class0_Basis* lk_p5_prev, const std::string& lk_6_separator,
               const Print_pass& lk_7_pass) const;

    // Class header "class Int_pair" version 1, then m_int_1, m_int_2, m_cnt_add, m_cnt_used (4 bytes each).
    int Read_Write(int lk_1_direction, File0_Class& lk_2_file);

    int m_int_1 = 0;  // key: the document number
    int m_int_2 = 0;  // occurrences in that document
};

// One item of the character stream: an input character (or a word occurrence) with the keys of its word
// and of the word bound from it. m_cnt_used holds the line number within the document.
class Class_link_wchar_input final : public Class0_Basis {
public:
    static constexpr const char* ms_name_class = "class Class_link_wchar_input";

    // Answers 1 and leaves the counters: the line number lives in m_cnt_used.
    int Clear_cnt() override { return 1; }

    // Columns of the input-item list (functions 1, 2, 3, 4), one formula entry (101), or the word text
    // alone (102, 103, data rows only). Word texts come from both texts of the pass, which must be given.
    int Print1(int lk_1_function, int lk_2_Enum_list, std::ostream& lk_3_stream, int lk_4_no_print,
               const Class0_Basis* lk_p5_prev, const std::string& lk_6_separator,
               const Print_pass& lk_7_pass) const;

    int m_no_word_bind = 0;                                      // key of the bound word ("Bind int")
    List_Node<Class_link_wchar_input>* m_p_node_self = nullptr;  // this item's node in the stream
    List_Node<Class_link_wchar_input>* m_p_node_last = nullptr;  // last item of the string bound from it
    int m_attribute = 0;                                         // character kind bits
    int m_inhibit = 0;                                           // inhibit marks
    int m_no_file_bunsyou = 0;                                   // document the occurrence comes from
    int m_no_word = 0;                                           // key of the character's word
};

#pragma GCC diagnostic pop

}  // namespace tavrik
