/*
 * Holds an exclusive, non-blocking flock on a lock file in the current folder for the object's
 * lifetime. The constructor leaves either an open descriptor or a reason, and the destructor
 * releases the lock by closing.
 */
#include "platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace tavrik {

Folder_lock::Folder_lock() {
    std::error_code wkl_error;
    const std::string wkl_folder = std::filesystem::current_path(wkl_error).string();
    // The relative name puts the file in the current folder, and O_CREAT lets the first run create
    // it.
    m_fd = ::open(kName_file, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (m_fd < 0) {
        m_reason = "cannot open the lock file " + wkl_folder + "/" + kName_file + ": " + std::strerror(errno);
        return;
    }
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is saved before close, which may overwrite it.
        const int wkl_errno = errno;
        ::close(m_fd);
        m_fd = -1;
        // EWOULDBLOCK means another descriptor already holds the lock.
        m_reason = wkl_errno == EWOULDBLOCK
                       ? "another run is working in " + wkl_folder + "; wait until it has ended, then start again"
                       : "cannot lock " + wkl_folder + "/" + kName_file + ": " + std::strerror(wkl_errno);
    }
}

Folder_lock::~Folder_lock() {
    // Closing gives the lock back; the file stays for the next run.
    if (m_fd >= 0) ::close(m_fd);
}

}  // namespace tavrik
