#pragma once
// What every window's members share: the services, the control model of the window, the start-up
// state, and the list in hand. Each window's own members (form1_members.h ...) derive from these;
// a subsystem's command object takes a reference to the members of its window, reads and writes the
// shared members through it, and binds its own menu entries and controls in its constructor. Data
// only: procedures live in their subsystems.

#include "platform/controls/menu_table.h"
#include "platform/controls/window.h"
#include "platform/dispatcher.h"
#include "platform/services.h"
#include "toolkit/formats/resource_paths.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

// The line end that every window joins written lines with.
inline constexpr std::string_view crlf = "\r\n";
// The first drive letter from "c" to "z" on which ":/KELMORAN/kelmo_res" exists, in lower case;
// empty when none holds it. "a" and "b" are never tried; an unmapped letter holds nothing. The folder
// found becomes one that `files` guards (FileSystem::guard_folder).
std::string find_resource_drive(const FileSystem& files);

// How a window is made: its name, its menu bar and the design of its own panels. The command
// objects that the window builds afterwards add the panels of their subsystems.
struct WindowDesign {
    std::string_view name;
    std::string_view caption;
    std::span<const MenuRow> menus;
    void (*build_panels)(Window&) = nullptr;
};

struct WindowMembers {
    // Builds the window from its design, so that the command objects built after the members find
    // every menu entry and container they bind or fill.
    WindowMembers(const WindowDesign& design, Services& services, Dispatcher& dispatcher);
    WindowMembers(const WindowMembers&) = delete;
    WindowMembers& operator=(const WindowMembers&) = delete;

    Services& services;
    // The application's dispatcher: windows register their save questions on it.
    Dispatcher& dispatcher;
    Window window;

    bool loaded = false;         // whether the window's load has run (the window exists for the user)
    std::string fin_ligne;       // CR LF once the window's load has run
    std::string lettre_lecteur;  // drive of the resource folder, "c" .. "z"; empty when not found

    // resource_prefix(lettre_lecteur), the prefix of every resource path.
    std::string resource_path() const { return resource_prefix(lettre_lecteur); }
    // Makes `handler` the command of the menu entry named `name`; throws Failure when the window
    // has no such entry.
    void bind_menu(std::string_view name, std::function<void()> handler);
    // Adds a step to the window's load, run after the window's own layout, in the order the steps
    // were added: a subsystem prepares there what its panels need once the window exists.
    void on_load(std::function<void()> step);
    // The start-up share of every window's load: marks the window loaded, sets the line end, then
    // runs the silent drive search.
    void start_up_share();
    // Runs the load steps the subsystems added.
    void run_load_steps();

private:
    std::vector<std::function<void()>> load_steps_;
};

// The list in hand, as the list-file choice fills it.
struct ListMembers {
    std::string chemin_fichier;           // the chosen list file
    std::string dossier_liste;            // its folder, without a final separator
    std::vector<std::string> tab_liste;  // its lines, in order
    std::size_t completed_earlier = 0;   // files of a killed command's decided set the choice completed
};

}  // namespace vd
