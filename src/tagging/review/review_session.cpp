/*
 * Runs one review step at a time: the ticks of the case on screen are written into the token
 * table, then the next case is laid out as sorted context lines with its readings. The two halves
 * share the occurrence tokens, ticks and readings, which presenting a case overwrites, so applying
 * has to come first. Each changed cell is logged with its former content before it is rewritten,
 * which also flags its text for the save. Sorting happens in the middle of the presentation, while
 * the lines hold their left part only.
 */
#include "tagging/review/review_session.h"

#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "tagging/review/review_reports.h"
#include "toolkit/string_split.h"
#include "toolkit/token_tags.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace vd {

namespace {

// The tag of a cell emptied by a compound decision; present_case passes over such cells.
constexpr std::string_view empty_word = "<M >";
constexpr std::size_t left_text_length = left_part_length - 1;  // the left context before its label

bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
bool ends_with(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}
bool is_mark(std::string_view tag) { return starts_with(tag, "<MK "); }

// Leading decimal digits of `text` after blanks; -1 when there is none.
long leading_number(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    long value = -1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = (value < 0 ? 0 : value) * 10 + (text[i] - '0');
        if (value > 1'000'000'000) break;
    }
    return value;
}

// The number of words an inner compound stands for: what follows its "z=" up to the next blank; one
// word when it has none.
long inner_compound_words(std::string_view tag) {
    const std::size_t z = tag.find("z=");
    if (z == std::string_view::npos) return 1;
    std::string_view value = tag.substr(z + 2);
    value = value.substr(0, value.find(' '));
    const long n = leading_number(value);
    return n < 0 ? 1 : n;
}

}  // namespace

bool simple_review_mode(std::string_view mode) { return mode == "levcon_s1" || mode == "levcon_s2"; }

// The number may fill one or two places: "z=12" gives 12 and "z= 3" gives 3.
int member_count(std::string_view tag) {
    const std::size_t z = tag.find("z=");
    if (z == std::string_view::npos) return -1;
    return static_cast<int>(leading_number(tag.substr(z + 2, 2)));
}

// The part before the first dot says how many characters to cut from `forme` and what to add:
// "1er" cuts one from "donne" and adds "er". The rest is split into category and inflection.
// apply_simple writes this caption into the tag as it stands, so changing its format changes the
// saved texts.
std::string reading_caption(std::string_view forme, std::string_view analyse) {
    const std::size_t dot = analyse.find('.');
    const std::string_view code = analyse.substr(0, dot);
    const std::string_view tail = dot == std::string_view::npos ? std::string_view{} : analyse.substr(dot + 1);
    const InitialNumber cut = NOMBRE_INITIAL(code);
    // A cut longer than the word leaves an empty stem instead of wrapping below zero.
    const std::size_t kept = forme.size() - std::min<std::size_t>(forme.size(), static_cast<std::size_t>(cut.nb_car_coupes));
    const CategoryInflection parts = SEPARER_CATEGORIE_FLEXION(tail);
    std::string caption = "l=";
    caption += forme.substr(0, kept);
    caption += cut.code_lemme;
    caption += '_';
    caption += parts.chaine_travail;
    if (!parts.code_x.empty()) {
        caption += " x=";
        caption += parts.code_x;
    }
    return caption;
}

void ReviewSession::reset() { *this = ReviewSession{}; }

// Leaves cas_affiche and the change log alone, since the log still describes the last application.
// With no occurrences left, the next run has nothing to apply.
void ReviewSession::clear_presentation() {
    forme_cas.clear();
    jetons_occurrences.clear();
    lignes_occurrences.clear();
    contextes_droits.clear();
    ordre_tri.clear();
    rang_tri.clear();
    ordre_tri_droit.clear();
    rang_tri_droit.clear();
    lectures.clear();
    coches.clear();
    tri_droit_actif = false;
}

// The case applied is cas_affiche, the one presented is table.cas_courant; the caller must have
// moved cas_courant on beforehand.
void ReviewSession::APPLIQUER_ET_PRESENTER_CAS(ReviewTable& table, std::string_view mode) {
    bool applied = false;
    std::string decision;
    // A revision is served by this run even when no row is shown, so that it is never served twice.
    const bool revision = std::exchange(revision_demandee, false);
    if (nb_occurrences_cas() > 0) {
        if (!revision) applied = apply_shown_case(table, mode, decision);
        // Recorded whenever rows were shown, even if a revision or another mode kept the ticks
        // from being applied.
        dernier_cas_applique = cas_affiche;
    }
    if (applied) {
        // The index is in range because apply_shown_case returns true only after checking
        // cas_affiche against cles_cas.
        table.texte_bilan += table.cles_cas[static_cast<std::size_t>(cas_affiche - 1)];
        table.texte_bilan += '\t';
        table.texte_bilan += decision;
        table.texte_bilan += crlf;
    }
    const long nb_cas = static_cast<long>(table.cles_cas.size());
    if (table.cas_courant < 1 || table.cas_courant > nb_cas) {
        clear_presentation();
        return;
    }
    present_case(table, mode, table.cas_courant);
}

// `decision` starts as "5". The simple modes append one digit per occurrence, so ticks in the
// first column, none and the second column give "5102". The compound mode rewrites the first
// character instead: '1' when all its compounds were accepted, '0' when all were refused, '2' when
// mixed.
bool ReviewSession::apply_shown_case(ReviewTable& table, std::string_view mode, std::string& decision) {
    const bool simple = simple_review_mode(mode);
    if (!simple && mode != "levcon_comp") return false;
    if (cas_affiche < 1 || static_cast<std::size_t>(cas_affiche) > table.cles_cas.size()) return false;
    // The log covers one application only, so an earlier case can no longer be undone from it.
    modifications.clear();
    decision = "5";
    for (std::size_t i = 0; i < nb_occurrences_cas(); ++i) {
        if (simple)
            apply_simple(table, i, decision);
        else
            apply_compound(table, i, decision);
    }
    return true;
}

// Has to run before the cell is changed, because it copies the tag and gap as they stand.
void ReviewSession::log_cell(ReviewTable& table, std::size_t t) {
    modifications.push_back({t, table.balises_table[t], table.intervalles_table[t]});
    table.note_changed_token(t);
}

// In the compound mode `lectures` is empty and this gives -1, which is why apply_compound reads
// box 0 directly.
int ReviewSession::ticked_column(std::size_t i) const {
    for (std::size_t c = 0; c < columns_in_use(); ++c)
        if (coches[i][c] != 0) return static_cast<int>(c);
    return -1;
}

void ReviewSession::apply_simple(ReviewTable& table, std::size_t i, std::string& decision) {
    const std::size_t t = jetons_occurrences[i];
    const auto status = static_cast<std::size_t>(cas_affiche - 1);
    // The case counts as reviewed even when no box is ticked.
    if (status < table.statuts_cas.size()) table.statuts_cas[status] = "1";
    log_cell(table, t);
    const int column = ticked_column(i);
    if (column < 0) {
        decision += '0';
        return;
    }
    const std::string forme(ANALYSER_BALISE(table.balises_table[t]).forme_balise);
    // The first reading keeps the two blanks after "<M" that the tags chosen from it have always had.
    std::string tag = column == 0 ? "<M  f=" : "<M f=";
    tag += forme;
    tag += ' ';
    tag += lectures[static_cast<std::size_t>(column)];
    tag += " >";
    table.balises_table[t] = std::move(tag);
    // Columns run from 0 to 4, so the digit is '1' to '5' and '0' stays free for an occurrence
    // without a tick.
    decision += static_cast<char>('1' + column);
}

void ReviewSession::apply_compound(ReviewTable& table, std::size_t i, std::string& decision) {
    const std::size_t t = jetons_occurrences[i];
    // A tag without a member count is left as it is, neither logged nor counted in the decision.
    const int n = member_count(table.balises_table[t]);
    if (n < 0) return;
    char& state = decision[0];
    auto& tags = table.balises_table;
    auto& gaps = table.intervalles_table;
    log_cell(table, t);
    if (coches[i][0] == 0) {
        // A refusal turns '5' into '0' and '1' into '2'; '0' and '2' stay.
        state = state == '5' ? '0' : state == '1' ? '2' : state;
        tags[t] = std::string(empty_word);
        // Only the blanks go: a line end, a tag or a line that the gap holds stays, so that lines and
        // texts never merge.
        gaps[t].erase(0, std::min(gaps[t].find_first_not_of(' '), gaps[t].size()));
        return;
    }
    state = state == '5' ? '1' : state == '0' ? '2' : state;
    // Only the first three characters change, so the form and the member count of the mark are
    // kept.
    tags[t] = "<MC" + tags[t].substr(3);
    std::size_t s = t;
    // `j` counts words while `s` walks cells, and the two can drift apart. An inner "<MK" takes a
    // cell but no word, so `j` steps back; an inner "<MC" stands for several words, so `j` jumps
    // ahead. With n = 3, the cells word, "<MK", word, word are all walked, whereas word, "<MC"
    // with "z=2" already completes the count.
    for (long j = 1; j <= n; ++j) {
        ++s;
        if (s >= tags.size())
            throw Failure(std::string("mot composé sans ses membres : "_w) + quote_line(tags[t]), table.dossier_session, 0);
        log_cell(table, s);
        if (j < n) {
            // The gaps between members move to the mark's gap, less one blank at each end. A plain
            // " " vanishes, while a line end between two members survives. The last member's gap
            // moves whole, as it separates the compound from what follows.
            std::string_view gap = gaps[s];
            if (starts_with(gap, " ")) gap.remove_prefix(1);
            if (ends_with(gap, " ")) gap.remove_suffix(1);
            gaps[t] += gap;
            if (starts_with(tags[s], "<MK"))
                --j;
            else if (starts_with(tags[s], "<MC"))
                j += inner_compound_words(tags[s]) - 1;
        } else {
            gaps[t] += gaps[s];
        }
        // French contractions hold an article: "du" and "au" contain "le", "des" and "aux" contain
        // "les". When the last member is one of them, its cell keeps a tag for that article with
        // an empty form instead of being emptied.
        if (j == n && (ends_with(tags[s], "f=du >") || ends_with(tags[s], "f=au >")))
            tags[s] = "<M f= l=le_DÂ x=ms >"_w;
        else if (j == n && (ends_with(tags[s], "f=des >") || ends_with(tags[s], "f=aux >")))
            tags[s] = "<M f= l=les_DÂ x=xp >"_w;
        else
            tags[s] = std::string(empty_word);
        // The text now stands in gaps[t]; left here as well, it would be saved twice.
        gaps[s].clear();
    }
}

// `c` must lie between 1 and the number of cases; it is not checked here.
void ReviewSession::present_case(const ReviewTable& table, std::string_view mode, long c) {
    clear_presentation();
    cas_affiche = c;
    const bool simple = simple_review_mode(mode);
    const std::string_view key = table.cles_cas[static_cast<std::size_t>(c - 1)];
    forme_cas = simple ? std::string(ANALYSER_BALISE(key).forme_balise) : std::string(key);

    StringSplit positions;
    DECOUPER_CHAINE(table.positions_cas[static_cast<std::size_t>(c - 1)], "-", positions);
    const std::size_t tokens = table.balises_table.size();
    const std::size_t cells = table.cell_count();
    std::vector<std::string_view> pieces;
    std::string text;
    for (const std::string_view piece : positions) {
        if (piece.empty()) continue;
        const auto number = parse_whole(piece);
        if (!number || *number < 1 || static_cast<unsigned long long>(*number) > tokens)
            throw Failure("position hors du corpus : " + quote_line(piece),
                          table.dossier_session + (simple ? "/#INDEX_ms.txt" : "/#INDEX_MK.txt"), c);
        const auto t = static_cast<std::size_t>(*number - 1);
        if (table.balises_table[t] == empty_word) continue;
        jetons_occurrences.push_back(t);

        // The text and the line of the occurrence, numbered from 1 in the list and in the text.
        const auto& firsts = table.premier_jeton_fichier;
        // upper_bound finds the first text that starts after `t`, and the one before it holds the
        // token. With starts 0, 3, 3, token 3 falls in the third text, as the second is empty.
        const std::size_t f =
            static_cast<std::size_t>(std::upper_bound(firsts.begin(), firsts.end(), t) - firsts.begin()) - 1;
        const auto line_begin = table.premier_jeton_ligne.begin() +
                                static_cast<std::ptrdiff_t>(table.premiere_ligne_fichier[f]);
        const auto line_end = table.premier_jeton_ligne.begin() +
                              static_cast<std::ptrdiff_t>(table.premiere_ligne_fichier[f + 1]);
        const std::size_t line = static_cast<std::size_t>(std::upper_bound(line_begin, line_end, t) - line_begin);
        std::string label = format_whole(static_cast<long long>(f + 1));
        label += '/';
        label += format_whole(static_cast<long long>(line));
        label += ' ';

        // Left context: the forms before the occurrence, each followed by a blank.
        pieces.clear();
        std::size_t length = 0;
        // Each context stays within the occurrence's own text: the words of the text before or after it
        // in the list would pass for its neighbours.
        const std::size_t text_begin = firsts[f];
        const std::size_t text_end = f + 1 < firsts.size() ? firsts[f + 1] : cells;
        // Walks from t - 1 down to the start of the text, so `pieces` holds the nearest word first
        // and is read in reverse below.
        for (std::size_t s = t; s-- > text_begin && length < left_part_length;) {
            if (is_mark(table.tag(s))) continue;
            pieces.push_back(ANALYSER_BALISE(table.tag(s)).forme_balise);
            length += pieces.back().size() + 1;
        }
        text.clear();
        for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
            text += *it;
            text += ' ';
        }
        // Cuts or pads at the far end, so the words next to the occurrence stay and the text is
        // exactly 64 characters long.
        if (text.size() > left_text_length)
            text.erase(0, text.size() - left_text_length);
        else
            text.insert(0, left_text_length - text.size(), ' ');
        // Label and context together fill 65 characters: "3/12 " takes 5 and leaves 60 for the
        // context.
        const std::size_t kept = left_text_length - std::min(left_text_length, label.size() - 1);
        std::string& left = lignes_occurrences.emplace_back(std::move(label));
        left.append(text, text.size() - kept, kept);

        // Right context: the occurrence's own form (the words after a compound mark) and what follows.
        text.clear();
        for (std::size_t s = simple ? t : t + 1; s < text_end && text.size() <= right_part_length; ++s) {
            if (is_mark(table.tag(s))) continue;
            text += ' ';
            text += ANALYSER_BALISE(table.tag(s)).forme_balise;
        }
        // The text still begins with a blank, so one character more than the width is kept until
        // that blank is removed.
        if (text.size() > right_part_length + 1) text.resize(right_part_length + 1);
        if (!text.empty()) text.erase(0, 1);
        text.resize(right_part_length, '_');
        contextes_droits.push_back(text);
    }
    coches.assign(jetons_occurrences.size(), {});
    if (jetons_occurrences.empty()) return;

    TRIER_OCCURRENCES(*this);
    // The right parts are added after sorting because TRIER_OCCURRENCES reads these lines from
    // their end; added earlier, they would decide the left-context order.
    for (std::size_t i = 0; i < lignes_occurrences.size(); ++i) lignes_occurrences[i] += contextes_droits[i];

    // Readings beyond the fifth are kept in `lectures` but cannot be ticked, as columns_in_use
    // stops at five.
    if (simple) {
        StringSplit analyses;
        DECOUPER_CHAINE(ANALYSER_BALISE(key).lemme_balise, "/", analyses);
        for (const std::string_view analyse : analyses) lectures.push_back(reading_caption(forme_cas, analyse));
    }
}

// With 55 occurrences, `first_place` 40 gives 15 rows; a place past the last occurrence gives an
// empty text.
std::string ReviewSession::pane_text(std::size_t first_place) const {
    std::string text;
    const std::size_t end = std::min(nb_occurrences_cas(), first_place + rows_shown);
    for (std::size_t r = first_place; r < end; ++r) {
        text += lignes_occurrences[occurrence_at(r)];
        text += crlf;
    }
    return text;
}

namespace {

// `rank` is the inverse of `order`: keys c, a, b give order 1, 2, 0 and rank 2, 0, 1. Equal keys
// keep the order of their occurrences.
void order_by(const std::vector<std::string>& keys, std::vector<std::size_t>& order, std::vector<std::size_t>& rank) {
    order.resize(keys.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return compare_codes(keys[a], keys[b]) < 0; });
    rank.resize(keys.size());
    for (std::size_t r = 0; r < order.size(); ++r) rank[order[r]] = r;
}

}  // namespace

// Expects lignes_occurrences to hold the left parts alone, as they do when present_case calls it.
void TRIER_OCCURRENCES(ReviewSession& session) {
    // The left context reads from the nearest word outwards.
    std::vector<std::string> backwards;
    backwards.reserve(session.lignes_occurrences.size());
    for (const std::string& left : session.lignes_occurrences) backwards.emplace_back(left.rbegin(), left.rend());
    order_by(backwards, session.ordre_tri, session.rang_tri);
    TRIER_OCCURRENCES_DROITE(session);
}

// Reads contextes_droits, which stays separate from the full lines, so it does not depend on
// whether those are complete.
void TRIER_OCCURRENCES_DROITE(ReviewSession& session) {
    order_by(session.contextes_droits, session.ordre_tri_droit, session.rang_tri_droit);
}

}  // namespace vd
