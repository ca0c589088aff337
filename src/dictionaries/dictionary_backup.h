#pragma once
// The backup of a dictionary folder before a command rewrites it: a copy of its 300 bucket texts
// (toolkit/formats/bucket_files.h) in a folder of its own, made with the files that replace them.

#include <string>
#include <string_view>

#include "toolkit/formats/bucket_files.h"

namespace vd {

class FileSetCommit;
class FileSystem;

// Stages into `set` the backup folder `base` & "_" & `texte_horodatage` (with "_2", "_3" ... appended
// when a file or folder holds that name already, an earlier run of the same second included, so that no
// backup is ever overwritten) holding `texts` unchanged, and returns that folder. Staged with the files
// of the rewrite, the backup appears with them, whole, or not at all (see DictionarySet).
std::string stage_dictionary_backup(FileSetCommit& set, const FileSystem& files, std::string_view base,
                                    std::string_view texte_horodatage, const BucketTexts& texts);

}  // namespace vd
