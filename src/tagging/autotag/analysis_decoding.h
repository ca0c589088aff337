#pragma once
// The LEMME_CATEGORIE of one dictionary analysis ("3al.SM:p" of chevaux gives cheval_SM), as the tagging
// passes build it from the form in hand.

#include <string>
#include <string_view>

namespace vd {

// Appends the lemma of `analysis` for `form` (built from the form lower-cased by MINUSCULISER), "_" and the
// category, and gives the inflection code (empty without one). Returns false, appending nothing, for an
// analysis without "." or whose cut count passes the form's length.
bool append_lemma_category(std::string& out, std::string_view form, std::string_view analysis,
                            std::string_view& inflection);

// A capital as the tagging passes test a form's first character: codes 65 to 90 and 192 to 223.
constexpr bool is_initial_capital(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return (c >= 65 && c <= 90) || (c >= 192 && c <= 223);
}

}  // namespace vd
