#pragma once
// One dictionary analysis taken apart: "3al.SM:p" holds the lemma code "3al" (cut the form's last 3
// characters, then append "al"), the category "SM" and the inflection code "p".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vd {

struct AnalysisParts {
    bool empty_code = false;          // nothing stands before the "."
    std::int32_t nb_car_coupes = 0;   // leading digits of the code (0 without any)
    std::string_view suffix;          // the rest of the code
    std::string_view category;        // after the ".", up to the first ":"
    std::string_view inflection;      // after that ":" (empty without one)
};

// Splits an analysis at its first "." and the first ":" after it; nothing when it holds no ".".
std::optional<AnalysisParts> split_analysis(std::string_view analysis);

// How a lemma is built when the code is empty: from the form as written, or from the form lower-cased
// by MINUSCULISER (a code such as "0" always keeps the form as written).
enum class EmptyCodeLemma { form_as_written, form_lower_cased };

// Appends to `out` the lemma of `parts` for `form`: the form without its last nb_car_coupes characters
// followed by the suffix. Returns false, appending nothing, when the cut count passes the form's length.
bool append_lemma(std::string& out, std::string_view form, const AnalysisParts& parts, EmptyCodeLemma rule);

// Appends the LEMME_CATEGORIE of `analysis` for `form` (lemma, "_", category) and gives its inflection
// code; false, appending nothing, for an analysis without "." or whose cut count passes the form.
bool append_lemme_categorie(std::string& out, std::string_view form, std::string_view analysis,
                            EmptyCodeLemma rule, std::string_view& inflection);

// A capital as the tagging passes test a form's first character: codes 65 to 90 and 192 to 223.
constexpr bool is_initial_capital(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return (c >= 65 && c <= 90) || (c >= 192 && c <= 223);
}

}  // namespace vd
