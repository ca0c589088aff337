#pragma once
// Removing a whole folder tree that other hands may be removing at the same time, without ever leaving
// it through a symbolic link.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace vd {

// Removes the folder `name` (one native path component) of the folder `parent`, with everything in it.
// The walk goes through open folders, never through a path looked up again: a symbolic link met inside
// is removed as a link, what it points to stays; `name` itself must be a real folder, so a link, a file
// or a name of more than one component is left as it is. An entry that goes meanwhile (another remover
// at work on the same tree) is no failure. Returns true when nothing has the name `name` any more
// (whether this call removed it, or it was not there), false when something stays.
// While it works on a folder, remove_folder_within holds a lock on it, so that a second remover, of this
// process or another, leaves that folder to the first (returning false for it).
bool remove_folder_within(const std::filesystem::path& parent, const std::string& name);

// Whether a remover (remove_folder_within, in any process) is at work on the folder `folder`.
bool folder_being_removed(const std::filesystem::path& folder);

// Which folder a name designates, links not followed: the same name given to another folder later (a
// number reused for a folder set aside) is another identity. Nothing when `folder` is no real folder.
struct FolderIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FolderIdentity&) const = default;
};
std::optional<FolderIdentity> folder_identity(const std::filesystem::path& folder);

}  // namespace vd
