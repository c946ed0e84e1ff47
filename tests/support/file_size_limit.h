// Makes the system refuse writes past a file size, so a test can see what a full disk does.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace tavrik::testing {

// From here on the process cannot make a file larger than lk_bytes: write fails (no signal). Call it only
// in a child process (a death test), since it holds for the rest of the process.
inline void Limit_file_size(rlim_t lk_bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit;
    limit.rlim_cur = limit.rlim_max = lk_bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace tavrik::testing
