/*
 * Tests the console and scripted implementations of one Show call, which takes a Message_box and
 * returns an answer code. Console_dialogs is built over an input stream, an error stream and the
 * interactive and assume-yes flags, in that order. Its cases check the answer, what is printed to
 * the error stream and how much input is left unread. Scripted_dialogs replies from a preset
 * answer list and records every box it is shown.
 */
#include "platform/dialogs.h"

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>

namespace tavrik {
namespace {

// Sets only the text, buttons and default button; other fields keep their defaults. default_button
// is an index into the buttons, so 1 picks No for yes/no and Cancel for ok/cancel.
Message_box Box(Dialog_buttons buttons, std::string text, int default_button = 0) {
    Message_box box;
    box.m_text = std::move(text);
    box.m_buttons = buttons;
    box.m_default_button = default_button;
    return box;
}

// Returns whatever Show left unread, which shows whether it read no line, one line, or more than
// one.
std::string Rest_of(std::istream& in) {
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An OK-only box is a message even on a terminal: caption line, then text line, answer ok, and no
// input read. The text's leading blank and full-width spaces must come out byte for byte.
TEST(ConsoleDialogsTest, MessageIsPrintedAndReadsNothing) {
    std::istringstream in("y\n");
    std::ostringstream err;
    Console_dialogs dialogs(in, err, true, false);
    Message_box box = Box(Dialog_buttons::kOk, " Warning あり　、処理停止　");
    box.m_caption = "Tavrik";
    EXPECT_EQ(dialogs.Show(box), kAnswer_ok);
    EXPECT_EQ(err.str(), "Tavrik\n Warning あり　、処理停止　\n");
    EXPECT_EQ(Rest_of(in), "y\n");
}

// Rules read from the rows: assume-yes answers ok or yes without reading, even on a terminal.
// Without a terminal or assume-yes, the answer is kAnswer_none and nothing is read. On a terminal,
// one line is read per try and matched without case or edge blanks, with 'y' also counting as ok.
// An empty line takes the default button, and an unmatched line asks again.
TEST(ConsoleDialogsTest, AnswersQuestions) {
    const struct {
        Dialog_buttons m_buttons;
        bool m_interactive;
        bool m_assume_yes;
        const char* m_input;
        int m_default_button;
        int m_answer;
        const char* m_rest;  // input left unread
    } cases[] = {
        {Dialog_buttons::kOk_cancel, false, true, "n\n", 0, kAnswer_ok, "n\n"},
        {Dialog_buttons::kYes_no, true, true, "n\n", 0, kAnswer_yes, "n\n"},
        {Dialog_buttons::kYes_no_cancel, false, true, "", 0, kAnswer_yes, ""},
        {Dialog_buttons::kOk_cancel, false, false, "y\n", 0, kAnswer_none, "y\n"},
        {Dialog_buttons::kYes_no, false, false, "y\n", 0, kAnswer_none, "y\n"},
        {Dialog_buttons::kYes_no_cancel, false, false, "y\n", 0, kAnswer_none, "y\n"},
        {Dialog_buttons::kYes_no, true, false, "y\nn\n", 0, kAnswer_yes, "n\n"},
        {Dialog_buttons::kYes_no, true, false, " NO \n", 0, kAnswer_no, ""},
        {Dialog_buttons::kYes_no, true, false, "maybe\nyes\n", 1, kAnswer_yes, ""},
        {Dialog_buttons::kYes_no, true, false, "\n", 1, kAnswer_no, ""},
        {Dialog_buttons::kYes_no, true, false, "\n", 0, kAnswer_yes, ""},
        {Dialog_buttons::kYes_no_cancel, true, false, "c\n", 0, kAnswer_cancel, ""},
        {Dialog_buttons::kOk_cancel, true, false, "y\n", 1, kAnswer_ok, ""},
        {Dialog_buttons::kOk_cancel, true, false, "cancel\n", 0, kAnswer_cancel, ""},
        {Dialog_buttons::kOk_cancel, true, false, "\n", 1, kAnswer_cancel, ""},
        // Input that ends before an answer is the same as no terminal: the run stops.
        {Dialog_buttons::kYes_no, true, false, "perhaps\n", 0, kAnswer_none, ""},
        {Dialog_buttons::kOk_cancel, true, false, "", 0, kAnswer_none, ""},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(testing::Message()
                     << "buttons " << static_cast<int>(one.m_buttons) << " interactive " << one.m_interactive
                     << " yes " << one.m_assume_yes << " input '" << one.m_input << "'");
        std::istringstream in(one.m_input);
        std::ostringstream err;
        Console_dialogs dialogs(in, err, one.m_interactive, one.m_assume_yes);
        EXPECT_EQ(dialogs.Show(Box(one.m_buttons, "上書きしますか？", one.m_default_button)), one.m_answer);
        EXPECT_EQ(Rest_of(in), one.m_rest);
        // In every case, the question itself is printed first, as its own line.
        EXPECT_EQ(err.str().rfind("上書きしますか？\n", 0), 0u) << err.str();
    }
}

// The refusal line repeats the question, so a log shows which question stopped the run.
TEST(ConsoleDialogsTest, UnansweredQuestionNamesItselfAndTheSwitch) {
    std::istringstream in;
    std::ostringstream err;
    Console_dialogs dialogs(in, err, false, false);
    EXPECT_EQ(dialogs.Show(Box(Dialog_buttons::kYes_no, "辞書を更新しますか？")), kAnswer_none);
    EXPECT_EQ(err.str(),
              "辞書を更新しますか？\n"
              "tavrik: question left unanswered (no terminal); run again with --yes to answer yes: "
              "辞書を更新しますか？\n");
}

// Each unmatched line repeats the prompt, so "x" gives two prompts before "n" answers. The
// default's letter is capitalised: index 1 shows N. The prompt ends in a blank, not a newline.
TEST(ConsoleDialogsTest, PromptShowsTheDefaultButton) {
    std::istringstream in("x\nn\n");
    std::ostringstream err;
    Console_dialogs dialogs(in, err, true, false);
    EXPECT_EQ(dialogs.Show(Box(Dialog_buttons::kYes_no_cancel, "続けますか？", 1)), kAnswer_no);
    EXPECT_EQ(err.str(), "続けますか？\n[y/N/c] [y/N/c] ");
}

// Preset answers are used in order, whatever the buttons. Once they run out, a box with an OK
// button answers ok and any other box answers yes.
TEST(ScriptedDialogsTest, AnswersInOrderThenOkOrYes) {
    Scripted_dialogs dialogs;
    dialogs.m_answers = {kAnswer_no, kAnswer_cancel};
    EXPECT_EQ(dialogs.Show(Box(Dialog_buttons::kYes_no, "one")), kAnswer_no);
    EXPECT_EQ(dialogs.Show(Box(Dialog_buttons::kOk_cancel, "two")), kAnswer_cancel);
    EXPECT_EQ(dialogs.Show(Box(Dialog_buttons::kOk_cancel, "three")), kAnswer_ok);
    EXPECT_EQ(dialogs.Show(Box(Dialog_buttons::kYes_no_cancel, "four")), kAnswer_yes);
    EXPECT_EQ(dialogs.Show(Box(Dialog_buttons::kOk, "five")), kAnswer_ok);

    // m_shown keeps every box, answered from the list or not, in call order.
    ASSERT_EQ(dialogs.m_shown.size(), 5u);
    const char* texts[] = {"one", "two", "three", "four", "five"};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(dialogs.m_shown[i].m_text, texts[i]);
    EXPECT_EQ(dialogs.m_shown[2].m_buttons, Dialog_buttons::kOk_cancel);
}

}  // namespace
}  // namespace tavrik
