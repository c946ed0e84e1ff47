// The one door into the engine. Both programs assemble a run here: the settings, the dialogs, the
// launcher with the built-in document converter, the progress sink and the run controller. What a front
// end gets back is a plain Run_result; the controller of the last request stays in the Run_host for the
// inquiry screens.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/settings.h"
#include "engine/progress.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"

namespace tavrik {

class No_Char_Control;
struct Word_tables;

enum class Request_kind {
    kProcess,          // the 処理 button / `tavrik run`: read the documents, bind, write lists and dictionary
    kRead_dictionary,  // Dictionary読み込み / `tavrik read-dictionary`: the lists of a dictionary, no document
    kInquiry,          // `tavrik search` and the like: a dictionary's tables and link lists, nothing written
};

enum class Launch_mode {
    kHeadless,  // the command: conversions run, viewers and workbooks are named on the output stream
    kDesktop,   // the desktop, or `--open`: viewers and workbooks are opened
};

// A stand-in for an outside workbook the run launches ("START 作成Zelmora表V04.xlsm" and the like).
// Given the workbook's name (code page 932), it does the workbook's job when it can and answers the
// file to open or name in its place, or empty to leave the command as it is.
using Workbook_stand_in = std::function<std::string(const std::string& lk_name_workbook)>;

// What a front end supplies for one request.
struct Run_services {
    Dialogs* m_p_dialogs = nullptr;    // questions and messages raised by the run
    Progress* m_p_progress = nullptr;  // the caption of each stage
    Launch_mode m_launch_mode = Launch_mode::kHeadless;
    std::ostream* m_p_out = nullptr;   // headless: where the "not opened: X" lines go (null: stdout)
    // Called before the run writes a message or launches anything (the command ends its progress line).
    std::function<void()> m_before_output;
    Workbook_stand_in m_stand_in;  // empty: none
};

// Characters counted per kind; the two delimiter kinds are kept apart as the tables keep them.
enum Char_kind_index : std::size_t {
    kIndex_kanji,
    kIndex_hiragana,
    kIndex_katakana,
    kIndex_latin,
    kIndex_digit,
    kIndex_delimiter_close,
    kIndex_delimiter_open,
    kCnt_char_kind_index
};

// One of the most frequent bound strings of a run.
struct Top_string {
    int m_frequency_own = 0;       // occurrences not inside a longer bound string
    std::uint32_t m_frequency = 0;  // all occurrences in this run
    std::string m_text_utf8;        // line breaks and tabs shown as blanks, other control characters as \xNN
};

// The lk_cnt_top bound strings of this run with the most own occurrences, then the most occurrences, then
// by text, as the summary lists them.
std::vector<Top_string> Most_frequent_strings(const Word_tables& lk_tables, int lk_cnt_top);

// What a request did, in plain values (texts UTF-8).
struct Run_result {
    bool m_started = false;   // the checks passed and the run began
    bool m_complete = false;  // all seven stages ran
    int m_no_stage = 0;       // the stage the run ended in (7 when complete)
    bool m_dictionary_only = false;
    std::size_t m_cnt_documents = 0;  // documents selected
    std::size_t m_cnt_texts = 0;      // texts read: a workbook gives one per sheet
    std::array<std::uint64_t, kCnt_char_kind_index> m_cnt_chars{};
    std::size_t m_cnt_single = 0;   // entries of the single-character table
    std::size_t m_cnt_strings = 0;  // entries of the string table
    std::size_t m_cnt_runs = 0;     // entries of the table of runs between delimiters
    bool m_sw_checked = false;      // the checks and the full lists ran (output name not DUMMY)
    std::size_t m_cnt_rule_hits = 0;      // strings that hit a proofreading rule
    std::size_t m_cnt_variant_pairs = 0;  // pairs of WordYure.txt
    std::string m_note_variant_pairs;     // UTF-8 lines that suggest a larger limit when the pairs are too many
    std::vector<std::string> m_lists_written;
    std::string m_name_dictionary;          // the dictionary named when the run began
    std::string m_name_dictionary_written;  // empty when none was written
    std::string m_name_dictionary_declined; // the existing file the user chose not to overwrite, or empty
    std::vector<Top_string> m_top;          // most frequent first
};

// Holds the controller of the last request while a front end lives.
class Run_host {
public:
    Run_host();
    ~Run_host();
    Run_host(const Run_host&) = delete;
    Run_host& operator=(const Run_host&) = delete;

    // Checks and runs one request over lk_settings with the front end's services; lk_cnt_top bound
    // strings are put in the result. The previous request's controller is released first.
    Run_result Run(Request_kind lk_kind, Main_settings& lk_settings, const Run_services& lk_services,
                   int lk_cnt_top = 30);

    // The controller of the last request that started, or null: the inquiry screens read its tables.
    const No_Char_Control* Last_run() const { return m_p_run.get(); }

    // Frees the controller of the last request (the desktop's exit command does so before it ends).
    void Release();

    // The command ends right after its run: the tables (tens of millions of slots at the largest) are left
    // to the end of the process instead of freed slot by slot.
    void Keep_until_exit();

private:
    std::unique_ptr<No_Char_Control> m_p_run;
};

// The launcher a run uses: headless or desktop, with the built-in converter for the input code
// lk_code_char_input and the stand-in for missing workbooks.
std::unique_ptr<Launcher> Make_launcher(const Run_services& lk_services, int lk_code_char_input);

// The run logs and the warning list of a program, opened as the main screen opens them at start-up and
// closed with the object.
class Program_logs {
public:
    Program_logs();
    ~Program_logs();
    Program_logs(const Program_logs&) = delete;
    Program_logs& operator=(const Program_logs&) = delete;

private:
    struct Parts;
    std::unique_ptr<Parts> m_p_parts;
};

}  // namespace tavrik
