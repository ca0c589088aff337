/*
 * Streams the word forms of the tagged texts through three staggered series of windows and
 * averages their distinct counts. One VarietyWindows serves the whole list, so a window can begin
 * in one text and end in the next, and the order of the entries affects the result.
 */
#include "statistics/analyses/variety.h"

#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/tagged_line_split.h"
#include "toolkit/token_tags.h"

namespace vd {

// Starting part-way makes these series close early: series 1 after 667 tokens, series 2 after 333,
// then each every 1000.
VarietyWindows::VarietyWindows() {
    series_[1].position = 333;
    series_[2].position = 667;
}

void VarietyWindows::add(std::string_view forme) {
    ++total_;
    for (Series& s : series_) {
        ++s.position;
        if (s.formes.find(forme) == s.formes.end()) {
            s.formes.emplace(forme);
            ++s.distinct;
        }
    }
    // A stream of 2000 tokens records four windows, closing at tokens 1000, 1333, 1667 and 2000.
    for (std::size_t i = 0; i < 3; ++i) {
        Series& s = series_[i];
        if (s.position != variety_window) continue;
        // The first stretches of the offset series are shorter than a window: they close before the
        // stream has passed 1000 tokens and are not recorded.
        if (i == 0 || total_ > variety_window) window_counts_.push_back(s.distinct);
        s.formes.clear();
        s.position = 0;
        s.distinct = 0;
    }
}

std::optional<long long> VarietyWindows::mean() const {
    if (window_counts_.empty()) return std::nullopt;
    std::int64_t sum = 0;
    for (std::int32_t w : window_counts_) sum += w;
    return round_to_whole(static_cast<double>(sum) / static_cast<double>(window_counts_.size()));
}

VarietyWindows variety_per_1000(const FileSystem& files, std::string_view dossier_corpus,
                                const std::vector<std::string>& tab_liste) {
    VarietyWindows windows;
    std::vector<std::string_view> lines;
    LineSplit split;
    for (const std::string& entry : tab_liste) {
        // The lines are views into this text, so they are used up before the next entry replaces
        // it.
        const std::string text = files.read_file(std::string(dossier_corpus) + "/SORVEN_TT/" + entry + ".txt");
        split_lines(text, lines);
        for (std::string_view line : lines) {
            DECOUPER_BALISES(line, split);
            for (std::string_view tag : split.tags)
                if (tag.starts_with("<M")) windows.add(ANALYSER_BALISE_FORME_LEMME(tag).forme_balise);
        }
    }
    return windows;
}

std::string_view variety_refusal_no_window() {
    return "Le corpus compte moins de 1000 occurrences de mots : la variété par 1000 ne peut être calculée."_w;
}

}  // namespace vd
