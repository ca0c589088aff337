/*
 * Keeps noted sets in one vector behind a mutex, with an index separating those already handed out
 * from those still waiting.
 */
#include "platform/completed_sets.h"

namespace vd {

void CompletedSets::note(std::string_view root, std::size_t files) {
    if (files == 0) return;
    const std::lock_guard lock(mutex_);
    sets_.push_back({std::string(root), files});
}

bool CompletedSets::any() const {
    const std::lock_guard lock(mutex_);
    return !sets_.empty();
}

std::vector<CompletedSet> CompletedSets::take_unnamed() {
    const std::lock_guard lock(mutex_);
    // With three sets noted and named_ at 2, this copies only the third.
    std::vector<CompletedSet> unnamed(sets_.begin() + static_cast<std::ptrdiff_t>(named_), sets_.end());
    named_ = sets_.size();
    return unnamed;
}

void CompletedSets::forget() {
    const std::lock_guard lock(mutex_);
    sets_.clear();
    named_ = 0;
}

}  // namespace vd
