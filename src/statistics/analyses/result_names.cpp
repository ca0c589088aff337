/*
 * Derives the stem of result file names by cutting the input path, without checking which
 * extension is removed.
 */
#include "statistics/analyses/result_names.h"

#include "platform/files.h"

namespace vd {

std::string_view path_before_extension(std::string_view path) {
    const std::size_t name_start = path.size() - name_of(path).size();
    const std::size_t dot = path.rfind('.');
    // A dot before name_start belongs to a folder: "a.b/c" stays whole.
    return dot != std::string_view::npos && dot >= name_start ? path.substr(0, dot) : path;
}

std::string_view path_without_txt(std::string_view path) {
    return path.size() < 4 ? std::string_view{} : path.substr(0, path.size() - 4);
}

}  // namespace vd
