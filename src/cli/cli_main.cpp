/*
 * Turns the tavrik command line into an exit status. Run_cli looks at argv[1] and either prints
 * usage or the version, or hands off to init, report, help, run or read-dictionary, or the inquiry
 * commands. For run and read-dictionary, Parse_run_options collects flags and --set overrides,
 * with values converted to code page 932. Run_request then takes the folder lock, installs console
 * dialogs as the platform, reads ini.ini with the overrides, checks the coded settings and runs
 * Run_host. It writes ini.ini back only after a complete run. Report and help share
 * Parse_open_option and Open_file, which hands a path to xdg-open without waiting for it.
 */
#include "cli/cli_main.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

#include "app/run.h"
#include "app/settings_file.h"
#include "cli/console_progress.h"
#include "cli/init_command.h"
#include "cli/inquiry_commands.h"
#include "cli/run_summary.h"
#include "foundation/codes.h"
#include "platform/code_page.h"
#include "platform/folder_lock.h"
#include "platform/launcher.h"
#include "platform/platform.h"
#include "report/stand_in.h"
#include "report/workbook.h"

namespace tavrik {
namespace {

// Printed exactly as it is, newline included, for --version.
constexpr std::string_view kVersion = "tavrik 0.2.0\n";
// Passed to Run_host::Run as the number of bound strings to summarise; kUsage_run_head says
// "twenty", so the two must change together.
constexpr int kCnt_top_summary = 20;  // bound strings the summary lists

// Printed when no command is given, or when --help or -h is the first argument, with exit status
// 0.
constexpr std::string_view kUsage =
    "usage: tavrik COMMAND [OPTIONS]\n"
    "Tavrik finds the strings that matter in Japanese writing: it counts every character, binds\n"
    "neighbouring characters into longer strings while they stay frequent, checks proofreading rules,\n"
    "finds notation variants and writes tab-separated result lists.\n"
    "\n"
    "commands:\n"
    "  init [DIR]        make DIR (default: the current folder) ready for a first run\n"
    "  run               analyse the documents named in ./ini.ini\n"
    "  read-dictionary   write the result lists of the dictionary named in ./ini.ini, reading no document\n"
    "  report [--open]   write the workbook of the result lists in the current folder\n"
    "  help [--open]     name (or open) Tavrik's manual, Tavrik説明書.html\n"
    "  search KEY        the frequencies, derived and contained strings of KEY in that dictionary\n"
    "  docs KEY          the documents KEY occurs in, most frequent first\n"
    "  scan KEY DOCUMENT every occurrence of KEY in DOCUMENT with its context\n"
    "  links KEY --next|--prev   the strings that follow or precede KEY between delimiters\n"
    "\n"
    "  tavrik COMMAND --help   explains one command\n"
    "  tavrik --version        prints the version\n"
    "\n"
    "A first analysis:  tavrik init work && cd work && cp my-texts/*.txt documents/ && tavrik run --yes\n";

constexpr std::string_view kUsage_init =
    "usage: tavrik init [DIR]\n"
    "Creates DIR (default: the current folder) with everything a first run needs: ini.ini, the\n"
    "definition files and suffix lists in Define_File/, and an empty documents/ folder for your texts.\n"
    "A file that already exists is never overwritten; each file is reported as created or kept.\n";

constexpr std::string_view kUsage_report =
    "usage: tavrik report [--open]\n"
    "Writes the workbook of the result lists (Word*.txt) in the current folder: <output name>.xlsx, the\n"
    "FileOutputExcel name of the run that wrote them, with a summary sheet and its charts and one sheet\n"
    "per list; lists of a run whose output name is DUMMY give TavrikHistory.xlsx. A run writes the same\n"
    "workbook at its end. --open opens it. Exit status 1 when there are no lists or one is damaged.\n";

constexpr std::string_view kUsage_help =
    "usage: tavrik help [--open]\n"
    "Names Tavrik's manual (Japanese, HTML): Tavrik説明書.html of the current folder when `tavrik init`\n"
    "put it there, else a copy in ~/.local/share/tavrik. --open opens it in the browser.\n";

// Appended after either kUsage_run_head or kUsage_read_head, because both commands are parsed by
// Parse_run_options.
constexpr std::string_view kRun_options =
    "options:\n"
    "  --yes              answer every question OK or Yes (without it a question is asked on the\n"
    "                     terminal; with no terminal the run stops and names the question)\n"
    "  --open             open viewers and workbooks as the desktop does (default: name them only)\n"
    "  --no-save          do not write the settings back to ini.ini at the end\n"
    "  --set KEY=VALUE    use VALUE for the ini.ini key KEY in this run, for example\n"
    "                     --set DataInput=docs --set LimitBind=2 --set UseDictionary=USE_DIC_OUT\n"
    "\n"
    "The run log goes to Log101.txt and Log101Wide.txt, the result lists (Word*.txt) to the current folder.\n"
    "After a finished run the settings, with the name of the dictionary written, are saved to ini.ini.\n"
    "Exit status: 0 the run finished all seven stages; 1 a check, a question or an early end stopped it\n"
    "(its message is on stderr); 2 an error report ended it (its text is on stderr).\n";

constexpr std::string_view kUsage_run_head =
    "usage: tavrik run [--yes] [--open] [--no-save] [--set KEY=VALUE]...\n"
    "Analyses the documents named by DataInput in ./ini.ini (a file, or a folder whose files are chosen\n"
    "by SuffixSelect) with the settings of ./ini.ini, then prints a summary: documents, characters per\n"
    "kind, table sizes, the files written and the twenty most frequent bound strings.\n"
    "\n";

constexpr std::string_view kUsage_read_head =
    "usage: tavrik read-dictionary [--yes] [--open] [--no-save] [--set KEY=VALUE]...\n"
    "Reads the dictionary named by FileDictionary in ./ini.ini (UseDictionary must be USE_DIC_IN_OUT)\n"
    "and writes the result lists from it without reading any document.\n"
    "\n";

// When m_help is set, Run_cli prints the usage and runs nothing, whatever else was given.
// m_overrides keeps the --set pairs in command-line order, with values already in code page 932.
struct Cli_options {
    bool m_open = false;
    bool m_yes = false;
    bool m_no_save = false;
    bool m_help = false;
    std::vector<Ini_override> m_overrides;
};

// Parses the options of run and read-dictionary; answers 1 after naming a bad argument, else 2.
int Parse_run_options(int lk_argc, const char* const* lk_argv, int lk_first, std::string_view lk_command,
                      Cli_options& lk_options, std::ostream& lk_err) {
    // Options may come in any order and may repeat; a repeated --set for the same key is appended
    // again, so both pairs reach Read_ini_file in order.
    for (int wkl_i = lk_first; wkl_i < lk_argc; ++wkl_i) {
        const std::string_view wkl_arg = lk_argv[wkl_i];
        // --help does not end the loop, so a later bad argument still answers 1 and no usage is
        // printed.
        if (wkl_arg == "--help" || wkl_arg == "-h") {
            lk_options.m_help = true;
        } else if (wkl_arg == "--yes") {
            lk_options.m_yes = true;
        } else if (wkl_arg == "--open") {
            lk_options.m_open = true;
        } else if (wkl_arg == "--no-save") {
            lk_options.m_no_save = true;
        } else if (wkl_arg == "--set" || wkl_arg.starts_with("--set=")) {
            std::string_view wkl_pair;
            // Two spellings are accepted: "--set K=V" takes the next argument, while "--set=K=V"
            // takes what follows the six characters "--set=". For example, "--set=LimitBind=2"
            // gives the pair "LimitBind=2".
            if (wkl_arg == "--set") {
                if (wkl_i + 1 >= lk_argc) {
                    lk_err << "tavrik " << lk_command << ": --set needs KEY=VALUE\n";
                    return 1;
                }
                // The pre-increment consumes the pair, so the loop does not read it again as an
                // option.
                wkl_pair = lk_argv[++wkl_i];
            } else {
                wkl_pair = wkl_arg.substr(6);
            }
            const std::size_t wkl_equals = wkl_pair.find('=');
            // An "=" at position 0 means an empty key, as in "=2", and is rejected. An empty value
            // such as "LimitBind=" passes and is handed on as empty text.
            if (wkl_equals == std::string_view::npos || wkl_equals == 0) {
                lk_err << "tavrik " << lk_command << ": --set needs KEY=VALUE, got \"" << wkl_pair << "\"\n";
                return 1;
            }
            const std::string wkl_key(wkl_pair.substr(0, wkl_equals));
            // Checking the key here names a mistyped key before the folder lock is taken or any
            // log is opened; Is_ini_key ignores ASCII case.
            if (!Is_ini_key(wkl_key)) {
                lk_err << "tavrik " << lk_command << ": \"" << wkl_key << "\" is not a key of ini.ini; the keys are "
                       << List_ini_keys() << "\n";
                return 1;
            }
            // Texts in ini.ini are code page 932, so the UTF-8 value is converted exactly; a
            // character without a Shift-JIS form fails here instead of being replaced.
            const std::optional<std::string> wkl_value = Utf8_to_cp932_exact(wkl_pair.substr(wkl_equals + 1));
            if (!wkl_value) {
                lk_err << "tavrik " << lk_command << ": the value of " << wkl_key
                       << " holds a character Shift-JIS cannot hold\n";
                return 1;
            }
            lk_options.m_overrides.push_back(Ini_override{wkl_key, *wkl_value});
        } else {
            lk_err << "tavrik " << lk_command << ": unknown argument \"" << wkl_arg << "\"; see tavrik "
                   << lk_command << " --help\n";
            return 1;
        }
    }
    // 2 means every argument was taken; Run_cli treats only 1 as a failure.
    return 2;
}

// tavrik run / tavrik read-dictionary in the current folder.
int Run_request(bool lk_sw_dictionary_only, const Cli_options& lk_options, std::ostream& lk_out,
                std::ostream& lk_err) {
    // Before anything is written: not even the run log of a second run may touch the folder.
    const Folder_lock wkl_lock;
    // The lock lives for the whole function and is given up when it returns; a folder already
    // locked answers 1 before anything is written.
    if (!wkl_lock.Is_held()) {
        lk_err << "tavrik: " << wkl_lock.Reason() << "\n";
        return 1;
    }
    // Questions are read from stdin only when it is a terminal; --yes answers them OK or Yes.
    Console_dialogs wkl_dialogs(std::cin, lk_err, isatty(STDIN_FILENO) == 1, lk_options.m_yes);
    // Only the dialog slot of the platform is filled; the other three are null for the lifetime of
    // wkl_scope.
    const Scoped_platform wkl_scope(Platform{nullptr, nullptr, nullptr, &wkl_dialogs});
    // Declared after wkl_scope, so it is destroyed first, while the console platform is still
    // installed.
    const Program_logs wkl_logs;

    Main_settings wkl_settings;
    // Noted before loading so that, when nothing runs, the message can suggest `tavrik init` for a
    // folder that has no ini.ini.
    const bool wkl_sw_ini_found = std::filesystem::exists(kName_file_ini);
    Ini_file wkl_ini;
    wkl_ini.Load(kName_file_ini);
    std::string wkl_error;
    // The overrides go into a copy of wkl_ini and follow the file's rules. When reading stops,
    // nothing was read and the message names the bad override.
    if (Read_ini_file(wkl_settings, wkl_ini, lk_options.m_overrides, wkl_error) == kStop) {
        lk_err << "tavrik: " << wkl_error << "\n";
        return 1;
    }
    // Per its header, an input code or dictionary use that no value word gave ends the program
    // with the error report.
    Check_coded_settings(wkl_settings);

    // The progress line is drawn only when stderr is a terminal. Its interval comes from the
    // settings, so it must be constructed after Read_ini_file.
    Console_progress wkl_progress(lk_err, isatty(STDERR_FILENO) == 1, wkl_settings.m_interval_timer);
    Run_services wkl_services;
    wkl_services.m_p_dialogs = &wkl_dialogs;
    wkl_services.m_p_progress = &wkl_progress;
    wkl_services.m_launch_mode = lk_options.m_open ? Launch_mode::kDesktop : Launch_mode::kHeadless;
    wkl_services.m_p_out = &lk_out;
    // Anything written to the terminal while a progress line is running ends that line first.
    wkl_services.m_before_output = [&wkl_progress] { wkl_progress.Suspend(); };
    wkl_services.m_stand_in = Make_workbook_stand_in();

    Run_host wkl_host;
    const Run_result wkl_result =
        wkl_host.Run(lk_sw_dictionary_only ? Request_kind::kRead_dictionary : Request_kind::kProcess, wkl_settings,
                     wkl_services, kCnt_top_summary);
    // Closed before any of the messages or the summary below, so they are not written into a
    // running progress line.
    wkl_progress.Close();

    // There are three outcomes: nothing started, the run stopped at stage m_no_stage of 7, or the
    // run completed. Only a completed run reaches the save and the summary.
    if (!wkl_result.m_started) {
        lk_err << "tavrik: nothing was run (see the message above); ini.ini and the dictionaries are unchanged\n";
        if (!wkl_sw_ini_found) {
            lk_err << "tavrik: this folder has no ini.ini; `tavrik init` makes one with the default definition "
                      "files\n";
        }
        return 1;
    }
    if (!wkl_result.m_complete) {
        lk_err << "tavrik: the run ended at stage " << wkl_result.m_no_stage
               << " of 7 (see the message above); no dictionary was written and ini.ini is unchanged\n";
        return 1;
    }
    // ini.ini is written only on the complete path and only without --no-save; the "settings
    // saved" line below depends on the same condition.
    if (!lk_options.m_no_save) Write_ini_file(wkl_settings);
    Print_run_summary(wkl_result, lk_out);
    if (!lk_options.m_no_save) lk_out << "  settings saved:     ini.ini\n";
    wkl_host.Keep_until_exit();
    return 0;
}

// Answers whether the only arguments after the command are --open (sets lk_open) or --help (sets
// lk_help); names a bad argument on lk_err.
bool Parse_open_option(int lk_argc, const char* const* lk_argv, std::string_view lk_command, bool& lk_open,
                       bool& lk_help, std::ostream& lk_err) {
    // Arguments are read from index 2, after the command. --open and --help may both appear;
    // Run_cli then prints the usage and opens nothing.
    for (int wkl_i = 2; wkl_i < lk_argc; ++wkl_i) {
        const std::string_view wkl_arg = lk_argv[wkl_i];
        if (wkl_arg == "--open") {
            lk_open = true;
        } else if (wkl_arg == "--help" || wkl_arg == "-h") {
            lk_help = true;
        } else {
            lk_err << "tavrik " << lk_command << ": unknown argument \"" << wkl_arg << "\"; see tavrik "
                   << lk_command << " --help\n";
            return false;
        }
    }
    return true;
}

// xdg-open is started detached, so the command does not wait for the viewer. A failure to start it
// is only reported and leaves the exit status at 0.
void Open_file(const std::string& lk_path_utf8, std::ostream& lk_err) {
    // A name starting with "-" must not read as an option of the opener.
    const std::string wkl_argument = lk_path_utf8.starts_with("-") ? "./" + lk_path_utf8 : lk_path_utf8;
    if (!Start_detached("xdg-open", {wkl_argument})) {
        lk_err << "tavrik: xdg-open could not be started to open " << lk_path_utf8 << "\n";
    }
}

// tavrik report: the workbook of the lists in the current folder.
int Run_report(bool lk_open, std::ostream& lk_out, std::ostream& lk_err) {
    // Only WordHistoryA.txt is tested here; a damaged or missing other list is left for
    // Write_result_workbook to report.
    if (!std::filesystem::exists("WordHistoryA.txt")) {
        lk_err
            << "tavrik report: there are no result lists in this folder (WordHistoryA.txt is missing); run "
               "`tavrik run` first, or change to the folder of a run\n";
        return 1;
    }
    const Workbook_outcome wkl_outcome = Write_result_workbook();
    if (!wkl_outcome.m_sw_written) {
        lk_err << "tavrik report: no workbook was written: " << wkl_outcome.m_error << "\n";
        return 1;
    }
    // The workbook name is code page 932; it is converted so that both the terminal line and
    // xdg-open receive UTF-8.
    const std::string wkl_name = Cp932_to_utf8(wkl_outcome.m_name_file);
    lk_out << "written: " << wkl_name << "\n";
    if (lk_open) Open_file(wkl_name, lk_err);
    return 0;
}

// tavrik help: where the manual is, and opened on request.
int Run_help(bool lk_open, std::ostream& lk_out, std::ostream& lk_err) {
    std::string wkl_error;
    // Find_manual answers an empty path when no manual is found, with the reason in wkl_error.
    const std::string wkl_path = Find_manual(wkl_error);
    if (wkl_path.empty()) {
        lk_err << "tavrik help: " << wkl_error << "\n";
        return 1;
    }
    lk_out << "manual: " << wkl_path << "\n";
    if (lk_open) Open_file(wkl_path, lk_err);
    return 0;
}

}  // namespace

// Answers the process exit status: 0 for usage, the version or success, 1 for a bad argument or a
// stopped command, otherwise what the called command returns.
int Run_cli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    if (argc < 2) {
        out << kUsage;
        return 0;
    }
    const std::string_view wkl_command = argv[1];
    // --help and -h count as the program's help only in first position; after a command they are
    // that command's help.
    if (wkl_command == "--help" || wkl_command == "-h") {
        out << kUsage;
        return 0;
    }
    if (wkl_command == "--version") {
        out << kVersion;
        return 0;
    }
    if (wkl_command == "init") {
        std::string wkl_folder = ".";
        // At most one folder is accepted, and only in position 2. A --help found before any extra
        // argument wins; for example, "init a --help" prints usage, while "init a b --help" fails
        // on "b".
        for (int wkl_i = 2; wkl_i < argc; ++wkl_i) {
            const std::string_view wkl_arg = argv[wkl_i];
            if (wkl_arg == "--help" || wkl_arg == "-h") {
                out << kUsage_init;
                return 0;
            }
            if (wkl_arg.starts_with("-") || wkl_i > 2) {
                err << "tavrik init: unexpected argument \"" << wkl_arg << "\"; see tavrik init --help\n";
                return 1;
            }
            wkl_folder = std::string(wkl_arg);
        }
        return Run_init(wkl_folder, out, err);
    }
    // Report and help share one option parser; with --help the command's usage is printed even
    // when --open is also given.
    if (wkl_command == "report" || wkl_command == "help") {
        bool wkl_open = false;
        bool wkl_help = false;
        if (!Parse_open_option(argc, argv, wkl_command, wkl_open, wkl_help, err)) return 1;
        const bool wkl_sw_report = wkl_command == "report";
        if (wkl_help) {
            out << (wkl_sw_report ? kUsage_report : kUsage_help);
            return 0;
        }
        return wkl_sw_report ? Run_report(wkl_open, out, err) : Run_help(wkl_open, out, err);
    }
    if (wkl_command == "run" || wkl_command == "read-dictionary") {
        const bool wkl_sw_dictionary_only = wkl_command == "read-dictionary";
        Cli_options wkl_options;
        // Parsing happens before the help check, so a bad argument answers 1 even when --help is
        // present.
        if (Parse_run_options(argc, argv, 2, wkl_command, wkl_options, err) == 1) return 1;
        if (wkl_options.m_help) {
            out << (wkl_sw_dictionary_only ? kUsage_read_head : kUsage_run_head) << kRun_options;
            return 0;
        }
        return Run_request(wkl_sw_dictionary_only, wkl_options, out, err);
    }
    // Every other command, with the whole argv, goes to the inquiry commands; only a command they
    // do not claim is unknown.
    if (Is_inquiry_command(wkl_command)) return Run_inquiry_command(argc, argv, out, err);
    err << "tavrik: unknown command \"" << wkl_command << "\"; see tavrik --help\n";
    return 1;
}

}  // namespace tavrik
