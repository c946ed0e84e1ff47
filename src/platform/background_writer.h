// Writes blocks to an open file on a thread of its own while the caller fills the next block. A
// dictionary is gigabytes of small integers: encoding them and writing them then share two cores instead
// of taking turns on one. Blocks whose size and place suit the device go straight to it (direct output,
// where the file system allows it): copying gigabytes through the page cache costs more than the disk
// takes to write them. Any other block, and every block after it, goes through the page cache, and the
// system is asked to start writing each such block to disk at once, so a final fsync waits for the last
// blocks only.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

namespace tavrik {

// A block of output, aligned as direct output needs it.
struct Free_output_block {
    void operator()(unsigned char* lk_p) const { std::free(lk_p); }
};
using Output_block = std::unique_ptr<unsigned char[], Free_output_block>;
// A block of lk_size bytes; a failed allocation throws std::bad_alloc.
Output_block Make_output_block(std::size_t lk_size);

class Background_writer {
public:
    // Blocks of lk_block_size bytes go to lk_fd, which stays the caller's and open until this is gone.
    // The file's output goes direct from here on where the system allows it; the caller writes nothing
    // to lk_fd itself but through this.
    Background_writer(int lk_fd, std::size_t lk_block_size);
    Background_writer(const Background_writer&) = delete;
    Background_writer& operator=(const Background_writer&) = delete;
    // Waits for the block being written.
    ~Background_writer();

    // Takes the first lk_size bytes of lk_block to write and gives lk_block a block to fill next (one
    // already written). False, with the reason in Error(), when a block handed over before could not be
    // written; nothing is taken then.
    bool Hand_over(Output_block& lk_block, std::size_t lk_size);
    // Waits until every block handed over is written; false as for Hand_over.
    bool Wait();
    // errno of the failed write, or 0.
    int Error() const;

private:
    void Work();
    // Writes lk_size bytes at the file's position; errno, or 0.
    int Write_all(const unsigned char* lk_p_data, std::size_t lk_size);
    // Ends direct output: what follows goes through the page cache.
    void End_direct();

    const int m_fd;
    mutable std::mutex m_mutex;
    std::condition_variable m_cv_job;   // a block is waiting, or the thread is to stop
    std::condition_variable m_cv_done;  // the block waiting was written
    Output_block m_spare;
    Output_block m_job;  // the block being written, or none
    std::size_t m_job_size = 0;
    long long m_offset = 0;  // bytes written before the job, for the disk hint
    int m_errno = 0;
    bool m_sw_direct = false;  // the file takes direct output (the thread's alone)
    bool m_sw_stop = false;
    std::thread m_thread;  // last: starts once everything above is ready
};

// Bytes on their way to an open file, gathered in blocks of a fixed size: a file of less than one block is
// written by Flush in one call, a larger one block by block by a Background_writer started with its first
// full block, while the caller fills the next.
class Block_output {
public:
    explicit Block_output(std::size_t lk_block_size);

    // Output to lk_fd (the caller's, open until Stop) from its position on; nothing is waiting. Only
    // after this do the functions below apply.
    void Start(int lk_fd);
    // Appends lk_count bytes; 0, or the errno of a block the system refused.
    int Write(const void* lk_data, std::size_t lk_count);
    // The room left in the block, for filling in place: up to Room_left() bytes from Room(), then Filled.
    unsigned char* Room() { return m_block.get() + m_end; }
    std::size_t Room_left() const { return m_block_size - m_end; }
    void Filled(std::size_t lk_count) { m_end += lk_count; }
    // Writes every byte waiting; 0 or the errno of the refusal.
    int Flush();
    // Waits for the block being written and gives the file back as it was given; bytes not flushed are
    // dropped.
    void Stop();

private:
    int Hand_over();

    std::size_t m_block_size;
    Output_block m_block;
    std::size_t m_end = 0;  // bytes waiting in m_block
    int m_fd = -1;
    std::unique_ptr<Background_writer> m_p_writer;  // a file of more than one block
};

}  // namespace tavrik
