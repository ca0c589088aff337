#include "shell/form2_layout.h"

#include "platform/text.h"
#include "platform/controls/design_table.h"

namespace vd {

namespace {

using enum ControlKind;

constexpr DesignRow tagging_design[] = {
    {frame, "ONGLET_A", -1, "", 120, 120, 17000, 10000, "LEVEE D'AMBIGUÏTES"_w, true},
    // The progress boxes and the report box that the commands of the window draw in.
    {picture_box, "A_BARRE2", -1, "ONGLET_A", 240, 240, 6800, 360, "", false},
    {picture_box, "A_BARRE", -1, "ONGLET_A", 240, 720, 6800, 300, "", false},
    {picture_box, "Picture4", -1, "ONGLET_A", 240, 1200, 9000, 2400, "", false},
    {picture_box, "Picture1", -1, "ONGLET_A", 240, 3720, 9000, 400, ""},
    {frame, "ONGLET_B", -1, "", 120, 120, 17000, 10000, "CONVIVIALITE", false},
    // The backup's folder list: wide enough to cover the report box Picture1 whole when it comes
    // forward, rather than a corner of it.
    {frame, "ONGLISTE", -1, "", 120, 120, 9100, 9000, "REPERTOIRE", false},
    {frame, "ONGLET_SYSTEME", -1, "", 120, 120, 12000, 9000, "SYSTEME. TECHNIQUES", false},
};

void strip(ControlRef panel) {
    panel.set_caption("");
    panel.set_border_style(0);
}

}  // namespace

void build_tagging_window_design(Window& window) { build_design(window, tagging_design); }

void lay_out_tagging_window(Form2Members& form) {
    Window& window = form.window;
    form.lettres_accentuees = "àâéèêîôçœ"_w;
    window.set_height(11500);
    window.set_width(15000);

    for (const char* name : {"ONGLET_A", "ONGLET_B"}) {
        ControlRef panel = window.control(name);
        panel.move(0, 0, 20000, 15000);
        strip(panel);
    }
    ControlRef unknown_forms = window.control("ONGLET_3");
    strip(unknown_forms);
    unknown_forms.set_top(0);

    // The three inflection-code frames lie at one place, right of the category choice; the
    // session shows one at a time.
    for (const char* name : {"C_FR3", "C_FR4", "C_FR5"}) window.control(name).move(3300, 600, 8600, 6000);
    window.control("C_FR21X").set_height(5100);
    window.control("C_FR7").set_height(3600);

    window.set_caption("SORVEN : ENVIRONNEMENT DE PREPARATION D'UN CORPUS OU D'UNE BASE");

    window.control("C_FR2").set_height(6700);
    ControlRef language = window.control("C_FR2B");
    language.set_top(500);
    language.set_height(1500);
    language.set_width(6200);
    ControlRef correction = window.control("C_FR2C");
    correction.set_top(500);
    correction.set_height(2800);
    correction.set_width(12800);
    window.control("C_FR2C_LB", 0).set_caption("MOT POUR MOT : CORRIGEZ DANS LE CHAMP :");

    for (int i = 1; i < review_choice_options; ++i) window.load("C_FR7_Opt", i).set_top(360 + 250 * i);

    window.control("CFR1_LOP", 4).set_caption("Rien. Passer" + form.fin_ligne + "au suivant");
}

}  // namespace vd
