/*
 * Tests Set_from_file, the input stage that reads the delimiter and character definition files,
 * the document suffix lists, then the listed documents into the stream. The fixture writes every
 * file into the temporary folder and assigns groups: delimiters and kanji 1, hiragana 2, katakana
 * 3, latin letters 4, digits 5. Run answers 2 when the stage completes. The tests check each
 * item's kind bits and document number, the per-kind totals, the delimiter pairs kept, and that a
 * dictionary-only request reads no document.
 */
#include "engine/input/input_stage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/run_log.h"
#include "foundation/warning.h"
#include "platform/code_page.h"
#include "platform/platform.h"
#include "support/run_world.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

using ::testing::ElementsAre;

// A folder with the definition files, the suffix lists and two UTF-8 documents:
//   doc1.txt  「あい」アイ12
//   doc2.txt  abあ
class InputStageTest : public testing::Run_world {
protected:
    InputStageTest()
        : m_settings(m_texts) {
        // Each line holds a group, an opening delimiter and a closing one, separated by tabs.
        m_folder.Write("kugiri.txt", "1\t「\t」\n1\t（\t）\n");
        m_folder.Write("hira.txt", "あいう\n");
        m_folder.Write("kata.txt", "アイウ\n");
        m_folder.Write("eiji.txt", "ab\n");
        m_folder.Write("suji.txt", "12\n");
        m_folder.Write("word.txt", ".docx");
        m_folder.Write("excel.txt", ".xlsx");
        m_folder.Write("text.txt", ".txt");
        m_folder.Write("doc1.txt", "「あい」アイ12");
        m_folder.Write("doc2.txt", "abあ");
        m_texts.m_name_file_kugiri = "kugiri.txt";
        m_texts.m_name_file_hiragana = "hira.txt";
        m_texts.m_name_file_katakana = "kata.txt";
        m_texts.m_name_file_eiji = "eiji.txt";
        m_texts.m_name_file_suji = "suji.txt";
        m_texts.m_list_name_file = {"doc1.txt", "doc2.txt"};
        m_settings.m_code_char_input = kCode_utf8;
        m_settings.m_no_group_kugiri = 1;
        m_settings.m_no_group_kanji = 1;
        m_settings.m_no_group_hiragana = 2;
        m_settings.m_no_group_katakana = 3;
        m_settings.m_no_group_eiji = 4;
        m_settings.m_no_group_suji = 5;
        m_tables.Create_empty_tables(100, 100, 100);
        // The suffix lists decide each document's kind from its extension; both documents end in
        // ".txt".
        m_suffix.Set_suffix_list_From_file_main("word.txt", "excel.txt", "text.txt", 0);
    }

    int Run() { return Set_from_file(m_settings, m_stage, m_tables, m_stream, m_file_bunsyou, m_suffix); }
    Settings_texts m_texts;
    Linkage_Common m_settings;
    Word_tables m_tables;
    Char_stream m_stream;
    class_file_bunsyou m_file_bunsyou;
    class_suffix_file m_suffix;
    Input_stage m_stage;
};

TEST_F(InputStageTest, DocumentsAreReadWithTheKindsOfTheDefinitionFiles) {
    ASSERT_EQ(Run(), 2);
    std::vector<int> wkl_kinds;
    std::vector<int> wkl_numbers;
    for (std::size_t wkl_i = 0; wkl_i < m_stream.Size(); ++wkl_i) {
        wkl_kinds.push_back(m_stream[wkl_i].m_attribute);
        wkl_numbers.push_back(m_stream.No_file_bunsyou(wkl_i));
    }
    // Kind bits per item: 「 64, あ and い 2, 」 32, ア and イ 4, 1 and 2 16, the form feed 0, then a
    // and b 8, あ 2, and the form feed 0.
    EXPECT_THAT(wkl_kinds, ElementsAre(64, 2, 2, 32, 4, 4, 16, 16, 0, 8, 8, 2, 0));
    EXPECT_THAT(wkl_numbers, ElementsAre(0, 0, 0, 0, 0, 0, 0, 0, 0, 1000, 1000, 1000, 1000));
    // Kanji, hiragana, katakana, latin letters, digits, closing and opening delimiters.
    EXPECT_THAT(m_stage.m_table_total, ElementsAre(0, 3, 2, 2, 2, 1, 1));
    // Only the pair whose characters occurred keeps its keys; 「 was the first character read.
    EXPECT_THAT(m_stage.m_kugiri.m_list_no_top_last, ElementsAre(-1, -4));
    EXPECT_EQ(m_stage.m_kugiri.Get_no_kugiri_last(-1), -4);
    EXPECT_EQ(m_file_bunsyou.Ref_cnt_file(), 2);
}

TEST_F(InputStageTest, DictionaryOnlyRequestReadsNoDocument) {
    // The dictionary-only switch makes the stage skip reading documents.
    m_settings.m_sw_dictionary_only = 1;
    ASSERT_EQ(Run(), 2);
    EXPECT_EQ(m_stream.Size(), 0u);
    EXPECT_EQ(m_file_bunsyou.Ref_cnt_file(), 0);
    // The kinds are still there for the inquiry screens.
    EXPECT_EQ(m_stage.m_kinds.Get_char_kind(u'ア', 0).m_attribute, DEFINE_bit2_Katakana);
}

}  // namespace
}  // namespace tavrik
