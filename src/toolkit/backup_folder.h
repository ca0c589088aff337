#pragma once
// Where a command that rewrites texts in place keeps the texts as they were.

#include <string>
#include <string_view>
#include <vector>

namespace vd {

class Clock;
class FileSystem;

// The folder the texts of `tab_liste` are backed up into before a rewrite, made when missing:
// `folder` itself while it holds none of them, otherwise a new folder `folder`/<long time stamp>.
// A backup that exists is never overwritten: the texts as they were before the first run stay
// directly in `folder`, whatever a later or interrupted run does.
std::string prepare_backup_folder(const FileSystem& files, std::string_view folder,
                                  const std::vector<std::string>& tab_liste, const Clock& clock);

}  // namespace vd
