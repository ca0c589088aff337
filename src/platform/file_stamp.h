#pragma once
// What the system keeps of a file or folder beside its bytes: enough to tell, without reading it, that it
// is the entry seen before and unchanged since. A folder's time moves with every entry added, removed or
// renamed in it.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace vd {

class FileSystem;

struct EntryStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;        // 0 for a folder
    std::int64_t modified_ns = 0;  // since 1970, UTC
    bool is_folder = false;
    bool operator==(const EntryStamp&) const = default;
};

// The stamp of the file or folder `path` (a path as the system spells it, links followed); nothing when
// there is none.
std::optional<EntryStamp> entry_stamp(const FileSystem& files, std::string_view path);
// The same of a native path, already resolved: one look at the entry.
std::optional<EntryStamp> native_entry_stamp(const std::filesystem::path& native);

// The time now on the clock that stamps files, in nanoseconds since 1970 (UTC). The system keeps times by
// ticks of milliseconds (seconds on some disks): a time stamped within a tick of now may be stamped again
// on the next change.
std::int64_t file_clock_now_ns();

}  // namespace vd
