/*
 * Keeps a running tally of items by bucket and turns it into text. add_to_lexicon fills the table
 * call by call; LEXIQUE_EN_CHAINE drains it as it writes, so a second call straight after gives an
 * empty text and zero counts.
 */
#include "toolkit/bucket_lexicon.h"

#include <charconv>

#include "toolkit/formats/bucket_files.h"

namespace vd {

void add_to_lexicon(LexiqueSeaux& lexicon, std::string_view item, std::int32_t frequency) {
    const BucketKey key = CLE_INITIALE_LONGUEUR(item);
    const auto [entry, found] = lexicon.find_or_append(key, item, frequency);
    // A new entry already holds `frequency`, so only an old one is added to: 3 then 2 gives 5.
    if (found) lexicon.value(key, entry) += frequency;
}

LexiconCounts LEXIQUE_EN_CHAINE(LexiqueSeaux& lexicon, std::string& texte_sortie) {
    texte_sortie.clear();
    LexiconCounts counts;
    char digits[16];
    for (const BucketKey key : lettered_and_class_0_buckets()) {
        const auto items = lexicon.keys(key);
        const auto frequencies = lexicon.values(key);
        for (std::size_t i = 0; i < items.size(); ++i) {
            texte_sortie.append(items[i]);
            texte_sortie.push_back('\t');
            const auto end = std::to_chars(digits, digits + sizeof digits, frequencies[i]).ptr;
            texte_sortie.append(digits, end);
            texte_sortie.append("\r\n");
            counts.nb_occurrences += frequencies[i];
            ++counts.nb_vocables;
        }
        lexicon.clear_bucket(key);
    }
    return counts;
}

}  // namespace vd
