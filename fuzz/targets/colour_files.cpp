// The colour files' writers over the tables they read: the first byte chooses the colouring by
// specificities (the rest is the table of deviations; the second byte picks the columns named and the
// threshold) or the angular zones (the rest is the angulation file; the second byte picks the pivot
// line and the two limits). A colour file written must read back through both maps' coding readers.

#include "fuzz/fuzz_support.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "statistics/analyses/colour_files.h"
#include "statistics/maps/planisphere_file.h"
#include "statistics/maps/two_factor_map.h"
#include "toolkit/string_split.h"

using namespace vd;

namespace {

void reads_back(const std::string& colour_file, std::size_t max_code) {
    std::vector<std::string_view> views;
    split_lines(colour_file, views);
    const std::vector<std::string> lines(views.begin(), views.end());
    try {
        const MapCodingTable map_table = read_coding_table(lines, "COLOR_.txt");
        const CodingTable planisphere_table = read_coding_file(colour_file, "COLOR_.txt");
        std::size_t entries = 0;
        for (const auto& bucket : map_table)
            for (const CodingEntry& e : bucket) {
                ++entries;
                fuzz::check(e.code >= 1 && static_cast<std::size_t>(e.code) <= max_code, "a code names a column or zone");
            }
        fuzz::check(entries == lines.size(), "every line an entry");
        for (const auto& [item, codes] : planisphere_table.codes) fuzz::check(!codes.empty(), "an item has its codes");
    } catch (const Failure&) {
        fuzz::check(false, "a colour file written reads back");
    }
}

void specificities(std::string_view table, unsigned choice) {
    StringSplit header;
    std::vector<std::string_view> lines;
    split_lines(table, lines);
    DECOUPER_CHAINE(lines.empty() ? std::string_view{} : lines.front(), "\t", header);
    // Up to three cells of the header, by the bits of `choice`; a label that names no cell when the
    // header is short.
    std::vector<std::string> labels;
    for (std::size_t j = 1; j <= 3; ++j)
        if (choice & (1u << j)) labels.emplace_back(j < header.size() ? header[j] : std::string_view("absente"));
    const float seuil = static_cast<float>(static_cast<int>(choice >> 4) - 4);
    ColourFile written;
    try {
        written = specif_coloration(table, "ECARTS.txt", labels, seuil);
    } catch (const Failure&) {
        return;
    }
    if (written.refusal) {
        fuzz::check(written.texte.empty(), "a refusal writes nothing");
        return;
    }
    reads_back(written.texte, labels.size());
}

void zones(std::string_view angles, unsigned choice) {
    std::vector<std::string_view> lines;
    split_lines(angles, lines);
    const std::string_view pivot = lines.empty() ? std::string_view{} : lines[choice % lines.size()].substr(0, lines[choice % lines.size()].find('\t'));
    const int z1 = static_cast<int>(choice >> 2 & 7) * 15;
    const int z2 = static_cast<int>(choice >> 5) * 30;
    std::string written;
    try {
        written = zone_angulation(angles, "ANGULATIONS_3.txt", pivot, z1, z2);
    } catch (const Failure&) {
        return;
    }
    reads_back(written, 2);
}

}  // namespace

VD_FUZZ_ENTRY(colour_files) {
    std::string_view input = fuzz::bytes_of(data, size);
    const unsigned writer = fuzz::take_byte(input);
    const unsigned choice = fuzz::take_byte(input);
    if (writer & 1) zones(input, choice);
    else specificities(input, choice);
    return 0;
}
