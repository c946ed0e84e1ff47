/*
 * Helpers shared by the definition-file readers: TAB-separated fields, escape replacement, and a
 * line loop that skips comment lines.
 */
#include "engine/input/definition_line.h"

#include "foundation/text_file.h"
#include "foundation/text_helpers.h"

namespace tavrik {

void Replace_escapes(std::u16string& lk_text) {
    Replace_all_in_place(lk_text, u"\\n", u"\n");
    Replace_all_in_place(lk_text, u"\\r", u"\r");
    Replace_all_in_place(lk_text, u"\\f", u"\f");
    Replace_all_in_place(lk_text, u"\\t", u"\t");
}

// Skips lk_no TABs, then takes the text up to the next TAB or the end. For 1 TAB ( TAB ), field 2
// starts after the second TAB and is ")"; two adjacent TABs give an empty field.
std::u16string Extract_token(const std::u16string& lk_line, int lk_no) {
    std::size_t wkl_start = 0;
    for (int wkl_i = 0; wkl_i < lk_no; ++wkl_i) {
        const std::size_t wkl_tab = lk_line.find(u'\t', wkl_start);
        if (wkl_tab == std::u16string::npos) return std::u16string();
        wkl_start = wkl_tab + 1;
    }
    const std::size_t wkl_end = lk_line.find(u'\t', wkl_start);
    return lk_line.substr(wkl_start,
                          wkl_end == std::u16string::npos ? std::u16string::npos : wkl_end - wkl_start);
}

void Read_definition_lines(
    const std::string& lk_name_file, const Report_site& lk_caller, int lk_limit_display_input,
    const std::function<void(const std::u16string& lk_line, int lk_cnt_input)>& lk_take) {
    FileW0_Class wkl_file;
    wkl_file.Open_Wide(kOpen_input, lk_name_file, lk_caller, kCode_utf8, lk_limit_display_input);
    // Comment lines are counted too, so lk_cnt_input matches the line's place in the file; an
    // empty line is not skipped and reaches lk_take.
    int wkl_cnt_input = 0;
    int wkl_no_line_file = 0;
    while (const std::u16string* wkl_p_line = wkl_file.Getline_Wide(wkl_no_line_file)) {
        ++wkl_cnt_input;
        if (!wkl_p_line->empty() && (*wkl_p_line)[0] == u'*') continue;
        lk_take(*wkl_p_line, wkl_cnt_input);
    }
    wkl_file.Close();
}

}  // namespace tavrik
