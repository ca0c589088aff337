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


}  // namespace vd
