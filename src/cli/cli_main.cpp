#include "cli/cli_main.h"

#include <unistd.h>

#include <iostream>
#include <memory>
#include <ostream>
#include <string_view>

#include "platform/platform.h"

namespace tavrik {
namespace {

constexpr std::string_view kUsage =
    "usage: tavrik [--open] [--yes] [--help] [--version]\n"
    "Tavrik finds the strings that matter in Japanese writing.\n"
    "  --open     open viewers and workbooks as the desktop does (default: name them only)\n"
    "  --yes      answer every question OK or Yes\n"
    "The analysis run arrives with the engine; this build holds the platform and foundation layers.\n";

struct Cli_options {
    bool m_open = false;
    bool m_yes = false;
};

// The services of the command line, alive while the command runs.
class Cli_platform {
public:
    Cli_platform(const Cli_options& options, std::ostream& out, std::ostream& err)
        : m_dialogs(std::cin, err, isatty(STDIN_FILENO) == 1, options.m_yes) {
        if (options.m_open) {
            m_launcher = std::make_unique<Desktop_launcher>();
        } else {
            m_launcher = std::make_unique<Headless_launcher>(out);
        }
        m_scope = std::make_unique<Scoped_platform>(Platform{nullptr, nullptr, m_launcher.get(), &m_dialogs});
    }

private:
    std::unique_ptr<Launcher> m_launcher;
    Console_dialogs m_dialogs;
    std::unique_ptr<Scoped_platform> m_scope;
};

}  // namespace

int Run_cli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    Cli_options options;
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
        if (arg == "--open") {
            options.m_open = true;
        } else if (arg == "--yes") {
            options.m_yes = true;
        } else {
            err << "tavrik: unknown argument \"" << arg << "\"; see tavrik --help\n";
            return 1;
        }
    }
    const Cli_platform platform(options, out, err);
    out << kUsage;
    return 0;
}

}  // namespace tavrik
