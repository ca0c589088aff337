#pragma once
// Lines of the simple-form dictionary: the form, ",", then one or more analyses joined by "/". An
// analysis is a cut count (decimal digits, possibly none) and a suffix that rebuild the lemma from
// the form, ".", the category code, and optionally ":" and the inflection code:
// "chevaux,2l.SM:p" is the form chevaux with the lemma cheval, the category SM and the code p.
//
// Results are views into the line handed in.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vd {

struct DictionaryLine {
    std::string_view forme;
    std::string_view analyses;  // everything after the first ",", the analyses joined by "/"
};

// The form and the analyses of a line; nothing when it holds no "," (an empty line included).
std::optional<DictionaryLine> parse_dictionary_line(std::string_view line);

struct DictionaryAnalysis {
    std::int32_t nb_car_coupes = 0;  // final characters of the form that the lemma drops
    std::string_view code_lemme;     // the suffix appended after the cut
    std::string_view categorie;
    std::string_view code_x;         // the inflection code, empty when there is none
};

// Decodes one analysis of `forme`. Nothing when the analysis holds no "." or cuts more characters
// than the form has (a cut count too large for 32 bits included): a damaged line, for the caller to
// report with its file and line.
std::optional<DictionaryAnalysis> decode_analysis(std::string_view forme, std::string_view analyse);

// The lemma of a decoded analysis: the form without its last nb_car_coupes characters, then the
// suffix. Written into `lemme`, cleared first.
void lemma_of(std::string_view forme, const DictionaryAnalysis& analysis, std::string& lemme);

}  // namespace vd
