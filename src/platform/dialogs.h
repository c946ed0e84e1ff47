// Message boxes and questions. Engine and app code ask through this interface; the desktop shows a box,
// the command line prints and asks on the terminal, tests answer from a script.
#pragma once

#include <deque>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace tavrik {

enum class Dialog_buttons { kOk, kOk_cancel, kYes_no, kYes_no_cancel };
enum class Dialog_icon { kNone, kInformation, kWarning, kError, kQuestion };

// Answers, with the values Windows gives them, and one for a question nobody could answer.
enum Dialog_answer : int {
    kAnswer_none = 0,  // no one to ask (no terminal, input ended): the caller stops what it asked about
    kAnswer_ok = 1,
    kAnswer_cancel = 2,
    kAnswer_yes = 6,
    kAnswer_no = 7,
};

struct Message_box {
    std::string m_text;     // UTF-8
    std::string m_caption;  // UTF-8
    Dialog_buttons m_buttons = Dialog_buttons::kOk;
    Dialog_icon m_icon = Dialog_icon::kNone;
    bool m_topmost = false;
    int m_default_button = 0;  // 0 = first button, 1 = second, 2 = third
    // One more line for the command line only (UTF-8): the ini.ini key behind a field the text names on a
    // screen. The desktop shows the screens, so it leaves it out.
    std::string m_note_console;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Shows the box and answers the button chosen.
    virtual int Show(const Message_box& box) = 0;
};

// The command line: the text goes to err. A question is asked on the terminal when in is one; with
// assume_yes it is answered OK or Yes; otherwise it answers kAnswer_none (which stops the run) after a
// line naming the question and the switch that answers it.
class Console_dialogs final : public Dialogs {
public:
    Console_dialogs(std::istream& in, std::ostream& err, bool interactive, bool assume_yes)
        : m_in(in), m_err(err), m_interactive(interactive), m_assume_yes(assume_yes) {}
    int Show(const Message_box& box) override;

private:
    std::istream& m_in;
    std::ostream& m_err;
    bool m_interactive;
    bool m_assume_yes;
};

// Tests: answers from m_answers in order (OK or Yes when they run out) and records every box shown.
class Scripted_dialogs final : public Dialogs {
public:
    int Show(const Message_box& box) override;
    std::deque<int> m_answers;
    std::vector<Message_box> m_shown;
};

}  // namespace tavrik
