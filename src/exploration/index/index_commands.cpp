#include "exploration/index/index_commands.h"

#include "exploration/index/index_builder.h"
#include "platform/failure.h"
#include "platform/text.h"
#include "toolkit/list_choice.h"
#include "toolkit/time_texts.h"

namespace vd {

IndexCommands::IndexCommands(Form1Members& form) : form_(form) {
    form_.bind_menu("smn_idx", [this] { smn_idx_Click(); });
}

void IndexCommands::smn_idx_Click() {
    const Services& services = form_.services;
    const auto casse = services.dialogs.input("Discriminer les majuscules (O/N) ? Exemple API, Phnong, etc ?", {}, "N");
    if (!casse) return;
    const bool sans_casse = *casse == "N";

    const auto heure_debut = services.clock.monotonic();
    std::optional<ChosenList> list = CHARGER_LISTE(services.dialogs, services.files);
    if (!list) return;
    form_.chemin_fichier = std::move(list->chemin_fichier);
    form_.dossier_liste = std::move(list->dossier_liste);
    form_.tab_liste = std::move(list->tab_liste);

    const std::string dossier_index = index_folder_of(form_.chemin_fichier);
    if (services.files.folder_exists(dossier_index)) {
        const auto answer = services.dialogs.input(
            "Il existe déjà un dossier d'indexation au nom de ce corpus. Si vous souhaitez créer un nouvel index, "_w
            "l'existant sera détruit."_w,
            "INDEXATION EXISTANTE !", "N");
        if (!answer) return;
        if (*answer != "O") throw ApplicationEnd{};
    }

    build_exploration_index(services.files, {form_.dossier_liste, form_.tab_liste}, dossier_index, sans_casse);
    services.dialogs.message(std::string("Indexation terminée en "_w) + DUREE_ECOULEE(services.clock, heure_debut));
    throw ApplicationEnd{};
}

}  // namespace vd
