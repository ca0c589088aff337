#pragma once
// "longueur de partitions": the word tokens of each year of a corpus whose entries are named
// SOURCE_YYYY_MM_DD, written to "LONPARTS.txt" in the corpus folder for the years 1981 to 2015.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace vd {

inline constexpr int lonparts_first_year = 1981;
inline constexpr int lonparts_last_year = 2015;

struct PartitionLengths {
    std::string written;                      // the file written; empty when no entry's year is in the range
    std::map<long long, long long> left_out;  // the years of entries outside 1981-2015, with their words
};

// Adds the counts of each entry's index file to the year its name gives (the third "_" piece from
// the end), then writes "LONPARTS.txt" (or "LONPARTS_2.txt" ... beside an earlier one): year TAB total
// for 1981 to 2015. The words of the years outside the range are returned, for the box to name; when no
// entry's year lies in the range, nothing is written. Throws Failure with
// entry_without_year_message (sequence_expressions.h), before reading or writing anything, when a name
// gives no year, and naming the file and line for a missing index file or a malformed count.
PartitionLengths measure_partition_lengths(const FileSystem& files, std::string_view dossier_corpus,
                                           const std::vector<std::string>& tab_liste);

// The box of a run: what was written, and the years left out with their words, or that nothing was
// written when every year lies outside the range.
std::string partition_lengths_message(const FileSystem& files, const PartitionLengths& lengths);

}  // namespace vd
