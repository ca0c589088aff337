#pragma once
// Paths in the messages that say where a command's results went, as the user finds them in a file
// manager rather than as the system writes them ("c:/KELMORAN\..."): drive letters mapped to their
// folders, names spelled as on disk, the home folder shown as "~".

#include <string>
#include <string_view>
#include <vector>

namespace vd {

class FileSystem;
class Failure;

// `path` (a system path) resolved through the drive table, each existing component spelled as on disk,
// "~" standing for the drive table's home folder when the path lies in it; in Windows-1252. A path
// that the table cannot resolve (a drive letter it does not map) is shown as written.
std::string shown_path(const FileSystem& files, std::string_view path);

// The file of a failure as its box shows it: "~/..." when it lies in the home folder, otherwise as the
// failure spells it (a drive outside the home folder, as in tests, keeps the program's spelling rather
// than a native path). Never throws: a path that cannot be resolved is shown as spelled.
std::string failure_file_shown(const FileSystem& files, std::string_view file);

// The box of `failure` ("Erreur : ..."), its file shown by failure_file_shown, then on a line of its own
// what to run when it is a missing file of a text (missing_text_files.h): for a command that catches a
// failure and shows it itself, as the dispatcher shows the others.
std::string failure_text(const FileSystem& files, const Failure& failure);

// "Fichiers écrits dans " & the folder shown, then, when `names` are given, " : " & the names joined by
// ", ".
std::string written_in_folder(const FileSystem& files, std::string_view folder,
                              const std::vector<std::string>& names = {});

// "Fichier écrit : " & the file shown.
std::string written_file(const FileSystem& files, std::string_view path);

}  // namespace vd
