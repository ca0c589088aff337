#pragma once
// The sets of files that a killed run had decided and that this run completed, noted where the
// completion happens (the list choice, the opening of a set, a window's start) so that the command in
// hand says so in its box: what the completion wrote is this command's writing as much as its own.
// The notes go with the FileSystem (FileSystem::completed_sets), shared by its copies; the box that
// names them is the toolkit's (toolkit/completion_boxes.h). Safe on several threads at once.

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

struct CompletedSet {
    std::string root;       // the folder of the set, as the code that completed it spelled it
    std::size_t files = 0;  // how many files took their place
};

class CompletedSets {
public:
    // A set under `root` whose `files` files (one at least) this run gave their place.
    void note(std::string_view root, std::size_t files);
    // Whether a set was completed since the command in hand began: its boxes then never say that
    // nothing was written.
    bool any() const;
    // The sets noted since the command began that no box has named yet, in the order they were
    // completed; from now on they count as named.
    std::vector<CompletedSet> take_unnamed();
    // A new command begins: the notes of the one before are forgotten.
    void forget();

private:
    mutable std::mutex mutex_;
    std::vector<CompletedSet> sets_;
    std::size_t named_ = 0;  // sets_[0, named_) are named
};

}  // namespace vd
