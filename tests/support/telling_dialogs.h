// Dialogs for death tests: each box is written to stderr, after the commands launched so far, so the
// test can see what the user was shown and in which order.
#pragma once

#include <iostream>

#include "platform/code_page.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"

namespace tavrik::testing {

class Telling_dialogs final : public Dialogs {
public:
    explicit Telling_dialogs(Recording_launcher& lk_launcher) : m_launcher(lk_launcher) {}
    int Show(const Message_box& lk_box) override {
        for (const std::string& command : m_launcher.m_commands) {
            std::cerr << "launched: " << Cp932_to_utf8(command) << "\n";
        }
        std::cerr << lk_box.m_text << "\n";
        return kAnswer_ok;
    }

private:
    Recording_launcher& m_launcher;
};

}  // namespace tavrik::testing
