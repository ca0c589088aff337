/*
 * Stages a time-stamped copy of the bucket texts into the caller's file set; nothing is committed
 * here, so the backup depends on the caller's commit.
 */
#include "dictionaries/dictionary_backup.h"

#include "platform/files.h"
#include "toolkit/backup_folder.h"

namespace vd {

std::string stage_dictionary_backup(FileSetCommit& set, const FileSystem& files, std::string_view base,
                                    std::string_view texte_horodatage, const BucketTexts& texts) {
    const std::string folder = unused_folder(files, std::string(base) + "_" + std::string(texte_horodatage));
    stage_bucket_folder(set, folder, texts);
    return folder;
}

}  // namespace vd
