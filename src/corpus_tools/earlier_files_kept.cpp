#include "corpus_tools/earlier_files_kept.h"

#include "platform/failure.h"
#include "platform/files.h"
#include "toolkit/backup_folder.h"
#include "toolkit/file_holds.h"
#include "toolkit/file_set_commit.h"

namespace vd {

void write_keeping_earlier(const FileSystem& files, std::string_view corpus, const std::vector<ImportedFile>& outputs,
                           std::string_view backups, std::string_view stamp, EarlierFilesKept& result) {
    result = {};
    const std::string root(corpus);
    std::vector<const ImportedFile*> changed;
    for (const ImportedFile& output : outputs)
        if (!file_holds(files, root + "/" + std::string(output.name), output.bytes)) changed.push_back(&output);
    if (changed.empty()) {
        result.unchanged = true;
        return;
    }
    FileSetCommit set(files, root);
    // The earlier files are files of the import's own set: their backup appears with the new files or
    // not at all, so that a run stopped before the set is decided leaves no backup of an import that did
    // not happen, and its rerun no second one. Their copies are files of their own, never a second name
    // of the corpus's files, which an editor saving in place would change both ways. The backups' own
    // folder is never a link: they would be written wherever it points.
    const std::string backups_folder = root + "/" + std::string(backups);
    files.own_folder_exists(backups_folder);
    std::string backup_folder;
    for (const ImportedFile* output : changed) {
        const std::string path = root + "/" + std::string(output->name);
        if (!files.file_exists(path)) continue;
        if (backup_folder.empty()) backup_folder = unused_folder(files, backups_folder + "/" + std::string(stamp));
        set.stage(backup_folder + "/" + std::string(output->name), files.read_file(path));
    }
    for (const ImportedFile* output : changed) set.stage(root + "/" + std::string(output->name), output->bytes);
    try {
        set.commit();
    } catch (const Failure&) {
        // Once decided, the set (its backup with it) is completed by the next start or save; refused
        // before, it leaves the folder as it was.
        if (set.decided()) result.backup_folder = std::move(backup_folder);
        throw;
    }
    result.backup_folder = std::move(backup_folder);
}

}  // namespace vd
