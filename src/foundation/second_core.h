// Work handed to a second core whose exceptions come back to the thread that waits for it: a bad_alloc
// there becomes the usual report of the run instead of std::terminate.
#pragma once

#include <exception>
#include <thread>
#include <utility>

namespace tavrik {

class Second_core {
public:
    // Starts lk_work on a thread of its own.
    template <class Work>
    explicit Second_core(Work&& lk_work)
        : m_thread([this, wkl_work = std::forward<Work>(lk_work)]() mutable {
              try {
                  wkl_work();
              } catch (...) {
                  m_error = std::current_exception();
              }
          }) {}
    // Waits for the work when Join was not called: this thread is unwinding from an exception of its own,
    // which wins over the other thread's.
    ~Second_core() {
        if (m_thread.joinable()) m_thread.join();
    }
    Second_core(const Second_core&) = delete;
    Second_core& operator=(const Second_core&) = delete;

    // Waits for the work and throws what it threw.
    void Join() {
        m_thread.join();
        if (m_error) std::rethrow_exception(std::exchange(m_error, nullptr));
    }

private:
    std::exception_ptr m_error;
    std::thread m_thread;  // last: the work may start before the constructor returns
};

}  // namespace tavrik
