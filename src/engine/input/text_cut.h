// Texts that ended before their files did: a document or definition file in another encoding than the
// one it is read in stops at its first invalid byte sequence. Reading stops there as always; these tell the
// user which file, where, and what is the likely cause.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/model/linkage_common.h"

namespace tavrik {

struct Text_cut {
    std::string m_name_file;  // code page 932
    std::uint64_t m_offset;   // bytes of the file before the place where its text stopped
};

// The definition files of the run (UTF-8) whose text stops before their end, in one message: their
// entries are the run's rules, so the run stops. Answers 1 when it told of one, 2 when every file is whole.
int Check_definition_cuts(const Linkage_Common& lk_settings);

// One question listing every document whose text stopped before its end, naming the input code as the
// likely cause. OK answers 2 (the run goes on with what was read); Cancel, or no answer, 1: the run stops
// before anything is written, so none of them is recorded as processed.
int Ask_document_cuts(const std::vector<Text_cut>& lk_list, const Linkage_Common& lk_settings);

}  // namespace tavrik
