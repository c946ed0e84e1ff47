// An allocator for the few very large arrays of a run (the character stream). Large blocks are mapped
// directly and marked for transparent huge pages: filling a stream of a hundred million characters
// then costs a few hundred page faults instead of hundreds of thousands. Pages never touched stay
// unmapped, so reserving an upper bound costs no memory.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <memory>
#include <new>

namespace tavrik {

template <class T>
class Huge_page_allocator {
public:
    using value_type = T;

    Huge_page_allocator() = default;
    template <class U>
    Huge_page_allocator(const Huge_page_allocator<U>&) noexcept {}

    T* allocate(std::size_t lk_count) {
        const std::size_t wkl_bytes = lk_count * sizeof(T);
        if (wkl_bytes < kLarge) return std::allocator<T>().allocate(lk_count);
        void* wkl_p = mmap(nullptr, wkl_bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (wkl_p == MAP_FAILED) throw std::bad_alloc();
        madvise(wkl_p, wkl_bytes, MADV_HUGEPAGE);  // a hint: without huge pages the block still works
        return static_cast<T*>(wkl_p);
    }

    void deallocate(T* lk_p, std::size_t lk_count) noexcept {
        const std::size_t wkl_bytes = lk_count * sizeof(T);
        if (wkl_bytes < kLarge) {
            std::allocator<T>().deallocate(lk_p, lk_count);
        } else {
            munmap(lk_p, wkl_bytes);
        }
    }

    template <class U>
    bool operator==(const Huge_page_allocator<U>&) const noexcept {
        return true;
    }

private:
    static constexpr std::size_t kLarge = std::size_t{8} << 20;
};

}  // namespace tavrik
