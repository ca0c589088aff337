/*
 * Runs the automatic tagging pass over the texts of a chosen list and reports its outcome. The
 * command stores the choice in the shared form, checks that the list has its SORVEN_TT folder,
 * then hands run_automatic_pass a display object through which the pass announces its stages. That
 * display draws in the window's boxes while the pass works, and afterwards takes the summary lines
 * from the command itself. The counts of the result stay in the command's own fields.
 */
#include "tagging/autotag/automatic_pass_command.h"

#include <chrono>

#include "platform/controls/color.h"
#include "platform/dispatcher.h"
#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "tagging/autotag/automatic_pass.h"
#include "toolkit/list_choice.h"
#include "toolkit/progress_bar.h"
#include "toolkit/shown_path.h"
#include "toolkit/time_texts.h"
#include "toolkit/ordered_pool.h"

namespace vd {

namespace {

// Empties the status box and writes `text` in it.
void write_status(ControlRef box, std::string_view text) {
    box.clear();
    box.print(text);
}

class Form2PassDisplay final : public PassDisplay {
public:
    // The controls are looked up once here and kept, so the callbacks of the pass draw without
    // searching for them by name.
    explicit Form2PassDisplay(Window& window)
        : window_(window),
          panel_(window.control("ONGLET_A")),
          bar_(window.control("A_BARRE")),
          status_(window.control("A_BARRE2")),
          summary_(window.control("Picture4")) {}

    void dictionary_loading() override {
        status_.show();
        write_status(status_, "Application du dictionnaire. Chargement des dictionnaires");
        window_.refresh();
    }
    void recognition_started() override {
        status_.hide();
        write_status(status_, "Reconnaissance");
        bar_.show();
        window_.refresh();
    }
    void text_started(std::size_t number, std::size_t total) override {
        draw_progress_bar(bar_, static_cast<std::int64_t>(number), static_cast<std::int64_t>(total));
    }
    // The bar still holds what text_started drew for the texts, so it is cleared before it serves
    // this stage.
    void context_pass_started() override {
        status_.show();
        write_status(status_, "Levée d'ambiguïtés par le contexte."_w);
        bar_.clear();
        bar_.show();
        window_.refresh();
    }
    // Not part of the PassDisplay interface: the command calls it once the pass has returned, and
    // it swaps the progress boxes for the results.
    void summary(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) summary_.print(line);
        panel_.show();
        summary_.show();
        bar_.hide();
        status_.hide();
        window_.refresh();
    }

private:
    Window& window_;
    ControlRef panel_;
    ControlRef bar_;
    ControlRef status_;
    ControlRef summary_;
};

}  // namespace

AutomaticPassCommand::AutomaticPassCommand(Form2Members& form) : form_(form) {
    form.bind_menu("smn_aup", [this] { smn_aup_Click(); });
}

void AutomaticPassCommand::smn_aup_Click() {
    Services& services = form_.services;
    if (form_.refuse_during_session()) return;
    std::optional<ChosenList> list = CHARGER_LISTE(services.dialogs, services.files);
    // A cancelled choice leaves the form's current list untouched, because its members are
    // replaced only below.
    if (!list) return;
    form_.chemin_fichier = std::move(list->chemin_fichier);
    form_.dossier_liste = std::move(list->dossier_liste);
    form_.tab_liste = std::move(list->tab_liste);
    // The clock starts after the dialog, so the time spent choosing a list is not counted in the
    // duration shown.
    const auto heure_debut = services.clock.monotonic();

    if (const std::string sorven_tt = form_.dossier_liste + "/SORVEN_TT"; !services.files.folder_exists(sorven_tt))
        stop_command(services.dialogs, not_segmented_message(shown_path(services.files, sorven_tt)));
    Form2PassDisplay display(form_.window);
    const std::optional<AutomaticPassResult> result =
        run_automatic_pass(services.files, services.clock, form_.lettre_lecteur, form_.dossier_liste, form_.tab_liste, display,
                           computing_threads(services.settings));
    // An empty result is reported as an absent folder, even though the check above found it. The
    // throw comes before the counts are assigned, so a failed run leaves those of the previous run
    // in place.
    if (!result) throw Failure("dossier absent", form_.dossier_liste + "/SORVEN_TT");
    nb_etiquetages_univoques = result->dictionary.nb_etiquetages_univoques;
    nb_etiquetages_pluriels = result->dictionary.nb_etiquetages_pluriels;
    nb_identifications = result->context.nb_identifications;
    display.summary(pass_summary(*result, DUREE_ECOULEE(services.clock, heure_debut)));
    // The texts, the pass's reports and the backup of the texts it rewrote all lie in SORVEN_TT.
    services.dialogs.message(std::string("Terminé !"_w) + "\r\n" +
                             written_in_folder(services.files, form_.dossier_liste + "/SORVEN_TT"));
}

}  // namespace vd
