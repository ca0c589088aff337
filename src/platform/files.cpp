#include "platform/files.h"

#include "platform/failure.h"
#include "platform/large_memory.h"
#include "platform/path_chars.h"
#include "platform/text.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <system_error>
#include <csignal>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace vd {

namespace fs = std::filesystem;
using path_chars::is_separator;
using path_chars::is_ascii_letter;

// ---------------------------------------------------------------------------------------------
// Resolver

// What tells that a folder changed: any entry added, removed or renamed moves its modification time.
struct FolderStamp {
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    bool operator==(const FolderStamp& o) const {
        return device == o.device && inode == o.inode && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec;
    }
};

namespace {

// The component of `path` that starts at `pos`, up to the next separator; `pos` moves past that
// separator.
std::string_view next_component(std::string_view path, std::size_t& pos) {
    std::size_t end = pos;
    while (end < path.size() && !is_separator(path[end])) ++end;
    const std::string_view component = path.substr(pos, end - pos);
    pos = end + 1;
    return component;
}

bool entry_exists(const fs::path& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

std::optional<FolderStamp> stamp_of(const fs::path& folder) {
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    return FolderStamp{st.st_dev, st.st_ino, st.st_mtim};
}

// Folder times come from a clock that may advance only every few milliseconds.
bool is_recent(const timespec& modified) {
    timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    const long long age_ns = (static_cast<long long>(now.tv_sec) - modified.tv_sec) * 1'000'000'000LL +
                             (now.tv_nsec - modified.tv_nsec);
    return age_ns < 50'000'000LL;
}


}  // namespace

// Per folder: folded Windows-1252 name -> the entry it designates. When several entries fold alike,
// the first by character codes is kept, so the choice does not depend on the order the disk gives.
//
// An index is used only while the folder's stamp is the one taken just before the folder was read
// (and that stamp was not too recent to tell a later change in the same tick); this process's own
// creations and removals update the index in place when the stamp was current just before them, so
// that writing thousands of files into one folder does not read it again for each.
struct FileSystem::FolderCache {
    struct Entry {
        std::string native;  // the name on disk
        std::string name;    // the same in Windows-1252
        int count = 0;       // entries of the folder that fold to the same name
    };
    struct Index {
        FolderStamp stamp;
        // Read while its stamp was still recent: a change in the same clock tick, after the reading,
        // would leave the stamp as it was, so such an index is read again before it is trusted.
        bool recent = false;
        std::unordered_map<std::string, Entry> entries;
    };

    static constexpr std::size_t max_folders = 256;

    std::mutex mutex;
    std::unordered_map<std::string, Index> folders;
    // Folders already cleared of the temporary files that killed runs left behind.
    std::unordered_set<std::string> swept;
    // The running number of the next temporary file's name.
    std::atomic<unsigned long> next_temporary{0};

    static void add(Index& index, std::string_view native) {
        std::string name = from_utf8(native);
        // A name that Windows-1252 cannot spell ("?" stands for what it lacks) is reached by no
        // spelling of ours: matching it would let "?.txt" overwrite a file named in Chinese.
        if (to_utf8(name) != native) return;
        auto [it, inserted] = index.entries.try_emplace(folded_name(name));
        Entry& entry = it->second;
        ++entry.count;
        if (inserted || compare_codes(name, entry.name) < 0) {
            entry.native = native;
            entry.name = std::move(name);
        }
    }

    // The native name of the entry of `folder` matching `wanted` without regard to case.
    std::optional<std::string> find(const fs::path& folder, std::string_view wanted) {
        const auto stamp = stamp_of(folder);
        if (!stamp) return std::nullopt;
        const std::lock_guard lock(mutex);
        Index* index = nullptr;
        const auto it = folders.find(folder.native());
        if (it != folders.end() && it->second.stamp == *stamp && !it->second.recent) {
            index = &it->second;
        } else {
            DIR* dir = ::opendir(folder.c_str());
            if (!dir) return std::nullopt;
            if (it == folders.end() && folders.size() >= max_folders) folders.clear();
            index = &folders[folder.native()];
            index->stamp = *stamp;  // taken before reading: a change meanwhile shows next time
            index->recent = is_recent(stamp->modified);
            index->entries.clear();
            while (const dirent* e = ::readdir(dir)) {
                const std::string_view native = e->d_name;
                if (native != "." && native != "..") add(*index, native);
            }
            ::closedir(dir);
        }
        const auto found = index->entries.find(folded_name(wanted));
        if (found == index->entries.end()) return std::nullopt;
        return found->second.native;
    }

    enum class Change { created, rewritten, removed };

    // After this process changed the entry `native` of `folder`, whose stamp was `before` just ahead.
    void note_change(const fs::path& folder, const std::optional<FolderStamp>& before, std::string_view native,
                     Change change) {
        const auto after = stamp_of(folder);
        const std::lock_guard lock(mutex);
        const auto it = folders.find(folder.native());
        if (it == folders.end()) return;
        Index& index = it->second;
        bool kept = before && after && index.stamp == *before;
        if (kept && change == Change::created) {
            add(index, native);
        } else if (kept && change == Change::removed) {
            const auto entry = index.entries.find(folded_name(from_utf8(native)));
            if (entry != index.entries.end()) {
                if (--entry->second.count == 0) index.entries.erase(entry);
                // The entry that stood for others of the same folded name went: which one comes
                // next is decided by reading the folder again.
                else if (entry->second.native == native) kept = false;
            }
        }
        if (kept) {
            // Our own change is known whole; only another program writing into the same folder
            // within the same clock tick could slip by.
            index.stamp = *after;
            index.recent = false;
        } else {
            folders.erase(it);
        }
    }
};

FileSystem::FileSystem(DriveTable drives)
    : drives_(std::move(drives)), cache_(std::make_shared<FolderCache>()) {}

std::optional<fs::path> FileSystem::resolve(std::string_view path) const {
    if (path.empty()) return std::nullopt;
    fs::path root;
    std::size_t pos = 0;
    if (path.size() >= 2 && path[1] == ':' && is_ascii_letter(path[0])) {
        auto folder = drives_.folder(path[0]);
        if (!folder) return std::nullopt;
        root = std::move(*folder);
        pos = 2;
    } else if (path[0] == ':') {
        return std::nullopt;  // a drive path whose letter is missing
    } else if (is_separator(path[0])) {
        root = "/";
    } else {
        std::error_code ec;
        root = fs::current_path(ec);
        if (ec) return std::nullopt;
    }

    // Most paths name an entry spelt as on disk, or a new entry of a folder spelt so: one or two
    // look-ups settle them, where the walk below costs one per component. Whatever exists under the
    // exact spelling is what the walk would find, as it tries that spelling first at every level.
    {
        fs::path exact = root;
        std::string_view last;
        bool plain = true;
        for (std::size_t p = pos; p < path.size();) {
            const std::string_view component = next_component(path, p);
            if (component.empty() || component == ".") continue;
            if (component == "..") {
                plain = false;
                break;
            }
            exact /= to_utf8(component);
            last = component;
        }
        if (plain && !last.empty()) {
            if (entry_exists(exact)) return exact;
            fs::path parent = exact.parent_path();
            if (entry_exists(parent)) {
                if (auto found = cache_->find(parent, last)) return parent / *found;
                return exact;
            }
        }
    }

    // Each level records whether it exists, so that ".." comes back to a state known to exist and
    // a new component below a missing one is not looked for on disk.
    struct Level {
        fs::path path;
        bool exists;
    };
    std::vector<Level> levels{{root, entry_exists(root)}};
    std::string native;
    while (pos < path.size()) {
        const std::string_view component = next_component(path, pos);
        if (component.empty() || component == ".") continue;
        if (component == "..") {
            if (levels.size() > 1) levels.pop_back();  // never above the drive's folder or "/"
            continue;
        }
        const Level& parent = levels.back();
        native = to_utf8(component);
        fs::path candidate = parent.path / native;
        bool exists = false;
        if (parent.exists) {
            if (entry_exists(candidate)) {
                exists = true;
            } else if (auto found = cache_->find(parent.path, component)) {
                candidate = parent.path / *found;
                exists = true;
            }
        }
        levels.push_back({std::move(candidate), exists});
    }
    return std::move(levels.back().path);
}

bool FileSystem::folder_exists(std::string_view path) const {
    const auto p = resolve(path);
    struct stat st;
    return p && ::stat(p->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileSystem::file_exists(std::string_view path) const {
    const auto p = resolve(path);
    struct stat st;
    return p && ::stat(p->c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// ---------------------------------------------------------------------------------------------
// Reading

namespace {

// Closes a descriptor on every path out of a function.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { if (fd_ >= 0) ::close(fd_); }
    int get() const { return fd_; }
    // Closes now and says whether the close succeeded (a write error can show only here).
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string string_of(std::string_view s) { return std::string(s); }

// The whole file at a native path; false when it cannot be read.
bool read_native(const fs::path& p, std::string& bytes) {
    FileDescriptor fd(::open(p.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return false;
    bytes.clear();
    char buffer[65536];
    bool sized = false;
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n > 0) {
            // A file larger than the buffer gets its whole size at once: growing by copies, a file of
            // megabytes would pass through fresh memory twice its size.
            struct stat st;
            if (!sized && static_cast<std::size_t>(n) == sizeof buffer && ::fstat(fd.get(), &st) == 0 && st.st_size > 0)
                bytes.reserve(static_cast<std::size_t>(st.st_size));
            sized = true;
            bytes.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            return true;
        } else if (errno != EINTR) {
            return false;
        }
    }
}

// "écriture impossible", with why when the system says it in terms a user can act on.
std::string write_failure(int error) {
    std::string what("écriture impossible"_w);
    switch (error) {
        case ENOSPC: what += " (disque plein)"; break;
        case EDQUOT: what += std::string(" (quota dépassé)"_w); break;
        case EFBIG: what += " (fichier trop grand)"; break;
        case EACCES:
        case EPERM: what += std::string(" (permission refusée)"_w); break;
        case EROFS: what += " (disque en lecture seule)"; break;
        case EIO: what += std::string(" (erreur d'entrée-sortie)"_w); break;
        default: break;
    }
    return what;
}

// The process that wrote a temporary file ".virdalon-<pid>-<n>.tmp", when the name is of that shape.
std::optional<pid_t> temporary_owner(std::string_view name) {
    constexpr std::string_view prefix = ".virdalon-";
    if (!name.starts_with(prefix) || !name.ends_with(".tmp")) return std::nullopt;
    name.remove_prefix(prefix.size());
    name.remove_suffix(4);
    const std::size_t dash = name.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == name.size()) return std::nullopt;
    long pid = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (i == dash) continue;
        if (c < '0' || c > '9') return std::nullopt;
        if (i < dash) {
            pid = pid * 10 + (c - '0');
            if (pid > 4194304) return std::nullopt;
        }
    }
    return static_cast<pid_t>(pid);
}

// Removes the temporary files and staging folders of our naming whose process is gone: a run killed
// between writing and renaming leaves them behind, and nothing else would ever remove them.
void remove_stale_temporaries(const fs::path& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const pid_t self = ::getpid();
    while (const dirent* e = ::readdir(dir)) {
        const auto owner = temporary_owner(e->d_name);
        if (!owner || *owner == self) continue;
        if (::kill(*owner, 0) == 0 || errno != ESRCH) continue;
        // A staging folder (see FileStaging) goes with what it holds.
        if (::unlinkat(::dirfd(dir), e->d_name, 0) != 0 && errno == EISDIR) {
            std::error_code ec;
            fs::remove_all(folder / e->d_name, ec);
        }
    }
    ::closedir(dir);
}

}  // namespace

std::string FileSystem::read_file(std::string_view path) const {
    std::string bytes;
    read_file_into(path, bytes);
    return bytes;
}

void FileSystem::read_blocks(std::string_view path, std::size_t block,
                             const std::function<bool(std::string_view)>& take) const {
    const auto p = resolve(path);
    if (!p) throw Failure("fichier absent", string_of(path));
    FileDescriptor fd(::open(p->c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) throw Failure(errno == ENOENT || errno == ENOTDIR ? "fichier absent" : "lecture impossible", string_of(path));
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) throw Failure("lecture impossible", string_of(path));
    if (S_ISDIR(st.st_mode)) throw Failure("fichier absent", string_of(path));
    const std::unique_ptr<char[]> buffer(new char[std::max<std::size_t>(block, 1)]);
    for (;;) {
        // A block is filled whole but at the end of the file, whatever sizes the reads come in.
        std::size_t size = 0;
        while (size < block) {
            const ssize_t n = ::read(fd.get(), buffer.get() + size, block - size);
            if (n > 0) size += static_cast<std::size_t>(n);
            else if (n == 0) break;
            else if (errno != EINTR) throw Failure("lecture impossible", string_of(path));
        }
        if (size == 0 || !take(std::string_view(buffer.get(), size)) || size < block) return;
    }
}

void FileSystem::read_file_into(std::string_view path, std::string& bytes) const {
    const auto fail = [&](const char* what) {
        bytes.clear();
        throw Failure(what, string_of(path));
    };
    const auto p = resolve(path);
    if (!p) fail("fichier absent");
    FileDescriptor fd(::open(p->c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) fail(errno == ENOENT || errno == ENOTDIR ? "fichier absent" : "lecture impossible");
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) fail("lecture impossible");
    if (S_ISDIR(st.st_mode)) fail("fichier absent");
    // Read straight into the string, sized for the whole file and one byte more (a file that grows
    // meanwhile makes it grow): no copy through a buffer of our own. The string is not emptied first:
    // what it holds already is overwritten rather than filled with zeros, so that a buffer reused for
    // files of some 40 MB is not written twice.
    const std::size_t expected = S_ISREG(st.st_mode) && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
    reserve_large(bytes, expected + 1);
    bytes.resize(std::max<std::size_t>(expected + 1, 4096));
    std::size_t size = 0;
    for (;;) {
        if (size == bytes.size()) bytes.resize(2 * bytes.size());
        const ssize_t n = ::read(fd.get(), bytes.data() + size, bytes.size() - size);
        if (n > 0) {
            size += static_cast<std::size_t>(n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            fail("lecture impossible");
        }
    }
    bytes.resize(size);
}

std::string FileReader::read_file(std::string_view path) const {
    if (files_) return files_->read_file(path);
    const auto it = texts_->find(path);
    if (it == texts_->end()) throw Failure("fichier absent", string_of(path));
    return it->second;
}

std::optional<FileReader::Folder> FileReader::folder(std::string_view folder) const {
    Folder reader;
    if (files_) {
        reader.disk_ = files_->folder_reader(folder);
        if (!reader.disk_) return std::nullopt;
        return reader;
    }
    reader.texts_ = texts_;
    reader.prefix_ = string_of(folder) + "/";
    const auto it = texts_->lower_bound(reader.prefix_);
    if (it == texts_->end() || !it->first.starts_with(reader.prefix_)) return std::nullopt;
    return reader;
}

bool FileReader::Folder::read(std::string_view name, std::string& bytes) const {
    if (disk_) return disk_->read(name, bytes);
    const auto it = texts_->find(prefix_ + string_of(name));
    if (it == texts_->end()) return false;
    bytes = it->second;
    return true;
}

std::vector<std::string> FileSystem::read_lines(std::string_view path) const {
    const std::string bytes = read_file(path);
    std::vector<std::string_view> views;
    split_lines(bytes, views);
    return {views.begin(), views.end()};
}

// ---------------------------------------------------------------------------------------------
// Writing

fs::path FileSystem::resolve_for_write(std::string_view path, std::string_view what) const {
    auto p = resolve(path);
    // A missing folder is named, not the file that was to go in it.
    if (!p) throw Failure(std::string(what), string_of(what == "dossier absent" ? folder_of(path) : path));
    return std::move(*p);
}

void FileSystem::sweep_once(const fs::path& folder) const {
    bool first_write_here = false;
    {
        std::lock_guard lock(cache_->mutex);
        first_write_here = cache_->swept.insert(folder.native()).second;
    }
    if (first_write_here) remove_stale_temporaries(folder);
}

int FileSystem::create_temporary(const fs::path& folder, std::string_view path, fs::path& temporary) const {
    // The pid and a running number name it: a name left by a dead process of the same pid is skipped
    // by O_EXCL. (Opening the system's random device for each write showed in profiles.) A short name
    // of its own, so that a target name near the length limit still gets one.
    int raw_fd = -1;
    for (int attempt = 0; attempt < 100 && raw_fd < 0; ++attempt) {
        std::string name = ".virdalon-";
        name += std::to_string(::getpid());
        name += '-';
        name += std::to_string(cache_->next_temporary.fetch_add(1, std::memory_order_relaxed));
        name += ".tmp";
        temporary = folder / name;
        raw_fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (raw_fd < 0 && errno != EEXIST) break;
    }
    if (raw_fd < 0) throw Failure(write_failure(errno), string_of(path));
    return raw_fd;
}

fs::path FileSystem::write_temporary(const fs::path& folder, std::string_view path, std::string_view bytes,
                                     bool start_writeback) const {
    fs::path temporary;
    FileDescriptor fd(create_temporary(folder, path, temporary));
    const bool written = write_all(fd.get(), bytes);
    const int write_error = errno;
    // Only a hint: where it fails, the system writes the bytes out in its own time, as without it.
    if (written && start_writeback) ::sync_file_range(fd.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
    const bool closed = fd.close();
    if (!written || !closed) {
        const int error = written ? errno : write_error;
        ::unlink(temporary.c_str());
        throw Failure(write_failure(error), string_of(path));
    }
    return temporary;
}

void FileSystem::rename_over(const fs::path& temporary, const fs::path& target, bool existed,
                             std::string_view path) const {
    // A file written over keeps its permissions.
    struct stat old;
    if (existed && ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::chmod(temporary.c_str(), old.st_mode & 07777);
    try {
        if (before_rename_) before_rename_(temporary);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throw Failure(write_failure(error), string_of(path));
    }
}

void FileSystem::put_in_place(const fs::path& temporary, const fs::path& target, std::string_view path,
                              const std::optional<FolderStamp>& before) const {
    const bool existed = entry_exists(target);
    rename_over(temporary, target, existed, path);
    cache_->note_change(target.parent_path(), before, target.filename().native(),
                        existed ? FolderCache::Change::rewritten : FolderCache::Change::created);
}

void FileSystem::write_whole(std::string_view path, const fs::path& target, std::string_view bytes) const {
    const fs::path folder = target.parent_path();
    // Taken before the temporary file changes the folder.
    const auto before = stamp_of(folder);
    if (!before) throw Failure("dossier absent", string_of(folder_of(path)));
    sweep_once(folder);
    // The temporary file sits beside the target, so the rename stays on one file system and is atomic.
    put_in_place(write_temporary(folder, path, bytes), target, path, before);
}

void FileSystem::write_file(std::string_view path, std::string_view bytes) const {
    write_whole(path, resolve_for_write(path, "dossier absent"), bytes);
}

void FileSystem::write_lines(std::string_view path, const std::vector<std::string>& lines) const {
    std::size_t total = 0;
    for (const std::string& line : lines) total += line.size() + 2;
    std::string bytes;
    bytes.reserve(total);
    for (const std::string& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    write_file(path, bytes);
}

void FileSystem::append_file(std::string_view path, std::string_view bytes) const {
    const fs::path target = resolve_for_write(path, "dossier absent");
    const auto before = stamp_of(target.parent_path());
    const bool existed = entry_exists(target);
    FileDescriptor fd(::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666));
    if (fd.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) throw Failure("dossier absent", string_of(folder_of(path)));
        throw Failure(write_failure(errno), string_of(path));
    }
    if (!existed)
        cache_->note_change(target.parent_path(), before, target.filename().native(), FolderCache::Change::created);
    const bool written = write_all(fd.get(), bytes);
    const int write_error = errno;
    const bool closed = fd.close();
    if (!closed || !written) throw Failure(write_failure(written ? errno : write_error), string_of(path));
}

void FileSystem::copy_file(std::string_view from, std::string_view to) const {
    const std::string bytes = read_file(from);
    write_file(to, bytes);
}

bool FileSystem::link_file(std::string_view from, std::string_view to) const {
    const auto source = resolve(from);
    struct stat st;
    if (!source || ::lstat(source->c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) return false;
    const auto target = resolve(to);
    if (!target || entry_exists(*target)) return false;
    const fs::path folder = target->parent_path();
    const auto before = stamp_of(folder);
    if (!before || ::link(source->c_str(), target->c_str()) != 0) return false;
    cache_->note_change(folder, before, target->filename().native(), FolderCache::Change::created);
    return true;
}

void FileSystem::remove_file(std::string_view path) const {
    const auto p = resolve(path);
    if (!p) return;
    const auto before = stamp_of(p->parent_path());
    if (::unlink(p->c_str()) == 0)
        cache_->note_change(p->parent_path(), before, p->filename().native(), FolderCache::Change::removed);
    else if (errno != ENOENT && errno != ENOTDIR)
        throw Failure("suppression impossible", string_of(path));
}

void FileSystem::create_folder(std::string_view path) const {
    const fs::path target = resolve_for_write(path, "lecteur absent");
    std::error_code ec;
    fs::create_directories(target, ec);
    if (ec) throw Failure(std::string("création de dossier impossible"_w), string_of(path));
}

void FileSystem::remove_folder(std::string_view path) const {
    const auto p = resolve(path);
    if (!p) return;
    std::error_code ec;
    fs::remove_all(*p, ec);  // removes links, never what they point to
    if (ec) throw Failure("suppression impossible", string_of(path));
}

FolderWriter FileSystem::folder_writer(std::string_view folder) const {
    const auto p = resolve(folder);
    const int fd = p ? ::open(p->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (fd < 0) throw Failure("dossier absent", string_of(folder));
    return FolderWriter(fd, string_of(folder));
}

FolderWriter::~FolderWriter() {
    if (folder_ >= 0) ::close(folder_);
}

FolderWriter& FolderWriter::operator=(FolderWriter&& other) noexcept {
    if (this != &other) {
        if (folder_ >= 0) ::close(folder_);
        folder_ = std::exchange(other.folder_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

void FolderWriter::write(std::string_view name, std::string_view bytes) const {
    FileDescriptor fd(::openat(folder_, to_utf8(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    const bool written = fd.get() >= 0 && write_all(fd.get(), bytes);
    if (!fd.close() || !written) throw Failure(std::string("écriture impossible"_w), path_ + "/" + string_of(name));
}

std::optional<FolderReader> FileSystem::folder_reader(std::string_view folder) const {
    const auto p = resolve(folder);
    struct stat st;
    if (!p || ::stat(p->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    return FolderReader(*this, *p, string_of(folder));
}

bool FolderReader::read(std::string_view name, std::string& bytes) const {
    if (read_native(folder_ / to_utf8(name), bytes)) return true;
    const std::string path = path_ + "/" + string_of(name);
    if (!files_->file_exists(path)) return false;
    files_->read_file_into(path, bytes);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The files of one folder

// Folded Windows-1252 name -> the name on disk, chosen as the resolver chooses (FolderCache::add).
struct FolderFiles::Names {
    std::unordered_map<std::string, FileSystem::FolderCache::Entry> entries;
    // The folder, open: an append names its file from it, without walking the folder's path again.
    int folder = -1;
    Names() = default;
    Names(const Names&) = delete;
    Names& operator=(const Names&) = delete;
    ~Names() {
        if (folder >= 0) ::close(folder);
    }
};

FolderFiles::FolderFiles(const FileSystem& files, fs::path folder, std::string path, std::shared_ptr<Names> names)
    : files_(&files), folder_(std::move(folder)), path_(std::move(path)), names_(std::move(names)) {}

FolderFiles FileSystem::folder_files(std::string_view folder) const {
    const auto p = resolve(folder);
    struct stat st;
    if (!p || ::stat(p->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) throw Failure("dossier absent", string_of(folder));
    sweep_once(*p);
    auto names = std::make_shared<FolderFiles::Names>();
    FolderCache::Index index;
    DIR* dir = ::opendir(p->c_str());
    if (!dir) throw Failure("lecture impossible", string_of(folder));
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view native = e->d_name;
        if (native != "." && native != "..") FolderCache::add(index, native);
    }
    ::closedir(dir);
    names->entries = std::move(index.entries);
    names->folder = ::open(p->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (names->folder < 0) throw Failure("lecture impossible", string_of(folder));
    return FolderFiles(*this, *p, string_of(folder), std::move(names));
}

bool FolderFiles::exists(std::string_view name) const { return names_->entries.contains(folded_name(name)); }

std::string FolderFiles::native_name(std::string_view name, bool& existed) {
    auto [it, inserted] = names_->entries.try_emplace(folded_name(name));
    existed = !inserted;
    if (inserted) {
        it->second.native = to_utf8(name);
        it->second.name = name;
        it->second.count = 1;
    }
    return it->second.native;
}

std::string FolderFiles::path_of(std::string_view name) const {
    std::string path = path_;
    path += '/';
    path += name;
    return path;
}

void FolderFiles::write(std::string_view name, std::string_view bytes) {
    bool existed = false;
    const fs::path target = folder_ / native_name(name, existed);
    const std::string path = path_of(name);
    files_->rename_over(files_->write_temporary(folder_, path, bytes), target, existed, path);
}

void FolderFiles::append(std::string_view name, std::string_view bytes) {
    bool existed = false;
    const std::string native = native_name(name, existed);
    FileDescriptor fd(::openat(names_->folder, native.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666));
    if (fd.get() < 0) throw Failure(write_failure(errno), path_of(name));
    const bool written = write_all(fd.get(), bytes);
    const int write_error = errno;
    const bool closed = fd.close();
    if (!closed || !written) throw Failure(write_failure(written ? errno : write_error), path_of(name));
}

void FileSystem::rename_folder(std::string_view from, std::string_view to) const {
    const auto source = resolve(from);
    if (!source || !entry_exists(*source)) throw Failure("dossier absent", string_of(from));
    const fs::path target = resolve_for_write(to, "lecteur absent");
    // A folder renamed moves the modification time of both parents: the resolver's indexes of them
    // are read again when next used.
    if (entry_exists(target)) throw Failure("renommage impossible", string_of(to));
    if (before_rename_) before_rename_(*source);
    if (::rename(source->c_str(), target.c_str()) != 0) throw Failure("renommage impossible", string_of(to));
}

bool FileSystem::exchange_folders(std::string_view a, std::string_view b) const {
    const auto first = resolve(a);
    const auto second = resolve(b);
    struct stat st;
    if (!first || ::stat(first->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) throw Failure("dossier absent", string_of(a));
    if (!second || ::stat(second->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) throw Failure("dossier absent", string_of(b));
    if (before_rename_) before_rename_(*first);
    if (::renameat2(AT_FDCWD, first->c_str(), AT_FDCWD, second->c_str(), RENAME_EXCHANGE) == 0) return true;
    // File systems without the swap (vfat, older network shares) say so by one of these.
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) return false;
    throw Failure("renommage impossible", string_of(b));
}

void FileSystem::move_file(std::string_view from, std::string_view to) const {
    const auto source = resolve(from);
    struct stat st;
    if (!source || ::lstat(source->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) throw Failure("fichier absent", string_of(from));
    const fs::path target = resolve_for_write(to, "dossier absent");
    const fs::path folder = target.parent_path();
    const auto before_source = stamp_of(source->parent_path());
    const auto before = stamp_of(folder);
    if (!before) throw Failure("dossier absent", string_of(folder_of(to)));
    const bool existed = entry_exists(target);
    struct stat old;
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::chmod(source->c_str(), old.st_mode & 07777);
    if (before_rename_) before_rename_(*source);
    if (::rename(source->c_str(), target.c_str()) != 0) throw Failure(write_failure(errno), string_of(to));
    cache_->note_change(source->parent_path(), before_source, source->filename().native(),
                        FolderCache::Change::removed);
    // Within one folder the stamp has moved with the removal just noted.
    cache_->note_change(folder, source->parent_path() == folder ? stamp_of(folder) : before,
                        target.filename().native(),
                        existed ? FolderCache::Change::rewritten : FolderCache::Change::created);
}

// ---------------------------------------------------------------------------------------------
// Staged writes

StagedFile::StagedFile(StagedFile&& other) noexcept
    : temporary_(std::exchange(other.temporary_, {})), path_(std::move(other.path_)),
      replaced_(std::exchange(other.replaced_, -1)) {}

StagedFile& StagedFile::operator=(StagedFile&& other) noexcept {
    if (this != &other) {
        discard();
        temporary_ = std::exchange(other.temporary_, {});
        path_ = std::move(other.path_);
        replaced_ = std::exchange(other.replaced_, -1);
    }
    return *this;
}

StagedFile::~StagedFile() { discard(); }

void StagedFile::discard() noexcept {
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    if (replaced_ >= 0) ::close(replaced_);
    replaced_ = -1;
}

// The last handle on a file replaced by a rename frees its pages when it is closed: here, beside the
// thread that commits.
struct FileStaging::Releaser {
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<int> handles;
    bool stopping = false;
    std::thread thread{[this] { run(); }};  // last, so that it starts once the rest is built

    ~Releaser() {
        {
            const std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_one();
        thread.join();
    }

    void release(int handle) {
        {
            const std::lock_guard lock(mutex);
            handles.push_back(handle);
        }
        wake.notify_one();
    }

    void run() {
        std::vector<int> batch;
        for (;;) {
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stopping || !handles.empty(); });
                if (handles.empty()) return;
                batch.swap(handles);
            }
            for (const int handle : batch) ::close(handle);
            batch.clear();
        }
    }
};

FileStaging::FileStaging(const FileSystem& files, std::string_view folder) : files_(files) {
    parent_ = files.resolve_for_write(folder, "dossier absent");
    const auto before = stamp_of(parent_);
    if (!before) throw Failure("dossier absent", string_of(folder));
    files.sweep_once(parent_);
    // Named as the temporary files are, so that the sweep of a later run removes it after a crash.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = ".virdalon-";
        name += std::to_string(::getpid());
        name += '-';
        name += std::to_string(files.cache_->next_temporary.fetch_add(1, std::memory_order_relaxed));
        name += ".tmp";
        if (::mkdir((parent_ / name).c_str(), 0700) == 0) {
            folder_ = parent_ / name;
            break;
        }
        if (errno != EEXIST) break;
    }
    if (folder_.empty()) throw Failure(std::string("création de dossier impossible"_w), string_of(folder));
    files.cache_->note_change(parent_, before, folder_.filename().native(), FileSystem::FolderCache::Change::created);
    device_ = static_cast<std::uintmax_t>(before->device);
}

FileStaging::~FileStaging() {
    const auto before = stamp_of(parent_);
    std::error_code ec;
    fs::remove_all(folder_, ec);  // files staged and never committed, after a failure
    files_.cache_->note_change(parent_, before, folder_.filename().native(), FileSystem::FolderCache::Change::removed);
}

StagedFile FileStaging::stage(std::string_view path, std::string_view bytes) const {
    StagedFile file;
    file.path_ = path;
    if (const auto target = files_.resolve(path)) {
        const int handle = ::open(target->c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        struct stat st;
        if (handle >= 0 && ::fstat(handle, &st) == 0 && S_ISREG(st.st_mode))
            file.replaced_ = handle;
        else if (handle >= 0)
            ::close(handle);
    }
    file.temporary_ = files_.write_temporary(folder_, path, bytes, file.replaced_ >= 0);
    return file;
}

StagedFile FileStaging::stage_pieces(std::string_view path, const std::function<void(const PieceSink& put)>& produce) const {
    StagedFile file;
    FileDescriptor fd(files_.create_temporary(folder_, path, file.temporary_));
    file.path_ = path;
    bool written = true;
    int write_error = 0;
    produce([&](std::string_view bytes) {
        if (written && !write_all(fd.get(), bytes)) {
            written = false;
            write_error = errno;
        }
    });
    const bool closed = fd.close();
    // The temporary file goes with `file` on a failure.
    if (!written || !closed) throw Failure(write_failure(written ? errno : write_error), string_of(path));
    return file;
}

void FileStaging::commit(StagedFile& file) const {
    // Taken out of `file` first: whatever happens below, the temporary file is gone afterwards.
    const fs::path temporary = std::exchange(file.temporary_, {});
    struct Remover {
        const fs::path& p;
        bool armed = true;
        ~Remover() {
            if (armed) ::unlink(p.c_str());
        }
    } remover{temporary};
    const fs::path target = files_.resolve_for_write(file.path_, "dossier absent");
    const fs::path folder = target.parent_path();
    const auto before = stamp_of(folder);
    if (!before) throw Failure("dossier absent", string_of(folder_of(file.path_)));
    files_.sweep_once(folder);
    if (static_cast<std::uintmax_t>(before->device) != device_) {
        // A rename cannot cross disks: the bytes are written again beside the target.
        std::string bytes;
        if (!read_native(temporary, bytes)) throw Failure(write_failure(errno), string_of(file.path_));
        files_.write_whole(file.path_, target, bytes);
    } else {
        remover.armed = false;
        files_.put_in_place(temporary, target, file.path_, before);
    }
    if (file.replaced_ >= 0) {
        if (!releaser_) releaser_ = std::make_unique<Releaser>();
        releaser_->release(std::exchange(file.replaced_, -1));
    }
}

// ---------------------------------------------------------------------------------------------
// Listing

std::vector<FolderEntry> FileSystem::list(std::string_view folder) const {
    const auto p = resolve(folder);
    if (!p) throw Failure("dossier absent", string_of(folder));
    DIR* dir = ::opendir(p->c_str());
    if (!dir) throw Failure("dossier absent", string_of(folder));
    std::vector<FolderEntry> entries;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view native = entry->d_name;
        if (native == "." || native == "..") continue;
        struct stat st;
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone meanwhile
        FolderEntry e;
        e.name = from_utf8(native);
        e.is_folder = S_ISDIR(st.st_mode);
        e.size = S_ISREG(st.st_mode) ? static_cast<std::uintmax_t>(st.st_size) : 0;
        e.modified_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
        struct tm local;
        const time_t seconds = st.st_mtim.tv_sec;
        if (::localtime_r(&seconds, &local)) {
            e.modified = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                          local.tm_hour,        local.tm_min,     local.tm_sec};
        }
        entries.push_back(std::move(e));
    }
    ::closedir(dir);
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return compare_codes(a.name, b.name) < 0; });
    return entries;
}

}  // namespace vd
