#pragma once
// Spelling variants of a word by a table of substitutions, for correction suggestions.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

// One substitution: a pattern and the text that replaces it.
struct SubstitutionPair {
    std::string motifs_substitution;
    std::string remplacements_substitution;
};

// Every variant of `mot` that one substitution at one place gives: for each position of `mot` (byte i
// from the first), and at it for each pair in table order, when the pattern stands at that position,
// the word with the pattern there replaced. Ordered by position, then by table; repeats are kept.
// An empty pattern stands at every position: its replacement is inserted before each character.
// "abc" with (b, x) and (c, yy) gives "axc", "abyy".
std::vector<std::string> GENERER_VARIANTES(std::string_view mot, std::span<const SubstitutionPair> substitutions);

}  // namespace vd
