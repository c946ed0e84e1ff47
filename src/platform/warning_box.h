// The plain warning every layer shows when a name or value cannot be used.
#pragma once

#include <string>

namespace tavrik {

// A topmost warning box with an OK button (UTF-8 text) through the dialogs in use.
void Show_warning(const std::string& lk_text_utf8);

}  // namespace tavrik
