// Every outside program Tavrik starts (text viewer, workbooks, document conversion) is reached through
// one command text handed to the Launcher, exactly as the program words it ("START notepad Log101.txt").
// No implementation ever passes a text through a shell: a name is always one argument.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace tavrik {

// What a command text asks for.
struct Parsed_command {
    enum Kind {
        kConvert_word,   // "作成TextFromWord.docm": convert the document named in NameFile.txt, wait
        kConvert_excel,  // "作成TextFromExcel.xlsm": the same for a workbook, one text per sheet
        kOpen_viewer,    // "START notepad X", "start notepad.exe X": show the text file X
        kOpen_document,  // "START X", "start X": open X (a workbook, a document, a manual) in its program
    };
    Kind m_kind;
    std::string m_target;  // code page 932 name; empty for the conversions
};

// Splits a command text into its kind and target.
Parsed_command Parse_command(const std::string& command);

class Launcher {
public:
    // Converts the document named in NameFile.txt; answers false when it could not (the converter has told
    // the user why).
    using Converter = std::function<bool(Parsed_command::Kind)>;
    // Does the job of a workbook that is not in the current folder: answers the file (code page 932) to
    // open or name in its place, or empty when there is nothing to show.
    using Stand_in = std::function<std::string(const std::string& workbook)>;

    virtual ~Launcher() = default;
    // Issues one command (code page 932 text). Conversions return when done; every other command returns
    // at once and its result is never looked at.
    virtual void Run_command(const std::string& command) = 0;
    // The built-in document converter that stands in for the conversion workbooks.
    void Set_converter(Converter converter) { m_converter = std::move(converter); }
    void Set_stand_in(Stand_in stand_in) { m_stand_in = std::move(stand_in); }
    // Conversions asked for that gave no text: a failed conversion, or no converter at all.
    int Cnt_conversion_failed() const { return m_cnt_conversion_failed; }

protected:
    void Run_converter(Parsed_command::Kind kind) {
        if (!m_converter || !m_converter(kind)) Add_conversion_failed();
    }
    void Add_conversion_failed() { ++m_cnt_conversion_failed; }
    // The file to show for target: the workbook itself when it lies in the current folder, else what the
    // stand-in made, else empty.
    std::string File_to_show(const std::string& target);

private:
    Converter m_converter;
    Stand_in m_stand_in;
    int m_cnt_conversion_failed = 0;
};

// Tests: keeps every command text in order and runs nothing.
class Recording_launcher final : public Launcher {
public:
    void Run_command(const std::string& command) override { m_commands.push_back(command); }
    std::vector<std::string> m_commands;
};

// The desktop: viewers and documents open with xdg-open, started detached; a workbook opens only when it
// lies in the current folder; conversions run the converter and wait for it.
class Desktop_launcher final : public Launcher {
public:
    // Starts a program with its arguments (UTF-8) detached; tests record the starts instead.
    using Starter = std::function<bool(const std::string& program, const std::vector<std::string>& args)>;

    Desktop_launcher();  // starts with Start_detached
    explicit Desktop_launcher(Starter starter) : m_start(std::move(starter)) {}
    void Run_command(const std::string& command) override;

private:
    Starter m_start;
};

// The command line: conversions run; instead of opening anything it writes "not opened: X" (UTF-8) to
// the given stream, so the user knows what the desktop would have shown; a file a stand-in made in a
// missing workbook's place is named as "written: X".
class Headless_launcher final : public Launcher {
public:
    explicit Headless_launcher(std::ostream& out) : m_out(out) {}
    void Run_command(const std::string& command) override;

private:
    std::ostream& m_out;
};

// Starts program with args (UTF-8) detached, without a shell; answers false when it could not be started.
bool Start_detached(const std::string& program, const std::vector<std::string>& args);

}  // namespace tavrik
