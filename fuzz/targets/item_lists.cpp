// The item lists of the statistics window's "&Relevés" menu: "Sélection d'items" (an exclusion list
// and a lexicon) and "Retrouver des effectifs sur liste" (a lexicon and a word list). The first byte
// sets the selection's mode (bits 0-1), whether items beginning with a digit are left out (bit 2) and
// whether the user's exclusion list is the lexicon itself (bit 3); the second byte is the number of
// items to keep; then come, cut at NUL bytes, the exclusion list, the lexicon, the categories as
// typed ("SF/SM") and the word list.
//
// Promised: the selection fails naming the lexicon, or keeps at most N whole lines of the lexicon,
// sorted by character codes, each eligible in its mode; keeping one more item keeps every line kept
// before; a lexicon excluding itself keeps nothing. The counts give a line per line of the list: the
// line, TAB, and the frequency of the first lexicon line of that item, or "INCONNU" (a line and an
// item compared without the typed blanks at the line's ends, a no-break space among them, and with "œ"
// spelt "oe", as the tagged texts spell it).

#include "fuzz/fuzz_support.h"
#include "fuzz/statistics_checks.h"
#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "statistics/collections/item_selection.h"
#include "statistics/collections/list_counts.h"
#include "toolkit/ligatures.h"
#include "toolkit/string_split.h"

#include <algorithm>
#include <map>
#include <set>

using namespace vd;

namespace {

std::optional<std::string> selected(const SelectionItems& selection, std::string_view exclus, std::string_view lexique) {
    try {
        return SELECTIONNER_ITEMS(selection, exclus, lexique, "lexique.txt");
    } catch (const Failure& f) {
        fuzz::check_failure(f);
        return std::nullopt;
    }
}

void selection(SelectionItems selection, std::string_view exclus, std::string_view lexique) {
    const std::optional<std::string> out = selected(selection, exclus, lexique);
    if (!out) return;
    const std::vector<std::string_view> lexicon_lines = fuzz::lines_of(lexique);
    const std::set<std::string_view> whole_lines(lexicon_lines.begin(), lexicon_lines.end());
    std::set<std::string_view> excluded;
    for (const std::string_view line : fuzz::lines_of(exclus)) excluded.insert(line.substr(0, line.find('\t')));
    const std::vector<std::string_view> kept = fuzz::lines_of(*out);
    fuzz::check(out->empty() || out->ends_with("\r\n"), "every line kept ends with CR LF");
    fuzz::check(kept.size() <= selection.nb_items, "no more than N items");
    fuzz::check(std::is_sorted(kept.begin(), kept.end(), CodeLess{}), "the items kept are sorted by character codes");
    const bool with_list = selection.mode_selection == ModeSelection::standard ||
                           selection.mode_selection == ModeSelection::user_list;
    for (const std::string_view line : kept) {
        fuzz::check(whole_lines.contains(line), "a line kept is a whole line of the lexicon");
        const std::string_view item = line.substr(0, line.find('\t'));
        if (selection.mode_selection == ModeSelection::categories) {
            const std::size_t underscore = item.find('_');
            const std::string_view category = underscore == std::string_view::npos ? item : item.substr(underscore + 1);
            fuzz::check(std::find(selection.categories.begin(), selection.categories.end(), category) !=
                            selection.categories.end(),
                        "an item kept is of a category typed");
        } else {
            fuzz::check(!item.empty() && eligible_initial(static_cast<unsigned char>(item[0]), selection.exclure_nombres),
                        "an item kept begins with a letter, or a digit when numbers are kept");
            fuzz::check(!with_list || !excluded.contains(item), "an item kept is not excluded");
        }
    }
    if (selection.mode_selection == ModeSelection::user_list && exclus == lexique)
        fuzz::check(kept.empty(), "a lexicon excluding itself keeps nothing");

    // One more item to keep: every line kept stays, one more line at most comes.
    ++selection.nb_items;
    const std::optional<std::string> more = selected(selection, exclus, lexique);
    if (!more) return;  // the line after the N kept may be malformed
    std::vector<std::string_view> more_kept = fuzz::lines_of(*more);
    fuzz::check(more_kept.size() == kept.size() || (more_kept.size() == kept.size() + 1 && kept.size() + 1 == selection.nb_items),
                "one more item to keep adds one line at most, and only when N were kept");
    std::multiset<std::string_view> before(kept.begin(), kept.end());
    for (const std::string_view line : more_kept) {
        const auto at = before.find(line);
        if (at != before.end()) before.erase(at);
    }
    fuzz::check(before.empty(), "every line kept stays kept when one more item is asked for");
}

void counts(std::string_view lexique, std::string_view liste) {
    std::string out;
    try {
        out = frequencies_on_list(lexique, "lexique.txt", liste);
    } catch (const Failure& f) {
        fuzz::check_failure(f);
        return;
    }
    // The first line of each item counts, its ligatures spelt as the tagged texts spell them.
    std::map<std::string, long long> first;
    for (const std::string_view line : fuzz::lines_of(lexique)) {
        const std::size_t tab = line.find('\t');
        fuzz::check(tab != std::string_view::npos, "a lexicon line read has a TAB");
        const auto frequency = parse_whole(line.substr(tab + 1));
        fuzz::check(frequency.has_value(), "a lexicon line read has a whole frequency");
        first.emplace(spell_ligatures_as_tagged(line.substr(0, tab)), *frequency);
    }
    const std::vector<std::string_view> items = fuzz::lines_of(liste);
    const std::vector<std::string_view> lines = fuzz::lines_of(out);
    fuzz::check(lines.size() == items.size(), "a line per line of the list");
    for (std::size_t k = 0; k < items.size(); ++k) {
        // The item as the user meant it: the blanks typed around it are no part of it.
        const std::string_view item = trim_typed_blanks(items[k]);
        fuzz::check(lines[k].size() > item.size() && lines[k].starts_with(item) && lines[k][item.size()] == '\t',
                    "a line begins with the item without its typed blanks, and a TAB");
        const std::string_view answer = lines[k].substr(item.size() + 1);
        // A line is looked up without the typed blanks at its ends, its ligatures spelt out, its case kept.
        const auto found = first.find(spell_ligatures_as_tagged(item));
        if (found == first.end()) {
            fuzz::check(answer == "INCONNU", "an item that the lexicon lacks is INCONNU");
        } else {
            const auto frequency = parse_whole(answer);
            fuzz::check(frequency && *frequency == found->second, "an item gets the frequency of its first line");
        }
    }
}

}  // namespace

VD_FUZZ_ENTRY(item_lists) {
    std::string_view input = fuzz::bytes_of(data, size);
    const unsigned choice = fuzz::take_byte(input);
    SelectionItems chosen;
    chosen.mode_selection = static_cast<ModeSelection>(choice & 3);
    chosen.exclure_nombres = choice & 4;
    chosen.nb_items = fuzz::take_byte(input);
    std::string_view exclus = fuzz::next_piece(input);
    const std::string_view lexique = fuzz::next_piece(input);
    const std::string_view typed = fuzz::next_piece(input);
    const std::string_view liste = fuzz::next_piece(input);
    if (chosen.mode_selection == ModeSelection::categories) {
        StringSplit pieces;
        DECOUPER_CHAINE(typed, "/", pieces);
        for (const std::string_view piece : pieces) chosen.categories.emplace_back(piece);
    }
    if ((choice & 8) && chosen.mode_selection == ModeSelection::user_list) exclus = lexique;
    selection(chosen, exclus, lexique);
    counts(lexique, liste);
    return 0;
}
