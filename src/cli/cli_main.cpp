#include "cli/cli_main.h"

#include <ostream>
#include <string_view>

namespace tavrik {
namespace {

constexpr std::string_view kUsage =
    "usage: tavrik [--help] [--version]\n"
    "Tavrik finds the strings that matter in Japanese writing.\n"
    "The analysis run arrives with the engine; this build holds the platform and foundation layers.\n";

}  // namespace

int Run_cli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            out << kUsage;
            return 0;
        }
        if (arg == "--version") {
            out << "tavrik 0.1.0\n";
            return 0;
        }
        err << "tavrik: unknown argument \"" << arg << "\"\n" << kUsage;
        return 1;
    }
    out << kUsage;
    return 0;
}

}  // namespace tavrik
