#pragma once
// The filtering buckets (resource_paths::filtering): the forms of the simple-form dictionary with their
// frequency in a reference corpus, 300 bucket files of lines "form, TAB, whole-number frequency" (the
// dictionary's own buckets, so that a form lies in the bucket of its file).

#include <cstdint>
#include <string_view>

#include "platform/files.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/bucket_table.h"

namespace vd {

// Forms with their frequency, each in the bucket of its file, in file order.
using FrequencyTable = BucketTable<std::int32_t>;

// `frequency`, a whole number, read from line `number` (from 1) of `file`, a file of lines "form, TAB,
// frequency" (these buckets, a reference lexicon); throws vd::Failure("nombre illisible") naming them
// otherwise.
std::int64_t checked_frequency(std::string_view frequency, std::string_view file, long number);
[[noreturn]] void throw_unreadable_frequency(std::string_view file, long number);

// Appends to `table` each non-empty line of `texts` (the 300 bucket texts of the folder `folder`) whose
// frequency is above `above`, in file order; the key is not recomputed. A line without TAB, or a
// frequency that is no whole number ("nombre illisible") or passes 32 bits ("nombre hors limites"),
// throws vd::Failure naming its bucket file and line.
void add_filtering_lines(const BucketTexts& texts, std::string_view folder, std::int64_t above, FrequencyTable& table);

// The same from the folder of the resource folder `kelmo_res`, read whole first (a missing file throws
// vd::Failure naming it).
void load_filtering_buckets(const FileReader& files, std::string_view kelmo_res, FrequencyTable& table,
                            std::int64_t above);

}  // namespace vd
