// Writes blocks to an open file on a thread of its own while the caller fills the next block. A
// dictionary is gigabytes of small integers: encoding them and handing them to the system (copying into
// the page cache) then share two cores instead of taking turns on one. After each block the system is
// asked to start writing it to disk, so a final fsync waits for the last blocks only.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>

namespace tavrik {

class Background_writer {
public:
    // Blocks of lk_block_size bytes go to lk_fd, which stays the caller's and open until this is gone.
    Background_writer(int lk_fd, std::size_t lk_block_size);
    Background_writer(const Background_writer&) = delete;
    Background_writer& operator=(const Background_writer&) = delete;
    // Waits for the block being written.
    ~Background_writer();

    // Takes the first lk_size bytes of lk_block to write and gives lk_block a block to fill next (one
    // already written). False, with the reason in Error(), when a block handed over before could not be
    // written; nothing is taken then.
    bool Hand_over(std::unique_ptr<unsigned char[]>& lk_block, std::size_t lk_size);
    // Waits until every block handed over is written; false as for Hand_over.
    bool Wait();
    // errno of the failed write, or 0.
    int Error() const;

private:
    void Work();

    const int m_fd;
    mutable std::mutex m_mutex;
    std::condition_variable m_cv_job;   // a block is waiting, or the thread is to stop
    std::condition_variable m_cv_done;  // the block waiting was written
    std::unique_ptr<unsigned char[]> m_spare;
    std::unique_ptr<unsigned char[]> m_job;  // the block being written, or none
    std::size_t m_job_size = 0;
    long long m_offset = 0;  // bytes written before the job, for the disk hint
    int m_errno = 0;
    bool m_sw_stop = false;
    std::thread m_thread;  // last: starts once everything above is ready
};

}  // namespace tavrik
