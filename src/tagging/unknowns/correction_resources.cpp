/*
 * Reads a text file of the utilities resource folder into lines, after checking that it exists, so
 * that a missing one stops the load with its full path in the Failure.
 */
#include "tagging/unknowns/correction_resources.h"

#include "platform/failure.h"
#include "toolkit/formats/resource_paths.h"

namespace vd {

std::vector<std::string> read_utility_file(const FileSystem& files, std::string_view kelmo_res, std::string_view name) {
    const std::string path = resource_file(kelmo_res, resource_paths::utilities, name);
    if (!files.file_exists(path)) throw Failure("fichier absent", path);
    return files.read_lines(path);
}

std::vector<std::string> load_elided_forms(const FileSystem& files, std::string_view kelmo_res) {
    return read_utility_file(files, kelmo_res, "elide.txt");
}

}  // namespace vd
