#pragma once
// Buffers of a text's size and large tables are filled from end to end right after they are taken.
// Asking the kernel for huge pages before that first touch brings 2 MiB a page fault instead of 4 KiB,
// which on the long commands (hundreds of megabytes of fresh buffers) costs more than the work itself
// on some virtual machines.

#include <algorithm>
#include <cstddef>
#include <memory>

namespace vd {

// Advises huge pages for the whole 2 MiB pages inside the pages that [data, data + bytes) lies on. Only
// a hint: does nothing where the system does not offer it, and never changes the contents.
void prefer_huge_pages(void* data, std::size_t bytes);

// The bytes of one huge page, where the system has them.
inline constexpr std::size_t huge_page_bytes = std::size_t{1} << 21;

// `bytes` rounded up to whole huge pages.
constexpr std::size_t whole_huge_pages(std::size_t bytes) { return (bytes + huge_page_bytes - 1) & ~(huge_page_bytes - 1); }

// The bytes to ask the allocator for, at least `bytes`, so that a large block fills whole huge pages:
// the allocator maps such a block apart, with a header of a few bytes, and the system starts a mapping
// of whole huge pages on a huge page. The block then lies on huge pages from its first byte to its last,
// where a block of the size asked would start and end on parts of huge pages that take small pages,
// a fault each. Below a huge page, `bytes` itself.
std::size_t huge_page_allocation(std::size_t bytes);

// Makes the capacity of `buffer` (a std::string or std::vector) at least `count` elements; storage
// taken here has huge pages preferred before anything fills it. Call it before the resize or the
// appends that fill the buffer: a resize alone writes the new storage at once, page by page. A buffer
// of a huge page or more is sized to fill its huge pages (see huge_page_allocation); the room beyond
// `count` stays untouched until written.
template <typename Buffer>
void reserve_large(Buffer& buffer, std::size_t count) {
    if (count <= buffer.capacity()) return;
    constexpr std::size_t element = sizeof(*buffer.data());
    std::size_t wanted = count;
    // A string that grows takes twice its capacity at the least: sized from that, it still fills its
    // huge pages.
    if constexpr (requires { buffer.c_str(); }) wanted = std::max(wanted, 2 * buffer.capacity());
    // One element more: a string's end mark.
    buffer.reserve(huge_page_allocation((wanted + 1) * element) / element - 1);
    prefer_huge_pages(buffer.data(), buffer.capacity() * element);
}

// reserve_large for a buffer that grows in steps (by appends, or to sizes that vary from one use to the
// next): when it must grow, its capacity at least doubles, so that a long run of steps moves it a few
// times only, and it lies on huge pages all the same.
template <typename Buffer>
void reserve_large_growing(Buffer& buffer, std::size_t count) {
    if (count > buffer.capacity()) reserve_large(buffer, std::max(count, 2 * buffer.capacity()));
}

struct LargeBlockRelease {
    std::size_t bytes = 0;
    void operator()(char* data) const;
};
using LargeBlock = std::unique_ptr<char[], LargeBlockRelease>;

// `bytes` of memory (rounded up to whole huge pages) starting on a huge page, huge pages preferred, taken from the system apart from
// every heap and given back whole when released: blocks that several threads fill in turn, which the
// heap of whichever thread took one would otherwise keep, fresh memory of its own for every thread.
// Throws std::bad_alloc.
LargeBlock allocate_large(std::size_t bytes);

// Backs [data, data + bytes) with memory now, as a first write would, without writing anything: one
// thread makes ready a block that other threads are meanwhile filling (threads touching fresh huge pages
// at once contend in the kernel, each waiting on the others). Nothing where the system has no such
// request; the memory then comes with the first writes, as it would have.
void populate_large(char* data, std::size_t bytes);

}  // namespace vd
