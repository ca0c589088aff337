/*
 * Builds the paths of a list's texts, checks that they exist and words the failure of a run
 * stopped part way. The check stops at the first absent file. For a failure, the list is cut in
 * two at the stopped index and each part is summed up by its count and its end names.
 */
#include "toolkit/list_run.h"

#include "platform/files.h"
#include "platform/text.h"

namespace vd {

namespace {

// "N (first ... last)", or "aucun" for none.
std::string texts_named(const std::vector<std::string>& names, std::size_t begin, std::size_t end) {
    if (begin >= end) return "aucun";
    // For a, b, c, d, the range 0 to 3 gives "3 (a ... c)" and 0 to 2 gives "2 (a, b)".
    std::string out = std::to_string(end - begin);
    out += " (";
    out += names[begin];
    if (end - begin > 1) {
        out += end - begin > 2 ? " ... " : ", ";
        out += names[end - 1];
    }
    out += ')';
    return out;
}

}  // namespace

std::string path_in(std::string_view folder, std::string_view relative) {
    std::string path(folder);
    path += '/';
    path += relative;
    return path;
}

std::string text_path(std::string_view folder, std::string_view name) {
    std::string path = path_in(folder, name);
    path += ".txt";
    return path;
}

void require_listed_texts(const FileSystem& files, std::string_view folder, const std::vector<std::string>& tab_liste) {
    for (const std::string& name : tab_liste) {
        const std::string path = text_path(folder, name);
        if (!files.file_exists(path)) throw Failure("fichier absent", path);
    }
}

Failure failure_part_way(const Failure& f, const std::vector<std::string>& tab_liste, std::size_t stopped) {
    // The first failure's words stay in front, because `failure_cure` knows a missing file by how
    // the text starts.
    std::string what = f.what_failed();
    what += std::string(" ; textes traités : "_w) + texts_named(tab_liste, 0, stopped);
    // The text at `stopped` counts as not done, since its step failed.
    what += std::string(" ; textes non traités : "_w) + texts_named(tab_liste, stopped, tab_liste.size());
    return Failure(std::move(what), f.file(), f.line());
}

}  // namespace vd
