#pragma once
// Sorting keys by index: the keys stay in place and the order comes back as a permutation.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vd {

// Fills `tab_permutation` (resized to the number of keys) so that tab_permutation[k] is the position,
// from 0, of the k-th smallest key of `tab_valeurs_tri` (signed comparison). Equal keys keep their input
// order.
void TRIER_INDICES(std::span<const std::int32_t> tab_valeurs_tri, std::vector<std::size_t>& tab_permutation);

}  // namespace vd
