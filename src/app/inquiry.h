// The inquiry into the tables of the last run, without any screen: the string search (derived and contained
// strings of a key), the per-document counts of a word with the hand-over to the scan, and the chain of
// strings linked between delimiters. The desktop screens and the inquiry commands both show what these
// classes build; texts are code page 932, as the screens' controls hold them.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "app/settings.h"
#include "engine/input/file_bunsyou.h"
#include "engine/model/word_spelling.h"
#include "engine/model/word_tables.h"
#include "foundation/record.h"

namespace tavrik {

class No_Char_Control;

// What the main screen hands to the string search screen.
struct Inquiry_values {
    std::string m_name_target;              // edit 1118: the dictionary, or the input name
    int m_sw_out_kind = 1;                  // 1 this run only, 2 cumulative
    int m_limit_bind_string_kugiri = 2;     // join limit
    int m_limit_display_string_kugiri = 1;  // join count, edit 1144
    std::string m_replace_char;             // what the key becomes with the key replacement switch on
    int m_limit_bind = 1;                   // bind frequency limit: contained strings exist only at 1
};

// The values of the main screen: the target is the dictionary after a read-dictionary request or with
// dictionary use IN OUT, else the input name.
Inquiry_values Make_inquiry_values(const Main_settings& lk_settings);

// The tables and documents of a run that the inquiry reads.
struct Inquiry_source {
    const Word_tables& m_tables;
    const class_file_bunsyou& m_file_bunsyou;
};
Inquiry_source Make_inquiry_source(const No_Char_Control& lk_run);

// Join count check of the search screen: 1 after its message when the count is 0, negative or above the
// join limit, else 2.
int Check_join_count(int lk_join_count, int lk_limit_bind_string_kugiri);

// The record the screens keep for word lk_no_word: the key, its four frequencies and lk_text.
Int5_CString Make_word_record(const Word_tables& lk_tables, int lk_no_word, std::string lk_text);

// The inquiry files, written into the current folder.
inline constexpr const char* kName_file_hasei = "WordHaseiList.txt";
inline constexpr const char* kName_file_ganyu = "WordGanyuList.txt";
inline constexpr const char* kName_file_link = "WordLinkList.txt";
inline constexpr const char* kName_file_scan_data = "ScanExcelWordData.txt";
// The scan workbooks the per-document count screen starts: Excel documents the second, every other the first.
inline constexpr const char* kName_workbook_scan_word = "ScanWord.docm";
inline constexpr const char* kName_workbook_scan_excel = "ScanExcel.xlsm";

// The line both lists get when the bind frequency limit is not 1.
const std::string& Text_line_not_shown();

// The string search screen (CInquiry) without its controls.
class String_search {
public:
    String_search(const Word_tables& lk_tables, const Inquiry_values& lk_values);

    // Button 1112 with lk_key in edit 1103: the join count check, then the key's word, its derived and
    // contained strings and both lists. A key not found shows its message. Answers 1 when the join count
    // stopped the search, else 2.
    int Search(const std::string& lk_key);
    // Check box 1145: 1 on, 2 off; both lists are built again.
    void Set_sw_replace(int lk_sw_replace);

    // Button 1117 / 1116: the derived or contained list into its file, then Notepad on it.
    void Write_hasei() const;
    void Write_ganyu() const;
    // Write_ListCtl into lk_out (the file's bytes before the text-mode line ends), dated lk_date_time.
    void Write_ListCtl(std::ostream& lk_out, const std::string& lk_title,
                       const std::vector<Int5_CString>& lk_records, const std::string& lk_date_time) const;

    // Texts of the screen.
    bool Sw_cumulative() const { return m_values.m_sw_out_kind == 2; }  // fields 1104 and 1107 shown
    const std::string& Header_hasei() const { return m_header_hasei; }  // edit 1121
    const std::string& Header_ganyu() const { return m_header_ganyu; }  // edit 1119
    const std::vector<std::string>& Lines_hasei() const { return m_lines_hasei; }  // list 1115
    const std::vector<std::string>& Lines_ganyu() const { return m_lines_ganyu; }  // list 1114

    // Buttons shown: 1127 after a key found, 1123 / 1124 with a non-empty list, 1132 and 1133 with a
    // non-empty contained list at join count 1.
    bool Sw_show_key_count() const { return m_no_word != 0; }
    bool Sw_show_hasei_count() const { return !m_list_hasei.empty(); }
    bool Sw_show_ganyu_count() const { return !m_list_ganyu.empty(); }
    bool Sw_show_link() const { return !m_list_ganyu.empty() && m_values.m_limit_display_string_kugiri == 1; }

    const Inquiry_values& Values() const { return m_values; }
    Inquiry_values& Edit_values() { return m_values; }

    std::string m_key;                         // the key of the last search
    int m_no_word = 0;                         // its word, 0 = not found
    int m_hindo_ruikei = 0;                    // edit 1104
    int m_hindo_konkai = 0;                    // edit 1105
    int m_len_key = 0;                         // edit 1106
    int m_hindo_ruikei_2 = 0;                  // edit 1107
    int m_hindo_konkai_2 = 0;                  // edit 1108
    int m_sw_replace = 2;                      // check box 1145
    std::vector<int> m_list_no_hasei;          // derived words, in walk order
    std::vector<int> m_list_no_ganyu;          // containing words, in walk order
    std::vector<int> m_list_no_ganyu_display;  // what the contained list shows (may repeat)
    std::vector<Int5_CString> m_list_hasei;    // records of list 1115, by text
    std::vector<Int5_CString> m_list_ganyu;    // records of list 1114, by text

private:
    void Clear_results();
    void Collect(int lk_no_word);
    void Collect_ganyu_display();
    void Follow_links(const Link_Entry_Basis& lk_entry, int lk_depth);
    // The records of both lists from their texts in lk_spelling: the contained strings' from the first
    // text on, lk_cnt_texts of them each (a run's words), the derived strings' one each from lk_first.
    void Make_records_ganyu(const Word_spelling& lk_spelling, const std::vector<int>& lk_cnt_texts);
    void Make_records_hasei(const Word_spelling& lk_spelling, std::size_t lk_first);
    // Edit_ListBox_Ganyu / Edit_ListBox_Hasei: the lines of the records.
    void Edit_ListBox_Ganyu();
    void Edit_ListBox_Hasei();
    // A list line: the frequency parts, one blank, the text.
    std::string Line_of(const Int5_CString& lk_record, bool lk_sw_second) const;
    // The record's text, with the key replaced and line ends escaped when the switch is on.
    std::string Text_shown(const std::string& lk_text) const;
    void Write_list_file(const char* lk_name_file, const std::string& lk_title,
                         const std::vector<Int5_CString>& lk_records) const;

    const Word_tables& m_tables;
    Inquiry_values m_values;
    std::string m_header_hasei;
    std::string m_header_ganyu;
    std::vector<std::string> m_lines_hasei;
    std::vector<std::string> m_lines_ganyu;
};

// The per-document count screen (CInquiry_2) without its controls: one record per document the word occurs
// in (m_int_1 occurrences, m_int_2 document number, the name with its sheet), most frequent first.
class Document_counts {
public:
    Document_counts(const Inquiry_source& lk_source, int lk_no_word, std::string lk_key,
                    int lk_limit_bind_string_kugiri);

    // Header of list 1129.
    static const std::string& Header();
    // "(%4d) " and the name.
    static std::string Line_of(const Int2_CString& lk_record);
    const std::vector<Int2_CString>& Records() const { return m_records; }

    // Button 1130 on record lk_index: after the checks and their messages, the hand-over file and the
    // scan workbook's command. Answers 1 when a check stopped it, else 2.
    int Open_scan(std::size_t lk_index) const;

private:
    Inquiry_source m_source;
    int m_no_word;
    std::string m_key;
    int m_limit_bind_string_kugiri;
    std::vector<Int2_CString> m_records;
};

// The hand-over file of the scan workbooks: the document, its sheet, the key.
struct Scan_data {
    std::string m_name_file;  // code page 932
    int m_no_sheet = 0;       // 0 unless the document is a workbook
    std::string m_key;        // code page 932
};
// The three lines of ScanExcelWordData.txt into lk_out (before the text-mode line ends).
void Write_scan_data(std::ostream& lk_out, const Scan_data& lk_data);
// ScanExcelWordData.txt in the current folder.
void Write_scan_data(const Scan_data& lk_data);

// Link directions of the string link screen.
enum Link_direction : int { kLink_prev = 0, kLink_next = 2 };

// The string link screen (CInquiry_3) without its controls: a chain grown from a start record by the words
// that follow (next) or precede (previous) its last word between delimiters.
class Link_chain {
public:
    Link_chain(const Word_tables& lk_tables, int lk_direction, int lk_sw_out_kind, std::string lk_name_target,
               Int5_CString lk_start);

    // Button 1139: the candidate lk_index joins the chain.
    void Link(std::size_t lk_index);
    // Button 2: the last record leaves the chain (never the start).
    void Undo();

    const std::vector<Int5_CString>& Candidates() const { return m_candidates; }
    const std::vector<Int5_CString>& Chain() const { return m_chain; }
    // Edit 1138, edit 1148, list 1136, list 1137 (in reading order), button 2.
    std::string Text_direction() const;
    std::string Header() const;
    std::vector<std::string> Lines_candidate() const;
    std::vector<std::string> Lines_chain() const;
    bool Sw_show_undo() const { return m_chain.size() > 1; }

    // Button 1140: WordLinkList.txt, then Notepad on it.
    void Write_memo() const;
    void Write_memo(std::ostream& lk_out, const std::string& lk_date_time) const;

private:
    // Display_under_part without the controls: the candidates of the chain's last word.
    void Display_under_part();

    const Word_tables& m_tables;
    int m_direction;
    int m_sw_out_kind;
    std::string m_name_target;
    std::vector<Int5_CString> m_chain;
    std::vector<Int5_CString> m_candidates;
};

// The message of a key that is not a word of the tables.
inline constexpr const char* kText_key_not_found = " 検索Keyは見つかりませんでした";

// Messages of the screens that need a selection (OK box).
inline constexpr const char* kText_select_hasei = "派生文字列一覧の項目をクリックして選択をしてください";
inline constexpr const char* kText_select_ganyu = "含有文字列一覧の項目をクリックして選択をしてください";
inline constexpr const char* kText_select_document =
    "文章ファィル毎　文字列頻度一覧の項目をクリックして選択をしてください";
inline constexpr const char* kText_select_link = "Link可能文字列一覧の項目をクリックして選択をしてください";

}  // namespace tavrik
