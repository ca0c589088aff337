#include "toolkit/shown_path.h"

#include <filesystem>

#include "platform/files.h"
#include "platform/text.h"

namespace vd {

namespace fs = std::filesystem;

std::string shown_path(const FileSystem& files, std::string_view path) {
    const std::optional<fs::path> native = files.resolve(path);
    if (!native) return std::string(path);
    fs::path shown = native->lexically_normal();
    // "d:/corpus/LEXIQUES/" names the folder itself, not an empty entry in it.
    if (!shown.has_filename() && shown.has_parent_path() && shown != shown.root_path()) shown = shown.parent_path();
    if (const auto& home = files.drives().home()) {
        const fs::path relative = shown.lexically_relative(home->lexically_normal());
        if (!relative.empty() && *relative.begin() != "..") {
            const std::string rest = relative.generic_string();
            return from_utf8(rest == "." ? std::string("~") : "~/" + rest);
        }
    }
    return from_utf8(shown.generic_string());
}

std::string written_in_folder(const FileSystem& files, std::string_view folder, const std::vector<std::string>& names) {
    std::string text("Fichiers écrits dans "_w);
    text += shown_path(files, folder);
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += i == 0 ? " : " : ", ";
        text += names[i];
    }
    return text;
}

std::string written_file(const FileSystem& files, std::string_view path) {
    return std::string("Fichier écrit : "_w) + shown_path(files, path);
}

}  // namespace vd
