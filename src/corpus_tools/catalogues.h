#pragma once
// Catalogues of a folder written into a text file: the files directly in a folder with their sizes,
// every sub-folder of a folder, every file of a folder tree with its size. Full paths are written in
// the workbench's drive-letter form, "\" between the components below the drive ("d:\CORPUS\A\f.txt").

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace vd {

// `path` in the drive-letter form: a path already opening with a drive letter keeps it; a native
// path takes the letter whose folder holds it (the deepest such folder when several do); "/" and "\"
// become "\". A native path that no drive holds keeps its components, joined by "\".
std::string drive_letter_form(const FileSystem& files, std::string_view path);

// A catalogue written: its number of lines and the file that holds it. An earlier catalogue is never
// replaced: a name taken gets "_2", "_3" ... (unused_path), so `path` may not be the plain name.
struct Catalogue {
    std::size_t count = 0;
    std::string path;
};

// "Catalogue d'un dossier (rang direct)": one line "full path TAB size" for each file directly in
// CORPUS/<folder> (sub-folders left out), sorted by name, into CORPUS/LISTE_FICHIERS.txt. A missing
// folder is a Failure, and nothing is written.
Catalogue catalogue_folder_files(const FileSystem& files, std::string_view corpus, std::string_view folder);

// "Catalogue dossiers": every folder below CORPUS at any depth, level by level, as its path below
// CORPUS ("B", "C", "B\D"), into CORPUS/CATALOGUE_DOSSIERS.txt.
Catalogue catalogue_sub_folders(const FileSystem& files, std::string_view corpus);

// "Catalogue complet d'un dossier": the files of CORPUS/<folder>, then those of its sub-folders level
// by level, one line "full path TAB size" each, into CORPUS/<folder>_CATALOGUE.txt. A missing folder is
// a Failure, and nothing is written.
Catalogue catalogue_folder_tree(const FileSystem& files, std::string_view corpus, std::string_view folder);

}  // namespace vd
