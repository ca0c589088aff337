#pragma once
// The names of result files that the analyses derive from the file they read.

#include <string_view>

namespace vd {

// `path` up to (not including) the last "." of its name; the whole path when its name holds none.
std::string_view path_before_extension(std::string_view path);

// `path` without its last 4 characters (its ".txt"); empty when shorter.
std::string_view path_without_txt(std::string_view path);

}  // namespace vd
