/*
 * Runs the input stage in a fixed order: the definition lists, the inhibited-string file when its
 * switch is on, the proofreading rules, the encoding check of the definition files, the kind
 * table, then the documents into the stream, the question about documents that stopped early and
 * the keys of the delimiter pairs. Each step that answers 1 returns at once, so nothing after it
 * runs.
 */
#include "engine/input/input_stage.h"

#include "engine/input/document_reader.h"

namespace tavrik {

int Set_from_file(Linkage_Common& lk_settings, Input_stage& lk_stage, Word_tables& lk_tables,
                  Char_stream& lk_stream, class_file_bunsyou& lk_file_bunsyou,
                  const class_suffix_file& lk_suffix_file) {
    Set_char_define_lists_from_files(lk_stage.m_lists, lk_stage.m_kugiri, lk_settings);
    if (lk_settings.m_sw_inhibit == kSw_on) {
        lk_stage.m_inhibit.Set_From_file(lk_settings.m_name_file_inhibit, lk_settings.m_limit_display_input);
    }
    Set_check_kousei_from_files(lk_settings, lk_stage.m_list_check_kousei);
    if (Check_definition_cuts(lk_settings) == 1) return 1;
    lk_stage.m_kinds.Build(lk_stage.m_lists, lk_stage.m_kugiri, lk_settings);
    if (lk_settings.m_sw_dictionary_only == 1) return 2;

    if (Set_reading_list(lk_settings, lk_suffix_file, lk_file_bunsyou, lk_stage.m_list_document) == 1)
        return 1;
    // One reservation for every document: the stream never moves while it is read.
    lk_stream.Reserve(Count_items_at_most(lk_stage.m_list_document, lk_settings.m_code_char_input));
    Reading_parts wkl_parts{lk_tables, lk_stage.m_kinds, lk_stage.m_inhibit, lk_stream,
                            lk_stage.m_table_total};
    // 1 when the reading list holds one document, 2 when it holds more; every read gets the same
    // value.
    const int wkl_sw_single = lk_stage.m_list_document.size() == 1 ? 1 : 2;
    for (const Document_entry& wkl_document : lk_stage.m_list_document) {
        if (Set_int_list_From_word_file(wkl_sw_single, wkl_document, lk_settings, wkl_parts) == 1) return 1;
    }
    // Comes only after the last document, since it hands back the room reserved beyond the filled
    // items.
    lk_stream.Done_appending();
    if (Ask_document_cuts(wkl_parts.m_list_text_cut, lk_settings) == 1) return 1;

    lk_stage.m_kugiri.Set_list_no_top_last(
        [&lk_tables](char16_t lk_char) { return lk_tables.m_map_no_key_wchar.Find(lk_char); });
    return 2;
}

}  // namespace tavrik
