// The drivers of the stages that have sub-stages: each posts its sub-stage captions, logs their timing
// entries and calls the algorithms of engine/bind and engine/checks in their order. The run controller
// (no_char_control) drives the seven stages and calls these for stages 3 and 5.
#pragma once

#include "engine/bind/bind.h"
#include "engine/checks/check_kousei.h"
#include "engine/input/file_bunsyou.h"
#include "engine/model/char_stream.h"
#include "engine/model/linkage_common.h"
#include "engine/model/word_tables.h"
#include "engine/progress.h"
#include "foundation/run_log.h"

namespace tavrik {

// Stage 3 of a run: the passes of the seven groups (sub-stage 1) with their log lines, then the runs of
// words between form feeds (2), the exclusive frequencies (3) and the contained strings (4), each with its
// caption and timing entry. Unless the debug list or the contained strings (bind limit 1) read the items
// later, the stream keeps only its text from sub-stage (2) on: the exclusive frequencies, the last other
// reader of the items, are then taken there before the runs. Answers 1 when a string table is full (the
// run ends), 2 otherwise.
int Bind_Main(const Linkage_Common& lk_settings, Char_stream& lk_stream, class_kugiri& lk_kugiri,
              Word_tables& lk_tables, Progress& lk_progress, Stage_timer& lk_timer);

// Stage 5 of a run (the driver calls it only when result lists are written): the proofreading check,
// then the notation-variation check with the settings' Lb, U and L, each announced on lk_progress and
// closed by its timing entry on lk_timer.
void Check_main(const Linkage_Common& lk_settings, Check_kousei_list& lk_list_check_kousei,
                Yure_list& lk_list_yure, Word_tables& lk_tables, const class_file_bunsyou& lk_file_bunsyou,
                Progress& lk_progress, Stage_timer& lk_timer);

}  // namespace tavrik
