/*
 * Cuts a definition-file line into its TAB-separated fields and turns the written escapes \n, \r,
 * \f and \t into control characters.
 */
#include "engine/definition_line.h"

#include "foundation/text_helpers.h"

namespace tavrik {

void Replace_escapes(std::u16string& lk_text) {
    Replace_all_in_place(lk_text, u"\\n", u"\n");
    Replace_all_in_place(lk_text, u"\\r", u"\r");
    Replace_all_in_place(lk_text, u"\\f", u"\f");
    Replace_all_in_place(lk_text, u"\\t", u"\t");
}

std::u16string Extract_token(const std::u16string& lk_line, int lk_no) {
    std::size_t wkl_start = 0;
    // Each pass skips one TAB; for "a\tb" and lk_no 2, the second search fails, so the answer is
    // empty.
    for (int wkl_i = 0; wkl_i < lk_no; ++wkl_i) {
        const std::size_t wkl_tab = lk_line.find(u'\t', wkl_start);
        if (wkl_tab == std::u16string::npos) return std::u16string();
        wkl_start = wkl_tab + 1;
    }
    // Without a later TAB, the field runs to the line's end.
    const std::size_t wkl_end = lk_line.find(u'\t', wkl_start);
    return lk_line.substr(wkl_start,
                          wkl_end == std::u16string::npos ? std::u16string::npos : wkl_end - wkl_start);
}

}  // namespace tavrik
