#include "toolkit/known_forms.h"

namespace vd {

bool AJOUTER_FORME(KnownForms& formes_connues, const BucketKey& key, std::string_view mot) {
    // The new entry's marker is written empty on purpose: a slot must never show the marker of an
    // entry that an earlier load left behind.
    return formes_connues.find_or_append(key, mot, std::string{}).found;
}

bool AJOUTER_AU_LEXIQUE(CountingTable& lexique, const BucketKey& key, std::string_view mot,
                        std::string_view info_lexique) {
    // Looked up first so that counting a known key builds no string.
    if (const std::size_t at = lexique.find(key, mot); at != CountingTable::npos) {
        LexiconCount& count = lexique.value(key, at);
        ++count.lexique_freq;
        count.lexique_infos += info_lexique;
        return true;
    }
    lexique.append(key, mot, LexiconCount{1, std::string(info_lexique)});
    return false;
}

}  // namespace vd
