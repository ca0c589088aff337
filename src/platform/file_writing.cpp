// The file layer's writes: whole files through a temporary file renamed over the target, appends,
// copies, links, removals, folders, the writers of one folder and the renames of folders and files.

#include "platform/files.h"

#include "platform/failure.h"
#include "platform/files_internal.h"
#include "platform/folder_removal.h"
#include "platform/text.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <system_error>
#include <utility>

namespace vd {

namespace fs = std::filesystem;
using namespace file_layer;

namespace {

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

}  // namespace

std::string FileSystem::FolderCache::temporary_name() {
    std::string name = ".virdalon-";
    name += std::to_string(::getpid());
    name += '-';
    name += std::to_string(next_temporary.fetch_add(1, std::memory_order_relaxed));
    name += ".tmp";
    return name;
}

bool file_layer::write_all(int fd, std::string_view bytes) {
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

std::string file_layer::failure_cause(int error) {
    switch (error) {
        case ENOSPC: return " (disque plein)";
        case EDQUOT: return std::string(" (quota dépassé)"_w);
        case EFBIG: return " (fichier trop grand)";
        case ENAMETOOLONG: return " (nom trop long)";
        case EACCES:
        case EPERM: return std::string(" (permission refusée)"_w);
        case EROFS: return " (disque en lecture seule)";
        case EIO: return std::string(" (erreur d'entrée-sortie)"_w);
        default: return {};
    }
}

std::string file_layer::write_failure(int error) { return std::string("écriture impossible"_w) + failure_cause(error); }

void FileSystem::fill_disk_at(std::uint64_t n) {
    std::lock_guard lock(budget_->mutex);
    budget_->full_at = n;
}

void FileSystem::set_write_observer(WriteObserver observer) {
    std::lock_guard lock(budget_->mutex);
    budget_->observer = std::move(observer);
}

std::uint64_t FileSystem::writes_counted() const {
    std::lock_guard lock(budget_->mutex);
    return budget_->counted;
}

bool FileSystem::disk_filled() const {
    std::lock_guard lock(budget_->mutex);
    return budget_->filled;
}

bool FileSystem::refuse_for_room(std::string_view what, std::string_view path, bool rename) const {
    std::lock_guard lock(budget_->mutex);
    const std::uint64_t n = ++budget_->counted;
    if (budget_->observer) budget_->observer(n, what, path);
    // A rename moves a name among folders that hold names already: a full disk lets it through.
    if (rename || budget_->full_at == 0 || n < budget_->full_at) return false;
    budget_->filled = true;
    errno = ENOSPC;
    return true;
}

// Removes the temporary files and staging folders of our naming whose process is gone: a run killed
// between writing and renaming leaves them behind, and nothing else would ever remove them.
void file_layer::remove_stale_temporaries(const fs::path& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const pid_t self = ::getpid();
    while (const dirent* e = ::readdir(dir)) {
        const auto owner = temporary_owner(e->d_name);
        if (!owner || *owner == self) continue;
        if (::kill(*owner, 0) == 0 || errno != ESRCH) continue;
        // Only what the program made itself, a plain file or a folder: a link under such a name is none
        // of ours, and is left as it is.
        struct stat st;
        if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(st.st_mode)) {
            ::unlinkat(::dirfd(dir), e->d_name, 0);
        } else if (S_ISDIR(st.st_mode)) {
            // A staging folder (see FileStaging) goes with what it holds, never through a link in it.
            remove_folder_within(folder, e->d_name);
        }
    }
    ::closedir(dir);
}

// ---------------------------------------------------------------------------------------------
// Writing

fs::path FileSystem::resolve_for_write(std::string_view path, std::string_view what, Reach reach) const {
    auto p = resolve(path);
    // A missing folder is named, not the file that was to go in it.
    if (!p) throw Failure(std::string(what), string_of(what == "dossier absent" ? folder_of(path) : path));
    refuse_links(path, *p, reach);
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
    int raw_fd = -1;
    for (int attempt = 0; attempt < 100 && raw_fd < 0; ++attempt) {
        temporary = folder / cache_->temporary_name();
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
    const bool written = !refuse_for_room("write", path) && write_all(fd.get(), bytes);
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
    const fs::path target = resolve_for_write(path, "dossier absent", Reach::into_file);
    const auto before = stamp_of(target.parent_path());
    const bool existed = entry_exists(target);
    FileDescriptor fd(::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666));
    if (fd.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) throw Failure("dossier absent", string_of(folder_of(path)));
        throw Failure(write_failure(errno), string_of(path));
    }
    if (!existed)
        cache_->note_change(target.parent_path(), before, target.filename().native(), FolderCache::Change::created);
    const bool written = !refuse_for_room("append", path) && write_all(fd.get(), bytes);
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
    refuse_links(to, *target, Reach::folders);
    const fs::path folder = target->parent_path();
    const auto before = stamp_of(folder);
    if (!before || refuse_for_room("link", to) || ::link(source->c_str(), target->c_str()) != 0) return false;
    cache_->note_change(folder, before, target->filename().native(), FolderCache::Change::created);
    return true;
}

void FileSystem::remove_file(std::string_view path) const {
    const auto p = resolve(path);
    if (!p) return;
    refuse_links(path, *p, Reach::folders);
    const auto before = stamp_of(p->parent_path());
    if (::unlink(p->c_str()) == 0)
        cache_->note_change(p->parent_path(), before, p->filename().native(), FolderCache::Change::removed);
    else if (errno != ENOENT && errno != ENOTDIR)
        throw Failure("suppression impossible", string_of(path));
}

void FileSystem::create_folder(std::string_view path) const {
    const fs::path target = resolve_for_write(path, "lecteur absent", Reach::into_folder);
    std::error_code ec;
    if (!fs::is_directory(target, ec) && refuse_for_room("folder", path))
        throw Failure(std::string("création de dossier impossible"_w) + failure_cause(ENOSPC), string_of(path));
    fs::create_directories(target, ec);
    if (ec) throw Failure(std::string("création de dossier impossible"_w) + failure_cause(ec.value()), string_of(path));
}

void FileSystem::remove_folder(std::string_view path) const {
    const auto p = resolve(path);
    if (!p) return;
    refuse_links(path, *p, Reach::folders);
    std::error_code ec;
    fs::remove_all(*p, ec);  // removes links, never what they point to
    if (ec) throw Failure("suppression de dossier impossible", string_of(path));
}

bool FileSystem::remove_empty_folder(std::string_view path) const noexcept {
    try {
        const auto p = resolve(path);
        if (!p) return false;
        const auto before = stamp_of(p->parent_path());
        // rmdir refuses a folder that holds anything, and a link: nothing but an empty folder goes.
        if (::rmdir(p->c_str()) != 0) return false;
        cache_->note_change(p->parent_path(), before, p->filename().native(), FolderCache::Change::removed);
        return true;
    } catch (...) {
        return false;
    }
}

fs::path FileSystem::make_temporary_folder(const fs::path& parent, std::string_view path, unsigned mode) const {
    const auto before = stamp_of(parent);
    if (!before) throw Failure("dossier absent", string_of(path));
    sweep_once(parent);
    if (refuse_for_room("folder", path))
        throw Failure(std::string("création de dossier impossible"_w) + failure_cause(ENOSPC), string_of(path));
    // Named as the temporary files are, so that the sweep of a later run removes it after a crash. A
    // name that anything holds already, a link included, is passed over by mkdir.
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path made = parent / cache_->temporary_name();
        if (::mkdir(made.c_str(), static_cast<mode_t>(mode)) == 0) {
            cache_->note_change(parent, before, made.filename().native(), FolderCache::Change::created);
            return made;
        }
        if (errno != EEXIST) {
            throw Failure(std::string("création de dossier impossible"_w) + failure_cause(errno), string_of(path));
        }
    }
    throw Failure(std::string("création de dossier impossible"_w), string_of(path));
}

std::string FileSystem::create_temporary_folder(std::string_view folder) const {
    const fs::path made =
        make_temporary_folder(resolve_for_write(folder, "dossier absent", Reach::into_folder), folder, 0777);
    std::string path(folder);
    path += '/';
    path += from_utf8(made.filename().native());
    return path;
}

FolderWriter FileSystem::folder_writer(std::string_view folder) const {
    const auto p = resolve(folder);
    if (p) refuse_links(folder, *p, Reach::into_folder);
    const int fd = p ? ::open(p->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (fd < 0) throw Failure("dossier absent", string_of(folder));
    return FolderWriter(*this, fd, string_of(folder));
}

FolderWriter::~FolderWriter() {
    if (folder_ >= 0) ::close(folder_);
}

FolderWriter& FolderWriter::operator=(FolderWriter&& other) noexcept {
    if (this != &other) {
        if (folder_ >= 0) ::close(folder_);
        files_ = other.files_;
        folder_ = std::exchange(other.folder_, -1);
        path_ = std::move(other.path_);
    }
    return *this;
}

void FolderWriter::write(std::string_view name, std::string_view bytes) const {
    FileDescriptor fd(::openat(folder_, to_utf8(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (fd.get() < 0) throw Failure(write_failure(errno), path_ + "/" + string_of(name));
    // The cause is said (a full disk above all): the first error is the one that stopped the write.
    const bool written = !files_->refuse_for_room("write", path_ + "/" + string_of(name)) && write_all(fd.get(), bytes);
    const int write_error = errno;
    const bool closed = fd.close();
    if (!closed || !written) throw Failure(write_failure(written ? errno : write_error), path_ + "/" + string_of(name));
}

std::optional<FolderReader> FileSystem::folder_reader(std::string_view folder) const {
    const auto p = resolve(folder);
    if (!p || !stamp_of(*p)) return std::nullopt;
    const int fd = ::open(p->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::shared_ptr<const int> open(new int(fd), [](const int* at) {
        ::close(*at);
        delete at;
    });
    return FolderReader(*this, string_of(folder), std::move(open));
}

bool FolderReader::read(std::string_view name, std::string& bytes) const {
    if (read_native_at(*open_, to_utf8(name).c_str(), bytes)) return true;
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
    // Below a guarded folder (FileSystem::guard_folder), an append refuses a file name that is a link.
    bool refuse_links = false;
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
    if (!p || !stamp_of(*p)) throw Failure("dossier absent", string_of(folder));
    auto names = std::make_shared<FolderFiles::Names>();
    names->refuse_links = refuse_links(folder, *p, Reach::into_folder);
    sweep_once(*p);
    FolderCache::Index index;
    if (!FolderCache::read_entries(*p, index)) throw Failure("lecture de dossier impossible", string_of(folder));
    names->entries = std::move(index.entries);
    names->folder = ::open(p->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (names->folder < 0) throw Failure("lecture de dossier impossible", string_of(folder));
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
    const int no_link = names_->refuse_links ? O_NOFOLLOW : 0;
    FileDescriptor fd(::openat(names_->folder, native.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | no_link, 0666));
    if (fd.get() < 0 && no_link && errno == ELOOP) throw Failure(link_refusal("fichier"), path_of(name));
    if (fd.get() < 0) throw Failure(write_failure(errno), path_of(name));
    const bool written = !files_->refuse_for_room("append", path_of(name)) && write_all(fd.get(), bytes);
    const int write_error = errno;
    const bool closed = fd.close();
    if (!closed || !written) throw Failure(write_failure(written ? errno : write_error), path_of(name));
}

void FileSystem::rename_folder(std::string_view from, std::string_view to) const {
    const auto source = resolve(from);
    if (!source || !entry_exists(*source)) throw Failure("dossier absent", string_of(from));
    refuse_links(from, *source, Reach::into_folder);
    const fs::path target = resolve_for_write(to, "lecteur absent");
    // A folder renamed moves the modification time of both parents: the resolver's indexes of them
    // are read again when next used.
    // A name held by a link is refused as a link, so that the message says what holds it.
    if (is_link(target)) throw Failure(link_refusal("dossier"), string_of(to));
    // A folder's failures say "dossier", so that the box names the path as a folder (Failure::message).
    if (entry_exists(target)) throw Failure("renommage de dossier impossible", string_of(to));
    if (before_rename_) before_rename_(*source);
    refuse_for_room("rename", to, true);  // counted, never refused
    if (::rename(source->c_str(), target.c_str()) != 0) throw Failure("renommage de dossier impossible", string_of(to));
}

bool FileSystem::exchange_folders(std::string_view a, std::string_view b) const {
    const auto first = resolve(a);
    const auto second = resolve(b);
    if (first && is_link(*first)) throw Failure(link_refusal("dossier"), string_of(a));
    if (second && is_link(*second)) throw Failure(link_refusal("dossier"), string_of(b));
    if (!first || !stamp_of(*first)) throw Failure("dossier absent", string_of(a));
    if (!second || !stamp_of(*second)) throw Failure("dossier absent", string_of(b));
    refuse_links(a, *first, Reach::into_folder);
    refuse_links(b, *second, Reach::into_folder);
    if (before_rename_) before_rename_(*first);
    refuse_for_room("rename", b, true);  // counted, never refused
    if (::renameat2(AT_FDCWD, first->c_str(), AT_FDCWD, second->c_str(), RENAME_EXCHANGE) == 0) return true;
    // File systems without the swap (vfat, older network shares) say so by one of these.
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) return false;
    throw Failure("renommage de dossier impossible", string_of(b));
}

void FileSystem::move_file(std::string_view from, std::string_view to) const {
    const auto source = resolve(from);
    struct stat st;
    if (source && is_link(*source)) throw Failure(link_refusal("fichier"), string_of(from));
    if (!source || ::lstat(source->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) throw Failure("fichier absent", string_of(from));
    refuse_links(from, *source, Reach::folders);
    const fs::path target = resolve_for_write(to, "dossier absent");
    const fs::path folder = target.parent_path();
    const auto before_source = stamp_of(source->parent_path());
    const auto before = stamp_of(folder);
    if (!before) throw Failure("dossier absent", string_of(folder_of(to)));
    const bool existed = entry_exists(target);
    struct stat old;
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::chmod(source->c_str(), old.st_mode & 07777);
    if (before_rename_) before_rename_(*source);
    refuse_for_room("rename", to, true);  // counted, never refused
    if (::rename(source->c_str(), target.c_str()) != 0) throw Failure(write_failure(errno), string_of(to));
    cache_->note_change(source->parent_path(), before_source, source->filename().native(),
                        FolderCache::Change::removed);
    // Within one folder the stamp has moved with the removal just noted.
    cache_->note_change(folder, source->parent_path() == folder ? stamp_of(folder) : before,
                        target.filename().native(),
                        existed ? FolderCache::Change::rewritten : FolderCache::Change::created);
}

}  // namespace vd
