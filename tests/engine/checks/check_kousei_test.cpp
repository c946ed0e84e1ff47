/*
 * Tests the proofreading check: rule records are read from a common file and, when switched on, a
 * document-specific one, and each rule is then applied to the word tables of one bound text, so
 * that a word it hits carries a pointer to the rule. Every test builds the same tables in the
 * fixture, writes rule text into the folder, and reads it with Set_check_kousei_from_files before
 * any Check_kousei call. Faulty records are reported through the warning list that
 * GLOBAL_p_Warning points to. Hits and Warnings turn the results back into UTF-8 message strings.
 */
#include "engine/checks/check_kousei.h"
#include "engine/stage_drivers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bind_support.h"
#include "foundation/run_log.h"
#include "foundation/warning.h"
#include "platform/code_page.h"
#include "platform/platform.h"
#include "support/run_world.h"
#include "support/temp_folder.h"

namespace tavrik {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The text bound with limit 2, every kind in one pass: 漢字 occurs 3 times, 漢字語 and 字語 twice; the
// katakana and 無 once each, as single characters.
const std::u16string kText = u"漢字語は漢字語だ漢字。アイオカァ無";

// The warning messages of lk_warning (UTF-8), each cut before its location part.
std::vector<std::string> Messages_of(const Warning& lk_warning) {
    std::vector<std::string> wkl_messages;
    for (const Class_CString* wkl_p_entry : lk_warning.m_list_warning) {
        const std::string wkl_text = Cp932_to_utf8(wkl_p_entry->m_CString);
        // Each entry's text keeps what lies after its second blank, up to its first line break, so
        // the location part and anything after the first line are dropped; with no line break,
        // find gives npos and substr keeps the rest.
        const std::size_t wkl_start = wkl_text.find(' ', wkl_text.find(' ') + 1) + 1;
        wkl_messages.push_back(wkl_text.substr(wkl_start, wkl_text.find('\n') - wkl_start));
    }
    return wkl_messages;
}

// A folder with the rule files, the run logs open, the warning list, and the tables of kText.
class CheckKouseiTest : public testing::Run_world {
protected:
    // m_texts is declared before m_settings, so it is already built when m_settings is constructed
    // from it; the two file names set next are the ones Check writes.
    CheckKouseiTest() : testing::Run_world(testing::Answers::kConsole), m_settings(m_texts) {
        m_texts.m_file_data_err_com = "common.txt";
        m_texts.m_file_data_err_uniq = "uniq.txt";
        m_bind.Append({kText});
        // Every test starts from the tables this bind leaves; TablesHoldTheExpectedWords pins
        // their bound strings and counts, so a change in the bind shows up there first.
        Bind4(2, m_bind.m_stream, kKind_mask, 10, m_bind.m_kugiri, kSw_off, m_bind.m_tables);
    }

    // Loads the common rules (and the document-specific ones when given) and applies them.
    void Check(const std::string& lk_common, const std::string& lk_uniq = {}) {
        m_folder.Write("common.txt", lk_common);
        // The common file is always switched on here; the uniq file is switched on only when text
        // for it is given, so an empty lk_uniq leaves its switch as it was and the file is not
        // read.
        m_settings.m_sw_err_com = kSw_on;
        if (!lk_uniq.empty()) {
            m_folder.Write("uniq.txt", lk_uniq);
            m_settings.m_sw_err_uniq = kSw_on;
        }
        Set_check_kousei_from_files(m_settings, m_rules);
        Check_kousei(m_rules, m_bind.m_tables);
    }

    // The messages of the rules that hit the word of lk_text, in hit order, as UTF-8.
    std::vector<std::string> Hits(const std::u16string& lk_text) const {
        // The key comes from the text, so a string the bind never joined gets key 0 and the "(no
        // word)" marker, not an empty hit list.
        return Hits_of_key(m_bind.Key_of(lk_text));
    }
    std::vector<std::string> Hits_of_key(int lk_no_key) const {
        std::vector<std::string> wkl_messages;
        // The marker keeps "no such word" apart from "a word that no rule hit", which IsEmpty
        // checks.
        if (lk_no_key == 0) return {"(no word)"};
        for (const class_check_kousei* wkl_p_rule :
             m_bind.m_tables.Return_p_word(lk_no_key)->Lists().m_list_p_check_kousei) {
            wkl_messages.push_back(Utf16_to_utf8(wkl_p_rule->m_msg_error));
        }
        return wkl_messages;
    }

    std::vector<std::string> Warnings() const { return Messages_of(m_warning); }
    Settings_texts m_texts;
    Linkage_Common m_settings;
    testing::Bind_stream m_bind;
    Check_kousei_list m_rules;
};

TEST_F(CheckKouseiTest, TablesHoldTheExpectedWords) {
    EXPECT_EQ(m_bind.Bound(),
              (std::map<std::u16string, std::uint32_t>{{u"漢字", 3}, {u"漢字語", 2}, {u"字語", 2}}));
}

TEST_F(CheckKouseiTest, ForbiddenStringHitsTheLeftNestedWordOnly) {
    // 漢(字語): the same text bound in another grouping, frequent in this run.
    const int wkl_other_grouping = m_bind.m_tables.Make_Link_2_Word__map_2int(
        m_bind.Key_of(u"漢"), m_bind.Key_of(u"字語"), Word_tables::kTable_string, 5, DEFINE_bit24_Bound);
    Check("2\t漢字語\tE1\t禁止\n2\t語は漢\tE1\t未登録\n2\t無\tE2\t一文字\n");
    EXPECT_THAT(Hits(u"漢字語"), ElementsAre(" <C-1> 禁止"));
    EXPECT_THAT(Hits_of_key(wkl_other_grouping), IsEmpty());
    // Never bound as one word: the rule finds nothing to hit.
    EXPECT_THAT(Hits(u"語は漢"), ElementsAre("(no word)"));
    EXPECT_THAT(Hits(u"無"), ElementsAre(" <C-3> 一文字"));
}

TEST_F(CheckKouseiTest, ForbiddenStringSkipsAWordAbsentFromThisRun) {
    // A count of 0 added in this run makes the word look absent from this run, so the matching
    // rule must pass over it.
    m_bind.m_tables.Return_p_word(m_bind.Key_of(u"漢字語"))->m_cnt_add = 0;
    Check("2\t漢字語\tE1\t禁止\n");
    EXPECT_THAT(Hits(u"漢字語"), IsEmpty());
}

TEST_F(CheckKouseiTest, RangeHitsEveryCharacterBetweenItsEndsEitherWay) {
    // Both the ASCII hyphen and the full-width minus are read as range marks, and the range holds
    // however its ends are ordered: ア, イ and オ each get both rules, in rule order.
    Check("3\tア-オ\tE\t順\n3\tオ－ア\tE\t逆\n");
    for (const std::u16string wkl_char : {u"ア", u"イ", u"オ"}) {
        EXPECT_THAT(Hits(wkl_char), ElementsAre(" <C-1> 順", " <C-2> 逆")) << Utf16_to_utf8(wkl_char);
    }
    // U+30AB and U+30A1 lie just outside the range.
    EXPECT_THAT(Hits(u"カ"), IsEmpty());
    EXPECT_THAT(Hits(u"ァ"), IsEmpty());
}

TEST_F(CheckKouseiTest, FrontAndRearCombinations) {
    // The sixth field holds the rear pair, so one kind-4 record hits both 漢字 and 字語 but not the
    // single character 漢.
    Check("4\t漢／字\tE\t組\t\t字／語\n");
    EXPECT_THAT(Hits(u"漢字"), ElementsAre(" <C-1> 組"));
    EXPECT_THAT(Hits(u"字語"), ElementsAre(" <C-1> 組"));
    EXPECT_THAT(Hits(u"漢"), IsEmpty());
}

TEST_F(CheckKouseiTest, VariantsHitOnlyWhenMoreThanOneIsUsed) {
    // 漢字 occurs 3 times and 漢字語 twice, so the first record sees two variants in use; the second
    // names 無理, which was never bound, so it sees one; in the third, 字語 only occurs inside 漢字語 and
    // the two are counted as one variant.
    Check(
        // Two variants in use (漢字 3 times, 漢字語 twice).
        "1\t漢字\tE\t両方\t\t漢字語\n"
        // One variant in use.
        "1\t漢字\tE\t片方\t\t無理\n"
        // 字語 only ever occurs inside 漢字語 (both twice): counted as one variant.
        "1\t字語\tE\t含有\t\t漢字語\n");
    EXPECT_THAT(Hits(u"漢字"), ElementsAre(" <C-1> 両方"));
    EXPECT_THAT(Hits(u"漢字語"), ElementsAre(" <C-1> 両方"));
    EXPECT_THAT(Hits(u"字語"), IsEmpty());
}

TEST_F(CheckKouseiTest, CommonRulesComeFirstThenTheDocumentSpecificOnes) {
    // The comment line takes record number 1, so the common rule is <C-2>, while m_cnt_element
    // counts only the 2 real rules; the uniq file's numbering starts again at <U-1>.
    Check("*コメント\n2\t漢字\tE\t共通\n", "2\t漢字\tE\t専用\n");
    EXPECT_THAT(Hits(u"漢字"), ElementsAre(" <C-2> 共通", " <U-1> 専用"));
    EXPECT_EQ(m_rules.m_cnt_element, 2);
    EXPECT_THAT(Warnings(), IsEmpty());
}

TEST_F(CheckKouseiTest, RuleFieldsAreTaken) {
    m_folder.Write("common.txt",
                   "2\t漢字\tE1\tメ\t説明\t助言1\t助言2\t\t無視\n4\t漢／字\tE2\tメ\t\t字\t後\n");
    m_settings.m_sw_err_com = kSw_on;
    Set_check_kousei_from_files(m_settings, m_rules);
    std::vector<class_check_kousei*> wkl_rules;
    for (class_check_kousei* wkl_p_rule : m_rules) wkl_rules.push_back(wkl_p_rule);
    ASSERT_EQ(wkl_rules.size(), 2u);
    EXPECT_EQ(wkl_rules[0]->Ref_id(), u'2');
    EXPECT_EQ(wkl_rules[0]->m_string_kinshi, u"漢字");
    EXPECT_EQ(wkl_rules[0]->m_level_error, u"E1");
    EXPECT_EQ(wkl_rules[0]->m_msg_error, u" <C-1> メ");
    EXPECT_EQ(wkl_rules[0]->m_setumei, u"説明");
    // Advice fields end at the first empty one.
    EXPECT_THAT(wkl_rules[0]->m_list_msg_advice, ElementsAre(u"助言1", u"助言2"));
    EXPECT_EQ(wkl_rules[1]->m_string_kinshi, u"漢／字");
    EXPECT_THAT(wkl_rules[1]->m_list_msg_advice, ElementsAre(u"字", u"後"));
}

TEST_F(CheckKouseiTest, FaultyFieldsAreWarningsAndTheRecordStays) {
    struct Case {
        const char* m_line;
        std::vector<std::string> m_warnings;
    };
    // Kinds 5 and 22 give two warnings each, one for the ID range and one for the string, since
    // the string check also depends on the kind.
    const std::vector<Case> wkl_cases = {
        {"5\t漢\tE\tm",
         {" 校正Check ID　1- 4 範囲外　エラー ", " 校正Check 禁止文字列　スペース　or 範囲外　エラー "}},
        {"22\t漢\tE\tm",
         {" 校正Check ID　1- 4 範囲外　エラー ", " 校正Check 禁止文字列　スペース　or 範囲外　エラー "}},
        {"2\t\tE\tm", {" 校正Check 禁止文字列　スペース　or 範囲外　エラー "}},
        {"3\tア～オ\tE\tm", {" 校正Check 禁止文字列　スペース　or 範囲外　エラー "}},
        {"3\tアオ\tE\tm", {" 校正Check 禁止文字列　スペース　or 範囲外　エラー "}},
        {"4\t／\tE\tm\t\t後", {" 校正Check 禁止文字列　スペース　or 範囲外　エラー "}},
        {"2\t漢\t\tm", {" 校正Check エラー　エラーレベル　スペース　エラー "}},
        {"2\t漢\tE\t\t説明", {" 校正Check エラーメッセージ　スペース　エラー "}},
        {"4\t漢\tE\tm\t\t／\t後", {" 校正Check 後部文字列　スペース　or 範囲外　エラー "}},
        {"4\t漢\tE\tm", {" 校正Check 後部文字列　スペース　or 範囲外　エラー "}},
        {"1\t漢\tE\tm\t説明", {" 校正Check 表記ゆれ　文字列2　スペース　エラー "}},
        {"1\t\tE\tm\t\t漢", {" 校正Check 禁止文字列　スペース　or 範囲外　エラー "}},
    };
    // Each case gets its own warning list and rule list, so warnings from one line cannot leak
    // into the next case's expected messages.
    for (const Case& wkl_case : wkl_cases) {
        Warning wkl_warning;
        GLOBAL_p_Warning = &wkl_warning;
        Check_kousei_list wkl_rules;
        m_folder.Write("common.txt", std::string(wkl_case.m_line) + "\n");
        m_settings.m_sw_err_com = kSw_on;
        Set_check_kousei_from_files(m_settings, wkl_rules);
        // A faulty record is still kept as one rule; the warnings only report it.
        EXPECT_EQ(wkl_rules.m_cnt_element, 1) << wkl_case.m_line;
        // Every warning names the reading method, the file, and the record with its number <1> and
        // full text.
        for (const Class_CString* wkl_p_entry : wkl_warning.m_list_warning) {
            const std::string wkl_text = Cp932_to_utf8(wkl_p_entry->m_CString);
            EXPECT_THAT(wkl_text, HasSubstr("class_check_kousei::Set_From_record ")) << wkl_case.m_line;
            EXPECT_THAT(wkl_text, HasSubstr(" (ファイル名)　:  common.txt")) << wkl_case.m_line;
            EXPECT_THAT(wkl_text, HasSubstr(" (レコード　)　:  <1> " + std::string(wkl_case.m_line)))
                << wkl_case.m_line;
        }
        EXPECT_EQ(Messages_of(wkl_warning), wkl_case.m_warnings) << wkl_case.m_line;
        // Sets the fixture's warning list back, which Warnings() and the later tests read.
        GLOBAL_p_Warning = &m_warning;
    }
}

TEST_F(CheckKouseiTest, EmptyMessageStopsTheRunAfterItsRulesAreRead) {
    m_folder.Write("common.txt", "2\t漢字\tE\t\n");
    m_settings.m_sw_err_com = kSw_on;
    Set_check_kousei_from_files(m_settings, m_rules);
    // Reading stops nothing by itself: the empty message is only a warning, and the run ends later
    // at the stage-end stop check below, with exit code 2.
    EXPECT_THAT(Warnings(), ElementsAre(" 校正Check エラーメッセージ　スペース　エラー "));
    // The driver's warning stop at the end of stage 2.
    EXPECT_EXIT(m_warning.Stop_if_warning(Report_site("No_Char_Control::No_Char_Control")),
                ::testing::ExitedWithCode(2), HasSubstr(" Warning あり　、処理停止　"));
}

TEST_F(CheckKouseiTest, SwitchedOffFilesAreNotRead) {
    // Neither file exists: reading one would end the process.
    m_settings.m_sw_err_com = kSw_off;
    m_settings.m_sw_err_uniq = kSw_off;
    Set_check_kousei_from_files(m_settings, m_rules);
    EXPECT_EQ(m_rules.m_cnt_element, 0);
}

// Kind 9 is never read from a file; it is put straight into the list, so only Check_kousei meets
// the unknown kind.
TEST_F(CheckKouseiTest, UnknownKindEndsTheProcess) {
    class_check_kousei wkl_rule;
    wkl_rule.Ref_id() = u'9';
    m_rules.Add_T(wkl_rule);
    // The process exits with code 2, and the message names the kind it found.
    EXPECT_EXIT(Check_kousei(m_rules, m_bind.m_tables), ::testing::ExitedWithCode(2),
                HasSubstr("  Ref_id error　  \n (*(wkl_p_class_check_kousei->Ref_id())) : 9"));
}

TEST_F(CheckKouseiTest, CheckMainPostsAndTimesBothChecks) {
    m_folder.Write("common.txt", "2\t漢字\tE\tm\n");
    m_settings.m_sw_err_com = kSw_on;
    Set_check_kousei_from_files(m_settings, m_rules);
    Recording_progress wkl_progress;
    Stage_timer wkl_timer;
    wkl_timer.Start();
    Yure_list wkl_list_yure;
    class_file_bunsyou wkl_file_bunsyou;
    // An upper limit of 0 gives the variant check no pairs, as the yure tests show, so only the
    // proofreading hit is expected.
    m_settings.m_limit_upper_yure = 0;
    Check_main(m_settings, m_rules, wkl_list_yure, m_bind.m_tables, wkl_file_bunsyou, wkl_progress,
               wkl_timer);
    // Check_main posts one caption per check, the proofreading check first, before it runs that
    // check.
    EXPECT_THAT(wkl_progress.m_captions, ElementsAre("第五段階 (1) - (校正チェツク) / 第七段階"_sj,
                                                     "第五段階 (2) - (ゆれチェツク) / 第七段階"_sj));
    EXPECT_THAT(Hits(u"漢字"), ElementsAre(" <C-1> m"));
    // The run logs are closed before Log101.txt is read, so all that was written is in the file.
    Close_run_logs();
    const std::string wkl_log = m_folder.Read("Log101.txt");
    EXPECT_THAT(wkl_log, HasSubstr("No_Char_Control::Check_main"));
    // The second elapsed-time line is searched from the first one's position, which also checks
    // that the two lines come in that order.
    const std::size_t wkl_first = wkl_log.find("　第五段階 (1) - (校正チェツク)　  経過時間　 = 0分  0秒"_sj);
    EXPECT_NE(wkl_first, std::string::npos);
    EXPECT_NE(wkl_log.find("　第五段階 (2) - (ゆれチェツク)　  経過時間　 = 0分  0秒"_sj, wkl_first),
              std::string::npos);
}

}  // namespace
}  // namespace tavrik
