/*
 * Turns the whole set into one automaton in the constructor, then takes each text through it with
 * one transition per byte. The constructor numbers the bytes, lays the entries out as a trie and
 * completes its edges level by level; node 0 is the root, to which a byte foreign to the set leads
 * back. count_present writes the search number and the marks on the nodes, so one object cannot
 * serve two searches at once.
 */
#include "corpus_tools/string_set_search.h"

#include <deque>

namespace vd {

StringSetSearch::StringSetSearch(const std::vector<std::string>& strings) : total_(strings.size()) {
    for (const std::string& s : strings)
        for (char ch : s) {
            std::uint16_t& c = byte_class_[static_cast<unsigned char>(ch)];
            // Classes are numbered from 1 by first appearance: {"aba", "c"} gives a=1, b=2, c=3
            // and classes_=4.
            if (c == 0) c = static_cast<std::uint16_t>(classes_++);
        }

    // The trie: -1 in next_ where no edge leaves yet.
    next_.assign(classes_, -1);
    ending_.assign(1, 0);
    for (const std::string& s : strings) {
        if (s.empty()) {
            ++empty_entries_;
            continue;
        }
        std::size_t node = 0;
        for (char ch : s) {
            std::int32_t& edge = next_[node * classes_ + byte_class_[static_cast<unsigned char>(ch)]];
            if (edge < 0) {
                // Stored before the resize, which may move the table and leave `edge` dangling;
                // the step to the child indexes next_ afresh.
                edge = static_cast<std::int32_t>(ending_.size());
                ending_.push_back(0);
                next_.resize(next_.size() + classes_, -1);
            }
            node = static_cast<std::size_t>(next_[node * classes_ + byte_class_[static_cast<unsigned char>(ch)]]);
        }
        ++ending_[node];
    }

    // Level by level, each missing edge becomes the edge of the node's fail (its longest proper
    // suffix in the trie), so that a search follows one edge per byte.
    const std::size_t nodes = ending_.size();
    std::vector<std::int32_t> fail(nodes, 0);
    output_link_.assign(nodes, -1);
    reports_.assign(nodes, 0);
    visited_.assign(nodes, 0);
    std::deque<std::size_t> queue;
    for (std::size_t c = 0; c < classes_; ++c) {
        std::int32_t& edge = next_[c];
        if (edge < 0)
            edge = 0;
        else
            queue.push_back(static_cast<std::size_t>(edge));
    }
    for (std::size_t v : queue) reports_[v] = ending_[v] > 0;
    while (!queue.empty()) {
        const std::size_t u = queue.front();
        queue.pop_front();
        const std::size_t f = static_cast<std::size_t>(fail[u]);
        for (std::size_t c = 0; c < classes_; ++c) {
            std::int32_t& edge = next_[u * classes_ + c];
            // f lies nearer the root than u, so its row is already complete and by_fail is never
            // -1.
            const std::int32_t by_fail = next_[f * classes_ + c];
            if (edge < 0) {
                edge = by_fail;
                continue;
            }
            const auto v = static_cast<std::size_t>(edge);
            fail[v] = by_fail;
            const auto fv = static_cast<std::size_t>(by_fail);
            // With {"she", "he"}, the node of "she" fails to that of "he", which ends an entry and
            // becomes its output link.
            output_link_[v] = (fv != 0 && ending_[fv] > 0) ? by_fail : output_link_[fv];
            reports_[v] = ending_[v] > 0 || output_link_[v] >= 0;
            queue.push_back(v);
        }
    }
}

std::size_t StringSetSearch::count_present(std::string_view text) {
    ++search_;
    std::size_t present = empty_entries_;
    std::size_t node = 0;
    // Once every entry is found, the rest of the text cannot change the result.
    for (std::size_t i = 0; i < text.size() && present < total_; ++i) {
        node = static_cast<std::size_t>(next_[node * classes_ + byte_class_[static_cast<unsigned char>(text[i])]]);
        if (!reports_[node]) continue;
        // Count the entries ending here and down the chain, unless this search has passed there.
        for (std::int32_t n = static_cast<std::int32_t>(node); n > 0; n = output_link_[static_cast<std::size_t>(n)]) {
            const auto k = static_cast<std::size_t>(n);
            // This search already followed the chain from here down, so going on would count its
            // entries twice.
            if (visited_[k] == search_) break;
            visited_[k] = search_;
            present += ending_[k];
        }
    }
    return present;
}

}  // namespace vd
