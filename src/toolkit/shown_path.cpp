/*
 * Turns system paths into what a message shows, and builds the messages around them. A path goes
 * first through shown_native, which resolves and normalizes it, then through in_home, which
 * shortens it to "~" when it lies under the home folder. shown_path and failure_file_shown share
 * these two steps and differ in the fallback: outside the home folder the first gives the native
 * path, the second the spelling it received.
 */
#include "toolkit/shown_path.h"

#include <filesystem>
#include <optional>
#include <stdexcept>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/missing_text_files.h"

namespace vd {

namespace fs = std::filesystem;

namespace {

// `native` as the boxes show it: "~" or "~/..." in the home folder, none outside it.
std::optional<std::string> in_home(const FileSystem& files, const fs::path& native) {
    const auto& home = files.drives().home();
    if (!home) return std::nullopt;
    // The comparison goes by whole components, so with home "/home/ab" the path "/home/abc/x"
    // gives "../abc/x" and stays outside, where a plain prefix test would take it in. Both sides
    // must be in normal form, as no disk is read here.
    const fs::path relative = native.lexically_relative(home->lexically_normal());
    if (relative.empty() || *relative.begin() == "..") return std::nullopt;
    const std::string rest = relative.generic_string();
    return from_utf8(rest == "." ? std::string("~") : "~/" + rest);
}

std::optional<fs::path> shown_native(const FileSystem& files, std::string_view path) {
    const std::optional<fs::path> native = files.resolve(path);
    if (!native) return std::nullopt;
    // Normalizing keeps a final separator as an empty last name, which the next step removes
    // except on a root.
    fs::path shown = native->lexically_normal();
    // "d:/corpus/LEXIQUES/" names the folder itself, not an empty entry in it.
    if (!shown.has_filename() && shown.has_parent_path() && shown != shown.root_path()) shown = shown.parent_path();
    return shown;
}

}  // namespace

std::string shown_path(const FileSystem& files, std::string_view path) {
    const std::optional<fs::path> native = shown_native(files, path);
    if (!native) return std::string(path);
    if (std::optional<std::string> home = in_home(files, *native)) return std::move(*home);
    return from_utf8(native->generic_string());
}

std::string failure_file_shown(const FileSystem& files, std::string_view file) {
    try {
        if (const std::optional<fs::path> native = shown_native(files, file))
            if (std::optional<std::string> home = in_home(files, *native)) return std::move(*home);
    } catch (const std::exception&) {
        // A path the resolver cannot take (a folder it may not read) is named as spelled.
    }
    return std::string(file);
}

std::string failure_text(const FileSystem& files, const Failure& failure) {
    std::string text = failure.file().empty() ? failure.message() : failure.message(failure_file_shown(files, failure.file()));
    // The line break comes only with a cure, so other boxes keep a single line.
    if (const std::string cure = failure_cure(files, failure); !cure.empty()) text += "\r\n" + cure;
    return text;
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
