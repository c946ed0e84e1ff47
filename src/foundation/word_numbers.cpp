/*
 * Maps a table selector and slot to that table's key with the header's key functions; for example
 * kWord_array_between with slot 3 gives -3 - 100000 = -100003.
 */
#include "foundation/word_numbers.h"

#include "foundation/error_report.h"
#include "platform/code_page.h"

namespace tavrik {

int Get_no_word_From_index(int lk_1_Enum_word_array, int lk_index) {
    switch (lk_1_Enum_word_array) {
        case kWord_array_single:
            return Key_single(lk_index);
        case kWord_array_string:
            return Key_string(lk_index);
        case kWord_array_between:
            return Key_between(lk_index);
        default:
            Report_end(Form_named_int(Report_site{"Get_no_word_From_index"}, " 対象　配列指定　エラー"_sj,
                                      "lk_1_Enum_word_array", lk_1_Enum_word_array));
    }
}

}  // namespace tavrik
