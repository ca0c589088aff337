#pragma once
// The word lists of the sequence finders: stop lists, the compounds of the compound dictionary, the
// exclusion lists of "seq_provi" (stop words, dates and numbers, compounds and their inner runs,
// proper nouns) and the trace of the inner runs.
//
// A word sequence is a text of words separated by single blanks; its key word is the first of its
// longest words (a word replaces the key word only when strictly longer), and its bucket is the
// CLE_INITIALE_LONGUEUR of that word.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/files.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "toolkit/bucket_table.h"

namespace vd {

// The first longest word of `sequence` (cut at every blank, empty words kept); a view into it.
std::string_view key_word(std::string_view sequence);
inline BucketKey sequence_key(std::string_view sequence) { return CLE_INITIALE_LONGUEUR(key_word(sequence)); }

// A set of words looked up by view. A word list kept by length class (or by bucket) and looked up
// in its own class gives the same answers as one set, since the class is a function of the word.
using WordSet = std::unordered_set<std::string, TextHash, std::equal_to<>>;

// Every line of `text` (CR LF, CR or LF ends), taken whole.
WordSet word_set_of_lines(std::string_view text);

// Calls `each(compound, file, line)` for every compound of the compound dictionary below `resource`
// (the resource folder): sub-folder "amb" then "namb", word count 8 down to 2, letter "`" then "a"
// to "t"; absent files are skipped, empty lines too; the compound is the text before the first ",".
// Throws Failure naming the file and the line for a non-empty line without ",".
void for_each_dictionary_compound(const FileSystem& files, std::string_view resource,
                                  const std::function<void(std::string_view compound)>& each);

// The lists that "seq_provi" (and the preamble of "séquences_1") build from the resource folder.
struct SequenceExclusions {
    WordSet mots_outils;  // the lines of OUTILS.txt
    // The lines of dates.txt then nombres.txt, each with the number of lines equal to it.
    std::unordered_map<std::string, std::int32_t, TextHash, std::equal_to<>> dates_nombres;
    // The compounds and the inner runs kept, each in the bucket of its key word.
    BucketTable<NoValue> composes_exclus;
    // The inner runs kept, distinct, in order of first production.
    std::vector<std::string> sous_sequences;
    WordSet noms_propres;  // forms of dico/sorven lines ending with ".N"
    // The trace lines, each ended by CR LF.
    std::string trace;

    bool is_stop_word(std::string_view w) const { return mots_outils.find(w) != mots_outils.end(); }
    std::int32_t date_number_count(std::string_view w) const {
        const auto at = dates_nombres.find(w);
        return at == dates_nombres.end() ? 0 : at->second;
    }
    bool is_excluded(std::string_view sequence) const {
        return composes_exclus.find(sequence_key(sequence), sequence) != decltype(composes_exclus)::npos;
    }
    bool is_proper_noun(std::string_view w) const { return noms_propres.find(w) != noms_propres.end(); }
};

// Builds the lists from the resource folder `resource`, with the trace of the inner runs: for every
// run of the list its key word's length class, letter class, the key word and the run. Throws
// Failure for a missing word list or dico/sorven file, or a malformed dictionary line.
SequenceExclusions build_sequence_exclusions(const FileSystem& files, std::string_view resource);

// The inner runs of a compound's words, in the order they are produced: the runs ending with the
// last word, longest first, then for each end word from the second to the one before last, the runs
// ending with it, longest first.
void inner_runs(const std::vector<std::string_view>& words, std::vector<std::string>& out);

// The trace file of the inner runs: the setting "fichier_trace_sequences", else "c:/CONTROLE.txt".
std::string sequence_trace_path(const Settings& settings);

}  // namespace vd
