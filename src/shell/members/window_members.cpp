/*
 * Gives the three windows their common start: each constructor hands its window name to the base,
 * and start_up_share later sets the line end and finds the drive on which resource_path builds.
 * Form2 adds the check that holds commands back during a session.
 */
#include "shell/members/window_members.h"

#include "platform/failure.h"
#include "platform/text.h"

namespace vd {

std::string find_resource_drive(const FileSystem& files) {
    // Only the first character changes between tries, so the first path tested is
    // "c:/KELMORAN/kelmo_res" and the lowest matching letter wins.
    std::string path = "c";
    path += resource_folder_suffix;
    for (char letter = 'c'; letter <= 'z'; ++letter) {
        path[0] = letter;
        if (files.folder_exists(path)) return std::string(1, letter);
    }
    return {};
}

WindowMembers::WindowMembers(std::string window_name, Services& services_in, Dispatcher& dispatcher_in)
    : services(services_in), dispatcher(dispatcher_in), window(std::move(window_name)) {}

std::string WindowMembers::resource_path() const {
    // Before start_up_share has run, or when no drive was found, the letter is empty and the
    // result begins with the colon.
    return lettre_lecteur + std::string(resource_folder_suffix);
}

void WindowMembers::bind_menu(std::string_view name, std::function<void()> handler) {
    window.menu(name).bind(std::move(handler));
}

void WindowMembers::start_up_share() {
    loaded = true;
    fin_ligne = crlf;
    lettre_lecteur = find_resource_drive(services.files);
}

Form1Members::Form1Members(Services& services_in, Dispatcher& dispatcher_in)
    : WindowMembers("Form1", services_in, dispatcher_in) {}

Form2Members::Form2Members(Services& services_in, Dispatcher& dispatcher_in)
    : WindowMembers("Form2", services_in, dispatcher_in) {}

bool Form2Members::refuse_during_session() {
    if (!session_open) return false;
    services.dialogs.message("Une session est en cours : terminez-la avant de lancer une autre commande."_w);
    return true;
}

Form3Members::Form3Members(Services& services_in, Dispatcher& dispatcher_in)
    : WindowMembers("Form3", services_in, dispatcher_in) {}

}  // namespace vd
