#include "tagging/autotag/analysis_decoding.h"

#include <optional>

#include "toolkit/case_rules.h"
#include "toolkit/dictionary_line.h"

namespace vd {

bool append_lemme_categorie(std::string& out, std::string_view form, std::string_view analysis,
                            EmptyCodeLemma rule, std::string_view& inflection) {
    const std::optional<DictionaryAnalysis> decoded = decode_analysis(form, analysis);
    if (!decoded) return false;
    if (analysis.starts_with('.') && rule == EmptyCodeLemma::form_lower_cased) {
        std::string lower(form);
        MINUSCULISER(lower);
        out.append(lower);
    } else {
        out.append(form.substr(0, form.size() - static_cast<std::size_t>(decoded->nb_car_coupes)));
        out.append(decoded->code_lemme);
    }
    out.push_back('_');
    out.append(decoded->categorie);
    inflection = decoded->code_x;
    return true;
}

}  // namespace vd
