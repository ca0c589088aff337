#include "shell/form1.h"

#include "platform/failure.h"
#include "platform/text.h"
#include "shell/application.h"
#include "shell/form1_layout.h"
#include "shell/quit_question.h"
#include "toolkit/shown_path.h"

#include <optional>
#include <string>

namespace vd {

namespace {

using enum DesignState;

constexpr MenuRow form1_menus[] = {
    {0, "&Corpus", "mn_fi", "", on},
    {1, "Indexer", "smn_idx", "Ctrl+I", on},
    {1, "&Ouvrir", "smn_op", "Ctrl+O", on},
    {1, "&Fermer", "smn_cl", "Ctrl+F", greyed},
    {1, "Extraire §"_w, "smn_ext2", "", on},
    {1, "Quantifier occurrences", "smn_qtoc", "", on},
    {1, "Extraire Documents", "smn_extd", "", on},
    {1, "Extraire phrases", "smn_ext", "", on},
    {1, "Extraire phrases sur expressions", "smn_extrexpr", "", on},
    {0, "&Groupes de Fonctions", "mn_gf", "", on},
    {1, "Accès aux fonctions statistiques"_w, "smn_stt", "F1", on},
    {1, "Accès à Sor&Ven"_w, "smn_svn", "F2", on},
    {0, "&Exploration", "mn_xp", "", on},
    {1, "&Navigation", "sm_nav", "Ctrl+N", on},
    {1, "Nouvelle &Requête"_w, "smn_rq", "Ctrl+R", on},
    {1, "Concordance en cours", "smn_ccc", "", greyed},
    {1, "&Statistiques", "smn_st", "", greyed},
    {1, "&Cartographie", "smn_cg", "", greyed},
    {1, "&Dictionnaire", "smn_dc", "", on},
    {0, "&AFC", "mn_afc", "", on},
    {1, "Charger une carte", "smn_chg", "", on},
    {1, "Ra&fraîchir carte"_w, "smn_rfc", "", greyed},
    {0, "&Liste en cours", "mn_ls", "", on},
    {1, "Formes_Editer", "smn_lfed", "", on},
    {1, "Lemmes_Editer", "smn_lled", "", on},
    {1, "Formes_Vider", "smn_lfx", "", on},
    {1, "Lemmes_Vider", "smn_llx", "", on},
    {0, "&?", "mn_hl", "", on},
};

constexpr WindowDesign form1_design{"Form1", "VIRDALON_ACCUEIL ET EXPLORATION", form1_menus,
                                   build_home_window_design};

}  // namespace

Form1::Form1(Application& app, Services& services_in, Dispatcher& dispatcher_in)
    : Form1Members(form1_design, services_in, dispatcher_in), app_(app) {
    bind_menu("smn_stt", [this] { smn_stt_Click(); });
    bind_menu("smn_svn", [this] { smn_svn_Click(); });
    bind_menu("smn_cl", [this] { smn_cl_Click(); });
    bind_menu("mn_hl", [this] { mn_hl_Click(); });
    window.on_close([this](Event&) { Form_Unload(); });
    query_views = [this] { distribution.after_query(); cooccurrents.after_query(); };
}

void Form1::Form_Load() {
    start_up_share();
    if (lettre_lecteur.empty()) {
        // The folder is built from open data by the project's own make targets: say so after the
        // message, whose text stays as it is.
        services.dialogs.message(
            "Le dossier 'kelmo_res' est absent. Copiez-le sur un lecteur interne, svp. Puis relancez "
            "l'application.\r\nDepuis le dossier des sources, la commande 'make run' (ou 'make resources') "
            "le construit.");
        throw ApplicationEnd{};
    }
    window.set_height(11500);
    window.set_width(18000);

    // Sizing the other windows is what creates them: each load runs to its end, hidden, and the
    // width set here replaces the one it set.
    Form2& tagging = app_.form2();
    tagging.Form_Load();
    tagging.window.set_height(11500);
    tagging.window.set_width(18000);
    Form3& statistics = app_.form3();
    statistics.Form_Load();
    statistics.window.set_height(11500);
    statistics.window.set_width(19000);

    window.show();
    lay_out_home_window(window);

    // Until a corpus is loaded there is nothing to explore.
    window.menu("mn_xp").set_enabled(false);
    window.menu("mn_afc").set_enabled(false);
    window.menu("mn_ls").set_enabled(false);
    run_load_steps();
}

void Form1::Form_Unload() { throw ApplicationEnd{}; }

void Form1::smn_stt_Click() {
    window.hide();
    app_.form2().window.hide();
    app_.form3().window.show();
}

void Form1::smn_svn_Click() {
    app_.form2().window.show();
    window.hide();
    app_.form3().window.hide();
}

void Form1::smn_cl_Click() { ask_to_quit(services.dialogs); }

// The documentation is the README that comes with the workbench: its French section says where each
// window's commands are. The program on screen knows where its README is (the setting "fichier_aide",
// which its main sets to the sources' own); the message names that file as a file manager shows it.
void Form1::mn_hl_Click() {
    const std::optional<std::string> readme = services.settings.value("fichier_aide");
    std::string text("Merci de vous reporter à la documentation jointe.\r\nFichier "_w);
    text += readme ? shown_path(services.files, *readme) : std::string("README.md du dossier des sources de Virdalon");
    text += ", section « Aide » : "_w;
    text += "les commandes de chaque fenêtre, le chemin d'un corpus, où s'écrivent les résultats, "_w;
    text += "comment taper une requête, les codes des catégories."_w;
    services.dialogs.message(text);
}

}  // namespace vd
