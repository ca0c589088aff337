#include "platform/file_stamp.h"

#include <sys/stat.h>

#include <ctime>

#include "platform/files.h"

namespace vd {

std::optional<EntryStamp> entry_stamp(const FileSystem& files, std::string_view path) {
    const auto native = files.resolve(path);
    if (!native) return std::nullopt;
    return native_entry_stamp(*native);
}

std::optional<EntryStamp> native_entry_stamp(const std::filesystem::path& native) {
    struct stat st;
    if (::stat(native.c_str(), &st) != 0) return std::nullopt;
    EntryStamp stamp;
    stamp.device = static_cast<std::uint64_t>(st.st_dev);
    stamp.inode = static_cast<std::uint64_t>(st.st_ino);
    stamp.is_folder = S_ISDIR(st.st_mode);
    stamp.size = S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
    stamp.modified_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    return stamp;
}

std::int64_t file_clock_now_ns() {
    timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace vd
