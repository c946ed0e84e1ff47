/*
 * Runs the inquiry commands search, docs, scan and links. Run_inquiry_command parses the arguments
 * after the command name into Inquiry_args and prints the usage on --help. It then converts each
 * positional text to code page 932 and builds an Inquiry_session, which reads ./ini.ini and
 * installs console dialogs and a launcher as platform services. search, docs and links load the
 * dictionary of the last run through Run_host and query its word tables; scan reads one document
 * and needs no dictionary. Results are written in UTF-8, with line breaks and tabs of list entries
 * escaped, and each command answers 0 when it shows a result and 1 otherwise.
 */
#include "cli/inquiry_commands.h"

#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/check_settings.h"
#include "app/document_scan.h"
#include "app/inquiry.h"
#include "app/run.h"
#include "app/settings_file.h"
#include "foundation/codes.h"
#include "foundation/text_helpers.h"
#include "platform/code_page.h"
#include "platform/platform.h"

namespace tavrik {
namespace {

// Printed unchanged by --help; each command's options are also enforced in Parse_args.
constexpr std::string_view kUsage_search =
    "usage: tavrik search KEY [--join N] [--replace]\n"
    "Looks KEY up in the dictionary named in ./ini.ini, as the string search screen does: its frequencies,\n"
    "the derived strings (longer strings bound from it) and the contained strings (strings it occurs in),\n"
    "each list sorted by text. Writes both lists to WordHaseiList.txt and WordGanyuList.txt.\n"
    "\n"
    "options:\n"
    "  --join N    show contained strings joined with up to N words that follow them (the join count;\n"
    "              default LimitDisplayStringKugiri of ini.ini, at most LimitBindStringKugiri)\n"
    "  --replace   show KEY inside the strings as ReplaceChar of ini.ini, line breaks as \\n, tabs as \\t\n"
    "\n"
    "Cumulative columns are shown only with KindOut=ACCUM. Derived and contained strings exist only after\n"
    "a run with LimitBind=1. A line break inside a string is shown as \\n.\n"
    "Exit status: 0 found; 1 not found, a bad argument or no dictionary; 2 an error report.\n";

constexpr std::string_view kUsage_docs =
    "usage: tavrik docs KEY\n"
    "Lists the documents KEY occurs in, with its count in each, most frequent first, as the per-document\n"
    "count screen does; a sheet of a workbook is named after its file.\n"
    "Exit status: 0 found; 1 not found, a bad argument or no dictionary; 2 an error report.\n";

constexpr std::string_view kUsage_scan =
    "usage: tavrik scan KEY DOCUMENT [--context N] [--sheet N]\n"
    "Lists every occurrence of KEY in DOCUMENT, one line each with its line number and about N characters\n"
    "(default 30) on each side. A text document is read in CodeCharIn of ./ini.ini; a Word document or a\n"
    "sheet of a workbook (--sheet, default 1) through the built-in converter. Needs no dictionary.\n"
    "Exit status: 0 found; 1 not found, a bad argument or a document that cannot be read.\n";

constexpr std::string_view kUsage_links =
    "usage: tavrik links KEY --next|--prev [--path A,B,...]\n"
    "Grows a chain from KEY, as the string link screen does: --next lists the strings that follow the\n"
    "chain's last string between delimiters, --prev those that precede it. --path links A, then B, ...\n"
    "(each must be a listed candidate of the chain before it). Prints the chain in reading order and the\n"
    "candidates sorted by text, and writes the chain to WordLinkList.txt.\n"
    "Exit status: 0 shown; 1 not found, a bad argument or no dictionary; 2 an error report.\n";

// Characters on each side of a hit when --context is not given.
constexpr int kContext_default = 30;

// m_join unset means the ini value is used; m_sheet 0 means no --sheet; m_direction -1 means
// neither --next nor --prev was given.
struct Inquiry_args {
    std::vector<std::string> m_positional;  // UTF-8
    std::optional<int> m_join;
    bool m_replace = false;
    int m_context = kContext_default;
    int m_sheet = 0;
    int m_direction = -1;
    std::vector<std::string> m_path;  // UTF-8
    bool m_help = false;
};

// The whole text must be a decimal int: "", " 12", "+3", "12x" or an out-of-range number give
// nullopt, while "-3" gives -3.
std::optional<int> Parse_int(std::string_view lk_text) {
    int wkl_value = 0;
    const auto [wkl_end, wkl_error] =
        std::from_chars(lk_text.data(), lk_text.data() + lk_text.size(), wkl_value);
    if (wkl_error != std::errc() || wkl_end != lk_text.data() + lk_text.size()) return std::nullopt;
    return wkl_value;
}

// Options each command takes; 1 after naming a bad argument, else 2.
int Parse_args(std::string_view lk_command, int lk_argc, const char* const* lk_argv, Inquiry_args& lk_args,
               std::ostream& lk_err) {
    // Always answers 1, so callers can return its result directly.
    const auto Bad = [&](const std::string& lk_text) {
        lk_err << "tavrik " << lk_command << ": " << lk_text << "; see tavrik " << lk_command << " --help\n";
        return 1;
    };
    // argv[0] is the program and argv[1] the command, so options start at index 2.
    for (int wkl_i = 2; wkl_i < lk_argc; ++wkl_i) {
        const std::string_view wkl_arg = lk_argv[wkl_i];
        // Takes the next argument by advancing wkl_i, so an option's value is never read as a
        // positional; answers nullopt when no argument is left.
        const auto Value = [&]() -> std::optional<std::string_view> {
            if (wkl_i + 1 >= lk_argc) return std::nullopt;
            return std::string_view(lk_argv[++wkl_i]);
        };
        // Answers 2 after storing the number, or 1 after Bad has printed the message.
        const auto Number = [&](int& lk_out) {
            const std::optional<std::string_view> wkl_value = Value();
            const std::optional<int> wkl_number = wkl_value ? Parse_int(*wkl_value) : std::nullopt;
            if (!wkl_number) return Bad(std::string(wkl_arg) + " needs a number");
            lk_out = *wkl_number;
            return 2;
        };
        // Parsing goes on after --help, so an unknown option later on still fails.
        if (wkl_arg == "--help" || wkl_arg == "-h") {
            lk_args.m_help = true;
        } else if (wkl_arg == "--join" && lk_command == "search") {
            int wkl_join = 0;
            if (Number(wkl_join) == 1) return 1;
            lk_args.m_join = wkl_join;
        } else if (wkl_arg == "--replace" && lk_command == "search") {
            lk_args.m_replace = true;
        } else if (wkl_arg == "--context" && lk_command == "scan") {
            if (Number(lk_args.m_context) == 1) return 1;
            if (lk_args.m_context < 0) return Bad("--context needs a number of 0 or more");
        } else if (wkl_arg == "--sheet" && lk_command == "scan") {
            if (Number(lk_args.m_sheet) == 1) return 1;
            if (lk_args.m_sheet < 1) return Bad("--sheet counts from 1");
        } else if ((wkl_arg == "--next" || wkl_arg == "--prev") && lk_command == "links") {
            const int wkl_direction = wkl_arg == "--next" ? kLink_next : kLink_prev;
            // Repeating the same direction is accepted; only the two directions together are
            // refused.
            if (lk_args.m_direction != -1 && lk_args.m_direction != wkl_direction) {
                return Bad("give --next or --prev, not both");
            }
            lk_args.m_direction = wkl_direction;
        } else if (wkl_arg == "--path" && lk_command == "links") {
            const std::optional<std::string_view> wkl_value = Value();
            if (!wkl_value) return Bad("--path needs A,B,...");
            // Each comma-separated piece becomes one step, in order; a later --path replaces an
            // earlier one.
            lk_args.m_path = Split(*wkl_value, ',');
        } else if (wkl_arg.starts_with("-") && wkl_arg.size() > 1) {
            return Bad("unknown option \"" + std::string(wkl_arg) + "\"");
        } else {
            lk_args.m_positional.emplace_back(wkl_arg);
        }
    }
    // With --help the positional count is not checked.
    if (lk_args.m_help) return 2;
    // scan takes KEY and DOCUMENT; every other command takes KEY only.
    const std::size_t wkl_cnt_positional = lk_command == "scan" ? 2 : 1;
    if (lk_args.m_positional.size() != wkl_cnt_positional) {
        return Bad(lk_command == "scan" ? "give KEY and DOCUMENT" : "give one KEY");
    }
    if (lk_command == "links" && lk_args.m_direction == -1) return Bad("give --next or --prev");
    return 2;
}

// A text of the command line as code page 932, the form the screens' edit controls hold.
std::optional<std::string> To_cp932(std::string_view lk_command, const std::string& lk_text_utf8,
                                    std::ostream& lk_err) {
    // An exact conversion fails for any character that code page 932 cannot hold.
    std::optional<std::string> wkl_text = Utf8_to_cp932_exact(lk_text_utf8);
    if (!wkl_text) {
        lk_err << "tavrik " << lk_command << ": \"" << lk_text_utf8
               << "\" holds a character Shift-JIS cannot hold, so no document of a run can hold it\n";
    }
    return wkl_text;
}

// A line of a screen's list on one terminal line: code page 932 to UTF-8, line breaks and tabs escaped.
std::string Printable(const std::string& lk_line_cp932) {
    // The entry is widened, and "\r", "\n" and "\t" become two-character escapes so each entry
    // stays on one terminal line; e.g. a line holding a, line break, b prints as a\nb.
    std::u16string wkl_line = To_wide(lk_line_cp932);
    Replace_all_in_place(wkl_line, u"\r", u"\\r");
    Replace_all_in_place(wkl_line, u"\n", u"\\n");
    Replace_all_in_place(wkl_line, u"\t", u"\\t");
    return Utf16_to_utf8(wkl_line);
}

void Print_lines(std::ostream& lk_out, const std::vector<std::string>& lk_lines) {
    for (const std::string& wkl_line : lk_lines) lk_out << Printable(wkl_line) << "\n";
}

// The settings of ./ini.ini and the services every inquiry command uses: messages on lk_err, launches
// named on lk_out.
class Inquiry_session {
public:
    // Dialogs read answers from std::cin and are interactive only when stdin is a terminal. The
    // scope installs them alone as the platform dialogs. Members are destroyed in reverse order,
    // so each Scoped_platform ends before the object it points to.
    Inquiry_session(std::ostream& lk_out, std::ostream& lk_err)
        : m_dialogs(std::cin, lk_err, isatty(STDIN_FILENO) == 1, false),
          m_dialogs_scope(Platform{nullptr, nullptr, nullptr, &m_dialogs}),
          m_out(lk_out),
          m_err(lk_err) {}

    // Reads ./ini.ini; 1 after saying what is wrong with it, else 2.
    int Read_settings() {
        // Without it the settings would be the start-up values: another input code, no dictionary name.
        if (!std::filesystem::exists(kName_file_ini)) {
            m_err << "tavrik: this folder has no ini.ini; run this command in the folder of a run (`tavrik "
                     "init` "
                     "makes one)\n";
            return 1;
        }
        // Load's result is not checked here; Read_ini_file decides from the loaded content whether
        // to stop.
        Ini_file wkl_ini;
        wkl_ini.Load(kName_file_ini);
        std::string wkl_error;
        if (Read_ini_file(m_settings, wkl_ini, {}, wkl_error) == kStop) {
            m_err << "tavrik: " << wkl_error << "\n";
            return 1;
        }
        // Applied after a successful read, before any of the settings are used below.
        Check_coded_settings(m_settings);
        m_services.m_p_dialogs = &m_dialogs;
        m_services.m_launch_mode = Launch_mode::kHeadless;
        m_services.m_p_out = &m_out;
        // The launcher depends on the input code setting, so it can only be made once the ini is
        // read; it stays installed for the session's life.
        m_launcher = Make_launcher(m_services, m_settings.m_sw_sjis_uni_in);
        m_launcher_scope.emplace(Platform{nullptr, nullptr, m_launcher.get(), nullptr});
        return 2;
    }

    // Reads the dictionary of the settings with its link lists; 1 after the message, else 2.
    int Load_dictionary() {
        // Run in inquiry mode reads the dictionary the settings name. Last_run must be non-null,
        // because Run() below dereferences it.
        const Run_result wkl_result = m_host.Run(Request_kind::kInquiry, m_settings, m_services, 0);
        if (!wkl_result.m_started || !wkl_result.m_complete || m_host.Last_run() == nullptr) {
            m_err << "tavrik: no dictionary to look into (see the message above); a run with UseDictionary "
                     "USE_DIC_OUT or USE_DIC_IN_OUT writes one and names it in ini.ini\n";
            return 1;
        }
        return 2;
    }

    // Valid only after Load_dictionary answered 2.
    const No_Char_Control& Run() const { return *m_host.Last_run(); }
    Main_settings& Settings() { return m_settings; }

    ~Inquiry_session() { m_host.Keep_until_exit(); }

private:
    Console_dialogs m_dialogs;
    Scoped_platform m_dialogs_scope;
    std::ostream& m_out;
    std::ostream& m_err;
    Main_settings m_settings;
    Run_services m_services;
    std::unique_ptr<Launcher> m_launcher;
    std::optional<Scoped_platform> m_launcher_scope;
    Run_host m_host;
};

void Show_not_found() {
    Show_topmost_message(kText_key_not_found);
}

int Run_search(const Inquiry_args& lk_args, const std::string& lk_key, Inquiry_session& lk_session,
               std::ostream& lk_out) {
    const Main_settings& wkl_settings = lk_session.Settings();
    // Without --join the ini's display count is used. Check_join_count then refuses a value above
    // the bind count.
    const int wkl_join = lk_args.m_join.value_or(wkl_settings.m_limit_display_string_kugiri);
    // Refused before a large dictionary is read for nothing.
    if (Check_join_count(wkl_join, wkl_settings.m_limit_bind_string_kugiri) == 1) return 1;
    // Loaded only after the join count passed, so a bad count costs no dictionary read.
    if (lk_session.Load_dictionary() == 1) return 1;
    Inquiry_values wkl_values = Make_inquiry_values(wkl_settings);
    wkl_values.m_limit_display_string_kugiri = wkl_join;
    String_search wkl_search(Make_inquiry_source(lk_session.Run()).m_tables, wkl_values);
    wkl_search.Search(lk_key);
    // No word for the key: the command ends with 1 and prints nothing of its own.
    if (wkl_search.m_no_word == 0) return 1;
    // Set after Search and before any line is built, so both lists show the replaced key.
    if (lk_args.m_replace) wkl_search.Set_sw_replace(1);

    // Decides whether the cumulative frequency columns are printed.
    const bool wkl_sw_cumulative = wkl_search.Sw_cumulative();
    lk_out << "ファイル　名 :  " << Cp932_to_utf8(wkl_values.m_name_target) << "\n";
    lk_out << "検索Key :  " << Cp932_to_utf8(lk_key) << "\n";
    if (wkl_sw_cumulative) lk_out << "頻度累計 :  " << wkl_search.m_hindo_ruikei << "   ";
    lk_out << "頻度今回 :  " << wkl_search.m_hindo_konkai << "   文字列長 :  " << wkl_search.m_len_key
           << "\n";
    if (wkl_sw_cumulative) lk_out << "頻度累計-2 :  " << wkl_search.m_hindo_ruikei_2 << "   ";
    lk_out << "頻度今回-2 :  " << wkl_search.m_hindo_konkai_2 << "\n";
    lk_out << "派生文字列数 :  " << wkl_search.m_list_no_hasei.size()
           << "   含有文字列数 :  " << wkl_search.m_list_no_ganyu_display.size() << "\n";
    lk_out << "\n派生文字列\n" << Printable(wkl_search.Header_hasei()) << "\n";
    Print_lines(lk_out, wkl_search.Lines_hasei());
    lk_out << "\n含有文字列\n" << Printable(wkl_search.Header_ganyu()) << "\n";
    Print_lines(lk_out, wkl_search.Lines_ganyu());
    lk_out << "\n";
    // The two lists are written to their files after printing, as the usage text describes.
    wkl_search.Write_hasei();
    wkl_search.Write_ganyu();
    return 0;
}

int Run_docs(const std::string& lk_key, Inquiry_session& lk_session, std::ostream& lk_out) {
    if (lk_session.Load_dictionary() == 1) return 1;
    const Inquiry_source wkl_source = Make_inquiry_source(lk_session.Run());
    // The key is looked up by its wide text; 0 means the dictionary has no such word.
    const int wkl_no_word = wkl_source.m_tables.Return_no_word_from_text(To_wide(lk_key));
    if (wkl_no_word == 0) {
        Show_not_found();
        return 1;
    }
    const Document_counts wkl_counts(wkl_source, wkl_no_word, lk_key,
                                     lk_session.Settings().m_limit_bind_string_kugiri);
    // Safe to dereference here because wkl_no_word is non-zero.
    const Link_Entry_Basis& wkl_word = *wkl_source.m_tables.Return_p_entry(wkl_no_word);
    lk_out << "検索Key :  " << Cp932_to_utf8(lk_key) << "   頻度累計 :  " << wkl_word.m_cnt_used << "\n";
    lk_out << "表示ファイル数 :  " << wkl_counts.Records().size() << "\n\n";
    lk_out << Printable(Document_counts::Header()) << "\n";
    for (const Int2_CString& wkl_record : wkl_counts.Records()) {
        lk_out << Printable(Document_counts::Line_of(wkl_record)) << "\n";
    }
    return 0;
}

int Run_scan(const Inquiry_args& lk_args, const std::string& lk_key, const std::string& lk_name_document,
             Inquiry_session& lk_session, std::ostream& lk_out) {
    std::u16string wkl_text;
    // Unlike the other commands, scan reads no dictionary, only the document.
    if (!Read_scan_text(lk_name_document, lk_args.m_sheet, lk_session.Settings().m_sw_sjis_uni_in,
                        wkl_text)) {
        return 1;
    }
    // The header shows the key in the form the scan matches, not the form typed.
    const std::u16string wkl_key = Key_for_scan(To_wide(lk_key));
    const std::vector<Scan_hit> wkl_hits = Find_key_in_context(wkl_text, wkl_key, lk_args.m_context);
    lk_out << "文章ファイル :  " << Cp932_to_utf8(lk_name_document);
    // A sheet is shown when one was given or the document is a workbook; std::max shows sheet 1
    // when none was given.
    if (lk_args.m_sheet > 0 || Is_workbook_name(lk_name_document)) {
        lk_out << "  Sheet ( " << std::max(lk_args.m_sheet, 1) << " )";
    }
    lk_out << "\n検索Key :  " << Utf16_to_utf8(wkl_key) << "\n件数 :  " << wkl_hits.size() << "\n\n";
    if (wkl_hits.empty()) {
        Show_not_found();
        return 1;
    }
    for (const Scan_hit& wkl_hit : wkl_hits) lk_out << Line_of_hit(wkl_hit, wkl_key) << "\n";
    return 0;
}

int Run_links(const Inquiry_args& lk_args, const std::string& lk_key, Inquiry_session& lk_session,
              std::ostream& lk_out, std::ostream& lk_err) {
    if (lk_session.Load_dictionary() == 1) return 1;
    const Word_tables& wkl_tables = Make_inquiry_source(lk_session.Run()).m_tables;
    const int wkl_no_word = wkl_tables.Return_no_word_from_text(To_wide(lk_key));
    if (wkl_no_word == 0) {
        Show_not_found();
        return 1;
    }
    const Inquiry_values wkl_values = Make_inquiry_values(lk_session.Settings());
    // The chain starts from the key's own record and grows in the chosen direction.
    Link_chain wkl_chain(wkl_tables, lk_args.m_direction, wkl_values.m_sw_out_kind, wkl_values.m_name_target,
                         Make_word_record(wkl_tables, wkl_no_word, lk_key));
    // Each step is matched against the candidates of the chain as it stands, and linking it yields
    // the candidates for the next step.
    for (const std::string& wkl_step_utf8 : lk_args.m_path) {
        const std::optional<std::string> wkl_step = To_cp932("links", wkl_step_utf8, lk_err);
        if (!wkl_step) return 1;
        const std::vector<Int5_CString>& wkl_candidates = wkl_chain.Candidates();
        std::size_t wkl_index = 0;
        // The first candidate whose text equals the step exactly is taken.
        while (wkl_index < wkl_candidates.size() && wkl_candidates[wkl_index].m_CString != *wkl_step)
            ++wkl_index;
        if (wkl_index == wkl_candidates.size()) {
            // The message names the chain's last string, which is the one the step had to follow
            // or precede.
            lk_err << "tavrik links: \"" << wkl_step_utf8 << "\" is not a candidate "
                   << (lk_args.m_direction == kLink_next ? "after" : "before") << " \""
                   << Cp932_to_utf8(wkl_chain.Chain().back().m_CString)
                   << "\"; the candidates are listed without "
                   << "that step of --path\n";
            return 1;
        }
        wkl_chain.Link(wkl_index);
    }
    lk_out << "Link 開始文字列 :  " << Printable(wkl_chain.Chain().front().m_CString) << "\n";
    lk_out << "Link 終了文字列 :  " << Printable(wkl_chain.Chain().back().m_CString) << "\n";
    lk_out << "Link 方向 :  " << Cp932_to_utf8(wkl_chain.Text_direction()) << "\n";
    lk_out << "\nLink 済文字列\n";
    Print_lines(lk_out, wkl_chain.Lines_chain());
    lk_out << "\nLink 候補文字列\n" << Printable(wkl_chain.Header()) << "\n";
    Print_lines(lk_out, wkl_chain.Lines_candidate());
    lk_out << "\n";
    // Writes the chain to WordLinkList.txt, per the usage text.
    wkl_chain.Write_memo();
    return 0;
}

}  // namespace

// Tells the caller which commands Run_inquiry_command handles.
bool Is_inquiry_command(std::string_view lk_command) {
    return lk_command == "search" || lk_command == "docs" || lk_command == "scan" || lk_command == "links";
}

// Requires lk_argc of at least 2, with lk_argv[1] a command for which Is_inquiry_command is true.
// Any other name is handled as links.
int Run_inquiry_command(int lk_argc, const char* const* lk_argv, std::ostream& lk_out, std::ostream& lk_err) {
    const std::string_view wkl_command = lk_argv[1];
    Inquiry_args wkl_args;
    if (Parse_args(wkl_command, lk_argc, lk_argv, wkl_args, lk_err) == 1) return 1;
    if (wkl_args.m_help) {
        lk_out << (wkl_command == "search" ? kUsage_search
                   : wkl_command == "docs" ? kUsage_docs
                   : wkl_command == "scan" ? kUsage_scan
                                           : kUsage_links);
        return 0;
    }
    // Converted before the ini is read, so a key that Shift-JIS cannot hold fails before any file
    // is touched.
    std::vector<std::string> wkl_texts;
    for (const std::string& wkl_text : wkl_args.m_positional) {
        std::optional<std::string> wkl_cp932 = To_cp932(wkl_command, wkl_text, lk_err);
        if (!wkl_cp932) return 1;
        wkl_texts.push_back(std::move(*wkl_cp932));
    }
    Inquiry_session wkl_session(lk_out, lk_err);
    if (wkl_session.Read_settings() == 1) return 1;
    // Parse_args has already checked the positional count, so wkl_texts has one entry, or two for
    // scan.
    if (wkl_command == "search") return Run_search(wkl_args, wkl_texts[0], wkl_session, lk_out);
    if (wkl_command == "docs") return Run_docs(wkl_texts[0], wkl_session, lk_out);
    if (wkl_command == "scan") return Run_scan(wkl_args, wkl_texts[0], wkl_texts[1], wkl_session, lk_out);
    return Run_links(wkl_args, wkl_texts[0], wkl_session, lk_out, lk_err);
}

}  // namespace tavrik
