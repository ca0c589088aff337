#include "platform/folder_removal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace vd {

namespace {

constexpr int folder_flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

bool is_dot_entry(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

// Empties the open folder `fd` (closed here, whatever happens); false when something stays in it.
bool empty_folder(int fd) {
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    // The names first, then the removals: entries removed while a folder is read may make the reading
    // skip others.
    struct Entry {
        std::string name;
        bool folder;
    };
    std::vector<Entry> entries;
    bool whole = true;
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        if (is_dot_entry(entry->d_name)) continue;
        bool folder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat st {};
            if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT) whole = false;
                errno = 0;
                continue;
            }
            folder = S_ISDIR(st.st_mode);
        }
        entries.push_back({entry->d_name, folder});
        errno = 0;
    }
    if (errno != 0) whole = false;
    const int at = ::dirfd(dir);
    for (const Entry& entry : entries) {
        if (entry.folder) {
            const int sub = ::openat(at, entry.name.c_str(), folder_flags);
            if (sub < 0) {
                if (errno != ENOENT) whole = false;
                continue;
            }
            if (!empty_folder(sub)) whole = false;
        }
        if (::unlinkat(at, entry.name.c_str(), entry.folder ? AT_REMOVEDIR : 0) != 0 && errno != ENOENT) whole = false;
    }
    ::closedir(dir);
    return whole;
}

}  // namespace

bool remove_folder_within(const std::filesystem::path& parent, const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos || is_dot_entry(name.c_str())) return false;
    const int at = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (at < 0) return errno == ENOENT;
    bool gone = false;
    const int folder = ::openat(at, name.c_str(), folder_flags);
    if (folder < 0) {
        gone = errno == ENOENT;
    } else if (::flock(folder, LOCK_EX | LOCK_NB) != 0) {
        ::close(folder);  // another remover is at work on it
    } else {
        // The lock lives as long as a descriptor of the folder: empty_folder closes the one it is given.
        const int walk = ::dup(folder);
        if (walk >= 0) empty_folder(walk);
        gone = ::unlinkat(at, name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT;
        ::close(folder);
    }
    ::close(at);
    return gone;
}

bool folder_being_removed(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), folder_flags);
    if (fd < 0) return false;
    const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);  // drops the shared lock taken, if any
    return locked;
}

std::optional<FolderIdentity> folder_identity(const std::filesystem::path& folder) {
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    return FolderIdentity{st.st_dev, st.st_ino};
}

}  // namespace vd
