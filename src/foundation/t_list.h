// Doubly linked lists of records (types derived from Class0_Basis): T_List holds pointers and never
// deletes a record; T_List_Save owns copies of what it is given and can fill itself from a definition
// file. Both keep insertion order between a head and a tail sentinel and offer two independent cursors.
#pragma once

#include <cstdint>
#include <iomanip>
#include <new>
#include <optional>
#include <ostream>
#include <source_location>
#include <string>

#include "foundation/error_report.h"
#include "foundation/record.h"
#include "foundation/text_file.h"
#include "platform/code_page.h"

namespace tavrik {

// Report site of a template member, named as the instantiation: "T_List<class Int_pair>::Add_Not_Dupli".
template <class T>
Report_site Template_site(const char* lk_template, const char* lk_method,
                          std::source_location lk_where = std::source_location::current()) {
    return Report_site(std::string(lk_template) + "<" + T::ms_name_class + ">::" + lk_method,
                       lk_where.file_name(), static_cast<int>(lk_where.line()));
}

// The first three lines of a printed list or array: the title right-aligned in 100, the date and time
// right-aligned in 20 with the element count, and "Print no : " with the function number (and the
// pass's extra value).
void Print_frame_head(std::ostream& lk_1_stream, const std::string& lk_2_title, int lk_3_cnt_element,
                      int lk_4_function, const std::string& lk_5_separator, const Print_pass& lk_6_pass);

// One node; the two sentinels hold no record.
template <class T>
struct List_Node {
    T* m_p_data = nullptr;
    List_Node* m_p_next = nullptr;  // none for the tail sentinel
    List_Node* m_p_prev = nullptr;  // none for the head sentinel
};

// The two independent iteration positions of a list.
enum List_cursor : int { kCursor_1 = 0, kCursor_2 = 1 };

// Tag of the constructor that makes a copy list sharing another list's nodes.
struct Share_nodes {};

template <class T>
class T_List {
public:
    // Empty list: the two sentinels linked to each other, both cursors at the head.
    T_List();
    // A copy list on lk_source's nodes: it walks them but may not remove any and frees none; it must not
    // outlive lk_source.
    T_List(Share_nodes, const T_List& lk_source);
    // Frees the nodes (sentinels included) unless this is a copy list; never deletes a record.
    ~T_List();
    T_List(const T_List&) = delete;
    T_List& operator=(const T_List&) = delete;

    // Counts the record (m_cnt_add + 1) and appends a node holding it before the tail; answers the node.
    List_Node<T>* Add(T* lk_p_record);
    // Adds lk_p_record unless an element has its key; a hit counts the existing element and answers it.
    // lk_out_p_node receives the node of the answered record.
    T* Add_Not_Dupli(T* lk_p_record, List_Node<T>*& lk_out_p_node);
    // Unlinks and frees one node (not its record); answers 1. Copy lists, sentinels and null end the
    // process. A cursor on the node steps back to the previous node, so its next move goes on after it.
    int Check_Remove_element(List_Node<T>* lk_p_node);

    // Puts the cursor on the head: the next move gives the first element.
    void Set_cursor_start(List_cursor lk_cursor);
    // Makes the next move stay on the current element once.
    void Hold_cursor(List_cursor lk_cursor) { m_cursor[lk_cursor].m_sw_hold = 1; }
    // Moves to the next element and answers its record; none (and an empty cursor) past the last one.
    T* Move_cursor_next(List_cursor lk_cursor);
    // The cursor's node and record (none when it is empty or on the head).
    List_Node<T>* Ref_cursor_node(List_cursor lk_cursor) const { return m_cursor[lk_cursor].m_p_node; }
    T* Ref_cursor_data(List_cursor lk_cursor) const { return m_cursor[lk_cursor].m_p_data; }

    // The list as a table: three frame lines, the "NO" heading row, one numbered row per element whose
    // Hantei_print(1) is not 1. An empty list ends with its title again, without line end. Answers 1.
    template <Print_pass_type Pass = Print_pass>
    int Print1(std::ostream& lk_1_stream, int lk_2_function, const std::string& lk_3_separator,
               const Pass& lk_4_pass = Pass());
    // The elements alone: functions 1 to 4 as numbered lines, 101 and 102 run together with the separator
    // "/" for the record type to lay out; any other function ends the process. Answers 1.
    template <Print_pass_type Pass>
    int Print1(std::ostream& lk_1_stream, int lk_2_function_pass, const Pass& lk_3_pass,
               const std::string& lk_4_separator = "\t");

    // Record iteration in list order, without touching the cursors.
    class Iterator {
    public:
        explicit Iterator(List_Node<T>* lk_p_node) : m_p_node(lk_p_node) {}
        T* operator*() const { return m_p_node->m_p_data; }
        Iterator& operator++() {
            m_p_node = m_p_node->m_p_next;
            return *this;
        }
        bool operator==(const Iterator& lk_other) const { return m_p_node == lk_other.m_p_node; }

    private:
        List_Node<T>* m_p_node;
    };
    Iterator begin() const { return Iterator(m_p_head->m_p_next); }
    Iterator end() const { return Iterator(m_p_tail); }

    int m_sw_copy = 2;      // 1 = shares another list's nodes, 2 = made its own
    int m_sw_save = 2;      // 1 = owns its records (T_List_Save)
    int m_kind_search = 0;  // 0 whole list, 1 names ascending, 101 keys ascending
    int m_cnt_element = 0;  // nodes between the sentinels
    List_Node<T>* m_p_head = nullptr;
    List_Node<T>* m_p_tail = nullptr;
    std::string m_name_list;  // title of Print1

private:
    struct Cursor {
        List_Node<T>* m_p_node = nullptr;
        T* m_p_data = nullptr;
        int m_sw_hold = 2;
    };

    List_Node<T>* New_node(const char* lk_method);
    // Links a counted record before the tail.
    List_Node<T>* Append_node(T* lk_p_record, const char* lk_method);

    Cursor m_cursor[2];
    // False once anything but Add_Not_Dupli has added: only then may a key hit on the last element
    // stand for the walk from the first (it keeps per-document lists linear for frequent characters).
    bool m_sw_keys_unique = true;
};

// A list that owns its records: Add_T adds copies, destruction deletes them.
template <class T>
class T_List_Save : public T_List<T> {
public:
    T_List_Save() { this->m_sw_save = 1; }
    // Deletes every record from the first element up to the tail (a record in error ends the process).
    ~T_List_Save();

    // Adds a copy of lk_record (its m_cnt_add grows by one in the copy) and answers the copy; the new
    // node goes to *lk_out_pp_node when given.
    T* Add_T(const T& lk_record, List_Node<T>** lk_out_pp_node = nullptr);

    // Fills the list from a UTF-8 definition file through T::Set_From_record(function, line number,
    // file, lk_pass, line or none): 1 keeps a copy and starts a new record, 2 reads on, 3 starts a new
    // record; at the end the call with function 9999 may complete the last record. Answers 1.
    template <class Pass>
    int Set_From_File(const std::string& lk_1_name_file, const Report_site& lk_caller,
                      int lk_limit_display_input, const Pass& lk_pass);
};

// ---------------------------------------------------------------------------------------------------

template <class T>
List_Node<T>* T_List<T>::New_node(const char* lk_method) {
    auto* wkl_p_node = new (std::nothrow) List_Node<T>;
    if (wkl_p_node == nullptr) {
        Report_end(Form_named_int(Template_site<T>("T_List", lk_method), "  memory get error  ",
                                  "sizeof(List_Node<T>)", static_cast<int>(sizeof(List_Node<T>))));
    }
    return wkl_p_node;
}

template <class T>
T_List<T>::T_List() {
    m_p_head = New_node("T_List");
    m_p_tail = New_node("T_List");
    m_p_head->m_p_next = m_p_tail;
    m_p_tail->m_p_prev = m_p_head;
    for (Cursor& wkl_cursor : m_cursor) wkl_cursor.m_p_node = m_p_head;
}

template <class T>
T_List<T>::T_List(Share_nodes, const T_List& lk_source)
    : m_sw_copy(1),
      m_sw_save(lk_source.m_sw_save),
      m_kind_search(lk_source.m_kind_search),
      m_cnt_element(lk_source.m_cnt_element),
      m_p_head(lk_source.m_p_head),
      m_p_tail(lk_source.m_p_tail),
      m_name_list(lk_source.m_name_list),
      m_sw_keys_unique(lk_source.m_sw_keys_unique) {
    for (Cursor& wkl_cursor : m_cursor) wkl_cursor.m_p_node = m_p_head;
}

template <class T>
T_List<T>::~T_List() {
    if (m_sw_copy == 1) return;
    List_Node<T>* wkl_p_node = m_p_head;
    while (wkl_p_node != nullptr) {
        List_Node<T>* wkl_p_next = wkl_p_node->m_p_next;
        delete wkl_p_node;
        wkl_p_node = wkl_p_next;
    }
}

template <class T>
List_Node<T>* T_List<T>::Append_node(T* lk_p_record, const char* lk_method) {
    lk_p_record->Add_cnt_add(1);
    ++m_cnt_element;
    List_Node<T>* wkl_p_node = New_node(lk_method);
    wkl_p_node->m_p_data = lk_p_record;
    wkl_p_node->m_p_prev = m_p_tail->m_p_prev;
    wkl_p_node->m_p_next = m_p_tail;
    m_p_tail->m_p_prev->m_p_next = wkl_p_node;
    m_p_tail->m_p_prev = wkl_p_node;
    return wkl_p_node;
}

template <class T>
List_Node<T>* T_List<T>::Add(T* lk_p_record) {
    m_sw_keys_unique = false;
    return Append_node(lk_p_record, "Add");
}

template <class T>
T* T_List<T>::Add_Not_Dupli(T* lk_p_record, List_Node<T>*& lk_out_p_node) {
    if (lk_p_record == nullptr) {
        Report_end(
            Form_message(Template_site<T>("T_List", "Add_Not_Dupli"), "   T NODE POINTER null  error  "),
            Show_log::kYes);
    }
    const auto wkl_key = lk_p_record->Ref_key();
    // Occurrences mostly repeat the last key added; with unique keys and no early stop, a hit on the last
    // element is exactly where the walk would end.
    List_Node<T>* wkl_p_last = m_p_tail->m_p_prev;
    if (m_sw_keys_unique && m_kind_search != 101 && wkl_p_last != m_p_head &&
        wkl_p_last->m_p_data->Ref_key() == wkl_key) {
        m_cursor[kCursor_1] = Cursor{wkl_p_last, wkl_p_last->m_p_data, 2};
        wkl_p_last->m_p_data->Add_cnt_add(1);
        lk_out_p_node = wkl_p_last;
        return wkl_p_last->m_p_data;
    }
    Set_cursor_start(kCursor_1);
    while (T* wkl_p_element = Move_cursor_next(kCursor_1)) {
        const auto wkl_key_element = wkl_p_element->Ref_key();
        if (wkl_key_element == wkl_key) {
            wkl_p_element->Add_cnt_add(1);
            lk_out_p_node = m_cursor[kCursor_1].m_p_node;
            return wkl_p_element;
        }
        if (wkl_key_element > wkl_key && m_kind_search == 101) break;
    }
    lk_out_p_node = Append_node(lk_p_record, "Add");
    return lk_p_record;
}

template <class T>
int T_List<T>::Check_Remove_element(List_Node<T>* lk_p_node) {
    if (m_sw_copy == 1) {
        Report_end(Form_named_pointer(
            Template_site<T>("T_List", "Check_Remove_element"),
            "  Remove_element 指定 error　, Coy されたList の要素を削除しようとしている  "_sj, "m_sw_copy",
            static_cast<std::uint64_t>(m_sw_copy)));
    }
    if (lk_p_node == m_p_head || lk_p_node == m_p_tail) {
        Report_end(Form_message(Template_site<T>("T_List", "Check_Remove_element"),
                                "  Remove_element 指定 error　, 削除禁止の　head か tailを指定している  "_sj),
                   Show_log::kYes);
    }
    if (lk_p_node == nullptr) {
        Report_end(Form_message(Template_site<T>("T_List", "Check_Remove_element"),
                                "  Remove_element 指定 error　, NULL  pointerを指定している  "_sj),
                   Show_log::kYes);
    }
    for (Cursor& wkl_cursor : m_cursor) {
        if (wkl_cursor.m_p_node == lk_p_node) {
            wkl_cursor = Cursor{lk_p_node->m_p_prev, lk_p_node->m_p_prev->m_p_data, 2};
        }
    }
    lk_p_node->m_p_prev->m_p_next = lk_p_node->m_p_next;
    lk_p_node->m_p_next->m_p_prev = lk_p_node->m_p_prev;
    delete lk_p_node;
    --m_cnt_element;
    return 1;
}

template <class T>
void T_List<T>::Set_cursor_start(List_cursor lk_cursor) {
    m_cursor[lk_cursor] = Cursor{m_p_head, nullptr, 2};
}

template <class T>
T* T_List<T>::Move_cursor_next(List_cursor lk_cursor) {
    Cursor& wkl_cursor = m_cursor[lk_cursor];
    if (wkl_cursor.m_sw_hold == 1) {
        wkl_cursor.m_sw_hold = 2;
    } else if (wkl_cursor.m_p_node == nullptr || wkl_cursor.m_p_node->m_p_next == m_p_tail) {
        wkl_cursor.m_p_node = nullptr;
        wkl_cursor.m_p_data = nullptr;
    } else {
        wkl_cursor.m_p_node = wkl_cursor.m_p_node->m_p_next;
        wkl_cursor.m_p_data = wkl_cursor.m_p_node->m_p_data;
    }
    return wkl_cursor.m_p_data;
}

template <class T>
template <Print_pass_type Pass>
int T_List<T>::Print1(std::ostream& lk_1_stream, int lk_2_function, const std::string& lk_3_separator,
                      const Pass& lk_4_pass) {
    Print_frame_head(lk_1_stream, m_name_list, m_cnt_element, lk_2_function, lk_3_separator, lk_4_pass);
    lk_1_stream << std::right << std::setw(10) << "NO" << lk_3_separator;
    {
        T wkl_record_header;
        wkl_record_header.Print1(lk_2_function, kEnum_list_header, lk_1_stream, 0, nullptr, lk_3_separator,
                                 lk_4_pass);
    }
    lk_1_stream << "\n";
    if (m_p_head->m_p_next == m_p_tail) {
        lk_1_stream << m_name_list;
        return 1;
    }
    int wkl_no_print = 0;
    const T* wkl_p_prev = nullptr;
    for (T* wkl_p_record : *this) {
        if (wkl_p_record == nullptr) break;
        if (wkl_p_record->Hantei_print(1) == 1) continue;
        ++wkl_no_print;
        lk_1_stream << std::right << std::setw(10) << wkl_no_print << lk_3_separator;
        wkl_p_record->Print1(lk_2_function, kEnum_list_data, lk_1_stream, wkl_no_print, wkl_p_prev,
                             lk_3_separator, lk_4_pass);
        lk_1_stream << "\n";
        wkl_p_prev = wkl_p_record;
    }
    return 1;
}

template <class T>
template <Print_pass_type Pass>
int T_List<T>::Print1(std::ostream& lk_1_stream, int lk_2_function_pass, const Pass& lk_3_pass,
                      const std::string& lk_4_separator) {
    const bool wkl_sw_numbered = lk_2_function_pass >= 1 && lk_2_function_pass <= 4;
    if (!wkl_sw_numbered && lk_2_function_pass != 101 && lk_2_function_pass != 102) {
        Report_end(Form_named_int(Template_site<T>("T_List", "Print1"),
                                  " List Print1 function no エラー   "_sj, "lk_2_function_pass",
                                  lk_2_function_pass));
    }
    const std::string wkl_separator = wkl_sw_numbered ? lk_4_separator : std::string("/");
    int wkl_no_print = 0;
    const T* wkl_p_prev = nullptr;
    for (T* wkl_p_record : *this) {
        if (wkl_p_record == nullptr) break;
        if (wkl_p_record->Hantei_print(1) == 1) continue;
        ++wkl_no_print;
        if (wkl_sw_numbered) lk_1_stream << std::right << std::setw(10) << wkl_no_print << wkl_separator;
        wkl_p_record->Print1(lk_2_function_pass, kEnum_list_data, lk_1_stream, wkl_no_print, wkl_p_prev,
                             wkl_separator, lk_3_pass);
        if (wkl_sw_numbered) lk_1_stream << "\n";
        wkl_p_prev = wkl_p_record;
    }
    return 1;
}

template <class T>
T_List_Save<T>::~T_List_Save() {
    for (List_Node<T>* wkl_p_node = this->m_p_head->m_p_next;
         wkl_p_node != this->m_p_tail && wkl_p_node->m_p_data != nullptr; wkl_p_node = wkl_p_node->m_p_next) {
        T* wkl_p_record = wkl_p_node->m_p_data;
        wkl_p_node->m_p_data = nullptr;
        // The list holds exactly T: deleting through T* is the record's own type.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdelete-non-virtual-dtor"
        delete wkl_p_record;
#pragma GCC diagnostic pop
    }
}

template <class T>
T* T_List_Save<T>::Add_T(const T& lk_record, List_Node<T>** lk_out_pp_node) {
    T* wkl_p_record = new (std::nothrow) T(lk_record);
    if (wkl_p_record == nullptr) {
        Report_end(Form_message(Template_site<T>("T_List_Save", "Add_T"), "  new T error　 "_sj),
                   Show_log::kYes);
    }
    List_Node<T>* wkl_p_node = this->Add(wkl_p_record);
    if (lk_out_pp_node != nullptr) *lk_out_pp_node = wkl_p_node;
    return wkl_p_record;
}

template <class T>
template <class Pass>
int T_List_Save<T>::Set_From_File(const std::string& lk_1_name_file, const Report_site& lk_caller,
                                  int lk_limit_display_input, const Pass& lk_pass) {
    FileW0_Class wkl_file;
    wkl_file.Open_Wide(kOpen_input, lk_1_name_file, lk_caller, kCode_utf8, lk_limit_display_input);
    // Reset means a fresh record: emplace destroys the old one through its own type.
    std::optional<T> wkl_record(std::in_place);
    int wkl_cnt_line = 0;
    int wkl_no_line_file = 0;
    while (const std::u16string* wkl_p_line = wkl_file.Getline_Wide(wkl_no_line_file)) {
        ++wkl_cnt_line;
        const int wkl_sw_add = wkl_record->Set_From_record(1, wkl_cnt_line, wkl_file, lk_pass, wkl_p_line);
        switch (wkl_sw_add) {
            case 1:
                Add_T(*wkl_record);
                wkl_record.emplace();
                break;
            case 2:
                break;
            case 3:
                wkl_record.emplace();
                break;
            default:
                Report_end(Form_named_int(Template_site<T>("T_List_Save", "Set_From_File"),
                                          "  Set_From_record return code error  ; return cd　 "_sj,
                                          "wkl_sw_add", wkl_sw_add));
        }
    }
    if (wkl_record->Set_From_record(9999, wkl_cnt_line + 2, wkl_file, lk_pass, nullptr) == 1) {
        Add_T(*wkl_record);
    }
    wkl_file.Close();
    return 1;
}

}  // namespace tavrik
