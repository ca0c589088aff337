#include "tagging/autotag/analysis_decoding.h"

#include <optional>

#include "toolkit/case_rules.h"
#include "toolkit/formats/dictionary_line.h"

namespace vd {

bool append_lemma_category(std::string& out, std::string_view form, std::string_view analysis,
                            std::string_view& inflection) {
    const std::optional<DictionaryAnalysis> decoded = decode_analysis(form, analysis);
    if (!decoded) return false;
    // A lemma is a dictionary word: a form written with capitals (in a title, or "Pomme" at the start of a
    // sentence) is lower-cased before its cut, as the dictionary's own forms are, so that one word does not
    // get one lemma per way of writing it.
    std::string lower(form);
    MINUSCULISER(lower);
    out.append(std::string_view(lower).substr(0, lower.size() - static_cast<std::size_t>(decoded->nb_car_coupes)));
    out.append(decoded->code_lemme);
    out.push_back('_');
    out.append(decoded->categorie);
    inflection = decoded->code_x;
    return true;
}

}  // namespace vd
