#pragma once
// Whole files under one root folder that take their new bytes together, or not at all, even when the
// process is killed half-way. Each file is first written aside into the root's folder
// `.virdalon-ensemble`; then the list of their paths is written there (the moment the set is decided);
// then each file aside is renamed over its target; then the list and the folder go. Killed before the
// list stands, the process leaves the old set and some files aside, which are dropped; killed after,
// it leaves a list that `finish_file_set` completes, so that every file of the set gets its new bytes.
// A rename per file is what makes each file whole; the list is what makes the set whole.

#include "platform/files.h"

#include <cstddef>
#include <mutex>
#include <unordered_map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

class FileSetCommit {
public:
    // Finishes what an earlier set left under `root` (see finish_file_set). `root` is an existing
    // folder, as the system spells paths.
    FileSetCommit(const FileSystem& files, std::string root);
    // The files of a set decided by a killed run that the constructor gave their new bytes: what the
    // command's message owes the user, since the run changed them before staging anything of its own
    // (noted in FileSystem::completed_sets, which the box of the command names).
    std::size_t completed_earlier() const { return completed_.size(); }
    // Those files, as the root and the set's list spell them ("<root>/A.txt").
    const std::vector<std::string>& completed_files() const { return completed_; }
    // The paths from the root of that set (its list), so that a command can say what it held (the
    // backup of the files it replaced); empty when none was completed.
    const std::vector<std::string>& completed_set() const { return completed_set_; }
    // A set not committed is dropped: its files aside are removed and the targets stay as they were.
    ~FileSetCommit();
    FileSetCommit(const FileSetCommit&) = delete;
    FileSetCommit& operator=(const FileSetCommit&) = delete;

    // Writes the bytes of the file `path` aside; `path` stands under the root ("<root>/name" or
    // "<root>/folder/name", spelled from the root as given). Throws Failure naming `path` when it does
    // not, when a folder holds its name, or when the bytes cannot be written; Failure naming the link
    // when a folder of `path` below the root is a symbolic link (FileSystem::refuse_links_below).
    // Safe on several threads at once; the stages of one file come from one thread, in their order.
    void stage(std::string_view path, std::string_view bytes);
    // The same for a result that may hold its new bytes already (the same import run again): such a
    // file is neither staged nor rewritten, so that a second run changes nothing a first one wrote.
    // True when the file was staged.
    bool stage_changed(std::string_view path, std::string_view bytes);
    // The same with the bytes of the existing file `source`, given aside as a second name of it where
    // the file system allows (FileSystem::link_file: nothing is written), else as a copy. For a backup,
    // whose file keeps its bytes when `source` is later replaced by a rename.
    void stage_kept(std::string_view path, std::string_view source);
    const FileSystem& files() const { return files_; }
    std::size_t size() const {
        const std::lock_guard lock(mutex_);
        return targets_.size();
    }
    // Makes the folder `path` (under the root, as stage() says) with the set's files, even when none of
    // them lies in it: made before the set is decided, as the folders of the files are, so that a full
    // disk or a kill before the decision leaves no empty folder of it. A set with no file makes none.
    void bring_folder(std::string_view path);
    // Takes back the latest file staged for `path` (nothing when none is): it has no part in the set.
    void discard(std::string_view path);
    // The file that holds the bytes `path` takes at the commit: its latest file aside, or `path` itself
    // when none is staged for it (names compared as the file system compares them). Safe on other
    // threads while this one stages, so that a rewrite that reads a file again (a list naming a text
    // twice, a second pass) reads what it gave.
    std::string pending_file(std::string_view path) const;

    // Gives every staged file its name, as one set. With nothing staged, writes nothing. The folders of
    // the targets that are missing are made before the set is decided, so that a full disk refuses
    // them while the old set still stands (and those made are removed). Throws Failure when a rename
    // fails: the list stays, and the next start or save completes the set.
    void commit();
    // Whether commit() has written the set's list: from then on the set is decided, and completed by
    // the next start or save when commit() could not finish it.
    bool decided() const { return committed_; }

private:
    // The path of `path` from the root, "/" separated; empty when it does not stand under the root.
    std::string relative_of(std::string_view path) const;
    // The same, checked as stage() says; makes the folder aside at the first file.
    std::string relative_for_staging(std::string_view path);
    // A new slot of the list, empty until add_target fills it.
    std::size_t take_slot();
    // Records the file aside just made in `slot` for `relative`.
    void add_target(std::size_t slot, std::string relative);

    const FileSystem& files_;
    std::string root_;
    std::string folder_;                // the folder of the files aside
    std::vector<std::string> targets_;  // paths from the root, in staging order ("" for a slot left empty)
    std::vector<std::string> brought_;  // folders from the root that bring_folder named
    std::unordered_map<std::string, std::size_t> latest_;  // folded path from the root: its latest file aside
    mutable std::mutex mutex_;          // guards writer_'s making, targets_ and latest_
    std::optional<FolderWriter> writer_;  // made with the folder aside, at the first file
    bool committed_ = false;
    std::vector<std::string> completed_;  // see completed_files
    std::vector<std::string> completed_set_;
};

// Completes the set that a commit killed after writing its list left under `root`, renaming each file
// still aside over its target (its folder made when missing), then removes the folder aside; without a
// list, only removes the folder (the old set stands). Returns how many files it renamed into place, and
// puts the set's list (its paths from the root) into `completed_set` when given and some were; notes
// them in FileSystem::completed_sets, so that the box of the command in hand names them
// ("Passage interrompu achevé : ...", toolkit/completion_boxes.h). Nothing to do when there is no such
// folder. Throws
// Failure before anything is renamed: naming the list when a line of it is not a path under the root,
// naming the entry when the folder aside, the list, a file aside or a folder of a listed path below the
// root is a symbolic link (which is never followed).
std::size_t finish_file_set(const FileSystem& files, std::string_view root,
                            std::vector<std::string>* completed_set = nullptr);

}  // namespace vd
