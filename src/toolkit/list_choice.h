#pragma once
// The choice of a list file: a text file naming one text of a corpus per line (without folder or
// extension), whose folder is the corpus folder of the command.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogs.h"
#include "platform/files.h"

namespace vd {

struct ChosenList {
    std::string chemin_fichier;          // the chosen file, as the dialog gave it
    std::string dossier_liste;           // its folder, without a final separator
    std::string nom_fichier;             // its name less the last four characters (".txt")
    std::vector<std::string> tab_liste;  // the names, in file order, from index 0
    // Files of a set that a command killed once it was decided left in the list's folder, given their
    // place before the list was read (see finish_file_set): the command's box names them
    // (toolkit/completion_boxes.h).
    std::size_t completed_earlier = 0;
    std::vector<std::string> completed_set;  // the paths of that set from the folder (its list)
};

// Whether `name` can stand for exactly one file of a folder: not empty, not "." or "..", and holding
// no "/", "\", ":" or control character (codes 0 to 31 and 127).
bool is_plain_file_name(std::string_view name);

// A name taken from a corpus or typed, made one path component: each "/", "\", ":" and control
// character becomes "_". The caller refuses a result of "." or "..".
std::string as_file_name(std::string_view name);

// What a list may name: plain file names, or also a part in a sub-folder, "folder/part" (one "/"
// between two plain file names).
enum class ListNames { plain, with_sub_folder };

// Drops a UTF-8 byte-order mark at the start, the typed blanks at both ends of each name (blanks, tabs,
// no-break spaces) and the empty lines at the end of `names`; then, when no
// line is left ("ligne 1 (« »)"), or a line left is empty or not a plain file name, returns the refusal
// "Liste invalide : ligne " number " (« " name " ») : " and its fault with what to do ("nom avec « / », à
// corriger") for the first one (lines numbered from 1). Nothing when the list is valid.
std::optional<std::string> check_list_names(std::vector<std::string>& names, ListNames kind = ListNames::plain);

// A refusal of check_list_names as its box shows it: the refusal, then " dans " and the list file
// shown as "~/...", so that the user knows which file to mend.
std::string list_refusal_shown(const FileSystem& files, std::string_view refusal, std::string_view list_path);

// The same check for a procedure handed a list: throws Failure with that refusal, the list's folder
// and the line, when a name is not a plain file name. A procedure calls it before its first write.
void require_list_names(const std::vector<std::string>& tab_liste, std::string_view dossier_liste);

// Shows the open-file dialog "Localiser le répertoire" (filter "Text files (*.TXT)|*.TXT") and reads
// the chosen list. Nothing when the dialog is cancelled (no message), or when the list is refused:
// then the refusal has been shown in a message box. Every window chooses its lists through here.
std::optional<ChosenList> CHARGER_LISTE(Dialogs& dialogs, const FileSystem& files, ListNames kind = ListNames::plain);

}  // namespace vd
