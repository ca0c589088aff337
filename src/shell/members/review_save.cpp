/*
 * Rebuilds every tagged text of the reviewed list from the token table and writes it under
 * SORVEN_TT, then writes the summary and, depending on the review mode, a status file into the
 * session folder. The checks on the table and on the names all come before the first write, so
 * inconsistent input leaves the files as they were. The token table is only read here.
 */
#include "platform/failure.h"
#include "platform/text.h"
#include "platform/numbers.h"
#include "shell/members/window_members.h"

namespace vd {

namespace {

// The name is joined into a path by the save, so separators, a drive colon and the two dot folders
// are refused: the write stays directly inside SORVEN_TT.
bool plain_file_name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':') return false;
    return true;
}

}  // namespace

std::string Form2Members::session_folder() const {
    if (!dossier_session.empty()) return dossier_session;
    if (mode_revision == "levcon_comp") return dossier_liste + "/SORVEN_TT/CONTROLE_COMPOSES";
    return {};
}

void Form2Members::ENREGISTRER_CORPUS_REVISE() {
    // Checked before the first write: a table that does not cover the list (a grid not loaded)
    // would otherwise empty the tagged texts it misses.
    const std::size_t files = tab_liste.size();
    const std::size_t tokens = balises_table.size();
    if (intervalles_table.size() != tokens || tab_textes.size() != files ||
        (premier_jeton_fichier.size() != files && !(tokens == 0 && premier_jeton_fichier.empty())))
        throw Failure(std::string("table de révision incohérente avec la liste"_w), dossier_liste);
    // Starts may neither decrease nor pass the token count, because each text's range runs from
    // its own start up to the next one. Equal starts are valid and mean a text without tags.
    for (std::size_t f = 0; f < premier_jeton_fichier.size(); ++f) {
        const std::size_t first = premier_jeton_fichier[f];
        if (first > tokens || (f > 0 && first < premier_jeton_fichier[f - 1]))
            throw Failure(std::string("table de révision incohérente avec la liste"_w), dossier_liste);
    }
    for (std::size_t f = 0; f < files; ++f)
        if (!plain_file_name(tab_liste[f]))
            throw Failure("nom de texte invalide : " + tab_liste[f], dossier_liste, static_cast<long>(f + 1));

    FileSystem& fs = services.files;
    std::string content;
    for (std::size_t f = 0; f < files; ++f) {
        content = tab_textes[f];
        // With 9 tokens and starts 0, 4, 4, the three ranges are 0 to 3, none, and 4 to 8. With no
        // tokens and no starts, both bounds are 0 and the text is its leading part alone.
        const std::size_t first = premier_jeton_fichier.empty() ? tokens : premier_jeton_fichier[f];
        const std::size_t end = f + 1 < premier_jeton_fichier.size() ? premier_jeton_fichier[f + 1] : tokens;
        for (std::size_t t = first; t < end; ++t) {
            content += balises_table[t];
            content += intervalles_table[t];
        }
        fs.write_file(dossier_liste + "/SORVEN_TT/" + tab_liste[f] + ".txt", content);
    }

    const std::string folder = session_folder();
    if (folder.empty()) return;
    fs.write_file(folder + "/#BILAN.txt", texte_bilan);
    if (mode_revision == "levcon_comp") {
        // Stores the number of cases before the one in hand: with case 4 in hand, 3 is written.
        fs.write_file(folder + "/#ETAT.txt", format_whole(cas_courant - 1));
    } else if (mode_revision == "levcon_s1" || mode_revision == "levcon_s2") {
        content.clear();
        for (const std::string& status : statuts_cas) {
            content += status;
            content += crlf;
        }
        fs.write_file(folder + "/#F_ETAT.txt", content);
    }
}

}  // namespace vd
