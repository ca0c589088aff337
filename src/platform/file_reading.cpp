// The file layer's reads: whole files, files in blocks, the readers of one folder and of texts held
// in memory.

#include "platform/files.h"

#include "platform/failure.h"
#include "platform/files_internal.h"
#include "platform/large_memory.h"
#include "platform/text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace vd {

namespace fs = std::filesystem;
using namespace file_layer;

namespace {

// Opens the file `p` for reading, with its status; the layer's reason when it cannot (a folder is
// no file). `fd` is the descriptor opened, if any, for the caller to close.
const char* open_for_reading(const std::optional<fs::path>& p, int& fd, struct stat& st) {
    fd = -1;
    if (!p) return "fichier absent";
    fd = ::open(p->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? "fichier absent" : "lecture impossible";
    if (::fstat(fd, &st) != 0) return "lecture impossible";
    if (S_ISDIR(st.st_mode)) return "fichier absent";
    return nullptr;
}

}  // namespace

bool file_layer::read_native(const fs::path& p, std::string& bytes) { return read_native_at(AT_FDCWD, p.c_str(), bytes); }

bool file_layer::read_native_at(int folder, const char* name, std::string& bytes) {
    FileDescriptor fd(::openat(folder, name, O_RDONLY | O_CLOEXEC));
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

std::string FileSystem::read_file(std::string_view path) const {
    std::string bytes;
    read_file_into(path, bytes);
    return bytes;
}

void FileSystem::read_blocks(std::string_view path, std::size_t block,
                             const std::function<bool(std::string_view)>& take) const {
    int raw = -1;
    struct stat st;
    const char* why = open_for_reading(resolve(path), raw, st);
    FileDescriptor fd(raw);
    if (why) throw Failure(why, string_of(path));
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
    int raw = -1;
    struct stat st;
    const char* why = open_for_reading(resolve(path), raw, st);
    FileDescriptor fd(raw);
    if (why) fail(why);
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

}  // namespace vd
