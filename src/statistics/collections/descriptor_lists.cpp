/*
 * Counts the values that one attribute takes in the header lines of the descriptor files.
 * LISTER_DESCRIPTEUR checks the entry names first, then gathers the values of all files in a
 * single table, so a value found in several files is counted as one. The table is capped before it
 * is sorted and written, since the same top is handed to the sorted writer.
 */
#include "statistics/collections/descriptor_lists.h"

#include <algorithm>

#include "statistics/collections/sorted_lexicon.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/bucket_lexicon.h"
#include "toolkit/list_choice.h"
#include "toolkit/string_split.h"
#include "toolkit/user_text.h"

namespace vd {

namespace {

constexpr std::string_view header_tag = "<VRDN_ATTR";

}  // namespace

// For "<VRDN_ATTR LOC=X DATE=2001 >" and "LOC", the part kept is "LOC=X DATE=2001" and the result
// is "X".
std::string_view descriptor_value(std::string_view line, std::string_view descripteur) {
    const std::size_t at = line.find(header_tag);
    if (at == std::string_view::npos) return {};
    // One character after the tag is skipped as well; the minimum keeps substr in range when the
    // tag ends the line.
    std::string_view rest = line.substr(std::min(line.size(), at + header_tag.size() + 1));
    // The blank before the first ">" goes with it.
    if (const std::size_t close = rest.find('>'); close != std::string_view::npos)
        rest = rest.substr(0, close == 0 ? 0 : close - 1);
    StringSplit pieces;
    DECOUPER_CHAINE(rest, " ", pieces);
    for (std::string_view piece : pieces)
        if (piece.starts_with(descripteur))
            return piece.size() > descripteur.size() ? piece.substr(descripteur.size() + 1) : std::string_view{};
    return {};
}

DescriptorList LISTER_DESCRIPTEUR(const FileSystem& files, std::string_view dcp_folder,
                                  const std::vector<std::string>& tab_liste, std::string_view descripteur) {
    require_list_names(tab_liste, dcp_folder);
    DescriptorList result;
    LexiqueSeaux values;
    std::vector<std::string_view> lines;
    for (const std::string& entry : tab_liste) {
        const std::string path = std::string(dcp_folder) + "/" + entry + ".txt";
        // The descriptor files are the user's, read as saved (UTF-8 or Windows-1252).
        const std::string text = read_user_text(files, path);
        split_lines(text, lines);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].find(header_tag) == std::string_view::npos) continue;
            // Counted before the value is looked up, so headers lacking the attribute are
            // included.
            ++result.nb_textes;
            const std::string_view value = descriptor_value(lines[i], descripteur);
            if (value.empty()) continue;
            // Counted here and not summed from the table afterwards, because the cap below lowers
            // the table's counts.
            ++result.nb_occurrences;
            if (count_item(values, value, 1, path, static_cast<long>(i + 1))) ++result.nb_vocables;
        }
    }
    // Counts above the top are written as the top itself.
    for (const BucketKey key : all_buckets())
        for (std::int32_t& f : values.values(key)) f = std::min(f, corpus_lexicon_top);
    SortedLexicon sorted;
    write_sorted_lexicon(values, corpus_lexicon_top, false, sorted);
    result.texte = std::move(sorted.texte);
    return result;
}

}  // namespace vd
