// The integer conventions every layer answers in, named once.
#pragma once

namespace tavrik {

// A check or an engine step: whether the run ends here or goes on.
enum Stop_go : int {
    kStop = 1,  // the run (or the request) ends; the reason has been told
    kGo = 2,    // carry on
};

// Two-valued settings and switches (m_sw_...).
enum Switch : int {
    kSw_on = 1,
    kSw_off = 2,
};

}  // namespace tavrik
