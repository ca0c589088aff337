#pragma once
// The files an import writes under names that the corpus's other commands read (REPERTOIRE.txt, the raw
// texts of ARCHIVE_BRUT): they keep their names, so an earlier file that changes is kept first in a
// stamped backup folder, and a file that holds its new bytes already is not written at all.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

class FileSetCommit;
class FileSystem;

// The earlier bytes of the files an import's set replaces, kept as files of that same set in a new
// folder `backups`/<stamp> (never over an earlier backup, a run of the same second's included: "_2",
// "_3"...), named at the first one: the backup appears with the new files, when the set is decided, or
// not at all, so that a run stopped before leaves no backup of an import that did not happen, and its
// rerun no second one. Every import that replaces a file keeps it so ("Europresse"'s journal-day files
// in ARCHIVE_BRUT/AVANT_EUROPRESSE, the raw texts of "Type : petit comtois" in
// ARCHIVE_BRUT/AVANT_PETIT_COMTOIS, the lists and raw texts of write_keeping_earlier).
class EarlierCopies {
public:
    // `backups` lies under the set's root; it is never a link (its copies would go wherever it points).
    EarlierCopies(FileSetCommit& set, std::string backups, std::string stamp);
    // Stages `earlier`, what a file of the set holds before the set replaces it, as `name` (a path from
    // the backup folder) in the backup folder.
    void keep(std::string_view name, std::string_view earlier);
    std::int64_t kept() const { return kept_; }
    // The backup folder, as the system spells paths; empty while nothing is kept.
    const std::string& folder() const { return folder_; }

private:
    FileSetCommit& set_;
    std::string backups_;
    std::string stamp_;
    std::string folder_;
    std::int64_t kept_ = 0;
};

// What a set that a killed import decided kept of the files it replaced, found in its list when a run
// completes it (`listed`: its paths from the root, as finish_file_set gives them): how many stand in a
// backup folder of `backups` (a path from the root, "ARCHIVE_BRUT/AVANT_EUROPRESSE"), and that folder
// from the root.
struct KeptInSet {
    std::int64_t files = 0;
    std::string folder;
};
KeptInSet kept_in_set(const std::vector<std::string>& listed, std::string_view backups);

// The line an import's box says, after a line end, of the files it replaced: "1 fichier journal-jour
// remplacé ; son contenu précédent est gardé dans ~/…" (`singular` and `plural` name the files).
std::string replaced_files_line(const FileSystem& files, std::int64_t replaced, std::string_view singular,
                                std::string_view plural, std::string_view folder);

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
