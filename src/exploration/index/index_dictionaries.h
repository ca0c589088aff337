#pragma once
// The alphabetical and frequency dictionaries of an exploration index (DICTIONNAIRES): lines of
// frequency, TAB, key, made from the form index or the lemma index.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "exploration/index/index_tables.h"

namespace vd {

// Letter files A to V (0 to 21) and W (22), which holds the keys of w, x, y and z, in that order.
inline constexpr std::size_t dictionary_letters = 23;

struct DictionaryFiles {
    std::array<std::string, dictionary_letters> lettres;
    std::string frequentiel;
};

// The dictionary of the keys of `index`, visited by length class 1 to 15, letter class 1 to 20 and
// entry. A key goes to the letter of its initial once lower-cased and unaccented by
// MINUSCULES_SANS_ACCENTS; keys whose initial is then no letter from a to z are left out. Within a
// letter, lines follow that stripped key by character codes, equal ones in visiting order. The
// frequency file holds every line of the letter files: those above 100,000 first in letter-file
// order, then the others by decreasing frequency, equal frequencies in letter-file order; frequency
// 0 is left out.
DictionaryFiles build_dictionary(const IndexTable<KeyEntry>& index);

// The letter of letter file i: "A" to "V", then "W".
char dictionary_letter(std::size_t i);

// The dictionary files of an index, in the order the opening reads them: FREQUENTIEL_FORMES.txt,
// FREQUENTIEL_LEMMES.txt, then for each letter "<letter>_FORMES.txt" and "<letter>_LEMMES.txt".
std::vector<std::string> dictionary_file_names();

}  // namespace vd
