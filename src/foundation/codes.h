// The integer conventions every layer answers in, named once.
#pragma once

namespace tavrik {

// A check or an engine step: whether the run ends here or goes on.
enum Stop_go : int {
    kStop = 1,  // the run (or the request) ends; the reason has been told
    kGo = 2,    // carry on
};

// A step that either did its work or was refused; a refusal has been shown, and what follows is the
// caller's to decide (the run may go on).
enum Fine_failed : int {
    kFine = 1,
    kFailed = 2,
};

// Two-valued settings and switches (m_sw_...).
enum Switch : int {
    kSw_on = 1,
    kSw_off = 2,
};

}  // namespace tavrik
