/*
 * Reads and writes the settings file through one table of keys: each row says which section holds
 * the key, which settings field it fills, its start-up value, its range check and its place when
 * written. Read_keys walks the table in order, parsing numbers, cutting texts, emptying names of
 * files that do not exist and turning value words into codes, and it records rejected values in
 * m_values_not_taken so that later messages can name them through Not_taken_note. The command-line
 * form lays --set overrides over a copy of a loaded file before the same walk. Write_ini_file sets
 * the written keys in m_no_write order and replaces the file once.
 */
#include "app/settings_file.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

#include "engine/model/setting_words.h"
#include "foundation/error_report.h"
#include "foundation/file_names.h"
#include "platform/code_page.h"

namespace tavrik {
namespace {

// Numbers and the packed groups go in the first section; every text, name and value word goes in
// the second. kSection_of picks the section by kind.
constexpr const char* kSection_suji = "SujiSection";
constexpr const char* kSection_name = "NameSection";

// A value longer than this is cut, as the fixed reading buffer did.
constexpr std::size_t kMax_length_value = 255;

// How a key's value is read and written.
enum class Ini_kind {
    kNumber,      // SujiSection, a number into m_p_number
    // Read as one number and split into six digits by Read_groups; written back packed through
    // Pack_no_group_bind.
    kGroups,      // SujiSection, the six bind-order groups packed one digit each
    kText,        // NameSection, a text into m_p_text
    kName,        // NameSection, a file or folder name that must exist (else empty)
    // Read_keys decides which case applies from m_sw_use_dictionary, which is read earlier because
    // UseDictionary comes before FileDictionary in kKeys.
    kDictionary,  // NameSection, the dictionary: must exist only when it is read (IN OUT)
    // Written back as the word of its code, so the file holds words, not numbers.
    kCoded,       // NameSection, a value word read into m_p_number through m_p_words
};

// A number outside [m_min, m_max] read from the file is the error report with this message and name.
struct Ini_range {
    // Both bounds are inclusive; an entry without a message is never range-checked, whatever m_min
    // and m_max hold.
    int m_min = 0;
    int m_max = 0;
    const char* m_message = nullptr;  // UTF-8
    const char* m_name = nullptr;
};

// One row of kKeys. Which pointer is used depends on m_kind: m_p_number for kNumber and kCoded,
// m_p_text for kText, kName and kDictionary, and neither for kGroups, which fills the six group
// fields directly.
struct Ini_key {
    const char* m_key;
    Ini_kind m_kind;
    // Pointers to members, applied to whichever Main_settings or Settings_texts is being read or
    // written, so one table serves every settings object.
    int Main_settings::*m_p_number = nullptr;
    std::string Settings_texts::*m_p_text = nullptr;
    const Setting_words* m_p_words = nullptr;
    // The start-up value of a number, or of the packed groups, when the file lacks the key.
    int m_default_number = 0;
    const char* m_default_text = "";  // a text's default; a coded key's default word
    Ini_range m_range{};              // checked when m_message is given
    int m_no_write = 0;               // place among the keys written at the end, from 1; 0: never written
    const char* m_error_write = "";   // UTF-8 text of the report when the write is refused
    // A coded value that must be one of its codes when the main screen opens, named so in the report.
    const char* m_name_checked = nullptr;
    // The value words match in any ASCII letter case (a hand-edited "utf8" means UTF8).
    bool m_sw_any_case = false;
};

// Coded keys go to NameSection even though their value lands in an int, because the file holds
// them as words.
constexpr const char* kSection_of(Ini_kind lk_kind) {
    return lk_kind == Ini_kind::kNumber || lk_kind == Ini_kind::kGroups ? kSection_suji : kSection_name;
}

using M = Main_settings;
using T = Settings_texts;
using K = Ini_kind;

// Every key the program reads, in reading order, with how it is read, checked and written.
const Ini_key kKeys[] = {
    {.m_key = "LimitTCHAR",
     .m_kind = K::kNumber,
     .m_p_number = &M::m_limit_Table_Link_1_Word,
     .m_default_number = 5555,
     .m_no_write = 1,
     .m_error_write = "INI file write error : LimitTCHAR"},
    {.m_key = "LimitLink",
     .m_kind = K::kNumber,
     .m_p_number = &M::m_limit_Table_Link_2_Word,
     .m_default_number = 29999,
     .m_no_write = 2,
     .m_error_write = "INI file write error : LimitLink"},
    {.m_key = "LimitLinkKugrikan",
     .m_kind = K::kNumber,
     .m_p_number = &M::m_limit_Table_Link_2_Word_Kugirimojikan,
     .m_default_number = 29999,
     .m_no_write = 3,
     .m_error_write = "INI file write error : LimitLinkKugrikan"},
    {.m_key = "LimitBind",
     .m_kind = K::kNumber,
     .m_p_number = &M::m_limit_bind,
     .m_default_number = 5,
     .m_no_write = 4,
     .m_error_write = "INI file write error : LimitBind"},
    {.m_key = "LimitLengthBind",
     .m_kind = K::kNumber,
     .m_p_number = &M::m_limit_length_bind,
     .m_default_number = 10,
     .m_no_write = 5,
     .m_error_write = "INI file write error : LimitLengthBind"},
    {.m_key = "FormOut",
     .m_kind = K::kNumber,
     .m_p_number = &M::m_no_form_out,
     .m_default_number = 3,
     .m_range = {2, 4, " Ini file FormOut 範囲(2 - 4)外 エラー　", "m_no_form_out"}},
    {.m_key = "LimitDisplayInput",
     .m_kind = K::kNumber,
     .m_p_number = &M::m_limit_display_input,
     .m_default_number = 3},
    {.m_key = "LimitBindStringKugiri",
     .m_kind = K::kNumber,
     .m_p_number = &M::m_limit_bind_string_kugiri,
     .m_default_number = 3,
     .m_range = {2, 20, " Ini file LimitBindStringKugiri 範囲(2 - 20 )外 エラー　",
                 "m_limit_bind_string_kugiri"}},
    {.m_key = "LimitDisplayStringKugiri",
     .m_kind = K::kNumber,
     .m_p_number = &M::m_limit_display_string_kugiri,
     .m_default_number = 3,
     .m_no_write = 9,
     .m_error_write = "INI file write error : limit_display_string_kugiri"},
    {.m_key = "NoGroupBind",
     .m_kind = K::kGroups,
     .m_no_write = 6,
     .m_error_write = "INI file write error : NoGroupBind"},
    // Sub-screen 2 allows no more; a value near the int's limits would overflow the variation check.
    {.m_key = "LimitUpperYure",
     .m_kind = K::kNumber,
     .m_p_number = &M::m_limit_upper_yure,
     .m_default_number = 3,
     .m_range = {0, 10, " Ini file LimitUpperYure 範囲(0 - 10)外 エラー　", "m_limit_upper_yure"},
     .m_no_write = 7,
     .m_error_write = "INI file write error : LimitUpperYure"},
    {.m_key = "LimitLowerYureObject",
     .m_kind = K::kNumber,
     .m_p_number = &M::m_limit_lower_yure_object,
     .m_default_number = 30,
     .m_range = {0, 50, " Ini file LimitLowerYureObject 範囲(0 - 50)外 エラー　",
                 "m_limit_lower_yure_object"},
     .m_no_write = 8,
     .m_error_write = "INI file write error : LimitLowerYureObject"},
    {.m_key = "IntervalTimer",
     .m_kind = K::kNumber,
     .m_p_number = &M::m_interval_timer,
     .m_default_number = 1000},
    {.m_key = "FileWordKugiri",
     .m_kind = K::kName,
     .m_p_text = &T::m_name_file_kugiri,
     .m_default_text = "ZZZZZZ",
     .m_no_write = 14,
     .m_error_write = "INI file write error : FileWordKugiri 　File name "},
    {.m_key = "FileWordHiragana",
     .m_kind = K::kName,
     .m_p_text = &T::m_name_file_hiragana,
     .m_default_text = "ZZZZZZ",
     .m_no_write = 15,
     .m_error_write = "INI file write error : FileWordHiragana 　File name "},
    {.m_key = "FileWordKatakana",
     .m_kind = K::kName,
     .m_p_text = &T::m_name_file_katakana,
     .m_default_text = "ZZZZZZ",
     .m_no_write = 16,
     .m_error_write = "INI file write error : FileWordKatakana 　File name "},
    {.m_key = "FileWordEiji",
     .m_kind = K::kName,
     .m_p_text = &T::m_name_file_eiji,
     .m_default_text = "ZZZZZZ",
     .m_no_write = 17,
     .m_error_write = "INI file write error : FileWordEiji 　File name "},
    {.m_key = "FileWordSuji",
     .m_kind = K::kName,
     .m_p_text = &T::m_name_file_suji,
     .m_default_text = "ZZZZZZ",
     .m_no_write = 18,
     .m_error_write = "INI file write error : FileWordSuji 　File name "},
    {.m_key = "FileInhibitTop",
     .m_kind = K::kName,
     .m_p_text = &T::m_name_file_inhibit,
     .m_default_text = "ZZZZZZ",
     .m_no_write = 19,
     .m_error_write = "INI file write error : m_name_file_inhibit 　File name "},
    {.m_key = "FileDataErrCom",
     .m_kind = K::kName,
     .m_p_text = &T::m_file_data_err_com,
     .m_default_text = "ZZZZZZ",
     .m_no_write = 20,
     .m_error_write = "INI file write error : m_file_data_err_com 　File name "},
    {.m_key = "FileDataErrUniq",
     .m_kind = K::kName,
     .m_p_text = &T::m_file_data_err_uniq,
     .m_default_text = "ZZZZZZ",
     .m_no_write = 21,
     .m_error_write = "INI file write error : m_file_data_err_uniq 　File name "},
    {.m_key = "DataInput",
     .m_kind = K::kName,
     .m_p_text = &T::m_name_file_input,
     .m_default_text = "YYYYYY",
     .m_no_write = 11,
     .m_error_write = "INI file write error : DataInput"},
    {.m_key = "CodeCharIn",
     .m_kind = K::kCoded,
     .m_p_number = &M::m_sw_sjis_uni_in,
     .m_p_words = &kWords_code_char_in,
     .m_default_text = "SJIS",
     .m_no_write = 12,
     .m_error_write = "INI file write error : CodeCharIn",
     .m_name_checked = "m_sw_sjis_uni_in",
     .m_sw_any_case = true},
    {.m_key = "KindOut",
     .m_kind = K::kCoded,
     .m_p_number = &M::m_sw_out_kind,
     .m_p_words = &kWords_kind_out,
     .m_default_text = "CURRENT",
     .m_no_write = 13,
     .m_error_write = "INI file write error : KindOut",
     .m_name_checked = "m_sw_out_kind"},
    {.m_key = "UseDictionary",
     .m_kind = K::kCoded,
     .m_p_number = &M::m_sw_use_dictionary,
     .m_p_words = &kWords_use_dictionary,
     .m_default_text = "NOT_USE_DIC",
     .m_no_write = 10,
     .m_error_write = "INI file write error : UseDictionary",
     .m_name_checked = "m_sw_use_dictionary",
     .m_sw_any_case = true},
    {.m_key = "FileDictionary",
     .m_kind = K::kDictionary,
     .m_p_text = &T::m_name_dictionary,
     .m_default_text = "XXXXX",
     .m_no_write = 30,
     .m_error_write = "INI file write error : FileDictionary"},
    {.m_key = "FullDisplay",
     .m_kind = K::kCoded,
     .m_p_number = &M::m_sw_full_print,
     .m_p_words = &kWords_full_display,
     .m_default_text = "FULL",
     .m_no_write = 22,
     .m_error_write = "INI file write error : FullDisplay 　 "},
    {.m_key = "InhibitSW",
     .m_kind = K::kCoded,
     .m_p_number = &M::m_sw_inhibit,
     .m_p_words = &kWords_switch,
     .m_default_text = "ON",
     .m_no_write = 23,
     .m_error_write = "INI file write error : Inhibit SW 　 "},
    {.m_key = "OmitNLSW",
     .m_kind = K::kCoded,
     .m_p_number = &M::m_sw_omit_NL,
     .m_p_words = &kWords_switch,
     .m_default_text = "ON",
     .m_no_write = 24,
     .m_error_write = "INI file write error : omit_NL SW 　 "},
    {.m_key = "KugiriStringSW",
     .m_kind = K::kCoded,
     .m_p_number = &M::m_sw_kugiri_string,
     .m_p_words = &kWords_switch,
     .m_default_text = "ON",
     .m_no_write = 25,
     .m_error_write = "INI file write error : m_sw_kugiri_string SW 　 "},
    {.m_key = "ErrComSW",
     .m_kind = K::kCoded,
     .m_p_number = &M::m_sw_err_com,
     .m_p_words = &kWords_switch,
     .m_default_text = "ON",
     .m_no_write = 26,
     .m_error_write = "INI file write error : ErrCom SW 　 "},
    {.m_key = "ErrUniqSW",
     .m_kind = K::kCoded,
     .m_p_number = &M::m_sw_err_uniq,
     .m_p_words = &kWords_switch,
     .m_default_text = "ON",
     .m_no_write = 27,
     .m_error_write = "INI file write error : ErrUniq SW 　 "},
    {.m_key = "SuffixSelect",
     .m_kind = K::kText,
     .m_p_text = &T::m_suffix_select,
     .m_default_text = "",
     .m_no_write = 28,
     .m_error_write = "INI file write error : SuffixSelect 　 "},
    {.m_key = "FileOutputExcel",
     .m_kind = K::kText,
     .m_p_text = &T::m_file_excel_out,
     .m_default_text = "DUMMY",
     .m_no_write = 29,
     .m_error_write = "INI file write error : file_excel_out 　 "},
    {.m_key = "ReplaceChar", .m_kind = K::kText, .m_p_text = &T::m_replace_char, .m_default_text = "*"},
    {.m_key = "DebugMode", .m_kind = K::kText, .m_p_text = &T::m_debug_mode, .m_default_text = "OFF"},
};

// Only ASCII A to Z are folded (adding 32 gives the lower-case letter), so LimitBind and limitbind
// match, while every other byte must match exactly.
bool Equal_ascii_case(std::string_view lk_a, std::string_view lk_b) {
    if (lk_a.size() != lk_b.size()) return false;
    for (std::size_t i = 0; i < lk_a.size(); ++i) {
        const auto wkl_lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (wkl_lower(lk_a[i]) != wkl_lower(lk_b[i])) return false;
    }
    return true;
}

// Linear search of kKeys in table order; answers null for an unknown key, which the --set path
// turns into a message listing the known keys.
const Ini_key* Find_key(std::string_view lk_key) {
    for (const Ini_key& wkl_key : kKeys) {
        if (Equal_ascii_case(wkl_key.m_key, lk_key)) return &wkl_key;
    }
    return nullptr;
}

// At most kMax_length_value bytes, never half of a double-byte character.
std::string Cut_value(std::string lk_value) {
    if (lk_value.size() <= kMax_length_value) return lk_value;
    // Walks whole characters, with a code page 932 lead byte taking two bytes. If a lead byte sits
    // at offset 254, taking it would make 256 bytes, so the value stops at 254 bytes instead of
    // splitting the pair.
    std::size_t wkl_end = 0;
    while (wkl_end < lk_value.size()) {
        const std::size_t wkl_step = Is_lead_byte_932(static_cast<unsigned char>(lk_value[wkl_end])) ? 2 : 1;
        if (wkl_end + wkl_step > kMax_length_value) break;
        wkl_end += wkl_step;
    }
    lk_value.resize(wkl_end);
    return lk_value;
}

// Leading blanks, a sign and the digits that follow; anything else ends the number (none gives 0).
// A number too large for an int stops at the int's limit.
int Parse_int(std::string_view lk_text) {
    // Examples: "  42x" gives 42, "-7" gives -7, and "abc" or an empty text gives 0.
    std::size_t i = 0;
    while (i < lk_text.size() && (lk_text[i] == ' ' || lk_text[i] == '\t')) ++i;
    bool wkl_negative = false;
    if (i < lk_text.size() && (lk_text[i] == '-' || lk_text[i] == '+')) wkl_negative = lk_text[i++] == '-';
    long long wkl_value = 0;
    for (; i < lk_text.size() && lk_text[i] >= '0' && lk_text[i] <= '9'; ++i) {
        wkl_value = wkl_value * 10 + (lk_text[i] - '0');
        // Held at INT_MAX + 1 so the long long cannot overflow on a long run of digits; that one
        // extra step lets a negative value reach INT_MIN exactly.
        if (wkl_value > static_cast<long long>(INT_MAX) + 1) wkl_value = static_cast<long long>(INT_MAX) + 1;
    }
    if (wkl_negative) return static_cast<int>(-wkl_value);
    // A positive value held at INT_MAX + 1 comes back as INT_MAX, so "99999999999" gives INT_MAX.
    return wkl_value > INT_MAX ? INT_MAX : static_cast<int>(wkl_value);
}

// The value of a coded setting among its codes.
bool Is_code_of(const Setting_words& lk_words, int lk_code) {
    // Linear over the listed codes only; m_other's code counts only when the list itself also
    // holds it.
    for (const Setting_code& wkl_code : lk_words.m_codes) {
        if (wkl_code.m_code == lk_code) return true;
    }
    return false;
}

// Looks values up in the loaded file and falls back to the table's defaults. The only thing it
// changes is the not-taken map it was given, held by reference, which is why its const methods can
// still write to it.
class Ini_reader {
public:
    Ini_reader(const Ini_file& lk_ini, std::map<std::string, std::string>& lk_values_not_taken)
        : m_ini(lk_ini), m_values_not_taken(lk_values_not_taken) {}

    int Number(const char* lk_key, int lk_default) const {
        const std::optional<std::string> wkl_value = m_ini.Find(kSection_suji, lk_key);
        // The value is cut and then parsed, so a number is read from its first 255 bytes only.
        return wkl_value ? Parse_int(Cut_value(*wkl_value)) : lk_default;
    }
    std::string Text(const char* lk_key, const char* lk_default) const {
        // A missing key gives the default, and the default goes through the same cut.
        return Cut_value(m_ini.Find(kSection_name, lk_key).value_or(lk_default));
    }
    // A file or folder name; empty when nothing of that name exists (a name the file gave is kept aside).
    std::string Existing_name(const char* lk_key, const char* lk_default) const {
        // Goes through Text, so the name is cut and defaulted before its existence is tested.
        std::string wkl_name = Text(lk_key, lk_default);
        if (Kind_file(wkl_name) != kFile_none) return wkl_name;
        // Only a value the file actually gave is recorded; when the key is absent and its default
        // names nothing, the setting is emptied without a note.
        if (m_ini.Find(kSection_name, lk_key)) m_values_not_taken[lk_key] = wkl_name;
        return {};
    }
    // The code of a coded key's word; a word none of its words is kept aside.
    int Code(const Ini_key& lk_key) const {
        // A missing key gives the default word, which then goes through the same matching as a
        // word from the file.
        const std::string wkl_word = Text(lk_key.m_key, lk_key.m_default_text);
        const Setting_words& wkl_words = *lk_key.m_p_words;
        for (const Setting_code& wkl_code : wkl_words.m_codes) {
            // Only the keys flagged m_sw_any_case (CodeCharIn and UseDictionary) ignore letter
            // case; the others need the exact word.
            if (lk_key.m_sw_any_case ? Equal_ascii_case(wkl_word, wkl_code.m_word_ini)
                                     : wkl_word == wkl_code.m_word_ini)
                return wkl_code.m_code;
        }
        // An unmatched word falls back to m_other's code. When that code is one of the listed
        // codes, the fallback is taken without a note. When it is not, the word is recorded, so
        // Check_coded_settings (for the checked keys) and the message callers can name the word
        // the file held.
        if (!Is_code_of(wkl_words, wkl_words.m_other.m_code)) m_values_not_taken[lk_key.m_key] = wkl_word;
        return wkl_words.m_other.m_code;
    }

private:
    const Ini_file& m_ini;
    std::map<std::string, std::string>& m_values_not_taken;
};

// The six groups, delimiters first, as the settings hold them.
template <class Settings>
auto Groups_of(Settings& lk_settings) {
    // This order is also the digit order of NoGroupBind, units first, and Value_to_write hands the
    // groups to Pack_no_group_bind in this same order.
    return std::array{&lk_settings.m_no_group_kugiri,   &lk_settings.m_no_group_kanji,
                      &lk_settings.m_no_group_hiragana, &lk_settings.m_no_group_katakana,
                      &lk_settings.m_no_group_eiji,     &lk_settings.m_no_group_suji};
}

// The key's default is 0, so a file without NoGroupBind sets all six groups to 0.
void Read_groups(Main_settings& lk_settings, const Ini_reader& lk_read, const Ini_key& lk_key,
                 const Report_site& lk_site) {
    // Six decimal digits, units first; digits above the sixth are ignored.
    const int wkl_no_group = lk_read.Number(lk_key.m_key, lk_key.m_default_number);
    // Example: 123456 gives kugiri 6, kanji 5, hiragana 4, katakana 3, eiji 2 and suji 1.
    int wkl_rest = wkl_no_group;
    for (int* wkl_group : Groups_of(lk_settings)) {
        *wkl_group = wkl_rest % 10;
        wkl_rest /= 10;
        // A digit 8 or 9 in any of the six places, or any negative value (its remainders are
        // negative), ends with the report, which shows the whole number read.
        if (*wkl_group < 0 || *wkl_group > 7) {
            Report_end(Form_named_int(lk_site, " Ini file NoGroupBind 範囲外 (0 - 7)"_sj, "wkl_no_group",
                                      wkl_no_group));
        }
    }
}

void Read_keys(Main_settings& lk_settings, const Ini_file& lk_ini) {
    // Cleared first so the map describes only this read; names and words rejected by an earlier
    // read do not linger.
    lk_settings.m_values_not_taken.clear();
    const Ini_reader wkl_read(lk_ini, lk_settings.m_values_not_taken);
    const Report_site wkl_site("CTavrikDlg::Read_ini_file");
    Settings_texts& wkl_texts = lk_settings.m_texts;
    // Table order matters: UseDictionary precedes FileDictionary, so the dictionary case below
    // sees the code just read from this file, not an earlier one.
    for (const Ini_key& wkl_key : kKeys) {
        switch (wkl_key.m_kind) {
            case Ini_kind::kNumber: {
                int& wkl_value = lk_settings.*wkl_key.m_p_number;
                wkl_value = wkl_read.Number(wkl_key.m_key, wkl_key.m_default_number);
                const Ini_range& wkl_range = wkl_key.m_range;
                // Checked after the value is stored; a value out of range ends with the report,
                // with Range_note's text as its note.
                if (wkl_range.m_message != nullptr &&
                    (wkl_value < wkl_range.m_min || wkl_value > wkl_range.m_max)) {
                    Report_end(Form_named_int(wkl_site, Utf8_to_cp932(wkl_range.m_message), wkl_range.m_name,
                                              wkl_value),
                               Show_log::kNo,
                               Range_note(wkl_key.m_key, wkl_value, wkl_range.m_min, wkl_range.m_max));
                }
                break;
            }
            case Ini_kind::kGroups:
                Read_groups(lk_settings, wkl_read, wkl_key, wkl_site);
                break;
            case Ini_kind::kText:
                wkl_texts.*wkl_key.m_p_text = wkl_read.Text(wkl_key.m_key, wkl_key.m_default_text);
                break;
            case Ini_kind::kName:
                // An empty result here means the named file or folder did not exist; the text the
                // file gave is kept in m_values_not_taken.
                wkl_texts.*wkl_key.m_p_text = wkl_read.Existing_name(wkl_key.m_key, wkl_key.m_default_text);
                break;
            case Ini_kind::kDictionary:
                // With OUT only the dictionary is a name to write, which need not exist yet.
                wkl_texts.*wkl_key.m_p_text =
                    lk_settings.m_sw_use_dictionary == kDictionary_in_out
                        ? wkl_read.Existing_name(wkl_key.m_key, wkl_key.m_default_text)
                        : wkl_read.Text(wkl_key.m_key, wkl_key.m_default_text);
                break;
            case Ini_kind::kCoded:
                // Stored as a code, never as the word; the word is kept only in
                // m_values_not_taken, and only when it was rejected.
                lk_settings.*wkl_key.m_p_number = wkl_read.Code(wkl_key);
                break;
        }
    }
}

// The text a key is written with.
std::string Value_to_write(const Main_settings& lk_settings, const Ini_key& lk_key) {
    // The reverse of Read_keys for one key: numbers in decimal, groups packed from the six fields,
    // texts as stored (a name emptied on reading is written empty) and coded keys as the word of
    // their code.
    switch (lk_key.m_kind) {
        case Ini_kind::kNumber:
            return std::to_string(lk_settings.*lk_key.m_p_number);
        case Ini_kind::kGroups: {
            int wkl_groups[kCnt_group_bind];
            const auto wkl_p_groups = Groups_of(lk_settings);
            for (int wkl_i = 0; wkl_i < kCnt_group_bind; ++wkl_i) wkl_groups[wkl_i] = *wkl_p_groups[wkl_i];
            return std::to_string(Pack_no_group_bind(wkl_groups));
        }
        case Ini_kind::kText:
        case Ini_kind::kName:
        case Ini_kind::kDictionary:
            return lk_settings.m_texts.*lk_key.m_p_text;
        case Ini_kind::kCoded:
            return Word_of_code(*lk_key.m_p_words, lk_settings.*lk_key.m_p_number);
    }
    // Reached only by a kind value outside the enumerators; gives an empty value.
    return {};
}

}  // namespace

bool Is_ini_key(std::string_view lk_key) {
    // Uses the same case-insensitive match as Find_key.
    return Find_key(lk_key) != nullptr;
}

std::string List_ini_keys() {
    // The keys in reading order, joined with ", ", as the unknown-key message of Read_ini_file
    // lists them.
    std::string wkl_list;
    for (const Ini_key& wkl_key : kKeys) {
        if (!wkl_list.empty()) wkl_list += ", ";
        wkl_list += wkl_key.m_key;
    }
    return wkl_list;
}

std::string Range_note(std::string_view lk_key, int lk_value, int lk_min, int lk_max) {
    // Also passes the value clamped into its range; for example, FormOut 9 against 2 to 4 clamps
    // to 4.
    return Note_ini_range(lk_key, lk_value, lk_min, lk_max, std::clamp(lk_value, lk_min, lk_max));
}

std::string Not_taken_note(const Main_settings& lk_settings, std::string_view lk_key) {
    // Empty when the last read took the key's value, so callers can pass the note along as it is.
    const auto wkl_it = lk_settings.m_values_not_taken.find(std::string(lk_key));
    if (wkl_it == lk_settings.m_values_not_taken.end()) return {};
    const Ini_key* wkl_p_key = Find_key(lk_key);
    std::string wkl_note =
        "ini.ini key " + std::string(lk_key) + ": \"" + Cp932_to_utf8(wkl_it->second) + "\" ";
    // A key that is not coded, or is not in the table, can only have been recorded as a name,
    // since only Existing_name and Code record values.
    if (wkl_p_key == nullptr || wkl_p_key->m_kind != Ini_kind::kCoded)
        return wkl_note + "names nothing that exists (relative names are taken from the current folder)";
    // A coded key lists its accepted words in table order, followed by the case remark for the two
    // case-free keys.
    wkl_note += "is none of";
    const char* wkl_separator = " ";
    for (const Setting_code& wkl_code : wkl_p_key->m_p_words->m_codes) {
        wkl_note += wkl_separator;
        wkl_note += wkl_code.m_word_ini;
        wkl_separator = ", ";
    }
    return wkl_note + (wkl_p_key->m_sw_any_case ? " (in any letter case)" : "");
}

// The start-up read of the file named kName_file_ini, with no overrides and no error text; the
// result of Load is not checked.
void Read_ini_file(Main_settings& lk_settings) {
    Ini_file wkl_ini;
    // A file that cannot be read gives the start-up values, as a missing one does.
    wkl_ini.Load(kName_file_ini);
    Read_keys(lk_settings, wkl_ini);
}

// Returns kGo after reading, or kStop with lk_error_utf8 set. It stops for three reasons: an
// unknown key, a value holding a line break, or a number out of its range.
int Read_ini_file(Main_settings& lk_settings, const Ini_file& lk_ini,
                  const std::vector<Ini_override>& lk_overrides, std::string& lk_error_utf8) {
    // Works on a copy, so the caller's loaded file is unchanged and every call starts from it.
    Ini_file wkl_ini = lk_ini;
    for (const Ini_override& wkl_override : lk_overrides) {
        const Ini_key* wkl_key = Find_key(wkl_override.m_key);
        // Override keys match in any letter case; the first bad override returns kStop before
        // Read_keys runs, leaving lk_settings untouched.
        if (wkl_key == nullptr) {
            lk_error_utf8 = "unknown settings key \"" + Cp932_to_utf8(wkl_override.m_key) +
                            "\"; the keys are: " + List_ini_keys();
            return kStop;
        }
        // Stored under the table's own spelling and section, which is what Read_keys looks up, so
        // --set limitbind=7 lands on LimitBind.
        if (!wkl_ini.Set(kSection_of(wkl_key->m_kind), wkl_key->m_key, wkl_override.m_value)) {
            lk_error_utf8 = std::string("the value given for ") + wkl_key->m_key + " holds a line break";
            return kStop;
        }
        // Out of range on the command line is a mistake to correct there, not a damaged ini.ini.
        const Ini_range& wkl_range = wkl_key->m_range;
        // Parsed exactly as Read_keys will parse it, so --set FormOut=9x reads as 9 and is refused
        // here with the range note, instead of ending the program during the read.
        const int wkl_value = Parse_int(Cut_value(wkl_override.m_value));
        // Only ranged numbers are checked here; NoGroupBind digits and coded words are left to
        // Read_keys and the later checks.
        if (wkl_key->m_kind == Ini_kind::kNumber && wkl_range.m_message != nullptr &&
            (wkl_value < wkl_range.m_min || wkl_value > wkl_range.m_max)) {
            lk_error_utf8 = "--set " + std::string(wkl_key->m_key) + "=" +
                            Cp932_to_utf8(wkl_override.m_value) + " is out of range: " +
                            Range_note(wkl_key->m_key, wkl_value, wkl_range.m_min, wkl_range.m_max);
            return kStop;
        }
    }
    Read_keys(lk_settings, wkl_ini);
    return kGo;
}

void Write_ini_file(const Main_settings& lk_settings) {
    // The written keys in their writing order: a key the file lacks is added in this order.
    std::vector<const Ini_key*> wkl_writes;
    // Keys with m_no_write 0 (FormOut, LimitDisplayInput, LimitBindStringKugiri, IntervalTimer,
    // ReplaceChar and DebugMode) are never set here.
    for (const Ini_key& wkl_key : kKeys) {
        if (wkl_key.m_no_write != 0) wkl_writes.push_back(&wkl_key);
    }
    // Sorting by m_no_write gives 1 to 30, which differs from the reading order of kKeys
    // (DataInput is 11 and FileDictionary is 30).
    std::sort(wkl_writes.begin(), wkl_writes.end(),
              [](const Ini_key* lk_a, const Ini_key* lk_b) { return lk_a->m_no_write < lk_b->m_no_write; });

    // The failure of one key; m_error_write is UTF-8 and is converted to code page 932 for the
    // report.
    const auto wkl_fail = [](const Ini_key& lk_key) {
        Report_end(
            Form_message(Report_site("CTavrikDlg::Write_ini_file"), Utf8_to_cp932(lk_key.m_error_write)),
            Show_log::kYes);
    };
    // The file as a whole could not be read or replaced: no key is to blame, the system's reason is.
    const auto wkl_fail_file = [](const std::string& lk_reason_utf8) {
        // Used for both a failed load and a failed save; the report names the file, with the
        // reason converted to code page 932.
        Report_end(Form_named_text(Report_site("CTavrikDlg::Write_ini_file"),
                                   std::string("INI file write error : ") + kName_file_ini, "Reason",
                                   Utf8_to_cp932(lk_reason_utf8)),
                   Show_log::kYes);
    };
    // The keys are set in memory and the file is replaced once.
    Ini_file wkl_ini;
    // Loaded first so the keys are set into the file as read; a failed load ends with the
    // file-level report before anything is written.
    if (!wkl_ini.Load(kName_file_ini)) wkl_fail_file("it exists but cannot be read as a file");
    for (const Ini_key* wkl_p_key : wkl_writes) {
        // A refused Set, such as a stored text holding a line break, ends with that key's own
        // m_error_write message.
        if (!wkl_ini.Set(kSection_of(wkl_p_key->m_kind), wkl_p_key->m_key,
                         Value_to_write(lk_settings, *wkl_p_key)))
            wkl_fail(*wkl_p_key);
    }
    int wkl_errno = 0;
    // Saved once, after all the keys are set; on failure the errno from Save becomes the reason in
    // the report.
    if (wkl_ini.Save(kName_file_ini, &wkl_errno)) return;
    wkl_fail_file(Reason_of_error(wkl_errno, kName_file_ini));
}

void Check_coded_settings(const Main_settings& lk_settings) {
    // Only the keys with m_name_checked (CodeCharIn, KindOut and UseDictionary) are checked; the
    // switch keys and FullDisplay are not.
    const Report_site wkl_site("CTavrikDlg::OnInitDialog");
    for (const Ini_key& wkl_key : kKeys) {
        if (wkl_key.m_name_checked == nullptr) continue;
        const int wkl_value = lk_settings.*wkl_key.m_p_number;
        // A value among its listed codes passes. Any other value, such as a fallback code that
        // Code recorded as not taken, ends with the report, and the not-taken note names the word
        // the file held.
        if (Is_code_of(*wkl_key.m_p_words, wkl_value)) continue;
        // The value as the pointer-sized field of the report shows it.
        Report_end(Form_named_pointer(wkl_site,
                                      Utf8_to_cp932(std::string("  ") + wkl_key.m_name_checked + " error　 "),
                                      wkl_key.m_name_checked,
                                      static_cast<std::uint64_t>(static_cast<std::uint32_t>(wkl_value))),
                   Show_log::kNo, Not_taken_note(lk_settings, wkl_key.m_key));
    }
}

}  // namespace tavrik
