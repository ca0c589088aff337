/*
 * Takes a dictionary line apart in steps: the form from its analyses, then one analysis into its
 * cut count, suffix, category and inflection code, from which lemma_of rebuilds the lemma.
 */
#include "toolkit/dictionary_line.h"

#include "toolkit/token_tags.h"

namespace vd {

std::optional<DictionaryLine> parse_dictionary_line(std::string_view line) {
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    return DictionaryLine{line.substr(0, comma), line.substr(comma + 1)};
}

std::optional<DictionaryAnalysis> decode_analysis(std::string_view forme, std::string_view analyse) {
    const std::size_t dot = analyse.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const InitialNumber cut = NOMBRE_INITIAL(analyse.substr(0, dot));
    // NOMBRE_INITIAL saturates a count too large for 32 bits, which no form can match either.
    if (static_cast<std::size_t>(cut.nb_car_coupes) > forme.size()) return std::nullopt;
    const CategoryInflection tail = SEPARER_CATEGORIE_FLEXION(analyse.substr(dot + 1));
    return DictionaryAnalysis{cut.nb_car_coupes, cut.code_lemme, tail.chaine_travail, tail.code_x};
}

void lemma_of(std::string_view forme, const DictionaryAnalysis& analysis, std::string& lemme) {
    // Needs an analysis decoded for this same form: decode_analysis refused a longer cut, which
    // would make the unsigned subtraction wrap. For "chevaux" and "2l", 7 - 2 keeps "cheva", then
    // "l" gives "cheval".
    lemme.assign(forme.substr(0, forme.size() - static_cast<std::size_t>(analysis.nb_car_coupes)));
    lemme += analysis.code_lemme;
}

}  // namespace vd
