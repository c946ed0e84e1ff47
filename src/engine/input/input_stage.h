// The input stage of a run: the definition files, then the documents into the character stream.
#pragma once

#include <array>
#include <cstdint>

#include "engine/checks/check_kousei.h"
#include "engine/input/char_kinds.h"
#include "engine/input/document_collection.h"
#include "engine/input/file_bunsyou.h"
#include "engine/input/inhibit.h"
#include "engine/model/char_stream.h"
#include "engine/model/linkage_common.h"
#include "engine/model/word_tables.h"

namespace tavrik {

// What the input stage builds and the later stages read: the definition lists and the delimiter pairs,
// the kind table, the inhibited strings, the proofreading rules, the reading list and the characters per
// kind.
struct Input_stage {
    Char_define_lists m_lists;
    class_kugiri m_kugiri;
    Char_kind_table m_kinds;
    class_inhibit_top m_inhibit;
    Check_kousei_list m_list_check_kousei;  // common rules first, then the document-specific ones
    Document_list m_list_document;
    std::array<std::uint32_t, 7> m_table_total{};  // kanji ... opening delimiters
};

// The input stage (No_Char_Control::Set_from_file): loads the delimiter and character files, checks them
// for characters in two lists, loads the inhibited strings and the proofreading rule files that are
// switched on, builds the kind table and, unless only the dictionary is read, reads every selected document
// into lk_stream and keeps the keys of the delimiter pairs that occurred. Answers 1 when the run must end (a
// table is full, the conversion was not confirmed, a definition file is not whole UTF-8, or the user did not
// go on with documents whose text stopped early), 2 otherwise. Faulty definition lines are in the warning
// list; the run driver stops on them.
int Set_from_file(Linkage_Common& lk_settings, Input_stage& lk_stage, Word_tables& lk_tables,
                  Char_stream& lk_stream, class_file_bunsyou& lk_file_bunsyou,
                  const class_suffix_file& lk_suffix_file);

}  // namespace tavrik
