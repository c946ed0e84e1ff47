#include "platform/background_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace tavrik {

Background_writer::Background_writer(int lk_fd, std::size_t lk_block_size)
    : m_fd(lk_fd), m_spare(new unsigned char[lk_block_size]), m_thread([this] { Work(); }) {}

Background_writer::~Background_writer() {
    {
        std::lock_guard<std::mutex> wkl_lock(m_mutex);
        m_sw_stop = true;
    }
    m_cv_job.notify_one();
    m_thread.join();
}

bool Background_writer::Hand_over(std::unique_ptr<unsigned char[]>& lk_block, std::size_t lk_size) {
    std::unique_lock<std::mutex> wkl_lock(m_mutex);
    m_cv_done.wait(wkl_lock, [this] { return m_job == nullptr; });
    if (m_errno != 0) return false;
    m_job = std::move(lk_block);
    m_job_size = lk_size;
    lk_block = std::move(m_spare);
    wkl_lock.unlock();
    m_cv_job.notify_one();
    return true;
}

bool Background_writer::Wait() {
    std::unique_lock<std::mutex> wkl_lock(m_mutex);
    m_cv_done.wait(wkl_lock, [this] { return m_job == nullptr; });
    return m_errno == 0;
}

int Background_writer::Error() const {
    std::lock_guard<std::mutex> wkl_lock(m_mutex);
    return m_errno;
}

void Background_writer::Work() {
    std::unique_lock<std::mutex> wkl_lock(m_mutex);
    while (true) {
        m_cv_job.wait(wkl_lock, [this] { return m_job != nullptr || m_sw_stop; });
        if (m_job == nullptr) return;
        const unsigned char* const wkl_p_data = m_job.get();
        const std::size_t wkl_size = m_job_size;
        wkl_lock.unlock();
        int wkl_errno = 0;
        std::size_t wkl_done = 0;
        while (wkl_done < wkl_size) {
            const ssize_t wkl_written = ::write(m_fd, wkl_p_data + wkl_done, wkl_size - wkl_done);
            if (wkl_written < 0) {
                if (errno == EINTR) continue;
                wkl_errno = errno;
                break;
            }
            wkl_done += static_cast<std::size_t>(wkl_written);
        }
#ifdef SYNC_FILE_RANGE_WRITE
        // Only a hint: the disk starts on these bytes now instead of at the final fsync.
        if (wkl_errno == 0)
            ::sync_file_range(m_fd, m_offset, static_cast<off_t>(wkl_size), SYNC_FILE_RANGE_WRITE);
#endif
        wkl_lock.lock();
        m_offset += static_cast<long long>(wkl_size);
        if (wkl_errno != 0 && m_errno == 0) m_errno = wkl_errno;
        m_spare = std::move(m_job);
        m_cv_done.notify_all();
    }
}

}  // namespace tavrik
