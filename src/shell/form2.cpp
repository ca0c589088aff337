/*
 * Defines the tagging window: its menu table, its place among the three main windows, and its load
 * and close steps. The table fixes the names of the entries, and handlers are attached to those
 * names while the form is constructed, most of them by the command objects that the class holds as
 * members, the rest by the constructor body. Loading comes later and arranges what construction
 * has put in the window. Switching to another window only shows and hides, so the state of a
 * window survives the switch; closing this one raises ApplicationEnd instead.
 */
#include "shell/form2.h"

#include "platform/failure.h"
#include "platform/text.h"
#include "shell/application.h"
#include "shell/form2_layout.h"
#include "shell/quit_question.h"

namespace vd {

namespace {

using enum DesignState;

// Entries without a command in the design carry none here either: choosing them does nothing.
constexpr MenuRow form2_menus[] = {
    {0, "&Groupes de fonctions", "mn_gf", "", on},
    {1, "Accès exploration"_w, "smn_xpl", "", on},
    {1, "Accès statistiques"_w, "smn_stt", "", on},
    {1, "_Quitter", "smn_cl", "", on},
    {0, "&Gestion base", "mn_gc", "", on},
    {1, "Répertoire-échantillon"_w, "smn_repech", "", hidden},
    {1, "Extraire un sous-corpus", "smn_echant", "", hidden},
    {1, "Structure", "smn_str", "", hidden},
    {1, "Structure synopsis", "smn_vle", "", hidden},
    {1, "Contrôle doublons"_w, "smn_ctr2", "", hidden},
    {1, "Conversion UTF-8 > ANSI", "smn_UTF", "", hidden},
    {1, "Europresse", "smn_eur", "", on},
    {1, "Type : petit comtois (métas déportées)"_w, "smn_pc", "", on},
    {1, "Type : fichier unique à séparateurs"_w, "smn_acr", "", on},
    {1, "Depuis une archive OCR-IMAGES (1)", "smn_ocrim", "", hidden},    // no command
    {1, "Depuis une archive METAS-IMAGES (2)", "smn_metim", "", hidden},  // no command
    {1, "Poser metadonnees", "smn_posmeta", "", hidden},                   // no command
    {1, "Type : fostir (meta en lignes)", "smn_fos", "", hidden},
    {1, "Monde Diplomatique", "smn_mdiplo", "", hidden},  // no command
    {1, "Tessil", "smn_lsl", "", hidden},
    {1, "Marsolé"_w, "smn_shbk", "", hidden},
    {0, "&Vérification et correction"_w, "mn_vfc", "", on},
    {1, "Repérage inconnus"_w, "smn_rcf", "", on},
    {1, "Identification inconnus", "smn_iic", "", on},
    {1, "Variantes d'accents", "smn_vac", "", on},
    {1, "Recensement fautes corrigibles", "smn_ctc", "", on},
    {1, "Graphies 17ème"_w, "smn_F1L", "", on},
    {1, "Intégration d'éléments à \"rescor\""_w, "smn_intres", "", on},
    {1, "Intégration à \"incor\""_w, "smn_intinc", "", on},
    {1, "Correction automatique", "smn_crator", "", on},
    {1, "Mots collés"_w, "smn_mocol", "", on},
    {1, "Correction interactive", "smn_corint", "", on},  // no command
    {1, "-", "smn_sep_vfc", "", on},
    {1, "Correction mot à mot sur liste"_w, "smn_cormam", "", on},
    {1, "Mots collés"_w, "smn_respn", "", on},
    {0, "&Filtrages", "mn_fi", "", hidden},
    {1, "Liste d'exclusion", "smn_lix", "", on},
    {0, "&Etablissement", "mn_et", "", on},
    {1, "&Segmentation", "smn_seg", "", on},
    {1, "Composés"_w, "smn_cmp", "", on},
    {1, "Compléments composés (corpus)"_w, "smn_ccomp", "", hidden},  // no command
    {1, "Passe automatique", "smn_aup", "", on},
    {1, "Réindexer"_w, "smn_idx", "", on},
    {1, "-", "smn_sep_et", "", on},
    {1, "Levée simples ambigus"_w, "smn_lev", "", on},
    {1, "Levée composés ambigus"_w, "smn_lca", "", on},
    {0, "&Dictionnaires", "mn_dico", "", on},
    {1, "-----FORMES SIMPLES-------", "smn_bar2", "", on},  // no command
    {1, "Fléchisseur"_w, "smn_flx", "", on},
    {1, "Intégration"_w, "smn_ifs", "", on},
    {1, "Intégration en lignes constituées (experte)"_w, "smn_ilc", "", on},
    {1, "Dictionnaire du corpus", "smn_dcf", "", on},
    {1, "Suppression de lemmes", "smn_spl", "", on},
    {1, "Suppression lignes de dict.", "smn_spd", "", on},
    {1, "Statistiques du dictionnaire", "smn_std", "", on},
    {1, "Filtrage par un corpus", "smn_fpc", "", on},
    {1, "Extraction formes et np", "smn_efnp", "", on},
    {1, "Extraction lemmes + formes", "smn_exlf", "", on},
    {1, "Extraire une catégorie"_w, "smn_extracat", "", on},
    {1, "Catégorie prise dans ambigus"_w, "smn_catamb", "", on},
    {1, "Extraction à partir de formes"_w, "smn_extrafo", "", on},
    {1, "Suppression participes passés indument fléchis"_w, "smn_suppfl", "", on},
    {1, "Intégration mots étrangers"_w, "smn_imé"_w, "", on},
    {1, "Fusionner un autre dictionnaire", "smn_fusdic", "", on},
    {1, "Extraction Taltac", "smn_ext", "", hidden},
    {1, "-----FORMES COMPOSEES-----", "smn_bar3", "", on},  // no command
    {1, "Identification", "smn_mcid", "", on},
    {1, "Intégration"_w, "smn_icp", "", on},
    {1, "Extraction détaillée"_w, "smn_extdet", "", on},  // no command
    {1, "Passer de comp amb à nomb"_w, "smn_pcan", "", on},
    {1, "Dictionnaire du corpus", "smn_cdc", "", on},
    {1, "Suppression de lignes", "smn_supcomp", "", on},
    {1, "Composants", "smn_cps", "", on},
    {1, "------NOMS PROPRES------", "smn_bar4", "", on},  // no command
    {1, "Repérage candidats"_w, "smn_rcnp", "", on},       // no command
    {1, "Identification inconnus", "smn_iip", "", on},
    {1, "Intégration"_w, "smn_inp", "", on},               // no command
    {1, "Dictionnaire du corpus", "smn_dcnp", "", on},     // no command
    {1, "------FONCTIONS DE CONTRÔLE------"_w, "smn_bar5", "", on},  // no command
    {1, "Lemmes sans occurrences (filtre)", "smn_lmsocc", "", on},
    {0, "&Système de fichiers"_w, "mn_fichiers", "", on},
    {1, "Sauvegarde", "smn_svg", "", on},
    {1, "Répertoire d'un dossier - titres seuls"_w, "smn_rdts", "", on},
    {1, "Catalogue d'un dossier (rang direct)", "smn_catados", "", on},
    {1, "Concaténer des fichiers"_w, "smn_concat", "", on},
    {1, "Catalogue complet d'un dossier", "smn_catdos2", "", on},
    {1, "Catalogue dossiers", "smn_catdos", "", on},
    {1, "filtrage des redites", "smn_filtred", "", on},
    {1, "Conversion XML-TXM", "smn_xmltxm", "", on},
    {1, "Conversion UTF8>ANSI", "smn_utf8", "", on},
    {1, "Transfert supplément Quelbor"_w, "smn_quelbor", "", on},  // no command
    {1, "n-grams", "smn_ngr", "", on},
    {1, "transillération russe"_w, "smn_trrus", "", on},
    {1, "correction", "smn_correction", "", on},  // no command
    {1, "Gros fichiers sans lignes", "smn_gfsl", "", on},
    {1, "Vérif longueurs fichiers"_w, "smn_vlf", "", on},  // no command
};

// Joins the window's name, first title, menu table and panel builder into the one value that the
// base class is constructed from. The title given here lasts until Form_Load, whose layout step
// replaces it with the "SORVEN : ..." caption; a lasting change of title has to be made there.
constexpr WindowDesign form2_design{"Form2", "ENVIRONNEMENT D'ETIQUETAGE SEMI-AUTOMATIQUE : SORVEN", form2_menus,
                                   build_tagging_window_design};

}  // namespace

// Construction order matters here. The base comes first, because the command objects receive *this
// in their initializers and bind to its window. They follow in the order of their declaration in
// the class: upkeep takes dictionaries.composes and exploration_aids takes
// automatic_pass.nb_identifications, so each stands after the object it borrows from. app_ is
// declared last and is therefore bound after all of them: no command object may reach the
// application through it while being constructed.
Form2::Form2(Application& app, Services& services_in, Dispatcher& dispatcher_in)
    : Form2Members(form2_design, services_in, dispatcher_in), app_(app) {
    // Entries are found by name, not by caption, since captions repeat: "Intégration" stands for
    // smn_ifs, smn_icp and smn_inp. A name changed in the table must be changed here too. The
    // handlers capture this, so the form has to stay at the same address as long as its window can
    // call them.
    bind_menu("smn_xpl", [this] { smn_xpl_Click(); });
    bind_menu("smn_stt", [this] { smn_stt_Click(); });
    bind_menu("smn_cl", [this] { smn_cl_Click(); });
    // The event is left unnamed because this handler does not refuse the closing: it goes straight
    // to Form_Unload, which does not return.
    window.on_close([this](Event&) { Form_Unload(); });
}

// The order of the three steps is a rule. The layout puts fin_ligne into a two-line caption, so
// the line separator must be set before it. The layout also fetches controls such as ONGLET_3 and
// C_FR2, which are not in this window's own panel table and have to exist by then. It is meant to
// run once, as it creates the options C_FR7_Opt 1 to 9, with tops from 360 + 250 * 1 = 610 to 360
// + 250 * 9 = 2610.
void Form2::Form_Load() {
    start_up_share();
    lay_out_tagging_window(*this);
    // Comes last, so that the steps run here find the panels already placed and the accented
    // letters set.
    run_load_steps();
}

// Leaves by exception, so no statement placed after the call in the closing handler would run.
// Code that merely wants this window out of sight must hide it, not close it.
void Form2::Form_Unload() { throw ApplicationEnd{}; }

// Shows the home window before hiding this one, so a window stays visible during the switch. The
// third window is hidden as well, which leaves just one of the three on screen whatever was
// visible before.
void Form2::smn_xpl_Click() {
    app_.form1().window.show();
    window.hide();
    app_.form3().window.hide();
}

// The sibling windows are looked up through app_ at the click, not kept from construction, so this
// form can be built before the statistics window exists.
void Form2::smn_stt_Click() {
    app_.form1().window.hide();
    window.hide();
    app_.form3().window.show();
}

// Puts the question through the dialogs service, so that leaving by the menu can be declined,
// unlike the direct throw in Form_Unload.
void Form2::smn_cl_Click() { ask_to_quit(services.dialogs); }

}  // namespace vd
