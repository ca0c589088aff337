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

// Rewrites the text `source` with `rewritten`. When `backup` is not empty, the text as it was
// (`original`, its bytes) is kept there first: as a second name of the file where the file system
// allows it (the rewrite replaces the text by a rename, so the backup keeps its bytes and nothing is
// written), else as a copy. When the rewrite fails the text stays as it was, and a linked backup is
// made a file of its own before the failure goes on.
void rewrite_keeping_backup(const FileSystem& files, std::string_view source, std::string_view backup,
                            std::string_view original, std::string_view rewritten);

}  // namespace vd
