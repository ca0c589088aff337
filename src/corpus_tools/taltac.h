#pragma once
// "Extraction Taltac": a table over the 300 buckets of the simple-form dictionary for an outside text
// analysis tool, one row per length class and one column per letter class.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace vd {

struct TaltacTable {
    std::string text;         // the file's bytes
    std::int64_t entries = 0; // every non-empty line of every bucket
};

// Rows 1 to 15 (length class L): for the letter classes 1 to 20, the number of non-empty lines of the
// bucket <L><letter>.txt of `sorven`, each followed by TAB, then CR LF. Row 16: a TAB, then the total of
// each letter class over the fifteen rows, each followed by TAB, without a line end. A missing bucket is
// a Failure naming it.
TaltacTable taltac_table(const FileSystem& files, std::string_view sorven);

}  // namespace vd
