// The settings file ini.ini in the current folder: read once when the program starts, written once at its
// end. Sections SujiSection (numbers) and NameSection (texts and value words).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/settings.h"
#include "platform/ini_file.h"

namespace tavrik {

inline constexpr const char* kName_file_ini = "ini.ini";

// A value given for one key of the settings file for this session only (the command's --set KEY=VALUE);
// texts are code page 932.
struct Ini_override {
    std::string m_key;
    std::string m_value;
};

// Whether the settings file has a key of this name (ASCII case does not matter, as in the file).
bool Is_ini_key(std::string_view lk_key);
// The keys of the settings file in reading order, joined by ", ", for messages.
std::string List_ini_keys();

// The line the command line adds to a message about a number out of range: the key, its range, the value
// and the nearest value allowed, to try. UTF-8.
std::string Range_note(std::string_view lk_key, int lk_value, int lk_min, int lk_max);
// The line naming what ini.ini (or --set) gave for lk_key when it could not be taken (a name of nothing
// that exists, a word none of the key's words, which it lists); empty when the value was taken. UTF-8.
std::string Not_taken_note(const Main_settings& lk_settings, std::string_view lk_key);

// Fills lk_settings from ./ini.ini: a missing file or key gives the start-up value. A value out of range
// is the error report that ends the program.
void Read_ini_file(Main_settings& lk_settings);

// The same from lk_ini after lk_overrides have been set into a copy of it, so an override is read by the
// same rules as the file. Answers 1 with a message (UTF-8) in lk_error_utf8, reading nothing, when an
// override names an unknown key or holds a line break; else 2.
int Read_ini_file(Main_settings& lk_settings, const Ini_file& lk_ini,
                  const std::vector<Ini_override>& lk_overrides, std::string& lk_error_utf8);

// Writes the written keys of lk_settings into ./ini.ini, keeping everything else the file holds. A write
// that fails leaves the old file as it was and ends the program with the error report (after
// "START notepad Log101.txt").
void Write_ini_file(const Main_settings& lk_settings);

// The checks the main screen makes when it opens: an input code or dictionary use that no value word
// gave is the error report that ends the program (the command line then names the word and the words
// allowed).
void Check_coded_settings(const Main_settings& lk_settings);

}  // namespace tavrik
