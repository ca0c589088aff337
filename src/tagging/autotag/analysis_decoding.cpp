#include "tagging/autotag/analysis_decoding.h"

#include "toolkit/case_rules.h"
#include "toolkit/token_tags.h"

namespace vd {

std::optional<AnalysisParts> split_analysis(std::string_view analysis) {
    const std::size_t dot = analysis.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    AnalysisParts parts;
    const std::string_view code = analysis.substr(0, dot);
    parts.empty_code = code.empty();
    const InitialNumber number = NOMBRE_INITIAL(code);
    parts.nb_car_coupes = number.nb_car_coupes;
    parts.suffix = number.code_lemme;
    const CategoryInflection tail = SEPARER_CATEGORIE_FLEXION(analysis.substr(dot + 1));
    parts.category = tail.chaine_travail;
    parts.inflection = tail.code_x;
    return parts;
}

bool append_lemma(std::string& out, std::string_view form, const AnalysisParts& parts, EmptyCodeLemma rule) {
    if (parts.empty_code) {
        if (rule == EmptyCodeLemma::form_as_written) {
            out.append(form);
        } else {
            std::string lower(form);
            MINUSCULISER(lower);
            out.append(lower);
        }
        return true;
    }
    const auto cut = static_cast<std::size_t>(parts.nb_car_coupes);
    if (cut > form.size()) return false;
    out.append(form.substr(0, form.size() - cut));
    out.append(parts.suffix);
    return true;
}

bool append_lemme_categorie(std::string& out, std::string_view form, std::string_view analysis,
                            EmptyCodeLemma rule, std::string_view& inflection) {
    const std::optional<AnalysisParts> parts = split_analysis(analysis);
    if (!parts || !append_lemma(out, form, *parts, rule)) return false;
    out.push_back('_');
    out.append(parts->category);
    inflection = parts->inflection;
    return true;
}

}  // namespace vd
