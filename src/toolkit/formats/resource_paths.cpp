/*
 * Builds resource paths by plain concatenation, without checking that the result exists.
 */
#include "toolkit/formats/resource_paths.h"

#include "toolkit/list_run.h"

namespace vd {

std::string resource_prefix(std::string_view lettre_lecteur) {
    std::string prefix(lettre_lecteur);
    prefix += ":/KELMORAN/kelmo_res";
    return prefix;
}

// No separator is inserted, so `place` must bring its own leading "/", as the constants of
// resource_paths do.
std::string resource_file(std::string_view kelmo_res, std::string_view place) {
    std::string path;
    path.reserve(kelmo_res.size() + place.size());
    path += kelmo_res;
    path += place;
    return path;
}

std::string resource_file(std::string_view kelmo_res, std::string_view folder, std::string_view name) {
    return path_in(resource_file(kelmo_res, folder), name);
}

}  // namespace vd
