#pragma once
// Extractions from the simple-form dictionary into text files: the forms of each lemma, the lines of one
// category, the B readings of ambiguous lines, and the analyses of a list of forms. None changes a
// dictionary. A line without "," or an analysis that cannot be read throws vd::Failure naming its bucket
// file (in `dico_folder`) and line.

#include <string>
#include <string_view>

#include "dictionaries/compound_upkeep.h"
#include "dictionaries/dictionary_backup.h"

namespace vd {

// "lemma_CAT", TAB, the forms joined by "/", for the first analysis of every line (its lemma code read
// by the rule of one or two leading digits; its category up to the next ":" or the end of the line,
// over the later analyses when the first has no inflection code), keys by bucket
// key in order of first occurrence; keys of letter class 0 are left out.
std::string lemmas_and_forms(const BucketTexts& dico, std::string_view dico_folder);

// The lines that hold "." and `categorie` anywhere, as they stand: those of the dictionary, then, when
// `compounds` is given, those of amb and of namb.
std::string category_lines(const BucketTexts& dico, std::string_view categorie, const CompoundHalfTexts* amb,
                           const CompoundHalfTexts* namb);

// "EXTRAIT_" and the first character of the category, ".txt": a character that cannot stand in a file
// name ("/", "\", ":", a control character) reads "_".
std::string category_file_name(std::string_view categorie);

// "lemma_CAT#form" of each analysis holding "B" of the lines holding "/" and ".B", whose inflection code
// begins with neither "y" nor "x", each once.
std::string ambiguous_b_readings(const BucketTexts& dico, std::string_view dico_folder);

// For each non-empty form of `list`, the first dictionary line of its bucket that begins with it: one line
// of the form, TAB, "lemma_CAT" for each of its analyses that holds no "V".
std::string analyses_of_forms(const BucketTexts& dico, std::string_view dico_folder, std::string_view list);

}  // namespace vd
