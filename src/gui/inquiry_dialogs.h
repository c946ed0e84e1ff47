// The three inquiry screens over the tables of the last run: the string search (CInquiry), the counts of a
// string per document (CInquiry_2) and the chain of strings linked between delimiters (CInquiry_3). What
// they show is built by the inquiry classes of the app layer; the screens put it into their controls.
#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "app/help.h"
#include "app/inquiry.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavrik {

class Line_list;

// The string search screen, opened by the main screen's button 1102 after a complete run.
class CInquiry final : public QDialog {
    Q_OBJECT

public:
    CInquiry(const Inquiry_source& lk_source, const Inquiry_values& lk_values,
             const Help_list* lk_p_help_list, QWidget* lk_p_parent = nullptr);

    // The join count of edit 1144, which the main screen takes back after 戻る.
    int Join_count() const { return m_search.Values().m_limit_display_string_kugiri; }
    const String_search& Search() const { return m_search; }

private:
    void Build_controls();
    // Button 1112.
    void On_search();
    // Check box 1145.
    void On_replace(bool lk_sw_on);
    // Edit 1144, on every change: a count out of range is said at once, and kept.
    void On_join_count_edited(const QString& lk_text);
    // The values, headers, lists and buttons of the last search onto the controls.
    void Show_results();
    // Buttons 1127, 1123, 1124, 1132 and 1133 with their ★, shown when they have something to act on.
    void Show_buttons();
    // The selected record of a list, or null after the list's message.
    const Int5_CString* Selected(const Line_list* lk_p_list, const std::vector<Int5_CString>& lk_records,
                                 const char* lk_message_utf8);
    void Open_counts(const Int5_CString& lk_record);
    void Open_link(int lk_direction);

    Inquiry_source m_source;
    String_search m_search;
    const Help_list* m_p_help_list;

    QLineEdit* m_p_key = nullptr;           // 1103
    QLineEdit* m_p_values[7] = {};          // 1104 to 1110
    QLabel* m_p_labels_cumulative[2] = {};  // beside 1104 and 1107
    QLineEdit* m_p_join_count = nullptr;    // 1144
    QCheckBox* m_p_replace = nullptr;       // 1145
    QLineEdit* m_p_header_hasei = nullptr;  // 1121
    QLineEdit* m_p_header_ganyu = nullptr;  // 1119
    Line_list* m_p_list_hasei = nullptr;    // 1115, the search's derived lines
    Line_list* m_p_list_ganyu = nullptr;    // 1114, its contained lines
    // The buttons shown only with something to act on, each with its ★.
    QWidget* m_p_key_count[2] = {};    // 1127
    QWidget* m_p_hasei_count[2] = {};  // 1123
    QWidget* m_p_ganyu_count[2] = {};  // 1124
    QWidget* m_p_link[3] = {};         // 1132 previous, 1133 next, their ★
};

// The per-document count screen: the documents a word occurs in, most frequent first, and the hand-over
// of one of them to the scan workbook.
class CInquiry_2 final : public QDialog {
    Q_OBJECT

public:
    // lk_record: the word number, its text and its cumulative frequency as the search screen holds them.
    CInquiry_2(const Inquiry_source& lk_source, const Int5_CString& lk_record,
               int lk_limit_bind_string_kugiri, const Help_list* lk_p_help_list,
               QWidget* lk_p_parent = nullptr);

    const Document_counts& Counts() const { return m_counts; }

private:
    // Button 1130 and a double click on list 1129.
    void On_open_document();

    Document_counts m_counts;
    std::vector<std::string> m_lines;  // of list 1129
    Line_list* m_p_list = nullptr;     // 1129
};

// The string link screen: a chain grown from a contained string by the strings that follow (next) or
// precede (previous) its end between delimiters.
class CInquiry_3 final : public QDialog {
    Q_OBJECT

public:
    CInquiry_3(const Word_tables& lk_tables, int lk_direction, const Inquiry_values& lk_values,
               Int5_CString lk_start, const Help_list* lk_p_help_list, QWidget* lk_p_parent = nullptr);

    const Link_chain& Chain() const { return m_chain; }

private:
    // Button 1139 and a double click on list 1136.
    void On_link();
    // Button 2.
    void On_undo();
    // Display_under_part: the chain and its candidates onto the controls.
    void Show_chain();

    Link_chain m_chain;
    QLineEdit* m_p_end = nullptr;                // 1134
    std::vector<std::string> m_lines_candidate;  // of list 1136
    std::vector<std::string> m_lines_chain;      // of list 1137
    Line_list* m_p_list_candidate = nullptr;     // 1136
    Line_list* m_p_list_chain = nullptr;         // 1137
    QPushButton* m_p_undo = nullptr;             // 2
};

}  // namespace tavrik
