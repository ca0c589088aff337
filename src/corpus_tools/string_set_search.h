#pragma once
// Which strings of a set occur in a text, found in one pass over the text (an Aho-Corasick automaton
// over bytes) instead of one search per string.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vd {

class StringSetSearch {
public:
    // The set, in order; a string listed twice is two entries. An empty string occurs in every text.
    explicit StringSetSearch(const std::vector<std::string>& strings);

    // The number of entries of the set that occur at least once in `text` (exact comparison).
    std::size_t count_present(std::string_view text);

private:
    struct Node {
        std::vector<std::pair<unsigned char, std::int32_t>> next;  // sorted by byte
        std::int32_t fail = 0;
        std::int32_t output_link = -1;  // the nearest node down the fail chain that ends an entry
        std::vector<std::int32_t> entries;  // the entries ending here
        std::uint32_t visited = 0;          // the search that last counted this node's entries
    };

    std::int32_t child(std::int32_t node, unsigned char byte) const;
    void visit(std::int32_t node, std::size_t& present);

    std::vector<Node> nodes_;
    std::size_t total_;
    std::uint32_t search_ = 0;
};

}  // namespace vd
