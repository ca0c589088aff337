#pragma once
// What the parts of the file layer share: the folder cache and its stamps (files.cpp), the descriptors
// and the low-level reads (file_reading.cpp) and writes (file_writing.cpp). For src/platform only.

#include "platform/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vd {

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

    // A new name for a temporary file or a staging folder: ".virdalon-<pid>-<n>.tmp", n the running
    // number. The pid and a running number name it (opening the system's random device for each write
    // showed in profiles): a name left by a dead process of the same pid is skipped by O_EXCL or mkdir.
    // A short name of its own, so that a target name near the length limit still gets one.
    std::string temporary_name();

    static void add(Index& index, std::string_view native);
    // Adds every entry of `folder` to `index`; false when the folder cannot be read.
    static bool read_entries(const std::filesystem::path& folder, Index& index);

    // The native name of the entry of `folder` matching `wanted` without regard to case.
    std::optional<std::string> find(const std::filesystem::path& folder, std::string_view wanted);

    enum class Change { created, rewritten, removed };

    // After this process changed the entry `native` of `folder`, whose stamp was `before` just ahead.
    void note_change(const std::filesystem::path& folder, const std::optional<FolderStamp>& before,
                     std::string_view native, Change change);
};

struct FileSystem::GuardedFolders {
    std::mutex mutex;
    // Absolute native paths, without "." or ".." and without a final "/".
    std::vector<std::string> folders;
};

struct FileSystem::WriteBudget {
    std::mutex mutex;  // jobs on several threads write at once
    std::uint64_t counted = 0;
    std::uint64_t full_at = 0;  // none when 0
    bool filled = false;
    WriteObserver observer;
};

namespace file_layer {

// "lien symbolique refusé à la place d'un " & `expected` ("dossier", "fichier"): every refusal of a
// link speaks so.
std::string link_refusal(std::string_view expected);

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

// Whether anything, a dangling link included, has the name `p`.
bool entry_exists(const std::filesystem::path& p);
// Whether `p` is a symbolic link (not followed).
bool is_link(const std::filesystem::path& p);
// The stamp of `folder`; none when it is no folder.
std::optional<FolderStamp> stamp_of(const std::filesystem::path& folder);

inline std::string string_of(std::string_view s) { return std::string(s); }

// Writes all of `bytes`; false with errno set when the system refuses.
bool write_all(int fd, std::string_view bytes);
// The whole file at a native path; false when it cannot be read.
bool read_native(const std::filesystem::path& p, std::string& bytes);
// The same for the file `name` of the open folder `folder`.
bool read_native_at(int folder, const char* name, std::string& bytes);
// Why a write failed, " (disque plein)" and the like, when the system says it in terms a user can act
// on; empty otherwise.
std::string failure_cause(int error);
// "écriture impossible", with its failure_cause.
std::string write_failure(int error);
// Removes the temporary files and staging folders of our naming whose process is gone.
void remove_stale_temporaries(const std::filesystem::path& folder);

}  // namespace file_layer

}  // namespace vd
