#pragma once
// Procedures on dictionary lines and inflected forms that no command calls: the fusion of a verb form's
// participle codes into its finite analyses, a walk over the same lines, and an append to the
// "_FLECHI.txt" file of the current list. They are kept, and tested, for the day a command needs them.

#include <string>
#include <string_view>

#include "toolkit/known_forms.h"

namespace vd {

class FileSystem;

// One dictionary line "form,analysis/analysis..." after the fusion: when at least two analyses share
// their lemma code, every "V" analysis whose code is empty or begins with a digit gets "|" and the code
// of each "V" analysis whose code begins with "y", the last such participle analysis is removed, and the
// line is rebuilt with a ":" after every category. Other lines come back unchanged. More than ten
// analyses is a vd::Failure.
std::string merge_verb_codes(std::string_view line);

// Merges every key of the counting table that holds ".V" and "V:y", then writes each of its 300 buckets
// (length classes 1 to 15, letter classes 1 to 20) whole into kelmo_res/dico/sorven_fus/, one key a line,
// also when the bucket is empty, but for the lines that the dictionary loader refuses, which go to
// kelmo_res/dico/LIGNES_REFUSEES.txt (written when there are any) with its message. The folder must exist (vd::Failure otherwise).
void FUSIONNER_CODES_VERBAUX(CountingTable& lexique, const FileSystem& files, std::string_view kelmo_res);

// Walks the keys of the counting table in bucket order and returns the last one ("" for an empty table):
// what the walk leaves behind.
std::string EXAMINER_CODES_VERBAUX(const CountingTable& lexique);

// Appends `balise` to the file named like `chemin_fichier` without its last four characters followed by
// "_FLECHI.txt", after a CR LF when the file was not empty, and empties `balise`. The file must exist
// (vd::Failure otherwise).
void AJOUTER_AU_FLECHI(const FileSystem& files, std::string_view chemin_fichier, std::string& balise);

}  // namespace vd
