// Fuzz target for reading record files: the input drives a sequence of File0_Class reads over a record file.
//
// Input layout: byte 0 holds the script length in its low 5 bits (0 means one string read) and text mode
// in bit 7; the script bytes follow, one operation each; the rest is the record file. The script repeats
// until the file is used up, so a short script reads many records.
//
// An error report ends the process by design. Here the Dialogs service, through which every report is
// shown, throws instead, so one input ends at its report and the fuzzer goes on. Only the reports that
// bad input may cause are accepted; any other report aborts as a finding. An input read without a report
// is written back with the same operations, and the bytes must equal the ones read.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "foundation/record_file.h"
#include "fuzz_support.h"

namespace {

using namespace tavrik;
using namespace tavrik::fuzz;

// Reports a damaged or foreign file may cause; every other report is a fault of the reader.
bool Is_input_report(const std::string& lk_text) {
    return Holds_any(lk_text, {" Record file is damaged or truncated : ", " TEXT open で　Read_WCHAR　使用不可"});
}

enum Operation : unsigned char {
    kOp_string,
    kOp_wchar,
    kOp_int,
    kOp_unsigned,
    kOp_header_int_pair,
    kOp_header_other,
    kOp_counted_strings,  // a count, then that many strings, as a table of texts is stored
    kOp_count,
};

using Value = std::variant<std::string, char16_t, std::int32_t, std::uint32_t>;

struct Step {
    Operation m_op;
    std::vector<Value> m_values;
};

// Runs one operation; answers false when the file is used up in a way a reader would stop at cleanly.
bool Run_step(File0_Class& lk_file, int lk_direction, Step& lk_step) {
    std::vector<Value>& wkl_values = lk_step.m_values;
    const bool wkl_read = lk_direction == kDirection_read;
    switch (lk_step.m_op) {
        case kOp_string: {
            if (wkl_read) wkl_values.emplace_back(std::string());
            lk_file.Read_Write_CString(lk_direction, std::get<std::string>(wkl_values[0]), "m_CString");
            return true;
        }
        case kOp_wchar: {
            if (wkl_read) wkl_values.emplace_back(char16_t{});
            lk_file.Read_Write_WCHAR(lk_direction, std::get<char16_t>(wkl_values[0]), "m_wchar");
            return true;
        }
        case kOp_int: {
            if (wkl_read) wkl_values.emplace_back(std::int32_t{});
            lk_file.Read_Write_int(lk_direction, std::get<std::int32_t>(wkl_values[0]), "m_int_1");
            return true;
        }
        case kOp_unsigned: {
            if (wkl_read) wkl_values.emplace_back(std::uint32_t{});
            lk_file.Read_Write_int(lk_direction, std::get<std::uint32_t>(wkl_values[0]), "m_cnt_add");
            return true;
        }
        case kOp_header_int_pair:
        case kOp_header_other: {
            const char* const wkl_name =
                lk_step.m_op == kOp_header_int_pair ? "class Int_pair" : "class Int5_CString";
            // Written back with the version read, so that the copy equals the input.
            const std::int32_t wkl_version = wkl_read ? 1 : std::get<std::int32_t>(wkl_values[0]);
            const std::int32_t wkl_answer = lk_file.Get_no_version(lk_direction, wkl_name, wkl_version);
            if (wkl_read) wkl_values.emplace_back(wkl_answer);
            // A record type accepts only the version it understands.
            return wkl_answer == 1;
        }
        case kOp_counted_strings: {
            if (wkl_read) wkl_values.emplace_back(std::uint32_t{});
            std::uint32_t& wkl_count = std::get<std::uint32_t>(wkl_values[0]);
            lk_file.Read_Write_int(lk_direction, wkl_count, "m_cnt_element");
            // Every string takes at least its 2-byte length: a larger count is a damaged file, found
            // before anything is allocated for it.
            if (wkl_read && wkl_count > lk_file.Remaining_input() / 2) return false;
            if (wkl_read) wkl_values.resize(1 + wkl_count, std::string());
            // Written back: only the strings that were read.
            for (std::size_t wkl_i = 1; wkl_i < wkl_values.size(); ++wkl_i) {
                lk_file.Read_Write_CString(lk_direction, std::get<std::string>(wkl_values[wkl_i]),
                                           "m_CString");
            }
            return true;
        }
        case kOp_count:
            break;
    }
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Fuzz_environment environment;
    const Work_folder& folder = environment.m_folder;

    if (size == 0) return 0;
    const bool wkl_text = (data[0] & 0x80) != 0;
    std::size_t wkl_length_script = data[0] & 0x1F;
    if (wkl_length_script > size - 1) wkl_length_script = size - 1;
    std::vector<Operation> wkl_script;
    for (std::size_t wkl_i = 0; wkl_i < wkl_length_script; ++wkl_i) {
        wkl_script.push_back(static_cast<Operation>(data[1 + wkl_i] % kOp_count));
    }
    if (wkl_script.empty()) wkl_script.push_back(kOp_string);
    const std::uint8_t* const wkl_p_file = data + 1 + wkl_length_script;
    const std::size_t wkl_size_file = size - 1 - wkl_length_script;

    const std::filesystem::path wkl_path_in = folder.m_path / "in.rec";
    const std::filesystem::path wkl_path_out = folder.m_path / "out.rec";
    Write_all(wkl_path_in, wkl_p_file, wkl_size_file);
    const int wkl_mode_text = wkl_text ? kRecord_text : kRecord_binary;

    std::vector<Step> wkl_steps;
    int wkl_cnt_input = 0;
    try {
        File0_Class wkl_file;
        wkl_file.Open(kRecord_read | wkl_mode_text, wkl_path_in.string(),
                      Report_site{"LLVMFuzzerTestOneInput"});
        bool wkl_go_on = true;
        while (wkl_go_on && wkl_file.Remaining_input() > 0) {
            const int wkl_cnt_before = wkl_file.m_cnt_input;
            for (const Operation wkl_op : wkl_script) {
                if (wkl_file.Remaining_input() == 0) break;
                wkl_steps.push_back(Step{wkl_op, {}});
                if (!Run_step(wkl_file, kDirection_read, wkl_steps.back())) {
                    wkl_go_on = false;
                    break;
                }
            }
            // A script of headers already met reads nothing.
            if (wkl_file.m_cnt_input == wkl_cnt_before) break;
        }
        wkl_cnt_input = wkl_file.m_cnt_input;
        // In binary mode every byte read is counted once.
        if (!wkl_text && static_cast<std::uint64_t>(static_cast<std::uint32_t>(wkl_cnt_input)) +
                                 wkl_file.Remaining_input() !=
                             wkl_size_file) {
            std::fprintf(stderr, "counted %d bytes read, %llu left, of %zu\n", wkl_cnt_input,
                         static_cast<unsigned long long>(wkl_file.Remaining_input()), wkl_size_file);
            std::abort();
        }
        wkl_file.Close();
    } catch (const Report_stop& lk_stop) {
        if (!Is_input_report(lk_stop.m_text)) {
            std::fprintf(stderr, "unexpected report:\n%s\n", lk_stop.m_text.c_str());
            std::abort();
        }
        return 0;
    }

    // Lines lose their line ends and a zero byte ends a string, so only binary reads of texts without
    // zero bytes come back byte for byte; the counts say which.
    if (wkl_text) return 0;
    File0_Class wkl_out;
    wkl_out.Open(kRecord_create | kRecord_write | kRecord_binary, wkl_path_out.string(),
                 Report_site{"LLVMFuzzerTestOneInput"});
    for (Step& wkl_step : wkl_steps) Run_step(wkl_out, kDirection_write, wkl_step);
    wkl_out.Close();
    if (wkl_out.m_cnt_output != wkl_cnt_input) return 0;
    const std::string wkl_written = Read_all(wkl_path_out);
    if (wkl_written.size() != static_cast<std::size_t>(wkl_cnt_input) ||
        wkl_written.compare(0, wkl_written.size(), reinterpret_cast<const char*>(wkl_p_file),
                            wkl_written.size()) != 0) {
        std::fprintf(stderr, "written back differs from the bytes read (%zu bytes)\n", wkl_written.size());
        std::abort();
    }
    return 0;
}
