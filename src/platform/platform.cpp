/*
 * Holds one process-wide table of service pointers and lets a scope swap some of them.
 * Get_platform builds the default services as function-local statics on its first call and returns
 * the same Platform every time. Show_warning sends a topmost warning through whichever dialogs
 * that table holds. Scoped_platform copies the table, overwrites only its non-null entries, and
 * its destructor writes the copy back.
 */
#include "platform/platform.h"

#include <iostream>

#include "platform/warning_box.h"

namespace tavrik {

Platform& Get_platform() {
    static System_clock clock;
    static Linux_file_system files;
    static Headless_launcher launcher(std::cout);
    static Console_dialogs dialogs(std::cin, std::cerr, false, false);
    static Platform platform{&clock, &files, &launcher, &dialogs};
    return platform;
}

void Show_warning(const std::string& lk_text_utf8) {
    Message_box wkl_box;
    wkl_box.m_text = lk_text_utf8;
    wkl_box.m_icon = Dialog_icon::kWarning;
    wkl_box.m_topmost = true;
    Get_platform().m_p_dialogs->Show(wkl_box);
}

Scoped_platform::Scoped_platform(Platform replacement) : m_saved(Get_platform()) {
    Platform& current = Get_platform();
    if (replacement.m_p_clock) current.m_p_clock = replacement.m_p_clock;
    if (replacement.m_p_files) current.m_p_files = replacement.m_p_files;
    if (replacement.m_p_launcher) current.m_p_launcher = replacement.m_p_launcher;
    if (replacement.m_p_dialogs) current.m_p_dialogs = replacement.m_p_dialogs;
}

Scoped_platform::~Scoped_platform() { Get_platform() = m_saved; }

}  // namespace tavrik
