/*
 * Runs one menu command from the click to the closing message: a chain of questions, then the
 * search for unknown forms, then the writing of its result. Each answer comes back as an optional,
 * and an empty one ends the command at once. The answers are gathered in a DetectionOptions and in
 * the form's own list members, which the search then reads.
 */
#include "tagging/unknowns/detection_command.h"

#include <limits>

#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "tagging/unknowns/unknown_detection.h"
#include "toolkit/closed_question.h"
#include "toolkit/list_choice.h"
#include "toolkit/shown_path.h"

namespace vd {

namespace {

// A whole number within [low, high] typed in an input box; anything else is an unforeseen failure.
template <class Int>
Int whole_answer(std::string_view answer, std::string_view what) {
    // The range is that of the type asked for: 40000 is accepted for a 32-bit Seuil but throws for
    // a 16-bit Longueur minimale.
    const auto value = parse_whole(answer);
    if (!value || *value < std::numeric_limits<Int>::min() || *value > std::numeric_limits<Int>::max())
        throw Failure(std::string(what) + " : nombre entier attendu (" + std::string(answer) + ")");
    return static_cast<Int>(*value);
}

}  // namespace

DetectionCommand::DetectionCommand(Form2Members& form) : form_(form) {
    // The handler keeps `this`, so this object must stay alive and in place as long as the menu
    // can call it.
    form_.bind_menu("smn_rcf", [this] { smn_rcf_Click(); });
}

void DetectionCommand::smn_rcf_Click() {
    if (form_.refuse_during_session()) return;
    Dialogs& dialogs = form_.services.dialogs;
    const FileSystem& files = form_.services.files;
    dialogs.message(
        "Vous devez avoir établi un lexique de votre corpus distinguant majuscules/minuscules et classé par "_w
        "effectifs décroissants"_w);
    const auto concordances = ask_closed(dialogs, {"Faire des concordances (O/N)?", "", "O", answers_o_n});
    if (!concordances) return;
    // 1: the standard dictionary alone, 0: every folder of the resources.
    static constexpr std::string_view resource_choices[] = {"1", "0"};
    const auto resources = ask_closed(
        dialogs, {"Chercher seulement dans le dictionnaire standard (1) ou dans tous les répertoires (0) ?"_w, "", "0",
                  resource_choices});
    if (!resources) return;
    std::optional<ChosenList> list = CHARGER_LISTE(dialogs, files);
    if (!list) return;
    // From here on the form holds the new list, and a cancel at a later question does not bring
    // the former one back.
    form_.chemin_fichier = std::move(list->chemin_fichier);
    form_.dossier_liste = std::move(list->dossier_liste);
    form_.tab_liste = std::move(list->tab_liste);
    const std::string dossier_cible = form_.dossier_liste + "/MANQUANTS";
    if (files.folder_exists(dossier_cible)) {
        const auto confirm = ask_closed(dialogs, {"CONFIRMEZ PAR 'O' L'ECRASEMENT DU DOSSIER EXISTANT", "ATTENTION", "O", answers_o_n});
        if (!confirm) return;
        // An answer other than "O" ends with a message, while a cancel, just above, ends in
        // silence.
        if (*confirm != "O") {
            dialogs.message("Terminé"_w);
            return;
        }
    }
    const auto seuil = dialogs.input("Seuil ?", "", "4");
    if (!seuil) return;
    DetectionOptions options;
    // Converted before the next question is put, so a bad number stops the command here.
    options.seuil = whole_answer<std::int32_t>(*seuil, "Seuil");
    const auto longueur = dialogs.input("Longueur minimale", "", "4");
    if (!longueur) return;
    options.longueur_minimale = whole_answer<std::int16_t>(*longueur, "Longueur minimale");
    const auto lexicon = dialogs.open_file("Localiser le lexique", "Text files (*.TXT)|*.TXT");
    if (!lexicon) return;
    options.concordances = *concordances == "O";
    options.all_resources = *resources == "0";

    // The whole list of forms is built before write_detection receives the target folder, so a
    // Failure during the search comes before that writing starts.
    const std::vector<ListedForm> forms = find_unknown_forms(files, form_.resource_path(), form_.dossier_liste,
                                                           form_.tab_liste, *lexicon, options);
    write_detection(files, dossier_cible, forms, options.concordances);
    // The bar is shown, and nothing is drawn in it.
    form_.window.control("A_BARRE").show();
    dialogs.message(std::string("Terminé"_w) + "\r\n" + written_in_folder(files, dossier_cible));
}

}  // namespace vd
