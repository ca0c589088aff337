#pragma once
// The progress drawing of the tagging window's long commands: a bar box (A_BARRE) that a filled box
// grows in, and a status box (A_BARRE2) that names the file in hand. The window implements the
// interface on its two picture boxes; the commands decide what is drawn.

#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/progress_bar.h"

namespace vd {

class ProgressBoxes {
public:
    virtual ~ProgressBoxes() = default;
    // Makes both boxes visible and clears them.
    virtual void show_cleared() = 0;
    // Clears the bar box and draws in it the bar of `width` twips (toolkit/progress_bar.h).
    virtual void fill_bar(std::int32_t width) = 0;
    // Clears the status box and prints `text` in it.
    virtual void print_status(std::string_view text) = 0;
};

// For runs that nobody watches (benchmarks, scripts).
class NoProgress final : public ProgressBoxes {
public:
    void show_cleared() override {}
    void fill_bar(std::int32_t) override {}
    void print_status(std::string_view) override {}
};

// Draws the progress of file `indice` of `total`: the bar, then the status "<caption> Fichier<indice> de
// <total>" ("Segmentation. Fichier3 de 10": nothing between "Fichier" and the number).
void draw_file_progress(ProgressBoxes& boxes, std::string_view caption, std::int64_t indice, std::int64_t total);

}  // namespace vd
