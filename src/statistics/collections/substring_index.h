#pragma once
// The first position of any substring in one text, without scanning the text for each look-up: a
// suffix array of the text and a range-minimum table over it.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vd {

class SubstringIndex {
public:
    // Keeps a view of `text`, which must outlive the index. Texts are bytes, of up to 2^31 - 2.
    explicit SubstringIndex(std::string_view text);

    // The byte offset of the first occurrence of `pattern` in the text (exact comparison); nothing
    // when it does not occur. The empty pattern occurs at 0.
    std::optional<std::size_t> first(std::string_view pattern) const;

private:
    std::int32_t range_min(std::size_t lo, std::size_t hi) const;

    std::string_view text_;
    std::vector<std::int32_t> suffixes_;  // suffix start offsets, in the order of the suffixes
    // block_min_[k][b]: the smallest offset among the 2^k blocks from block b.
    std::vector<std::vector<std::int32_t>> block_min_;
};

}  // namespace vd
