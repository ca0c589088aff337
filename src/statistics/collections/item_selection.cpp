/*
 * Keeps the first lines of a lexicon that pass a filter, up to a wanted number, returns them
 * sorted, and builds the path for the result. The excluded words or the categories go into sets
 * first, then one pass over the lexicon tests each line. Sorting comes last because the lexicon's
 * own order decides which lines are kept.
 */
#include "statistics/collections/item_selection.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/case_rules.h"
#include "toolkit/formats/tab_pair.h"

namespace vd {

namespace {

using WordSet = std::unordered_set<std::string_view, TextHash, std::equal_to<>>;

}  // namespace

bool eligible_initial(unsigned char c, bool exclure_nombres) {
    if (is_capital(c) || is_small_letter(c) || c >= 192) return true;
    return !exclure_nombres && c >= '0' && c <= '9';
}

std::string SELECTIONNER_ITEMS(const SelectionItems& selection, std::string_view exclus, std::string_view lexique,
                               std::string_view lexicon_file) {
    std::vector<std::string_view> lines;
    WordSet excluded;
    const bool with_list =
        selection.mode_selection == ModeSelection::standard || selection.mode_selection == ModeSelection::user_list;
    if (with_list) {
        split_lines(exclus, lines);
        for (std::string_view line : lines) excluded.insert(before_tab(line));
    }
    // The set holds views of the strings in `selection`, not copies, which works because
    // `selection` outlives the call.
    const WordSet categories(selection.categories.begin(), selection.categories.end());

    split_lines(lexique, lines);
    std::vector<std::string_view> kept;
    // The loop ends at the Nth kept line, so later lines are not checked for a TAB; with N = 0 no
    // line is read and the result is empty.
    for (std::size_t i = 0; i < lines.size() && kept.size() < selection.nb_items; ++i) {
        const std::string_view line = lines[i];
        const std::string_view mot = checked_tab_pair(line, lexicon_file, static_cast<long>(i + 1)).cle;
        bool keep = false;
        if (selection.mode_selection == ModeSelection::categories) {
            // Only the first "_" cuts: "a_b_c" is looked up as "b_c".
            const std::size_t underscore = mot.find('_');
            keep = categories.contains(underscore == std::string_view::npos ? mot : mot.substr(underscore + 1));
        } else {
            // The empty test has to come first, since mot[0] is read next.
            keep = !mot.empty() && eligible_initial(static_cast<unsigned char>(mot[0]), selection.exclure_nombres) &&
                   !(with_list && excluded.contains(mot));
        }
        if (keep) kept.push_back(line);
    }
    std::sort(kept.begin(), kept.end(), CodeLess{});
    std::string out;
    for (std::string_view line : kept) {
        out += line;
        out += "\r\n";
    }
    return out;
}

std::string selection_path(std::string_view lexicon_path, std::string_view nb_items_a_retenir) {
    // Four characters are cut whatever they are: "lex.txt" with "200" gives "lex_SL_200.txt". A
    // path shorter than four leaves nothing before "_SL_".
    std::string path(lexicon_path.substr(0, lexicon_path.size() >= 4 ? lexicon_path.size() - 4 : 0));
    path += "_SL_";
    path += nb_items_a_retenir;
    path += ".txt";
    return path;
}

}  // namespace vd
