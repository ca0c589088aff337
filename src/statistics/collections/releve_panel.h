#pragma once
// The relevé panel BO1_O1 of the statistics window: the lexical level, the sentence and span
// options and the span length, with the label "VALIDATION"; and the progress box BO1_P1 beside the
// result box BO1_P4. The window's design holds the frame BO1_O1 and BO1_P4; this adds what they hold.

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/controls/window.h"

namespace vd {

// Adds the panel's controls to `window` (which must hold AO1 and BO1_O1) with the design's
// selections: the first level, "oui" for the sentence and for the span, a span of 15.
void build_releve_panel(Window& window);

// Heights of BO1_O1 that uncover the options of each relevé.
// The lexicon shows the level frame alone, with room below it for the panel's own bottom border.
inline constexpr double hauteur_lexique = 1760;
// The large lexicon shows the level and sentence frames, and nothing of the span frame below them.
inline constexpr double hauteur_grand_lexique = 2720;
// The macro-distribution shows the first three levels only: its level frame is shortened to them,
// with its bottom border, and the fourth level is hidden (a frame cut at 1300 twips lost both its
// border and the lower edge of "lemmes").
inline constexpr double hauteur_macro = 1500;
inline constexpr double hauteur_niveaux = 1335;
inline constexpr double hauteur_niveaux_macro = 1080;
inline constexpr double hauteur_complete = 4800;

// Where the result box BO1_P4 stands: right of every panel that the collections show (the relevé
// and item-selection panels from 400 to 3400 twips, the analysis panel from 0 to 6495), so that
// none is drawn over the lines a command leaves there.
inline constexpr double result_box_left = 7000;
inline constexpr double result_box_top = 400;
inline constexpr double result_box_height = 1100;

// Shows the result box with `lines` alone, one under the other (a line holding CR LF takes two):
// each command's lines replace what the command before left there, and the box grows below its
// design height when they need more room, so that none is cut at its bottom edge.
void show_result_lines(Window& window, std::span<const std::string_view> lines);
inline void show_result_lines(Window& window, std::initializer_list<std::string_view> lines) {
    show_result_lines(window, std::span<const std::string_view>(lines.begin(), lines.size()));
}

// Shows the time since `heure_debut` alone in the result box (as DUREE_ECOULEE_AFFICHEE gives it) and
// returns it without the blank in front, for the end message that repeats it ("Terminé en 3 secondes").
std::string show_duration(Window& window, const Clock& clock, std::chrono::steady_clock::time_point heure_debut);

// The caption of the label CO1_O3_L1 of the AFC's panel BO1_O3 that finalises a launch. Once the
// finalisation has drawn its graph of decreasing inertia there, the label reads otherwise and puts
// the graph away.
inline constexpr std::string_view finalisation_caption = "FINALISATION DES FICHIERS";

// Puts the AFC's panel BO1_O3 away, as its own label does when it shows the graph of a finalised AFC:
// the label's caption back to finalisation_caption, the panel hidden.
void put_away_inertia_graph(Window& window);

}  // namespace vd
