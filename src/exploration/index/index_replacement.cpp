#include "exploration/index/index_replacement.h"

#include <exception>
#include <utility>

#include "platform/failure.h"
#include "toolkit/list_run.h"

namespace vd {

namespace {

std::string hidden_beside(std::string_view dossier_index, std::string_view suffix) {
    std::string path(folder_of(dossier_index));
    path += "/.";
    path += name_of(dossier_index);
    path += suffix;
    return path;
}

std::string complete_index_folder(std::string_view dossier_index) { return hidden_beside(dossier_index, ".complet"); }

// A folder set aside, without its number.
std::string aside_prefix(std::string_view dossier_index) { return hidden_beside(dossier_index, ".ancien-"); }

bool starts_with_name(std::string_view name, std::string_view prefix) {
    return name.size() > prefix.size() && same_name(name.substr(0, prefix.size()), prefix);
}

// Moves the saves folder of index `from` into index `to` when `to` has none.
void give_saves(const FileSystem& files, std::string_view from, std::string_view to) {
    const std::string source = path_in(from, saves_folder);
    const std::string target = path_in(to, saves_folder);
    if (files.folder_exists(to) && files.folder_exists(source) && !files.folder_exists(target))
        files.rename_folder(source, target);
}

}  // namespace

void carry_saves(const FileSystem& files, std::string_view dossier_index, std::string_view built) {
    if (!files.folder_exists(path_in(dossier_index, saves_folder))) return;
    files.remove_folder(path_in(built, saves_folder));
    give_saves(files, dossier_index, built);
}

std::string partial_index_folder(std::string_view dossier_index) { return hidden_beside(dossier_index, ".partiel"); }

std::string set_index_folder_aside(const FileSystem& files, std::string_view folder, std::string_view dossier_index) {
    const std::string prefix = aside_prefix(dossier_index);
    // A number no folder aside has: an earlier one may still be being removed by a process that ended.
    for (unsigned n = 1;; ++n) {
        std::string aside = prefix + std::to_string(n);
        if (files.folder_exists(aside) || files.file_exists(aside)) continue;
        files.rename_folder(folder, aside);
        return aside;
    }
}

void hand_back_saves(const FileSystem& files, std::string_view dossier_index) {
    give_saves(files, partial_index_folder(dossier_index), dossier_index);
}

std::vector<std::string> settle_index_leftovers(const FileSystem& files, std::string_view dossier_index) {
    const std::string complete = complete_index_folder(dossier_index);
    if (files.folder_exists(complete)) {
        if (files.folder_exists(dossier_index)) {
            give_saves(files, dossier_index, complete);
            set_index_folder_aside(files, dossier_index, dossier_index);
        }
        files.rename_folder(complete, dossier_index);
    }
    const std::string partial = partial_index_folder(dossier_index);
    if (files.folder_exists(partial)) {
        hand_back_saves(files, dossier_index);
        set_index_folder_aside(files, partial, dossier_index);
    }

    std::vector<std::string> aside;
    const std::string_view parent = folder_of(dossier_index);
    const std::string prefix = aside_prefix(dossier_index);
    for (const FolderEntry& entry : files.list(parent)) {
        if (!entry.is_folder || !starts_with_name(entry.name, name_of(prefix))) continue;
        std::string path(parent);
        path += '/';
        path += entry.name;
        aside.push_back(std::move(path));
    }
    return aside;
}

std::optional<std::string> put_index_in_place(const FileSystem& files, std::string_view built,
                                              std::string_view dossier_index) {
    if (!files.folder_exists(dossier_index)) {
        files.rename_folder(built, dossier_index);
        return std::nullopt;
    }
    if (files.exchange_folders(built, dossier_index)) return set_index_folder_aside(files, built, dossier_index);
    // Without the swap, the index's name is empty between two renames; the complete index waits
    // under a name of its own meanwhile, so that a run stopped there is finished by the next one.
    const std::string complete = complete_index_folder(dossier_index);
    files.rename_folder(built, complete);
    std::string old = set_index_folder_aside(files, dossier_index, dossier_index);
    files.rename_folder(complete, dossier_index);
    return old;
}

void FolderRemoval::remove(std::vector<std::string> folders) {
    for (std::string& folder : folders) {
        queue_.post([this, folder = std::move(folder)] {
            try {
                files_.remove_folder(folder);
            } catch (const std::exception&) {
                // Left aside, whatever stopped it (a refusal, the memory running out): the next run of
                // "Indexer" tries again.
            }
        });
    }
}

void FolderRemoval::wait() { queue_.finish(); }

}  // namespace vd
