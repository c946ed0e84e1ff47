/*
 * Looks up coded settings both ways: a settings-file word to its code, and a code to its word or
 * display texts. Each lookup scans the table in order, takes the first match, and falls back to
 * m_other when nothing matches; display texts are converted from UTF-8 to code page 932.
 */
#include "engine/model/setting_words.h"

#include "platform/code_page.h"

namespace tavrik {
namespace {

// An unknown code gets m_other's texts, so callers always receive a valid entry.
const Setting_code& Entry_of_code(const Setting_words& lk_words, int lk_code) {
    for (const Setting_code& wkl_code : lk_words.m_codes) {
        if (wkl_code.m_code == lk_code) return wkl_code;
    }
    return lk_words.m_other;
}

}  // namespace

// The comparison is exact and case-sensitive; an unknown word for dictionary use answers 0.
int Code_of_word(const Setting_words& lk_words, std::string_view lk_word) {
    for (const Setting_code& wkl_code : lk_words.m_codes) {
        if (lk_word == wkl_code.m_word_ini) return wkl_code.m_code;
    }
    return lk_words.m_other.m_code;
}

const char* Word_of_code(const Setting_words& lk_words, int lk_code) {
    return Entry_of_code(lk_words, lk_code).m_word_ini;
}

std::string History_text_of_code(const Setting_words& lk_words, int lk_code) {
    return Utf8_to_cp932(Entry_of_code(lk_words, lk_code).m_text_history);
}

std::string Header_text_of_code(const Setting_words& lk_words, int lk_code) {
    return Utf8_to_cp932(Entry_of_code(lk_words, lk_code).m_text_header);
}

}  // namespace tavrik
