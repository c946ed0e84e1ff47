// The result lists of a run: tab-separated code page 932 texts that the workbooks read. Their file names,
// columns and formula fragments are fixed by those workbooks.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/model/char_stream.h"
#include "engine/output/history.h"
#include "engine/model/linkage_common.h"
#include "engine/model/word_tables.h"
#include "engine/checks/yure.h"
#include "foundation/record.h"
#include "foundation/t_list.h"

namespace tavrik {

// What the list writers read: the run settings, the character stream, the word tables, the run history
// and the notation variations.
struct Result_sources {
    const Linkage_Common& m_common;
    const Char_stream& m_stream;
    Word_tables& m_tables;                  // array prints fill word texts on the way
    T_List<class_History>& m_list_history;  // oldest run first
    Yure_list* m_p_list_yure = nullptr;     // sorted pairs; none: the list is printed empty
};

// One word of a link cell: its key and its text in mode 1.
struct Link_entry {
    int m_no_key = 0;
    std::string m_text;
};

// The selection value of Hantei_print: 1 for the IN/OUT dictionary, 2 for cumulative output, 4 for
// full display.
int Return_select_print(const Linkage_Common& lk_common);

// The derived and the containing set of lk_word, each in first-insertion order, every key once.
void Collect_link_sets(const Link_Word_Basis& lk_word, const Word_tables& lk_tables,
                       std::vector<int>& lk_out_hasei, std::vector<int>& lk_out_ganyu);

// Ascending unsigned byte order of the texts by the exchange sort: for each entry, every later entry
// with a smaller text is swapped with it. Not stable.
void Sort_link_exchange(std::vector<Link_entry>& lk_entries);

// The order Sort_link_exchange gives, in n log n when the texts are all distinct.
void Sort_link_entries(std::vector<Link_entry>& lk_entries);

// A link cell: empty for no entry, else "=" and the entries joined by "&char(10)&", each as a quoted
// key (unsigned, width 5) and <text>.
std::string Form_link_cell(const std::vector<Link_entry>& lk_entries);

// The result lists, each written into lk_stream with LF line ends; each answers 1.
// 1 "WordInputListA.txt": the items of the stream (rows only in debug mode).
int Write_list_input(std::ostream& lk_stream, const Result_sources& lk_sources);
// 2 "WordBasisListA.txt": the single-character table.
int Write_list_single(std::ostream& lk_stream, const Result_sources& lk_sources);
// 3 "WordExtListA.txt": the string table.
int Write_list_bound(std::ostream& lk_stream, const Result_sources& lk_sources);
// 4 "WordListOutA.txt": the stream as one line of texts.
int Write_list_text(std::ostream& lk_stream, const Result_sources& lk_sources);
// 5 "WordYure.txt": the notation variations.
int Write_list_yure(std::ostream& lk_stream, const Result_sources& lk_sources);
// 6 "WordHistoryA.txt": the run history.
int Write_list_history(std::ostream& lk_stream, const Result_sources& lk_sources);

using List_writer = int (*)(std::ostream& lk_stream, const Result_sources& lk_sources);

// Opens lk_2_name_file in text mode (LF becomes CR LF), writes list lk_1_function (1 to 6, as numbered
// above) and closes it. Other numbers end the process with a report.
int Write_ofstram(int lk_1_function, const std::string& lk_2_name_file, const Result_sources& lk_sources);

// Writes into the current folder: kind 1 the lists of a run and the history list, kinds 2 and 3 the
// history list alone. Kinds 1 and 3 call lk_add_history just before the history list, so that this run's
// record counts the time the other lists took. Other kinds end the process with a report. Answers 1.
int Write_ofstram_main(int lk_1_function, const Result_sources& lk_sources,
                       const std::function<void()>& lk_add_history);

}  // namespace tavrik
