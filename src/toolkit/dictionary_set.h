#pragma once
// The files a dictionary command rewrites (its bucket files, the backup it keeps of them, its logs),
// given their new bytes as one set (see FileSetCommit): a full disk, a failed write or a kill leaves the
// dictionary wholly as it was or wholly new, never some buckets of each, and the failure the user sees
// says which.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"
#include "toolkit/file_set_commit.h"

namespace vd {

// Appended to the failure of a set that changed nothing (a full disk while its files were written aside).
inline constexpr std::string_view nothing_changed = " ; rien n'a été modifié"_w;
// Appended to the failure of a set decided whole that could not give every file its name: the set is
// completed when the tagging window next starts (the resource folder) or by the next command that
// writes the same dictionary.
inline constexpr std::string_view completed_later = " ; la nouvelle version sera achevée au prochain démarrage"_w;

class DictionarySet {
public:
    // Completes first what a set killed under `root` left (see finish_file_set), so that what the command
    // then reads is one whole version. `root` is an existing folder that holds every file of the set.
    DictionarySet(const FileSystem& files, std::string root) : files_(files), root_(root), set_(files, std::move(root)) {}
    // The same for a dictionary kept outside the resource folder `kelmo_res` (a corpus dictionary beside
    // its contribution file): the set is noted in the resource folder before its first file is written
    // aside, and forgotten once it is whole or dropped, so that the tagging window's next start settles
    // one that a kill left (settle_noted_sets): completed when decided, dropped otherwise, as the
    // resource folder's own.
    DictionarySet(const FileSystem& files, std::string root, std::string kelmo_res);
    // A set dropped undecided is forgotten by the note; one decided but not whole stays noted.
    ~DictionarySet();
    DictionarySet(const DictionarySet&) = delete;
    DictionarySet& operator=(const DictionarySet&) = delete;

    // Runs `stage`, which stages files of the command into the set it is given (written aside: nothing
    // changes yet). A Failure goes on with nothing_changed appended to what failed; what was written
    // aside goes with this object, giving its room back.
    void stage(const std::function<void(FileSetCommit&)>& stage);
    // Stages the files that `stage` gives, when there is one, then gives every staged file its name. A
    // Failure goes on with nothing_changed appended while no file changed, with completed_later once the
    // set is decided.
    void commit(const std::function<void(FileSetCommit&)>& stage = {});

private:
    // Notes the set in the resource folder, once (a set of the resource folder itself needs no note).
    void note();
    // Takes the set out of the note.
    void forget() noexcept;

    const FileSystem& files_;
    std::string root_;
    std::string kelmo_res_;  // where the set is noted; empty for a set of the resource folder itself
    bool noted_ = false;
    FileSetCommit set_;
};

// Settles every set noted in the resource folder `kelmo_res` (see DictionarySet: completed when decided,
// dropped otherwise) and forgets it. Returns what to tell the user of each that could not be settled
// there: its folder gone (the next command that writes that dictionary settles it), or the failure that
// stopped it.
std::vector<std::string> settle_noted_sets(const FileSystem& files, std::string_view kelmo_res);

}  // namespace vd
