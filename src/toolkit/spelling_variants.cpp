/*
 * Builds the variants by trying each pair at each byte of the word and splicing the replacement
 * between the untouched head and tail.
 */
#include "toolkit/spelling_variants.h"

namespace vd {

std::vector<std::string> GENERER_VARIANTES(std::string_view mot, std::span<const SubstitutionPair> substitutions) {
    std::vector<std::string> variants;
    for (std::size_t i = 0; i < mot.size(); ++i) {
        const std::string_view rest = mot.substr(i);
        for (const SubstitutionPair& pair : substitutions) {
            const std::string_view motif = pair.motifs_substitution;
            if (!rest.starts_with(motif)) continue;
            std::string& variant = variants.emplace_back();
            // The subtraction cannot wrap below zero: the pattern has just matched inside `rest`,
            // so it is no longer than `mot`.
            variant.reserve(mot.size() - motif.size() + pair.remplacements_substitution.size());
            variant.append(mot.substr(0, i));
            variant.append(pair.remplacements_substitution);
            variant.append(rest.substr(motif.size()));
        }
    }
    return variants;
}

}  // namespace vd
