#pragma once
// Files read whole into a few large blocks that stay together: the many files a loader reads and keeps
// (the hundreds of bucket files of an exploration index) cost one read each, with no allocation and no
// copy of their own, and are given back in a few pieces. The blocks prefer huge pages; the room a
// block has left at its end is never touched, so it takes no memory.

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
    std::optional<std::string_view> read(const std::filesystem::path& native, std::string_view path);

private:
    // Room for `bytes`, in a new block when the last one lacks it.
    char* room_for(std::size_t bytes);

    std::vector<LargeBlock> blocks_;
    char* free_ = nullptr;  // the unused end of the last block
    std::size_t room_ = 0;
};

}  // namespace vd
