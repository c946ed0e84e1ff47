// The process-wide services of the platform layer. The program sets them once at start-up; tests put
// fakes in with Scoped_platform.
#pragma once

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/file_system.h"
#include "platform/launcher.h"

namespace tavrik {

struct Platform {
    Clock* m_p_clock;
    File_system* m_p_files;
    Launcher* m_p_launcher;
    Dialogs* m_p_dialogs;
};

// The services in use. Until set: system clock, Linux files, headless launcher on stdout, console
// dialogs on stdin and stderr that ask nothing.
Platform& Get_platform();

// Replaces some services for the lifetime of the object (a null pointer keeps the one in use).
class Scoped_platform {
public:
    explicit Scoped_platform(Platform replacement);
    ~Scoped_platform();
    Scoped_platform(const Scoped_platform&) = delete;
    Scoped_platform& operator=(const Scoped_platform&) = delete;

private:
    Platform m_saved;
};

}  // namespace tavrik
