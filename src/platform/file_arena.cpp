#include "platform/file_arena.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/failure.h"
#include "platform/files_internal.h"

namespace vd {

namespace {
// A block holds many bucket files (tens of kilobytes each); a larger file takes a block of its own size.
constexpr std::size_t block_bytes = 4 * huge_page_bytes;
// From this size on, a file is mapped.
constexpr std::size_t mapped_bytes = huge_page_bytes;
}  // namespace

FileArena::~FileArena() {
    for (const std::string_view file : mapped_) ::munmap(const_cast<char*>(file.data()), file.size());
    for (const int fd : mapped_files_)
        if (fd >= 0) ::close(fd);
}

char* FileArena::room_for(std::size_t bytes) {
    if (bytes > room_) {
        const std::size_t size = whole_huge_pages(std::max(bytes, block_bytes));
        blocks_.push_back(allocate_large(size));
        free_ = blocks_.back().get();
        room_ = size;
    }
    char* at = free_;
    free_ += bytes;
    room_ -= bytes;
    return at;
}

std::size_t FileArena::mapping_of(std::string_view bytes) const {
    const auto begin = reinterpret_cast<std::uintptr_t>(bytes.data());
    const auto end = begin + bytes.size();
    for (std::size_t m = 0; m < mapped_.size(); ++m) {
        const auto first = reinterpret_cast<std::uintptr_t>(mapped_[m].data());
        if (begin >= first && end <= first + mapped_[m].size()) return m;
    }
    return mapped_.size();
}

void FileArena::copy(std::string_view bytes, char* to) const {
    // Nothing to copy (an empty file's bytes), perhaps into no memory at all.
    if (bytes.empty()) return;
    const std::size_t m = mapping_of(bytes);
    if (m < mapped_.size() && mapped_files_[m] >= 0) {
        const auto offset = static_cast<off_t>(bytes.data() - mapped_[m].data());
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::pread(mapped_files_[m], to + done, bytes.size() - done, offset + static_cast<off_t>(done));
            if (n > 0) done += static_cast<std::size_t>(n);
            else if (n == 0 || errno != EINTR) break;
        }
        if (done == bytes.size()) return;
    }
    std::memcpy(to, bytes.data(), bytes.size());
}

void FileArena::release(std::string_view bytes) const {
    const auto begin = reinterpret_cast<std::uintptr_t>(bytes.data());
    const auto end = begin + bytes.size();
    if (!mapped(bytes)) return;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = (begin + page - 1) & ~(page - 1), last = end & ~(page - 1);
    // The mapping is private and never written: dropping its pages loses nothing.
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

std::optional<std::string_view> FileArena::read(const std::filesystem::path& native, std::string_view path,
                                                Pages pages) {
    const auto unreadable = [&] { return Failure("lecture impossible", std::string(path)); };
    file_layer::FileDescriptor fd(::open(native.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        throw unreadable();
    }
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) throw unreadable();
    if (S_ISDIR(st.st_mode)) return std::nullopt;
    // The size the file has now, and the bytes beyond it should it grow meanwhile.
    std::size_t size = S_ISREG(st.st_mode) ? static_cast<std::size_t>(st.st_size) : 0;
    if (size >= mapped_bytes) {
        // Every byte read at once: the pages come in one call rather than a fault each.
        mapped_.reserve(mapped_.size() + 1);
        mapped_files_.reserve(mapped_.size() + 1);
        const int populate = pages == Pages::now ? MAP_POPULATE : 0;
        void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | populate, fd.get(), 0);
        if (data == MAP_FAILED) throw unreadable();
        mapped_.emplace_back(static_cast<const char*>(data), size);
        mapped_files_.push_back(::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0));
        return mapped_.back();
    }
    std::string more;
    char* at = size > 0 ? room_for(size) : nullptr;
    std::size_t done = 0;
    char buffer[4096];
    for (;;) {
        char* into = done < size ? at + done : buffer;
        const std::size_t wanted = done < size ? size - done : sizeof buffer;
        const ssize_t n = ::read(fd.get(), into, wanted);
        if (n > 0) {
            if (done >= size) more.append(buffer, static_cast<std::size_t>(n));
            done += static_cast<std::size_t>(n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            throw unreadable();
        }
    }
    if (more.empty()) return std::string_view(at, std::min(done, size));
    // Grown while read: the whole of it in a room of its size (the first room stays unused).
    char* whole = room_for(done);
    std::memcpy(whole, at, size);
    std::memcpy(whole + size, more.data(), more.size());
    return std::string_view(whole, done);
}

}  // namespace vd
