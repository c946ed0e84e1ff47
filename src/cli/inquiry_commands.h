// The inquiry commands: tavrik search, docs, scan and links, the command-line twins of the inquiry
// screens and the scan view, over the dictionary named in ./ini.ini.
#pragma once

#include <ostream>
#include <string_view>

namespace tavrik {

// Whether lk_command is one of the inquiry commands.
bool Is_inquiry_command(std::string_view lk_command);

// Runs inquiry command argv[1] with its arguments from argv[2]; answers the exit status: 0 shown, 1 a key
// not found, a bad argument or no dictionary (its message on lk_err), 2 an error report.
int Run_inquiry_command(int lk_argc, const char* const* lk_argv, std::ostream& lk_out, std::ostream& lk_err);

}  // namespace tavrik
