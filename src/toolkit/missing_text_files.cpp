/*
 * Turns the path of a missing file into a sentence naming the command to run. The path is cut into
 * pieces, and its last folder must be the root of the tagged texts or a per-text folder directly
 * under it. A look for the tagged text on disk then chooses between the two cures. An empty string
 * means that there is no advice to give.
 */
#include "toolkit/missing_text_files.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/formats/per_text_folders.h"
#include "toolkit/list_run.h"

namespace vd {

namespace {

// The pieces of `path` between its "/" and "\", empty ones dropped.
std::vector<std::string_view> path_pieces(std::string_view path) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= path.size()) {
        // With no separator left, npos is brought down to the size, so the last piece is taken and
        // `start` passes the size, which ends the loop.
        const std::size_t end = std::min(path.find_first_of("/\\", start), path.size());
        if (end > start) pieces.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

}  // namespace

std::string missing_text_file_cure(const FileSystem& files, std::string_view path) {
    const std::vector<std::string_view> pieces = path_pieces(path);
    if (pieces.size() < 2) return {};
    const std::string_view file = pieces.back();
    // More than four characters are asked for, so that a name remains once ".txt" is cut off.
    if (file.size() <= 4 || !same_name(file.substr(file.size() - 4), ".txt") || file.front() == '#') return {};
    const std::string_view name = file.substr(0, file.size() - 4);
    // The folder that holds SORVEN_TT, as the path spells it.
    std::size_t root = pieces.size() - 2;
    if (!same_name(pieces[root], per_text::root)) {
        const bool per_text_folder = std::any_of(std::begin(per_text::all), std::end(per_text::all),
                                                 [&](std::string_view folder) { return same_name(pieces[root], folder); });
        // `root == 0` is tested first, as `root - 1` would wrap round.
        if (!per_text_folder || root == 0 || !same_name(pieces[root - 1], per_text::root)) return {};
        --root;
    }
    // The pieces are views into `path`, so the pointer difference is the root folder's offset. The
    // corpus keeps its final separator: "c/SORVEN_TT/a.txt" gives "c/".
    const std::string corpus(path.substr(0, static_cast<std::size_t>(pieces[root].data() - path.data())));
    bool segmented = false;
    try {
        segmented = files.file_exists(text_path(corpus + std::string(per_text::root), name));
    } catch (const std::exception&) {
        // A folder on the way that cannot be read: the cure that writes the whole text.
    }
    std::string cure;
    cure += segmented ? "Les fichiers d'index du texte « "_w : "Le texte « "_w;
    cure += name;
    cure += segmented ? " » manquent : lancez « Réindexer »"_w : " » n'a pas été segmenté : lancez « Segmentation »"_w;
    cure += " (SorVen, menu « Etablissement ») sur une liste qui le nomme, puis relancez cette commande."_w;
    return cure;
}

std::string failure_cure(const FileSystem& files, const Failure& failure) {
    // Only the start is compared, since `failure_part_way` adds the texts done and not done after
    // it.
    if (!failure.what_failed().starts_with("fichier absent") || failure.file().empty()) return {};
    return missing_text_file_cure(files, failure.file());
}

}  // namespace vd
