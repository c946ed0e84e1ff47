// Reading documents into the character stream: every kept character is registered in the
// single-character table, counted per kind and per document, given its kind, and checked for inhibited
// starts and ends.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/input/char_kinds.h"
#include "engine/input/document_collection.h"
#include "engine/input/inhibit.h"
#include "engine/input/text_cut.h"
#include "engine/model/char_stream.h"
#include "engine/model/linkage_common.h"
#include "engine/model/word_tables.h"

namespace tavrik {

// What the reader fills and consults; the run controller owns every part.
struct Reading_parts {
    Word_tables& m_tables;
    Char_kind_table& m_kinds;
    class_inhibit_top& m_inhibit;
    Char_stream& m_stream;
    std::array<std::uint32_t, 7>& m_table_total;  // characters per kind: kanji ... opening delimiters
    std::vector<Text_cut> m_list_text_cut{};      // documents whose text stopped before their end
};

// Reads one document of the reading list into the stream. lk_sw_single is 1 when the list holds exactly
// one document (no form feed is appended after it), else 2. Answers 1 when the single-character table is
// full (its message has been shown), 2 when the document was read (a text that stopped before the end of
// its file is added to m_list_text_cut).
int Set_int_list_From_word_file(int lk_sw_single, const Document_entry& lk_document,
                                const Linkage_Common& lk_settings, Reading_parts& lk_parts);

// An upper bound of the items the documents can give (one per byte, one per two bytes of UTF-16, and
// the form feeds), so the stream can be reserved once and never moves.
std::size_t Count_items_at_most(const Document_list& lk_documents, int lk_code_char_input);

}  // namespace tavrik
