/*
 * Rebuilds the tagged texts from the token table and saves them with the session's summary and a
 * status file chosen by the review mode. The save first checks that table and list agree, then
 * stages each rebuilt file whose bytes differ from the disk, commits them as one set and clears
 * the change flags. Those flags are raised through note_changed_token, so a cell changed without
 * that call can be left out of a save.
 */
#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/file_set_commit.h"
#include "tagging/review/review_table.h"
#include "toolkit/list_choice.h"

namespace vd {

// An empty result makes the save skip the summary and status files; the texts are written all the
// same.
std::string session_folder(const Form2Members& form, const ReviewTable& table) {
    if (!table.dossier_session.empty()) return table.dossier_session;
    if (form.mode_revision == "levcon_comp") return form.dossier_liste + "/SORVEN_TT/CONTROLE_COMPOSES";
    return {};
}

namespace {

// Stages `bytes` as the file `path` unless the file holds them already.
void stage_when_changed(const FileSystem& fs, FileSetCommit& set, const std::string& path, std::string_view bytes,
                        std::string& on_disk) {
    // A missing file is staged even when `bytes` is empty.
    if (fs.file_exists(path)) {
        fs.read_file_into(path, on_disk);
        if (on_disk == bytes) return;
    }
    set.stage(path, bytes);
}

}  // namespace

void ENREGISTRER_CORPUS_REVISE(Form2Members& form, ReviewTable& table) {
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
    // Starts may repeat but not decrease: starts 0, 3, 3 with 5 tokens give the first text tokens
    // 0 to 2, the second none and the third tokens 3 and 4.
    for (std::size_t f = 0; f < premier_jeton_fichier.size(); ++f) {
        const std::size_t first = premier_jeton_fichier[f];
        if (first > tokens || (f > 0 && first < premier_jeton_fichier[f - 1]))
            throw Failure(std::string("table de révision incohérente avec la liste"_w), dossier_liste);
    }
    require_list_names(tab_liste, dossier_liste);

    const FileSystem& fs = form.services.files;
    const std::string sorven = dossier_liste + "/SORVEN_TT";
    FileSetCommit set(fs, sorven);
    const bool tracked = table.texts_to_check.size() == files;
    std::string content;
    std::string on_disk;
    for (std::size_t f = 0; f < files; ++f) {
        // A text whose tokens the session left alone holds on disk what the table would write.
        if (tracked && table.texts_to_check[f] == 0) continue;
        content = tab_textes[f];
        // Without starts there are no tokens either, so `first` equals `end` and only the leading
        // text is written.
        const std::size_t first = premier_jeton_fichier.empty() ? tokens : premier_jeton_fichier[f];
        const std::size_t end = f + 1 < premier_jeton_fichier.size() ? premier_jeton_fichier[f + 1] : tokens;
        for (std::size_t t = first; t < end; ++t) {
            content += balises_table[t];
            content += intervalles_table[t];
        }
        stage_when_changed(fs, set, sorven + "/" + tab_liste[f] + ".txt", content, on_disk);
    }

    const std::string folder = session_folder(form, table);
    if (!folder.empty()) {
        stage_when_changed(fs, set, folder + "/#BILAN.txt", texte_bilan, on_disk);
        if (form.mode_revision == "levcon_comp") {
            // With case 7 in hand the file receives 6, the case before it.
            stage_when_changed(fs, set, folder + "/#ETAT.txt", format_whole(cas_courant - 1), on_disk);
        } else if (form.mode_revision == "levcon_s1" || form.mode_revision == "levcon_s2") {
            content.clear();
            for (const std::string& status : statuts_cas) {
                content += status;
                content += crlf;
            }
            stage_when_changed(fs, set, folder + "/#F_ETAT.txt", content, on_disk);
        }
    }
    set.commit();
    // Not reached when the commit throws, so the flags then still name the texts to rebuild. The
    // assign also gives an untracked table one flag per text, which lets the next save skip
    // unchanged ones.
    table.texts_to_check.assign(files, 0);
}

}  // namespace vd
