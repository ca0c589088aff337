// "Identification inconnus" of the proper nouns: the session of the candidates of RECHNP/REPERE.txt on
// the case panel, in mode "valide_np".
#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/count_texts.h"
#include "toolkit/file_set_commit.h"
#include "tagging/review/review_commands.h"
#include "toolkit/list_choice.h"

namespace vd {

namespace {

constexpr double candidate_pane_top = 1800;
constexpr double candidate_button_left = 4500;
// The counter box narrows so that the button beside it, of two lines, is seen whole.
constexpr double candidate_counter_width = 4100;
constexpr double candidate_button_height = 600;

}  // namespace

void ReviewCommands::smn_iip_Click() {
    if (form_.refuse_during_session()) return;
    Services& services = form_.services;
    std::optional<ChosenList> list = CHARGER_LISTE(services.dialogs, services.files);
    if (!list) return;
    const std::string rechnp = list->dossier_liste + "/RECHNP";
    // A save killed after it had decided its files is completed first.
    finish_file_set(services.files, rechnp);
    ProperNounSession loaded = read_proper_noun_session(services.files, rechnp);
    adopt_list(std::move(*list));
    // Nothing left to file: said, and no session opens.
    if (loaded.nb_cas_total() == 0) {
        services.dialogs.message("Aucun candidat à classer dans REPERE.txt."_w);
        return;
    }
    if (loaded.cas_courant > loaded.nb_cas_total()) {
        services.dialogs.message("Tous les candidats ont déjà été classés."_w);
        return;
    }

    noms_propres = std::move(loaded);
    session.reset();
    form_.mode_revision = "valide_np";
    form_.session_open = true;
    control("B_RTB").set_top(candidate_pane_top);
    hide_exploration_aids();
    A_CONCORDANCE_NOMPR();
}

void ReviewCommands::A_CONCORDANCE_NOMPR() {
    const Candidate& candidate = noms_propres.candidats[static_cast<std::size_t>(noms_propres.cas_courant - 1)];
    control("NP_OPTDIC", 0).set_value(1);
    control("NP_FRAME").show();
    control("NPF_L1").set_caption(candidate.nom);
    control("NPF_L1").show();
    ControlRef pane = control("B_RTB");
    pane.set_text(present_candidate(candidate.contextes, session));
    pane.select(0, 0);
    ControlRef button = control("B_CX");
    button.set_caption("VALIDER ET\r\nPASSER AU SUIVANT");
    button.set_left(candidate_button_left);
    button.set_height(candidate_button_height);
    button.show();
    pane.show();
    control("B_CONC").show();
    ControlRef heading = control("Picture2");
    heading.set_width(candidate_counter_width);
    heading.clear();
    heading.print(std::string("Cas n° "_w) + format_whole(noms_propres.cas_courant) + " sur " +
                  format_whole(noms_propres.nb_cas_total()) + ".");
    heading.print(count_text(candidate.frequence, "occurrence.", "occurrences."));
    form_.mode_revision = "valide_np";
    control("ONGLET_B").show();
}

void ReviewCommands::file_candidate() {
    Filing choice = Filing::general;
    for (int k = 0; k < 4; ++k)
        if (control("NP_OPTDIC", k).value() == 1) choice = static_cast<Filing>(k);
    noms_propres.file(choice, control("NPF_L1").caption());
    const long cas = noms_propres.cas_courant;
    // ETAT.txt names the candidate to show next, so that no name is filed twice.
    if (cas % candidates_between_saves == 0 || cas >= noms_propres.nb_cas_total()) save_candidates(cas + 1);
    if (cas >= noms_propres.nb_cas_total()) end_session();
    ++noms_propres.cas_courant;
    A_CONCORDANCE_NOMPR();
}

void ReviewCommands::save_candidates(long etat) {
    ENREGISTRER_CANDIDATS(form_.services.files, noms_propres, etat);
    noms_propres.modifie_depuis_sauvegarde = false;
}

}  // namespace vd
