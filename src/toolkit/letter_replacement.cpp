/*
 * Lists the candidate letters by scanning codes upwards, so neither order nor repeats in
 * `lettres_accentuees` change the result.
 */
#include "toolkit/letter_replacement.h"

namespace vd {

std::string letter_candidates(std::string_view lettres_accentuees) {
    std::string out;
    for (unsigned code = 97; code <= 251; ++code)
        if (code <= 122 || lettres_accentuees.find(static_cast<char>(code)) != std::string_view::npos)
            out.push_back(static_cast<char>(code));
    return out;
}

}  // namespace vd
