/*
 * Builds a window from its design, runs its start-up, and lets the user choose the list that its
 * commands work on. Construction makes the menus and panels, subsystems then bind handlers and
 * queue load steps, and the load runs those steps in order. The tagging and statistics windows
 * share one list choice but keep its result in different members.
 */
#include "members/window_members.h"

#include "members/form2_members.h"
#include "members/form3_members.h"
#include "toolkit/list_choice.h"
#include "platform/failure.h"
#include "platform/text.h"

namespace vd {

std::string find_resource_drive(const FileSystem& files) {
    for (char letter = 'c'; letter <= 'z'; ++letter) {
        const std::string drive(1, letter);
        if (!files.folder_exists(resource_prefix(drive))) continue;
        // What the program writes into the resource folder goes through real folders only.
        files.guard_folder(resource_prefix(drive));
        return drive;
    }
    return {};
}

WindowMembers::WindowMembers(const WindowDesign& design, Services& services_in, Dispatcher& dispatcher_in)
    : services(services_in), dispatcher(dispatcher_in), window(std::string(design.name)) {
    window.set_caption(design.caption);
    build_menu_bar(window, design.menus);
    // Runs last, so the panel builder receives a window that already has its caption and menus; a
    // null builder adds nothing.
    if (design.build_panels) design.build_panels(window);
}

void WindowMembers::bind_menu(std::string_view name, std::function<void()> handler) {
    window.menu(name).bind(std::move(handler));
}

void WindowMembers::on_load(std::function<void()> step) { load_steps_.push_back(std::move(step)); }

void WindowMembers::start_up_share() {
    loaded = true;
    fin_ligne = crlf;
    lettre_lecteur = find_resource_drive(services.files);
}

void WindowMembers::run_load_steps() {
    // A step must not call on_load: growing the vector during this loop could invalidate its
    // iterators.
    for (const auto& step : load_steps_) step();
}

bool Form2Members::choose_list() {
    if (refuse_during_session()) return false;
    std::optional<ChosenList> list = CHARGER_LISTE(services.dialogs, services.files);
    // Leaving before the first assignment keeps the list chosen earlier whole when the choice
    // gives none.
    if (!list) return false;
    chemin_fichier = std::move(list->chemin_fichier);
    dossier_liste = std::move(list->dossier_liste);
    tab_liste = std::move(list->tab_liste);
    completed_earlier = list->completed_earlier;
    return true;
}

// Unlike the tagging window's choice, this one checks for no session and keeps the list's name
// rather than its path.
bool Form3Members::choose_list() {
    std::optional<ChosenList> list = CHARGER_LISTE(services.dialogs, services.files);
    if (!list) return false;
    dossier_corpus = std::move(list->dossier_liste);
    nom_fichier = std::move(list->nom_fichier);
    tab_liste = std::move(list->tab_liste);
    return true;
}

bool Form2Members::refuse_during_session() {
    if (!session_open) return false;
    services.dialogs.message("Une session est en cours : terminez-la avant de lancer une autre commande."_w);
    return true;
}

}  // namespace vd
