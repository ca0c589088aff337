// "Levée composés ambigus": the start of the review of ambiguous compounds, which then runs on the
// case panel in mode "levcon_comp" as the review of ambiguous words does.
#include "platform/failure.h"
#include "platform/text.h"
#include "tagging/review/compound_index.h"
#include "tagging/review/review_commands.h"
#include "tagging/review/review_grid.h"
#include "tagging/segmentation/picture_progress.h"
#include "toolkit/backup_folder.h"
#include "toolkit/list_choice.h"
#include "toolkit/time_texts.h"

namespace vd {

void ReviewCommands::smn_lca_Click() {
    if (form_.refuse_during_session()) return;
    Services& services = form_.services;
    const FileSystem& fs = services.files;
    const std::string texte_horodatage = HORODATAGE(services.clock);
    std::optional<ChosenList> list = CHARGER_LISTE(services.dialogs, fs);
    if (!list) return;
    form_.chemin_fichier = std::move(list->chemin_fichier);
    form_.dossier_liste = std::move(list->dossier_liste);
    form_.tab_liste = std::move(list->tab_liste);

    // Loaded apart, so that a failure half-way leaves the window as it was.
    ReviewTable loaded;
    const std::string sorven = form_.dossier_liste + "/SORVEN_TT";
    loaded.dossier_session = sorven + "/CONTROLE_COMPOSES";
    if (!fs.folder_exists(loaded.dossier_session)) {
        services.dialogs.message(
            loaded.dossier_session +
            std::string("----Il n'existe pas de dossier de composés ambigus. Veuillez vérifier vos données."_w));
        throw ApplicationEnd{};
    }
    const std::string etat = loaded.dossier_session + "/#ETAT.txt";
    loaded.cas_courant = read_last_case_reviewed(fs.read_file(etat), etat);
    loaded.texte_bilan = fs.read_file(loaded.dossier_session + "/#BILAN.txt");
    const std::string index_path = loaded.dossier_session + "/#INDEX_MK.txt";
    if (fs.file_exists(index_path)) read_index_mk(fs.read_file(index_path), loaded.cles_cas, loaded.positions_cas);

    require_list_names(form_.tab_liste, form_.dossier_liste);
    const std::string dossier_secondaire =
        prepare_backup_folder(fs, sorven + "/AVANT_LCA/" + texte_horodatage, form_.tab_liste, services.clock);
    PictureProgressBoxes progress(control("A_BARRE"), control("A_BARRE2"));
    control("A_BARRE").show();
    // Without an index line the index is built in the same pass, from the marks met.
    const bool build_index = loaded.cles_cas.empty();
    CompoundIndex index;
    TokenObserver on_token;
    if (build_index) on_token = [&index](std::string_view tag, std::size_t number) { index.add(tag, number); };
    load_review_grid(fs, form_.dossier_liste, form_.tab_liste, dossier_secondaire, progress, loaded,
                     line_split_compound_review, on_token);
    if (build_index) {
        index.sorted_cases(loaded.cles_cas, loaded.positions_cas);
        fs.write_file(index_path, index_mk_text(loaded.cles_cas, loaded.positions_cas));
    }
    loaded.statuts_cas.assign(loaded.cles_cas.size(), "0");

    table = std::move(loaded);
    session.reset();
    form_.mode_revision = "levcon_comp";
    form_.session_open = true;
    hide_exploration_aids();
    control("ONGLET_B").show();
}

void ReviewCommands::hide_exploration_aids() {
    if (const auto aids = form_.window.find("AF1")) form_.window.ref(*aids).hide();
}

}  // namespace vd
