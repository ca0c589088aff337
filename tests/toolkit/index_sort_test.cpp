/*
 * Checks the index sort, which leaves the keys alone and gives their positions in ascending key
 * order, equal keys staying in input order. Fixed rows pin the edge cases, then random keys are
 * compared with a slow insertion sort written here.
 */
#include "toolkit/index_sort.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace vd;

namespace {

// The order an insertion sort gives: each key goes before the first key strictly greater than it.
std::vector<std::size_t> insertion_order(const std::vector<std::int32_t>& keys) {
    // Both vectors take their insertion at the same place j, so order[j] stays the index of
    // sorted[j]. Passing over equal keys keeps ties in input order.
    std::vector<std::int32_t> sorted;
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::size_t j = 0;
        while (j < sorted.size() && sorted[j] <= keys[i]) ++j;
        sorted.insert(sorted.begin() + static_cast<std::ptrdiff_t>(j), keys[i]);
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(j), i);
    }
    return order;
}

}  // namespace

TEST(IndexSort, PermutationOfAscendingKeys) {
    struct Row {
        std::string_view name;
        std::vector<std::int32_t> keys;
        std::vector<std::size_t> permutation;
    };
    const Row rows[] = {
        {"ties keep their order", {5, 3, 5, 1}, {3, 1, 0, 2}},
        {"all equal", {7, 7, 7, 7}, {0, 1, 2, 3}},
        {"one key", {42}, {0}},
        {"none", {}, {}},
        {"signed", {3, -2, 0, -2147483647 - 1, 2147483647}, {3, 1, 2, 0, 4}},
        {"descending", {4, 3, 2, 1}, {3, 2, 1, 0}},
    };
    // Longer than any row's result and reused between rows, so stale entries show up if the sort
    // fails to resize it, down to empty for no keys.
    std::vector<std::size_t> permutation{9, 9, 9, 9, 9, 9, 9};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TRIER_INDICES(r.keys, permutation);
        EXPECT_EQ(permutation, r.permutation);
    }
}

TEST(IndexSort, SamePermutationAsAnInsertionSort) {
    std::mt19937 rng(3);
    std::vector<std::size_t> permutation;
    for (int round = 0; round < 200; ++round) {
        // Between 0 and 299 keys; the fixed seed repeats the same rounds in each run.
        std::vector<std::int32_t> keys(rng() % 300);
        for (std::int32_t& k : keys) k = static_cast<std::int32_t>(rng() % 21) - 10;  // many ties
        TRIER_INDICES(keys, permutation);
        ASSERT_EQ(permutation, insertion_order(keys));
    }
}
