// The two requests of the main screen, as logic over the settings: process the documents, or read the
// dictionary only. The caller supplies the run itself (it constructs the run controller over the record).
#pragma once

#include <functional>

#include "app/settings.h"

namespace tavrik {

// Performs the run described by the record (the record's m_sw_complete tells whether it finished);
// answers a value the caller wants back from its run, handed on untouched in Request_result.
using Start_run = std::function<int(Linkage_Common&)>;

struct Request_result {
    bool m_started = false;  // the checks passed and the run was started
    int m_sw_complete = 2;   // 1 when the run finished all seven stages
    int m_result_run = 0;    // what Start_run answered
};

// The process request: checks the settings and builds the document list, then runs over
// lk_settings.m_linkage_common with m_sw_dictionary_only = 0. m_sw_read_dictionary becomes 0.
Request_result Request_process(Main_settings& lk_settings, const Start_run& lk_start_run);

// The read-dictionary request: needs dictionary use IN OUT and an existing dictionary, then runs with
// an empty document list and m_sw_dictionary_only = 1. m_sw_read_dictionary becomes 1.
Request_result Request_read_dictionary(Main_settings& lk_settings, const Start_run& lk_start_run);

// The dictionary for the inquiry commands: needs an existing dictionary (any dictionary use), then runs
// with an empty document list and m_sw_inquiry_only = 1, which loads it and makes its link lists only.
// m_sw_read_dictionary becomes 1, so the screens name the dictionary as their target.
Request_result Request_inquiry(Main_settings& lk_settings, const Start_run& lk_start_run);

}  // namespace tavrik
