// The query engine over a small index built in memory: the input is what the query panel holds. The
// first byte sets the options (case, concordance, macro- and micro-distribution, span limit, sentence
// limit, side of the span), the second the mode and whether the index folds case; then the span length
// up to a NUL byte (the default "15" without one) and the typed text. Each query runs on the index as
// one built before the per-position record, then on the same index with its record: both answers
// hold every check, and the record's finds all the occurrences of the other and, beyond them, only
// occurrences that hold a unit the index gives no place; a lemma typed alone counts all its units, a form
// typed alone all the units of that form, whatever letter opens it. The record's files without their
// manifest (an index made before "Indexer" wrote it) are refused as a damaged index, naming the manifest.
// A list of forms or lemmas counts each place once, whatever lines fold alike. An index once found damaged
// answers nothing more: every query over it is refused with the damage named first.

#include "exploration/index/query_engine.h"
#include "exploration/index/query_items.h"
#include "fuzz/fuzz_support.h"
#include "platform/failure.h"
#include "platform/text.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/case_rules.h"
#include "toolkit/ligatures.h"
#include "tests/exploration/index/query_fixture.h"

#include <algorithm>
#include <map>
#include <numeric>

using namespace vd;
using vd::testing::P;
using vd::testing::W;
using vd::query::lowered;

namespace {

// Four texts: sentences with forms, lemmas, categories, a compound, punctuation, an unknown and an
// ambiguous lemma, a number and a post-clitic (which the index leaves out); the last one long enough to
// run over three token pages.
std::vector<std::vector<std::string>> texts() {
    std::vector<std::vector<std::string>> t = vd::testing::three_texts();
    const std::vector<std::string> cycle = {W("le", "le_D", "ms"), W("chat", "chat_SM", "s"), W("mange", "manger_V", "3s"),
                                            W("-t-il", "il_PP", "3ms"), W("Une", "un_D", "fs"), W("souris", "souris_SF", "s"),
                                            W("en", "en_P"), W("1830", "1830_U"), P("."), W("Où"_w, "où_ADV"_w), P("?")};
    std::vector<std::string> long_text;
    for (std::size_t i = 0; i < 470; ++i) long_text.push_back(cycle[i % cycle.size()]);
    t.push_back(std::move(long_text));
    // Initials outside the French letters, in every case (Š, Ž, Ÿ have capitals outside À-Þ): forms and
    // lemmas, the lemma of each form but the small ones its own capitalised form.
    // Named first: clang 14 crashes on a temporary made from the literal inside a braced list.
    const std::string_view skoda = "Škoda"_w, skoda_caps = "ŠKODA"_w, skoda_small = "škoda"_w, a = "à"_w,
                           zizkov = "Žižkov"_w, zizkov_caps = "ŽIŽKOV"_w, orsted = "Ørsted"_w, ostersund = "Östersund"_w,
                           angel = "Ángel"_w, yvonne = "Ÿvonne"_w, yvonne_small = "ÿvonne"_w;
    std::vector<std::string> initials;
    for (const std::string_view form : {skoda, skoda_caps, skoda_small, a, zizkov, zizkov_caps, orsted, ostersund,
                                        angel, yvonne, yvonne_small})
        initials.push_back(W(form, std::string(form) + "_NP"));
    initials.push_back(P("."));
    t.push_back(std::move(initials));
    return t;
}

// The units of the texts whose form is `typed` (`casse`), or lower-cases to the same word (MINUSCULISER), the
// count a form typed alone must find when the index places it.
std::int64_t units_of_form(std::string_view typed, bool casse) {
    std::string wanted = spell_ligatures_as_tagged(typed);
    if (!casse) MINUSCULISER(wanted);
    std::int64_t units = 0;
    for (const auto& text : texts())
        for (const std::string& tag : text) {
            if (tag.starts_with("<PC ")) continue;
            std::string form(ANALYSER_BALISE(tag).forme_balise);
            if (!casse) MINUSCULISER(form);
            units += form == wanted;
        }
    return units;
}

bool is_permutation_from_1(const std::vector<std::int32_t>& order, std::int32_t n) {
    if (order.size() != static_cast<std::size_t>(n) + 1) return false;
    std::vector<std::int32_t> sorted(order.begin() + 1, order.end());
    std::sort(sorted.begin(), sorted.end());
    for (std::int32_t k = 0; k < n; ++k)
        if (sorted[static_cast<std::size_t>(k)] != k + 1) return false;
    return true;
}

// Whether `text` is one word: not empty, no typed blank (a blank, a TAB, a no-break space) and no "*".
bool no_blank_nor_star(std::string_view text) {
    return !text.empty() && std::none_of(text.begin(), text.end(), [](char c) { return is_typed_blank(c) || c == '*'; });
}

// The words of `text` cut at blanks, empty ones dropped.
std::vector<std::string> words_of(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    // Typed text is cut at every typed blank, a no-break space as well as a blank.
    for (const char c : text) {
        if (!is_typed_blank(c)) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(std::move(word));
            word.clear();
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

// The fixture index with its per-position record; without `manifest`, its files as an index made before
// the manifest holds them, which the opening refuses (`refused`: the failure's message, and its file).
struct RecordedIndex {
    RecordedIndex(bool sans_casse, bool manifest) : index(texts(), sans_casse) {
        static const fuzz::ScratchFolder with("query-engine-record"), without("query-engine-unproven");
        const std::string folder = (manifest ? with : without).path().string();
        index.corpus.record = vd::testing::fixture_record(texts(), folder, index.corpus.taille_corpus);
        if (manifest) return;
        std::filesystem::remove(std::filesystem::path(folder) / unit_record_manifest_file);
        index.corpus.record = {};
        try {
            UnitRecord::load(FileSystem{DriveTable{}}, folder, index.corpus.taille_corpus, vd::testing::fixture_identity);
        } catch (const Failure& f) {
            refused = f.what_failed();
            refused_file = f.file();
        }
    }
    vd::testing::FixtureIndex index;
    std::string refused, refused_file;
};

// Whether the unit at corpus position p (from 1) is one the index gives no place: a sign, a number, a
// post-clitic.
bool unplaced_unit(std::int64_t p) {
    static const std::vector<bool> unplaced = [] {
        std::vector<bool> v(1, false);
        for (const auto& text : texts())
            for (const std::string& tag : text)
                v.push_back(tag.starts_with("<PC ") || corpus_word_key(ANALYSER_BALISE(tag).forme_balise).classe_lettre == 0);
        return v;
    }();
    return p >= 1 && static_cast<std::size_t>(p) < unplaced.size() && unplaced[static_cast<std::size_t>(p)];
}

// Every place of a cooccurrent, walked again, is a unit of the corpus beside an occurrence found, in that
// occurrence's text, read back from its page; there are as many as the query counted.
void check_cooccurrents(const BucketTable<Cooccurrent>& table, bool lemme, const QueryResults& r,
                        const OpenCorpus& corpus, PageGrid& grid) {
    for (const BucketKey b : all_buckets())
        for (std::size_t e = 0; e < table.count(b); ++e) {
            const std::vector<CooccurrentSite> sites = cooccurrent_sites(r, corpus, grid, table.key(b, e), lemme);
            fuzz::check(table.value(b, e).nb >= 1 && static_cast<std::size_t>(table.value(b, e).nb) == sites.size(),
                        "a cooccurrent counts its places");
            for (const CooccurrentSite& site : sites) {
                fuzz::check(site.occurrence >= 1 && site.occurrence <= r.nb_occurrences, "a place beside an occurrence");
                fuzz::check(site.texte == r.tab_texte_occ[static_cast<std::size_t>(site.occurrence)] && site.k >= 1,
                            "a cooccurrent stays in the text of its occurrence");
            }
        }
}

// The checks every answer holds.
void check_results(const vd::testing::FixtureIndex& index, PageGrid& grid, const QueryPanel& panel, const QueryResults& r) {
    if (r.requete_arretee || !r.valide) {
        fuzz::check(r.nb_occurrences == 0, "a refused query finds nothing");
        // The command stops on it and keeps the answer before: the message alone tells the user why.
        fuzz::check(!r.requete_arretee || !r.messages.empty(), "a stopped query says why");
        return;
    }
    const auto n = static_cast<std::size_t>(r.nb_occurrences);
    fuzz::check(r.tab_texte_occ.size() == n + 1, "one text an occurrence");
    // Offsets, lengths and forms are kept up to max_ordered occurrences found; contexts only for a
    // concordance, up to max_concordance. Where they are not kept, only slot 0 is there.
    for (const auto* v : {&r.tab_position_occ, &r.tab_longueur_occ})
        fuzz::check(v->size() == (r.offsets_recorded ? n + 1 : 1), "an offset and a length an occurrence where they are kept");
    fuzz::check(r.tab_forme_occ.size() == (r.offsets_recorded ? n + 1 : 1), "a form an occurrence where offsets are kept");
    for (const auto* v : {&r.tab_contexte_gauche, &r.tab_contexte_droit})
        fuzz::check(v->size() == (r.contexts_recorded ? n + 1 : 1), "contexts an occurrence where they are kept");
    fuzz::check(!r.offsets_recorded || r.nb_occurrences <= max_ordered, "offsets kept within their limit");
    fuzz::check(!r.contexts_recorded || (panel.concordance && r.nb_occurrences <= max_concordance),
                "contexts kept for a concordance within its limit");
    fuzz::check(r.afficher_concordance == (panel.concordance && n >= 1 && r.nb_occurrences <= max_concordance),
                "a concordance shown when found occurrences fit it");
    fuzz::check(r.afficher_concordance == (r.contexts_recorded && n >= 1), "a concordance shown has its contexts");
    fuzz::check(r.ordre_occ.empty() == (r.nb_occurrences > max_ordered), "a display order within its limit");
    std::string too_many("Votre requête recense "_w);
    too_many += std::to_string(r.nb_occurrences);
    too_many += " occurrences. C'est trop pour afficher une concordance.";
    fuzz::check((panel.concordance && r.nb_occurrences > max_concordance) ==
                    (std::find(r.messages.begin(), r.messages.end(), too_many) != r.messages.end()),
                "too many for a concordance is said, with the count found");
    // A single item too large for a display order, asked without cooccurrents, may keep no positions: no
    // view reads them.
    const bool positions = r.tab_corpus_occ.size() == n + 1;
    fuzz::check(positions || (r.tab_corpus_occ.size() == 1 && !r.offsets_recorded && !panel.micro_distribution),
                "one corpus position an occurrence, unless no view reads them");
    fuzz::check(r.nb_occurrences <= r.nb_occurrences_prevu, "no more occurrences than the index counts");
    fuzz::check(std::accumulate(r.tab_occ_par_texte.begin(), r.tab_occ_par_texte.end(), std::int64_t{0}) == r.nb_occurrences,
                "every occurrence lies in a text");
    fuzz::check(!r.not_in_index || n == 0, "what the index lacks is said only when nothing is found");
    fuzz::check(r.aucune_occurrence == (n == 0 && !r.not_in_index), "no occurrence is said when there is none");
    fuzz::check(!r.not_in_index || !r.messages.empty(), "what the index lacks is said by a message");

    for (std::size_t i = 1; i <= n && positions; ++i) {
        const std::int64_t p = r.tab_corpus_occ[i];
        fuzz::check(p >= 1 && p <= index.corpus.taille_corpus, "an occurrence lies in the corpus");
        fuzz::check(r.tab_texte_occ[i] == text_of_position(index.corpus.tab_fins_textes, p), "the text of its position");
        if (r.contexts_recorded) {
            fuzz::check(r.tab_contexte_gauche[i].size() == 60, "a left context of 60 characters");
            fuzz::check(r.tab_contexte_droit[i].size() == 77, "a right context of 77 characters");
        }
        // No occurrence spans the end of one text and the start of the next.
        const std::int64_t last = p + std::max(r.nb_items, 1) - 1;
        fuzz::check(last <= index.corpus.taille_corpus &&
                        text_of_position(index.corpus.tab_fins_textes, last) == r.tab_texte_occ[i],
                    "no occurrence crosses a text boundary");
        const std::string typed = spell_ligatures_as_tagged(panel.texte);
        const bool plain_form = panel.mode == 0 && panel.casse && no_blank_nor_star(typed);
        if (plain_form && r.offsets_recorded) fuzz::check(r.tab_forme_occ[i] == typed, "a form asked with case is found as typed");
        if (r.offsets_recorded) {
            // Recorded or read from its page when deferred: the place of the occurrence in its text.
            const OccurrenceSpan span = occurrence_span(r, grid, static_cast<std::int32_t>(i));
            fuzz::check(span.k >= 1 && span.longueur >= 0, "an occurrence kept has its offset");
        }
        // A sequence of forms matches its words one unit after another, as typed with "oui", lower-cased
        // alike with "non", whatever the index folds: the right context opens with its units' forms.
        if (panel.mode == 0 && r.nb_items > 1 && r.contexts_recorded) {
            const std::vector<std::string> words = words_of(typed), units = words_of(r.tab_contexte_droit[i]);
            for (std::size_t k = 0; k < words.size() && k + 1 < units.size(); ++k)
                fuzz::check(panel.casse ? units[k] == words[k] : lowered(units[k]) == lowered(words[k]),
                            "a sequence of forms found word for word");
        }
    }
    // A list counts each place once: a line typed twice, or two lines that fold alike under the case
    // option (Škoda and škoda with "non"), are one item.
    if ((panel.mode == 1 || panel.mode == 3) && positions) {
        auto places = r.tab_corpus_occ;
        std::sort(places.begin() + 1, places.end());
        fuzz::check(std::adjacent_find(places.begin() + 1, places.end()) == places.end(), "a list counts each place once");
    }
    if (!r.ordre_occ.empty()) {
        fuzz::check(is_permutation_from_1(r.ordre_occ, r.nb_occurrences), "the display order takes every occurrence once");
        for (std::size_t k = 2; k <= n; ++k)
            fuzz::check(r.tab_corpus_occ[static_cast<std::size_t>(r.ordre_occ[k - 1])] <=
                            r.tab_corpus_occ[static_cast<std::size_t>(r.ordre_occ[k])],
                        "occurrences shown in corpus order");
        for (std::size_t k = 1; k <= n; ++k)
            fuzz::check(r.rang_occ[static_cast<std::size_t>(r.ordre_occ[k])] == static_cast<std::int32_t>(k), "ranks invert the order");
    }
    check_cooccurrents(r.cooc_formes, false, r, index.corpus, grid);
    check_cooccurrents(r.cooc_lemmes, true, r, index.corpus, grid);
}

}  // namespace

VD_FUZZ_ENTRY(query_engine) {
    static const vd::testing::FixtureIndex cased(texts(), false);
    static const vd::testing::FixtureIndex folded(texts(), true);
    static const RecordedIndex cased_record(false, true), folded_record(true, true);
    static const RecordedIndex cased_unproven(false, false), folded_unproven(true, false);
    std::string_view input = fuzz::bytes_of(data, size);
    const unsigned options = fuzz::take_byte(input);
    const unsigned mode = fuzz::take_byte(input);

    QueryPanel panel;
    panel.casse = options & 1;
    panel.concordance = options & 2;
    panel.macro_distribution = options & 4;
    panel.micro_distribution = options & 8;
    panel.empan_limite = options & 16;
    panel.limite_phrase = options & 32;
    panel.cote_empan = static_cast<std::int32_t>(options >> 6) % 3;
    panel.mode = static_cast<std::int32_t>(mode % 5) - 1;
    if (const std::size_t nul = input.find('\0'); nul != std::string_view::npos) {
        panel.longueur_empan.assign(input.substr(0, nul));
        input.remove_prefix(nul + 1);
    }
    panel.texte.assign(input);
    const vd::testing::FixtureIndex& index = (mode & 8) ? folded : cased;

    PageGrid grid = index.grid();
    const QueryResults r = EXECUTER_REQUETE(index.corpus, grid, panel);
    check_results(index, grid, panel, r);
    const RecordedIndex& recorded = (mode & 8) ? folded_record : cased_record;
    PageGrid recorded_grid = recorded.index.grid();
    const QueryResults w = EXECUTER_REQUETE(recorded.index.corpus, recorded_grid, panel);
    check_results(recorded.index, recorded_grid, panel, w);

    fuzz::check(w.valide == r.valide && w.requete_arretee == r.requete_arretee, "the record refuses what the index refuses");
    // A form typed alone finds every unit of that form, whatever its initial letter (Škoda, Ørsted, ÿ),
    // in both kinds of index; only a form that opens with no letter is left out, and said so. Blanks of
    // any kind (a no-break space as well) at the ends of one word are no part of it ("-t-il " is
    // "-t-il"); words with blanks between them are a sequence, left to the checks above.
    const std::string_view word = trim_typed_blanks(panel.texte);
    if (r.valide && panel.mode == 0 && no_blank_nor_star(word)) {
        const bool left_out = corpus_word_key(spell_ligatures_as_tagged(word)).classe_lettre == 0;
        fuzz::check(r.nb_occurrences == (left_out ? 0 : units_of_form(word, panel.casse)),
                    "a form typed alone finds every unit the index places");
        fuzz::check(w.nb_occurrences == r.nb_occurrences, "a form typed alone is looked up in the index, record or not");
    }
    // A record that no manifest proves is not read: the index is refused as damaged, naming the manifest.
    const RecordedIndex& unproven = (mode & 8) ? folded_unproven : cased_unproven;
    fuzz::check(unproven.refused == damaged_index_message() && unproven.refused_file.ends_with(std::string(unit_record_manifest_file)),
                "a record without its manifest is refused as a damaged index, naming the manifest");
    // Compared place by place where the record's answer keeps its positions.
    std::map<std::int32_t, std::int32_t> found_without;
    if (w.tab_corpus_occ.size() == static_cast<std::size_t>(w.nb_occurrences) + 1)
        for (std::size_t i = 1; i < r.tab_corpus_occ.size(); ++i) ++found_without[r.tab_corpus_occ[i]];
    for (std::size_t i = 1; i < w.tab_corpus_occ.size(); ++i) {
        const std::int32_t p = w.tab_corpus_occ[i];
        if (const auto at = found_without.find(p); at != found_without.end() && at->second > 0) {
            --at->second;
            continue;
        }
        bool holds_unplaced = false;
        for (std::int64_t q = p; q < p + std::max(w.nb_items, 1); ++q) holds_unplaced = holds_unplaced || unplaced_unit(q);
        fuzz::check(holds_unplaced, "the record finds beyond the index only units the index does not place");
    }
    for (const auto& [p, left] : found_without) fuzz::check(left == 0, "the record finds every occurrence the index finds");
    // The same index once a damage has been named in it.
    static const OpenCorpus closed = [&] {
        OpenCorpus c = index.corpus;
        c.damage = std::make_shared<IndexDamage>();
        c.damage->note(Failure(std::string(damaged_index_message()), "INDEX/LEXINDEX/A.txt"));
        return c;
    }();
    PageGrid closed_grid = index.grid();
    try {
        EXECUTER_REQUETE(closed, closed_grid, panel);
        fuzz::check(false, "an index found damaged answers nothing more");
    } catch (const Failure& f) {
        fuzz::check(f.what_failed() == damaged_index_message() && f.file() == "INDEX/LEXINDEX/A.txt",
                    "an index found damaged refuses every query with the damage named");
    }
    // A lemma typed alone: every unit of that lemma, numbers and post-clitics included.
    if (w.valide && panel.mode == 2 && no_blank_nor_star(panel.texte) && panel.texte.find('$') == std::string::npos) {
        std::int32_t units = 0;
        for (const auto& text : texts())
            for (const std::string& tag : text) units += ANALYSER_BALISE(tag).lemme_balise == panel.texte;
        fuzz::check(w.nb_occurrences == units, "a lemma counts every unit of that lemma");
    }
    return 0;
}


