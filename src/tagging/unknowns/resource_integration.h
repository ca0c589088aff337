#pragma once
// The merging of an identification session's decisions into the resource folder: in-corrections into
// the incor list, correction pairs into the rescor table.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "toolkit/user_text.h"

namespace vd {

enum class CorrectionResource { incor, rescor };

// Merges the lines of `chosen_file` (its empty lines skipped) into the live folder R/R and rewrites its
// 300 bucket files, keeping the folder as it was in R/R_<texte_horodatage> when it existed ("_2", "_3"
// ... beside a backup of the same second). The live files and the chosen file are read and checked
// first: a fault stops the run with nothing written. The backup and the new files then appear as one
// set (see DictionarySet). Returns the number of forms left out: a key of letter class 0, a rescor line
// with an empty correction, or a second, different correction of a wrong form (the stored one stays).
// `chosen_file` is read as saved (UTF-8 or Windows-1252) and counted in `read` when given.
std::int64_t integrate_resource(const FileSystem& files, std::string_view kelmo_res, CorrectionResource resource,
                                std::string_view chosen_file, std::string_view texte_horodatage,
                                CharsetTally* read = nullptr);

// "Terminé", followed when forms were left out by CR LF, their number and " formes non intégrées".
std::string integration_message(std::int64_t left_out);

}  // namespace vd
