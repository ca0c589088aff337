#include "exploration/index/query_engine.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "exploration/index/corpus_watch.h"
#include "exploration/index/index_mark.h"
#include "exploration/index/query_messages.h"
#include "exploration/index/query_pages.h"
#include "exploration/index/query_record.h"
#include "exploration/index/query_run.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/case_rules.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/ligatures.h"
#include "toolkit/repeated_items.h"
#include "toolkit/string_split.h"

// A query from the panel to its results: the panel's checks, the items typed resolved into the index's
// tags, the occurrences found by the engine that answers the query (the record's for a lemma, category
// or sequence query on an index with its per-position record, else the pages'), the display order.

namespace vd {

using namespace query;

namespace {

// What the panel's text asks for, read once: the text the query takes and whether it is a sequence.
struct Typed {
    std::string_view texte;
    bool sequence = false;
};

Typed typed_of(const QueryPanel& panel) {
    Typed typed{panel.texte, false};
    switch (panel.mode) {
        case 0: {
            // One word is taken without the blanks at its ends: a truncation ("cha* "), whose "*" would
            // otherwise be a misplaced one, and a form ("maison "), which keeps the answer of the form typed
            // alone rather than count, as a sequence does, what the index leaves out. Words with blanks
            // between them are the sequence of those words.
            const std::string_view trimmed = trim_blanks(panel.texte);
            if (!contains(trimmed, " ")) typed.texte = trimmed;
            typed.sequence = contains(typed.texte, " ");
            break;
        }
        case 2: typed.sequence = contains(panel.texte, " ") || panel.texte.starts_with('$'); break;
        default: break;
    }
    return typed;
}

class Query : QueryPart {
public:
    explicit Query(QueryRun& q) : QueryPart(q) {}

    void run();

private:
    void clear();
    void options();
    void checks();
    void choose_engine();
    void resolve();
    void append_tags(const KeyEntry* entry);
    // The tags of every spelling of a lemma the index holds.
    void append_lemma_tags(const Item& lemma);
    // The tags of form `typed`; a form the index leaves out by its kind is noted.
    void append_form(std::string_view typed);
    void append_truncation(std::string_view typed);
    void start_sequence(bool mixed, const std::vector<std::string_view>& pieces);
    bool refuse_without_lemmas();
    void collect();
    void close();

    PagesEngine pages_{q_};
    RecordEngine record_{q_};
    Typed typed_;
    std::string scratch_;
};

void Query::clear() {
    r_ = QueryResults{};
    r_.tab_occ_par_texte.assign(static_cast<std::size_t>(corpus_.nb_textes) + 1, 0);
    r_.tab_occ_par_valeur.assign(static_cast<std::size_t>(corpus_.nb_valeurs_partition()) + 1, 0);
    for (auto* v : {&r_.tab_texte_occ, &r_.tab_position_occ, &r_.tab_longueur_occ}) v->assign(1, 0);
    for (auto* v : {&r_.tab_forme_occ, &r_.tab_contexte_gauche, &r_.tab_contexte_droit}) v->assign(1, {});
    r_.tab_corpus_occ.assign(1, 0);
}

void Query::options() {
    if (panel_.empan_limite) {
        r_.limite_empan_gauche = panel_.cote_empan == 0 || panel_.cote_empan == 1;
        r_.limite_empan_droite = panel_.cote_empan != 1;
        const auto n = parse_whole(panel_.longueur_empan);
        if (!n || *n < 0 || *n > 1'000'000'000) {
            // A span that is no whole number would be read as 0 and silently empty every window.
            r_.messages.emplace_back("Vous devez saisir un nombre dans le champ de longueur d'empan");
            r_.valide = false;
            r_.focus = "CFPE_long";
        } else {
            r_.empan = static_cast<std::int32_t>(*n);
        }
    }
    r_.limite_phrase = panel_.limite_phrase;
}

void Query::checks() {
    const std::string& texte = panel_.texte;
    switch (panel_.mode) {
        case 1:
            if (contains(texte, "*")) {
                r_.messages.emplace_back("Aucune troncature n'est admise dans le cas d'une saisie multiple");
                r_.requete_arretee = true;
                return;
            }
            if (contains(texte, "_")) r_.messages.emplace_back("Cette liste ne doit pas contenir de lemmes");
            break;
        case 2:
            // One message, the one that fits: a truncated word (cha*) lacks no suffix, it asks for what a
            // lemma cannot be. A category typed alone is the one-item sequence it is with a blank after it.
            if (truncates(texte)) {
                r_.messages.emplace_back("Aucune troncature n'est admise pour la saisie d'un lemme");
                r_.valide = false;
            } else if (!contains(texte, "_") && !contains(texte, " ") && !texte.starts_with('$')) {
                r_.messages.emplace_back("Vous devez saisir un lemme avec son suffixe catégoriel précédé de l'underscore"_w);
                r_.valide = false;
            }
            break;
        case 3:
            if (truncates(texte)) {
                r_.messages.emplace_back("Aucune troncature n'est admise dans le cas d'une saisie multiple");
                r_.valide = false;
            }
            break;
        default: break;
    }
    // A field of blanks and line ends holds nothing to look for.
    if (texte.find_first_not_of(" \r\n") == std::string::npos || panel_.mode < 0 || panel_.mode > 3) {
        r_.messages.emplace_back("Vous n'avez rien saisi dans le champ coché."_w);
        r_.valide = false;
    }
}

void Query::append_tags(const KeyEntry* entry) {
    if (!entry) return;
    for_each_tag(entry->balises, [&](std::string_view tag) { r_.tab_balises_item.push_back(tag); });
}

void Query::append_lemma_tags(const Item& lemma) {
    q_.each_lemma_entry(lemma, [&](const KeyEntry& entry) { append_tags(&entry); });
}

void Query::append_form(std::string_view typed) {
    const std::string forme = spell_ligatures_as_tagged(typed);
    bool found = false;
    q_.each_form_tag(forme, lowered(forme), [&](std::string_view tag) {
        r_.tab_balises_item.push_back(tag);
        found = true;
    });
    if (!found && left_out_of_index(forme)) q_.left_out.emplace_back(typed);
}

// A form with "*" at its start, its end or both: every form that ends with, begins with or holds the
// rest, with the case option as for a form (the same spelling, or the same letters folded case-blind).
void Query::append_truncation(std::string_view typed) {
    const std::string texte = spell_ligatures_as_tagged(typed);
    const bool lead = texte.starts_with('*'), trail = texte.ends_with('*');
    const std::string x = texte.substr(lead ? 1 : 0, texte.size() - (lead ? 1 : 0) - (trail ? 1 : 0));
    const std::string folded_x = lowered(x);
    const auto fits = [&](std::string_view word, std::string_view part) {
        return lead && trail ? contains(word, part) : lead ? word.ends_with(part) : word.starts_with(part);
    };
    const bool folds = t_.folds_case();
    const auto scan = [&](const BucketKey& b) {
        t_.check_forms(b);
        const auto keys = t_.formes.keys(b);
        for (std::size_t e = 0; e < keys.size(); ++e) {
            const std::string_view key = keys[e];
            const KeyEntry& entry = t_.formes.value(b, e);
            if (folds && panel_.casse) {
                // The keys are lower-cased: the spelling is that of each tag.
                for_each_tag(entry.balises, [&](std::string_view tag) {
                    if (fits(form_of(tag), x)) r_.tab_balises_item.push_back(tag);
                });
                continue;
            }
            bool keep = false;
            if (panel_.casse) {
                keep = fits(key, x);
            } else if (folds) {
                keep = fits(key, folded_x);  // a lower-cased key is already folded
            } else {
                scratch_.assign(key);
                MINUSCULISER(scratch_);
                keep = fits(scratch_, folded_x);
            }
            if (keep) append_tags(&entry);
        }
    };
    if (lead) {
        for (const auto [length, letter] : file_buckets()) scan({length, letter});
        return;
    }
    // A form that begins with the rest lies in the buckets of its first letter: that of the rest as typed
    // and lower-cased, and both buckets of an "e" that an initial "E" may become.
    std::vector<std::int32_t> letters{CASIER_MOT(x).classe_lettre, CASIER_MOT(folded_x).classe_lettre};
    const char first = folded_x.front();
    if (first == 'e' || first == "é"_w.front() || first == "ê"_w.front())
        letters.insert(letters.end(), {CASIER_MOT("e").classe_lettre, CASIER_MOT("é"_w).classe_lettre});
    // In the order above, each letter once: the order of the tags found is the order of the scans.
    std::vector<std::int32_t> seen;
    for (const std::int32_t letter : letters)
        if (std::find(seen.begin(), seen.end(), letter) == seen.end()) seen.push_back(letter);
    for (std::int32_t length = 1; length < nb_length_classes; ++length)
        for (const std::int32_t letter : seen) scan({length, letter});
}

void Query::start_sequence(bool mixed, const std::vector<std::string_view>& pieces) {
    q_.sequence = true;
    q_.mixed = mixed;
    for (const std::string_view text : pieces) {
        q_.items.push_back(make_item(text, mixed, t_));
        if (mixed) {
            r_.tab_items_requete.emplace_back(text);
            r_.tab_types_items.emplace_back(1, q_.items.back().kind);
        }
    }
    r_.nb_items = static_cast<std::int32_t>(q_.items.size());
    if (!t_.holds_lemmas() && std::any_of(q_.items.begin(), q_.items.end(), [](const Item& i) { return i.kind != 'f'; })) {
        r_.messages.emplace_back(no_lemma_message());
        r_.not_in_index = true;
        return;
    }
    if (q_.through_record) return record_.start_sequence();
    pages_.start_sequence();
}

// An index made before the texts were tagged holds no lemma: a lemma query there would find nothing
// and say that the corpus has none.
bool Query::refuse_without_lemmas() {
    if (t_.holds_lemmas()) return false;
    r_.messages.emplace_back(no_lemma_message());
    r_.not_in_index = true;
    return true;
}

namespace {

// The lines of a list typed in its field, each without the blanks at its ends, as the one-line fields
// take what they hold; lines left empty are dropped.
std::vector<std::string_view> list_lines(std::string_view texte, StringSplit& pieces) {
    DECOUPER_SANS_VIDES(texte, "\r\n", pieces);
    std::vector<std::string_view> lines;
    for (const std::string_view piece : pieces)
        if (const std::string_view line = trim_blanks(piece); !line.empty()) lines.push_back(line);
    return lines;
}

std::string list_label(const std::vector<std::string_view>& lines) {
    return (lines.empty() ? std::string() : std::string(lines.front())) + "_LISTE";
}

// The lines of a list less those whose key is that of an earlier line, which would count its occurrences
// again (Škoda, ŠKODA and škoda with the case option "non"); the message names the lines dropped.
std::vector<std::string> distinct_lines(const std::vector<std::string_view>& lines,
                                        const std::function<std::string(std::string_view)>& key_of,
                                        std::vector<std::string>& messages) {
    DistinctItems d = distinct_items(std::vector<std::string>(lines.begin(), lines.end()), key_of);
    if (!d.repris.empty()) messages.push_back(repeated_items_message(d.repris));
    return std::move(d.items);
}

}  // namespace

// The one place where the engine is chosen: the record's for a lemma, a list of lemmas, a category or a
// sequence on an index with its record, else the pages'. The record's tags are proven against the index as
// the query reads them (its items' tags, the units of its contexts and cooccurrents), before anything is
// answered from them.
void Query::choose_engine() {
    typed_ = typed_of(panel_);
    const bool lemmas_or_sequence = panel_.mode >= 2 || typed_.sequence;
    q_.through_record = q_.has_record() && lemmas_or_sequence;
    r_.counts_without_record = !q_.has_record() && lemmas_or_sequence;
}

void Query::resolve() {
    StringSplit pieces;
    switch (panel_.mode) {
        case 0: {
            const std::string_view texte = typed_.texte;
            r_.libelle_requete = texte;
            const std::size_t star = texte.find('*', 1);
            const bool misplaced = texte.size() > 2 && star != std::string::npos && star < texte.size() - 1;
            if (misplaced)
                r_.messages.emplace_back("Il ne doit pas figurer d'astérisque ailleurs qu'en début ou en fin de saisie"_w);
            if (typed_.sequence) {
                DECOUPER_SANS_VIDES(texte, " ", pieces);
                start_sequence(false, pieces.pieces());
                return;
            }
            r_.nb_items = 1;
            if (misplaced) return;
            if (texte.starts_with('*') || texte.ends_with('*')) {
                if (texte.size() > 2) append_truncation(texte);
                return;
            }
            append_form(texte);
            return;
        }
        case 1: {
            const std::vector<std::string_view> lines = list_lines(panel_.texte, pieces);
            r_.libelle_requete = list_label(lines);
            r_.liste = true;
            r_.nb_items = 1;
            const auto form_key = [this](std::string_view line) { return fold_typed_word(line, !panel_.casse); };
            for (const std::string& line : distinct_lines(lines, form_key, r_.messages)) append_form(line);
            return;
        }
        case 2: {
            const std::string& texte = panel_.texte;
            r_.libelle_requete = texte;
            if (typed_.sequence) {
                DECOUPER_SANS_VIDES(texte, " ", pieces);
                start_sequence(true, pieces.pieces());
                return;
            }
            r_.nb_items = 1;
            if (refuse_without_lemmas()) return;
            if (q_.through_record) {
                record_.start_lemmas({texte});
                return;
            }
            append_lemma_tags(lemma_item(texte, t_));
            return;
        }
        case 3: {
            const std::vector<std::string_view> lines = list_lines(panel_.texte, pieces);
            r_.libelle_requete = list_label(lines);
            r_.liste = true;
            r_.nb_items = 1;
            if (refuse_without_lemmas()) return;
            // "cœur_SM" and "coeur_SM" are one lemma: one line; so are "Maison_SF" and "maison_SF" in an index
            // made without case distinction.
            std::vector<std::string_view> lemma_lines;
            for (const std::string_view line : lines)
                if (contains(line, "_")) lemma_lines.push_back(line);
            const std::vector<std::string> lemmes =
                distinct_lines(lemma_lines, t_.folds_case() ? folded_lemma_key : lemma_key, r_.messages);
            if (q_.through_record) {
                record_.start_lemmas(lemmes);
                return;
            }
            for (const std::string& l : lemmes) append_lemma_tags(lemma_item(l, t_));
            return;
        }
        default: return;
    }
}

void Query::collect() {
    if (q_.through_record) return record_.collect();
    pages_.collect();
}

void Query::close() {
    if (r_.nb_occurrences <= max_ordered) {
        const auto n = static_cast<std::size_t>(r_.nb_occurrences);
        std::vector<std::int32_t> order(n);
        std::iota(order.begin(), order.end(), 1);
        std::stable_sort(order.begin(), order.end(),
                         [&](std::int32_t a, std::int32_t b) { return r_.tab_corpus_occ[static_cast<std::size_t>(a)] < r_.tab_corpus_occ[static_cast<std::size_t>(b)]; });
        r_.ordre_occ.assign(n + 1, 0);
        r_.rang_occ.assign(n + 1, 0);
        for (std::size_t k = 1; k <= n; ++k) {
            r_.ordre_occ[k] = order[k - 1];
            r_.rang_occ[static_cast<std::size_t>(order[k - 1])] = static_cast<std::int32_t>(k);
        }
        r_.menus_resultats = true;
    }
    r_.montrer_cooccurrents = panel_.micro_distribution;
    r_.montrer_statistiques =
        panel_.macro_distribution && (!panel_.concordance || r_.nb_occurrences > max_concordance);
}

void Query::run() {
    clear();
    options();
    checks();
    if (r_.requete_arretee) return;
    if (!r_.valide) {
        r_.montrer_parametres = true;
        close();
        return;
    }
    choose_engine();
    resolve();
    collect();
    q_.add_met_tags();
    if (r_.nb_occurrences >= 1) {
        r_.afficher_concordance = panel_.concordance && r_.nb_occurrences <= max_concordance;
        r_.histogrammes = panel_.macro_distribution;
        r_.listes_cooccurrents = panel_.micro_distribution;
    } else {
        r_.aucune_occurrence = !r_.not_in_index;
        r_.montrer_parametres = true;
    }
    close();
}

}  // namespace

QueryResults EXECUTER_REQUETE(const OpenCorpus& corpus, PageGrid& grid, const QueryPanel& panel, SequenceTest sequence_test) {
    // Every blank typed (a no-break space, a tab) is the blank the user sees: a sequence is cut and a
    // line of a list trimmed at any of them.
    QueryPanel typed = panel;
    typed.texte = plain_blanks(panel.texte);
    // An index found damaged answers nothing more: the same refusal as the first, until it is opened again.
    corpus.damage->refuse_if_named();
    QueryResults results;
    QueryRun q(corpus, grid, typed, results);
    q.sequence_test = sequence_test;
    try {
        Query(q).run();
    } catch (const Failure& failure) {
        corpus.damage->note(failure);
        throw;
    }
    // An index whose corpus has changed answers for the corpus it was made from: every answer says so
    // first, whatever it shows (a concordance, a count over its limit, no occurrence, distributions alone),
    // and the information pane again above its counts.
    if (corpus.corpus_watch && results.valide && !results.requete_arretee) {
        results.notice = corpus.corpus_watch->notice();
        if (!results.notice.empty()) results.messages.insert(results.messages.begin(), results.notice);
    }
    return results;
}

OccurrenceSpan occurrence_span(const QueryResults& r, PageGrid& grid, std::int32_t o) {
    if (o < 1 || o > r.nb_occurrences || !r.offsets_recorded) return {};
    const auto i = static_cast<std::size_t>(o);
    if (!r.offsets_deferred) return {r.tab_position_occ[i], r.tab_longueur_occ[i]};
    return span_at(grid, r.tab_corpus_occ[i], std::max(r.nb_items, 1), !r.tab_items_requete.empty());
}

}  // namespace vd
