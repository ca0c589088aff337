// "Levée composés ambigus": the start of the review of ambiguous compounds, which then runs on the
// case panel in mode "levcon_comp" as the review of ambiguous words does.
#include "platform/dispatcher.h"
#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "tagging/review/compound_index.h"
#include "toolkit/file_set_commit.h"
#include "tagging/review/review_commands.h"
#include "tagging/review/review_grid.h"
#include "tagging/review/review_reports.h"
#include "tagging/segmentation/picture_progress.h"
#include "toolkit/backup_folder.h"
#include "toolkit/list_choice.h"
#include "toolkit/text_set_rewrite.h"
#include "toolkit/time_texts.h"

namespace vd {

void ReviewCommands::smn_lca_Click() {
    if (form_.refuse_during_session()) return;
    Services& services = form_.services;
    const FileSystem& fs = services.files;
    const std::string texte_horodatage = HORODATAGE(services.clock);
    if (!take_list()) return;

    // Loaded apart, so that a failure half-way leaves the window as it was.
    ReviewTable loaded;
    const std::string sorven = form_.dossier_liste + "/SORVEN_TT";
    loaded.dossier_session = sorven + "/CONTROLE_COMPOSES";
    if (!fs.folder_exists(loaded.dossier_session))
        stop_command(services.dialogs,
                     loaded.dossier_session +
                         std::string("----Il n'existe pas de dossier de composés ambigus. Veuillez vérifier vos données."_w));
    // A save killed after it had decided its set is completed first: the files read below are then
    // all of one save. Nothing is written before every file is checked against the texts.
    finish_file_set(fs, sorven);
    const std::string etat = loaded.dossier_session + "/#ETAT.txt";
    const long dernier_cas = read_last_case_reviewed(fs.read_file(etat), etat);
    loaded.cas_courant = dernier_cas;
    const std::string bilan = loaded.dossier_session + "/#BILAN.txt";
    loaded.texte_bilan = fs.read_file(bilan);
    check_summary(loaded.texte_bilan, bilan);
    const std::string index_path = loaded.dossier_session + "/#INDEX_MK.txt";
    if (fs.file_exists(index_path))
        read_report(fs.read_file(index_path), index_path, loaded.cles_cas, loaded.positions_cas,
                    ReportValues::after_last_tab);

    require_list_names(form_.tab_liste, form_.dossier_liste);
    PictureProgressBoxes progress(control("A_BARRE"), control("A_BARRE2"));
    control("A_BARRE").show();
    // Without an index line the index is built in the same pass, from the marks met.
    const bool build_index = loaded.cles_cas.empty();
    CompoundIndex index;
    TokenObserver on_token;
    if (build_index) on_token = [&index](std::string_view tag, std::size_t number) { index.add(tag, number); };
    load_review_grid(fs, form_.dossier_liste, form_.tab_liste, progress, loaded, line_split_compound_review, on_token);
    if (build_index) {
        index.sorted_cases(loaded.cles_cas, loaded.positions_cas);
    } else {
        check_compound_positions(loaded.positions_cas, loaded.balises_table, dernier_cas, index_path);
    }
    if (dernier_cas > static_cast<long>(loaded.cles_cas.size()))
        throw Failure("dernier cas revu (" + format_whole(dernier_cas) + std::string(") au-delà des "_w) +
                          format_whole(static_cast<long long>(loaded.cles_cas.size())) + " cas de l'index",
                      etat, 1);

    // The backup of the texts and the index built here take their places together, as one set: a full
    // disk or a kill before it is decided leaves neither, and the session does not open. The folder is
    // named after the stamp already: a review opened again within the same second keeps its texts beside
    // the earlier backup ("_2"), never inside it.
    const std::string dossier_secondaire = unused_folder(fs, sorven + "/AVANT_LCA/" + texte_horodatage);
    {
        FileSetCommit set(fs, sorven);
        try {
            stage_listed_texts_backup(set, sorven, form_.tab_liste, dossier_secondaire);
            if (build_index) set.stage(index_path, index_mk_text(loaded.cles_cas, loaded.positions_cas));
            set.commit();
        } catch (const Failure& f) {
            throw rewrite_failure(f, set);
        }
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
