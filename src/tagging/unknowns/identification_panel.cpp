/*
 * Describes the identification panel as a table with one row per control: kind, name, index in its
 * array or -1, container, position, size, caption and initial visibility.
 * build_identification_panel hands the table to build_design, then sets the few properties that
 * have no column. A container's row comes before the rows placed in it. Names and indexes are the
 * link with IdentificationCommands, which binds its handlers and finds its controls by them, so
 * changing one here means changing it there.
 */
#include "tagging/unknowns/identification_panel.h"

#include "platform/controls/design_table.h"
#include "platform/text.h"

namespace vd {

namespace {

using enum ControlKind;

// The design's captions, spellings included.
constexpr DesignRow panel_rows[] = {
    {frame, "ONGLET_3", -1, "", 0, 120, 17500, 10500, "IDENTIFICATION DES FORMES ICONNUES", false},
    // The band above the frames that open right of the decision list (their tops are 500 and more).
    {frame, "C_FR0", -1, "ONGLET_3", 100, 100, 3150, 1000, "Forme iconnue :", true},
    {label, "C_LAB1", -1, "C_FR0", 120, 360, 2900, 375, "", true},
    {label, "C_LAB2", -1, "ONGLET_3", 3400, 150, 2800, 300, "", true},
    {picture_box, "Picture5", -1, "ONGLET_3", 6400, 50, 5300, 420, "", true},

    {frame, "C_FR1", -1, "ONGLET_3", 100, 1200, 3150, 5600, "Que faire de cette forme inconnue ?", true},
    // Two lines of the design font fit in each answer label.
    {label, "CFR1_LOP", 0, "C_FR1", 120, 240, 2700, 450, "Enregistrer (dict.général)"_w, true},
    {label, "CFR1_LOP", 1, "C_FR1", 120, 720, 2700, 450, "Corriger", true},
    {label, "CFR1_LOP", 2, "C_FR1", 120, 1200, 2700, 450, "Enregistrer (dict.particulier)", true},
    {label, "CFR1_LOP", 3, "C_FR1", 120, 1680, 2700, 450, "Noter un mot étranger"_w, true},
    {label, "CFR1_LOP", 4, "C_FR1", 120, 2160, 2700, 450, "Rien : ", true},
    {label, "CFR1_LOP", 5, "C_FR1", 120, 2640, 2700, 450, "NP gén."_w, true},
    {label, "CFR1_LOP", 6, "C_FR1", 120, 3120, 2700, 450, "NP partic.", true},
    {frame, "C_FR11Z", -1, "C_FR1", 60, 3700, 3030, 1700, "Copier-Coller à partir de la concordance"_w, true},
    {label, "C_CP", -1, "C_FR11Z", 120, 500, 2500, 375, "mot composé"_w, true},
    {label, "C_NP", -1, "C_FR11Z", 120, 1000, 2500, 375, "nom propre composé"_w, true},

    // Between the decision list and the concordance, clear of the frames that open beside the list.
    {label, "C_LAB3", -1, "ONGLET_3", 100, 6900, 3000, 255, "METTRE FIN A LA SESSION", true},
    {label, "C_LAB4", -1, "ONGLET_3", 100, 7200, 3000, 255, "REVISER LE CAS PRECEDENT", true},

    {frame, "C_FR2", -1, "ONGLET_3", 3300, 600, 12100, 6000, "ENREGISTREMENT D'UNE NOUVELLE ENTREE DICTIONNAIRE",
     false},
    {label, "Label3", -1, "C_FR2", 120, 200, 3100, 450, "Tronquez si besoin à droite pour obtenir le lemme"_w, true},
    {text_box, "C_FR2_Text", -1, "C_FR2", 120, 660, 3000, 315, "", true},
    {label, "CFR2_SUP_CAR", 0, "C_FR2", 120, 1020, 700, 255, "1 car.", true},
    {label, "CFR2_SUP_CAR", 1, "C_FR2", 870, 1020, 700, 255, "2 car.", true},
    {label, "CFR2_SUP_CAR", 3, "C_FR2", 1620, 1020, 700, 255, "3 car.", true},
    {label, "CFR2_SUP_CAR", 4, "C_FR2", 2370, 1020, 700, 255, "4 car.", true},
    {label, "C_FR2_ENRVAL", 0, "C_FR2", 5200, 240, 1500, 255, "   VALIDER   ", true},
    {label, "C_FR2_ENRVAL", 1, "C_FR2", 6800, 240, 3300, 255, "SAISIE SUPPLEMENTAIRE (non progr.)", true},
    {label, "C_FR2_ENRANN", -1, "C_FR2", 10300, 240, 1300, 255, "   ANNULER", true},
    {frame, "C_FR21X", -1, "C_FR2", 120, 1320, 3000, 4000, "Cochez le bouton correspondant ", true},
    {option_button, "Option3", 0, "C_FR21X", 120, 240, 2800, 240, "substantif masculin", true},
    {option_button, "Option3", 1, "C_FR21X", 120, 480, 2800, 240, "substantif féminin"_w, true},
    {option_button, "Option3", 2, "C_FR21X", 120, 720, 2800, 240, "adjectif", true},
    {option_button, "Option3", 3, "C_FR21X", 120, 960, 2800, 240, "substantif/adjectif", true},
    {option_button, "Option3", 4, "C_FR21X", 120, 1200, 2800, 240, "verbe", true},
    {option_button, "Option3", 5, "C_FR21X", 120, 1440, 2800, 240, "adverbe", true},
    {option_button, "Option3", 6, "C_FR21X", 120, 1680, 2800, 240, "mot-phrase, interjection", true},
    {option_button, "Option3", 7, "C_FR21X", 120, 1920, 2800, 240, "présentatif"_w, true},
    {option_button, "Option3", 8, "C_FR21X", 120, 2160, 2800, 240, "conj. de subordination", true},
    {option_button, "Option3", 9, "C_FR21X", 120, 2400, 2800, 240, "préposition standard"_w, true},
    {option_button, "Option3", 10, "C_FR21X", 120, 2640, 2800, 240, "préposition verbale (exclusiv.)"_w, true},
    {option_button, "Option3", 11, "C_FR21X", 120, 2880, 2800, 240, "préposition nominale (exclusiv.)"_w, true},
    {option_button, "Option3", 12, "C_FR21X", 120, 3120, 2800, 240, "date, temps", true},
    {option_button, "Option3", 13, "C_FR21X", 120, 3360, 2800, 240, "identité"_w, true},
    {option_button, "Option3", 14, "C_FR21X", 120, 3600, 2800, 240, "pronom", true},
    {option_button, "Option3", 15, "C_FR21X", 120, 3840, 2800, 240, "nombre", true},
    {option_button, "Option3", 16, "C_FR21X", 120, 4080, 2800, 240, "nom propre", true},
    {option_button, "Option3", 17, "C_FR21X", 120, 4320, 2800, 240, "abréviation"_w, true},
    {option_button, "Option3", 18, "C_FR21X", 120, 4560, 2800, 240, "divers", true},
    {frame, "C_FR3", -1, "C_FR2", 3240, 240, 8000, 5000, "Codes Flexionnels pour les substantifs", false},
    {option_button, "Option4", 0, "C_FR3", 100, 600, 3000, 225, "1  > juge, main", true},
    {option_button, "Option4", 1, "C_FR3", 100, 825, 3000, 225, "2  > choix, souris", true},
    {option_button, "Option4", 2, "C_FR3", 100, 1050, 3000, 225, "3  > cheval", true},
    {option_button, "Option4", 3, "C_FR3", 100, 1275, 3000, 225, "4  > chou, carreau", true},
    {option_button, "Option4", 4, "C_FR3", 100, 1500, 3000, 225, "5  > flash ", true},
    {option_button, "Option4", 5, "C_FR3", 100, 1725, 3000, 225, "6  > lobby", true},
    {option_button, "Option4", 6, "C_FR3", 100, 1950, 3000, 225, "0    FLEXION MANUELLE", true},
    {frame, "C_FR4", -1, "C_FR2", 3240, 240, 8000, 5000, "Codes Flexionnels pour les adjectifs", false},
    {option_button, "Option5", 0, "C_FR4", 100, 600, 2200, 225, "1  > grand", true},
    {frame, "C_FR5", -1, "C_FR2", 3240, 240, 8000, 5000, "Codes flexionnels pour les verbes", false},
    {option_button, "Option6", 0, "C_FR5", 100, 600, 2000, 225, "1  > aimer", true},
    {check_box, "Check1", -1, "C_FR5", 4700, 5200, 2500, 255, "infinitif+participe", true},

    {frame, "C_FR2B", -1, "ONGLET_3", 3300, 600, 6000, 1200, "LANGUE", false},
    {label, "C_FR2B_LB", 0, "C_FR2B", 120, 300, 1150, 255, "ANGLAIS", true},
    {label, "C_FR2B_LB", 1, "C_FR2B", 1320, 300, 1150, 255, "ESPAGNOL", true},
    {label, "C_FR2B_LB", 2, "C_FR2B", 2520, 300, 1150, 255, "LATIN", true},
    {label, "C_FR2B_LB", 3, "C_FR2B", 3720, 300, 1150, 255, "ALLEMAND", true},
    {label, "C_FR2B_LB", 4, "C_FR2B", 4920, 300, 1150, 255, "ARABE", true},
    {label, "C_FR2B_LB", 5, "C_FR2B", 120, 800, 1150, 255, "GREC", true},
    {label, "C_FR2B_LB", 6, "C_FR2B", 1320, 800, 1150, 255, "ITALIEN", true},
    {label, "C_FR2B_LB", 7, "C_FR2B", 2520, 800, 1150, 255, "ORIENTALES", true},
    {label, "C_FR2B_LB", 8, "C_FR2B", 3720, 800, 1150, 255, "RUSSE", true},
    {label, "C_FR2B_LB", 9, "C_FR2B", 4920, 800, 1150, 255, "AUTRES", true},

    {frame, "C_FR2C", -1, "ONGLET_3", 3300, 600, 12000, 2400, "CORRECTION", false},
    {label, "C_FR2C_LB", 0, "C_FR2C", 120, 240, 6000, 255, "MOT POUR MOT", true},
    {text_box, "C_FR2C_Text", 0, "C_FR2C", 120, 550, 5000, 900, "", true},
    {label, "C_FR2C_LB", 2, "C_FR2C", 5300, 550, 1200, 255, "VALIDER", true},
    {label, "C_FR2C_LB", 1, "C_FR2C", 120, 1600, 3000, 255, "COMPLEXE", true},
    {text_box, "C_FR2C_Text", 1, "C_FR2C", 120, 1900, 10000, 315, "", true},
    {label, "C_FR2C_LB", 3, "C_FR2C", 10300, 1900, 1000, 255, "VALIDER", true},
    {label, "C_FR2C_LB", 4, "C_FR2C", 11350, 1900, 1200, 255, "TERMINER", true},

    {frame, "C_FR7", -1, "ONGLET_3", 13500, 1200, 2775, 3000, "Choix du cas à réviser"_w, false},
    {option_button, "C_FR7_Opt", 0, "C_FR7", 240, 360, 2295, 255, "Option1", false},
    {label, "C_FR7_VAL", -1, "C_FR7", 240, 3000, 1500, 255, "VALIDER", true},

    {frame, "Frame1", -1, "ONGLET_3", 3300, 3500, 10000, 3300,
     "mots composés   <<<<<  Recueil de candidats    >>>>   noms propres"_w, true},
    {text_box, "C_Text1", 0, "Frame1", 120, 300, 4800, 2850, "", true},
    {text_box, "C_Text1", 1, "Frame1", 5080, 300, 4800, 2850, "", true},

    {rich_text, "C_RTB1", -1, "ONGLET_3", 100, 7500, 17000, 7000, "", true},
};

}  // namespace

// Creates the whole panel in the window, hidden, since the row of ONGLET_3 is not visible; the
// opening of a session shows it. To be called once per window, before any handler is bound to
// these controls. Option5 and Option6 get only their element 0 here, because the other labels come
// from files read at the first opening, and that element is the model the new ones are loaded
// from. The opening also enlarges ONGLET_3, hides Frame1 and shortens C_RTB1 from 7000 to 3000
// twips, so the sizes in the table are not all final.
void build_identification_panel(Window& window) {
    // Must come first: the lines below look the controls up by name. Positions are relative to the
    // container: C_LAB1 at 120, 360 in C_FR0, itself at 100, 100, stands at 220, 460 in the panel.
    // C_FR2, C_FR2B and C_FR2C open at the same point, 3300, 600, and C_FR3, C_FR4 and C_FR5
    // overlap entirely inside C_FR2, which is why they start hidden and the handlers choose what
    // is shown.
    build_design(window, panel_rows);
    // A fixed-width font: characters take the same width on every line, so text aligned with
    // spaces in the concordance stays in columns.
    window.control("C_RTB1").set_font_name("Courier New");
    // Required by C_FR2C_Text_Change, which validates the correction when a line break appears in
    // this box; a single-line box would not take one. Box 1, for complex corrections, stays on one
    // line and is validated by its labels.
    window.control("C_FR2C_Text", 0).set_multi_line(true);
    // copy_selection ends each candidate with a line break, so both boxes must show several lines,
    // one candidate on each.
    for (int i = 0; i < 2; ++i) window.control("C_Text1", i).set_multi_line(true);
    // C_LAB1 holds the unknown form under examination. Its caption is also read back by the
    // decision handlers, so it must contain the form and nothing else.
    window.control("C_LAB1").set_font_bold(true);
    // The title of this frame has 40 characters for a width of 3030 twips; the small size makes it
    // take less room.
    window.control("C_FR11Z").set_font_size(7);
}

}  // namespace vd
