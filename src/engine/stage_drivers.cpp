#include "engine/stage_drivers.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "engine/bind/frequencies.h"
#include "engine/bind/kugirikan.h"
#include "engine/checks/yure.h"
#include "foundation/second_core.h"
#include "platform/code_page.h"

namespace tavrik {
namespace {

constexpr const char* kFunction_Bind_Main = "No_Char_Control::Bind_Main";

// A kind group of the settings with its log text.
struct Group_line {
    int Linkage_Common::*m_p_no_group;
    int m_bits;           // kinds the group brings into the set
    std::string m_name;   // bit name text before the value
    int m_value;          // value logged
    std::string m_label;  // text after the value
};

// Delimiters come first: both kinds of a group log a line each.
const std::array<Group_line, 7>& Ref_group_lines() {
    static const std::array<Group_line, 7> wkl_lines = {{
        {&Linkage_Common::m_no_group_kugiri, 96, " DEFINE_bit5_Kugiri_Last　  : "_sj, 32,
         " 区切 Last\t　　"_sj},
        {&Linkage_Common::m_no_group_kugiri, 96, " DEFINE_bit6_Kugiri_Top　  : "_sj, 64,
         " 区切 Top\t　　"_sj},
        {&Linkage_Common::m_no_group_kanji, 1, " DEFINE_bit0_Kanji　   : "_sj, 1, " 漢字 　　　　"_sj},
        {&Linkage_Common::m_no_group_hiragana, 2, " DEFINE_bit1_Hiragana　: "_sj, 2, " 平仮名 　　　　"_sj},
        {&Linkage_Common::m_no_group_katakana, 4, " DEFINE_bit2_Katakana　: "_sj, 4, " 片仮名 　　　　"_sj},
        {&Linkage_Common::m_no_group_eiji, 8, " DEFINE_bit3_Eiji　    : "_sj, 8, " 英字 　　　　"_sj},
        {&Linkage_Common::m_no_group_suji, 16, " DEFINE_bit4_Suji　    : "_sj, 16, " 数字 　　　　"_sj},
    }};
    return wkl_lines;
}

// K as 32 characters 0 or 1, most significant bit first.
std::string Bits_text(int lk_bitset) {
    std::string wkl_text(32, '0');
    for (int wkl_i = 0; wkl_i < 32; ++wkl_i) {
        if ((static_cast<std::uint32_t>(lk_bitset) >> (31 - wkl_i)) & 1u) wkl_text[wkl_i] = '1';
    }
    return wkl_text;
}

}  // namespace

int Bind_Main(const Linkage_Common& lk_settings, Char_stream& lk_stream, class_kugiri& lk_kugiri,
              Word_tables& lk_tables, Progress& lk_progress, Stage_timer& lk_timer) {
    lk_progress.Post_caption("第三段階 (1) - (Bind処理) / 第七段階"_sj);
    // The candidate of each position, for every pass: its pages are made resident by the first pass only.
    std::optional<Candidate_of> wkl_candidate_of;
    if (lk_stream.Size() >= 2) wkl_candidate_of.emplace(lk_stream.Size() - 1);
    for (int wkl_no_group = 1; wkl_no_group <= 7; ++wkl_no_group) {
        int wkl_bitset = 0;
        for (const Group_line& wkl_line : Ref_group_lines()) {
            if (lk_settings.*wkl_line.m_p_no_group != wkl_no_group) continue;
            wkl_bitset |= wkl_line.m_bits;
            Log_entry(kMarker_settings, kFunction_Bind_Main)
                << wkl_line.m_name << wkl_line.m_value << wkl_line.m_label;
        }
        if (wkl_bitset == 0) continue;
        Log_entry(kMarker_settings, kFunction_Bind_Main) << " wkl_bitset　    : "_sj << Bits_text(wkl_bitset);
        if (Bind4(lk_settings.m_limit_bind, lk_stream, wkl_bitset, lk_settings.m_limit_length_bind, lk_kugiri,
                  lk_settings.m_sw_kugiri_string, lk_tables,
                  wkl_candidate_of ? wkl_candidate_of->data() : nullptr) == 1) {
            return 1;
        }
    }
    wkl_candidate_of.reset();
    // Every string has all its documents now.
    T_Array_Save<Link_2_Word>& wkl_table_2 = *lk_tables.m_p_table_Link_2_Word;
    for (int wkl_key = 1; wkl_key <= wkl_table_2.m_index_last; ++wkl_key)
        wkl_table_2[wkl_key].m_T_list_no_file_bunsyou.Shrink_to_fit();
    lk_timer.Log_elapsed(kFunction_Bind_Main, "　第三段階 (1)　- (Bind処理)　"_sj);

    lk_progress.Post_caption("第三段階 (2) - (区切り間文字列 処理) / 第七段階"_sj);
    // The runs' table is the largest of the run: the stream (twelve bytes a character) goes before it
    // grows, unless a later step reads the items.
    const bool wkl_sw_items_later = lk_settings.m_debug_mode == "ON" || lk_settings.m_limit_bind == 1;
    if (wkl_sw_items_later) {
        if (Bind_Word_Kugirikan(lk_stream, lk_settings.m_limit_bind_string_kugiri, lk_tables) == 1) return 1;
    } else {
        // The exclusive frequencies touch no run: taken now, they give the same counts.
        Copy_hindo_konkai_2(lk_tables);
        std::optional<Run_words> wkl_words;
        std::u16string wkl_text;
        {
            // Three readers of the items, on two cores: the walk changes exclusive counts only, which
            // neither the words nor the text read.
            Second_core wkl_walk([&lk_stream, &lk_tables] { Walk_cover_hindo_konkai_2(lk_stream, lk_tables); });
            wkl_words.emplace(lk_stream, *lk_tables.m_p_table_Link_1_Word);
            wkl_text = Stream_text(lk_stream, lk_tables);
            wkl_walk.Join();
        }
        lk_stream.Keep_text_only(std::move(wkl_text));
        if (Bind_Word_Kugirikan(*wkl_words, lk_settings.m_limit_bind_string_kugiri, lk_tables) == 1) return 1;
    }
    lk_timer.Log_elapsed(kFunction_Bind_Main, "　第三段階 (2)　- (区切り間文字列 処理)　"_sj);

    lk_progress.Post_caption("第三段階 (3) - (頻度2 処理) / 第七段階"_sj);
    if (wkl_sw_items_later) {
        Set_hindo_konkai_2(lk_stream, lk_tables);
    } else {
        Add_hindo_ruikei(lk_tables);
    }
    lk_timer.Log_elapsed(kFunction_Bind_Main, "　第三段階 (3)  - (頻度2 処理)　"_sj);

    lk_progress.Post_caption("第三段階 (4) - (含有文字列 処理) / 第七段階"_sj);
    Set_word_ganyu(lk_stream, lk_tables, lk_settings.m_limit_bind);
    lk_timer.Log_elapsed(kFunction_Bind_Main, "　第三段階 (4)  - (含有文字列 処理)　"_sj);
    return 2;
}

void Check_main(const Linkage_Common& lk_settings, Check_kousei_list& lk_list_check_kousei,
                Yure_list& lk_list_yure, Word_tables& lk_tables, const class_file_bunsyou& lk_file_bunsyou,
                Progress& lk_progress, Stage_timer& lk_timer) {
    constexpr const char* kFunction = "No_Char_Control::Check_main";
    lk_progress.Post_caption("第五段階 (1) - (校正チェツク) / 第七段階"_sj);
    Check_kousei(lk_list_check_kousei, lk_tables);
    lk_timer.Log_elapsed(kFunction, "　第五段階 (1) - (校正チェツク)　"_sj);
    lk_progress.Post_caption("第五段階 (2) - (ゆれチェツク) / 第七段階"_sj);
    Check_Yure(lk_list_yure, lk_settings.m_limit_length_bind, lk_settings.m_limit_upper_yure,
               lk_settings.m_limit_lower_yure_object, lk_tables, lk_file_bunsyou);
    lk_timer.Log_elapsed(kFunction, "　第五段階 (2) - (ゆれチェツク)　"_sj);
}

}  // namespace tavrik
