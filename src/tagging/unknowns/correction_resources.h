#pragma once
// Resource files that only the correction tools read, and the small rules they share.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "toolkit/bucket_table.h"

namespace vd {

// The FILTRAGE buckets: each dictionary form with its frequency in a reference corpus.
using FrequencyTable = BucketTable<std::int32_t>;

// Reads the 300 bucket files dico/FILTRAGE/1a.txt .. 15t.txt in that order; each non-empty line (form,
// TAB, whole-number frequency) becomes the next entry of its file's bucket when its frequency is above
// `above` (the key is not recomputed). A missing file, a line without TAB or a frequency that is no
// 32-bit whole number throws Failure naming the file and the line.
void load_filtering_buckets(const FileSystem& files, std::string_view kelmo_res, FrequencyTable& table,
                            std::int64_t above);

// The lines of utilitaires/elide.txt, each whole (the empty ones included).
std::vector<std::string> load_elided_forms(const FileSystem& files, std::string_view kelmo_res);

// The lines of a resource file of the utilitaires folder; Failure when it is missing.
std::vector<std::string> read_utility_file(const FileSystem& files, std::string_view kelmo_res, std::string_view name);

// The capital of a small letter for the replacements that take over a token's case: a to z, and
// codes 224 to 254 but for the sign ÷, lose 32; œ becomes Œ; every other byte (ß, ÿ, signs) stays.
char capital_of(char c);

// The part of `text` before its first TAB (the whole text when it has none), and the part after it.
std::string_view before_tab(std::string_view text);
std::string_view after_tab(std::string_view text);

}  // namespace vd
