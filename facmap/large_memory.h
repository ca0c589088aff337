#pragma once
// Large working arrays (the table, the row coordinates, the matrix file) are touched once from end
// to end right after their allocation. Asking the kernel for huge pages before that first touch
// spares one page fault per 4 KiB, which costs more than the arithmetic on some virtual machines.

#include <cstddef>
#include <memory>

namespace vd::facmap {

// Advises huge pages for the whole 2 MiB pages inside [data, data + bytes). Only a hint: does
// nothing where the system does not offer it, and never changes the contents.
void prefer_huge_pages(void* data, std::size_t bytes);

// An uninitialised byte array of `bytes`, with huge pages preferred.
std::unique_ptr<char[]> allocate_large(std::size_t bytes);

}  // namespace vd::facmap
