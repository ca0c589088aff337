#pragma once
// The progress drawing of the tagging window's long commands: a bar box (A_BARRE) that a filled box
// grows in, and a status box (A_BARRE2) that names the file in hand. The window implements the
// interface on its two picture boxes; the commands decide what is drawn.

#include <cstdint>
#include <string>
#include <string_view>

namespace vd {

class ProgressBoxes {
public:
    virtual ~ProgressBoxes() = default;
    // Makes both boxes visible and clears them.
    virtual void show_cleared() = 0;
    // Clears the bar box and draws in it a filled box from (0, 0) to (width, height), in twips, of colour
    // `color` (0x00BBGGRR: red in the low byte).
    virtual void fill_bar(std::int32_t width, std::int32_t height, std::uint32_t color) = 0;
    // Clears the status box and prints `text` in it.
    virtual void print_status(std::string_view text) = 0;
};

// For runs that nobody watches (benchmarks, scripts).
class NoProgress final : public ProgressBoxes {
public:
    void show_cleared() override {}
    void fill_bar(std::int32_t, std::int32_t, std::uint32_t) override {}
    void print_status(std::string_view) override {}
};

inline constexpr std::int32_t progress_bar_width = 6732;
inline constexpr std::int32_t progress_bar_height = 250;
inline constexpr std::uint32_t progress_bar_color = 200u << 16;  // RGB(0, 0, 200)

// The width of the bar for file `indice` (from 1) of `total`: 6732 x indice / total to the nearest whole
// number, halves to the even neighbour.
std::int32_t progress_width(std::int64_t indice, std::int64_t total);

// Draws the progress of file `indice` of `total`: the bar, then the status "<caption> Fichier<indice> de
// <total>" ("Segmentation. Fichier3 de 10": nothing between "Fichier" and the number).
void draw_file_progress(ProgressBoxes& boxes, std::string_view caption, std::int64_t indice, std::int64_t total);

}  // namespace vd
