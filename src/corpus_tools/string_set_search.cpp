#include "corpus_tools/string_set_search.h"

#include <algorithm>
#include <deque>

namespace vd {

StringSetSearch::StringSetSearch(const std::vector<std::string>& strings) : nodes_(1), total_(strings.size()) {
    for (std::size_t j = 0; j < strings.size(); ++j) {
        std::int32_t node = 0;
        for (char ch : strings[j]) {
            const auto byte = static_cast<unsigned char>(ch);
            std::int32_t next = child(node, byte);
            if (next < 0) {
                next = static_cast<std::int32_t>(nodes_.size());
                auto& edges = nodes_[static_cast<std::size_t>(node)].next;
                edges.insert(std::lower_bound(edges.begin(), edges.end(), std::pair{byte, std::int32_t{0}}),
                             {byte, next});
                nodes_.emplace_back();
            }
            node = next;
        }
        nodes_[static_cast<std::size_t>(node)].entries.push_back(static_cast<std::int32_t>(j));
    }

    // Fail links level by level: the longest proper suffix of a node's string that is also a node.
    std::deque<std::int32_t> queue;
    for (const auto& [byte, c] : nodes_[0].next) queue.push_back(c);
    while (!queue.empty()) {
        const std::int32_t u = queue.front();
        queue.pop_front();
        for (const auto& [byte, v] : nodes_[static_cast<std::size_t>(u)].next) {
            std::int32_t f = nodes_[static_cast<std::size_t>(u)].fail;
            while (f != 0 && child(f, byte) < 0) f = nodes_[static_cast<std::size_t>(f)].fail;
            const std::int32_t target = child(f, byte);
            Node& node = nodes_[static_cast<std::size_t>(v)];
            node.fail = target >= 0 ? target : 0;
            const Node& fail = nodes_[static_cast<std::size_t>(node.fail)];
            // The root's entries (empty strings) are counted apart, at the start of every search.
            node.output_link = (node.fail != 0 && !fail.entries.empty()) ? node.fail : fail.output_link;
            queue.push_back(v);
        }
    }
}

std::int32_t StringSetSearch::child(std::int32_t node, unsigned char byte) const {
    const auto& edges = nodes_[static_cast<std::size_t>(node)].next;
    const auto it = std::lower_bound(edges.begin(), edges.end(), byte,
                                     [](const std::pair<unsigned char, std::int32_t>& e, unsigned char b) {
                                         return e.first < b;
                                     });
    return (it != edges.end() && it->first == byte) ? it->second : -1;
}

// Counts the entries ending at `node` and down its output chain, unless this search has passed there.
void StringSetSearch::visit(std::int32_t node, std::size_t& present) {
    while (node > 0) {
        Node& n = nodes_[static_cast<std::size_t>(node)];
        if (n.visited == search_) return;
        n.visited = search_;
        present += n.entries.size();
        node = n.output_link;
    }
}

std::size_t StringSetSearch::count_present(std::string_view text) {
    ++search_;
    std::size_t present = nodes_[0].entries.size();
    std::int32_t state = 0;
    for (std::size_t i = 0; i < text.size() && present < total_; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        std::int32_t next = child(state, byte);
        while (next < 0 && state != 0) {
            state = nodes_[static_cast<std::size_t>(state)].fail;
            next = child(state, byte);
        }
        state = next >= 0 ? next : 0;
        visit(state, present);
    }
    return present;
}

}  // namespace vd
