// The checks a process request makes before anything starts, and the list of documents it builds.
#pragma once

#include <string>
#include <vector>

#include "app/settings.h"
#include "platform/dialogs.h"

namespace tavrik {

// Checks the settings in their fixed order, then appends the documents of lk_name_file_input to
// lk_list_name_file (the file itself, or the files of the folder chosen by lk_suffix_select) and asks the
// questions. Answers 2 to go on, 1 after the message or answer that stops the request.
int Check_linkage_data(const Main_settings& lk_settings, const std::string& lk_name_file_input,
                       const std::string& lk_suffix_select, std::vector<std::string>& lk_list_name_file,
                       const std::string& lk_file_excel_out);

// Shows a plain message (UTF-8 text) with an OK button; the note is the command line's extra line.
void Show_plain_message(const std::string& lk_text_utf8, const std::string& lk_note_console_utf8 = {});
// The same in a topmost box with lk_icon, as the inquiry screens show theirs.
void Show_topmost_message(const std::string& lk_text_utf8, Dialog_icon lk_icon = Dialog_icon::kNone);

}  // namespace tavrik
