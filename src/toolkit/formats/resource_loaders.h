#pragma once
// Loaders of the word lists of the resource folder kelmo_res into the tagging window's tables.
//
// Every loader takes the file system, the resource prefix (resource_prefix(lettre_lecteur), or any
// path of the folder that holds the lists; the places below it are those of resource_paths.h) and the
// table it fills. None empties its table first: each appends, so loading twice appends twice. Files are
// Windows-1252 and read whole; lines end at CR LF, a lone CR or a lone LF.
//
// A load is all or nothing: every file is read and every line checked before the table changes. A
// missing file or a malformed line (a dictionary line without ",", a correction or accent line without
// TAB) throws vd::Failure naming the file and the line, with the message of dictionary_line.h or
// tab_pair.h, and leaves the table as it was.

#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "toolkit/known_forms.h"
#include "toolkit/formats/resource_paths.h"

namespace vd {

// The simple-form dictionary, bucket files 1a to 15t in that order: each line gives the text before
// its first "," to the bucket of its file (the key is not recomputed), marked "DICO"; repeats are
// appended again. An empty line takes a slot of its own: an empty form with an empty marker. The files
// are read and entered on up to `threads` threads (each bucket from its one file, so in the same order).
void CHARGER_DICO_FORMES_SIMPLES(const FileReader& files, std::string_view kelmo_res, KnownForms& formes_connues,
                                 unsigned threads = 1);

// The wrong forms of the correction table (text before the first TAB), bucket of the file, marked
// "COR". Empty lines are skipped.
void CHARGER_RESCOR(const FileReader& files, std::string_view kelmo_res, KnownForms& formes_connues);

// The forms of the accent corrections (text before the first TAB), bucket of the file, marked
// "CORACC". Empty lines are skipped.
void CHARGER_DICO_ACCENTS(const FileReader& files, std::string_view kelmo_res, KnownForms& formes_connues);

// The pairs of the correction table: the text before the first TAB as the form, the text after it as
// its replacement (further TABs included), valeurs_annexes 0, bucket of the file. An empty line takes
// a slot of its own: an empty form with an empty replacement.
void CHARGER_PAIRES_RESCOR(const FileReader& files, std::string_view kelmo_res, AnnexForms& formes_annexes);

// The foreign words, files L_NN.txt for L 1 to 15 and NN 01 to 11: each whole line, in the bucket of
// length class L (the file's) and of the line's own letter class, marked "ETR"; repeats are appended
// again, and an empty line is an empty form in letter class 0 of length class L.
void CHARGER_ETRANGERS(const FileReader& files, std::string_view kelmo_res, KnownForms& formes_connues);

// The words of compounds: each whole line of two characters or more, in its own bucket, marked "COMP",
// unless its bucket holds it already whatever the marker. Shorter lines are skipped.
void CHARGER_COMPOSANTS(const FileReader& files, std::string_view kelmo_res, KnownForms& formes_connues);

// The abbreviations: each whole line in its own bucket, marked "ABR", unless its bucket holds it
// already; an empty line is the empty word of bucket (0, 0), added once.
void CHARGER_ABREVIATIONS(const FileReader& files, std::string_view kelmo_res, KnownForms& formes_connues);

// The Roman numerals, lower-cased by MINUSCULISER: as CHARGER_ABREVIATIONS, marked "ROM" (XIV and xiv
// give one entry xiv).
void CHARGER_ROMAINS(const FileReader& files, std::string_view kelmo_res, KnownForms& formes_connues);

// The prefixes: each non-empty line appended to the list, repeats included.
void CHARGER_PREFIXES(const FileReader& files, std::string_view kelmo_res, std::vector<std::string>& prefixes);

// The abbreviation table of the segmentation: each non-empty line appended to its own bucket, repeats
// included.
void CHARGER_TABLE_ABREVIATIONS(const FileReader& files, std::string_view kelmo_res, AbbreviationTable& abreviations);

}  // namespace vd
