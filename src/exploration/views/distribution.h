#pragma once
// The macro-distribution of a query: the standardised deviation of its occurrences in each text and
// in each value of the partition, drawn as two bar charts (display lists in twips) and written as
// saved distribution tables.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/controls/window.h"

namespace vd {

// z of a unit with share `part` of the corpus and `observe` of the `total` occurrences:
// e = total * part, s = sqrt(e * (1 - part)), z = (observe - e) / s; 0 when e or s is not above 0.
double standardised_deviation(double part, double observe, double total);

// The figures of one chart: units 1..count (slot 0 of each span unused; a slot past a span's end
// reads as 0 or as an empty label).
struct DistributionUnits {
    std::int32_t count = 0;
    std::span<const double> parts;
    std::span<const std::int32_t> occ;
    std::span<const std::string> labels;  // partition values; texts are labelled by their number

    double part(std::int32_t u) const;
    std::int32_t occurrences(std::int32_t u) const;
    std::string label(std::int32_t u) const;
};

// What the charts leave for the presses: the deviations, the pitches and whether each chart is drawn.
struct MacroDistribution {
    std::vector<std::int32_t> tab_ecarts_textes;  // z of text i rounded (halves to even), from 1
    std::vector<float> tab_ecarts_valeurs;        // z of value v, from 1
    std::int32_t largeur_barre_textes = 0;
    std::int32_t largeur_barre_valeurs = 0;
    bool textes_dessines = false;  // Picture1 holds a chart of 2 texts or more
    bool valeurs_dessinees = false;
};

// The text chart is not drawn from this many texts on: its bars would be thinner than a pixel.
inline constexpr std::int32_t max_texts_charted = 500;

// Draws both charts: the text chart in `picture1` (fewer than 500 texts; `frame` widened to it),
// the partition chart in `picture2` (made visible when there is a value). `total` is the number of
// occurrences of the query.
void HISTOGRAMMES_MACRO(const DistributionUnits& textes, const DistributionUnits& valeurs, std::int32_t total,
                        ControlRef picture1, ControlRef picture2, ControlRef frame, MacroDistribution& state);

// The bar under abscissa x (twips) of a chart of `count` bars at `pitch`; 0 outside bars 1..count.
std::int32_t bar_under(double x, std::int32_t pitch, std::int32_t count);

// The saved distribution table: labels, "brut" and the counts, "er" and the unrounded deviations,
// each field after a TAB, three lines ended by CR LF. Texts (`numbered`) are labelled 1, 2, 3 ...
std::string distribution_table(const DistributionUnits& units, std::int32_t total, bool numbered);

}  // namespace vd
