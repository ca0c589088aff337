// The file layer's refusal of symbolic links on the way of a write, a move or a removal below the folders
// the user designated (FileSystem::guard_folder) or below a root the caller names.

#include "platform/files.h"

#include "platform/failure.h"
#include "platform/files_internal.h"
#include "platform/path_chars.h"
#include "platform/text.h"

#include <sys/stat.h>

#include <algorithm>
#include <system_error>

namespace vd {

namespace fs = std::filesystem;
using namespace file_layer;

std::string file_layer::link_refusal(std::string_view expected) {
    return std::string("lien symbolique refusé à la place d'un "_w) + std::string(expected);
}

namespace {

// `p` absolute, without "." or ".." and without a final "/": the shape in which guarded folders and the
// paths below them are compared. Empty when the working folder, needed for a relative `p`, is unknown.
std::string comparable(const fs::path& p) {
    std::error_code error;
    const fs::path absolute = p.is_absolute() ? p : fs::absolute(p, error);
    if (error) return {};
    std::string native = absolute.lexically_normal().native();
    while (native.size() > 1 && native.back() == '/') native.pop_back();
    return native;
}

// Whether `path` is `folder` or lies below it (both comparable).
bool lies_in(std::string_view path, std::string_view folder) {
    return path.starts_with(folder) &&
           (path.size() == folder.size() || folder == "/" || path[folder.size()] == '/');
}

// The part of `path`, as the caller spelled it, that designates the entry `native` (comparable), so that
// a message names a link as the user knows it; the native name when no part does (a link above the
// folder of the path's drive).
std::string spelt_name(const FileSystem& files, std::string_view path, const std::string& native) {
    for (std::size_t end = 1; end <= path.size(); ++end) {
        if (end < path.size() && !path_chars::is_separator(path[end])) continue;
        const std::string_view part = path.substr(0, end);
        if (const auto resolved = files.resolve(part); resolved && comparable(*resolved) == native)
            return std::string(part);
    }
    return from_utf8(native);
}

// Refuses the first symbolic link among the entries of `target` below `root` (both comparable, `target`
// in `root`): those down to the folder of `target`, and `target` itself when `into` (then refused as
// the `expected` kind of entry). The walk stops at the first entry that does not exist: what is made
// from there is made by the program, as real folders.
void refuse_links_from(const FileSystem& files, const std::string& root, std::string_view path,
                       const std::string& target, bool into, std::string_view expected) {
    const std::size_t end = into ? target.size() : target.rfind('/');
    for (std::size_t at = root == "/" ? 1 : root.size() + 1; at <= end && at < target.size();) {
        std::size_t next = target.find('/', at);
        if (next == std::string::npos || next > end) next = end;
        const std::string entry = target.substr(0, next);
        struct stat st;
        if (::lstat(entry.c_str(), &st) != 0) return;
        if (S_ISLNK(st.st_mode))
            throw Failure(link_refusal(next == target.size() ? expected : "dossier"), spelt_name(files, path, entry));
        at = next + 1;
    }
}

}  // namespace

void FileSystem::guard_folder(std::string_view folder) const {
    const auto resolved = resolve(folder);
    if (!resolved) return;
    std::string native = comparable(*resolved);
    if (native.empty()) return;
    const std::lock_guard lock(guarded_->mutex);
    std::vector<std::string>& folders = guarded_->folders;
    if (std::find(folders.begin(), folders.end(), native) == folders.end()) folders.push_back(std::move(native));
}

bool FileSystem::refuse_links(std::string_view path, const fs::path& native, Reach reach) const {
    {
        const std::lock_guard lock(guarded_->mutex);
        if (guarded_->folders.empty()) return false;
    }
    const std::string target = comparable(native);
    std::string root;
    {
        const std::lock_guard lock(guarded_->mutex);
        for (const std::string& folder : guarded_->folders)
            if (folder.size() > root.size() && lies_in(target, folder)) root = folder;
    }
    if (root.empty()) return false;
    refuse_links_from(*this, root, path, target, reach != Reach::folders, reach == Reach::into_file ? "fichier" : "dossier");
    return true;
}

void FileSystem::refuse_links_below(std::string_view root, std::string_view path) const {
    const auto resolved_root = resolve(root);
    const auto resolved = resolve(path);
    if (!resolved_root || !resolved) return;
    const std::string folder = comparable(*resolved_root);
    const std::string target = comparable(*resolved);
    if (folder.empty() || target == folder || !lies_in(target, folder)) return;
    refuse_links_from(*this, folder, path, target, false, "dossier");
}

}  // namespace vd
