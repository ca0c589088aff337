#pragma once
// The backup of a dictionary folder before a command rewrites it: a copy of its 300 bucket texts
// (toolkit/formats/bucket_files.h) in a folder of its own.

#include <string>
#include <string_view>

#include "toolkit/formats/bucket_files.h"

namespace vd {

class FileSystem;

// Makes the backup folder `base` & "_" & `texte_horodatage` (with "_2", "_3" ... appended when a run of
// the same second made it already, so that no backup is ever overwritten) and copies `texts` into it
// unchanged: written aside, the folder takes its name once whole. Returns the folder. On a failure
// nothing of the backup is left, and the Failure (naming the backup's file) ends with " ; rien n'a été
// modifié": called before the command writes anything.
std::string backup_dictionary(const FileSystem& files, std::string_view base, std::string_view texte_horodatage,
                              const BucketTexts& texts);

}  // namespace vd
