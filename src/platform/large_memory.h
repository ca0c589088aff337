#pragma once
// Buffers of a text's size and large tables are filled from end to end right after they are taken.
// Asking the kernel for huge pages before that first touch brings 2 MiB a page fault instead of 4 KiB,
// which on the long commands (hundreds of megabytes of fresh buffers) costs more than the work itself
// on some virtual machines.

#include <cstddef>
#include <memory>

namespace vd {

// Advises huge pages for the whole 2 MiB pages inside [data, data + bytes). Only a hint: does nothing
// where the system does not offer it, and never changes the contents.
void prefer_huge_pages(void* data, std::size_t bytes);

// The bytes of one huge page, where the system has them.
inline constexpr std::size_t huge_page_bytes = std::size_t{1} << 21;

// Makes the capacity of `buffer` (a std::string or std::vector) at least `count` elements; storage
// taken here has huge pages preferred before anything fills it. Call it before the resize or the
// appends that fill the buffer: a resize alone writes the new storage at once, page by page. A buffer
// of a huge page or more is given one huge page of room beyond `count`, untouched until written: the
// memory it gets does not start on a huge page, and without that room its last part would not fill one.
template <typename Buffer>
void reserve_large(Buffer& buffer, std::size_t count) {
    if (count <= buffer.capacity()) return;
    constexpr std::size_t element = sizeof(*buffer.data());
    const std::size_t room = count >= huge_page_bytes / element ? huge_page_bytes / element : 0;
    buffer.reserve(count + room);
    prefer_huge_pages(buffer.data(), buffer.capacity() * element);
}

struct LargeBlockRelease {
    std::size_t bytes = 0;
    void operator()(char* data) const;
};
using LargeBlock = std::unique_ptr<char[], LargeBlockRelease>;

// `bytes` of memory starting on a huge page, huge pages preferred, taken from the system apart from
// every heap and given back whole when released: blocks that several threads fill in turn, which the
// heap of whichever thread took one would otherwise keep, fresh memory of its own for every thread.
// Throws std::bad_alloc.
LargeBlock allocate_large(std::size_t bytes);

}  // namespace vd
