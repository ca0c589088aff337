// The file layer's staged writes: files written aside on any thread, then given their names in the
// order the caller chooses.

#include "platform/files.h"

#include "platform/background_queue.h"
#include "platform/failure.h"
#include "platform/files_internal.h"
#include "platform/text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>
#include <utility>

namespace vd {

namespace fs = std::filesystem;
using namespace file_layer;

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

// Closing the last handle on a file that a rename replaced frees the file's blocks, which on a disk that
// discards freed blocks at once takes the file system some time per file: 700 such closes one after
// another took a third of "Réindexer" on eight threads, several threads at a time a fraction of that.
constexpr unsigned release_threads = 4;

FileStaging::FileStaging(const FileSystem& files, std::string_view folder)
    : files_(files), releases_(std::make_unique<BackgroundQueue>(BackgroundQueue::Options{.threads = release_threads})) {
    parent_ = files.resolve_for_write(folder, "dossier absent", FileSystem::Reach::into_folder);
    folder_ = files.make_temporary_folder(parent_, folder, 0700);
    device_ = static_cast<std::uintmax_t>(stamp_of(parent_)->device);
}

FileStaging::~FileStaging() {
    // Every handle is closed before the staging ends: nothing is left open behind the caller. A close
    // throws nothing, so neither does this.
    releases_->finish();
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
    bool written = !files_.refuse_for_room("write", path);
    int write_error = written ? 0 : errno;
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
        releases_->post([handle = file.replaced_] { ::close(handle); });
        file.replaced_ = -1;  // only now: were the post refused, the file would still close its handle
    }
}

}  // namespace vd
