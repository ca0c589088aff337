#pragma once
// Files read whole into a few large blocks that stay together: the many files a loader reads and keeps
// (the hundreds of bucket files of an exploration index) cost one read each, with no allocation and no
// copy of their own, and are given back in a few pieces. The blocks prefer huge pages; the room a
// block has left at its end is never touched, so it takes no memory. A file of megabytes is mapped
// instead: its bytes are then the system's file cache itself, neither copied nor put in fresh memory
// that the system must first clear. (Mapping every file would cost more: each mapping given back
// makes the system flush its address translations.) A mapped file must not be cut short in place
// while the arena lives; the workbench replaces its files whole, which leaves a mapping as it was.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/large_memory.h"

namespace vd {

class FileArena {
public:
    // Reads the regular file at the native path `native` whole into the arena: its bytes, which stay
    // where they are for as long as the arena; nothing when there is no such file. Throws
    // vd::Failure("lecture impossible", `path`) when it is there but cannot be read (`path`: the file
    // as the caller spelled it).
    // A file of megabytes (mapped) has its pages brought in `now`, in one call, or `on_demand`, as they are
    // first read: for a file that may not be read at all, or only later.
    enum class Pages { now, on_demand };
    std::optional<std::string_view> read(const std::filesystem::path& native, std::string_view path,
                                         Pages pages = Pages::now);

    // Lets the system take back the pages of `bytes` (part of a file read here) that have been read: a
    // scan over a mapped file of tens of megabytes would otherwise keep all of it in the process's
    // memory. A page read again comes back from the file cache as it was. Nothing for bytes that were
    // not mapped (their copy is the only one) nor for the parts of pages at either end.
    void release(std::string_view bytes) const;

    // Copies `bytes` (part of a file read here) into `to`. A mapped file's part is read from the file
    // itself, held open since it was mapped (the same file the mapping shows, whatever has since taken
    // its name): on some virtual machines bringing a mapping's pages in and giving them back costs
    // several times the copy. Bytes that were not mapped, or a read that fails, are copied from memory.
    void copy(std::string_view bytes, char* to) const;
    // Whether `bytes` (part of a file read here) lie in a mapped file rather than in the arena's blocks.
    bool mapped(std::string_view bytes) const { return mapping_of(bytes) < mapped_.size(); }

    FileArena() = default;
    FileArena(const FileArena&) = delete;
    FileArena& operator=(const FileArena&) = delete;
    ~FileArena();

private:
    // The mapping that holds the whole of `bytes`; mapped_.size() when none does.
    std::size_t mapping_of(std::string_view bytes) const;
    // Room for `bytes`, in a new block when the last one lacks it.
    char* room_for(std::size_t bytes);

    std::vector<LargeBlock> blocks_;
    std::vector<std::string_view> mapped_;  // the files mapped, given back with the arena
    std::vector<int> mapped_files_;         // parallel to mapped_: each file held open, -1 when it could not be
    char* free_ = nullptr;  // the unused end of the last block
    std::size_t room_ = 0;
};

}  // namespace vd
