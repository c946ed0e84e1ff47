/*
 * Tests the reader that turns UTF-8 documents into a stream of characters and per-character word
 * tables. The Reading fixture writes each text into a fresh temporary folder, reserves the stream,
 * then calls Set_int_list_From_word_file once per document and stops early when a call answers 1.
 * The tests then inspect the stream text, the document and line numbers of each item, the
 * per-document counts in the character table, the kind totals, and any dialog shown. Several
 * documents each get a form feed after them, while a lone document gets none.
 */
#include "engine/input/document_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/run_log.h"
#include "platform/code_page.h"
#include "platform/platform.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

using ::testing::HasSubstr;

// Reads UTF-8 documents written into a fresh folder, with every character kanji of group 0 (no
// definition files) and no inhibited strings.
class Reading {
public:
    // Members are built in declaration order, so the folder exists before m_in_folder switches
    // into it, and m_platform and m_parts only take references to members declared above them;
    // reordering the fields would hand them unbuilt objects.
    explicit Reading(int lk_sw_omit = kSw_off, int lk_limit_Table_Link_1_Word = 100)
        : m_in_folder(m_folder.Path()),
          m_platform({nullptr, nullptr, &m_launcher, &m_dialogs}),
          m_settings(m_texts),
          m_parts{m_tables, m_kinds, m_inhibit, m_stream, m_table_total} {
        m_settings.m_code_char_input = kCode_utf8;
        m_settings.m_sw_omit_NL = lk_sw_omit;
        // The first size caps the character table; the last test passes 10 to make it fill up.
        m_tables.Create_empty_tables(lk_limit_Table_Link_1_Word, 100, 100);
    }

    // Writes each text as a document and reads them all, numbered 0, 1000, ...; answers the last result.
    int Read(const std::vector<std::string>& lk_texts) {
        Document_list wkl_documents;
        for (std::size_t i = 0; i < lk_texts.size(); ++i) {
            const std::string wkl_name = "doc" + std::to_string(i) + ".txt";
            m_folder.Write(wkl_name, lk_texts[i]);
            wkl_documents.push_back({wkl_name, static_cast<int>(i) * 1000});
        }
        // The stream is sized up front from an upper bound on the items the listed UTF-8 documents
        // can give.
        m_stream.Reserve(Count_items_at_most(wkl_documents, kCode_utf8));
        // 1 tells the reader there is a single document, so no form feed is added; 2 means
        // several.
        const int wkl_single = wkl_documents.size() == 1 ? 1 : 2;
        // Starting at 2 makes an empty list answer 2, the value every successful read returns.
        int wkl_result = 2;
        for (const Document_entry& wkl_document : wkl_documents) {
            wkl_result = Set_int_list_From_word_file(wkl_single, wkl_document, m_settings, m_parts);
            // 1 means the reading must end, for example because the character table is full.
            if (wkl_result == 1) break;
        }
        return wkl_result;
    }

    // The stream as text: each item's character.
    std::u16string Stream_text() {
        std::u16string wkl_text;
        for (const Stream_item& wkl_item : m_stream.Items()) {
            // Each item holds a word number, which is negative for characters (-1 for the first
            // read), and it is resolved through the tables.
            const auto* wkl_p_word =
                static_cast<const Link_1_Word*>(m_tables.Return_p_word(wkl_item.m_no_word));
            wkl_text += wkl_p_word->m_WCHAR;
        }
        return wkl_text;
    }

    testing::Temp_folder m_folder;
    testing::Current_folder_guard m_in_folder;
    Recording_launcher m_launcher;
    Scripted_dialogs m_dialogs;
    Scoped_platform m_platform;
    Settings_texts m_texts;
    Linkage_Common m_settings;
    Word_tables m_tables;
    Char_kind_table m_kinds;
    class_inhibit_top m_inhibit;
    Char_stream m_stream;
    std::array<std::uint32_t, 7> m_table_total{};
    Reading_parts m_parts;
};

TEST(DocumentReaderTest, DocumentsAreSeparatedByFormFeeds) {
    Reading r;
    // Both documents are read and neither call ends the reading.
    ASSERT_EQ(r.Read({"AB", "C"}), 2);
    EXPECT_EQ(r.Stream_text(), u"AB\fC\f");
    const Char_stream& m_stream = r.m_stream;
    // An item carries the number of its document, and that includes the form feed closing it:
    // "AB\f" is 0 and "C\f" is 1000.
    const std::vector<int> wkl_expected_numbers = {0, 0, 0, 1000, 1000};
    for (std::size_t i = 0; i < m_stream.Size(); ++i) {
        EXPECT_EQ(m_stream.No_file_bunsyou(i), wkl_expected_numbers[i]) << i;
        EXPECT_EQ(m_stream.Len_bound(i), 1u);
        EXPECT_EQ(m_stream[i].m_no_word_bind, m_stream[i].m_no_word);
    }
    // The form feed has no kind and is counted under none.
    EXPECT_EQ(m_stream[2].m_attribute, 0);
    // Index 0 counts kanji: A, B and C give 3, and the two form feeds add nothing.
    EXPECT_EQ(r.m_table_total[0], 3u);
}

// Each character's pairs count its occurrences per document as one Add_occurrence per character would:
// the first occurrence of a new character also counts the copy into its slot.
TEST(DocumentReaderTest, CharactersCountTheirOccurrencesPerDocument) {
    Reading r;
    ASSERT_EQ(r.Read({"ABA", "BAA", "CCC"}), 2);
    ASSERT_EQ(r.Stream_text(), u"ABA\fBAA\fCCC\f");
    // Word numbers are negative and the table is indexed by their negation, so A, the first
    // character read, sits at slot 1.
    const auto Pairs_of = [&](int lk_no_key) {
        const Document_pairs& wkl_pairs =
            (*r.m_tables.m_p_table_Link_1_Word)[-lk_no_key].m_T_list_no_file_bunsyou;
        return std::vector<Document_pair>(wkl_pairs.begin(), wkl_pairs.end());
    };
    using Pairs = std::vector<Document_pair>;
    // Worked case for A: it occurs twice in "ABA", so the pair is {0, 2, 3, 0}, with the third
    // field one higher in its first document; in "BAA" it is {1000, 2, 2, 0}. The form feed became
    // word -3 because it was the third new character.
    EXPECT_EQ(Pairs_of(-1), (Pairs{{0, 2, 3, 0}, {1000, 2, 2, 0}}));                   // A
    EXPECT_EQ(Pairs_of(-2), (Pairs{{0, 1, 2, 0}, {1000, 1, 1, 0}}));                   // B
    EXPECT_EQ(Pairs_of(-3), (Pairs{{0, 1, 2, 0}, {1000, 1, 1, 0}, {2000, 1, 1, 0}}));  // form feed
    EXPECT_EQ(Pairs_of(-4), (Pairs{{2000, 3, 4, 0}}));                                 // C
}

TEST(DocumentReaderTest, SingleDocumentGetsNoFormFeed) {
    Reading r;
    // A lone document is read with the single flag and ends without a form feed.
    ASSERT_EQ(r.Read({"AB"}), 2);
    EXPECT_EQ(r.Stream_text(), u"AB");
    EXPECT_EQ(r.m_stream[0].m_no_word, -1);
    EXPECT_EQ(r.m_stream[1].m_no_word, -2);
}

TEST(DocumentReaderTest, OmittingLineFeedsDropsBlanksAfterThemOnly) {
    const struct {
        const char* m_name;
        int m_sw_omit;
        std::string m_text;
        std::u16string m_expected;
        std::vector<std::uint32_t> m_lines;
    } cases[] = {
        {"omit on", kSw_on, "  X\r\n \t\xE3\x80\x80Y Z\n", u"  XY Z", {1, 1, 1, 2, 2, 2}},
        {"omit off", kSw_off, "  X\r\n \tY\n", u"  X\n \tY\n", {1, 1, 1, 1, 2, 2, 2, 2}},
    };
    for (const auto& c : cases) {
        Reading r(c.m_sw_omit);
        ASSERT_EQ(r.Read({c.m_text}), 2);
        EXPECT_EQ(r.Stream_text(), c.m_expected) << c.m_name;
        std::vector<std::uint32_t> wkl_lines;
        for (std::size_t i = 0; i < r.m_stream.Size(); ++i) wkl_lines.push_back(r.m_stream.No_line(i));
        EXPECT_EQ(wkl_lines, c.m_lines) << c.m_name;
    }
}

TEST(DocumentReaderTest, TableKindIsTheKindOfTheFirstOccurrence) {
    Reading r;
    // A is kanji at both occurrences, and the table keeps the kind of the first one.
    ASSERT_EQ(r.Read({"AA"}), 2);
    EXPECT_EQ(r.m_tables.Return_p_word(-1)->m_attribute_word & kKind_mask, DEFINE_bit0_Kanji);
    // Each of the two occurrences of A adds to the count.
    EXPECT_EQ(r.m_tables.Return_p_word(-1)->m_cnt_add, 2u);
}

TEST(DocumentReaderTest, FullCharacterTableEndsTheReadingAtTheTenthDistinctCharacter) {
    Reading r(kSw_off, 10);
    // The tenth distinct character, J, finds no slot, so the call answers 1 and Read stops.
    EXPECT_EQ(r.Read({"ABCDEFGHIJK"}), 1);
    // The placeholder and nine characters fit.
    EXPECT_EQ(r.m_stream.Size(), 9u);
    // Exactly one dialog is shown: it names the index that failed and asks for the character table
    // limit on the Main screen to be raised.
    ASSERT_EQ(r.m_dialogs.m_shown.size(), 1u);
    EXPECT_THAT(r.m_dialogs.m_shown[0].m_text, HasSubstr("lk_2_index0 : 10"));
    EXPECT_THAT(r.m_dialogs.m_shown[0].m_text,
                HasSubstr("Main画面の　文字 テーブル上限値 を増加してください"));
}

}  // namespace
}  // namespace tavrik
