#pragma once
// A folder and all the folders below it, level by level.

#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace vd {

// `dossier_cible` as given, then its sub-folders, then theirs, and so on (breadth first); inside a
// level, grouped by parent in the order of the parents, each parent's sub-folders sorted by name
// (character codes). A sub-folder's path is its parent's path, "\" and its name. Links are not
// followed. Throws vd::Failure when `dossier_cible` is not a folder.
std::vector<std::string> LISTER_ARBORESCENCE(const FileSystem& files, std::string_view dossier_cible);

}  // namespace vd
