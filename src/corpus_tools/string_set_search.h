#pragma once
// Which strings of a set occur in a text, found in one pass over the text (an Aho-Corasick automaton
// over bytes) instead of one search per string.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

class StringSetSearch {
public:
    // The set, in order; a string listed twice is two entries. An empty string occurs in every text.
    explicit StringSetSearch(const std::vector<std::string>& strings);

    // The number of entries of the set that occur at least once in `text` (exact comparison).
    std::size_t count_present(std::string_view text);

private:
    // Bytes that occur in no entry share class 0, so the transition table has one column per byte
    // that the entries use and one for all the others.
    std::array<std::uint16_t, 256> byte_class_{};
    std::size_t classes_ = 1;
    std::vector<std::int32_t> next_;          // node * classes_ + class: the node reached
    std::vector<std::int32_t> output_link_;   // the nearest node down the fail chain that ends an entry
    std::vector<std::uint32_t> ending_;       // the number of entries ending at each node
    std::vector<std::uint8_t> reports_;       // whether the node or its fail chain ends an entry
    std::vector<std::uint32_t> visited_;      // the search that last counted each node
    std::size_t total_;
    std::size_t empty_entries_ = 0;
    std::uint32_t search_ = 0;
};

}  // namespace vd
