#include "platform/launcher.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/code_page.h"
#include "platform/file_system.h"

namespace tavrik {
namespace {

bool Ends_with_ignoring_case(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    const std::string_view tail = text.substr(text.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        char c = tail[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

// The macro workbooks do not come with Tavrik on Linux; one is opened only when the user put it there.
bool Is_workbook(std::string_view target) {
    return Ends_with_ignoring_case(target, ".xlsm") || Ends_with_ignoring_case(target, ".xlsx") ||
           Ends_with_ignoring_case(target, ".docm");
}

// The UTF-8 argument for a viewer; a name starting with "-" must not read as an option.
std::string Viewer_argument(const std::string& target) {
    std::string argument = Cp932_to_utf8(target);
    if (argument.front() == '-') argument.insert(0, "./");
    return argument;
}

bool Is_executable_file(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The PATH search of execvp, done before fork so the child only has to call execve.
std::optional<std::string> Find_program(const std::string& program) {
    if (program.empty()) return std::nullopt;
    if (program.find('/') != std::string::npos) return program;
    const char* path = std::getenv("PATH");
    const std::string_view folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (true) {
        const std::size_t colon = folders.find(':', start);
        const std::string_view folder = folders.substr(start, colon - start);
        const std::string candidate =
            (folder.empty() ? std::string(".") : std::string(folder)) + "/" + program;
        if (Is_executable_file(candidate)) return candidate;
        if (colon == std::string_view::npos) return std::nullopt;
        start = colon + 1;
    }
}

}  // namespace

Parsed_command Parse_command(const std::string& command) {
    static const std::string word = "作成TextFromWord.docm"_sj;
    static const std::string excel = "作成TextFromExcel.xlsm"_sj;
    if (command == word) return {Parsed_command::kConvert_word, {}};
    if (command == excel) return {Parsed_command::kConvert_excel, {}};

    const std::string_view text = command;
    if (!text.starts_with("START ") && !text.starts_with("start "))
        return {Parsed_command::kOpen_document, command};
    const std::string_view rest = text.substr(6);
    for (const std::string_view viewer : {"notepad.exe ", "notepad "}) {
        if (rest.starts_with(viewer))
            return {Parsed_command::kOpen_viewer, std::string(rest.substr(viewer.size()))};
    }
    return {Parsed_command::kOpen_document, std::string(rest)};
}

std::string Launcher::File_to_show(const std::string& target) {
    std::error_code ignored;
    if (std::filesystem::is_regular_file(Native_path(target), ignored)) return target;
    return m_stand_in ? m_stand_in(target) : std::string();
}

Desktop_launcher::Desktop_launcher() : m_start(Start_detached) {}

void Desktop_launcher::Run_command(const std::string& command) {
    const Parsed_command parsed = Parse_command(command);
    if (parsed.m_kind == Parsed_command::kConvert_word || parsed.m_kind == Parsed_command::kConvert_excel) {
        Run_converter(parsed.m_kind);
        return;
    }
    if (parsed.m_target.empty()) return;
    std::string file = parsed.m_target;
    if (Is_workbook(parsed.m_target)) {
        file = File_to_show(parsed.m_target);
        if (file.empty()) return;
    }
    m_start("xdg-open", {Viewer_argument(file)});  // its result is never looked at
}

void Headless_launcher::Run_command(const std::string& command) {
    const Parsed_command parsed = Parse_command(command);
    if (parsed.m_kind == Parsed_command::kConvert_word || parsed.m_kind == Parsed_command::kConvert_excel) {
        Run_converter(parsed.m_kind);
        return;
    }
    if (Is_workbook(parsed.m_target)) {
        const std::string file = File_to_show(parsed.m_target);
        if (!file.empty() && file != parsed.m_target) {
            m_out << "written: " << Cp932_to_utf8(file) << "\n" << std::flush;
            return;
        }
    }
    // Flushed at once: an error report may end the process right after this command.
    m_out << "not opened: " << Cp932_to_utf8(parsed.m_target) << "\n" << std::flush;
}

bool Start_detached(const std::string& program, const std::vector<std::string>& args) {
    const std::optional<std::string> path = Find_program(program);
    if (!path) return false;

    // Everything the child needs is made here: after fork in a threaded process only async-signal-safe
    // calls are allowed.
    std::vector<std::string> texts;
    texts.push_back(program);
    texts.insert(texts.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);

    // The grandchild writes errno here when execve fails; a successful execve closes the pipe.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return false;
    // The started program must not hold our terminal input or the pipes our output goes to.
    const int null_fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);

    const pid_t child = ::fork();
    if (child == 0) {
        // Double fork: the middle process ends at once, so the program is never our child nor a zombie.
        const pid_t grandchild = ::fork();
        if (grandchild != 0) ::_exit(grandchild < 0 ? 1 : 0);
        ::setsid();
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::signal(SIGPIPE, SIG_DFL);
        if (null_fd >= 0) {
            ::dup2(null_fd, STDIN_FILENO);
            ::dup2(null_fd, STDOUT_FILENO);
            ::dup2(null_fd, STDERR_FILENO);
        }
        ::execve(path->c_str(), argv.data(), environ);
        const int error = errno;
        [[maybe_unused]] const ssize_t written = ::write(report[1], &error, sizeof error);
        ::_exit(127);
    }

    ::close(report[1]);
    if (null_fd >= 0) ::close(null_fd);
    if (child < 0) {
        ::close(report[0]);
        return false;
    }
    int status = 0;
    pid_t waited;
    do {
        waited = ::waitpid(child, &status, 0);
    } while (waited < 0 && errno == EINTR);
    // ECHILD means SIGCHLD is ignored and the system reaped the middle process for us.
    const bool forked = waited < 0 ? errno == ECHILD : WIFEXITED(status) && WEXITSTATUS(status) == 0;

    int exec_error = 0;
    ssize_t got;
    do {
        got = ::read(report[0], &exec_error, sizeof exec_error);
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    return forked && got == 0;
}

}  // namespace tavrik
