#pragma once
// "longueur de partitions": the word tokens of each year of a corpus whose entries are named
// SOURCE_YYYY_MM_DD, written to "LONPARTS.txt" in the corpus folder for the years 1981 to 2015.

#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace vd {

inline constexpr int lonparts_first_year = 1981;
inline constexpr int lonparts_last_year = 2015;

// Adds the counts of each entry's index file to the year its name gives (the third "_" piece from
// the end), then writes "LONPARTS.txt" (or "LONPARTS_2.txt" ... beside an earlier one): year TAB total
// for 1981 to 2015, and returns the path written. Throws Failure with
// entry_without_year_message (sequence_expressions.h), before reading or writing anything, when a name
// gives no year, and naming the file and line for a missing index file or a malformed count.
std::string measure_partition_lengths(const FileSystem& files, std::string_view dossier_corpus,
                         const std::vector<std::string>& tab_liste);

}  // namespace vd
