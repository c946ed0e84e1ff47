// The tavrik binary run as a user runs it, in a folder of its own, and the files it leaves there.
#pragma once

#include <fcntl.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace tavrik::testing {

namespace fs = std::filesystem;

struct Process_result {
    int m_code = -1;
    std::string m_out;
    std::string m_err;
};

inline std::string Read_file(const fs::path& lk_path) {
    std::ifstream wkl_in(lk_path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(wkl_in), {});
}

// Runs the tavrik binary in lk_folder with no terminal on stdin. A file-size limit holds for every file the
// run writes (its stdout and stderr too), as a nearly full disk would; the binary meets the size signal
// as it would from a shell.
inline Process_result Run_tavrik(const fs::path& lk_folder, std::vector<std::string> lk_args,
                                 rlim_t lk_limit_file_size = RLIM_INFINITY) {
    const fs::path wkl_out = lk_folder / ".tavrik-test-out";
    const fs::path wkl_err = lk_folder / ".tavrik-test-err";
    lk_args.insert(lk_args.begin(), TAVRIK_BIN);
    std::vector<char*> wkl_argv;
    for (std::string& wkl_arg : lk_args) wkl_argv.push_back(wkl_arg.data());
    wkl_argv.push_back(nullptr);
    const pid_t wkl_pid = fork();
    if (wkl_pid == 0) {
        if (chdir(lk_folder.c_str()) != 0) _exit(126);
        std::signal(SIGXFSZ, SIG_DFL);
        if (lk_limit_file_size != RLIM_INFINITY) {
            const rlimit wkl_limit{lk_limit_file_size, lk_limit_file_size};
            setrlimit(RLIMIT_FSIZE, &wkl_limit);
        }
        const int wkl_in = open("/dev/null", O_RDONLY);
        const int wkl_fd_out = open(wkl_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int wkl_fd_err = open(wkl_err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(wkl_in, 0);
        dup2(wkl_fd_out, 1);
        dup2(wkl_fd_err, 2);
        execv(wkl_argv[0], wkl_argv.data());
        _exit(127);
    }
    int wkl_status = 0;
    waitpid(wkl_pid, &wkl_status, 0);
    Process_result wkl_result;
    // A run killed by a signal gives minus the signal's number.
    wkl_result.m_code = WIFEXITED(wkl_status) ? WEXITSTATUS(wkl_status) : -WTERMSIG(wkl_status);
    wkl_result.m_out = Read_file(wkl_out);
    wkl_result.m_err = Read_file(wkl_err);
    fs::remove(wkl_out);
    fs::remove(wkl_err);
    return wkl_result;
}

// Runs the tavrik binary in lk_folder on a terminal of its own, so that it asks its questions as it asks a
// user; each is answered with the line lk_answer gives for what the terminal showed since the previous
// answer. Everything shown, the typed answers echoed, is in m_out.
inline Process_result Run_tavrik_on_terminal(
    const fs::path& lk_folder, std::vector<std::string> lk_args,
    const std::function<std::string(const std::string&)>& lk_answer) {
    lk_args.insert(lk_args.begin(), TAVRIK_BIN);
    std::vector<char*> wkl_argv;
    for (std::string& wkl_arg : lk_args) wkl_argv.push_back(wkl_arg.data());
    wkl_argv.push_back(nullptr);
    int wkl_terminal = -1;
    const pid_t wkl_pid = forkpty(&wkl_terminal, nullptr, nullptr, nullptr);
    if (wkl_pid == 0) {
        if (chdir(lk_folder.c_str()) != 0) _exit(126);
        execv(wkl_argv[0], wkl_argv.data());
        _exit(127);
    }
    Process_result wkl_result;
    if (wkl_pid < 0) return wkl_result;
    std::size_t wkl_answered = 0;  // where the text since the last answer starts
    char wkl_block[4096];
    for (;;) {
        const ssize_t wkl_got = read(wkl_terminal, wkl_block, sizeof wkl_block);
        if (wkl_got <= 0) break;  // the program has ended: the terminal is gone
        wkl_result.m_out.append(wkl_block, static_cast<std::size_t>(wkl_got));
        // A prompt ends in "] " and waits for a line.
        const std::string wkl_shown = wkl_result.m_out.substr(wkl_answered);
        if (wkl_shown.find("? [") == std::string::npos || !wkl_shown.ends_with("] ")) continue;
        const std::string wkl_line = lk_answer(wkl_shown) + "\n";
        if (write(wkl_terminal, wkl_line.data(), wkl_line.size()) < 0) break;
        wkl_answered = wkl_result.m_out.size();
    }
    close(wkl_terminal);
    int wkl_status = 0;
    waitpid(wkl_pid, &wkl_status, 0);
    wkl_result.m_code = WIFEXITED(wkl_status) ? WEXITSTATUS(wkl_status) : -1;
    return wkl_result;
}

// Every file of lk_folder whose name starts with lk_prefix, with its bytes.
inline std::map<std::string, std::string> Files_starting(const fs::path& lk_folder,
                                                         const std::string& lk_prefix) {
    std::map<std::string, std::string> wkl_files;
    for (const fs::directory_entry& wkl_entry : fs::directory_iterator(lk_folder)) {
        const std::string wkl_name = wkl_entry.path().filename().string();
        if (wkl_name.starts_with(lk_prefix)) wkl_files[wkl_name] = Read_file(wkl_entry.path());
    }
    return wkl_files;
}

inline void Copy_samples(const fs::path& lk_to) {
    for (const fs::directory_entry& wkl_entry :
         fs::directory_iterator(fs::path(TAVRIK_SOURCE_DIR) / "samples")) {
        if (wkl_entry.is_regular_file() && wkl_entry.path().extension() == ".txt") {
            fs::copy_file(wkl_entry.path(), lk_to / wkl_entry.path().filename());
        }
    }
}

}  // namespace tavrik::testing
