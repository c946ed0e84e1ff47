// The state the bind leaves behind, built by hand: a character stream whose items carry the longest
// string bound from them, and tables holding those strings with the counts the bind gives them. Tests of
// what follows the bind start from here instead of running it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/char_stream.h"
#include "engine/model/defines.h"
#include "engine/model/word_tables.h"
#include "platform/platform.h"

namespace tavrik {

class Bound_state {
public:
    explicit Bound_state(int lk_limit_1 = 100, int lk_limit_2 = 1000, int lk_limit_kugiri = 1000)
        : m_platform({nullptr, nullptr, &m_launcher, &m_dialogs}) {
        m_tables.Create_empty_tables(lk_limit_1, lk_limit_2, lk_limit_kugiri);
    }

    // Kind of a test character: 、。」 close, 「 opens, the form feed has none, anything else is kanji (a
    // character in no definition list).
    static int Kind_of(char16_t lk_char) {
        switch (lk_char) {
            case u'、':
            case u'。':
            case u'」':
                return DEFINE_bit5_Kugiri_Last;
            case u'「':
                return DEFINE_bit6_Kugiri_Top;
            case kChar_form_feed:
                return 0;
            default:
                return DEFINE_bit0_Kanji;
        }
    }

    // Reads one document: lk_text character by character, a form feed first unless it is the first
    // document. lk_lens gives the length of the string bound at each position (missing or 1: the
    // character alone); each such string is bound left to right, one character at a time, counting every
    // prefix of two or more characters once per position, as the bind's passes count them.
    void Append_document(int lk_no_file, std::u16string_view lk_text, std::vector<int> lk_lens = {}) {
        if (m_stream.Size() != 0) Append_char(kChar_form_feed, m_no_file_last);
        m_no_file_last = lk_no_file;
        const std::size_t wkl_first = m_stream.Size();
        for (const char16_t wkl_char : lk_text) Append_char(wkl_char, lk_no_file);
        for (std::size_t wkl_i = 0; wkl_i < lk_lens.size(); ++wkl_i) {
            if (lk_lens[wkl_i] > 1) Bind_at(wkl_first + wkl_i, lk_lens[wkl_i]);
        }
    }

    // Reads one document made of the words of lk_words, separated by blanks: a word of several characters
    // is the string bound at its first position; the positions inside it keep their own character.
    void Append_words(int lk_no_file, std::u16string_view lk_words) {
        std::u16string wkl_text;
        std::vector<int> wkl_lens;
        std::size_t wkl_start = 0;
        while (wkl_start <= lk_words.size()) {
            std::size_t wkl_end = lk_words.find(u' ', wkl_start);
            if (wkl_end == std::u16string_view::npos) wkl_end = lk_words.size();
            const std::u16string_view wkl_word = lk_words.substr(wkl_start, wkl_end - wkl_start);
            if (!wkl_word.empty()) {
                wkl_text += wkl_word;
                wkl_lens.push_back(static_cast<int>(wkl_word.size()));
                wkl_lens.resize(wkl_lens.size() + wkl_word.size() - 1, 1);
            }
            wkl_start = wkl_end + 1;
        }
        Append_document(lk_no_file, wkl_text, wkl_lens);
    }

    // The key of the bound string or character whose text is lk_text (left to right), or 0.
    int Key(std::u16string_view lk_text) const { return m_tables.Return_no_word_from_text(lk_text); }
    // The entry whose text is lk_text (left to right); it must exist.
    Link_Word_Basis& Word(std::u16string_view lk_text) { return *m_tables.Return_p_word(Key(lk_text)); }
    // The word of an issued key of a character or a string.
    Link_Word_Basis& Word(int lk_no_key) { return *m_tables.Return_p_word(lk_no_key); }
    // The entry of any issued key, runs of words too.
    const Key_list& Refer_to(int lk_no_key) const { return m_tables.Refer_to(lk_no_key); }
    const Key_list& Refer_to(std::u16string_view lk_text) const { return Refer_to(Key(lk_text)); }
    Link_Entry_Basis& Entry(int lk_no_key) { return *m_tables.Return_p_entry(lk_no_key); }
    Link_Entry_Basis& Entry(std::u16string_view lk_text) { return Entry(Key(lk_text)); }

    Recording_launcher m_launcher;
    Scripted_dialogs m_dialogs;
    Scoped_platform m_platform;
    Word_tables m_tables;
    Char_stream m_stream;

private:
    void Append_char(char16_t lk_char, int lk_no_file) {
        const int wkl_no_key = m_tables.Set_no_key(lk_char, lk_no_file);
        const std::uint32_t wkl_index = m_stream.Append(wkl_no_key, lk_no_file, 1);
        m_stream[wkl_index].m_attribute = static_cast<std::uint8_t>(Kind_of(lk_char));
        m_tables.Return_p_word(wkl_no_key)->m_attribute_word |= Kind_of(lk_char);
    }

    // What a bind pass leaves at position lk_index for a string of lk_len characters.
    void Bind_at(std::size_t lk_index, int lk_len) {
        Stream_item& wkl_item = m_stream[lk_index];
        int wkl_no_key = wkl_item.m_no_word;
        for (int wkl_k = 1; wkl_k < lk_len; ++wkl_k) {
            const int wkl_no_left = wkl_no_key;
            const int wkl_no_right = m_stream[lk_index + static_cast<std::size_t>(wkl_k)].m_no_word;
            wkl_no_key = m_tables.Find_bound(wkl_no_left, wkl_no_right);
            if (wkl_no_key == 0) {
                wkl_no_key = m_tables.Make_Link_2_Word__map_2int(
                    wkl_no_left, wkl_no_right, Word_tables::kTable_string, 1, DEFINE_bit24_Bound);
            } else {
                m_tables.Return_p_word(wkl_no_key)->Add_cnt_add(1);
            }
            m_tables.Return_p_word(wkl_no_key)
                ->m_T_list_no_file_bunsyou.Add_occurrence(m_stream.No_file_bunsyou(lk_index));
            m_tables.Edit_refer_to(wkl_no_left).Add_once(wkl_no_key);
        }
        wkl_item.m_no_word_bind = wkl_no_key;
        wkl_item.m_len_bound = static_cast<std::uint16_t>(lk_len);
    }

    int m_no_file_last = 0;
};

}  // namespace tavrik
