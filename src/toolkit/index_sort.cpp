/*
 * Sorts positions by the keys they point at, starting from 0, 1, 2 and so on.
 */
#include "toolkit/index_sort.h"

#include <algorithm>
#include <numeric>

namespace vd {

void TRIER_INDICES(std::span<const std::int32_t> tab_valeurs_tri, std::vector<std::size_t>& tab_permutation) {
    tab_permutation.resize(tab_valeurs_tri.size());
    std::iota(tab_permutation.begin(), tab_permutation.end(), std::size_t{0});
    // Stability keeps equal keys in input order: keys 5, 2, 5 give 1, 0, 2.
    std::stable_sort(tab_permutation.begin(), tab_permutation.end(), [&](std::size_t a, std::size_t b) {
        return tab_valeurs_tri[a] < tab_valeurs_tri[b];
    });
}

}  // namespace vd
