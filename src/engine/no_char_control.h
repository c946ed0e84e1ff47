// The run controller: one object per request. Its constructor performs the whole run in seven stages
// (tables and dictionary, documents, bind, links, checks, result lists, dictionary output), posting a
// caption per stage and logging the time each took. The object then keeps the run's tables and documents
// for the inquiry screens until the next request replaces it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/model/char_stream.h"
#include "engine/checks/check_kousei.h"
#include "engine/output/dictionary.h"
#include "engine/input/document_collection.h"
#include "engine/input/file_bunsyou.h"
#include "engine/output/history.h"
#include "engine/input/input_stage.h"
#include "engine/model/linkage_common.h"
#include "engine/progress.h"
#include "engine/model/word_tables.h"
#include "engine/checks/yure.h"
#include "foundation/run_log.h"
#include "foundation/t_list.h"

namespace tavrik {

// The outside workbooks a finished run launches (code page 932): the result workbook, and the history
// workbook when the output name is DUMMY.
const std::string& Name_result_workbook();
const std::string& Name_history_workbook();

class No_Char_Control {
public:
    // Runs the request described by lk_2_common (lk_1_reserved is always 0). On return
    // lk_2_common.m_sw_complete is 1 when all seven stages ran; a stage that ends the run returns early.
    No_Char_Control(int lk_1_reserved, Linkage_Common& lk_2_common, Progress& lk_3_progress);
    ~No_Char_Control();
    No_Char_Control(const No_Char_Control&) = delete;
    No_Char_Control& operator=(const No_Char_Control&) = delete;

    // The stage the run was in when it returned: 7 for a finished run, else the stage that ended it.
    int Ref_no_stage() const { return m_no_stage; }
    // The dictionary written at stage 7, or empty when none was written.
    const std::string& Ref_name_dictionary_written() const { return m_name_dictionary_written; }
    // The dictionary the user chose not to overwrite at stage 7, or empty.
    const std::string& Ref_name_dictionary_declined() const { return m_name_dictionary_declined; }

    Linkage_Common& m_common;
    Word_tables m_tables;
    Char_stream m_stream;
    Input_stage m_stage;
    class_suffix_file m_suffix_file;
    class_file_bunsyou m_file_bunsyou;
    T_List_Save<class_History> m_list_history;  // oldest run first
    Yure_list m_list_yure;                      // notation variants found at stage 5

    std::string m_name_file_input;  // the input name as the request gave it
    std::string m_name_dictionary;  // the dictionary name at the start
    std::string m_date_time_start;  // "yyyy/MM/dd HH:mm:ss"
    std::string m_date_time_end;
    std::uint32_t m_time_start = 0;  // millisecond ticks
    std::uint32_t m_time_end = 0;

private:
    // The stages; each answers 1 when the run ends there.
    int Run(Progress& lk_progress);
    int Stage_input(Progress& lk_progress);
    void Stage_check(Progress& lk_progress);
    // This run's record joins the history, which the lists and the dictionary both write.
    void Add_history_record();
    void Stage_lists();
    void Stage_dictionary(Progress& lk_progress);
    void Finish(Progress& lk_progress);
    // Stages 1 and 4 alone, for looking into a dictionary: its tables and the link lists the inquiry
    // follows; nothing is read, checked or written.
    void Load_for_inquiry(Progress& lk_progress);

    void Write_settings_header() const;
    // The tables and records the dictionary holds, with the capacities of this request.
    Dictionary_parts Make_dictionary_parts();
    void Post(Progress& lk_progress, int lk_no_stage, const std::string& lk_caption);

    Stage_timer m_timer;
    int m_no_stage = 0;
    std::string m_name_dictionary_written;
    std::string m_name_dictionary_declined;
};


}  // namespace tavrik
