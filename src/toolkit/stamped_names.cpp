/*
 * Finds a free name for a result by asking the file system about each candidate. unused_stamp does
 * the search, and the two path functions reduce to it with a single name.
 */
#include "toolkit/stamped_names.h"

#include "platform/files.h"

namespace vd {

namespace {

// One name in use is enough to refuse the stamp for the whole run.
bool taken(const FileSystem& files, std::string_view stamp, const std::vector<StampedName>& names) {
    std::string path;
    for (const StampedName& name : names) {
        path.assign(name.before);
        path += stamp;
        path += name.after;
        if (files.file_exists(path) || files.folder_exists(path)) return true;
    }
    return false;
}

}  // namespace

std::string unused_stamp(const FileSystem& files, std::string_view stamp, const std::vector<StampedName>& names) {
    std::string chosen(stamp);
    for (int n = 2; taken(files, chosen, names); ++n) {
        // Restarts from the bare stamp, so the try after "_2" is "_3" and not "_2_3".
        chosen = stamp;
        chosen += '_';
        chosen += std::to_string(n);
    }
    return chosen;
}

std::string unused_stamped_path(const FileSystem& files, std::string_view before, std::string_view stamp,
                                std::string_view after) {
    std::string path(before);
    path += unused_stamp(files, stamp, {{before, after}});
    path += after;
    return path;
}

std::string unused_path(const FileSystem& files, std::string_view path) {
    const std::size_t dot = path.rfind('.');
    // The last dot of the path may belong to a folder: "d:/a.b/MEMO" has no extension, so its
    // number goes at the end and not after "d:/a".
    const bool has_extension = dot != std::string_view::npos && name_of(path).find('.') != std::string_view::npos;
    const std::size_t cut = has_extension ? dot : path.size();
    return unused_stamped_path(files, path.substr(0, cut), "", path.substr(cut));
}

}  // namespace vd
