#pragma once
// The result folders a command makes before it writes there. When the command ends, each one it made
// that is still empty (it wrote nothing there: a refusal, a failure, a full disk) is removed, the last
// made first, so that no empty folder is left behind to pass for a result. A folder that was there
// before, or that holds anything, stays.

#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace vd {

class MadeFolders {
public:
    explicit MadeFolders(const FileSystem& files) : files_(files) {}
    MadeFolders(const MadeFolders&) = delete;
    MadeFolders& operator=(const MadeFolders&) = delete;
    // Removes the folders it made that are empty; throws nothing.
    ~MadeFolders();

    // Makes the folder `path` when it is absent (FileSystem::create_folder, whose failure it throws),
    // and notes it when it made it. Its parent is expected to exist.
    void make(std::string_view path);

private:
    const FileSystem& files_;
    std::vector<std::string> made_;
};

}  // namespace vd
