#include "platform/large_memory.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace vd {

void prefer_huge_pages(void* data, std::size_t bytes) {
#if defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t huge = huge_page_bytes;
    constexpr std::uintptr_t page = 4096;
    const auto begin = reinterpret_cast<std::uintptr_t>(data) & ~(page - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + bytes + page - 1) & ~(page - 1);
    const std::uintptr_t first = (begin + huge - 1) & ~(huge - 1);
    const std::uintptr_t last = end & ~(huge - 1);
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

std::size_t huge_page_allocation(std::size_t bytes) {
    // Room for the allocator's header and the rounding of the block's size (glibc takes 16 bytes).
    constexpr std::size_t header = 64;
    if (bytes < huge_page_bytes - header) return bytes;
    const std::size_t pages = (bytes + header + huge_page_bytes - 1) / huge_page_bytes;
    return pages * huge_page_bytes - header;
}

std::unique_ptr<char[]> allocate_large(std::size_t bytes) {
    std::unique_ptr<char[]> memory(new char[bytes]);
    prefer_huge_pages(memory.get(), bytes);
    return memory;
}

}  // namespace vd
