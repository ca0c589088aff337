#include "dictionaries/dictionary_backup.h"

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/backup_folder.h"

namespace vd {

std::string backup_dictionary(const FileSystem& files, std::string_view base, std::string_view texte_horodatage,
                              const BucketTexts& texts) {
    const std::string folder = unused_folder(files, std::string(base) + "_" + std::string(texte_horodatage));
    // Written aside and given its name once whole: a full disk or a kill never leaves a backup of some of
    // the files under a backup's name. What a killed run left aside goes with its temporary files.
    const std::string aside = files.create_temporary_folder(folder_of(folder));
    try {
        write_bucket_folder(files, aside, texts);
        files.rename_folder(aside, folder);
    } catch (const Failure& failure) {
        try {
            files.remove_folder(aside);
        } catch (const Failure&) {
            // The failure that stopped the backup is the one to report; the sweep takes the rest.
        }
        // Every caller backs up before it writes: the user is told that the dictionary is as it was,
        // and the file is named where the backup was to hold it.
        std::string file = failure.file();
        if (file.starts_with(aside)) file = folder + file.substr(aside.size());
        throw Failure(failure.what_failed() + std::string(" ; rien n'a été modifié"_w), file, failure.line());
    }
    return folder;
}

}  // namespace vd
