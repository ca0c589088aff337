#pragma once
// The files an import writes under names that the corpus's other commands read (REPERTOIRE.txt, the raw
// texts of ARCHIVE_BRUT): they keep their names, so an earlier file that changes is kept first in a
// stamped backup folder, and a file that holds its new bytes already is not written at all.

#include <string>
#include <string_view>
#include <vector>

namespace vd {

class FileSystem;

// One file to write, named from the corpus folder ("REPERTOIRE.txt", "ARCHIVE_BRUT/1.txt").
struct ImportedFile {
    std::string_view name;
    std::string_view bytes;
};

struct EarlierFilesKept {
    bool unchanged = false;     // every file held its new bytes already: nothing was written
    std::string backup_folder;  // where the earlier files that changed were kept, empty when none
};

// Writes `outputs` under the existing folder `corpus` as one set (see FileSetCommit): a file that holds
// its new bytes already is left alone; the earlier bytes of each file that changes go first into a new
// folder `corpus`/`backups`/<stamp> (never over an earlier backup: "_2", "_3"...), as files of the same
// set, so that a failure or a kill leaves the earlier files and no backup, or the new files with their
// backup. `result.backup_folder` names the backup once the set is decided, after a Failure as well.
// Throws Failure when `backups` is a link or a write fails.
void write_keeping_earlier(const FileSystem& files, std::string_view corpus, const std::vector<ImportedFile>& outputs,
                           std::string_view backups, std::string_view stamp, EarlierFilesKept& result);

}  // namespace vd
