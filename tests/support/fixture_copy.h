// Copying a fixture tree into a test's scratch folder.
#pragma once

#include <filesystem>

namespace vd::testing {

// Copies `from` (a file or a folder, recursively) to `to` and gives every file copied one modification
// time. Copies take the time of their own copy, and under load a copy crosses clock ticks: a per-text
// index file copied before its tagged text would then look older than it, and the command under test
// would stop to ask whether to read stale index files.
inline void copy_fixture_tree(const std::filesystem::path& from, const std::filesystem::path& to) {
    namespace fs = std::filesystem;
    fs::copy(from, to, fs::copy_options::recursive);
    const fs::file_time_type when = fs::file_time_type::clock::now();
    if (fs::is_regular_file(to)) {
        fs::last_write_time(to, when);
        return;
    }
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(to))
        if (entry.is_regular_file()) fs::last_write_time(entry.path(), when);
}

}  // namespace vd::testing
