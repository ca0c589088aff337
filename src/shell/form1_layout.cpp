#include "shell/form1_layout.h"

#include "platform/text.h"
#include "platform/controls/design_table.h"

#include <string>

namespace vd {

namespace {

using enum ControlKind;

// The window as designed. Most places and sizes here are replaced by the load; the others are the
// design's own, chosen to keep each control inside its panel.
constexpr DesignRow home_design[] = {
    // Full-text tab: the text pane in OPT_F1, the text arrows in OPT_F2, the occurrence counter in
    // OPT_F3 (hidden until a query has occurrences). Once loaded, the tab ends 10600 twips below the
    // top of the window's inside, OPT_F1 and the pane each a little above the frame that holds them:
    // within the inside of an 11500-twip window once a desktop has drawn its title bar and the menu
    // bar (about 10650 twips), every frame with its bottom border.
    {frame, "ONGLET_PLEINTEXTE", -1, "", 120, 120, 15000, 9000, "Plein texte", false},
    {frame, "OPT_F1", -1, "ONGLET_PLEINTEXTE", 120, 900, 14000, 7500, "", true},
    {rich_text, "RTB_TX", -1, "OPT_F1", 100, 240, 13800, 6800, "", true},
    {frame, "OPT_F2", -1, "ONGLET_PLEINTEXTE", 120, 200, 2600, 700, "sous-corpus", true},
    {label, "AVANCE", 0, "OPT_F2", 120, 300, 495, 255, "  >  ", true},
    {label, "AVANCE", 1, "OPT_F2", 720, 300, 495, 255, " >> ", true},
    {frame, "OPT_F3", -1, "ONGLET_PLEINTEXTE", 2900, 200, 4500, 700, "occurrences", false},
    {text_box, "OPT_T1", -1, "OPT_F3", 2400, 300, 1950, 285, "", true},
    {combo_box, "OPT_Combo1", -1, "OPT_F2", 1320, 300, 1200, 315, "", true},
    // Dictionary tab: forms on the left, lemmas on the right.
    {frame, "ONGLET_DICO", -1, "", 120, 120, 15000, 9000, "DICTIONNAIRES", false},
    {frame, "DF_F1", -1, "ONGLET_DICO", 120, 120, 5000, 10000, "FORMES GRAPHIQUES SIMPLES", true},
    {label, "DICLAB_F", 0, "DF_F1", 360, 800, 495, 315, "FRQ", true},
    {rich_text, "RTBDIC_F", 0, "DF_F1", 840, 800, 4005, 9000, "", true},
    {frame, "DF_F2", -1, "ONGLET_DICO", 5400, 120, 5000, 10000, "LEMMES", true},
    {label, "DICLAB_L", 0, "DF_F2", 240, 800, 495, 315, "FRQ", true},
    {rich_text, "RTBDIC_L", 0, "DF_F2", 720, 800, 4005, 9000, "", true},
    // Map tab: the map surface with its pointer line, the templates of the two item lists.
    {frame, "ONGLET_AFC", -1, "", 120, 120, 15000, 9000, "Carte", false},
    {frame, "AF_F1", -1, "ONGLET_AFC", 120, 3000, 6000, 6000, "", false},
    {line, "Line3", -1, "AF_F1", 0, 0, 0, 0, "", false},
    {label, "AFC_LB_COL", 0, "ONGLET_AFC", 11000, 1200, 45, 210, "", false},
    {label, "AFC_LB_LI", 0, "ONGLET_AFC", 13000, 1200, 45, 210, "", false},
    // Statistics-results and concordance tabs.
    {frame, "ONGLET_STAT", -1, "", 120, 120, 15000, 9000, "Résultats stats"_w, false},
    {frame, "ONGLET_CONC", -1, "", 120, 120, 15000, 9000, "Concordance", false},
    {frame, "CF_affichage", -1, "ONGLET_CONC", 120, 2400, 12000, 6000, "", false},
    {rich_text, "CFA_conc", 0, "CF_affichage", 120, 240, 11500, 5500, "", true},
    // The query panel, 7400 twips high once loaded, ends above the message of a query without
    // occurrence (at 8000 twips), which shows below it.
    {frame, "CF_parametres", -1, "ONGLET_CONC", 1500, 400, 6000, 5000, "Paramètres de la requête"_w, true},
    // Metadata-choice panel, shown when a corpus is opened.
    {frame, "NIVEAU_DIA", -1, "", 1000, 1000, 9000, 6000, "choix et affichage des méta-données"_w, false},
    // The home window's rich-text box: loading a corpus ends its text with a line end.
    {rich_text, "Text1", -1, "", 120, 120, 6000, 1500, "", false},
    {timer, "Timer1", -1, "", 0, 0, 0, 0, "", true},
};

// A pointer line lasts until the next tick of the timer that hides it.
constexpr int pointer_line_timer_interval = 5000;  // milliseconds

// Hides a frame's caption and border: the tab panels lie borderless one over the other.
void strip(ControlRef panel) {
    panel.set_caption("");
    panel.set_border_style(0);
}

}  // namespace

void build_home_window_design(Window& window) {
    build_design(window, home_design);
    for (int i = 0; i <= 1; ++i) window.control("AVANCE", i).set_enabled(false);
    window.control("AF_F1").set_back_color(colors::white);
    window.control("Line3").set_fore_color(rgb(255, 0, 0));
    ControlRef columns = window.control("AFC_LB_COL", 0);
    columns.set_back_color(rgb(255, 128, 255));
    columns.set_auto_size(true);
    ControlRef rows = window.control("AFC_LB_LI", 0);
    rows.set_back_color(rgb(0, 255, 255));
    rows.set_auto_size(true);
    window.control("Timer1").set_interval(pointer_line_timer_interval);
}

void lay_out_home_window(Window& window) {
    ControlRef map_tab = window.control("ONGLET_AFC");
    strip(map_tab);
    map_tab.move(0, 200, 18000, 13000);
    ControlRef map_surface = window.control("AF_F1");
    map_surface.set_height(10000);
    map_surface.set_width(10000);
    for (int i = 1; i <= map_list_labels; ++i) {
        ControlRef column = window.load("AFC_LB_COL", i);
        ControlRef row = window.load("AFC_LB_LI", i);
        column.show();
        row.show();
        column.set_top(220 + 180 * i);
        row.set_top(220 + 180 * i);
    }

    ControlRef statistics_tab = window.control("ONGLET_STAT");
    strip(statistics_tab);
    statistics_tab.move(0, 0, 18000, 13000);
    ControlRef concordance_tab = window.control("ONGLET_CONC");
    strip(concordance_tab);
    concordance_tab.move(0, 0, 18300, 11300);
    window.control("CF_affichage").move(0, 200, 15000, 10000);
    ControlRef query_panel = window.control("CF_parametres");
    query_panel.set_height(7400);
    query_panel.set_width(8200);

    ControlRef dictionary_tab = window.control("ONGLET_DICO");
    strip(dictionary_tab);
    dictionary_tab.move(0, 200, 18000, 13000);
    for (int i = 1; i <= dictionary_letter_tabs; ++i) {
        window.load("RTBDIC_F", i);
        window.load("RTBDIC_L", i);
        ControlRef lemma_tab = window.load("DICLAB_L", i);
        ControlRef form_tab = window.load("DICLAB_F", i);
        const std::string letter(1, static_cast<char>(64 + i));
        for (ControlRef tab : {form_tab, lemma_tab}) {
            tab.set_top(800 + 350 * i);
            tab.set_caption(letter);
            tab.show();
        }
    }
    // The last tab gathers the initials W to Z.
    window.control("DICLAB_F", dictionary_letter_tabs).set_caption("WàZ"_w);
    window.control("DICLAB_L", dictionary_letter_tabs).set_caption("WàZ"_w);

    window.control("ONGLET_PLEINTEXTE").move(0, 200, 17300, 10400);
    ControlRef text_frame = window.control("OPT_F1");
    text_frame.set_height(9380);
    text_frame.set_width(17000);
    ControlRef text_pane = window.control("RTB_TX");
    text_pane.set_height(9040);
    text_pane.set_width(16800);
    text_frame.set_left(100);

    ControlRef concordance_pane = window.control("CFA_conc", 0);
    concordance_pane.set_height(9500);
    concordance_pane.set_width(14500);

    window.control("NIVEAU_DIA").move(500, 500);
}

}  // namespace vd
