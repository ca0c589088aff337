#pragma once
// Whole numbers as the program's binary files hold them, low byte first whatever the machine's own
// order: the one reader and the one writer of those bytes. On a machine that stores the low byte first
// (every one the workbench is built for today) each is a plain copy.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace vd {

// The four bytes at `at` as a number, low byte first.
inline std::uint32_t read_le32(const char* at) {
    std::uint32_t n;
    std::memcpy(&n, at, 4);
    if constexpr (std::endian::native != std::endian::little) n = __builtin_bswap32(n);
    return n;
}

// The eight bytes at `at` as a number, low byte first.
inline std::uint64_t read_le64(const char* at) {
    std::uint64_t n;
    std::memcpy(&n, at, 8);
    if constexpr (std::endian::native != std::endian::little) n = __builtin_bswap64(n);
    return n;
}

// Numbers copied from a file's bytes as they lie, put in the machine's order in place.
inline void le_to_native(std::span<std::uint32_t> numbers) {
    if constexpr (std::endian::native != std::endian::little)
        for (std::uint32_t& n : numbers) n = __builtin_bswap32(n);
}

// Appends the `size` low bytes of `value` (at most 8), low byte first.
inline void append_le(std::string& out, std::uint64_t value, std::size_t size) {
    for (std::size_t b = 0; b < size; ++b) out += static_cast<char>((value >> (8 * b)) & 0xFF);
}

// The bytes a file holds for `numbers`, four a number: the numbers' own memory where the machine stores
// the low byte first, else a copy made in `scratch`. Valid while both live unchanged.
inline std::string_view le_bytes(std::span<const std::uint32_t> numbers, std::string& scratch) {
    if constexpr (std::endian::native == std::endian::little) {
        return {reinterpret_cast<const char*>(numbers.data()), 4 * numbers.size()};
    } else {
        scratch.clear();
        scratch.reserve(4 * numbers.size());
        for (const std::uint32_t n : numbers) append_le(scratch, n, 4);
        return scratch;
    }
}

}  // namespace vd
