/*
 * Reads one document into the character stream and bounds the stream's size beforehand.
 * Set_int_list_From_word_file drops newlines and line-leading blanks when omission is on. It
 * registers each kept character in the word tables, appends it to the stream and gives it a kind
 * and a per-kind count. It then runs the inhibit checks of class_inhibit_top, which marks stream
 * items through Stream_inhibit_items. Count_items_at_most gives the bound the stream is reserved
 * with before any reading.
 */
#include "engine/input/document_reader.h"

#include <system_error>

#include "foundation/codes.h"
#include "foundation/text_file.h"
#include "platform/file_system.h"

namespace tavrik {
namespace {

// The inhibit check marks stream items by index.
class Stream_inhibit_items final : public Inhibit_items {
public:
    // Holds a reference to the stream, so class_inhibit_top can mark items by index without
    // knowing Char_stream; the stream must outlive the adapter.
    explicit Stream_inhibit_items(Char_stream& lk_stream) : m_stream(lk_stream) {}
    void Add_inhibit(std::uint32_t lk_index, int lk_bits) override {
        m_stream[lk_index].Add_inhibit(lk_bits);
    }

private:
    Char_stream& m_stream;
};

bool Is_blank(char16_t lk_char) {
    // U+3000 is the ideographic space; these blanks are dropped only at the start of a line, and
    // only with newline omission on.
    return lk_char == u'\t' || lk_char == u' ' || lk_char == u'\u3000';
}

}  // namespace

int Set_int_list_From_word_file(int lk_sw_single, const Document_entry& lk_document,
                                const Linkage_Common& lk_settings, Reading_parts& lk_parts) {
    const int wkl_code = lk_settings.m_code_char_input;
    Char_Wide wkl_file;
    // Only UTF-16 input adds the binary flag; other codes open with kOpen_input alone.
    wkl_file.Open_Wide(wkl_code == kCode_utf16 ? (kOpen_input | kOpen_binary) : kOpen_input,
                       lk_document.m_name_file, Report_site{"No_Char_Control::Set_int_list_From_word_file"},
                       wkl_code, lk_settings.m_limit_display_input);
    wkl_file.m_code_char_copy = wkl_code;
    lk_parts.m_stream.m_name = lk_document.m_name_file;

    const bool wkl_sw_omit = lk_settings.m_sw_omit_NL == kSw_on;
    Stream_inhibit_items wkl_items(lk_parts.m_stream);
    Inhibit_pending wkl_pending;
    // Occurrences of characters met before are given to their pair lists when the document is read.
    Occurrence_tally wkl_tally;
    const auto Give_tally = [&] {
        wkl_tally.Give_to(*lk_parts.m_tables.m_p_table_Link_1_Word, lk_document.m_no_file_bunsyou);
    };
    std::uint32_t wkl_no_line = 1;
    bool wkl_line_start = false;  // false at the very start: leading blanks of a document stay
    int wkl_no_group_prev = 0;

    while (const char16_t* wkl_p_char = wkl_file.Read_char_wide(lk_sw_single)) {
        const char16_t wkl_char = *wkl_p_char;
        // A dropped blank leaves wkl_line_start true, so a whole run of leading blanks goes: a
        // newline, two ideographic spaces and then x leave only x. Dropped newlines still advance
        // the line count below.
        const bool wkl_dropped = wkl_sw_omit && (wkl_char == u'\n' || (wkl_line_start && Is_blank(wkl_char)));
        if (!wkl_dropped) {
            const int wkl_no_key =
                lk_parts.m_tables.Set_no_key(wkl_char, lk_document.m_no_file_bunsyou, &wkl_tally);
            // Zero means the single-character table is full; the occurrences tallied so far are
            // still given before stopping.
            if (wkl_no_key == 0) {
                Give_tally();
                wkl_file.Close();
                return kStop;
            }
            const std::uint32_t wkl_index =
                lk_parts.m_stream.Append(wkl_no_key, lk_document.m_no_file_bunsyou, wkl_no_line);
            const Char_kind wkl_kind = lk_parts.m_kinds.Get_char_kind(wkl_char, wkl_no_group_prev);
            Stream_item& wkl_item = lk_parts.m_stream[wkl_index];
            wkl_item.m_attribute = static_cast<std::uint8_t>(wkl_kind.m_attribute);
            wkl_item.Add_inhibit(wkl_kind.m_inhibit);
            if (wkl_kind.m_no_total >= 0)
                ++lk_parts.m_table_total[static_cast<std::size_t>(wkl_kind.m_no_total)];

            lk_parts.m_inhibit.Check_inhibit(wkl_char, wkl_index, wkl_kind.m_attribute, wkl_pending,
                                             wkl_kind.m_no_group, wkl_items);
            // A character's table kind is the kind of its first occurrence in the run.
            Link_Word_Basis* wkl_p_word = lk_parts.m_tables.Return_p_word(wkl_no_key);
            if ((wkl_p_word->m_attribute_word & kKind_mask) == 0)
                wkl_p_word->m_attribute_word |= wkl_kind.m_attribute;
            wkl_no_group_prev = wkl_kind.m_no_group;
            wkl_line_start = false;
        }
        if (wkl_char == u'\n') {
            ++wkl_no_line;
            wkl_line_start = true;
        }
    }
    // A string cannot end on what still waits: the document ends there.
    wkl_pending.Mark_all(wkl_items, DEFINE_bit23_No_Append);
    Give_tally();
    wkl_file.Close();
    // The document's name is listed with its cut position, or 0 when Find_text_cut answers no
    // value.
    if (wkl_file.Text_cut()) {
        lk_parts.m_list_text_cut.push_back(
            {lk_document.m_name_file, Find_text_cut(lk_document.m_name_file, wkl_code).value_or(0)});
    }
    return kGo;
}

// One item per form feed plus one per byte, or per two bytes for UTF-16: two UTF-16 documents of
// 100 and 30 bytes give 2 + 50 + 15 = 67. A file whose size cannot be read adds only its form
// feed.
std::size_t Count_items_at_most(const Document_list& lk_documents, int lk_code_char_input) {
    std::size_t wkl_count = lk_documents.size();  // the form feeds
    for (const Document_entry& wkl_document : lk_documents) {
        std::error_code wkl_error;
        const auto wkl_size = std::filesystem::file_size(Native_path(wkl_document.m_name_file), wkl_error);
        if (wkl_error) continue;
        wkl_count += lk_code_char_input == kCode_utf16 ? wkl_size / 2 : wkl_size;
    }
    return wkl_count;
}

}  // namespace tavrik
