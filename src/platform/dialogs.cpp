/*
 * Answers message boxes in two ways: Console_dialogs prints a box to the error stream and asks on
 * the input stream, and Scripted_dialogs records each box and pops queued answers. For a console
 * question, Choices_of turns the button set into ordered choices, Prompt_of builds the bracketed
 * prompt, and Answer_of maps a typed line back to an answer value. A plain OK box is never asked.
 * With --yes the first choice is taken, and with no terminal or ended input the answer is
 * kAnswer_none.
 */
#include "platform/dialogs.h"

#include <cctype>
#include <optional>
#include <string_view>

namespace tavrik {
namespace {

struct Choice {
    char m_key;                             // what the prompt shows: 'y'
    std::vector<std::string_view> m_words;  // what the user may type for it
    // The Dialog_answer value Show returns when this choice is taken.
    int m_answer;
};

// The buttons of a box in their order on screen. OK and Cancel take y and n as well, so every question
// on the terminal is answered alike.
std::vector<Choice> Choices_of(Dialog_buttons buttons) {
    switch (buttons) {
        case Dialog_buttons::kOk:
            return {{'y', {"y", "yes", "o", "ok"}, kAnswer_ok}};
        case Dialog_buttons::kOk_cancel:
            return {{'y', {"y", "yes", "o", "ok"}, kAnswer_ok},
                    {'n', {"n", "no", "c", "cancel"}, kAnswer_cancel}};
        case Dialog_buttons::kYes_no:
            return {{'y', {"y", "yes"}, kAnswer_yes}, {'n', {"n", "no"}, kAnswer_no}};
        case Dialog_buttons::kYes_no_cancel:
            return {{'y', {"y", "yes"}, kAnswer_yes},
                    {'n', {"n", "no"}, kAnswer_no},
                    {'c', {"c", "cancel"}, kAnswer_cancel}};
    }
    // Reached only for a value outside the four enumerators; it is treated as a lone OK box.
    return {{'y', {"y", "yes", "o", "ok"}, kAnswer_ok}};
}

// "[Y/n] ": the default button in capitals.
std::string Prompt_of(const std::vector<Choice>& choices, std::size_t default_index, bool ok_cancel) {
    std::string prompt = ok_cancel ? "OK (y) or Cancel (n)? [" : "[";
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (i > 0) prompt += '/';
        // Example: Yes/No/Cancel with default_index 1 gives "[y/N/c] ".
        prompt += i == default_index ? static_cast<char>(std::toupper(choices[i].m_key)) : choices[i].m_key;
    }
    return prompt + "] ";
}

// The answer of a typed line; an empty line takes the default button.
std::optional<int> Answer_of(const std::string& line, const std::vector<Choice>& choices,
                             std::size_t default_index) {
    std::string word;
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        // Every blank is dropped and letters are lowered, so " Yes " and "y e s" both become
        // "yes".
        if (!std::isspace(byte)) word += static_cast<char>(std::tolower(byte));
    }
    // default_index must be below choices.size(); Show clamps it before calling.
    if (word.empty()) return choices[default_index].m_answer;
    for (const Choice& choice : choices) {
        for (const std::string_view accepted : choice.m_words) {
            if (word == accepted) return choice.m_answer;
        }
    }
    // No word matched, so Show prompts again.
    return std::nullopt;
}

}  // namespace

int Console_dialogs::Show(const Message_box& box) {
    if (!box.m_caption.empty()) m_err << box.m_caption << "\n";
    m_err << box.m_text;
    // The text ends with exactly one line break, whether or not it brought its own.
    if (box.m_text.empty() || box.m_text.back() != '\n') m_err << "\n";
    if (!box.m_note_console.empty()) m_err << "tavrik: " << box.m_note_console << "\n";
    if (box.m_buttons == Dialog_buttons::kOk) {
        m_err.flush();
        return kAnswer_ok;
    }

    const std::vector<Choice> choices = Choices_of(box.m_buttons);
    const bool ok_cancel = box.m_buttons == Dialog_buttons::kOk_cancel;
    if (m_assume_yes) {
        m_err << "tavrik: answered " << (ok_cancel ? "OK" : "yes") << " (--yes)" << std::endl;
        // The first choice is OK or Yes for every button set, so --yes never picks Cancel or No.
        return choices.front().m_answer;
    }
    if (m_interactive) {
        // A negative or too-large default falls back to the first button; for example, 3 with two
        // buttons gives 0.
        const std::size_t default_index =
            box.m_default_button > 0 && static_cast<std::size_t>(box.m_default_button) < choices.size()
                ? static_cast<std::size_t>(box.m_default_button)
                : 0;
        std::string line;
        while (true) {
            m_err << Prompt_of(choices, default_index, ok_cancel) << std::flush;
            // End of input or a read error leaves the loop; only a recognised word returns from
            // it.
            if (!std::getline(m_in, line)) break;
            if (const std::optional<int> answer = Answer_of(line, choices, default_index)) return *answer;
        }
        // Ends the prompt line, which was written without a line break.
        m_err << "\n";
    }
    m_err << "tavrik: question left unanswered (" << (m_interactive ? "input ended" : "no terminal")
          << "); run again with --yes to answer " << (ok_cancel ? "OK" : "yes") << ": " << box.m_text;
    if (box.m_text.empty() || box.m_text.back() != '\n') m_err << "\n";
    m_err.flush();
    return kAnswer_none;
}

int Scripted_dialogs::Show(const Message_box& box) {
    // Each box is recorded before answering, including those answered from the queue.
    m_shown.push_back(box);
    if (!m_answers.empty()) {
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }
    const bool yes_no =
        box.m_buttons == Dialog_buttons::kYes_no || box.m_buttons == Dialog_buttons::kYes_no_cancel;
    // With the queue empty, Yes answers yes/no boxes and OK answers the rest.
    return yes_no ? kAnswer_yes : kAnswer_ok;
}

}  // namespace tavrik
