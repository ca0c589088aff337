// The drive table: which folder each drive letter of the system's paths names.

#include "platform/files.h"
#include "platform/path_chars.h"

namespace vd {

namespace fs = std::filesystem;
using path_chars::ascii_lower;

void DriveTable::map(char letter, fs::path folder) {
    folders_[ascii_lower(letter)] = std::move(folder);
}

std::optional<fs::path> DriveTable::folder(char letter) const {
    const auto it = folders_.find(ascii_lower(letter));
    if (it == folders_.end()) return std::nullopt;
    return it->second;
}

}  // namespace vd
