#pragma once
// Whether a result already stands on disk as a command would write it: a command run again over its
// own results writes nothing where every file holds its bytes.

#include <string_view>

#include "platform/files.h"

namespace vd {

// Whether the file `path` exists and holds `bytes`.
inline bool file_holds(const FileSystem& files, std::string_view path, std::string_view bytes) {
    return files.file_exists(path) && files.read_file(path) == bytes;
}

}  // namespace vd
