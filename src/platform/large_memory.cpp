#include "platform/large_memory.h"

#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace vd {

namespace {

// The pages [begin, end) that [data, data + bytes) lies on.
struct PageSpan {
    std::uintptr_t begin, end;
};
[[maybe_unused]] PageSpan pages_of(const void* data, std::size_t bytes) {
    constexpr std::uintptr_t page = 4096;
    const auto at = reinterpret_cast<std::uintptr_t>(data);
    return {at & ~(page - 1), (at + bytes + page - 1) & ~(page - 1)};
}

}  // namespace

void prefer_huge_pages(void* data, std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t huge = huge_page_bytes;
    const auto [begin, end] = pages_of(data, bytes);
    const std::uintptr_t first = (begin + huge - 1) & ~(huge - 1);
    const std::uintptr_t last = end & ~(huge - 1);
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

void populate_large(char* data, std::size_t bytes) {
#if defined(MADV_POPULATE_WRITE)
    const auto [begin, end] = pages_of(data, bytes);
    // A kernel without the request refuses it: the writes then bring the memory.
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)bytes;
#endif
}

std::size_t huge_page_allocation(std::size_t bytes) {
    // Room for the allocator's header and the rounding of the block's size (glibc takes 16 bytes).
    constexpr std::size_t header = 64;
    if (bytes < huge_page_bytes - header) return bytes;
    return whole_huge_pages(bytes + header) - header;
}

#if defined(__linux__)
LargeBlock allocate_large(std::size_t bytes) {
    bytes = whole_huge_pages(bytes);
    // Mapped a huge page more than asked, the slack on either side of the aligned part given back.
    void* mapped = ::mmap(nullptr, bytes + huge_page_bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + huge_page_bytes - 1) & ~(std::uintptr_t{huge_page_bytes} - 1);
    if (aligned > start) ::munmap(mapped, aligned - start);
    if (const std::size_t tail = huge_page_bytes - (aligned - start); tail > 0)
        ::munmap(reinterpret_cast<void*>(aligned + bytes), tail);
    char* data = reinterpret_cast<char*>(aligned);
    prefer_huge_pages(data, bytes);
    return LargeBlock(data, LargeBlockRelease{bytes});
}

void LargeBlockRelease::operator()(char* data) const {
    if (data) ::munmap(data, bytes);
}
#else
LargeBlock allocate_large(std::size_t bytes) {
    return LargeBlock(static_cast<char*>(::operator new[](bytes, std::align_val_t{huge_page_bytes})), LargeBlockRelease{bytes});
}

void LargeBlockRelease::operator()(char* data) const {
    if (data) ::operator delete[](data, std::align_val_t{huge_page_bytes});
}
#endif

}  // namespace vd
