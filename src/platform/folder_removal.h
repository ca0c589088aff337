#pragma once
// Removing a whole folder tree that other hands may be removing at the same time, without ever leaving
// it through a symbolic link.

#include <filesystem>
#include <string>

namespace vd {

// Removes the folder `name` (one native path component) of the folder `parent`, with everything in it.
// The walk goes through open folders, never through a path looked up again: a symbolic link met inside
// is removed as a link, what it points to stays; `name` itself must be a real folder, so a link, a file
// or a name of more than one component is left as it is. An entry that goes meanwhile (another remover
// at work on the same tree) is no failure. Returns true when nothing has the name `name` any more
// (whether this call removed it, or it was not there), false when something stays.
bool remove_folder_within(const std::filesystem::path& parent, const std::string& name);

}  // namespace vd
