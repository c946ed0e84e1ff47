#include "app/run.h"

#include <algorithm>
#include <iostream>
#include <utility>

#include "app/requests.h"
#include "converter/document_converter.h"
#include "engine/checks/yure.h"
#include "engine/model/defines.h"
#include "engine/no_char_control.h"
#include "foundation/run_log.h"
#include "foundation/warning.h"
#include "platform/code_page.h"
#include "platform/platform.h"

namespace tavrik {
namespace {

// The front end is told before anything of the run reaches the user.
class Announcing_dialogs final : public Dialogs {
public:
    Announcing_dialogs(Dialogs& lk_dialogs, const std::function<void()>& lk_before)
        : m_dialogs(lk_dialogs), m_before(lk_before) {}
    int Show(const Message_box& lk_box) override {
        if (m_before) m_before();
        return m_dialogs.Show(lk_box);
    }

private:
    Dialogs& m_dialogs;
    const std::function<void()>& m_before;
};

class Announcing_launcher final : public Launcher {
public:
    Announcing_launcher(std::unique_ptr<Launcher> lk_launcher, std::function<void()> lk_before)
        : m_launcher(std::move(lk_launcher)), m_before(std::move(lk_before)) {}
    void Run_command(const std::string& lk_command) override {
        if (m_before) m_before();
        const int wkl_cnt_failed = m_launcher->Cnt_conversion_failed();
        m_launcher->Run_command(lk_command);
        // The callers read the count from this launcher.
        if (m_launcher->Cnt_conversion_failed() != wkl_cnt_failed) Add_conversion_failed();
    }

private:
    std::unique_ptr<Launcher> m_launcher;
    std::function<void()> m_before;
};

// Line breaks and tabs as blanks; any other control character of a document escaped as \xNN, since the
// summary goes to a terminal, which would act on it.
std::string Text_for_summary(const std::u16string& lk_text) {
    std::u16string wkl_shown;
    for (const char16_t wkl_c : lk_text) {
        if (wkl_c == u'\n' || wkl_c == u'\t' || wkl_c == u'\r' || wkl_c == u'\f') {
            wkl_shown += u' ';
        } else if (wkl_c < 0x20 || (wkl_c >= 0x7F && wkl_c <= 0x9F)) {
            static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
            wkl_shown += {u'\\', u'x', kDigits[wkl_c >> 4], kDigits[wkl_c & 0xF]};
        } else {
            wkl_shown += wkl_c;
        }
    }
    return Utf16_to_utf8(wkl_shown);
}

}  // namespace

std::vector<Top_string> Most_frequent_strings(const Word_tables& lk_tables, int lk_cnt_top) {
    // Own occurrences (those not inside a longer bound string) come first, so that the pieces of a
    // frequent word do not crowd out the word; then all occurrences, most first; then the text. A large
    // run binds tens of millions of strings: the counts of the top ones are found first, and only the
    // strings that reach them (the ties at the last place included) are spelled, not every string.
    struct Counts {
        int m_frequency_own;
        std::uint32_t m_frequency;
        bool operator==(const Counts&) const = default;
        bool operator>(const Counts& lk_other) const {
            if (m_frequency_own != lk_other.m_frequency_own)
                return m_frequency_own > lk_other.m_frequency_own;
            return m_frequency > lk_other.m_frequency;
        }
    };
    const T_Array_Save<Link_2_Word>& wkl_table = *lk_tables.m_p_table_Link_2_Word;
    const auto Listed = [](const Link_2_Word& lk_word) {
        return (lk_word.m_attribute_word & DEFINE_bit24_Bound) != 0 && lk_word.m_cnt_add != 0;
    };
    const auto Counts_of = [](const Link_2_Word& lk_word) {
        return Counts{lk_word.m_hindo_konkai_2, lk_word.m_cnt_add};
    };
    const std::size_t wkl_cnt_top = static_cast<std::size_t>(std::max(lk_cnt_top, 0));
    if (wkl_cnt_top == 0) return {};
    // The best counts met so far, the least of them first: the counts of the last place.
    std::vector<Counts> wkl_best;
    const auto wkl_worse_first = [](const Counts& a, const Counts& b) { return a > b; };
    for (int wkl_i = 1; wkl_i <= wkl_table.m_index_last; ++wkl_i) {
        const Link_2_Word& wkl_word = wkl_table[wkl_i];
        if (!Listed(wkl_word)) continue;
        const Counts wkl_counts = Counts_of(wkl_word);
        if (wkl_best.size() < wkl_cnt_top) {
            wkl_best.push_back(wkl_counts);
            std::push_heap(wkl_best.begin(), wkl_best.end(), wkl_worse_first);
        } else if (wkl_counts > wkl_best.front()) {
            std::pop_heap(wkl_best.begin(), wkl_best.end(), wkl_worse_first);
            wkl_best.back() = wkl_counts;
            std::push_heap(wkl_best.begin(), wkl_best.end(), wkl_worse_first);
        }
    }
    if (wkl_best.empty()) return {};
    const Counts wkl_last = wkl_best.front();
    struct Entry {
        Counts m_counts;
        std::u16string m_text;
    };
    std::vector<Entry> wkl_entries;
    for (int wkl_i = 1; wkl_i <= wkl_table.m_index_last; ++wkl_i) {
        const Link_2_Word& wkl_word = wkl_table[wkl_i];
        if (!Listed(wkl_word) || wkl_last > Counts_of(wkl_word)) continue;
        wkl_entries.push_back(Entry{Counts_of(wkl_word), {}});
        lk_tables.Return_word_text_wide(wkl_word, 0, wkl_entries.back().m_text);
    }
    const auto wkl_order = [](const Entry& a, const Entry& b) {
        if (!(a.m_counts == b.m_counts)) return a.m_counts > b.m_counts;
        return a.m_text < b.m_text;
    };
    const std::size_t wkl_cnt = std::min(wkl_entries.size(), wkl_cnt_top);
    std::partial_sort(wkl_entries.begin(), wkl_entries.begin() + static_cast<std::ptrdiff_t>(wkl_cnt),
                      wkl_entries.end(), wkl_order);
    std::vector<Top_string> wkl_top;
    for (std::size_t wkl_i = 0; wkl_i < wkl_cnt; ++wkl_i) {
        wkl_top.push_back(Top_string{wkl_entries[wkl_i].m_counts.m_frequency_own,
                                     wkl_entries[wkl_i].m_counts.m_frequency,
                                     Text_for_summary(wkl_entries[wkl_i].m_text)});
    }
    return wkl_top;
}

namespace {

template <class Table>
std::size_t Count_rule_hits(const Table& lk_table) {
    std::size_t wkl_cnt = 0;
    for (int wkl_i = 1; wkl_i <= lk_table.m_index_last; ++wkl_i) {
        if (!lk_table[wkl_i].Lists().m_list_p_check_kousei.empty()) ++wkl_cnt;
    }
    return wkl_cnt;
}

void Fill_result(const No_Char_Control& lk_run, int lk_cnt_top, Run_result& lk_result) {
    const Linkage_Common& wkl_common = lk_run.m_common;
    lk_result.m_no_stage = lk_run.Ref_no_stage();
    lk_result.m_complete = wkl_common.m_sw_complete == kSw_on;
    lk_result.m_dictionary_only = wkl_common.m_sw_dictionary_only == kSw_on;
    lk_result.m_cnt_documents = wkl_common.m_list_name_file.size();
    lk_result.m_cnt_texts = lk_run.m_stage.m_list_document.size();
    std::copy(lk_run.m_stage.m_table_total.begin(), lk_run.m_stage.m_table_total.end(),
              lk_result.m_cnt_chars.begin());
    lk_result.m_name_dictionary = Cp932_to_utf8(lk_run.m_name_dictionary);
    lk_result.m_name_dictionary_written = Cp932_to_utf8(lk_run.Ref_name_dictionary_written());
    lk_result.m_name_dictionary_declined = Cp932_to_utf8(lk_run.Ref_name_dictionary_declined());
    // A dictionary loaded for the inquiry wrote nothing and has no run to sum up.
    if (!lk_result.m_complete || wkl_common.m_sw_inquiry_only == 1) return;

    const Word_tables& wkl_tables = lk_run.m_tables;
    lk_result.m_cnt_single = static_cast<std::size_t>(wkl_tables.m_p_table_Link_1_Word->m_cnt_element - 1);
    lk_result.m_cnt_strings = static_cast<std::size_t>(wkl_tables.m_p_table_Link_2_Word->m_cnt_element - 1);
    lk_result.m_cnt_runs =
        static_cast<std::size_t>(wkl_tables.m_p_table_Link_2_Word_Kugirimojikan->m_cnt_element - 1);
    lk_result.m_sw_checked = wkl_common.m_file_excel_out != kName_output_dummy;
    if (lk_result.m_sw_checked) {
        lk_result.m_cnt_rule_hits =
            Count_rule_hits(*wkl_tables.m_p_table_Link_1_Word) + Count_rule_hits(*wkl_tables.m_p_table_Link_2_Word);
        lk_result.m_cnt_variant_pairs = static_cast<std::size_t>(lk_run.m_list_yure.m_cnt_element);
        lk_result.m_note_variant_pairs = Yure_explosion_note(lk_result.m_cnt_variant_pairs);
        lk_result.m_lists_written = {"WordInputListA.txt", "WordBasisListA.txt", "WordExtListA.txt",
                                     "WordListOutA.txt",   "WordYure.txt",       "WordHistoryA.txt"};
    } else {
        lk_result.m_lists_written = {"WordHistoryA.txt"};
    }
    if (lk_cnt_top > 0) lk_result.m_top = Most_frequent_strings(lk_run.m_tables, lk_cnt_top);
}

}  // namespace

std::unique_ptr<Launcher> Make_launcher(const Run_services& lk_services, int lk_code_char_input) {
    std::unique_ptr<Launcher> wkl_launcher;
    if (lk_services.m_launch_mode == Launch_mode::kDesktop) {
        wkl_launcher = std::make_unique<Desktop_launcher>();
    } else {
        wkl_launcher =
            std::make_unique<Headless_launcher>(lk_services.m_p_out != nullptr ? *lk_services.m_p_out : std::cout);
    }
    wkl_launcher->Set_converter(Make_document_converter(Converter_options{lk_code_char_input, ""}));
    if (lk_services.m_stand_in) {
        // The workbook of a large run takes a while to make: it gets its own line on the progress, so the
        // time it takes is not counted to the dictionary.
        wkl_launcher->Set_stand_in([wkl_stand_in = lk_services.m_stand_in,
                                    wkl_p_progress = lk_services.m_p_progress](const std::string& lk_name_workbook) {
            if (wkl_p_progress != nullptr) {
                if (lk_name_workbook == Name_result_workbook()) wkl_p_progress->Post_caption("結果ブック作成"_sj);
                if (lk_name_workbook == Name_history_workbook()) wkl_p_progress->Post_caption("履歴ブック作成"_sj);
            }
            return wkl_stand_in(lk_name_workbook);
        });
    }
    if (!lk_services.m_before_output) return wkl_launcher;
    return std::make_unique<Announcing_launcher>(std::move(wkl_launcher), lk_services.m_before_output);
}

Run_host::Run_host() = default;

Run_host::~Run_host() = default;

Run_result Run_host::Run(Request_kind lk_kind, Main_settings& lk_settings, const Run_services& lk_services,
                         int lk_cnt_top) {
    Dialogs& wkl_dialogs_front =
        lk_services.m_p_dialogs != nullptr ? *lk_services.m_p_dialogs : *Get_platform().m_p_dialogs;
    Announcing_dialogs wkl_dialogs(wkl_dialogs_front, lk_services.m_before_output);
    const std::unique_ptr<Launcher> wkl_launcher = Make_launcher(lk_services, lk_settings.m_sw_sjis_uni_in);
    const Scoped_platform wkl_scope(Platform{nullptr, nullptr, wkl_launcher.get(), &wkl_dialogs});

    Recording_progress wkl_no_progress;
    Progress& wkl_progress = lk_services.m_p_progress != nullptr ? *lk_services.m_p_progress : wkl_no_progress;
    const Start_run wkl_start_run = [this, &wkl_progress](Linkage_Common& lk_common) {
        // The previous controller goes first: two runs' tables never share the memory.
        m_p_run.reset();
        m_p_run = std::make_unique<No_Char_Control>(0, lk_common, wkl_progress);
        return m_p_run->Ref_no_stage();
    };
    Request_result wkl_request;
    switch (lk_kind) {
        case Request_kind::kProcess:
            wkl_request = Request_process(lk_settings, wkl_start_run);
            break;
        case Request_kind::kRead_dictionary:
            wkl_request = Request_read_dictionary(lk_settings, wkl_start_run);
            break;
        case Request_kind::kInquiry:
            wkl_request = Request_inquiry(lk_settings, wkl_start_run);
            break;
    }
    Run_result wkl_result;
    wkl_result.m_started = wkl_request.m_started;
    if (wkl_request.m_started && m_p_run) Fill_result(*m_p_run, lk_cnt_top, wkl_result);
    return wkl_result;
}

void Run_host::Release() { m_p_run.reset(); }

void Run_host::Keep_until_exit() {
#ifdef __SANITIZE_ADDRESS__
    // The leak checker does not scan the tables' mapped slots and would take the blocks they hold for
    // leaks: a checked build frees the run here.
    m_p_run.reset();
#else
    // A run kept before is freed now (tests run the command many times in one process); the holder
    // itself is never destroyed.
    static auto* const ms_p_kept = new std::unique_ptr<No_Char_Control>;
    *ms_p_kept = std::move(m_p_run);
#endif
}

struct Program_logs::Parts {
    Warning m_warning;
};

Program_logs::Program_logs() : m_p_parts(std::make_unique<Parts>()) {
    Open_run_logs();
    Write_startup_entry("CTavrikDlg::CTavrikDlg");
    m_p_parts->m_warning.open("Warning.txt");
    GLOBAL_p_Warning = &m_p_parts->m_warning;
}

Program_logs::~Program_logs() {
    m_p_parts->m_warning.close();
    GLOBAL_p_Warning = nullptr;
    Close_run_logs();
}

}  // namespace tavrik
