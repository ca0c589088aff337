#pragma once
// Reports on the simple-form dictionary that change nothing in it: its statistics (lines, ambiguous
// lines, distinct lemmas in all and for seven categories) and the lemmas of a list none of whose forms
// occurs in a frequency file.

#include <cstdint>
#include <string>
#include <string_view>

#include "dictionaries/dictionary_backup.h"

namespace vd {

struct DictionaryStatistics {
    std::int64_t formes = 0;   // dictionary lines read (empty lines are not lines)
    std::int64_t ambigues = 0; // lines of more than one analysis
    std::int64_t lemmes = 0;   // distinct lemma keys whose initial has a letter class
    std::int64_t categories[7] = {};  // A, J, N, R, SF, SM, V
};

// Counts the dictionary. A line without "," or an analysis that cannot be decoded (an empty one
// included) throws vd::Failure naming its bucket file (in `dico_folder`) and line.
DictionaryStatistics dictionary_statistics(const BucketTexts& dico, std::string_view dico_folder);

// The ten lines of the statistics file, each followed by CR LF.
std::string statistics_text(const DictionaryStatistics& s);

// The lemma keys of `list` (lines of a lemma key, TAB, its forms joined by "/") none of whose forms has a
// frequency above 0 in `frequencies` (lines of a form, TAB, a whole number; the first line of a form
// counts); keys ending in "_N" are never given. One key a line, CR LF ended, in list order. A line
// without TAB or a frequency that is not a whole number throws vd::Failure naming its file and line.
std::string orphan_lemmas(std::string_view frequencies, std::string_view frequencies_name, std::string_view list,
                          std::string_view list_name);

// The orphan file of a list file: its path less its last 4 characters, then "_LEMMES_ORPHELINS.txt".
std::string orphan_file_path(std::string_view list_path);

}  // namespace vd
