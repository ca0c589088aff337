#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "tagging/review/review_table.h"
#include "toolkit/list_choice.h"

namespace vd {

std::string session_folder(const Form2Members& form, const ReviewTable& table) {
    if (!table.dossier_session.empty()) return table.dossier_session;
    if (form.mode_revision == "levcon_comp") return form.dossier_liste + "/SORVEN_TT/CONTROLE_COMPOSES";
    return {};
}

void ENREGISTRER_CORPUS_REVISE(Form2Members& form, const ReviewTable& table) {
    const std::vector<std::string>& tab_liste = form.tab_liste;
    const std::string& dossier_liste = form.dossier_liste;
    const auto& balises_table = table.balises_table;
    const auto& intervalles_table = table.intervalles_table;
    const auto& premier_jeton_fichier = table.premier_jeton_fichier;
    const auto& tab_textes = table.tab_textes;
    const auto& texte_bilan = table.texte_bilan;
    const auto& statuts_cas = table.statuts_cas;
    const long cas_courant = table.cas_courant;
    // Checked before the first write: a table that does not cover the list (a grid not loaded)
    // would otherwise empty the tagged texts it misses.
    const std::size_t files = tab_liste.size();
    const std::size_t tokens = balises_table.size();
    if (intervalles_table.size() != tokens || tab_textes.size() != files ||
        (premier_jeton_fichier.size() != files && !(tokens == 0 && premier_jeton_fichier.empty())))
        throw Failure(std::string("table de révision incohérente avec la liste"_w), dossier_liste);
    for (std::size_t f = 0; f < premier_jeton_fichier.size(); ++f) {
        const std::size_t first = premier_jeton_fichier[f];
        if (first > tokens || (f > 0 && first < premier_jeton_fichier[f - 1]))
            throw Failure(std::string("table de révision incohérente avec la liste"_w), dossier_liste);
    }
    require_list_names(tab_liste, dossier_liste);

    FileSystem& fs = form.services.files;
    std::string content;
    for (std::size_t f = 0; f < files; ++f) {
        content = tab_textes[f];
        const std::size_t first = premier_jeton_fichier.empty() ? tokens : premier_jeton_fichier[f];
        const std::size_t end = f + 1 < premier_jeton_fichier.size() ? premier_jeton_fichier[f + 1] : tokens;
        for (std::size_t t = first; t < end; ++t) {
            content += balises_table[t];
            content += intervalles_table[t];
        }
        fs.write_file(dossier_liste + "/SORVEN_TT/" + tab_liste[f] + ".txt", content);
    }

    const std::string folder = session_folder(form, table);
    if (folder.empty()) return;
    fs.write_file(folder + "/#BILAN.txt", texte_bilan);
    if (form.mode_revision == "levcon_comp") {
        fs.write_file(folder + "/#ETAT.txt", format_whole(cas_courant - 1));
    } else if (form.mode_revision == "levcon_s1" || form.mode_revision == "levcon_s2") {
        content.clear();
        for (const std::string& status : statuts_cas) {
            content += status;
            content += crlf;
        }
        fs.write_file(folder + "/#F_ETAT.txt", content);
    }
}

}  // namespace vd
