/*
 * Defines the statistics window: its menu table, the switches to the two other main windows, and
 * its load and close steps. What sets it apart is a second pass over the menus during
 * construction: once the command objects have bound their handlers, those of two menus are wrapped
 * so that the collections panel comes forward before the command runs. That pass depends on the
 * handlers being there already, so binding and wrapping cannot change places.
 */
#include "shell/form3.h"

#include "platform/failure.h"
#include "platform/text.h"
#include "shell/application.h"
#include "shell/form3_layout.h"
#include "shell/quit_question.h"

namespace vd {

namespace {

using enum DesignState;

// A row of level 0 opens a menu and the level 1 rows after it are its entries, so the place of a
// row has an effect beyond display. An entry under mn_rv or mn_an, such as smn_lx, gets the panel
// switch added by the constructor; smn_v2, under mn_vs, does not. Moving a row between menus
// changes that behaviour.
constexpr MenuRow form3_menus[] = {
    {0, "&Groupes de fonctions", "mn_gf", "", on},
    {1, "Accès exploration"_w, "smn_xpl", "", on},
    {1, "Accès SorVen"_w, "smn_svn", "", on},
    {1, "Quitter", "smn_cl", "", on},
    {0, "&Relevés"_w, "mn_rv", "", on},
    {1, "Lexique", "smn_lx", "", on},
    {1, "Grand lexique", "smn_tgl", "", on},
    {1, "Tri noms propres", "smn_trin", "", on},
    {1, "Sélection d'items"_w, "smn_sl", "", on},
    {1, "Macro-distribution", "smn_mac", "", on},
    {1, "Micro-distribution", "smn_mic", "", on},
    {1, "séquences_1"_w, "smn_sqq", "", on},
    {1, "seq_provi", "smn_sqpr", "", on},
    {1, "séquences_2"_w, "smn_sqq2", "", on},
    {1, "longueur de partitions", "smn_tpd", "", on},
    {1, "Quantifier occurrences expression", "smn_qtoc", "", on},
    {1, "Retrouver des effectifs sur liste", "smn_rdesl", "", on},
    {1, "Recherche type \"un autre X\"", "smn_rcplt", "", on},
    {1, "Lexiques_multiples", "smn_lexm", "", on},  // switched off by the window's load
    {1, "additionner_lexiques", "smn_adlex", "", on},
    {1, "Structure quant corpus", "smn_sqc", "", on},
    {1, "liste_descripteurs", "smn_lds", "", on},
    {1, "extraction d'un tableau", "smn_extra", "", on},
    {1, "Additionner 2 matrices", "smn_admat", "", on},
    {1, "Filtrage du lexique par chaîne"_w, "smn_fillex", "", on},
    {1, "Séquences de mots"_w, "smn_sgr", "", on},
    {1, "Statistiques par pos", "smn_stapos", "", on},
    {0, "&Analyses", "mn_an", "", on},
    {1, "AFC", "smn_afc", "", on},
    {1, "Projection 2 Facteurs", "smn_p2", "", on},
    {1, "Projection 3 Facteurs", "smn_p3", "", on},
    {1, "Spécif pour coloration"_w, "smn_spc", "", on},
    {1, "Spécificités"_w, "smn_sepc", "", on},
    {1, "Comparer 2 matrices de cooc", "smn_compmat", "", hidden},
    {1, "Spearman", "smn_spear", "", on},
    {1, "Distance Jaccard", "smn_disja", "", on},
    {1, "Distance kzn", "smn_dkzn", "", on},
    {1, "Distance Labbé"_w, "smn_lab", "", hidden},
    {1, "Variété par 1000"_w, "smn_v1000", "", on},
    {1, "Zipf", "smn_zipf", "", hidden},
    {1, "Binomiale-essai", "smn_binom", "", on},
    {1, "Binomiale étendue"_w, "smn_bnmxl", "", on},
    {1, "Angulation P3", "smn_angP3", "", on},
    {1, "Zone d'angulation", "smn_zag", "", on},
    {1, "Comparer angulations", "smn_cpag", "", on},
    {1, "chi_deux", "Smn_x2", "", on},
    {0, "&Navigation", "mn_vs", "", on},
    {1, "Visualisation 2 Facteurs", "smn_v2", "", on},
    {1, "Visualisation 3 Facteurs", "smn_v3", "", on},
    {1, "Retour écran principal statistiques"_w, "smn_retour", "", hidden},  // no command
};

constexpr WindowDesign form3_design{"Form3", "OUTILS DE COLLECTE ET DE PROJECTION POUR L'AFC", form3_menus,
                                   build_statistics_window_design};

}  // namespace

// The members are complete before this body runs, in the order of their declaration: planisphere
// uses maps.planisphere and sequences uses releves, so both come after what they use.
Form3::Form3(Application& app, Services& services_in, Dispatcher& dispatcher_in)
    : Form3Members(form3_design, services_in, dispatcher_in), app_(app) {
    // Keeps the address of the home window, so the home form must exist before this one is built
    // and must outlive the uses of the pointer.
    home_window = &app.form1().window;
    bind_menu("smn_xpl", [this] { smn_xpl_Click(); });
    bind_menu("smn_svn", [this] { smn_svn_Click(); });
    bind_menu("smn_cl", [this] { smn_cl_Click(); });
    window.on_close([this](Event&) { Form_Unload(); });
    // The relevés and the analyses show their panels and results in the collections panel, which
    // showing a map hides: a command of these menus brings it back in front of the maps, or the
    // panel the user asked for would stay hidden until the application ends.
    for (const char* menu : {"mn_rv", "mn_an"}) {
        for (MenuId id : window.menu_entry(window.menu(menu).id()).children) {
            const MenuEntry& entry = window.menu_entry(id);
            // Entries without a command stay as they are. Wrapped, they would switch panels and
            // then call an empty handler.
            if (!entry.handler) continue;
            // The init-capture copies the present handler before bind_menu is called, so the
            // wrapper holds the command itself. Looking the entry up at the click would find the
            // wrapper again and recurse. A handler bound to one of these entries after this loop
            // would not bring the panel forward.
            bind_menu(entry.name, [this, command = entry.handler] {
                // The panel comes first, so that a command which shows or hides panels itself has
                // the last word.
                show_collections_panel();
                command();
            });
        }
    }
}

// Hides both map panels whichever was showing, so it can be called in any state and as often as
// needed.
void Form3::show_collections_panel() {
    window.control("AO2").hide();
    window.control("AO3").hide();
    window.control("AO1").show();
}

// Runs after the constructor's wrapping pass, so a load step should not rebind an entry of the two
// wrapped menus unless it is to lose the panel switch.
void Form3::Form_Load() {
    start_up_share();
    lay_out_statistics_window(*this);
    run_load_steps();
}

// Hiding does not come through here: the two switches below leave the application running.
void Form3::Form_Unload() { throw ApplicationEnd{}; }

void Form3::smn_xpl_Click() {
    app_.form1().window.show();
    app_.form2().window.hide();
    window.hide();
}

// Hides the home window too, although the switch starts from this one, so that the tagging window
// ends up alone on screen.
void Form3::smn_svn_Click() {
    app_.form1().window.hide();
    app_.form2().window.show();
    window.hide();
}

void Form3::smn_cl_Click() { ask_to_quit(services.dialogs); }

}  // namespace vd
