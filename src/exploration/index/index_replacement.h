#pragma once
// How "Indexer" replaces an exploration index without a moment where the index's name holds half an
// index: the new index is built in a hidden folder beside it, takes the name in one step, and the old
// one is renamed aside and removed by a process of its own, so that nobody waits for its files to go,
// and they go even when the workbench ends at once.
//
// The hidden folders beside an index "<dossier>/<nom>" are ".<nom>.partiel" (an index being built, or
// the old index just swapped out of the name), ".<nom>.complet" (a complete index waiting for the name,
// where the file system cannot swap two names) and ".<nom>.ancien-<n>" (folders to be removed).

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exploration/index/index_files.h"
#include "platform/background_queue.h"
#include "platform/files.h"
#include "platform/folder_removal.h"

namespace vd {

// How the name of an index folder ends: "<list>_VRDN_INDEX".
inline constexpr std::string_view index_folder_suffix = index_files::folder_suffix;

// The folder in which the index `dossier_index` is built: ".<nom>.partiel" beside it.
std::string partial_index_folder(std::string_view dossier_index);

// `path` as the user knows it: a file of the partial folder of `dossier_index` is named as in the index
// it is built to be, any other path stays as it is.
std::string index_path_shown(std::string_view dossier_index, std::string_view path);

// The sub-folder of an index that holds what the user saved there (concordances, distribution tables,
// the map marks): "Indexer" hands it from the old index to the new one whole, by one rename.
inline constexpr std::string_view saves_folder = index_files::saves;

// Moves the saves folder of the index `dossier_index` into the complete index `built` (its partial
// folder), whose own saves folders, made empty by the build, go first: done before `built` takes the
// name, so that at every moment the saves are in the old index or in the new one. Nothing moves when
// the index in place has no saves folder. Before moving them, leaves a note beside the index, which
// hand_back_saves reads and forget_carried_saves drops.
void carry_saves(const FileSystem& files, std::string_view dossier_index, std::string_view built);

// Settles what a run stopped midway (a kill, a power cut) left beside `dossier_index`: a complete
// index waiting for the name takes it (the index there going aside); an index being built or swapped
// out goes aside. No save ever goes aside with a folder: the saves go to the index that keeps the name,
// as its saves folder when it has none, else each beside the saves it has, none replacing another
// ("_2", "_3" ...): the saves of a run stopped after carry_saves go back to the old index, with or
// without the note an earlier build did not leave. Returns every folder aside, left by this or by
// earlier runs, to be removed.
std::vector<std::string> settle_index_leftovers(const FileSystem& files, std::string_view dossier_index);

// Gives the complete index `built` (the partial folder of `dossier_index`) the name `dossier_index`.
// The old index, when there was one, is renamed aside and returned, to be removed.
std::optional<std::string> put_index_in_place(const FileSystem& files, std::string_view built,
                                              std::string_view dossier_index);

// Renames `folder` aside as a folder to be removed beside `dossier_index`, and returns its new path.
std::string set_index_folder_aside(const FileSystem& files, std::string_view folder, std::string_view dossier_index);

// The saves of the partial folder of `dossier_index` go back to the index in place: its saves folder
// whole when the index has none and carry_saves noted it moved them there, or when they hold a file
// (an earlier build carried them without the note; with no index folder left, one is made to hold
// them), else each save beside those of the index, none replacing another. The empty saves folders a
// build made are never handed to an index that had none.
void hand_back_saves(const FileSystem& files, std::string_view dossier_index);

// Drops the note carry_saves leaves beside `dossier_index` once the saves are where they stay (in the
// index that took the name, or handed back).
void forget_carried_saves(const FileSystem& files, std::string_view dossier_index);

// Removes folders set aside without anyone waiting for them. With `remover`, the workbench's own program
// (Services::own_program), each call of remove() starts it apart (start_detached) with
// remove_set_aside_argument, so that the folders go even when the workbench ends the moment after.
// Without it (tests), or when it cannot be started, the folders are removed on a thread of this
// process, one after another, and destroying the object (the workbench ending) waits for the folder
// under way only: the others stay aside for the next start that opens the corpus. A folder that cannot
// be removed (refused) is left the same way; one that goes meanwhile (another remover) is no failure.
// A folder is handed over once: given again (the corpus opened again while its remover works), or
// while a remover of another process is at work on it (folder_being_removed), it is left to that one.
class FolderRemoval {
public:
    explicit FolderRemoval(const FileSystem& files, std::string_view remover = {})
        : files_(files), remover_(remover) {}

    void remove(std::vector<std::string> folders);
    // Waits until every folder handed to this process's thread is removed (or left); a remover started
    // apart is not waited for.
    void wait();

private:
    const FileSystem& files_;
    std::string remover_;
    // The folders handed over, by absolute native path.
    std::map<std::string, FolderIdentity> handed_;
    BackgroundQueue queue_;
};

// What every command that opens the corpus of the index `dossier_index` does first ("Indexer" and
// "&Ouvrir"): settles what a run stopped midway left (settle_index_leftovers: the saves handed back
// to the index in place, a complete index waiting put in place) and hands every folder aside to
// `removal`.
void settle_before_opening(const FileSystem& files, std::string_view dossier_index, FolderRemoval& removal);

// Removes the partial folder of `dossier_index`, a build that failed, at once: its files go before the
// failure is said, so that a full disk is free again when the user reads it. What cannot be removed goes
// aside to `removal`, or stays for the next start. Throws nothing but what the memory running out
// throws.
void remove_failed_build(const FileSystem& files, std::string_view dossier_index, FolderRemoval& removal);

// The first argument of the workbench's own program that makes it the remover of folders set aside,
// and nothing else (see remove_set_aside_folders).
inline constexpr std::string_view remove_set_aside_argument = "--remove-set-aside";

// Whether the native name `name` is one that set_index_folder_aside gives beside an index folder:
// "." and the index folder's name (ending in index_folder_suffix, any case), ".ancien-", a number.
bool is_set_aside_name(std::string_view name);

// The remover's work: removes the folders `names` of the folder `folder` (an absolute native path; a
// relative one removes nothing; names and path in UTF-8), each
// only when is_set_aside_name says its name is one of a folder set aside, and never through a symbolic
// link (remove_folder_within): any other name is left as it is. Returns 0 when every folder named is
// gone, 1 when one is refused or left.
int remove_set_aside_folders(const std::string& folder, const std::vector<std::string>& names);

}  // namespace vd
