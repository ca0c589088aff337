#pragma once
// Resource files that only the correction tools read, and the small rules they share.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "toolkit/formats/filtering_buckets.h"

namespace vd {

// The lines of utilitaires/elide.txt, each whole (the empty ones included).
std::vector<std::string> load_elided_forms(const FileSystem& files, std::string_view kelmo_res);

// The lines of a resource file of the utilitaires folder; Failure when it is missing.
std::vector<std::string> read_utility_file(const FileSystem& files, std::string_view kelmo_res, std::string_view name);


}  // namespace vd
