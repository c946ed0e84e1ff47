#include "engine/output/dictionary.h"

#include <climits>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "foundation/error_report.h"
#include "foundation/run_log.h"
#include "platform/code_page.h"

namespace tavrik {
namespace {

constexpr const char* kName_class_control = "class No_Char_Control";
constexpr int kVersion_io_control = 1;
constexpr const char* kFunction_read_write = "No_Char_Control::Read_Write";

// Smallest records in a file (no class header, empty lists): a count beyond these is a damaged file.
constexpr std::uint64_t kBytes_Link_1_Word = 2 + 8 * 4;
constexpr std::uint64_t kBytes_Link_2_Word = 3 * 4 + 8 * 4;

// Names, texts and limits of one table's transfer.
struct Table_texts {
    const char* m_name_array;  // "Link_1_Word Array"
    const char* m_field;       // the count as the damaged-file report names it
    std::string m_hint;        // last line of the table's index report
    std::string m_message;     // creation failure
    const char* m_text;        // creation failure, second line
    std::string m_log_label;   // capacity entry of the run log
};

template <class T>
void Transfer_table(int lk_1_direction, File0_Class& lk_2_file,
                    std::unique_ptr<T_Array_Save<T>>& lk_3_p_table, int lk_4_limit,
                    std::uint64_t lk_5_bytes_min, const Table_texts& lk_6_texts) {
    if (lk_1_direction != kDirection_read) {
        T_Array_Save<T>& wkl_table = *lk_3_p_table;
        // The reader takes the count as the number of slots that follow, so it is the number of slots
        // written. The count of slots in use falls short of it once a word read from a dictionary had
        // no frequency in the run that wrote it (its slot was filled with use count 0).
        std::int32_t wkl_cnt_element = wkl_table.m_index_last + 1;
        lk_2_file.Read_Write_int(lk_1_direction, wkl_cnt_element, lk_6_texts.m_field);
        wkl_table.Read_Write(lk_1_direction, lk_2_file, wkl_cnt_element);
        return;
    }
    std::int32_t wkl_cnt_element = 0;
    lk_2_file.Read_Write_int(lk_1_direction, wkl_cnt_element, lk_6_texts.m_field);
    // Slot 0 always holds the placeholder, so a table of a dictionary is never empty.
    lk_2_file.Check_count_left(wkl_cnt_element, 1, lk_5_bytes_min, lk_6_texts.m_field, kFunction_read_write);
    const std::int64_t wkl_cnt_limit = static_cast<std::int64_t>(lk_4_limit / 2) + wkl_cnt_element;
    if (wkl_cnt_limit > INT_MAX) {
        Report_end(Form_text_line(Report_site("No_Char_Control::Read_Write"), lk_6_texts.m_message,
                                  lk_6_texts.m_text));
    }
    const int wkl_cnt_limit_table = static_cast<int>(wkl_cnt_limit);
    lk_3_p_table = Word_tables::Make_table<T>(lk_6_texts.m_name_array, wkl_cnt_limit_table, lk_6_texts.m_hint,
                                              lk_6_texts.m_message, lk_6_texts.m_text);
    Log_entry(kMarker_info, "No_Char_Control::Read_Write")
        << lk_6_texts.m_log_label << std::to_string(wkl_cnt_limit_table);
    lk_3_p_table->Read_Write(lk_1_direction, lk_2_file, wkl_cnt_element);
}

// The key slot lk_index of a table would have been given.
int Key_of_slot(int lk_kind_table, int lk_index) {
    if (lk_kind_table == 0) return Key_single(lk_index);
    return lk_kind_table == Word_tables::kTable_string ? Key_string(lk_index) : Key_between(lk_index);
}

// Table (0 single, 1 string, 2 between delimiters) and slot of a key, or false when no slot from 1 to the
// last one filled holds it.
bool Find_slot(const Word_tables& lk_tables, int lk_no_key, int& lk_kind_table, int& lk_index) {
    if (lk_no_key > 0) {
        lk_kind_table = Word_tables::kTable_string;
        lk_index = lk_no_key;
        return lk_index <= lk_tables.m_p_table_Link_2_Word->m_index_last;
    }
    if (Is_key_word(lk_no_key)) {
        lk_kind_table = 0;
        lk_index = Index_single(lk_no_key);
        return lk_index >= 1 && lk_index <= lk_tables.m_p_table_Link_1_Word->m_index_last;
    }
    lk_kind_table = Word_tables::kTable_kugiri;
    lk_index = Index_between(lk_no_key);
    return lk_index >= 1 && lk_index <= lk_tables.m_p_table_Link_2_Word_Kugirimojikan->m_index_last;
}

// Slot 0 must be the placeholder and every other slot must carry its own key; a bound word's parts must
// be words held before it in the same table or held in a table it may be built from, its length the sum
// of theirs, and every containing key must name a word held. Anything else would send later stages to a
// wrong slot, to a slot that does not exist or round in a circle. Every document pair must name a document
// of the file's own list: the lists look each one up by its number at the end of a run.
void Check_keys(const File0_Class& lk_file, const Word_tables& lk_tables,
                const class_file_bunsyou& lk_file_bunsyou) {
    const auto Report_field = [&](const char* lk_name_table, int lk_index, const std::string& lk_field,
                                  std::int64_t lk_value) {
        lk_file.Report_damaged("No_Char_Control::Read_dictionary",
                               std::string(lk_name_table) + " slot " + std::to_string(lk_index) + " " +
                                   lk_field + " : " + std::to_string(lk_value));
    };
    const auto Check_documents = [&](const Link_Entry_Basis& lk_word, const char* lk_name_table,
                                     int lk_index) {
        for (const Document_pair& wkl_pair : lk_word.m_T_list_no_file_bunsyou) {
            if (wkl_pair.m_int_1 >= 0 &&
                lk_file_bunsyou.Ref_index_file(wkl_pair.m_int_1) < lk_file_bunsyou.Ref_cnt_file())
                continue;
            lk_file.Report_damaged(
                "No_Char_Control::Read_dictionary",
                std::string(lk_name_table) + " slot " + std::to_string(lk_index) +
                    " m_T_list_no_file_bunsyou document : " + std::to_string(wkl_pair.m_int_1) +
                    " (documents : " + std::to_string(lk_file_bunsyou.Ref_cnt_file()) + ")");
        }
    };
    const auto Check_table = [&](const auto& lk_table, int lk_kind_table, const char* lk_name_table) {
        using Word = std::decay_t<decltype(lk_table[0])>;
        Check_documents(lk_table[0], lk_name_table, 0);
        // The placeholders' keys (0 and 0x80000000) are the only ones with no low 31 bits.
        if ((static_cast<std::uint32_t>(lk_table[0].m_no_key) & 0x7FFFFFFFu) != 0)
            Report_field(lk_name_table, 0, "m_no_key", lk_table[0].m_no_key);
        constexpr bool kBound = !std::is_same_v<Word, Link_1_Word>;
        if constexpr (kBound) {
            if (lk_table[0].m_no_word_left != 0)
                Report_field(lk_name_table, 0, "m_no_word_left", lk_table[0].m_no_word_left);
            if (lk_table[0].m_no_word_right != 0)
                Report_field(lk_name_table, 0, "m_no_word_right", lk_table[0].m_no_word_right);
        }
        for (int wkl_index = 1; wkl_index <= lk_table.m_index_last; ++wkl_index) {
            if constexpr (kBound) {
                // The length of a right part is read from a slot anywhere in the tables: asked for some
                // slots ahead.
                constexpr int kAhead = 16;
                if (wkl_index + kAhead <= lk_table.m_index_last) {
                    const int wkl_no_ahead = lk_table[wkl_index + kAhead].m_no_word_right;
                    int wkl_kind_ahead = 0;
                    int wkl_index_ahead = 0;
                    if (Find_slot(lk_tables, wkl_no_ahead, wkl_kind_ahead, wkl_index_ahead)) {
                        Prefetch_slot(lk_tables.Return_p_entry(wkl_no_ahead));
                    }
                }
            }
            const Word& wkl_word = lk_table[wkl_index];
            if (wkl_word.m_no_key != Key_of_slot(lk_kind_table, wkl_index))
                Report_field(lk_name_table, wkl_index, "m_no_key", wkl_word.m_no_key);
            Check_documents(wkl_word, lk_name_table, wkl_index);
            int wkl_kind_part = 0;
            int wkl_index_part = 0;
            // A run has no containing keys (its record is refused when it gives some).
            if constexpr (!std::is_same_v<Word, Link_Run>) {
                for (const int wkl_no_ganyu : wkl_word.Lists().m_T_list_no_word_ganyu) {
                    if (!Find_slot(lk_tables, wkl_no_ganyu, wkl_kind_part, wkl_index_part))
                        Report_field(lk_name_table, wkl_index, "m_T_list_no_word_ganyu", wkl_no_ganyu);
                }
            }
            if constexpr (kBound) {
                const std::pair<const char*, int> wkl_parts[] = {
                    {"m_no_word_left", wkl_word.m_no_word_left},
                    {"m_no_word_right", wkl_word.m_no_word_right}};
                std::int64_t wkl_len_parts = 0;
                for (const auto& [wkl_field, wkl_no_part] : wkl_parts) {
                    // Strings are bound from characters and strings only, so no chain of parts can
                    // come back to a slot.
                    if (!Find_slot(lk_tables, wkl_no_part, wkl_kind_part, wkl_index_part) ||
                        (wkl_kind_part == lk_kind_table && wkl_index_part >= wkl_index) ||
                        (lk_kind_table == Word_tables::kTable_string &&
                         wkl_kind_part == Word_tables::kTable_kugiri)) {
                        Report_field(lk_name_table, wkl_index, wkl_field, wkl_no_part);
                    }
                    wkl_len_parts += lk_tables.Return_p_entry(wkl_no_part)->Ref_T_len_key();
                }
                // Texts and the variation check size their work by the stored length.
                if (wkl_word.m_T_len_key != wkl_len_parts)
                    Report_field(lk_name_table, wkl_index, "m_T_len_key", wkl_word.m_T_len_key);
            }
        }
    };
    Check_table(*lk_tables.m_p_table_Link_1_Word, 0, "Link_1_Word Array");
    Check_table(*lk_tables.m_p_table_Link_2_Word, Word_tables::kTable_string, "Link_2_Word Array");
    Check_table(*lk_tables.m_p_table_Link_2_Word_Kugirimojikan, Word_tables::kTable_kugiri,
                "Link_2_Word Array (kugiri)");
}

// The refer-to links of the string table and the three maps, none of which the file holds.
void Rebuild_links_maps(Word_tables& lk_tables) {
    T_Array_Save<Link_2_Word>& wkl_table_2 = *lk_tables.m_p_table_Link_2_Word;
    lk_tables.Clear_refer_to();
    for (int wkl_index = 0; wkl_index <= wkl_table_2.m_index_last; ++wkl_index) {
        const Link_2_Word& wkl_word = wkl_table_2[wkl_index];
        if (wkl_word.m_no_word_left == 0) continue;
        lk_tables.Edit_refer_to(wkl_word.m_no_word_left).Add_once(wkl_word.m_no_key);
        if (wkl_word.m_no_word_right > 0)
            lk_tables.Edit_refer_to(wkl_word.m_no_word_right).Add_once(wkl_word.m_no_key);
    }
    const T_Array_Save<Link_1_Word>& wkl_table_1 = *lk_tables.m_p_table_Link_1_Word;
    lk_tables.m_map_no_key_wchar = Wchar_map();
    for (int wkl_index = 1; wkl_index <= wkl_table_1.m_index_last; ++wkl_index) {
        lk_tables.m_map_no_key_wchar.Set(wkl_table_1[wkl_index].m_WCHAR, wkl_table_1[wkl_index].m_no_key);
    }
    const auto Fill_map = [](const auto& lk_table, Pair_map& lk_map, const auto& lk_parts_of) {
        lk_map = Pair_map();
        Map_pairs_of(lk_table, 0, lk_map, lk_parts_of);
    };
    Fill_map(wkl_table_2, lk_tables.m_map_no_key_2int, lk_tables.Parts_of_strings());
    Fill_map(*lk_tables.m_p_table_Link_2_Word_Kugirimojikan, lk_tables.m_map_no_key_2int_kugiri,
             lk_tables.Parts_of_runs());
}

}  // namespace

int Read_Write_dictionary(int lk_1_direction, File0_Class& lk_2_file, Dictionary_parts& lk_3_parts) {
    const int wkl_version_io_work =
        lk_2_file.Get_no_version(lk_1_direction, kName_class_control, kVersion_io_control);
    if (wkl_version_io_work != kVersion_io_control) {
        Report_end(Form_named_int(Report_site("No_Char_Control::Read_Write"),
                                  " Character_No Read_Write wkl_version_io_work エラー   "_sj,
                                  "wkl_version_io_work", wkl_version_io_work));
    }
    Word_tables& wkl_tables = lk_3_parts.m_tables;
    Transfer_table(
        lk_1_direction, lk_2_file, wkl_tables.m_p_table_Link_1_Word, lk_3_parts.m_limit_Table_Link_1_Word,
        kBytes_Link_1_Word,
        Table_texts{"Link_1_Word Array", "Link_1_Word m_cnt_element",
                    " Main画面の　文字Table limitを増加してください"_sj, "  文字　Table 作成　失敗 "_sj,
                    "T_Array_Save<Link_1_Word >(_T(\"Link_1_Word Array\"), wkl_cnt_limit_table)",
                    " Link_1_Word Table Limit 要素数　 = "_sj});
    Transfer_table(
        lk_1_direction, lk_2_file, wkl_tables.m_p_table_Link_2_Word, lk_3_parts.m_limit_Table_Link_2_Word,
        kBytes_Link_2_Word,
        Table_texts{"Link_2_Word Array", "Link_2_Word m_cnt_element",
                    " Main画面の　文字列Table limitを増加してください"_sj, " 文字列　Table 作成　失敗"_sj,
                    "T_Array_Save <Link_2_Word >(_T(\"Link_2_Word Array\"), wkl_cnt_limit_table)",
                    " Link_2_Word Table Limit 要素数　 = "_sj});
    Transfer_table(lk_1_direction, lk_2_file, wkl_tables.m_p_table_Link_2_Word_Kugirimojikan,
                   lk_3_parts.m_limit_Table_Link_2_Word_Kugirimojikan, kBytes_Link_2_Word,
                   Table_texts{"Link_2_Word Array", "Link_2_Word (kugiri) m_cnt_element",
                               " Main画面の　文字列Table (区切り間文字列) limitを増加してください"_sj,
                               " 文字列　Table 作成　失敗"_sj,
                               "T_Array_Save <Link_2_Word >(_T(\"Link_2_Word Array\"), wkl_cnt_limit_table)",
                               " Link_2_Word (区切文字間文字列) Table Limit 要素数　 = "_sj});

    T_List_Save<class_History>& wkl_list_history = lk_3_parts.m_list_history;
    std::int32_t wkl_cnt_history = wkl_list_history.m_cnt_element;
    lk_2_file.Read_Write_int(lk_1_direction, wkl_cnt_history, "class_History count");
    if (lk_1_direction != kDirection_read) {
        for (class_History* wkl_p_history : wkl_list_history)
            wkl_p_history->Read_Write(lk_1_direction, lk_2_file);
    } else {
        lk_2_file.Check_count_left(wkl_cnt_history, 0, class_History::ms_bytes_min, "class_History count",
                                   kFunction_read_write);
        for (int wkl_i = 0; wkl_i < wkl_cnt_history; ++wkl_i) {
            class_History wkl_history;
            wkl_history.Read_Write(lk_1_direction, lk_2_file);
            wkl_list_history.Add_T(wkl_history);
        }
    }
    lk_3_parts.m_file_bunsyou.Read_Write(lk_1_direction, lk_2_file);
    return 1;
}

void Read_dictionary(const std::string& lk_1_name_dictionary, Dictionary_parts& lk_2_parts) {
    File0_Class wkl_file;
    wkl_file.Open(kRecord_read | kRecord_binary, lk_1_name_dictionary,
                  Report_site("No_Char_Control::Read_dictionary"));
    Read_Write_dictionary(kDirection_read, wkl_file, lk_2_parts);
    // The document record is the last one written: anything after it was never written by a run.
    if (wkl_file.Remaining_input() != 0) {
        wkl_file.Report_damaged("No_Char_Control::Read_dictionary",
                                "class_file_bunsyou : " + std::to_string(wkl_file.Remaining_input()) +
                                    " bytes after the last record");
    }
    wkl_file.Close();
    Check_keys(wkl_file, lk_2_parts.m_tables, lk_2_parts.m_file_bunsyou);
    Rebuild_links_maps(lk_2_parts.m_tables);
}

void Set_dictionary_map(int lk_1_sw_use_dictionary, const std::string& lk_2_name_dictionary,
                        Dictionary_parts& lk_3_parts) {
    if (lk_1_sw_use_dictionary == kDictionary_in_out) {
        Read_dictionary(lk_2_name_dictionary, lk_3_parts);
        return;
    }
    lk_3_parts.m_tables.Create_empty_tables(lk_3_parts.m_limit_Table_Link_1_Word,
                                            lk_3_parts.m_limit_Table_Link_2_Word,
                                            lk_3_parts.m_limit_Table_Link_2_Word_Kugirimojikan);
}

void Write_dictionary(const std::string& lk_1_name_file, Dictionary_parts& lk_2_parts) {
    File0_Class wkl_file;
    wkl_file.Open(kRecord_create | kRecord_write | kRecord_binary, lk_1_name_file,
                  Report_site("No_Char_Control::Write_dictionary"));
    Read_Write_dictionary(kDirection_write, wkl_file, lk_2_parts);
    wkl_file.Close();
}

}  // namespace tavrik
