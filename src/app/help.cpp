/*
 * Loads the item help entries from the help file and builds what the help screen shows for a
 * number. Set_From_record is the per-line callback of the list's file loader. It turns escaped
 * line breaks into CR LF, converts the line to code page 932 and splits it at tabs into the seven
 * fields. Make_help_view then scans the loaded list for an exact number match.
 */
#include "app/help.h"

#include "foundation/error_report.h"
#include "platform/code_page.h"

namespace tavrik {

int Class_help::Set_From_record(int lk_1_function, int /*lk_2_no_line*/, FileW0_Class& /*lk_3_file*/,
                                int /*lk_4_unused*/, const std::u16string* lk_p5_line) {
    if (lk_p5_line == nullptr) return 2;
    if (lk_1_function != 1) {
        Report_end(Form_named_int(Report_site("Class_help::Set_From_record"), " lk_1_function error  ",
                                  "lk_1_function", lk_1_function));
    }
    if (lk_p5_line->empty() || (*lk_p5_line)[0] == u'*') return 2;

    std::u16string wkl_line = *lk_p5_line;
    // Each backslash-n pair becomes CR LF; the scan goes on after the pair it put in.
    for (std::size_t wkl_at = wkl_line.find(u"\\n"); wkl_at != std::u16string::npos;
         wkl_at = wkl_line.find(u"\\n", wkl_at + 2)) {
        // The pair and its replacement are both two characters, so wkl_at + 2 lands just past the
        // CR LF: "a\nb" typed as backslash and n becomes a, CR, LF, b.
        wkl_line.replace(wkl_at, 2, u"\r\n");
    }
    const std::string wkl_text = Utf16_to_cp932(wkl_line);
    std::string* const wkl_fields[] = {&m_no_help,      &m_name_help,      &m_content_help, &m_range_help,
                                       &m_example_help, &m_operation_help, &m_notes_help};
    std::size_t wkl_start = 0;
    // Fields are filled in order from the tab-separated pieces. A line with fewer pieces leaves
    // the later fields unassigned, and text after a seventh tab is dropped, since the notes field
    // ends at that tab.
    for (std::string* wkl_p_field : wkl_fields) {
        const std::size_t wkl_tab = wkl_text.find('\t', wkl_start);
        *wkl_p_field = wkl_text.substr(wkl_start, wkl_tab == std::string::npos ? std::string::npos
                                                                                : wkl_tab - wkl_start);
        if (wkl_tab == std::string::npos) break;
        wkl_start = wkl_tab + 1;
    }
    return 1;
}

void Load_help_list(Help_list& lk_list, const Report_site& lk_caller) {
    lk_list.Set_From_File(kName_file_help, lk_caller, 0, 0);
}

Help_view Make_help_view(const std::string& lk_no_help, const Help_list& lk_list) {
    for (const Class_help* wkl_p_help : lk_list) {
        if (wkl_p_help->m_no_help != lk_no_help) continue;
        // The number goes in brackets before the name, as " (015) " and then the name.
        return Help_view{" (" + lk_no_help + ") " + wkl_p_help->m_name_help,
                         wkl_p_help->m_content_help,
                         wkl_p_help->m_range_help,
                         wkl_p_help->m_example_help,
                         wkl_p_help->m_operation_help,
                         wkl_p_help->m_notes_help};
    }
    // With no matching entry, only the name and content sections are set; the other four stay
    // empty.
    Help_view wkl_view;
    wkl_view.m_name = " (" + lk_no_help + ") " + "番号に対応するHELPは、ありません"_sj;
    wkl_view.m_content = "DefHelp.txt fileに　HELP 内容を追加してください"_sj;
    return wkl_view;
}

}  // namespace tavrik
