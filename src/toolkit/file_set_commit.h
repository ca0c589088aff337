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
    // A set not committed is dropped: its files aside are removed and the targets stay as they were.
    ~FileSetCommit();
    FileSetCommit(const FileSetCommit&) = delete;
    FileSetCommit& operator=(const FileSetCommit&) = delete;

    // Writes the bytes of the file `path` aside; `path` stands under the root ("<root>/name" or
    // "<root>/folder/name", spelled from the root as given). Throws Failure naming `path` when it does
    // not, or when the bytes cannot be written; Failure naming the link when a folder of `path` below
    // the root is a symbolic link (FileSystem::refuse_links_below).
    void stage(std::string_view path, std::string_view bytes);
    std::size_t size() const { return targets_.size(); }

    // Gives every staged file its name, as one set. With nothing staged, writes nothing. Throws Failure
    // when a rename fails: the list stays, and the next start or save completes the set.
    void commit();
    // Whether commit() has written the set's list: from then on the set is decided, and completed by
    // the next start or save when commit() could not finish it.
    bool decided() const { return committed_; }

private:
    const FileSystem& files_;
    std::string root_;
    std::string folder_;                // the folder of the files aside
    std::vector<std::string> targets_;  // paths from the root, in staging order
    std::optional<FolderWriter> writer_;  // made with the folder aside, at the first file
    bool committed_ = false;
};

// Completes the set that a commit killed after writing its list left under `root`, renaming each file
// still aside over its target (its folder made when missing), then removes the folder aside; without a
// list, only removes the folder (the old set stands). Nothing to do when there is no such folder. Throws
// Failure before anything is renamed: naming the list when a line of it is not a path under the root,
// naming the entry when the folder aside, the list, a file aside or a folder of a listed path below the
// root is a symbolic link (which is never followed).
void finish_file_set(const FileSystem& files, std::string_view root);

}  // namespace vd
