#pragma once
// Contribution lines and their encoding as lines of the simple-form dictionary.
//
// A contribution line is "form,lemma,code": the form runs to the first ",", the lemma to the second, and
// the code is everything after it (further commas belong to the code). Encoding gives the category and
// flexion code read from the code, the lemma code that rebuilds the lemma from the form (a count of final
// characters to cut, then the suffix to append), the analysis "lemma code.category[:flexion]" and the
// dictionary line "form,analysis".

#include <string>
#include <string_view>

namespace vd {

struct EncodedContribution {
    std::string_view forme;  // views into the line handed to CODER_APPORT
    std::string_view lemme;
    std::string_view code;
    std::string categorie;
    std::string code_x;  // the flexion code, lower-cased; may be empty
    std::string code_lemme;
    std::string analyse;
    std::string ligne_dico;
};

// Whether a code that begins with "PS" reads as the category PS with the last two characters as its
// flexion (the resource dictionary), or falls to the last rule, the whole code a category (the corpus
// dictionary).
enum class PsCodes { split, whole };

// Encodes one contribution line into `out`, whose strings keep their capacity from call to call. Returns
// false, leaving `out` unspecified, when the line holds fewer than two commas. Case matters throughout:
// forms and lemmas are compared byte for byte and the code's leading letters are tested in upper case.
bool CODER_APPORT(std::string_view line, EncodedContribution& out, PsCodes ps = PsCodes::split);

// The lemma code of `forme` for `lemme`: empty when they are equal, else the number of final characters of
// the form that lie outside the longest common prefix, followed by the rest of the lemma ("2l" for
// chevaux and cheval, "0eur" for grand and grandeur, "3" for abc and an empty lemma).
void lemma_code(std::string_view forme, std::string_view lemme, std::string& out);

}  // namespace vd
