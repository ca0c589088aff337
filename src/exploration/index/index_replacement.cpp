#include "exploration/index/index_replacement.h"

#include <algorithm>
#include <exception>
#include <map>
#include <utility>

#include "platform/failure.h"
#include "platform/folder_removal.h"
#include "platform/process_posix.h"
#include "toolkit/list_run.h"
#include "toolkit/stamped_names.h"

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

// An empty folder beside the index while the saves of the index in place are being carried into the
// one built (a folder, made in one step: a file would leave its temporary behind a kill): the saves of a
// partial folder go back to the index in place only then. Without it, a partial folder's saves are the
// empty ones its build made, which no index had before.
std::string saves_carried_note(std::string_view dossier_index) { return hidden_beside(dossier_index, ".sauvegardes-portees"); }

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

// Whether the folder `folder` holds a file, in it or below.
bool holds_a_file(const FileSystem& files, std::string_view folder) {
    for (const FolderEntry& entry : files.list(folder))
        if (!entry.is_folder || holds_a_file(files, path_in(folder, entry.name))) return true;
    return false;
}

// Moves what the folder `source` holds into the existing folder `target`: a folder into the folder of
// its name there (by one rename when there is none), a file under its name, or beside the file that
// holds it ("_2", "_3" ...): nothing of either is lost or overwritten.
void move_into(const FileSystem& files, std::string_view source, std::string_view target) {
    for (const FolderEntry& entry : files.list(source)) {
        const std::string from = path_in(source, entry.name);
        const std::string to = path_in(target, entry.name);
        if (entry.is_folder && files.own_folder_exists(to)) move_into(files, from, to);
        else if (entry.is_folder) files.rename_folder(from, unused_path(files, to));
        else files.move_file(from, unused_path(files, to));
    }
}

// Hands the saves of the index folder `from` to the index `to`: the saves folder whole when `to` has
// none (only when `whole` says the saves are an index's own, not the empty folders a build made), else
// each save beside those `to` holds (move_into). Nothing moves when `from` has no saves folder.
void give_saves(const FileSystem& files, std::string_view from, std::string_view to, bool whole) {
    const std::string source = path_in(from, saves_folder);
    const std::string target = path_in(to, saves_folder);
    if (!files.folder_exists(source)) return;
    if (files.folder_exists(target)) {
        move_into(files, source, target);
        return;
    }
    if (!whole && !holds_a_file(files, source)) return;
    // Saves with no index to take them (its folder gone since) make the folder the next "Indexer"
    // carries them from.
    if (!files.folder_exists(to)) files.create_folder(to);
    files.rename_folder(source, target);
}

}  // namespace

void carry_saves(const FileSystem& files, std::string_view dossier_index, std::string_view built) {
    if (!files.folder_exists(path_in(dossier_index, saves_folder))) return;
    // Noted before anything moves: a run stopped from here on has the saves handed back.
    files.create_folder(saves_carried_note(dossier_index));
    files.remove_folder(path_in(built, saves_folder));
    give_saves(files, dossier_index, built, true);
}

std::string partial_index_folder(std::string_view dossier_index) { return hidden_beside(dossier_index, ".partiel"); }

std::string index_path_shown(std::string_view dossier_index, std::string_view path) {
    const std::string partial = partial_index_folder(dossier_index);
    if (path.size() < partial.size() || !same_name(path.substr(0, partial.size()), partial) ||
        (path.size() > partial.size() && path[partial.size()] != '/' && path[partial.size()] != '\\'))
        return std::string(path);
    return std::string(dossier_index) + std::string(path.substr(partial.size()));
}

std::string set_index_folder_aside(const FileSystem& files, std::string_view folder, std::string_view dossier_index) {
    const std::string prefix = aside_prefix(dossier_index);
    // A number no folder aside has: an earlier one may still be being removed by a process that ended.
    for (unsigned n = 1;; ++n) {
        std::string aside = prefix + std::to_string(n);
        // A link under the name is refused, never taken for a folder aside.
        if (files.own_folder_exists(aside) || files.own_file_exists(aside)) continue;
        files.rename_folder(folder, aside);
        return aside;
    }
}

void hand_back_saves(const FileSystem& files, std::string_view dossier_index) {
    const std::string note = saves_carried_note(dossier_index);
    const bool carried = files.own_folder_exists(note);
    // An earlier build carried the saves without the note: what they hold goes back all the same.
    give_saves(files, partial_index_folder(dossier_index), dossier_index, carried);
    if (carried) files.remove_folder(note);
}

void forget_carried_saves(const FileSystem& files, std::string_view dossier_index) {
    // Looked at without following a link: a link under the note's name is refused, never removed through.
    if (files.own_folder_exists(saves_carried_note(dossier_index))) files.remove_folder(saves_carried_note(dossier_index));
}

std::vector<std::string> settle_index_leftovers(const FileSystem& files, std::string_view dossier_index) {
    // The hidden names are looked at without following links, and a link under one of them is refused
    // before anything moves: taken for a leftover, a link to another corpus's index would take this
    // index's name, and the saves would move through it out of this corpus.
    const std::string complete = complete_index_folder(dossier_index);
    const std::string partial = partial_index_folder(dossier_index);
    const bool complete_left = files.own_folder_exists(complete);
    const bool partial_left = files.own_folder_exists(partial);
    const std::string_view parent = folder_of(dossier_index);
    const std::string prefix = aside_prefix(dossier_index);
    const auto set_aside = [&](const FolderEntry& entry) { return numbered_after(entry.name, name_of(prefix)); };
    for (const FolderEntry& entry : files.list(parent))
        if (set_aside(entry)) files.own_folder_exists(path_in(parent, entry.name));

    if (complete_left) {
        if (files.folder_exists(dossier_index)) {
            give_saves(files, dossier_index, complete, true);
            set_index_folder_aside(files, dossier_index, dossier_index);
        }
        files.rename_folder(complete, dossier_index);
    }
    if (partial_left) {
        // The partial folder goes only once every save it holds is back in the index.
        hand_back_saves(files, dossier_index);
        set_index_folder_aside(files, partial, dossier_index);
    }
    // The saves were handed back, or the index that holds them has the name.
    forget_carried_saves(files, dossier_index);

    std::vector<std::string> aside;
    for (const FolderEntry& entry : files.list(parent))
        if (entry.is_folder && set_aside(entry)) aside.push_back(path_in(parent, entry.name));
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
    // the remover takes them, below an absolute path, since the remover does not start in this process's
    // working folder. A folder already handed to a remover, by this process or by another one still at
    // work on it, is not handed again: each opening of the corpus would start one more remover on it.
    // A folder is known by its name and its identity: once gone, its name may be given to another.
    std::erase_if(handed_, [](const auto& handed) { return folder_identity(handed.first) != handed.second; });
    std::map<std::string, std::vector<std::string>> by_place;
    for (const std::string& folder : folders) {
        const std::optional<std::filesystem::path> resolved = files_.resolve(folder);
        if (!resolved) continue;
        // The folder it is in by a path of its own ("." and ".." resolved), the folder itself by its name,
        // which the remover never follows as a link.
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(resolved->parent_path(), error);
        if (error) continue;
        const std::filesystem::path place = std::filesystem::weakly_canonical(absolute, error);
        if (error) continue;
        const std::filesystem::path native = place / resolved->filename();
        if (folder_being_removed(native)) continue;
        const std::optional<FolderIdentity> identity = folder_identity(native);
        if (!identity || !handed_.try_emplace(native.string(), *identity).second) continue;
        by_place[native.parent_path().string()].push_back(native.filename().string());
    }
    for (auto& entry : by_place) {
        // Named, not bound: clang before 16 refuses a lambda that captures a structured binding.
        const std::string& place = entry.first;
        std::vector<std::string>& names = entry.second;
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
    try {
        // Called once the saves are back in the index in place (or never left it).
        forget_carried_saves(files, dossier_index);
        if (!native || remove_folder_within(native->parent_path(), native->filename().string())) return;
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
    // Started apart, the remover's working folder is none of the corpus's: a relative folder would name
    // another place.
    if (!std::filesystem::path(folder).is_absolute()) return 1;
    int status = 0;
    for (const std::string& name : names)
        if (!is_set_aside_name(name) || !remove_folder_within(folder, name)) status = 1;
    return status;
}

}  // namespace vd
