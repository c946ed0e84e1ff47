// The world a run lives in, for the tests of its stages: a fresh current folder, the run logs open in it,
// the warning list, a fixed clock, recorded launches and scripted answers. A death-test child that is
// re-run removes its own folder when its report ends it (it ends without destructors).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "foundation/error_report.h"
#include "foundation/run_log.h"
#include "foundation/warning.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "platform/platform.h"
#include "support/temp_folder.h"

namespace tavrik::testing {

// Who answers the run's message boxes.
enum class Answers {
    kScripted,  // m_dialogs: canned answers, every box recorded
    kConsole,   // the console that asks nothing: reports reach stderr, where death tests read them
};

class Run_world : public ::testing::Test {
protected:
    explicit Run_world(Answers lk_answers = Answers::kScripted)
        : m_in_folder(m_folder.Path()),
          m_platform({&m_clock, nullptr, &m_launcher, lk_answers == Answers::kScripted ? &m_dialogs : nullptr}) {
        Add_flush_at_report([wkl_path = m_folder.Path(), wkl_pid = ::getpid()] {
            if (::getpid() != wkl_pid) return;
            std::error_code wkl_ignored;
            std::filesystem::remove_all(wkl_path, wkl_ignored);
        });
        Open_run_logs();
        GLOBAL_p_Warning = &m_warning;
    }
    ~Run_world() override {
        GLOBAL_p_Warning = nullptr;
        Close_run_logs();
    }

    Temp_folder m_folder;
    Current_folder_guard m_in_folder;
    Fake_clock m_clock;
    Recording_launcher m_launcher;
    Scripted_dialogs m_dialogs;
    Warning m_warning;
    Scoped_platform m_platform;
};

// For suites whose reports end a death-test child with their text on stderr.
class Console_run_world : public Run_world {
protected:
    Console_run_world() : Run_world(Answers::kConsole) {}
};

}  // namespace tavrik::testing
