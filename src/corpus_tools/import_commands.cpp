#include "corpus_tools/import_commands.h"

#include "corpus_tools/europresse_import.h"
#include "corpus_tools/metadata_tables_import.h"
#include "corpus_tools/separator_import.h"
#include "platform/failure.h"
#include "platform/text.h"
#include "toolkit/list_choice.h"
#include "toolkit/time_texts.h"

namespace vd {

namespace {

constexpr std::string_view list_filter = "Text files (*.TXT)|*.TXT";

}  // namespace

ImportCommands::ImportCommands(Form2Members& form) : form_(form) {
    form.bind_menu("smn_eur", [this] { smn_eur_Click(); });
    form.bind_menu("smn_acr", [this] { smn_acr_Click(); });
    form.bind_menu("smn_pc", [this] { smn_pc_Click(); });
}

bool ImportCommands::choose_list() {
    if (form_.refuse_during_session()) return false;
    std::optional<ChosenList> list = CHARGER_LISTE(form_.services.dialogs, form_.services.files);
    dialog_filter_ = list_filter;
    if (!list) return false;
    form_.chemin_fichier = std::move(list->chemin_fichier);
    form_.dossier_liste = std::move(list->dossier_liste);
    form_.tab_liste = std::move(list->tab_liste);
    return true;
}

void ImportCommands::smn_eur_Click() {
    if (form_.refuse_during_session()) return;
    const Services& services = form_.services;
    const std::vector<std::string> month_names =
        services.files.read_lines(form_.resource_path() + "\\utilitaires/noms_de_mois.txt");
    if (!choose_list()) return;
    IMPORTER_EUROPRESSE(services.files, form_.dossier_liste, month_names, HORODATAGE(services.clock));
    std::string message = form_.dossier_liste;
    message += "  Terminé"_w;
    services.dialogs.message(message);
}

void ImportCommands::smn_acr_Click() {
    if (form_.refuse_during_session()) return;
    Services& services = form_.services;
    std::string prompt("Si vous souhaitez partitionner votre corpus, vous devez avoir placé des codes-séparateurs "_w);
    prompt += "univoques entre les sous-corpus. Ces codes doivent constituer à eux seuls une ligne du fichier, "_w;
    prompt += "à l'exclusion de tout autre caractère ou espace. Si c'est le cas, saisissez ce séparateur. "_w;
    prompt += "Sinon, saisissez 'STOP', qui mettra fin à l'application."_w;
    const std::optional<std::string> separator = services.dialogs.input_at(1000, 1000, prompt, "SEPARATEURS ?", "STOP");
    // An empty separator would begin every line and turn the whole file into headers.
    if (!separator || separator->empty()) return;
    if (*separator == "STOP") throw ApplicationEnd{};

    const std::optional<std::string> source = services.dialogs.open_file("Appeler le fichier texte total", dialog_filter_);
    if (!source) return;
    form_.chemin_fichier = *source;
    std::chrono::steady_clock::time_point heure_debut{};
    IMPORTER_FICHIER_SEPARATEURS(services.files, *source, *separator,
                                 [&] { heure_debut = services.clock.monotonic(); });
    services.dialogs.message(std::string("Terminé en "_w) + DUREE_ECOULEE(services.clock, heure_debut));
}

void ImportCommands::smn_pc_Click() {
    if (!choose_list()) return;
    IMPORTER_METAS_DEPORTEES(form_.services.files, form_.dossier_liste, form_.tab_liste);
    form_.services.dialogs.message("Terminé"_w);
}

}  // namespace vd
