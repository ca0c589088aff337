/*
 * Holds the layout of the session panel as a constant table, which CompoundIdentification builds
 * into the window in its constructor. Controls sharing a name are told apart by their index, with
 * -1 for those that stand alone, and the click handlers read that index as the answer given. The
 * captions must therefore keep their order: answer 0 takes the first entry of one_click_analyses,
 * 7 asks for a category and 8 rejects. The frame and Text1 are shown by the session code when
 * needed.
 */
#include "tagging/autotag/compound_identification_panel.h"

namespace vd {

namespace {

using enum ControlKind;

// Answers 0 to 8 stand in rows of five; the four morphology options in one row of their frame.
constexpr DesignRow panel[] = {
    {frame, "ONGLET_COMP", -1, "", 120, 120, 17000, 10000, "FLEXION COMPOSES", false},
    {text_box, "ONGLET_COMP_AT", -1, "ONGLET_COMP", 240, 360, 6000, 375, ""},
    {label, "ONGLET_COMP_LB2", -1, "ONGLET_COMP", 6400, 400, 1800, 300, ""},
    {label, "ONGLET_COMP_LB", 0, "ONGLET_COMP", 240, 960, 1440, 375, "SFS"},
    {label, "ONGLET_COMP_LB", 1, "ONGLET_COMP", 1800, 960, 1440, 375, "SFP"},
    {label, "ONGLET_COMP_LB", 2, "ONGLET_COMP", 3360, 960, 1440, 375, "SMS"},
    {label, "ONGLET_COMP_LB", 3, "ONGLET_COMP", 4920, 960, 1440, 375, "SMP"},
    {label, "ONGLET_COMP_LB", 4, "ONGLET_COMP", 6480, 960, 1440, 375, "N PROPRE"},
    {label, "ONGLET_COMP_LB", 5, "ONGLET_COMP", 240, 1440, 1440, 375, "ADVERBE"},
    {label, "ONGLET_COMP_LB", 6, "ONGLET_COMP", 1800, 1440, 1440, 375, "EXPRESS"},
    {label, "ONGLET_COMP_LB", 7, "ONGLET_COMP", 3360, 1440, 1440, 375, "DIVERS"},
    {label, "ONGLET_COMP_LB", 8, "ONGLET_COMP", 4920, 1440, 1440, 375, "PASSER"},
    {frame, "ONGLET_COMP_FR", -1, "ONGLET_COMP", 240, 2040, 7800, 735, "Morphologie"},
    {option_button, "ONGLET_COMP_OPT", 0, "ONGLET_COMP_FR", 240, 300, 1500, 300, "SF"},
    {option_button, "ONGLET_COMP_OPT", 1, "ONGLET_COMP_FR", 2040, 300, 1500, 300, "SM"},
    {option_button, "ONGLET_COMP_OPT", 2, "ONGLET_COMP_FR", 3840, 300, 1500, 300, "R"},
    {option_button, "ONGLET_COMP_OPT", 3, "ONGLET_COMP_FR", 5640, 300, 1500, 300, "J"},
    {rich_text, "ONGLET_COMP_RTB", -1, "ONGLET_COMP", 240, 2940, 6000, 3000, ""},
    {command_button, "ONGLET_COMP_VAL", 0, "ONGLET_COMP", 6400, 2940, 1700, 495, "VALIDER"},
    {command_button, "ONGLET_COMP_VAL", 1, "ONGLET_COMP", 6400, 3600, 1700, 495, "INTERROMPRE"},
    {rich_text, "Text1", -1, "", 8500, 500, 6000, 8000, "", false},
};

}  // namespace

// The span points into the constant table, which lasts as long as the program, so callers may keep
// it.
std::span<const DesignRow> compound_identification_panel() { return panel; }

}  // namespace vd
