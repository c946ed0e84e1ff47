#include "app/settings_file.h"

#include <climits>
#include <cstdint>

#include "foundation/error_report.h"
#include "foundation/file_names.h"
#include "platform/code_page.h"

namespace tavrik {
namespace {

constexpr const char* kSection_suji = "SujiSection";
constexpr const char* kSection_name = "NameSection";

// A value longer than this is cut, as the fixed reading buffer did.
constexpr std::size_t kMax_length_value = 255;

struct Ini_key {
    const char* m_section;
    const char* m_key;
};

// Every key the program reads, in reading order.
constexpr Ini_key kKeys[] = {
    {kSection_suji, "LimitTCHAR"},
    {kSection_suji, "LimitLink"},
    {kSection_suji, "LimitLinkKugrikan"},
    {kSection_suji, "LimitBind"},
    {kSection_suji, "LimitLengthBind"},
    {kSection_suji, "FormOut"},
    {kSection_suji, "LimitDisplayInput"},
    {kSection_suji, "LimitBindStringKugiri"},
    {kSection_suji, "LimitDisplayStringKugiri"},
    {kSection_suji, "NoGroupBind"},
    {kSection_suji, "LimitUpperYure"},
    {kSection_suji, "LimitLowerYureObject"},
    {kSection_suji, "IntervalTimer"},
    {kSection_name, "FileWordKugiri"},
    {kSection_name, "FileWordHiragana"},
    {kSection_name, "FileWordKatakana"},
    {kSection_name, "FileWordEiji"},
    {kSection_name, "FileWordSuji"},
    {kSection_name, "FileInhibitTop"},
    {kSection_name, "FileDataErrCom"},
    {kSection_name, "FileDataErrUniq"},
    {kSection_name, "DataInput"},
    {kSection_name, "CodeCharIn"},
    {kSection_name, "KindOut"},
    {kSection_name, "UseDictionary"},
    {kSection_name, "FileDictionary"},
    {kSection_name, "FullDisplay"},
    {kSection_name, "InhibitSW"},
    {kSection_name, "OmitNLSW"},
    {kSection_name, "KugiriStringSW"},
    {kSection_name, "ErrComSW"},
    {kSection_name, "ErrUniqSW"},
    {kSection_name, "SuffixSelect"},
    {kSection_name, "FileOutputExcel"},
    {kSection_name, "ReplaceChar"},
    {kSection_name, "DebugMode"},
};

bool Equal_ascii_case(std::string_view lk_a, std::string_view lk_b) {
    if (lk_a.size() != lk_b.size()) return false;
    for (std::size_t i = 0; i < lk_a.size(); ++i) {
        const auto wkl_lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (wkl_lower(lk_a[i]) != wkl_lower(lk_b[i])) return false;
    }
    return true;
}

const Ini_key* Find_key(std::string_view lk_key) {
    for (const Ini_key& wkl_key : kKeys) {
        if (Equal_ascii_case(wkl_key.m_key, lk_key)) return &wkl_key;
    }
    return nullptr;
}

// At most kMax_length_value bytes, never half of a double-byte character.
std::string Cut_value(std::string lk_value) {
    if (lk_value.size() <= kMax_length_value) return lk_value;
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
    std::size_t i = 0;
    while (i < lk_text.size() && (lk_text[i] == ' ' || lk_text[i] == '\t')) ++i;
    bool wkl_negative = false;
    if (i < lk_text.size() && (lk_text[i] == '-' || lk_text[i] == '+')) wkl_negative = lk_text[i++] == '-';
    long long wkl_value = 0;
    for (; i < lk_text.size() && lk_text[i] >= '0' && lk_text[i] <= '9'; ++i) {
        wkl_value = wkl_value * 10 + (lk_text[i] - '0');
        if (wkl_value > static_cast<long long>(INT_MAX) + 1) wkl_value = static_cast<long long>(INT_MAX) + 1;
    }
    if (wkl_negative) return static_cast<int>(-wkl_value);
    return wkl_value > INT_MAX ? INT_MAX : static_cast<int>(wkl_value);
}

class Ini_reader {
public:
    explicit Ini_reader(const Ini_file& lk_ini) : m_ini(lk_ini) {}

    int Number(const char* lk_key, int lk_default) const {
        const std::optional<std::string> wkl_value = m_ini.Find(kSection_suji, lk_key);
        return wkl_value ? Parse_int(Cut_value(*wkl_value)) : lk_default;
    }
    std::string Text(const char* lk_key, const char* lk_default) const {
        return Cut_value(m_ini.Find(kSection_name, lk_key).value_or(lk_default));
    }
    // A file or folder name; empty when nothing of that name exists.
    std::string Existing_name(const char* lk_key, const char* lk_default) const {
        std::string wkl_name = Text(lk_key, lk_default);
        if (Kind_file(wkl_name) == kFile_none) wkl_name.clear();
        return wkl_name;
    }
    int On_off(const char* lk_key) const { return Text(lk_key, "ON") == "ON" ? 1 : 2; }

private:
    const Ini_file& m_ini;
};

void Read_keys(Main_settings& lk_settings, const Ini_file& lk_ini) {
    const Ini_reader wkl_read(lk_ini);
    const Report_site wkl_site("CTavrikDlg::Read_ini_file");

    lk_settings.m_limit_Table_Link_1_Word = wkl_read.Number("LimitTCHAR", 5555);
    lk_settings.m_limit_Table_Link_2_Word = wkl_read.Number("LimitLink", 29999);
    lk_settings.m_limit_Table_Link_2_Word_Kugirimojikan = wkl_read.Number("LimitLinkKugrikan", 29999);
    lk_settings.m_limit_bind = wkl_read.Number("LimitBind", 5);
    lk_settings.m_limit_length_bind = wkl_read.Number("LimitLengthBind", 10);
    lk_settings.m_no_form_out = wkl_read.Number("FormOut", 3);
    if (lk_settings.m_no_form_out < 2 || lk_settings.m_no_form_out > 4) {
        Report_end(Form_named_int(wkl_site, " Ini file FormOut 範囲(2 - 4)外 エラー　"_sj, "m_no_form_out",
                                  lk_settings.m_no_form_out));
    }
    lk_settings.m_limit_display_input = wkl_read.Number("LimitDisplayInput", 3);
    lk_settings.m_limit_bind_string_kugiri = wkl_read.Number("LimitBindStringKugiri", 3);
    if (lk_settings.m_limit_bind_string_kugiri < 2 || lk_settings.m_limit_bind_string_kugiri > 20) {
        Report_end(Form_named_int(wkl_site, " Ini file LimitBindStringKugiri 範囲(2 - 20 )外 エラー　"_sj,
                                  "m_limit_bind_string_kugiri", lk_settings.m_limit_bind_string_kugiri));
    }
    lk_settings.m_limit_display_string_kugiri = wkl_read.Number("LimitDisplayStringKugiri", 3);

    // Six decimal digits, units first; digits above the sixth are ignored.
    const int wkl_no_group = wkl_read.Number("NoGroupBind", 0);
    int wkl_rest = wkl_no_group;
    int* const wkl_groups[] = {&lk_settings.m_no_group_kugiri,   &lk_settings.m_no_group_kanji,
                               &lk_settings.m_no_group_hiragana, &lk_settings.m_no_group_katakana,
                               &lk_settings.m_no_group_eiji,     &lk_settings.m_no_group_suji};
    for (int* wkl_group : wkl_groups) {
        *wkl_group = wkl_rest % 10;
        wkl_rest /= 10;
        if (*wkl_group < 0 || *wkl_group > 7) {
            Report_end(Form_named_int(wkl_site, " Ini file NoGroupBind 範囲外 (0 - 7)"_sj, "wkl_no_group",
                                      wkl_no_group));
        }
    }
    lk_settings.m_limit_upper_yure = wkl_read.Number("LimitUpperYure", 3);
    lk_settings.m_limit_lower_yure_object = wkl_read.Number("LimitLowerYureObject", 30);
    lk_settings.m_interval_timer = wkl_read.Number("IntervalTimer", 1000);

    Settings_texts& wkl_texts = lk_settings.m_texts;
    wkl_texts.m_name_file_kugiri = wkl_read.Existing_name("FileWordKugiri", "ZZZZZZ");
    wkl_texts.m_name_file_hiragana = wkl_read.Existing_name("FileWordHiragana", "ZZZZZZ");
    wkl_texts.m_name_file_katakana = wkl_read.Existing_name("FileWordKatakana", "ZZZZZZ");
    wkl_texts.m_name_file_eiji = wkl_read.Existing_name("FileWordEiji", "ZZZZZZ");
    wkl_texts.m_name_file_suji = wkl_read.Existing_name("FileWordSuji", "ZZZZZZ");
    wkl_texts.m_name_file_inhibit = wkl_read.Existing_name("FileInhibitTop", "ZZZZZZ");
    wkl_texts.m_file_data_err_com = wkl_read.Existing_name("FileDataErrCom", "ZZZZZZ");
    wkl_texts.m_file_data_err_uniq = wkl_read.Existing_name("FileDataErrUniq", "ZZZZZZ");
    wkl_texts.m_name_file_input = wkl_read.Existing_name("DataInput", "YYYYYY");

    const std::string wkl_code = wkl_read.Text("CodeCharIn", "SJIS");
    lk_settings.m_sw_sjis_uni_in = wkl_code == "SJIS"    ? 1
                                   : wkl_code == "UTF8"  ? 3
                                   : wkl_code == "UTF16" ? 2
                                                         : 0;
    lk_settings.m_sw_out_kind = wkl_read.Text("KindOut", "CURRENT") == "CURRENT" ? 1 : 2;
    const std::string wkl_use = wkl_read.Text("UseDictionary", "NOT_USE_DIC");
    lk_settings.m_sw_use_dictionary = wkl_use == "USE_DIC_IN_OUT" ? 1
                                      : wkl_use == "NOT_USE_DIC"  ? 3
                                      : wkl_use == "USE_DIC_OUT"  ? 2
                                                                  : 0;
    // With OUT only the dictionary is a name to write, which need not exist yet.
    wkl_texts.m_name_dictionary = lk_settings.m_sw_use_dictionary == 1
                                      ? wkl_read.Existing_name("FileDictionary", "XXXXX")
                                      : wkl_read.Text("FileDictionary", "XXXXX");
    lk_settings.m_sw_full_print = wkl_read.Text("FullDisplay", "FULL") == "FULL" ? 1 : 2;
    lk_settings.m_sw_inhibit = wkl_read.On_off("InhibitSW");
    lk_settings.m_sw_omit_NL = wkl_read.On_off("OmitNLSW");
    lk_settings.m_sw_kugiri_string = wkl_read.On_off("KugiriStringSW");
    lk_settings.m_sw_err_com = wkl_read.On_off("ErrComSW");
    lk_settings.m_sw_err_uniq = wkl_read.On_off("ErrUniqSW");
    wkl_texts.m_suffix_select = wkl_read.Text("SuffixSelect", "");
    wkl_texts.m_file_excel_out = wkl_read.Text("FileOutputExcel", "DUMMY");
    wkl_texts.m_replace_char = wkl_read.Text("ReplaceChar", "*");
    wkl_texts.m_debug_mode = wkl_read.Text("DebugMode", "OFF");
}

const char* On_off_word(int lk_sw) {
    return lk_sw == 1 ? "ON" : "OFF";
}

}  // namespace

bool Is_ini_key(std::string_view lk_key) {
    return Find_key(lk_key) != nullptr;
}

std::string List_ini_keys() {
    std::string wkl_list;
    for (const Ini_key& wkl_key : kKeys) {
        if (!wkl_list.empty()) wkl_list += ", ";
        wkl_list += wkl_key.m_key;
    }
    return wkl_list;
}

void Read_ini_file(Main_settings& lk_settings) {
    Ini_file wkl_ini;
    // A file that cannot be read gives the start-up values, as a missing one does.
    wkl_ini.Load(kName_file_ini);
    Read_keys(lk_settings, wkl_ini);
}

int Read_ini_file(Main_settings& lk_settings, const Ini_file& lk_ini,
                  const std::vector<Ini_override>& lk_overrides, std::string& lk_error_utf8) {
    Ini_file wkl_ini = lk_ini;
    for (const Ini_override& wkl_override : lk_overrides) {
        const Ini_key* wkl_key = Find_key(wkl_override.m_key);
        if (wkl_key == nullptr) {
            lk_error_utf8 = "unknown settings key \"" + Cp932_to_utf8(wkl_override.m_key) +
                            "\"; the keys are: " + List_ini_keys();
            return 1;
        }
        if (!wkl_ini.Set(wkl_key->m_section, wkl_key->m_key, wkl_override.m_value)) {
            lk_error_utf8 = std::string("the value given for ") + wkl_key->m_key + " holds a line break";
            return 1;
        }
    }
    Read_keys(lk_settings, wkl_ini);
    return 2;
}

void Write_ini_file(const Main_settings& lk_settings) {
    const Settings_texts& wkl_texts = lk_settings.m_texts;
    const std::int64_t wkl_no_group =
        lk_settings.m_no_group_kugiri + 10LL * lk_settings.m_no_group_kanji +
        100LL * lk_settings.m_no_group_hiragana + 1000LL * lk_settings.m_no_group_katakana +
        10000LL * lk_settings.m_no_group_eiji + 100000LL * lk_settings.m_no_group_suji;
    const int wkl_code = lk_settings.m_sw_sjis_uni_in;
    const int wkl_use = lk_settings.m_sw_use_dictionary;

    const struct {
        const char* m_section;
        const char* m_key;
        std::string m_value;
        std::string m_error;
    } wkl_writes[] = {
        {kSection_suji, "LimitTCHAR", std::to_string(lk_settings.m_limit_Table_Link_1_Word),
         "INI file write error : LimitTCHAR"},
        {kSection_suji, "LimitLink", std::to_string(lk_settings.m_limit_Table_Link_2_Word),
         "INI file write error : LimitLink"},
        {kSection_suji, "LimitLinkKugrikan",
         std::to_string(lk_settings.m_limit_Table_Link_2_Word_Kugirimojikan),
         "INI file write error : LimitLinkKugrikan"},
        {kSection_suji, "LimitBind", std::to_string(lk_settings.m_limit_bind),
         "INI file write error : LimitBind"},
        {kSection_suji, "LimitLengthBind", std::to_string(lk_settings.m_limit_length_bind),
         "INI file write error : LimitLengthBind"},
        {kSection_suji, "NoGroupBind", std::to_string(wkl_no_group), "INI file write error : NoGroupBind"},
        {kSection_suji, "LimitUpperYure", std::to_string(lk_settings.m_limit_upper_yure),
         "INI file write error : LimitUpperYure"},
        {kSection_suji, "LimitLowerYureObject", std::to_string(lk_settings.m_limit_lower_yure_object),
         "INI file write error : LimitLowerYureObject"},
        {kSection_suji, "LimitDisplayStringKugiri", std::to_string(lk_settings.m_limit_display_string_kugiri),
         "INI file write error : limit_display_string_kugiri"},
        {kSection_name, "UseDictionary",
         wkl_use == 1   ? "USE_DIC_IN_OUT"
         : wkl_use == 3 ? "NOT_USE_DIC"
         : wkl_use == 2 ? "USE_DIC_OUT"
                        : "USE_INIT",
         "INI file write error : UseDictionary"},
        {kSection_name, "DataInput", wkl_texts.m_name_file_input, "INI file write error : DataInput"},
        {kSection_name, "CodeCharIn",
         wkl_code == 1   ? "SJIS"
         : wkl_code == 3 ? "UTF8"
         : wkl_code == 2 ? "UTF16"
                         : "INIT",
         "INI file write error : CodeCharIn"},
        {kSection_name, "KindOut", lk_settings.m_sw_out_kind == 1 ? "CURRENT" : "ACCUM",
         "INI file write error : KindOut"},
        {kSection_name, "FileWordKugiri", wkl_texts.m_name_file_kugiri,
         "INI file write error : FileWordKugiri 　File name "_sj},
        {kSection_name, "FileWordHiragana", wkl_texts.m_name_file_hiragana,
         "INI file write error : FileWordHiragana 　File name "_sj},
        {kSection_name, "FileWordKatakana", wkl_texts.m_name_file_katakana,
         "INI file write error : FileWordKatakana 　File name "_sj},
        {kSection_name, "FileWordEiji", wkl_texts.m_name_file_eiji,
         "INI file write error : FileWordEiji 　File name "_sj},
        {kSection_name, "FileWordSuji", wkl_texts.m_name_file_suji,
         "INI file write error : FileWordSuji 　File name "_sj},
        {kSection_name, "FileInhibitTop", wkl_texts.m_name_file_inhibit,
         "INI file write error : m_name_file_inhibit 　File name "_sj},
        {kSection_name, "FileDataErrCom", wkl_texts.m_file_data_err_com,
         "INI file write error : m_file_data_err_com 　File name "_sj},
        {kSection_name, "FileDataErrUniq", wkl_texts.m_file_data_err_uniq,
         "INI file write error : m_file_data_err_uniq 　File name "_sj},
        {kSection_name, "FullDisplay", lk_settings.m_sw_full_print == 1 ? "FULL" : "REDUCE",
         "INI file write error : FullDisplay 　 "_sj},
        {kSection_name, "InhibitSW", On_off_word(lk_settings.m_sw_inhibit),
         "INI file write error : Inhibit SW 　 "_sj},
        {kSection_name, "OmitNLSW", On_off_word(lk_settings.m_sw_omit_NL),
         "INI file write error : omit_NL SW 　 "_sj},
        {kSection_name, "KugiriStringSW", On_off_word(lk_settings.m_sw_kugiri_string),
         "INI file write error : m_sw_kugiri_string SW 　 "_sj},
        {kSection_name, "ErrComSW", On_off_word(lk_settings.m_sw_err_com),
         "INI file write error : ErrCom SW 　 "_sj},
        {kSection_name, "ErrUniqSW", On_off_word(lk_settings.m_sw_err_uniq),
         "INI file write error : ErrUniq SW 　 "_sj},
        {kSection_name, "SuffixSelect", wkl_texts.m_suffix_select,
         "INI file write error : SuffixSelect 　 "_sj},
        {kSection_name, "FileOutputExcel", wkl_texts.m_file_excel_out,
         "INI file write error : file_excel_out 　 "_sj},
        {kSection_name, "FileDictionary", wkl_texts.m_name_dictionary,
         "INI file write error : FileDictionary"},
    };

    const auto wkl_fail = [](const std::string& lk_error) {
        Report_end(Form_message(Report_site("CTavrikDlg::Write_ini_file"), lk_error), Show_log::kYes);
    };
    // The keys are set in memory and the file is replaced once. When the file cannot be read or written,
    // nothing reached it, so the refused write is the first one.
    Ini_file wkl_ini;
    if (!wkl_ini.Load(kName_file_ini)) wkl_fail(wkl_writes[0].m_error);
    for (const auto& wkl_write : wkl_writes) {
        if (!wkl_ini.Set(wkl_write.m_section, wkl_write.m_key, wkl_write.m_value))
            wkl_fail(wkl_write.m_error);
    }
    if (!wkl_ini.Save(kName_file_ini)) wkl_fail(wkl_writes[0].m_error);
}

void Check_coded_settings(const Main_settings& lk_settings) {
    const Report_site wkl_site("CTavrikDlg::OnInitDialog");
    // The value as the pointer-sized field of the report shows it.
    const auto wkl_shown = [](int lk_value) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(lk_value));
    };
    const int wkl_code = lk_settings.m_sw_sjis_uni_in;
    if (wkl_code != 1 && wkl_code != 2 && wkl_code != 3) {
        Report_end(Form_named_pointer(wkl_site, "  m_sw_sjis_uni_in error　 "_sj, "m_sw_sjis_uni_in",
                                      wkl_shown(wkl_code)));
    }
    if (lk_settings.m_sw_out_kind != 1 && lk_settings.m_sw_out_kind != 2) {
        Report_end(Form_named_pointer(wkl_site, "  m_sw_out_kind error　 "_sj, "m_sw_out_kind",
                                      wkl_shown(lk_settings.m_sw_out_kind)));
    }
    const int wkl_use = lk_settings.m_sw_use_dictionary;
    if (wkl_use != 1 && wkl_use != 2 && wkl_use != 3) {
        Report_end(Form_named_pointer(wkl_site, "  m_sw_use_dictionary error　 "_sj, "m_sw_use_dictionary",
                                      wkl_shown(wkl_use)));
    }
}

}  // namespace tavrik
