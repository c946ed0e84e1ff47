// The tavrik command: parses the arguments, sets up the platform services and runs the request.
#pragma once

#include <iosfwd>

namespace tavrik {

// Runs the command with its arguments; answers the process exit code.
int Run_cli(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace tavrik
