#pragma once
// Removal of analyses from the simple-form dictionary by lemma key (lemma, "_", category): every
// analysis of the listed lemmas, or the feminine and plural past-participle readings of the listed
// verbs. A line that loses all its analyses leaves the dictionary; the others keep theirs in order. A
// line that the dictionary loader refuses (toolkit/formats/dictionary_line.h) is not written: it goes to
// `lignes_refusees` (LIGNES_REFUSEES.txt) with the loader's message.

#include <cstdint>
#include <string>
#include <string_view>

#include "dictionaries/dictionary_backup.h"

namespace vd {

struct LemmaRemovalResult {
    BucketTexts buckets;
    std::string suppressions_faites;      // SUPPRESSIONS_FAITES.txt: forms of the lines removed whole
    std::string simplifications_faites;   // SIMPLIFICATIONS_FAITES.txt: forms of the lines that lost some
    std::string lignes_refusees;          // LIGNES_REFUSEES.txt
    std::int64_t suppressions = 0;
    std::int64_t simplifications = 0;
};

// Removes every analysis whose lemma key is a line of `list` (exact comparison, no trimming). Empty
// dictionary lines are dropped; an empty analysis matches no key and stays. A line without "," or an
// analysis that cannot be decoded throws vd::Failure naming its bucket file (in `dico_folder`) and line.
LemmaRemovalResult remove_lemmas(const BucketTexts& dico, std::string_view list, std::string_view dico_folder);

struct ParticipleResult {
    BucketTexts buckets;
    std::string suppressions_1;  // SUPPRESSIONS_1.txt: the line as read, once per analysis removed
    std::string lignes_refusees;  // LIGNES_REFUSEES.txt
    std::int64_t suppressions = 0;     // lines removed whole
    std::int64_t simplifications = 0;  // analyses removed or shortened
};

// Corrects the past-participle analyses of the lemma keys of `list` (its non-empty lines): an analysis
// ending in "+ymp", "+yfs" or "+yfp" loses those four characters, one ending in "+yms" or "+ymx" its last
// two; one ending in "mp", "fs" or "fp" is removed; one ending in "ms" or "mx" loses its last character.
// Each listed occurrence of a key applies the rules once more. Empty lines and lines left without
// analyses leave the dictionary. A line without "," or an analysis that cuts more than its form throws
// vd::Failure naming its bucket file and line.
ParticipleResult correct_participles(const BucketTexts& dico, std::string_view list, std::string_view dico_folder);

}  // namespace vd
