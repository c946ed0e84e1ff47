// Streams for the bind tests, built straight from texts: each character gets its key, its document, the
// kind a default set of definition files would give it and the no-start mark of a closing delimiter.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/bind/bind.h"

namespace tavrik::testing {

// The kind of a test character: 「『（ open, 」』） close, digits, latin letters, hiragana, katakana,
// the form feed, and kanji for the rest.
inline int Kind_of_char(char16_t lk_char) {
    if (lk_char == u'\f') return 0;
    if (lk_char == u'「' || lk_char == u'『' || lk_char == u'（') return DEFINE_bit6_Kugiri_Top;
    if (lk_char == u'」' || lk_char == u'』' || lk_char == u'）') return DEFINE_bit5_Kugiri_Last;
    if (lk_char >= u'0' && lk_char <= u'9') return DEFINE_bit4_Suji;
    if ((lk_char >= u'A' && lk_char <= u'Z') || (lk_char >= u'a' && lk_char <= u'z')) return DEFINE_bit3_Eiji;
    if (lk_char >= u'ぁ' && lk_char <= u'ゖ') return DEFINE_bit1_Hiragana;
    if (lk_char >= u'ァ' && lk_char <= u'ヺ') return DEFINE_bit2_Katakana;
    return DEFINE_bit0_Kanji;
}

// The tables, the stream and the delimiter pairs of one bind.
class Bind_stream {
public:
    explicit Bind_stream(int lk_limit_Table_Link_2_Word = 100000, int lk_limit_runs = 100) {
        m_tables.Create_empty_tables(60000, lk_limit_Table_Link_2_Word, lk_limit_runs);
    }

    // Appends the documents numbered 0, 1000, ... with a form feed after each when there are several, as
    // the reader does; lk_kind_of gives the kinds. The pairs 「」『』（） become delimiter pairs.
    void Append(const std::vector<std::u16string>& lk_documents, int (*lk_kind_of)(char16_t) = Kind_of_char) {
        const bool wkl_sw_separate = lk_documents.size() > 1;
        for (std::size_t wkl_d = 0; wkl_d < lk_documents.size(); ++wkl_d) {
            std::u16string wkl_text = lk_documents[wkl_d];
            if (wkl_sw_separate) wkl_text += u'\f';
            const int wkl_no_file = static_cast<int>(wkl_d) * 1000;
            for (const char16_t wkl_char : wkl_text) {
                const int wkl_no_word = m_tables.Set_no_key(wkl_char, wkl_no_file);
                Stream_item& wkl_item = m_stream[m_stream.Append(wkl_no_word, wkl_no_file, 1)];
                wkl_item.m_attribute = static_cast<std::uint8_t>(lk_kind_of(wkl_char));
                if (wkl_item.m_attribute == DEFINE_bit5_Kugiri_Last)
                    wkl_item.Add_inhibit(DEFINE_bit21_No_Start);
                Link_Word_Basis& wkl_word = *m_tables.Return_p_word(wkl_no_word);
                if ((wkl_word.m_attribute_word & kKind_mask) == 0)
                    wkl_word.m_attribute_word |= wkl_item.m_attribute;
            }
        }
        m_kugiri.m_list_no_top_last.clear();
        for (const char16_t* wkl_pair : {u"「」", u"『』", u"（）"}) {
            const int wkl_top = m_tables.m_map_no_key_wchar.Find(wkl_pair[0]);
            const int wkl_last = m_tables.m_map_no_key_wchar.Find(wkl_pair[1]);
            if (wkl_top != 0 && wkl_last != 0) {
                m_kugiri.m_list_no_top_last.push_back(wkl_top);
                m_kugiri.m_list_no_top_last.push_back(wkl_last);
            }
        }
    }

    // Key of a text bound as ((ab)c)d..., or 0.
    int Key_of(const std::u16string& lk_text) const { return m_tables.Return_no_word_from_text(lk_text); }

    // Every string the bind registered, with this run's frequency.
    std::map<std::u16string, std::uint32_t> Bound() const {
        std::map<std::u16string, std::uint32_t> wkl_bound;
        const T_Array_Save<Link_2_Word>& wkl_table = *m_tables.m_p_table_Link_2_Word;
        for (int wkl_i = 1; wkl_i <= wkl_table.m_index_last; ++wkl_i) {
            const Link_2_Word& wkl_word = wkl_table[wkl_i];
            if ((wkl_word.m_attribute_word & DEFINE_bit24_Bound) == 0) continue;
            std::u16string wkl_text;
            m_tables.Return_word_text_wide(wkl_word, 0, wkl_text);
            wkl_bound[wkl_text] = wkl_word.m_cnt_add;
        }
        return wkl_bound;
    }

    Word_tables m_tables;
    Char_stream m_stream;
    class_kugiri m_kugiri;
};

}  // namespace tavrik::testing
