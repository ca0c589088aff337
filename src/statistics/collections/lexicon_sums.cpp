/*
 * Totals results that were computed separately, lexicons item by item or matrices cell by cell,
 * and returns the text of the total without writing a file. The lexicon path gathers all partial
 * files in one bucketed lexicon, filters it by total and only then sorts it, so N and V describe
 * what was read, not what is printed. The matrix path takes its shape and labels from the first
 * file and holds the later ones to them. A bad line stops either path with a Failure.
 */
#include "statistics/collections/lexicon_sums.h"

#include <limits>

#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "statistics/collections/matrix_file.h"
#include "statistics/collections/sorted_lexicon.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/bucket_lexicon.h"
#include "toolkit/formats/count_lines.h"
#include "toolkit/list_choice.h"
#include "toolkit/formats/tab_pair.h"
#include "toolkit/user_text.h"

namespace vd {

LexiconSum sum_lexicons(const FileSystem& files, std::string_view partiels_folder,
                        const std::vector<std::string>& tab_liste, CharsetTally* read) {
    require_list_names(tab_liste, partiels_folder);
    LexiconSum sum{{}, 0, 0};
    LexiqueSeaux lexicon;
    std::vector<std::string_view> lines;
    // The views in `lines` point into this buffer, so they die when the next entry is read into
    // it.
    std::string text;
    for (const std::string& entry : tab_liste) {
        const std::string path = std::string(partiels_folder) + "/" + entry + ".txt";
        read_user_text_into(files, path, text, read);
        split_lines(text, lines);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const long line_number = static_cast<long>(i + 1);
            const TabPair pair = checked_tab_pair(lines[i], path, line_number);
            const std::int32_t frequency = checked_count32(before_tab(pair.valeur), path, line_number);
            sum.nb_occurrences += frequency;
            // An item with 3 in one partial lexicon and 4 in another adds 7 to N but only 1 to V.
            if (count_item(lexicon, pair.cle, frequency, path, line_number))
                ++sum.nb_vocables;
        }
    }
    // Items whose total is not positive are left out; the others keep the order of the walk.
    LexiqueSeaux kept;
    // The filter waits for the last file because a total can still move: 5 in one partial and -5
    // in another end at 0.
    for (const BucketKey key : lettered_and_class_0_buckets()) {
        const auto items = lexicon.keys(key);
        const auto frequencies = lexicon.values(key);
        for (std::size_t i = 0; i < items.size(); ++i)
            if (frequencies[i] > 0) kept.append(key, items[i], frequencies[i]);
    }
    SortedLexicon sorted;
    write_sorted_lexicon(kept, corpus_lexicon_top, false, sorted);
    sum.texte = std::move(sorted.texte);
    return sum;
}

std::string add_matrices(const FileSystem& files, const std::vector<std::string>& paths) {
    std::vector<std::string> items_lignes;
    std::vector<std::string> items_colonnes;
    std::vector<std::int64_t> cells;
    for (std::size_t n = 0; n < paths.size(); ++n) {
        const std::string& path = paths[n];
        const std::string text = files.read_file(path);
        const MatrixText m = read_matrix_whole(text);
        if (n == 0) {
            // Labels are copied into strings because `text`, and the views `m` holds into it, end
            // with this iteration.
            items_colonnes.assign(m.colonnes.begin(), m.colonnes.end());
            for (const MatrixText::Row& row : m.rows) items_lignes.emplace_back(row.label);
            cells.assign(items_lignes.size() * items_colonnes.size(), 0);
        } else if (m.rows.size() != items_lignes.size() || m.colonnes.size() != items_colonnes.size()) {
            throw Failure("matrice d'une autre forme que la matrice 1", path);
        }
        for (std::size_t r = 0; r < m.rows.size(); ++r) {
            const long line_number = static_cast<long>(r + 2);
            const auto& row = m.rows[r].cells;
            // The flat index below relies on this width: a longer row would spill into the cells
            // of the next one.
            if (row.size() != items_colonnes.size())
                throw Failure(std::string("ligne d'une autre largeur que l'en-tête"_w), path, line_number);
            for (std::size_t c = 0; c < row.size(); ++c) {
                std::int64_t& cell = cells[r * items_colonnes.size() + c];
                const auto value = cell_value(row[c]);
                if (!value) throw Failure(std::string("cellule non numérique : "_w) + std::string(row[c]), path, line_number);
                // Rounding happens at each addition, not once at the end: 0,5 added twice gives 0,
                // since each half goes to the even 0.
                const auto total = round_to_whole(*value + static_cast<double>(cell));
                if (!total || *total < std::numeric_limits<std::int32_t>::min() ||
                    *total > std::numeric_limits<std::int32_t>::max())
                    throw Failure("somme hors limites", path, line_number);
                cell = *total;
            }
        }
    }
    std::string out;
    write_matrix(out, items_lignes, items_colonnes, [&](std::string& o, std::size_t r, std::size_t c) {
        append_whole(o, cells[r * items_colonnes.size() + c]);
    });
    return out;
}

}  // namespace vd
