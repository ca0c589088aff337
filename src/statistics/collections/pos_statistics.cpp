/*
 * Counts tagged words in a table of category and inflection code against class, where a class is a
 * list entry or a value of one header attribute. statistics_by_pos walks the lines in order:
 * header lines set the current class through header_classes, and the words that follow are counted
 * under it. Two Ordered lists number the keys and the classes as they turn up, and those numbers
 * index the counts until write_matrix lays them out.
 */
#include "statistics/collections/pos_statistics.h"

#include <cstdint>
#include <functional>
#include <unordered_map>

#include "platform/numbers.h"
#include "platform/text.h"
#include "statistics/collections/matrix_file.h"
#include "toolkit/list_choice.h"
#include "toolkit/string_split.h"
#include "toolkit/tagged_line_split.h"
#include "toolkit/formats/text_header.h"
#include "toolkit/token_tags.h"

namespace vd {

namespace {

constexpr std::string_view aucun = "AUCUN";

// Labels and row keys in order of first appearance, with their places found by hashing.
class Ordered {
public:
    // The place of `label`, added at the end when new; `added` tells which.
    std::size_t place(std::string_view label, bool& added) {
        if (const auto it = index_.find(label); it != index_.end()) {
            added = false;
            return it->second;
        }
        added = true;
        labels_.emplace_back(label);
        // The index holds its own copy of the label, so growth of labels_ does not disturb it; the
        // place is the size less one because the label is already in.
        index_.emplace(labels_.back(), labels_.size() - 1);
        return labels_.size() - 1;
    }
    const std::vector<std::string>& labels() const { return labels_; }

private:
    std::vector<std::string> labels_;
    std::unordered_map<std::string, std::size_t, TextHash, std::equal_to<>> index_;
};

}  // namespace

std::vector<std::string_view> header_classes(std::string_view line, const PosStatistics& options) {
    StringSplit pieces;
    DECOUPER_CHAINE(line, "=", pieces);
    std::vector<std::string_view> values;
    const bool date = options.critere == "DATE";
    // Cutting at "=" leaves a value and the next attribute's name in one piece: "DATE=1990_05
    // GENRE=X" gives "DATE", "1990_05 GENRE" and "X". The name is therefore sought at the end of a
    // piece and its value at the start of the next; the last piece has no next one.
    for (std::size_t p = 0; p + 1 < pieces.size(); ++p) {
        if (!pieces[p].ends_with(options.critere)) continue;
        const std::string_view next = pieces[p + 1];
        // With largeur 4 the date above gives "1990". When a value has no blank after it, find
        // returns npos and substr takes the whole piece.
        values.push_back(date ? next.substr(0, options.largeur) : next.substr(0, next.find(' ')));
    }
    return values;
}

std::string statistics_by_pos(const FileSystem& files, std::string_view dossier_corpus,
                                 const std::vector<std::string>& tab_liste, const PosStatistics& options,
                                 ReleveProgress& progress) {
    require_list_names(tab_liste, dossier_corpus);
    const bool per_text = options.critere == aucun;
    Ordered classes;
    Ordered keys;
    // counts[key][class]; classes are numbered from 1, class 0 holds the words read before any.
    std::vector<std::vector<std::int64_t>> counts;
    std::size_t current = 0;
    bool added = false;
    auto enter_class = [&](std::string_view label) {
        // Places start at 0, and class 0 is kept for words ahead of any class, hence the 1.
        current = classes.place(label, added) + 1;
    };

    LineSplit split;
    std::string key;
    std::vector<std::string_view> lines;
    progress.show();
    for (std::size_t i = 0; i < tab_liste.size(); ++i) {
        progress.entry(i + 1, tab_liste.size());
        if (per_text) enter_class(format_whole(static_cast<long long>(i + 1)));
        const std::string text =
            files.read_file(std::string(dossier_corpus) + "/SORVEN_TT/" + tab_liste[i] + ".txt");
        split_lines(text, lines);
        for (std::string_view line : lines) {
            if (line.empty()) continue;
            if (line.starts_with("<VRDN_ATTR")) {
                if (per_text) continue;
                // Each label found gets a column, and the last one stays current. A header that
                // yields none leaves the class as it was, also from one file to the next.
                for (std::string_view label : header_classes(line, options)) enter_class(label);
                continue;
            }
            DECOUPER_BALISES(line, split);
            for (std::string_view balise : split.tags) {
                if (!balise.starts_with("<M ") || balise.find('/') != std::string_view::npos) continue;
                const ParsedTag tag = ANALYSER_BALISE_FORME_LEMME(balise);
                // The last "_" is taken, so a lemma that holds one itself still gives its
                // category: "œil_SM" gives "SM", then "_" and the code.
                const std::size_t underscore = tag.lemme_balise.rfind('_');
                if (underscore == std::string_view::npos) continue;
                key.assign(tag.lemme_balise.substr(underscore + 1));
                key += '_';
                key += tag.code_x;
                const std::size_t row = keys.place(key, added);
                // counts gains a row exactly when keys gains a label, which keeps their places
                // equal. The reference below is taken afterwards, because adding a row may move
                // the others.
                if (added) counts.emplace_back();
                std::vector<std::int64_t>& cells = counts[row];
                // Rows are widened as needed, since the number of classes is not known until the
                // reading ends.
                if (cells.size() <= current) cells.resize(current + 1, 0);
                ++cells[current];
            }
        }
    }
    std::string out;
    write_matrix(out, keys.labels(), classes.labels(), [&](std::string& o, std::size_t r, std::size_t c) {
        const std::vector<std::int64_t>& cells = counts[r];
        // Column c lies in cells[c + 1]. A key last met in class 1 has two cells, so column 0
        // prints cells[1] and column 1 prints 0.
        append_whole(o, c + 1 < cells.size() ? cells[c + 1] : 0);
    });
    return out;
}

}  // namespace vd
