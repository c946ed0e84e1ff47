// What Tavrik puts in the place of the outside workbooks it launches: the result and history workbooks
// written from the lists, and its own manual. One function for both programs.
#pragma once

#include <string>

#include "app/run.h"

namespace tavrik {

inline constexpr const char* kName_manual = "Tavrik説明書.html";

// The stand-in for "START 作成Zelmora表V04.xlsm" (the result workbook), "START 作成履歴文書V04.xlsm"
// (the history workbook) and "start 説明書ZelmoraV04.xlsx" (the manual). A workbook that cannot be
// written is told through the platform's dialogs and nothing is shown in its place.
Workbook_stand_in Make_workbook_stand_in();

// The manual to show: Tavrik説明書.html of the current folder when `tavrik init` put it there, else the
// copy in the user's data folder ($XDG_DATA_HOME/tavrik, ~/.local/share/tavrik), written from the one
// built in when it is missing or older. Answers its path (UTF-8), or empty with lk_error.
std::string Find_manual(std::string& lk_error);

}  // namespace tavrik
