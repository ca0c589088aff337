#include "toolkit/list_choice.h"

#include "platform/failure.h"
#include "platform/text.h"
#include "toolkit/file_set_commit.h"
#include "toolkit/shown_path.h"
#include "toolkit/user_text.h"

#include <utility>

namespace vd {

bool is_plain_file_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '/' || c == '\\' || c == ':' || c < 32 || c == 127) return false;
    }
    return true;
}

std::string as_file_name(std::string_view name) {
    std::string out(name);
    for (char& ch : out) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '/' || c == '\\' || c == ':' || c < 32 || c == 127) ch = '_';
    }
    return out;
}

namespace {

bool is_list_name(std::string_view name, ListNames kind) {
    if (is_plain_file_name(name)) return true;
    if (kind != ListNames::with_sub_folder) return false;
    const std::size_t slash = name.find('/');
    return slash != std::string_view::npos && is_plain_file_name(name.substr(0, slash)) &&
           is_plain_file_name(name.substr(slash + 1));
}

// Why `name` is no plain file name, as the refusal says it with what to do (empty for a plain one).
std::string name_fault(std::string_view name) {
    std::string fault;
    if (name.empty()) return fault.assign("ligne vide, à ôter"_w);
    if (name == "." || name == "..") return fault.assign("nom de dossier, à corriger"_w);
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '/' || c == '\\' || c == ':') {
            fault.assign("nom avec « "_w);
            fault += ch;
            fault += " », à corriger"_w;
            return fault;
        }
        if (c < 32 || c == 127) {
            // The one typed blank among the control characters is the tab: named, as the user sees no code.
            if (is_typed_blank(ch)) return fault.assign("nom avec une tabulation, à corriger"_w);
            fault.assign("nom avec le caractère de contrôle n° "_w);
            fault += std::to_string(c);
            fault += ", à corriger"_w;
            return fault;
        }
    }
    return fault;
}

// Why a name of a list of kind `kind` is refused: its fault, or that of a part of a "folder/part" name.
std::string list_name_fault(std::string_view name, ListNames kind) {
    std::string fault;
    if (is_list_name(name, kind)) return fault;
    const std::size_t slash = name.find('/');
    if (kind != ListNames::with_sub_folder || slash == std::string_view::npos || name.empty()) return name_fault(name);
    for (const std::string_view part : {name.substr(0, slash), name.substr(slash + 1)}) {
        if (part.empty()) return fault.assign("nom sans dossier ou sans partie autour de « / », à corriger"_w);
        if (part.find('/') != std::string_view::npos) return fault.assign("nom avec plus d'un « / », à corriger"_w);
        if (fault = name_fault(part); !fault.empty()) return fault;
    }
    return fault;
}

// "Liste invalide : ligne 2 (« de\t2261 ») : nom avec une tabulation, à corriger": the line's text quoted, so
// that no text of it reads as part of the message, and what to do.
std::string list_refusal(std::size_t number, std::string_view name, std::string_view fault) {
    std::string refusal = "Liste invalide : ligne ";
    refusal += std::to_string(number);
    refusal += " (« "_w;
    if (!name.empty()) {
        refusal += name;
        refusal += ' ';
    }
    refusal += "») : "_w;
    refusal += fault;
    return refusal;
}

// The first name that is not a plain file name, as its refusal and its line from 1.
std::optional<std::pair<std::string, long>> first_refused(const std::vector<std::string>& names,
                                                          ListNames kind = ListNames::plain) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string fault = list_name_fault(names[i], kind);
        if (fault.empty()) continue;
        return std::pair{list_refusal(i + 1, names[i], fault), static_cast<long>(i + 1)};
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> check_list_names(std::vector<std::string>& names, ListNames kind) {
    // A list saved by an editor that writes UTF-8 may open with a byte-order mark.
    if (!names.empty() && names.front().starts_with("\xEF\xBB\xBF")) names.front().erase(0, 3);
    // A name is what the line holds between its typed blanks: an editor's pad names the same text.
    for (std::string& name : names) name = std::string(trim_typed_blanks(name));
    while (!names.empty() && names.back().empty()) names.pop_back();
    // A list that names no text would let a command report success over nothing.
    if (names.empty()) return list_refusal(1, "", "aucun nom de texte, à compléter"_w);
    if (auto refused = first_refused(names, kind)) return std::move(refused->first);
    return std::nullopt;
}

std::string list_refusal_shown(const FileSystem& files, std::string_view refusal, std::string_view list_path) {
    return std::string(refusal) + " dans " + shown_path(files, list_path);
}

void require_list_names(const std::vector<std::string>& tab_liste, std::string_view dossier_liste) {
    if (auto refused = first_refused(tab_liste))
        throw Failure(std::move(refused->first), std::string(dossier_liste), refused->second);
}

std::optional<ChosenList> CHARGER_LISTE(Dialogs& dialogs, const FileSystem& files, ListNames kind) {
    std::optional<std::string> chosen = dialogs.open_file("Localiser le répertoire"_w, "Text files (*.TXT)|*.TXT");
    if (!chosen) return std::nullopt;
    ChosenList list;
    list.chemin_fichier = std::move(*chosen);
    list.dossier_liste = folder_of(list.chemin_fichier);
    const std::string_view name = name_of(list.chemin_fichier);
    list.nom_fichier = name.substr(0, name.size() >= 4 ? name.size() - 4 : 0);
    // A set of files that a command killed after deciding it left in the list's folder (an import's list
    // and raw text) is completed first: the list and the texts then read are all of one run.
    list.completed_earlier = finish_file_set(files, list.dossier_liste, &list.completed_set);
    // A list the user saved in UTF-8 names its texts as those saved in Windows-1252 do.
    list.tab_liste = read_user_lines(files, list.chemin_fichier);
    if (std::optional<std::string> refusal = check_list_names(list.tab_liste, kind)) {
        dialogs.message(list_refusal_shown(files, *refusal, list.chemin_fichier));
        return std::nullopt;
    }
    return list;
}

}  // namespace vd
