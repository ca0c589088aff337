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

// The first name that is not a plain file name, as its refusal and its line from 1.
bool is_list_name(std::string_view name, ListNames kind) {
    if (is_plain_file_name(name)) return true;
    if (kind != ListNames::with_sub_folder) return false;
    const std::size_t slash = name.find('/');
    return slash != std::string_view::npos && is_plain_file_name(name.substr(0, slash)) &&
           is_plain_file_name(name.substr(slash + 1));
}

std::optional<std::pair<std::string, long>> first_refused(const std::vector<std::string>& names,
                                                          ListNames kind = ListNames::plain) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (is_list_name(names[i], kind)) continue;
        std::string refusal = "Liste invalide : ligne ";
        refusal += std::to_string(i + 1);
        refusal += " (";
        refusal += names[i];
        refusal += ")";
        return std::pair{std::move(refusal), static_cast<long>(i + 1)};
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
    if (names.empty()) return std::string("Liste invalide : ligne 1 ()");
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
    list.completed_earlier = finish_file_set(files, list.dossier_liste);
    // A list the user saved in UTF-8 names its texts as those saved in Windows-1252 do.
    list.tab_liste = read_user_lines(files, list.chemin_fichier);
    if (std::optional<std::string> refusal = check_list_names(list.tab_liste, kind)) {
        dialogs.message(list_refusal_shown(files, *refusal, list.chemin_fichier));
        return std::nullopt;
    }
    return list;
}

}  // namespace vd
