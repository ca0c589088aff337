/*
 * Lays out the relevé panel from a table and writes to the result box BO1_P4. build_releve_panel
 * creates the controls and then makes the initial selections, which the rows do not carry.
 * show_duration goes through show_result_lines, so each call of either replaces what the box held.
 */
#include "statistics/collections/releve_panel.h"

#include "platform/controls/design_table.h"
#include "platform/text.h"
#include "toolkit/progress_bar.h"
#include "toolkit/time_texts.h"

#include <algorithm>

namespace vd {

namespace {

using enum ControlKind;

// The four numbers are left, top, width and height. A frame's row stands before those of its
// options, and -1 marks a control without an index. The panel heights in releve_panel.h depend on
// these positions: the sentence frame ends at 1800 + 852 = 2652, inside hauteur_grand_lexique
// (2720), while the span frame starts below it at 2760. Move a frame and those heights must
// follow.
constexpr DesignRow releve_panel_rows[] = {
    {picture_box, "BO1_P1", -1, "AO1", 0, 5400, progress_bar_width, 300, "", false},
    {label, "CO1_O1_L1", -1, "BO1_O1", 1485, 0, 1365, 255, "VALIDATION"},
    {frame, "CO1_O1_O1", -1, "BO1_O1", 120, 360, 2760, hauteur_niveaux, "niveau lexical à traiter"_w},
    {option_button, "DO1_O1_O1_X1", 0, "CO1_O1_O1", 120, 240, 2600, 240, "formes, sans respect typogr."},
    {option_button, "DO1_O1_O1_X1", 1, "CO1_O1_O1", 120, 480, 2600, 240, "formes, avecrespect typogr."},
    {option_button, "DO1_O1_O1_X1", 2, "CO1_O1_O1", 120, 720, 2600, 240, "lemmes"},
    {option_button, "DO1_O1_O1_X1", 3, "CO1_O1_O1", 120, 960, 2600, 240, "noms propres seuls"},
    {frame, "CO1_O1_O2", -1, "BO1_O1", 120, 1800, 2760, 852, "relevé limité à la phrase ?"_w},
    {option_button, "DO1_O1_O1_X2", 0, "CO1_O1_O2", 120, 240, 1200, 240, "oui"},
    {option_button, "DO1_O1_O1_X2", 1, "CO1_O1_O2", 120, 480, 1200, 240, "non"},
    {frame, "CO1_O1_O3", -1, "BO1_O1", 120, 2760, 2760, 852, "limité à un empan cotextuel ?"_w},
    {option_button, "DO1_O1_O1_X3", 0, "CO1_O1_O3", 120, 240, 1200, 240, "oui"},
    {option_button, "DO1_O1_O1_X3", 1, "CO1_O1_O3", 120, 480, 1200, 240, "non"},
    {frame, "CO1_O1_O4", -1, "BO1_O1", 120, 3720, 2760, 972, "dimension de l'empan ?"},
    {text_box, "DO1_O1_O4_T1", -1, "CO1_O1_O4", 120, 360, 1200, 375, "15"},
};

// The box's sunken edges above and below its lines, with room to spare at any screen scale.
constexpr double result_box_edges = 120;

}  // namespace

void show_result_lines(Window& window, std::span<const std::string_view> lines) {
    ControlRef box = window.control("BO1_P4");
    box.show();
    box.clear();
    for (const std::string_view line : lines) box.print(line);
    // Computed afresh each time, so the box also shrinks back after a long result: lines ending at
    // 900 need 1020 and keep the height at 1100, lines ending at 1200 give 1320.
    box.set_height(std::max(result_box_height, box.current_y() + result_box_edges));
}

void build_releve_panel(Window& window) {
    build_design(window, releve_panel_rows);
    window.control("DO1_O1_O1_X1", 0).set_value(1);
    window.control("DO1_O1_O1_X2", 0).set_value(1);
    window.control("DO1_O1_O1_X3", 0).set_value(1);
    window.control("BO1_P1").set_border_style(1);
}

std::string show_duration(Window& window, const Clock& clock, std::chrono::steady_clock::time_point heure_debut) {
    // Measured once, so that the box and the caller's message give the same duration.
    std::string texte_duree = DUREE_ECOULEE(clock, heure_debut);
    show_result_lines(window, {DUREE_ECOULEE_AFFICHEE(texte_duree)});
    return texte_duree;
}

void put_away_inertia_graph(Window& window) {
    if (!window.find("CO1_O3_L1")) return;  // a window without the AFC's panel
    window.control("CO1_O3_L1").set_caption(finalisation_caption);
    window.control("BO1_O3").hide();
}

}  // namespace vd
