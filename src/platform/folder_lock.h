// One run at a time in a working folder. Two runs writing the same lists, logs and next dictionary would
// each report success while the later rename threw the other's counts away.
#pragma once

#include <string>

namespace tavrik {

class Folder_lock {
public:
    // Takes the exclusive lock of the current folder (flock on its lock file) without waiting. The lock
    // file is never followed through a symbolic link.
    Folder_lock();
    ~Folder_lock();
    Folder_lock(const Folder_lock&) = delete;
    Folder_lock& operator=(const Folder_lock&) = delete;

    // Whether this object holds the lock; else Reason tells why not (UTF-8).
    bool Is_held() const { return m_fd >= 0; }
    const std::string& Reason() const { return m_reason; }

    static constexpr const char* kName_file = ".tavrik.lock";

private:
    int m_fd = -1;
    std::string m_reason;
};

}  // namespace tavrik
