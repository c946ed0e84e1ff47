// The default files that `tavrik init` writes, the manual among them: every file below data/ of the
// source tree, carried inside the binary so that init works from any folder. The list is generated at
// build time.
#pragma once

#include <span>
#include <string_view>

namespace tavrik {

struct Default_file {
    std::string_view m_name_relative;  // below the folder init prepares, "/"-separated
    std::string_view m_bytes;          // the file's exact bytes (their encodings and CR LF kept)
};

// Every default file, sorted by relative name.
std::span<const Default_file> Default_files();

}  // namespace tavrik
