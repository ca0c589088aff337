#include "exploration/index/index_replacement.h"

#include <algorithm>
#include <exception>
#include <map>
#include <utility>

#include "platform/failure.h"
#include "platform/folder_removal.h"
#include "platform/process_posix.h"
#include "toolkit/list_run.h"

namespace vd {

namespace {

constexpr std::string_view aside_infix = ".ancien-";

std::string hidden_beside(std::string_view dossier_index, std::string_view suffix) {
    std::string path(folder_of(dossier_index));
    path += "/.";
    path += name_of(dossier_index);
    path += suffix;
    return path;
}

std::string complete_index_folder(std::string_view dossier_index) { return hidden_beside(dossier_index, ".complet"); }

// A folder set aside, without its number.
std::string aside_prefix(std::string_view dossier_index) { return hidden_beside(dossier_index, aside_infix); }

bool all_digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether `name` is `prefix` (any case) followed by a number.
bool numbered_after(std::string_view name, std::string_view prefix) {
    return name.size() > prefix.size() && same_name(name.substr(0, prefix.size()), prefix) &&
           all_digits(name.substr(prefix.size()));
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
        if (!entry.is_folder || !numbered_after(entry.name, name_of(prefix))) continue;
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
    // The folders by the folder they are in (one, beside the index, in practice): native names, as
    // the remover takes them.
    std::map<std::string, std::vector<std::string>> by_place;
    for (const std::string& folder : folders) {
        const std::optional<std::filesystem::path> native = files_.resolve(folder);
        if (native) by_place[native->parent_path().string()].push_back(native->filename().string());
    }
    for (auto& [place, names] : by_place) {
        if (!remover_.empty()) {
            std::vector<std::string> arguments{std::string(remove_set_aside_argument), place};
            arguments.insert(arguments.end(), names.begin(), names.end());
            if (start_detached(remover_, arguments)) continue;
        }
        for (std::string& name : names) {
            // `place = place`: clang 14 refuses to capture a structured binding by name.
            queue_.post([place = place, name = std::move(name)] {
                // Whatever stops it (a refusal, the memory running out), the folder stays aside for the
                // next start that opens the corpus.
                try {
                    remove_folder_within(place, name);
                } catch (const std::exception&) {
                }
            });
        }
    }
}

void FolderRemoval::wait() { queue_.finish(); }

void settle_before_opening(const FileSystem& files, std::string_view dossier_index, FolderRemoval& removal) {
    removal.remove(settle_index_leftovers(files, dossier_index));
}

void remove_failed_build(const FileSystem& files, std::string_view dossier_index, FolderRemoval& removal) {
    const std::string partial = partial_index_folder(dossier_index);
    const std::optional<std::filesystem::path> native = files.resolve(partial);
    if (!native || remove_folder_within(native->parent_path(), native->filename().string())) return;
    try {
        removal.remove({set_index_folder_aside(files, partial, dossier_index)});
    } catch (const Failure&) {
        // The failure that stopped the build is the one to report; the next start settles the rest.
    }
}

bool is_set_aside_name(std::string_view name) {
    const std::size_t infix = name.rfind(aside_infix);
    if (infix == std::string_view::npos || infix < 2 || !name.starts_with('.') || !all_digits(name.substr(infix + aside_infix.size())))
        return false;
    const std::string_view index = name.substr(1, infix - 1);
    return index.size() > index_folder_suffix.size() && index.find('/') == std::string_view::npos &&
           same_name(index.substr(index.size() - index_folder_suffix.size()), index_folder_suffix);
}

int remove_set_aside_folders(const std::string& folder, const std::vector<std::string>& names) {
    int status = 0;
    for (const std::string& name : names)
        if (!is_set_aside_name(name) || !remove_folder_within(folder, name)) status = 1;
    return status;
}

}  // namespace vd
