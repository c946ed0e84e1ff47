#include "platform/background_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>

namespace tavrik {
namespace {

// Direct output wants the place in the file, the size and the memory of a write aligned to the device's
// blocks; a page is a multiple of every block size in use.
constexpr std::size_t kAlign_direct = 4096;

bool Is_aligned(std::size_t lk_value) {
    return lk_value % kAlign_direct == 0;
}

}  // namespace

Output_block Make_output_block(std::size_t lk_size) {
    const std::size_t wkl_bytes = (lk_size + kAlign_direct - 1) / kAlign_direct * kAlign_direct;
    void* wkl_p = std::aligned_alloc(kAlign_direct, wkl_bytes == 0 ? kAlign_direct : wkl_bytes);
    if (wkl_p == nullptr) throw std::bad_alloc();
    return Output_block(static_cast<unsigned char*>(wkl_p));
}

Background_writer::Background_writer(int lk_fd, std::size_t lk_block_size)
    : m_fd(lk_fd), m_spare(Make_output_block(lk_block_size)) {
#ifdef O_DIRECT
    // Only where the file starts at a block boundary; a file system without direct output refuses it.
    const off_t wkl_position = ::lseek(m_fd, 0, SEEK_CUR);
    const int wkl_flags = ::fcntl(m_fd, F_GETFL);
    m_sw_direct = wkl_position >= 0 && Is_aligned(static_cast<std::size_t>(wkl_position)) && wkl_flags >= 0 &&
                  ::fcntl(m_fd, F_SETFL, wkl_flags | O_DIRECT) == 0;
    m_offset = wkl_position > 0 ? wkl_position : 0;
#endif
    m_thread = std::thread([this] { Work(); });
}

Background_writer::~Background_writer() {
    {
        std::lock_guard<std::mutex> wkl_lock(m_mutex);
        m_sw_stop = true;
    }
    m_cv_job.notify_one();
    m_thread.join();
    // The file is the caller's again, as it was given.
    if (m_sw_direct) End_direct();
}

bool Background_writer::Hand_over(Output_block& lk_block, std::size_t lk_size) {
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
        // A block that does not fit the device ends direct output: later blocks no longer start at one
        // of its boundaries.
        if (m_sw_direct &&
            (!Is_aligned(wkl_size) || !Is_aligned(reinterpret_cast<std::uintptr_t>(wkl_p_data))))
            End_direct();
        int wkl_errno = Write_all(wkl_p_data, wkl_size);
        // A device may refuse direct output after all: the block goes again, through the page cache.
        if (wkl_errno == EINVAL && m_sw_direct) {
            End_direct();
            if (::lseek(m_fd, m_offset, SEEK_SET) == m_offset) wkl_errno = Write_all(wkl_p_data, wkl_size);
        }
#ifdef SYNC_FILE_RANGE_WRITE
        // Only a hint: the disk starts on these bytes now instead of at the final fsync.
        if (wkl_errno == 0 && !m_sw_direct)
            ::sync_file_range(m_fd, m_offset, static_cast<off_t>(wkl_size), SYNC_FILE_RANGE_WRITE);
#endif
        wkl_lock.lock();
        m_offset += static_cast<long long>(wkl_size);
        if (wkl_errno != 0 && m_errno == 0) m_errno = wkl_errno;
        m_spare = std::move(m_job);
        m_cv_done.notify_all();
    }
}

int Background_writer::Write_all(const unsigned char* lk_p_data, std::size_t lk_size) {
    std::size_t wkl_done = 0;
    while (wkl_done < lk_size) {
        const ssize_t wkl_written = ::write(m_fd, lk_p_data + wkl_done, lk_size - wkl_done);
        if (wkl_written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        wkl_done += static_cast<std::size_t>(wkl_written);
        // A short direct write leaves the rest unaligned.
        if (wkl_done < lk_size && m_sw_direct) End_direct();
    }
    return 0;
}

void Background_writer::End_direct() {
#ifdef O_DIRECT
    const int wkl_flags = ::fcntl(m_fd, F_GETFL);
    if (wkl_flags >= 0) ::fcntl(m_fd, F_SETFL, wkl_flags & ~O_DIRECT);
#endif
    m_sw_direct = false;
}

Block_output::Block_output(std::size_t lk_block_size) : m_block_size(lk_block_size) {}

void Block_output::Start(int lk_fd) {
    Stop();
    // The block is taken with the first output: the owners of one are made for input files too.
    if (m_block == nullptr) m_block = Make_output_block(m_block_size);
    m_fd = lk_fd;
    m_end = 0;
}

int Block_output::Write(const void* lk_data, std::size_t lk_count) {
    const auto* wkl_p = static_cast<const unsigned char*>(lk_data);
    while (lk_count > 0) {
        if (m_end == m_block_size) {
            if (const int wkl_errno = Hand_over(); wkl_errno != 0) return wkl_errno;
        }
        const std::size_t wkl_take = std::min(lk_count, m_block_size - m_end);
        std::memcpy(m_block.get() + m_end, wkl_p, wkl_take);
        m_end += wkl_take;
        wkl_p += wkl_take;
        lk_count -= wkl_take;
    }
    return 0;
}

int Block_output::Hand_over() {
    if (m_p_writer == nullptr) m_p_writer = std::make_unique<Background_writer>(m_fd, m_block_size);
    if (!m_p_writer->Hand_over(m_block, m_end)) return m_p_writer->Error();
    m_end = 0;
    return 0;
}

int Block_output::Flush() {
    if (m_p_writer != nullptr) {
        if (m_end > 0) {
            if (const int wkl_errno = Hand_over(); wkl_errno != 0) return wkl_errno;
        }
        return m_p_writer->Wait() ? 0 : m_p_writer->Error();
    }
    std::size_t wkl_done = 0;
    while (wkl_done < m_end) {
        const ssize_t wkl_written = ::write(m_fd, m_block.get() + wkl_done, m_end - wkl_done);
        if (wkl_written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        wkl_done += static_cast<std::size_t>(wkl_written);
    }
    m_end = 0;
    return 0;
}

void Block_output::Stop() {
    m_p_writer.reset();
    m_end = 0;
}

}  // namespace tavrik
