#pragma once
// Corpus positions and their three-byte codes in the exploration index.
//
// Every token of a corpus has a position from 1, texts taken in order. Position p is written as the
// bytes 34 + p div 48400, 34 + (p mod 48400) div 220 and 33 + p mod 220; the first byte cannot pass
// 255, so positions run from 1 to 10,744,799. Codes use every byte from 33 to 255, so files that hold
// them are read and written as bytes.
//
// Pages hold 220 positions each: page n holds positions (n - 1) * 220 + 1 to n * 220.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vd {

inline constexpr std::int32_t positions_per_page = 220;
inline constexpr std::int32_t max_corpus_position = 10'744'799;

struct PositionCode {
    std::array<char, 3> bytes{};
    std::string_view view() const { return {bytes.data(), bytes.size()}; }
};

// The code of position `p`; nothing when p lies outside 1 to max_corpus_position.
std::optional<PositionCode> CODE_POSITION(std::int32_t p);

// Page (from 1) and slot (1 to 220) of a position.
struct PageSlot {
    std::int32_t page = 0;
    std::int32_t slot = 0;
    friend bool operator==(const PageSlot&, const PageSlot&) = default;
};

// Reads a code back (its first three bytes): a slot of 0 stands for slot 220 of the page before.
PageSlot decode_position(std::string_view code);

// The position a page and slot stand for.
constexpr std::int32_t position_of(const PageSlot& at) { return (at.page - 1) * positions_per_page + at.slot; }

// The position of the code at `byte`: position_of(decode_position(code)) in one expression, a slot byte
// of 33 (slot 0, that is slot 220 of the page before) falling out of it. A category query decodes a
// hundred thousand codes.
inline std::int32_t position_at(const unsigned char* byte) {
    return ((byte[0] - 34) * positions_per_page + byte[1] - 34) * positions_per_page + byte[2] - 33;
}

// The ordinal in its text (from 1) of the token a per-text partition code stands for: the three bytes
// minus 33 give H, L and r; the partition is (H - 1) * 220 + L and the ordinal (partition - 1) * 220 + r.
std::int64_t ordinal_in_text(std::string_view partition_code);

}  // namespace vd
