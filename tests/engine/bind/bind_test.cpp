#include "engine/bind/bind.h"
#include "engine/bind/links.h"
#include "engine/stage_drivers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/bind_support.h"
#include "foundation/run_log.h"
#include "platform/code_page.h"
#include "platform/platform.h"
#include "support/run_world.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

using testing::Bind_stream;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;

// Group numbers: kanji, hiragana, katakana, latin letters, digits, delimiters.
struct Groups {
    int m_kanji = 1, m_hiragana = 1, m_katakana = 1, m_eiji = 1, m_suji = 1, m_kugiri = 1;
};

struct Bind_case {
    const char* m_name;
    std::vector<std::u16string> m_documents;
    int m_limit_bind;
    int m_limit_length_bind;
    Groups m_groups;
    int m_sw_kugiri_string;
    std::map<std::u16string, std::uint32_t> m_expected;  // every bound string with its frequency
};

// Settings, captions and a stage timer for Bind_Main outside a run.
class Bind_run {
public:
    Bind_run() : m_platform({&m_clock, nullptr, &m_launcher, nullptr}), m_settings(m_texts) {}

    int Run(Bind_stream& lk_bind, int lk_limit_bind, int lk_limit_length_bind, const Groups& lk_groups,
            int lk_sw_kugiri_string) {
        m_settings.m_limit_bind = lk_limit_bind;
        m_settings.m_limit_length_bind = lk_limit_length_bind;
        m_settings.m_no_group_kanji = lk_groups.m_kanji;
        m_settings.m_no_group_hiragana = lk_groups.m_hiragana;
        m_settings.m_no_group_katakana = lk_groups.m_katakana;
        m_settings.m_no_group_eiji = lk_groups.m_eiji;
        m_settings.m_no_group_suji = lk_groups.m_suji;
        m_settings.m_no_group_kugiri = lk_groups.m_kugiri;
        m_settings.m_sw_kugiri_string = lk_sw_kugiri_string;
        m_timer.Start();
        return Bind_Main(m_settings, lk_bind.m_stream, lk_bind.m_kugiri, lk_bind.m_tables, m_progress,
                         m_timer);
    }

    Fake_clock m_clock;
    Recording_launcher m_launcher;
    Scoped_platform m_platform;
    Settings_texts m_texts;
    Linkage_Common m_settings;
    Recording_progress m_progress;
    Stage_timer m_timer;
};

// Failures name the case, not its bytes.
void PrintTo(const Bind_case& lk_case, std::ostream* lk_p_out) {
    *lk_p_out << lk_case.m_name;
}

class BindCaseTest : public ::testing::TestWithParam<Bind_case> {};

TEST_P(BindCaseTest, BindsExactlyTheExpectedStrings) {
    const Bind_case& wkl_case = GetParam();
    Bind_stream wkl_bind;
    wkl_bind.Append(wkl_case.m_documents);
    Bind_run wkl_run;
    ASSERT_EQ(wkl_run.Run(wkl_bind, wkl_case.m_limit_bind, wkl_case.m_limit_length_bind, wkl_case.m_groups,
                          wkl_case.m_sw_kugiri_string),
              2);
    EXPECT_EQ(wkl_bind.Bound(), wkl_case.m_expected);
}

const Groups kAll_one;
const Groups kKanji_hiragana_apart{1, 2, 1, 1, 1, 1};
const Groups kDigits_none{1, 1, 1, 1, 0, 1};
const Groups kDelimiters_apart{1, 1, 1, 1, 1, 2};

INSTANTIATE_TEST_SUITE_P(
    Bind, BindCaseTest,
    ::testing::Values(
        Bind_case{"ThreeCharacterWordTwice",
                  {u"漢字語漢字語"},
                  2,
                  10,
                  kAll_one,
                  kSw_off,
                  {{u"漢字", 2}, {u"字語", 2}, {u"漢字語", 2}}},
        // Overlapping occurrences all count.
        Bind_case{
            "FourEqualCharacters", {u"漢漢漢漢"}, 2, 10, kAll_one, kSw_off, {{u"漢漢", 3}, {u"漢漢漢", 2}}},
        Bind_case{"LengthLimitTwo", {u"漢字語漢字語"}, 2, 2, kAll_one, kSw_off, {{u"漢字", 2}, {u"字語", 2}}},
        Bind_case{
            "KanjiAndHiraganaInOneGroup",
            {u"漢字あい漢字あい"},
            2,
            10,
            kAll_one,
            kSw_off,
            {{u"漢字", 2}, {u"字あ", 2}, {u"あい", 2}, {u"漢字あ", 2}, {u"字あい", 2}, {u"漢字あい", 2}}},
        Bind_case{"KanjiAndHiraganaInTwoGroups",
                  {u"漢字あい漢字あい"},
                  2,
                  10,
                  kKanji_hiragana_apart,
                  kSw_off,
                  {{u"漢字", 2}, {u"あい", 2}}},
        Bind_case{"DigitsInGroupZero", {u"漢字12漢字12"}, 2, 10, kDigits_none, kSw_off, {{u"漢字", 2}}},
        // No string starts at a closing delimiter, none ends on an opening one.
        Bind_case{"EmptyDelimiterPairSwitchOff",
                  {u"「」「」漢字「「漢字"},
                  2,
                  10,
                  kDelimiters_apart,
                  kSw_off,
                  {{u"「」", 2}, {u"漢字", 2}}},
        Bind_case{"BracketedPhraseSwitchOn",
                  {u"「漢字」かな"},
                  1,
                  10,
                  kAll_one,
                  kSw_on,
                  {{u"「漢", 1},
                   {u"漢字", 1},
                   {u"字」", 1},
                   {u"かな", 1},
                   {u"「漢字", 1},
                   {u"漢字」", 1},
                   {u"「漢字」", 1}}},
        // An unclosed bracket at the end of a document does not reach into the next one (the closing
        // bracket occurs, so the pair is known).
        Bind_case{"UnclosedBracketStopsAtDocumentEnd",
                  {u"」漢「漢字", u"かな"},
                  1,
                  10,
                  kAll_one,
                  kSw_on,
                  {{u"「漢", 1}, {u"漢字", 1}, {u"かな", 1}, {u"「漢字", 1}}},
        // Inside brackets the kind and mark tests do not apply: the nested pair is taken whole.
        Bind_case{"NestedBracketsSwitchOn",
                  {u"「ア「1」b」"},
                  1,
                  20,
                  kAll_one,
                  kSw_on,
                  {{u"「ア", 1},
                   {u"「ア「", 1},
                   {u"「ア「1", 1},
                   {u"「ア「1」", 1},
                   {u"「ア「1」b", 1},
                   {u"「ア「1」b」", 1},
                   {u"「1", 1},
                   {u"「1」", 1},
                   {u"1」", 1},
                   {u"b」", 1}}}),
    [](const ::testing::TestParamInfo<Bind_case>& lk_info) { return std::string(lk_info.param.m_name); });

TEST(BindTest, StringInPairMapKeepsItsKeyAndAddsThisRunsCount) {
    Bind_stream wkl_bind;
    wkl_bind.Append({u"漢字語漢字語"});
    const int wkl_kan = wkl_bind.m_tables.m_map_no_key_wchar.Find(u'漢');
    const int wkl_ji = wkl_bind.m_tables.m_map_no_key_wchar.Find(u'字');
    // As a dictionary would have left it: known from an earlier run, not bound in this one.
    const int wkl_no_key =
        wkl_bind.m_tables.Make_Link_2_Word__map_2int(wkl_kan, wkl_ji, Word_tables::kTable_string, 7, 0);
    ASSERT_NE(wkl_no_key, 0);
    ASSERT_EQ(wkl_bind.m_tables.Return_p_word(wkl_no_key)->m_attribute_word & DEFINE_bit24_Bound, 0);

    Bind_run wkl_run;
    ASSERT_EQ(wkl_run.Run(wkl_bind, 2, 10, kAll_one, kSw_off), 2);
    const Link_Word_Basis& wkl_word = *wkl_bind.m_tables.Return_p_word(wkl_no_key);
    EXPECT_EQ(wkl_bind.Key_of(u"漢字"), wkl_no_key);
    EXPECT_NE(wkl_word.m_attribute_word & DEFINE_bit24_Bound, 0);
    EXPECT_EQ(wkl_word.m_cnt_add, 7u + 2u);
    // The longer word is built on the kept key.
    const auto& wkl_longer =
        static_cast<const Link_2_Word&>(*wkl_bind.m_tables.Return_p_word(wkl_bind.Key_of(u"漢字語")));
    EXPECT_EQ(wkl_longer.m_no_word_left, wkl_no_key);
    EXPECT_EQ(wkl_longer.m_cnt_add, 2u);
}

TEST(BindTest, RecordsDocumentsDerivedWordsAndStreamEnds) {
    Bind_stream wkl_bind;
    wkl_bind.Append({u"漢字漢字", u"漢字"});
    Bind_run wkl_run;
    // In the debug mode the stream keeps its items for the debug list.
    wkl_run.m_texts.m_debug_mode = "ON";
    ASSERT_EQ(wkl_run.Run(wkl_bind, 2, 10, kAll_one, kSw_off), 2);
    const int wkl_no_key = wkl_bind.Key_of(u"漢字");
    ASSERT_GT(wkl_no_key, 0);
    const Link_Word_Basis& wkl_word = *wkl_bind.m_tables.Return_p_word(wkl_no_key);
    EXPECT_EQ(wkl_word.m_cnt_add, 3u);
    std::vector<std::pair<int, int>> wkl_documents;
    for (const Document_pair& wkl_pair : wkl_word.m_T_list_no_file_bunsyou) {
        wkl_documents.emplace_back(wkl_pair.m_int_1, wkl_pair.m_int_2);
    }
    EXPECT_THAT(wkl_documents, ElementsAre(Pair(0, 2), Pair(1000, 1)));
    // The strings built on a word are listed with the link lists, from the slots, in key order.
    const int wkl_kan = wkl_bind.m_tables.m_map_no_key_wchar.Find(u'漢');
    EXPECT_TRUE(wkl_bind.m_tables.Refer_to(wkl_kan).empty());
    Make_Link_Pointer_List(wkl_bind.m_tables);
    EXPECT_THAT(std::vector<int>(wkl_bind.m_tables.Refer_to(wkl_kan).begin(),
                                 wkl_bind.m_tables.Refer_to(wkl_kan).end()),
                ElementsAre(wkl_no_key));
    // Stream: 漢字漢字 FF 漢字 FF. Each 漢 now starts 漢字, which ends at the 字 after it.
    const Char_stream& wkl_stream = wkl_bind.m_stream;
    for (const std::uint32_t wkl_i : {0u, 2u, 5u}) {
        EXPECT_EQ(wkl_stream[wkl_i].m_no_word_bind, wkl_no_key) << wkl_i;
        EXPECT_EQ(wkl_stream.Len_bound(wkl_i), 2u) << wkl_i;
    }
    EXPECT_EQ(wkl_stream[1].m_no_word_bind, wkl_stream[1].m_no_word);
    EXPECT_EQ(wkl_stream.Len_bound(1), 1u);
}

// Outside the debug mode and bind limit 1 the stream gives way to its text before the runs are counted,
// and the exclusive frequencies are taken first: every count and every run must be as with the items kept.
TEST(BindTest, StreamGivenUpEarlyChangesNoCount) {
    std::mt19937 wkl_random(5);
    const std::u16string wkl_alphabet = u"漢字語文書「」本日はがのをテスト、。";
    std::vector<std::u16string> wkl_documents(4);
    for (std::u16string& wkl_document : wkl_documents) {
        for (int wkl_i = 0; wkl_i < 400; ++wkl_i)
            wkl_document += wkl_alphabet[std::min(wkl_random() % wkl_alphabet.size(),
                                                  wkl_random() % wkl_alphabet.size())];
    }
    // Every field the stages (2) and (3) fill, table by table.
    const auto Counts = [](const Word_tables& lk_tables) {
        std::vector<std::int64_t> wkl_values;
        const auto Add_entry = [&](const Link_Entry_Basis& lk_entry) {
            wkl_values.insert(wkl_values.end(),
                              {lk_entry.m_no_key, lk_entry.m_cnt_add, lk_entry.m_cnt_used,
                               lk_entry.m_attribute_word, lk_entry.m_T_list_no_file_bunsyou.size()});
        };
        for (int wkl_i = 1; wkl_i <= lk_tables.m_p_table_Link_1_Word->m_index_last; ++wkl_i) {
            const Link_1_Word& wkl_word = (*lk_tables.m_p_table_Link_1_Word)[wkl_i];
            Add_entry(wkl_word);
            wkl_values.insert(wkl_values.end(), {wkl_word.m_hindo_konkai_2, wkl_word.m_hindo_ruikei_2});
        }
        for (int wkl_i = 1; wkl_i <= lk_tables.m_p_table_Link_2_Word->m_index_last; ++wkl_i) {
            const Link_2_Word& wkl_word = (*lk_tables.m_p_table_Link_2_Word)[wkl_i];
            Add_entry(wkl_word);
            wkl_values.insert(wkl_values.end(), {wkl_word.m_hindo_konkai_2, wkl_word.m_hindo_ruikei_2});
        }
        for (int wkl_i = 1; wkl_i <= lk_tables.m_p_table_Link_2_Word_Kugirimojikan->m_index_last; ++wkl_i) {
            const Link_Run& wkl_run = (*lk_tables.m_p_table_Link_2_Word_Kugirimojikan)[wkl_i];
            Add_entry(wkl_run);
            wkl_values.insert(wkl_values.end(), {wkl_run.m_no_word_left, wkl_run.m_no_word_right});
        }
        return wkl_values;
    };
    std::vector<std::int64_t> wkl_counts[2];
    for (const bool wkl_sw_debug : {true, false}) {
        Bind_stream wkl_bind(100000, 100000);
        wkl_bind.Append(wkl_documents);
        Bind_run wkl_run;
        wkl_run.m_texts.m_debug_mode = wkl_sw_debug ? "ON" : "OFF";
        wkl_run.m_settings.m_limit_bind_string_kugiri = 3;
        ASSERT_EQ(wkl_run.Run(wkl_bind, 2, 6, kAll_one, kSw_off), 2);
        EXPECT_EQ(wkl_bind.m_stream.Is_text_only(), !wkl_sw_debug);
        EXPECT_EQ(wkl_bind.m_stream.Size(), 4 * 401u);
        wkl_counts[wkl_sw_debug ? 0 : 1] = Counts(wkl_bind.m_tables);
    }
    ASSERT_GT(wkl_counts[0].size(), 1000u);
    EXPECT_EQ(wkl_counts[0], wkl_counts[1]);
}

TEST(BindTest, InhibitedStartAndAppendAreHonoured) {
    Bind_stream wkl_bind;
    wkl_bind.Append({u"漢字語漢字語"});
    // No string starts at the second 字, and the last 語 may not be appended.
    wkl_bind.m_stream[4].Add_inhibit(DEFINE_bit21_No_Start);
    wkl_bind.m_stream[5].Add_inhibit(DEFINE_bit23_No_Append);
    Bind_run wkl_run;
    ASSERT_EQ(wkl_run.Run(wkl_bind, 2, 10, kAll_one, kSw_off), 2);
    EXPECT_EQ(wkl_bind.Bound(), (std::map<std::u16string, std::uint32_t>{{u"漢字", 2}}));
}

TEST(BindTest, FullStringTableEndsThePass) {
    // Placeholder and one word fit; the second word does not.
    Bind_stream wkl_bind(2);
    wkl_bind.Append({u"漢字語漢字語"});
    Scripted_dialogs wkl_dialogs;
    Bind_run wkl_run;
    Scoped_platform wkl_platform({&wkl_run.m_clock, nullptr, &wkl_run.m_launcher, &wkl_dialogs});
    EXPECT_EQ(wkl_run.Run(wkl_bind, 2, 10, kAll_one, kSw_off), 1);
    EXPECT_EQ(wkl_bind.Bound().size(), 1u);

    // A text long enough to be bound on two cores fills the table in the middle of a length: the
    // pieces past the last key must not wait for keys that never come.
    std::mt19937 wkl_random(7);
    std::u16string wkl_text(20000, u' ');
    for (char16_t& wkl_char : wkl_text) wkl_char = u"あいう漢"[wkl_random() % 4];
    Bind_stream wkl_long(40);
    wkl_long.Append({wkl_text});
    EXPECT_EQ(wkl_run.Run(wkl_long, 2, 10, kAll_one, kSw_off), 1);
    EXPECT_EQ(wkl_long.Bound().size(), 39u);
    // Every position still names the longest string bound there: its prefixes that became words, one
    // character longer each time, whether or not the bind got to the next length before the table filled.
    const std::map<std::u16string, std::uint32_t> wkl_words = wkl_long.Bound();
    for (std::size_t wkl_p = 0; wkl_p < wkl_text.size(); ++wkl_p) {
        std::size_t wkl_len = 1;
        while (wkl_p + wkl_len < wkl_text.size() && wkl_words.count(wkl_text.substr(wkl_p, wkl_len + 1)) != 0)
            ++wkl_len;
        const int wkl_expected = wkl_len == 1 ? wkl_long.m_stream[wkl_p].m_no_word
                                              : wkl_long.Key_of(wkl_text.substr(wkl_p, wkl_len));
        ASSERT_EQ(wkl_long.m_stream[wkl_p].m_no_word_bind, wkl_expected) << "at " << wkl_p;
        ASSERT_EQ(wkl_long.m_stream[wkl_p].m_len_bound, wkl_len) << "at " << wkl_p;
    }
}

class BindMainLogTest : public testing::Run_world {};

TEST_F(BindMainLogTest, LogsEachGroupItsKindSetAndTheTiming) {
    Bind_stream wkl_bind;
    wkl_bind.Append({u"漢字あい漢字あい"});
    Bind_run wkl_run;
    // Kanji and digits in 1, hiragana in 3, delimiters in 2; katakana and latin letters bind nowhere.
    ASSERT_EQ(wkl_run.Run(wkl_bind, 2, 10, Groups{1, 3, 0, 0, 1, 2}, kSw_off), 2);
    EXPECT_THAT(wkl_run.m_progress.m_captions,
                ElementsAre("第三段階 (1) - (Bind処理) / 第七段階"_sj,
                            "第三段階 (2) - (区切り間文字列 処理) / 第七段階"_sj,
                            "第三段階 (3) - (頻度2 処理) / 第七段階"_sj,
                            "第三段階 (4) - (含有文字列 処理) / 第七段階"_sj));
    Close_run_logs();
    const std::string wkl_log = m_folder.Read("Log101.txt");
    const std::string wkl_head = "  (I-S) No_Char_Control::Bind_Main ";
    const auto wkl_line = [&](const std::string& lk_text) {
        // The source line sits between the function and the text.
        const std::size_t wkl_at = wkl_log.find(lk_text + "\r\n");
        if (wkl_at == std::string::npos) return std::string();
        const std::size_t wkl_start = wkl_log.rfind("\r\n", wkl_at);
        return wkl_log.substr(wkl_start == std::string::npos ? 0 : wkl_start + 2,
                              wkl_at + lk_text.size() - (wkl_start == std::string::npos ? 0 : wkl_start + 2));
    };
    EXPECT_THAT(wkl_line(" DEFINE_bit0_Kanji　   : 1 漢字 　　　　"_sj), HasSubstr(wkl_head));
    EXPECT_THAT(wkl_line(" DEFINE_bit4_Suji　    : 16 数字 　　　　"_sj), HasSubstr(wkl_head));
    EXPECT_THAT(wkl_line(" DEFINE_bit5_Kugiri_Last　  : 32 区切 Last\t　　"_sj), HasSubstr(wkl_head));
    EXPECT_THAT(wkl_line(" DEFINE_bit6_Kugiri_Top　  : 64 区切 Top\t　　"_sj), HasSubstr(wkl_head));
    EXPECT_THAT(wkl_line(" DEFINE_bit1_Hiragana　: 2 平仮名 　　　　"_sj), HasSubstr(wkl_head));
    EXPECT_THAT(wkl_log, ::testing::Not(HasSubstr("DEFINE_bit2_Katakana")));
    EXPECT_THAT(wkl_log, ::testing::Not(HasSubstr("DEFINE_bit3_Eiji")));
    // Passes 1, 2 and 3 in order; groups 4 to 7 are empty and log no set.
    const std::size_t wkl_1 = wkl_log.find(" wkl_bitset　    : 00000000000000000000000000010001\r\n"_sj);
    const std::size_t wkl_2 = wkl_log.find(" wkl_bitset　    : 00000000000000000000000001100000\r\n"_sj);
    const std::size_t wkl_3 = wkl_log.find(" wkl_bitset　    : 00000000000000000000000000000010\r\n"_sj);
    ASSERT_NE(wkl_1, std::string::npos);
    ASSERT_NE(wkl_2, std::string::npos);
    ASSERT_NE(wkl_3, std::string::npos);
    EXPECT_LT(wkl_1, wkl_2);
    EXPECT_LT(wkl_2, wkl_3);
    EXPECT_THAT(wkl_log, HasSubstr("(I) No_Char_Control::Bind_Main "));
    // One timing entry per sub-stage, in order.
    const std::size_t wkl_t1 = wkl_log.find("　第三段階 (1)　- (Bind処理)　  経過時間"_sj);
    const std::size_t wkl_t2 = wkl_log.find("　第三段階 (2)　- (区切り間文字列 処理)　  経過時間"_sj);
    const std::size_t wkl_t3 = wkl_log.find("　第三段階 (3)  - (頻度2 処理)　  経過時間"_sj);
    const std::size_t wkl_t4 = wkl_log.find("　第三段階 (4)  - (含有文字列 処理)　  経過時間"_sj);
    ASSERT_NE(wkl_t1, std::string::npos);
    EXPECT_LT(wkl_t1, wkl_t2);
    EXPECT_LT(wkl_t2, wkl_t3);
    EXPECT_LT(wkl_t3, wkl_t4);
    EXPECT_NE(wkl_t4, std::string::npos);
    EXPECT_EQ(wkl_bind.Bound(), (std::map<std::u16string, std::uint32_t>{{u"漢字", 2}, {u"あい", 2}}));
}

TEST(BindTest, CandidatesCollectedInTwoPartsAreThoseOfOneWalk) {
    // Pairs met on both sides of the split, pairs met only after it (one of them a delimited string
    // whose template comes from there) and positions with no candidate.
    Bind_stream wkl_bind;
    wkl_bind.Append({u"漢字かな漢字かなカナ漢字。かなカナ", u"字漢「かな」漢字カナ。「漢字」かな漢"});
    const Collect_scope wkl_scope{wkl_bind.m_stream, kKind_mask, true, wkl_bind.m_kugiri, wkl_bind.m_tables};
    const std::size_t wkl_cnt = wkl_bind.m_stream.Size() - 1;
    const auto Fields = [](Info_Bind_queue& lk_queue) {
        std::vector<std::vector<std::int64_t>> wkl_fields;
        for (std::uint32_t wkl_i = 0; wkl_i < lk_queue.Ref_index_end(); ++wkl_i) {
            const Info_Bind& c = lk_queue[wkl_i];
            wkl_fields.push_back({c.m_no_word_left, c.m_no_word_right, c.m_len_bind, c.m_depth_kugiri,
                                  c.m_no_word_kugiri_last, c.m_no_word_kugiri_top, c.m_cnt_position});
        }
        return wkl_fields;
    };
    Info_Bind_queue wkl_queue_one;
    Info_Bind_map wkl_map_one;
    std::vector<std::uint32_t> wkl_candidate_of_one(wkl_cnt);
    Collect_candidates(wkl_scope, 0, wkl_cnt, wkl_queue_one, wkl_map_one, wkl_candidate_of_one.data());
    ASSERT_GT(wkl_queue_one.Ref_index_end(), 10u);

    for (const std::size_t wkl_mid : {std::size_t{0}, std::size_t{5}, wkl_cnt / 2, wkl_cnt - 3, wkl_cnt}) {
        SCOPED_TRACE(wkl_mid);
        Info_Bind_queue wkl_queue;
        Info_Bind_map wkl_map;
        Info_Bind_queue wkl_later;
        Info_Bind_map wkl_map_later;
        std::vector<std::uint32_t> wkl_candidate_of(wkl_cnt);
        Collect_candidates(wkl_scope, wkl_mid, wkl_cnt, wkl_later, wkl_map_later, wkl_candidate_of.data());
        Collect_candidates(wkl_scope, 0, wkl_mid, wkl_queue, wkl_map, wkl_candidate_of.data());
        Merge_candidates(wkl_queue, wkl_map, wkl_later, wkl_mid, wkl_cnt, wkl_candidate_of.data());
        EXPECT_EQ(Fields(wkl_queue), Fields(wkl_queue_one));
        EXPECT_EQ(wkl_candidate_of, wkl_candidate_of_one);
        for (std::uint32_t wkl_i = 0; wkl_i < wkl_queue.Ref_index_end(); ++wkl_i) {
            EXPECT_EQ(wkl_map.Find(wkl_queue[wkl_i].m_no_word_left, wkl_queue[wkl_i].m_no_word_right), wkl_i);
        }
    }
}

TEST(BindDeathTest, InconsistentPositionStopsWithReport) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Bind_stream wkl_bind;
    wkl_bind.Append({u"漢字漢字"});
    const int wkl_kan = wkl_bind.m_tables.m_map_no_key_wchar.Find(u'漢');
    const int wkl_ji = wkl_bind.m_tables.m_map_no_key_wchar.Find(u'字');
    // A candidate 漢字 whose second occurrence claims to start at 字.
    Info_Bind wkl_candidate;
    wkl_candidate.m_no_word_left = wkl_kan;
    wkl_candidate.m_no_word_right = wkl_ji;
    wkl_candidate.m_len_bind = 2;
    wkl_candidate.m_cnt_position = 2;
    const std::uint32_t wkl_positions[] = {0, 1};
    const int wkl_no_word =
        wkl_bind.m_tables.Make_Link_2_Word__map_2int(wkl_kan, wkl_ji, Word_tables::kTable_string, 2, 0);
    std::uint32_t wkl_next[2] = {};
    Extension_maker wkl_maker;
    const Bind_scope wkl_scope{wkl_bind.m_stream, 127, wkl_bind.m_tables, 2, 10};
    Recording_launcher wkl_launcher;
    Scoped_platform wkl_platform({nullptr, nullptr, &wkl_launcher, nullptr});
    EXPECT_EXIT(
        Bind4_sub2(wkl_scope, wkl_candidate, *wkl_bind.m_tables.Return_p_word(wkl_no_word), wkl_positions, 2,
                   wkl_next, 0, wkl_maker),
        ::testing::ExitedWithCode(2),
        AllOf(HasSubstr("No_Char_Control::Bind4_sub2"),
              HasSubstr(
                  " wkl_no_word_cur !=  lk_2_no_word_cur or  wkl_no_word_next != lk_3_no_word_next ERROR")));
}

}  // namespace
}  // namespace tavrik
