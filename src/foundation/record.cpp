/*
 * Writes the list columns of the record types and keeps the base counters. Each Print1 takes a
 * function number, which picks the columns, and a list kind, header or data, which picks heading
 * texts or values; a derived type writes its own columns and then calls Class0_Basis::Print1, so
 * the base's columns for that function close the row. The text records with numbers share
 * Print_text_numbers, and word keys become texts through the two tables of Print_pass. An unknown
 * function or list kind, a counter overflow or a version mismatch in Int_pair::Read_Write ends the
 * process through Report_end.
 */
#include "foundation/record.h"

#include <iomanip>
#include <span>

#include "foundation/error_report.h"
#include "foundation/record_file.h"
#include "foundation/word_numbers.h"
#include "platform/code_page.h"

namespace tavrik {
namespace {

// Every column ends with the separator, written with width 1.
void Put_separator(std::ostream& lk_stream, const std::string& lk_separator) {
    // setw(1) pads only an empty separator, which then writes one blank; std::right stays set on
    // the stream for the writes after it.
    lk_stream << std::right << std::setw(1) << lk_separator;
}

// One heading or value followed by the separator.
template <class Value>
void Put_column(std::ostream& lk_stream, const Value& lk_value, const std::string& lk_separator) {
    // Strings, C strings and numbers all go through here; setw is reset after each write, so a
    // value takes no width from before.
    lk_stream << lk_value;
    Put_separator(lk_stream, lk_separator);
}

// Never returns, so a Print1 needs no return after it; the type name in the text tells which
// Print1 got the bad list kind.
[[noreturn]] void Report_list_kind(const Report_site& lk_site, const char* lk_name_type, int lk_2_Enum_list) {
    Report_end(Form_named_int(lk_site,
                              std::string(" ") + lk_name_type + " Print1 lk_2_Enum_list no エラー   "_sj,
                              "lk_2_Enum_list", lk_2_Enum_list));
}

// Same form as Report_list_kind, naming the function number that no branch of that Print1 knows.
[[noreturn]] void Report_function(const Report_site& lk_site, const char* lk_name_type, int lk_1_function) {
    Report_end(Form_named_int(lk_site, std::string(" ") + lk_name_type + " Print1 function no エラー   "_sj,
                              "lk_1_function", lk_1_function));
}

// Keys and flags of the input items are shown unsigned.
std::uint32_t As_unsigned(int lk_value) {
    // A negative key or flag shows as its unsigned value: -1 becomes 4294967295.
    return static_cast<std::uint32_t>(lk_value);
}

// Text of a word as the lists show it (mode 2); key 0 stands for no word and has no text.
std::string Word_text(const Print_pass& lk_pass, int lk_no_word) {
    // Key 0 gives empty text, so Bracket_word writes "<>" for it.
    if (lk_no_word == 0) return {};
    // Is_key_single picks the table; Class_link_wchar_input::Print1, the only caller here, checks
    // both pointers before any call.
    const Word_texts* wkl_p_texts =
        Is_key_single(lk_no_word) ? lk_pass.m_p_texts_single : lk_pass.m_p_texts_bound;
    return wkl_p_texts->Word_text(lk_no_word, 2);
}

std::string Bracket_word(const Print_pass& lk_pass, int lk_no_word) {
    return "<" + Word_text(lk_pass, lk_no_word) + ">";
}

// One entry of a spreadsheet formula: "&char(10)&" before all but the first, then "    7<text>" in quotes.
void Put_formula_entry(std::ostream& lk_stream, int lk_4_no_print, int lk_int, const std::string& lk_text) {
    // Only the entry with lk_4_no_print 1 goes without the joiner. Entries 7 "ab" and 12 "cd" give
    // "    7<ab>"&char(10)&"   12<cd>", each quoted, so the cell joins the texts with line feeds.
    if (lk_4_no_print != 1) lk_stream << std::right << std::setw(1) << "&char(10)&";
    lk_stream << '"' << std::right << std::setw(5) << lk_int << "<" << lk_text << ">" << '"';
}

}  // namespace

// An object still holding SW_ERROR ends the process when it is destroyed, rather than being
// dropped quietly.
Class0_Basis::~Class0_Basis() {
    if (m_flg_error == SW_ERROR) {
        Report_end(Form_named_int(Report_site("Class0_Basis::~Class0_Basis"), "m_flg_error : SW_ERROR  error",
                                  "m_flg_error", m_flg_error));
    }
}

// Resets both counters and the error flag; always answers 1.
int Class0_Basis::Clear_cnt() {
    m_cnt_add = 0;
    m_cnt_used = 0;
    m_flg_error = 0;
    return 1;
}

int Class0_Basis::Hantei_print(int /*lk_select*/) const {
    return 0;
}

// A type that reaches this base version has no Link_Process of its own; the run log is opened
// before the box.
int Class0_Basis::Link_Process(int /*lk_1_function*/) {
    Report_end(
        Form_message(
            Report_site("Class0_Basis::Link_Process"),
            " class Class0_Basis のdummy 関数が呼ばれた。Linkx 該当クラスの関数をコーディングする必要がある。"_sj),
        Show_log::kYes);
}

// Unsigned addition wraps, so a smaller sum means overflow: 4294967295 + 1 gives 0, below the old
// count. The report casts both values to int, so counts above 2147483647 show negative.
std::uint32_t Class0_Basis::Add_cnt_add(std::uint32_t lk_1_cnt) {
    const std::uint32_t wkl_cnt_new = m_cnt_add + lk_1_cnt;
    if (wkl_cnt_new < m_cnt_add) {
        Report_end(Form_two_ints(Report_site("Class0_Basis::Add_cnt_add"), " cnt_add over flow error ",
                                 "m_cnt_add", static_cast<int>(m_cnt_add), "lk_1_cnt",
                                 static_cast<int>(lk_1_cnt)));
    }
    m_cnt_add = wkl_cnt_new;
    return m_cnt_add;
}

int Class0_Basis::Print1(int lk_1_function, int lk_2_Enum_list, std::ostream& lk_3_stream,
                         int /*lk_4_no_print*/, const Class0_Basis* /*lk_p5_prev*/,
                         const std::string& lk_6_separator, const Print_pass& lk_7_pass) const {
    const std::string& s = lk_6_separator;
    // Out kind 2 adds m_cnt_used in front of m_cnt_add for function 3, in heading and data alike.
    const bool wkl_sw_ruikei = lk_7_pass.m_out_kind == 2;
    if (lk_2_Enum_list == kEnum_list_header) {
        switch (lk_1_function) {
            case 1:
                Put_column(lk_3_stream, "m_cnt_add", s);
                Put_column(lk_3_stream, "m_cnt_used", s);
                Put_column(lk_3_stream, "flg_error", s);
                Put_column(lk_3_stream, "version_io", s);
                break;
            case 3:
                // "m_hindo_ruikei" heads m_cnt_used and "m_hindo_konkai" heads m_cnt_add, in the
                // order the data case writes them.
                if (wkl_sw_ruikei) Put_column(lk_3_stream, "m_hindo_ruikei", s);
                Put_column(lk_3_stream, "m_hindo_konkai", s);
                break;
            case 4:
                Put_column(lk_3_stream, "m_cnt_add", s);
                break;
            case 5:
                Put_column(lk_3_stream, "m_hindo_ruikei", s);
                Put_column(lk_3_stream, "m_hindo_konkai", s);
                break;
            // Function 101 adds no base columns; derived types pass it when a row must end with
            // their own columns.
            case 101:
                break;
            default:
                Report_function(Report_site("Class0_Basis::Print1"), "Class0_Basis", lk_1_function);
        }
    } else if (lk_2_Enum_list == kEnum_list_data) {
        switch (lk_1_function) {
            case 1:
                Put_column(lk_3_stream, m_cnt_add, s);
                Put_column(lk_3_stream, m_cnt_used, s);
                Put_column(lk_3_stream, m_flg_error, s);
                // ms_version_io is the type's format version, the same for every row.
                Put_column(lk_3_stream, ms_version_io, s);
                break;
            case 3:
                if (wkl_sw_ruikei) Put_column(lk_3_stream, m_cnt_used, s);
                Put_column(lk_3_stream, m_cnt_add, s);
                break;
            case 4:
                Put_column(lk_3_stream, m_cnt_add, s);
                break;
            case 5:
                Put_column(lk_3_stream, m_cnt_used, s);
                Put_column(lk_3_stream, m_cnt_add, s);
                break;
            case 101:
                break;
            default:
                Report_function(Report_site("Class0_Basis::Print1"), "Class0_Basis", lk_1_function);
        }
    } else {
        Report_list_kind(Report_site("Class0_Basis::Print1"), "Class0_Basis", lk_2_Enum_list);
    }
    // When it returns at all, the answer is 1; every other way out ends the process.
    return 1;
}

int No_version::Print1(int lk_1_function, int lk_2_Enum_list, std::ostream& lk_3_stream, int lk_4_no_print,
                       const Class0_Basis* lk_p5_prev, const std::string& lk_6_separator,
                       const Print_pass& lk_7_pass) const {
    const std::string& s = lk_6_separator;
    // Checked first because the one switch below serves headings and data alike.
    if (lk_2_Enum_list != kEnum_list_header && lk_2_Enum_list != kEnum_list_data) {
        Report_list_kind(Report_site("No_version::Print1"), "No_version", lk_2_Enum_list);
    }
    const bool wkl_sw_header = lk_2_Enum_list == kEnum_list_header;
    switch (lk_1_function) {
        case 1:
            // The heading keeps its leading blank; the data column is the class name itself.
            Put_column(lk_3_stream, wkl_sw_header ? std::string(" m_name_class") : m_name_class, s);
            if (wkl_sw_header) {
                Put_column(lk_3_stream, "m_version", s);
            } else {
                Put_column(lk_3_stream, m_version, s);
            }
            break;
        case 101:
            Put_column(lk_3_stream, wkl_sw_header ? std::string(" m_name_class") : m_name_class, s);
            break;
        default:
            Report_function(Report_site("No_version::Print1"), "No_version", lk_1_function);
    }
    // The base gets the same function: function 1 appends its four counter columns, 101 nothing.
    return Class0_Basis::Print1(lk_1_function, lk_2_Enum_list, lk_3_stream, lk_4_no_print, lk_p5_prev, s,
                                lk_7_pass);
}

int Class_CString::Print1(int lk_1_function, int lk_2_Enum_list, std::ostream& lk_3_stream, int lk_4_no_print,
                          const Class0_Basis* lk_p5_prev, const std::string& lk_6_separator,
                          const Print_pass& lk_7_pass) const {
    if (lk_2_Enum_list != kEnum_list_header && lk_2_Enum_list != kEnum_list_data) {
        Report_list_kind(Report_site("Class_CString::Print1"), "Class_CString", lk_2_Enum_list);
    }
    const bool wkl_sw_header = lk_2_Enum_list == kEnum_list_header;
    switch (lk_1_function) {
        case 1:
            Put_column(lk_3_stream, wkl_sw_header ? std::string("            Message ") : m_CString,
                       lk_6_separator);
            break;
        case 101:
            // In data rows, function 101 writes the text bare, with no separator; header rows get
            // nothing.
            if (!wkl_sw_header) lk_3_stream << m_CString;
            break;
        default:
            Report_function(Report_site("Class_CString::Print1"), "Class_CString", lk_1_function);
    }
    // The warning list shows the text alone: the base adds nothing.
    return Class0_Basis::Print1(101, lk_2_Enum_list, lk_3_stream, lk_4_no_print, lk_p5_prev, lk_6_separator,
                                lk_7_pass);
}

namespace {

// Columns of the text records with numbers: function 1 writes the text, the numbers and the format
// version; function 2 (where the type has it) the text and the first number; 101 the header
// "int <CString>" or the formula entry of the first number and the text. Answers true when the row is
// complete (a formula entry takes no base columns).
bool Print_text_numbers(const char* lk_name_type, const std::string& lk_text, std::span<const int> lk_numbers,
                        bool lk_sw_function_2, int lk_1_function, int lk_2_Enum_list,
                        std::ostream& lk_3_stream, int lk_4_no_print, const std::string& lk_6_separator) {
    const std::string& s = lk_6_separator;
    // The site is built from the type's name but this file and line, so the report reads e.g.
    // "Int1_CString::Print1".
    const Report_site wkl_site(std::string(lk_name_type) + "::Print1", __FILE__, __LINE__);
    if (lk_2_Enum_list != kEnum_list_header && lk_2_Enum_list != kEnum_list_data) {
        Report_list_kind(wkl_site, lk_name_type, lk_2_Enum_list);
    }
    const bool wkl_sw_header = lk_2_Enum_list == kEnum_list_header;
    // Function 1 writes text, numbers and version: for two numbers the headings are "  m_CString
    // ", "m_int_1", "m_int_2", " version_io". False lets the caller add the base's function 1
    // columns.
    if (lk_1_function == 1) {
        Put_column(lk_3_stream, wkl_sw_header ? "  m_CString  " : lk_text, s);
        for (std::size_t wkl_i = 0; wkl_i < lk_numbers.size(); ++wkl_i) {
            if (wkl_sw_header) {
                Put_column(lk_3_stream, "m_int_" + std::to_string(wkl_i + 1), s);
            } else {
                Put_column(lk_3_stream, lk_numbers[wkl_i], s);
            }
        }
        if (wkl_sw_header) {
            Put_column(lk_3_stream, " version_io", s);
        } else {
            Put_column(lk_3_stream, Class0_Basis::ms_version_io, s);
        }
        return false;
    }
    // Without lk_sw_function_2, function 2 falls through to the report below.
    if (lk_1_function == 2 && lk_sw_function_2) {
        Put_column(lk_3_stream, wkl_sw_header ? " m_CString" : lk_text, s);
        if (wkl_sw_header) {
            Put_column(lk_3_stream, "m_int_1", s);
        } else {
            Put_column(lk_3_stream, lk_numbers[0], s);
        }
        return false;
    }
    // A header row gets one heading and the base adds none for 101; a data row gets the formula
    // entry and true, so the caller skips the base.
    if (lk_1_function == 101) {
        if (wkl_sw_header) {
            Put_column(lk_3_stream, "int <CString>", s);
            return false;
        }
        Put_formula_entry(lk_3_stream, lk_4_no_print, lk_numbers[0], lk_text);
        return true;
    }
    // Report_function never returns, so no answer follows it.
    Report_function(wkl_site, lk_name_type, lk_1_function);
}

}  // namespace

int Int1_CString::Print1(int lk_1_function, int lk_2_Enum_list, std::ostream& lk_3_stream, int lk_4_no_print,
                         const Class0_Basis* lk_p5_prev, const std::string& lk_6_separator,
                         const Print_pass& lk_7_pass) const {
    // The span sees one number, so function 1 has the single heading "m_int_1".
    const int wkl_numbers[] = {m_int_1};
    // False: function 2 ends in the shared report.
    if (Print_text_numbers("Int1_CString", m_CString, wkl_numbers, false, lk_1_function, lk_2_Enum_list,
                           lk_3_stream, lk_4_no_print, lk_6_separator)) {
        return 1;
    }
    return Class0_Basis::Print1(lk_1_function, lk_2_Enum_list, lk_3_stream, lk_4_no_print, lk_p5_prev,
                                lk_6_separator, lk_7_pass);
}

int Int2_CString::Print1(int lk_1_function, int lk_2_Enum_list, std::ostream& lk_3_stream, int lk_4_no_print,
                         const Class0_Basis* lk_p5_prev, const std::string& lk_6_separator,
                         const Print_pass& lk_7_pass) const {
    // Two numbers give the headings "m_int_1" and "m_int_2".
    const int wkl_numbers[] = {m_int_1, m_int_2};
    if (Print_text_numbers("Int2_CString", m_CString, wkl_numbers, false, lk_1_function, lk_2_Enum_list,
                           lk_3_stream, lk_4_no_print, lk_6_separator)) {
        return 1;
    }
    return Class0_Basis::Print1(lk_1_function, lk_2_Enum_list, lk_3_stream, lk_4_no_print, lk_p5_prev,
                                lk_6_separator, lk_7_pass);
}

int Int5_CString::Print1(int lk_1_function, int lk_2_Enum_list, std::ostream& lk_3_stream, int lk_4_no_print,
                         const Class0_Basis* lk_p5_prev, const std::string& lk_6_separator,
                         const Print_pass& lk_7_pass) const {
    // Five numbers give "m_int_1" to "m_int_5"; function 2 shows only the first.
    const int wkl_numbers[] = {m_int_1, m_int_2, m_int_3, m_int_4, m_int_5};
    if (Print_text_numbers("Int5_CString", m_CString, wkl_numbers, true, lk_1_function, lk_2_Enum_list,
                           lk_3_stream, lk_4_no_print, lk_6_separator)) {
        return 1;
    }
    // Function 2 hands the base a number it does not know, so it ends in the base's report.
    return Class0_Basis::Print1(lk_1_function, lk_2_Enum_list, lk_3_stream, lk_4_no_print, lk_p5_prev,
                                lk_6_separator, lk_7_pass);
}

int Int_pair::Print1(int lk_1_function, int lk_2_Enum_list, std::ostream& lk_3_stream, int lk_4_no_print,
                     const Class0_Basis* lk_p5_prev, const std::string& lk_6_separator,
                     const Print_pass& lk_7_pass) const {
    const std::string& s = lk_6_separator;
    if (lk_2_Enum_list != kEnum_list_header && lk_2_Enum_list != kEnum_list_data) {
        Report_list_kind(Report_site("Int_pair::Print1"), "Int_pair", lk_2_Enum_list);
    }
    // Function 1 is the only one; the list kind is checked first, so a bad list kind is what gets
    // reported when both are wrong.
    if (lk_1_function != 1) Report_function(Report_site("Int_pair::Print1"), "Int_pair", lk_1_function);
    if (lk_2_Enum_list == kEnum_list_header) {
        Put_column(lk_3_stream, "m_int_1", s);
        Put_column(lk_3_stream, "m_int_2", s);
        Put_column(lk_3_stream, " version_io", s);
    } else {
        Put_column(lk_3_stream, m_int_1, s);
        Put_column(lk_3_stream, m_int_2, s);
        Put_column(lk_3_stream, ms_version_io, s);
    }
    // With function 1 the base appends its four columns, so a row carries ms_version_io both here
    // and in the base's columns.
    return Class0_Basis::Print1(lk_1_function, lk_2_Enum_list, lk_3_stream, lk_4_no_print, lk_p5_prev, s,
                                lk_7_pass);
}

int Int_pair::Read_Write(int lk_1_direction, File0_Class& lk_2_file) {
    // The same call serves reading and writing by lk_1_direction; any version but this type's own
    // ends the process before a field is touched.
    const int wkl_version_io_work = lk_2_file.Get_no_version(lk_1_direction, ms_name_class, ms_version_io);
    if (wkl_version_io_work != ms_version_io) {
        Report_end(Form_named_int(Report_site("Int_pair::Read_Write"),
                                  " Int_pair Read_Write m_version_io_work エラー   "_sj,
                                  "wkl_version_io_work", wkl_version_io_work));
    }
    // Read and write share these calls, so this order is the file layout; a field put between them
    // would shift every later field of files already written.
    lk_2_file.Read_Write_int(lk_1_direction, m_int_1, "m_int_1");
    lk_2_file.Read_Write_int(lk_1_direction, m_int_2, "m_int_2");
    lk_2_file.Read_Write_int(lk_1_direction, m_cnt_add, "m_cnt_add");
    lk_2_file.Read_Write_int(lk_1_direction, m_cnt_used, "m_cnt_used");
    return 1;
}

int Class_link_wchar_input::Print1(int lk_1_function, int lk_2_Enum_list, std::ostream& lk_3_stream,
                                   int lk_4_no_print, const Class0_Basis* lk_p5_prev,
                                   const std::string& lk_6_separator, const Print_pass& lk_7_pass) const {
    const std::string& s = lk_6_separator;
    std::ostream& o = lk_3_stream;
    // The reports name the two texts as the tables they stand for.
    if (lk_7_pass.m_p_texts_single == nullptr) {
        Report_end(Form_named_pointer(Report_site("Class_link_wchar_input::Print1"),
                                      " Class_link_wchar_input Print1 lk_p9_void NULL エラー   "_sj,
                                      "lk_p9_void", 0));
    }
    if (lk_7_pass.m_p_texts_bound == nullptr) {
        Report_end(Form_named_pointer(Report_site("Class_link_wchar_input::Print1"),
                                      " Class_link_wchar_input Print1 lk_p10_void NULL エラー   "_sj,
                                      "lk_p10_void", 0));
    }
    // Base columns in the middle of a row: the base writes them with their separators.
    const auto Put_base = [&](int lk_function_base) {
        // The base's answer is not used: any failure there ends the process.
        Class0_Basis::Print1(lk_function_base, lk_2_Enum_list, o, lk_4_no_print, lk_p5_prev, s, lk_7_pass);
    };
    if (lk_2_Enum_list == kEnum_list_header) {
        switch (lk_1_function) {
            case 1:
                Put_column(o, " 語 "_sj, s);
                Put_column(o, "int", s);
                Put_column(o, "version_io", s);
                Put_base(1);
                break;
            // Functions 2 and 4 share columns: word, the base's m_cnt_add, bind word, attribute,
            // inhibit, and last No_file_bunsyou without a separator, ending the row.
            case 2:
            case 4:
                Put_column(o, "  Word  ", s);
                Put_base(4);
                Put_column(o, " Bind Word ", s);
                Put_column(o, " Attribute ", s);
                Put_column(o, " Inhibit ", s);
                o << " No_file_bunsyou ";
                break;
            // Word, key, the base's function 3 columns, bind word, bind key, attribute, and last
            // inhibit without a separator.
            case 3:
                Put_column(o, "  Word  ", s);
                Put_column(o, "  int  ", s);
                Put_base(3);
                Put_column(o, " Bind Word ", s);
                Put_column(o, " Bind int　"_sj, s);
                Put_column(o, " Attribute ", s);
                o << " Inhibit ";
                break;
            // Only the key heading; the base adds nothing for 101.
            case 101:
                Put_column(o, "int", s);
                Put_base(101);
                break;
            default:
                Report_function(Report_site("Class_link_wchar_input::Print1"), "Class_link_wchar_input",
                                lk_1_function);
        }
    } else if (lk_2_Enum_list == kEnum_list_data) {
        switch (lk_1_function) {
            case 1:
                Put_column(o, Bracket_word(lk_7_pass, m_no_word), s);
                // The key is shown unsigned next to its bracketed text.
                Put_column(o, As_unsigned(m_no_word), s);
                Put_column(o, ms_version_io, s);
                Put_base(1);
                break;
            case 2:
            case 4:
                Put_column(o, Bracket_word(lk_7_pass, m_no_word), s);
                Put_base(4);
                Put_column(o, Bracket_word(lk_7_pass, m_no_word_bind), s);
                Put_column(o, As_unsigned(m_attribute), s);
                Put_column(o, As_unsigned(m_inhibit), s);
                o << m_no_file_bunsyou;
                break;
            case 3:
                Put_column(o, Bracket_word(lk_7_pass, m_no_word), s);
                Put_column(o, As_unsigned(m_no_word), s);
                Put_base(3);
                Put_column(o, Bracket_word(lk_7_pass, m_no_word_bind), s);
                Put_column(o, As_unsigned(m_no_word_bind), s);
                Put_column(o, As_unsigned(m_attribute), s);
                o << As_unsigned(m_inhibit);
                break;
            case 101:
                // Key 12 with text "ab" gives "   12<ab>" followed by the byte 0x08, with no
                // separator; a key wider than five digits is not cut.
                o << std::right << std::setw(5) << As_unsigned(m_no_word)
                  << Bracket_word(lk_7_pass, m_no_word) << std::setw(1) << '\x08';
                break;
            // 102 and 103 exist only for data rows: in a header row they reach the report. The
            // text goes out without brackets or separator.
            case 102:
            case 103:
                o << Word_text(lk_7_pass, m_no_word);
                break;
            default:
                Report_function(Report_site("Class_link_wchar_input::Print1"), "Class_link_wchar_input",
                                lk_1_function);
        }
    } else {
        Report_list_kind(Report_site("Class_link_wchar_input::Print1"), "Class_link_wchar_input",
                         lk_2_Enum_list);
    }
    return 1;
}

}  // namespace tavrik
