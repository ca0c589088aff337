#pragma once
// The tagging window's word tables that the resource loaders fill, and the two insertion procedures
// that other commands use on them.
//
// `formes_connues` keeps beside each known form the marker of the list it came from ("DICO", "COR",
// ...); some commands keep a whole dictionary line there instead, so the marker is free text.
// `formes_annexes` pairs a form with a replacement text and a whole number (a correction and its
// target, a form and its frequency...). Every table is a BucketTable: a look-up finds the first equal
// entry of one bucket, entries come in insertion order, and emptying a bucket forgets its entries.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/bucket_keys.h"
#include "toolkit/bucket_table.h"

namespace vd {

// Markers of the lists in `formes_connues`. Other commands tell the lists apart by them (the glued-word
// splitter, for one, ignores forms marked "COR", "ROM", "ETR" and "CORACC").
inline constexpr std::string_view marker_dictionary = "DICO";
inline constexpr std::string_view marker_correction = "COR";
inline constexpr std::string_view marker_accent_correction = "CORACC";
inline constexpr std::string_view marker_foreign = "ETR";
inline constexpr std::string_view marker_compound_member = "COMP";
inline constexpr std::string_view marker_abbreviation = "ABR";
inline constexpr std::string_view marker_roman_numeral = "ROM";

// Known forms; the value of an entry is its `origine_formes` text.
using KnownForms = BucketTable<std::string>;

// An entry of the auxiliary form table: the replacement of the form and a whole number beside it.
struct AnnexEntry {
    std::string remplacements_annexes;
    std::int32_t valeurs_annexes = 0;
    friend bool operator==(const AnnexEntry&, const AnnexEntry&) = default;
};
using AnnexForms = BucketTable<AnnexEntry>;

// The abbreviations of the segmentation (words only).
using AbbreviationTable = BucketTable<NoValue>;

// What the loaders fill; the tagging window owns one.
struct ResourceTables {
    KnownForms formes_connues;
    AnnexForms formes_annexes;
    AbbreviationTable abreviations;
    std::vector<std::string> prefixes;  // in file order, repeats kept
};

// Adds `mot` to bucket `key` of the known forms unless that bucket holds it already (exact comparison).
// The caller gives the key it computed (normally CLE_ALPHA_LONGUEUR(mot)). A new entry has an empty
// marker. Returns true when the form was there, false when it has been added.
bool AJOUTER_FORME(KnownForms& formes_connues, const BucketKey& key, std::string_view mot);

// An entry of the counting table: how often its key was counted and the information texts given with
// each count, joined without separator.
struct LexiconCount {
    std::int32_t lexique_freq = 0;
    std::string lexique_infos;
    friend bool operator==(const LexiconCount&, const LexiconCount&) = default;
};
// The counting table; its keys are the `lexique_cles`.
using CountingTable = BucketTable<LexiconCount>;

// Counts `mot` in bucket `key`: its first entry gains 1 and has `info_lexique` appended to its
// information; without one, a new entry holds `mot`, a count of 1 and `info_lexique`. Returns true
// when the key was there, false when a new entry was made.
bool AJOUTER_AU_LEXIQUE(CountingTable& lexique, const BucketKey& key, std::string_view mot,
                        std::string_view info_lexique);

}  // namespace vd
