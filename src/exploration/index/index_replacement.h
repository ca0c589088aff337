#pragma once
// How "Indexer" replaces an exploration index without a moment where the index's name holds half an
// index: the new index is built in a hidden folder beside it, takes the name in one step, and the old
// one is renamed aside and removed on a thread of its own, so that nobody waits for its files to go.
//
// The hidden folders beside an index "<dossier>/<nom>" are ".<nom>.partiel" (an index being built, or
// the old index just swapped out of the name), ".<nom>.complet" (a complete index waiting for the name,
// where the file system cannot swap two names) and ".<nom>.ancien-<n>" (folders to be removed).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/background_queue.h"
#include "platform/files.h"

namespace vd {

// The folder in which the index `dossier_index` is built: ".<nom>.partiel" beside it.
std::string partial_index_folder(std::string_view dossier_index);

// The sub-folder of an index that holds what the user saved there (concordances, distribution tables,
// the map marks): "Indexer" hands it from the old index to the new one whole, by one rename.
inline constexpr std::string_view saves_folder = "SAUVEGARDES";

// Moves the saves folder of the index `dossier_index` into the complete index `built` (its partial
// folder), whose own saves folders, made empty by the build, go first: done before `built` takes the
// name, so that at every moment the saves are in the old index or in the new one. Nothing moves when
// the index in place has no saves folder.
void carry_saves(const FileSystem& files, std::string_view dossier_index, std::string_view built);

// Settles what a run stopped midway (a kill, a power cut) left beside `dossier_index`: a complete
// index waiting for the name takes it (the index there going aside); an index being built or swapped
// out goes aside. The saves folder never goes aside with a folder: it goes to the index that keeps the
// name when that one has none (the saves of a run stopped after carry_saves go back to the old index).
// Returns every folder aside, left by this or by earlier runs, to be removed.
std::vector<std::string> settle_index_leftovers(const FileSystem& files, std::string_view dossier_index);

// Gives the complete index `built` (the partial folder of `dossier_index`) the name `dossier_index`.
// The old index, when there was one, is renamed aside and returned, to be removed.
std::optional<std::string> put_index_in_place(const FileSystem& files, std::string_view built,
                                              std::string_view dossier_index);

// Renames `folder` aside as a folder to be removed beside `dossier_index`, and returns its new path.
std::string set_index_folder_aside(const FileSystem& files, std::string_view folder, std::string_view dossier_index);

// The saves folder of the partial folder of `dossier_index` goes back to the index in place, when that
// one has none.
void hand_back_saves(const FileSystem& files, std::string_view dossier_index);

// Removes folders on a thread of its own, one after another. A folder that cannot be removed (gone
// meanwhile, refused) is left: the next run of "Indexer" finds it aside again. Destroying the object
// (the workbench ending) waits for the folder under way only: the others stay aside for the next run,
// rather than keep the ending workbench waiting for an old index's files to go.
class FolderRemoval {
public:
    explicit FolderRemoval(const FileSystem& files) : files_(files) {}

    void remove(std::vector<std::string> folders);
    // Waits until every folder handed so far is removed (or left).
    void wait();

private:
    const FileSystem& files_;
    BackgroundQueue queue_;
};

}  // namespace vd
