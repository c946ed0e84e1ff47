// Fuzz target for reading dictionaries: the input is a dictionary file, read into fresh tables as a run in
// IN/OUT mode reads it.
//
// An error report ends the process by design. Here the Dialogs service, through which every report is
// shown, throws instead, so one input ends at its report and the fuzzer goes on. Only the reports that a
// damaged, truncated or outdated dictionary may cause are accepted; any other report, and any crash, is a
// finding. A dictionary read without a report is written back, read again and written again: the two
// written files must be equal byte for byte, and the copy must read without a report.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/output/dictionary.h"
#include "fuzz_support.h"

namespace {

using namespace tavrik;
using namespace tavrik::fuzz;

// Main-screen limits: the tables get room for half of each beyond the entries read.
constexpr int kLimit_table = 64;

// The report of a damaged or truncated dictionary: it names the file read and the field.
bool Is_damaged_report(const std::string& lk_text, const std::string& lk_name_file) {
    return lk_text.find(" Record file is damaged or truncated :  \n File name : " + lk_name_file + " \n Item : ") !=
           std::string::npos;
}

// Reports a damaged, truncated or outdated dictionary may cause; every other report is a fault.
bool Is_input_report(const std::string& lk_text, const std::string& lk_name_file) {
    return Is_damaged_report(lk_text, lk_name_file) ||
           Holds_any(lk_text, {" Character_No Read_Write wkl_version_io_work エラー",
                               " Link_1_Word Read_Write wkl_version_io_work no エラー",
                               " Link_2_Word Read_Write wkl_version_io_work no エラー",
                               "DictionaryのVersionは、3のみ対応。", " Int_pair Read_Write m_version_io_work エラー",
                               " class_History Read_Write wkl_version_io_work no エラー",
                               " class_file_bunsyou Read_Write m_version_io_work エラー"});
}

// The tables, history and document record of one run.
struct Run_state {
    Run_state()
        : m_parts{m_tables, m_list_history, m_file_bunsyou, kLimit_table, kLimit_table, kLimit_table} {}

    Word_tables m_tables;
    T_List_Save<class_History> m_list_history;
    class_file_bunsyou m_file_bunsyou;
    Dictionary_parts m_parts;
};

// Reading counts two uses on every document pair (the record's Add_T and the copy into the slot); taken
// back, a second write gives the bytes of the first.
void Take_back_read_uses(Word_tables& lk_tables) {
    const auto Take_back = [](auto& lk_table) {
        for (int wkl_index = 0; wkl_index <= lk_table.m_index_last; ++wkl_index) {
            lk_table[wkl_index].m_T_list_no_file_bunsyou.Lower_use_counters(2);
        }
    };
    Take_back(*lk_tables.m_p_table_Link_1_Word);
    Take_back(*lk_tables.m_p_table_Link_2_Word);
    Take_back(*lk_tables.m_p_table_Link_2_Word_Kugirimojikan);
}

[[noreturn]] void Fail(const char* lk_what, const std::string& lk_detail) {
    std::fprintf(stderr, "%s\n%s\n", lk_what, lk_detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Fuzz_environment environment;
    const Work_folder& folder = environment.m_folder;

    const std::string wkl_name_in = (folder.m_path / "in.dat").string();
    const std::string wkl_name_first = (folder.m_path / "first.dat").string();
    const std::string wkl_name_second = (folder.m_path / "second.dat").string();
    Write_all(wkl_name_in, data, size);

    try {
        Run_state wkl_state;
        Read_dictionary(wkl_name_in, wkl_state.m_parts);
        // Counters read are at least 2 higher than stored, so the copy never holds a use counter of 0.
        Write_dictionary(wkl_name_first, wkl_state.m_parts);
    } catch (const Report_stop& lk_stop) {
        if (!Is_input_report(lk_stop.m_text, wkl_name_in)) Fail("unexpected report:", lk_stop.m_text);
        return 0;
    }

    try {
        Run_state wkl_state;
        Read_dictionary(wkl_name_first, wkl_state.m_parts);
        Take_back_read_uses(wkl_state.m_tables);
        Write_dictionary(wkl_name_second, wkl_state.m_parts);
    } catch (const Report_stop& lk_stop) {
        // Two more uses can pass the limit of a pair's use counter read near it; anything else is a copy
        // the reader refuses.
        if (Is_damaged_report(lk_stop.m_text, wkl_name_first) &&
            lk_stop.m_text.find("m_T_list_no_file_bunsyou m_cnt_add : ") != std::string::npos)
            return 0;
        Fail("the dictionary written back does not read:", lk_stop.m_text);
    }
    const std::string wkl_first = Read_all(wkl_name_first);
    const std::string wkl_second = Read_all(wkl_name_second);
    if (wkl_first != wkl_second) {
        Fail("written back twice, the copies differ:",
             std::to_string(wkl_first.size()) + " and " + std::to_string(wkl_second.size()) + " bytes");
    }
    return 0;
}
