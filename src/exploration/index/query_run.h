#pragma once
// The query in hand, as the two engines that answer it share it: what the panel asks, the results as
// they are made, and the steps both take (the tags an item stands for in the index, an occurrence
// added, the walk around it and its cooccurrents). The pages' engine (query_pages.h) finds the
// occurrences from the index's places and the token pages; the record's engine (query_record.h) from the
// per-position record. Not for use outside the query engine's own files
// (query_engine.cpp, query_items.*, query_pages.*, query_record*, query_run.*, query_walk.*).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exploration/index/open_corpus.h"
#include "exploration/index/page_grid.h"
#include "exploration/index/query_engine.h"
#include "exploration/index/query_items.h"
#include "exploration/index/query_walk.h"
#include "toolkit/bucket_keys.h"

namespace vd::query {

class QueryRun {
public:
    QueryRun(const OpenCorpus& corpus, PageGrid& grid, const QueryPanel& panel, QueryResults& results)
        : corpus(corpus), tables(corpus.tables), grid(grid), panel(panel), results(results) {}

    const OpenCorpus& corpus;
    const ExplorationTables& tables;
    PageGrid& grid;
    const QueryPanel& panel;
    QueryResults& results;

    bool sequence = false;
    bool mixed = false;  // a sequence of lemmas, categories and forms (the lemma field)
    bool reads_pages = false;
    // Whether the corpus position of each occurrence is kept (the record's settle_limits).
    bool positions_kept = true;
    std::vector<Item> items;  // a sequence's items
    std::vector<std::string> left_out;  // forms asked for that the index leaves out by their kind
    TextFinder text_of{corpus.tab_fins_textes};

    // Whether the index has its per-position record: every unit of a lemma, category or sequence then
    // counts, frequent forms and numbers included, and the walks read their units from it.
    bool has_record() const { return corpus.record.present(); }
    // Whether the record's engine answers the query rather than the pages': chosen once, before the
    // query is resolved (a lemma, a list of lemmas, a category or a sequence, on an index with its record).
    bool through_record = false;
    SequenceTest sequence_test = SequenceTest::cheaper;  // how the record's engine tests a sequence's items
    // Proves the record's tags `numbers`, each once per opened index and before anything is answered from
    // them, against the index (record_tag_fits): a record made for another index, or a tag renamed, is
    // refused as damaged, naming its tag file. Nothing to prove without a record.
    void prove_tags(std::span<const std::uint32_t> numbers) const;

    // Calls each(tag) for every tag of a form the typed form `typed` (lower-cased for case-blind search
    // `folded`) stands for under the case option: the same spelling with "oui"; with "non", every
    // spelling that folds to the same word (Paris, paris, PARIS; Škoda, škoda), whatever the index folds.
    template <class Each>
    void each_form_tag(std::string_view typed, std::string_view folded, Each each) const;
    // Calls each(tag) for every tag of the index that category item `item` stands for, in index order.
    template <class Each>
    void each_category_tag(const Item& item, Each each) const;
    // Calls each(tag, entry) for every tag of the index that `item` stands for.
    template <class Each>
    void each_item_tag(const Item& item, Each each) const;
    // Calls each(entry) for the index entry of every spelling of lemma item `item` the index holds.
    template <class Each>
    void each_lemma_entry(const Item& item, Each each) const {
        for (const std::string& lemme : item.lemmes)
            if (const KeyEntry* entry = find_lemma(tables, lemme)) each(*entry);
    }

    // Adds an occurrence whose first unit is at `first`, in text `texte`.
    void add_occurrence(std::int64_t first, std::int32_t texte, std::string_view forme_balise, std::int32_t longueur,
                        std::int32_t k);
    // Adds the occurrences that are the places of tag `tag` (their codes `codes`) and no more, no page
    // being read for them: decoded, checked and appended in one pass, a category query adding a hundred
    // thousand.
    void add_coded_occurrences(std::string_view codes, std::string_view forme, std::string_view tag);
    // `more` occurrences in text `texte` and in the partition value of that text.
    void count_in_text(std::int32_t texte, std::int32_t more = 1);
    // Drops the contexts (the offsets and forms) kept so far once the occurrences found pass
    // max_concordance (max_ordered): a sequence knows its count only as it finds its occurrences.
    void drop_past_limits();
    // The message of a concordance asked for when the occurrences found pass its limit.
    void say_if_too_many();
    // The pages that the occurrences of the tags whose LEXINDEX entries are `entries` bring into play, read
    // all at once before the occurrences are looked at: the page of each place, or for a sequence (not
    // `single`) the pages of its units, the rarest item at its place among them.
    void read_pages_of(const std::vector<const TagEntry*>& entries, bool single);
    // The LEXINDEX bucket file of `tag`, which a failure names.
    std::string lexindex_file(std::string_view tag) const;

    // Walks around the occurrence whose first unit is at p: its contexts and its cooccurrents.
    void walk(std::int64_t p, std::int32_t texte);
    // Adds the units met by record tag to the cooccurrent tables, their entries made in the order their
    // tags were first met, as the walk would have made them.
    void add_met_tags();

private:
    // The entries of a unit in cooc_formes and cooc_lemmes (none: the unit has no such entry).
    struct CoocEntries {
        static constexpr std::size_t none = static_cast<std::size_t>(-1);
        BucketKey forme_bucket, lemme_bucket;
        std::size_t forme = none, lemme = none;
    };
    CoocEntries cooc_entries(const WalkUnit& u);
    void add_cooccurrent(const WalkUnit& u);

    // The units the walk met through the record, by tag number, and the tags in the order first met: a
    // frequent category meets tens of millions of units, counted here and put in the tables once a tag.
    std::vector<std::int32_t> met_by_tag_;
    std::vector<std::uint32_t> met_order_;
    WalkUnits units_{corpus, grid};
};

// What a part of the query (an engine, the resolution) reads and fills: the query in hand, and for short
// its corpus, tables, grid, panel and results.
class QueryPart {
protected:
    explicit QueryPart(QueryRun& q)
        : q_(q), corpus_(q.corpus), t_(q.tables), grid_(q.grid), panel_(q.panel), r_(q.results) {}

    QueryRun& q_;
    const OpenCorpus& corpus_;
    const ExplorationTables& t_;
    PageGrid& grid_;
    const QueryPanel& panel_;
    QueryResults& r_;
};

template <class Each>
void QueryRun::each_form_tag(std::string_view typed, std::string_view folded, Each each) const {
    if (typed.empty()) return;
    const auto all = [&](const KeyEntry& e) { for_each_tag(e.balises, each); };
    const auto scan = [&](const BucketKey& b) {
        tables.check_forms(b);
        const auto keys = tables.formes.keys(b);
        for (std::size_t e = 0; e < keys.size(); ++e)
            if (lowers_to(keys[e], folded)) all(tables.formes.value(b, e));
    };
    if (tables.folds_case()) {
        // One key holds every spelling that MINUSCULISER lower-cases alike.
        if (panel.casse) {
            const KeyEntry* entry = tables.find_form(lowered(typed));
            if (!entry) return;
            for_each_tag(entry->balises, [&](std::string_view tag) {
                if (form_of(tag) == typed) each(tag);
            });
            return;
        }
        if (const KeyEntry* entry = tables.find_form(folded)) all(*entry);
        return;
    }
    if (panel.casse) {
        if (const KeyEntry* entry = tables.find_form(typed)) all(*entry);
        return;
    }
    // An index that tells case apart files each spelling under its own key, in the bucket of its first
    // letter, which is the bucket of the word lower-cased, but for an initial "E" lower-cased to "é" or
    // "ê" (Etat, état), filed under "e".
    const SpellingBuckets buckets = spelling_buckets(folded);
    scan(buckets.own);
    if (buckets.initial_e) scan(*buckets.initial_e);
}

template <class Each>
void QueryRun::each_category_tag(const Item& item, Each each) const {
    if (item.categorie.empty() && item.flexion.empty()) return;
    if (!item.categorie.empty()) {
        // The key of a whole category lists every tag of that category (and of the longer ones it
        // begins): those the item test accepts are its tags, whatever inflection keys were filed.
        if (const KeyEntry* entry = find_category(tables, item.categorie))
            for_each_tag(entry->balises, [&](std::string_view tag) {
                if (item_matches(item, tag, panel.casse)) each(tag);
            });
        return;
    }
    // An inflection alone ($p, $fp) may stand anywhere in a code: every tag is tested.
    for (const BucketKey b : all_buckets()) {
        const auto tags = tables.lexindex.keys(b);
        for (std::size_t e = 0; e < tags.size(); ++e)
            if (item_matches(item, tags[e], panel.casse)) each(std::string_view(tags[e]));
    }
}

template <class Each>
void QueryRun::each_item_tag(const Item& item, Each each) const {
    switch (item.kind) {
        case 'f':
            each_form_tag(item.text, item.folded, [&](std::string_view tag) { each(tag, find_tag(tables, tag)); });
            return;
        case 'l':
            each_lemma_entry(item, [&](const KeyEntry& entry) {
                for_each_tag(entry.balises, [&](std::string_view tag) { each(tag, find_tag(tables, tag)); });
            });
            return;
        default:
            each_category_tag(item, [&](std::string_view tag) { each(tag, find_tag(tables, tag)); });
    }
}

}  // namespace vd::query
