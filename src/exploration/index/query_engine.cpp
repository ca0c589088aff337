#include "exploration/index/query_engine.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <unordered_map>

#include "exploration/index/position_code.h"
#include "exploration/index/query_walk.h"
#include "platform/failure.h"
#include "platform/large_memory.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/case_rules.h"
#include "toolkit/ligatures.h"
#include "toolkit/string_split.h"
#include "toolkit/token_tags.h"

namespace vd {

using namespace query;

namespace {

// Whether the index holds every place of the tag whose entry is `e` and whose count is `frequence`.
bool placed_whole(const TagEntry* e, std::int64_t frequence) {
    return e && static_cast<std::int64_t>(e->positions.size() / 3) == frequence;
}

// Before tag numbers[i] is read, in a loop over tens of thousands of tags in an order of their own (a
// category's listed order: an inflection alone lists them bucket by bucket, all over the table): the
// entry of a tag sixteen ahead and the bytes of one eight ahead, whose entry has come in meanwhile, are
// brought toward the caches. Halves the count box and the start tags of "$s".
void prefetch_listed(const RecordTable& tags, const std::vector<std::uint32_t>& numbers, std::size_t i) {
    if (i + 16 < numbers.size()) tags.prefetch_entry(numbers[i + 16]);
    if (i + 8 < numbers.size()) tags.prefetch_tag(numbers[i + 8]);
}

// The tags of the record that a category item stands for, settled once per index: in number order, and
// in the order the category's index entry lists them (then the others in number order), the order its
// counts are listed in.
struct RecordCategory {
    std::vector<std::uint32_t> numbers, listed_order;
    std::int64_t frequence = 0;
};

// Whether the index holds all the places of a category's tags, with their LEXINDEX entries then (parallel
// to its listed_order): settled once per index, apart from its tags, and only where it decides something,
// for it costs ten thousand look-ups for a frequent category.
struct CategoryPlacement {
    std::vector<const TagEntry*> entries;  // empty unless placed
    bool placed = false;
};

// The record tags that a form or lemma item matches, in number order: all of them, and those whose places
// the index does not hold all (frequent forms, numbers, post-clitics, signs, the tags the index spells
// otherwise), which complete what the index lists for the item. Only the tags an item matches are looked
// up in the index, not the hundred thousand of the record.
struct ItemTags {
    std::vector<std::uint32_t> matching, unplaced;
};

// What queries through the per-position record settle once per opened index: the record tags of each
// form or lemma asked for (ItemTags), and the tags of each category asked for. Kept with the record (its
// companion) and shared by every query on it, on any thread; a record loaded again, as a new index or a
// new opening loads it, starts without it.
class RecordSettled {
public:
    explicit RecordSettled(const ExplorationTables& tables) : tables_(&tables) {}
    // The tables it was settled from: a copy of the open corpus holds others.
    const ExplorationTables* tables() const { return tables_; }

    // The record tags that the form or lemma item keyed `key` matches, made by make() the first time it
    // is asked for.
    template <class Make>
    std::shared_ptr<const ItemTags> item_tags(const std::string& key, Make make) {
        return settle(item_tags_, key, make);
    }

    // The tags of the category item keyed `key`, made by make() the first time it is asked for.
    template <class Make>
    std::shared_ptr<const RecordCategory> category(const std::string& key, Make make) {
        return settle(categories_, key, make);
    }
    // The placement of the category item keyed `key`, made by make() the first time it is asked for.
    template <class Make>
    std::shared_ptr<const CategoryPlacement> placement(const std::string& key, Make make) {
        return settle(placements_, key, make);
    }

    // What the sets of positions of sequence items have cost beyond the look-ups of their neighbours'
    // numbers, which a check of the numbers would have allowed (in estimated nanoseconds).
    std::int64_t sets_overpaid() const { return sets_overpaid_.load(std::memory_order_relaxed); }
    void overpay_sets(std::int64_t more) { sets_overpaid_.fetch_add(more, std::memory_order_relaxed); }

private:
    template <class T>
    using Settled = std::unordered_map<std::string, std::shared_ptr<const T>, TextHash, std::equal_to<>>;

    template <class T, class Make>
    std::shared_ptr<const T> settle(Settled<T>& settled, const std::string& key, Make make) {
        {
            const std::lock_guard hold(lock_);
            if (const auto at = settled.find(key); at != settled.end()) return at->second;
        }
        auto made = std::make_shared<const T>(make());
        const std::lock_guard hold(lock_);
        return settled.try_emplace(key, std::move(made)).first->second;
    }

    const ExplorationTables* tables_;
    std::mutex lock_;
    std::atomic<std::int64_t> sets_overpaid_{0};
    Settled<ItemTags> item_tags_;
    Settled<RecordCategory> categories_;
    Settled<CategoryPlacement> placements_;
};

// A set of record tag numbers, a bit each: the hundred thousand tags of a large corpus in 13 KB, which a
// pass over ten million positions tests from the nearest cache. A number past the tags is in no set.
// Serves as well for a set of corpus positions (a sequence item's places).
class TagBits {
public:
    TagBits() = default;
    explicit TagBits(std::size_t count) : words_((count + 63) / 64), count_(count) {}
    void insert(std::uint32_t n) { words_[n >> 6] |= std::uint64_t{1} << (n & 63); }
    bool contains(std::uint32_t n) const { return n < count_ && ((words_[n >> 6] >> (n & 63)) & 1) != 0; }

private:
    std::vector<std::uint64_t> words_;
    std::size_t count_ = 0;
};

// `numbers` (record tag numbers, in number order) in the order listed_tags(take) gives their tags, each
// once, then the others in number order: a count box lists first what the index lists. `expected`: the
// places in `numbers` in the order the tags are expected to be listed; none, number order.
template <class Listed>
std::vector<std::uint32_t> listed_order(const UnitRecord& record, const std::vector<std::uint32_t>& numbers,
                                        Listed listed_tags, const std::vector<std::uint32_t>& expected = {}) {
    const RecordTable tags = record.table();
    // "Indexer" numbers the tags in the order the index lists them: the next tag listed is then most
    // often the one expected after the last found, and only the others are looked up, in a table made at
    // the first of them.
    std::optional<RecordTagIndex> matcher;
    const auto expected_at = [&](std::size_t k) -> std::size_t { return expected.empty() ? k : expected[k]; };
    std::vector<std::uint32_t> rank(expected.size());  // of each place of `numbers` in `expected`
    for (std::size_t k = 0; k < expected.size(); ++k) rank[expected[k]] = static_cast<std::uint32_t>(k);
    std::size_t after = 0;  // in the expected order, after the last tag found
    std::vector<std::uint32_t> order;
    order.reserve(numbers.size());
    std::vector<std::uint8_t> listed(numbers.size());
    listed_tags([&](std::string_view tag) {
        std::optional<std::size_t> i;
        if (after < numbers.size() && tags[numbers[expected_at(after)]].balise == tag) {
            i = expected_at(after);
        } else {
            if (!matcher) matcher.emplace(tags, numbers);
            i = matcher->place(tag);
        }
        if (!i || listed[*i]) return;
        listed[*i] = 1;
        order.push_back(numbers[*i]);
        after = (expected.empty() ? *i : rank[*i]) + 1;
    });
    for (std::size_t i = 0; i < numbers.size(); ++i)
        if (!listed[i]) order.push_back(numbers[i]);
    return order;
}

class Query {
public:
    Query(const OpenCorpus& corpus, PageGrid& grid, const QueryPanel& panel, QueryResults& r)
        : corpus_(corpus), t_(corpus.tables), grid_(grid), panel_(panel), r_(r) {}

    void run();

private:
    void clear();
    void options();
    void checks();
    void resolve();
    void append_tags(const KeyEntry* entry);
    // Calls each(tag) for every tag of a form the typed form `typed` (lower-cased `folded`) stands for
    // under the case option: the same spelling with "oui"; with "non", every spelling that lower-cases
    // to the same word (Paris, paris, PARIS), whatever the index folds.
    template <class Each>
    void each_form_tag(std::string_view typed, std::string_view folded, Each each) const;
    // The tags of form `typed`; a form the index leaves out by its kind is noted.
    void append_form(std::string_view typed);
    void append_truncation(std::string_view typed);
    // The entry of the lemma `lemme` typed, or of the same with its ligatures spelt out, which `lemme`
    // then becomes: the tagged texts hold the dictionary's lemmas, some written with "œ" (œil_SM,
    // cœur_SM), some without (soeur_SF).
    const KeyEntry* typed_lemma(std::string& lemme) const;
    // Calls each(tag, entry) for every tag of the index that `item` stands for.
    template <class Each>
    void each_item_tag(const Item& item, Each each) const;
    void start_sequence(bool mixed, const std::vector<std::string_view>& pieces);
    void collect();

    // Through the per-position record: every unit counts, frequent forms and numbers included.
    bool by_record() const { return corpus_.record.present(); }
    // What the record path settles once per index (see RecordSettled).
    RecordSettled& settled();
    // Calls each(tag) for every tag of the index that category item `item` stands for, in index order.
    template <class Each>
    void each_category_tag(const Item& item, Each each) const;
    // The places in `numbers` (record tag numbers, in number order) by the bucket of each tag's form in
    // the index, then by number.
    std::vector<std::uint32_t> in_bucket_order(const std::vector<std::uint32_t>& numbers) const;
    // `numbers` (in number order) in the order the walk of every bucket of the index lists their tags,
    // then those the index does not hold, in number order, for a record that keeps places.
    std::vector<std::uint32_t> walked_order(const std::vector<std::uint32_t>& numbers) const;
    // Whether the index holds every place of each of the record tags `numbers` (and there are some).
    bool record_placed(const std::vector<std::uint32_t>& numbers) const;
    // The record's tags that `item` matches, in number order; their total count in `frequence`. A
    // category's are settled once per index; a form's or a lemma's are those the index lists for it and
    // those of the tags the index does not place that match it.
    std::vector<std::uint32_t> record_numbers(const Item& item, std::int64_t& frequence);
    // The tags of category item `item`, settled once per index.
    std::shared_ptr<const RecordCategory> record_category(const Item& item);
    // Whether the index places every tag of category item `item`, settled once per index.
    std::shared_ptr<const CategoryPlacement> category_placement(const Item& item);
    // Whether a start of `places` places may be read from the index's places (where it holds them all)
    // rather than from the record: only when they are few beside the corpus.
    bool few_places(std::int64_t places) const;
    // The start tags of a lemma or list of lemmas (`lemmes`, as typed_lemma spells them): for each, the
    // tags the lemma index lists, then the record's other tags of that lemma (numbers), in number order.
    void start_lemmas(const std::vector<std::string>& lemmes);
    void start_sequence_by_record();
    // Appends record tag `number` (its LEXINDEX entry `entry` when known) to the start tags, and its tag
    // to tab_balises_item.
    void add_start(std::uint32_t number, const TagEntry* entry = nullptr);
    // The start tags of `numbers` (in number order): first those of the tags listed_tags(take) hands to
    // take, in that order (the index's order), then the others in number order (numbers, post-clitics).
    template <class Listed>
    void add_starts(const std::vector<std::uint32_t>& numbers, Listed listed_tags);
    // The occurrences through the record, from the places of the start tags when the index holds them
    // all and that is cheaper, else by one pass over the record.
    void collect_by_record();
    // collect_by_record for a single item whose start tags the index places all.
    void collect_placed();
    // collect_by_record for a single item some of whose `total` places the index does not hold, when
    // no page is to be read.
    void collect_single(std::int64_t total);
    // Its pass over a record without places: the places of each start tag put in the slots of its first
    // listing (first: first_listings(); begin_of: each listing's first slot), their texts counted in
    // in_text.
    void scan_single(const std::vector<std::uint32_t>& first, const std::vector<std::uint32_t>& begin_of,
                     std::vector<std::int32_t>& in_text);
    // Its end, once the slots of each tag's first listing are filled.
    void finish_single(std::int64_t total, const std::vector<std::uint32_t>& first, const std::vector<std::uint32_t>& begin_of,
                       const std::vector<std::int32_t>& in_text);
    // For each start listing, the first listing of the same tag: itself but where a list names a lemma
    // twice. Found with a bit a record tag, the repeated ones by a sort: no slot a tag of the record.
    std::vector<std::uint32_t> first_listings() const;
    // The message of a concordance asked for when the occurrences found pass its limit.
    void say_if_too_many();
    // The limits of a record query whose `total` occurrences are known before any is recorded: offsets
    // up to max_ordered, contexts for a concordance up to max_concordance, pages read only for the
    // contexts and the micro-distribution; room made for the occurrences.
    // `every_position`: the corpus position of every occurrence is kept, not only within the display
    // order's limit (offsets_recorded). Past it no view reads the positions of a single item asked without
    // cooccurrents, and a frequent category's would be megabytes of fresh memory.
    void settle_limits(std::int64_t total, bool every_position = true);
    // For each item of a sequence that starts from item `start` (frequences: each item's count), whether
    // it is tested by a set of positions rather than by its tag numbers: whichever costs less.
    std::vector<std::uint8_t> tested_by_position(std::size_t start, const std::vector<std::int64_t>& frequences);
    // Whether the sequence whose start unit is at p, a unit of a start tag, is there; `run`: the numbers
    // of positions run_first, run_first + 1 ... when a scan has them at hand.
    bool record_sequence_at(std::int64_t p, std::int64_t run_first = 0, std::span<const std::uint32_t> run = {}) const;
    void record(std::int64_t first, std::int32_t texte, std::string_view forme_balise,
                std::int32_t longueur, std::int32_t k);
    bool sequence_at(std::int64_t p, std::int32_t& longueur);
    void read_pages_of(const std::vector<const TagEntry*>& entries, bool single);
    void record_places(std::string_view codes, std::string_view forme, std::string_view tag);
    // `more` occurrences in text `texte` and in the partition value of that text.
    void count_in_text(std::int32_t texte, std::int32_t more = 1);
    // Drops the contexts (the offsets and forms) recorded so far once the occurrences found pass
    // max_concordance (max_ordered): a sequence knows its count only as it finds its occurrences.
    void drop_past_limits();
    bool refuse_without_lemmas();
    std::string lexindex_file(std::string_view tag) const;
    void walk(std::int64_t p, std::int32_t texte);
    // The entries of a unit in cooc_formes and cooc_lemmes (none: the unit has no such entry).
    struct CoocEntries {
        static constexpr std::size_t none = static_cast<std::size_t>(-1);
        BucketKey forme_bucket, lemme_bucket;
        std::size_t forme = none, lemme = none;
    };
    CoocEntries cooc_entries(const WalkUnit& u);
    void add_cooccurrent(const WalkUnit& u);
    // Adds the units met by record tag (add_cooccurrent) to the cooccurrent tables, their entries made in
    // the order their tags were first met, as the walk would have made them.
    void add_met_tags();
    void close();

    const OpenCorpus& corpus_;
    const ExplorationTables& t_;
    PageGrid& grid_;
    const QueryPanel& panel_;
    QueryResults& r_;
    bool sequence_ = false;
    bool mixed_ = false;
    bool reads_pages_ = false;
    // Whether the corpus position of each occurrence is kept (settle_limits).
    bool positions_kept_ = true;
    std::vector<Item> items_;
    std::vector<const TagEntry*> start_entries_;  // a sequence: the entries of the tags it starts from
    std::vector<std::string> left_out_;  // forms asked for that the index leaves out by their kind
    // The record path: the flags of each unit's tags (a sequence), the start tags by record number in the
    // order their counts are listed (a list may name a lemma twice), and whether the query takes it.
    std::vector<TagBits> unit_sets_;
    std::vector<std::uint8_t> by_position_;  // by item: unit_sets_ flags positions (from the places), else tag numbers
    std::vector<std::uint32_t> start_numbers_;
    bool record_query_ = false;
    std::shared_ptr<RecordSettled> settled_;
    std::vector<const TagEntry*> start_tag_entries_;  // parallel to start_numbers_; null: not looked up
    std::optional<bool> starts_placed_;  // whether the index places every start tag, when known
    TextFinder text_of_{corpus_.tab_fins_textes};
    std::string scratch_;
    // The units the walk met through the record, by tag number, and the tags in the order first met: a
    // frequent category meets tens of millions of units, counted here and put in the tables once a tag.
    std::vector<std::int32_t> met_by_tag_;
    std::vector<std::uint32_t> met_order_;
    WalkUnits units_{corpus_, grid_};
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
    if (texte.empty() || panel_.mode < 0 || panel_.mode > 3) {
        r_.messages.emplace_back("Vous n'avez rien saisi dans le champ coché."_w);
        r_.valide = false;
    }
}

void Query::append_tags(const KeyEntry* entry) {
    if (!entry) return;
    for_each_tag(entry->balises, [&](std::string_view tag) { r_.tab_balises_item.push_back(tag); });
}

template <class Each>
void Query::each_form_tag(std::string_view typed, std::string_view folded, Each each) const {
    if (typed.empty()) return;
    const auto all = [&](const KeyEntry& e) { for_each_tag(e.balises, each); };
    if (t_.folds_case()) {
        // One key holds every spelling of the word.
        const KeyEntry* entry = find_form(t_, folded);
        if (!entry) return;
        if (!panel_.casse) return all(*entry);
        for_each_tag(entry->balises, [&](std::string_view tag) {
            if (form_of(tag) == typed) each(tag);
        });
        return;
    }
    if (panel_.casse) {
        if (const KeyEntry* entry = find_form(t_, typed)) all(*entry);
        return;
    }
    // An index that tells case apart files each spelling under its own key, in the bucket of its first
    // letter, which is the bucket of the word lower-cased, but for an initial "E" lower-cased to "é" or
    // "ê" (Etat, état), filed under "e".
    const BucketKey bucket = CASIER_MOT(folded);
    const auto scan = [&](const BucketKey& b) {
        t_.check_forms(b);
        const auto keys = t_.formes.keys(b);
        for (std::size_t e = 0; e < keys.size(); ++e)
            if (folds_to(keys[e], folded)) all(t_.formes.value(b, e));
    };
    scan(bucket);
    const BucketKey e_bucket{bucket.classe_longueur, CASIER_MOT("e").classe_lettre};
    if ((folded.front() == "é"_w.front() || folded.front() == "ê"_w.front()) && !(e_bucket == bucket)) scan(e_bucket);
}

void Query::append_form(std::string_view typed) {
    const std::string forme = spell_ligatures_as_tagged(typed);
    bool found = false;
    each_form_tag(forme, lowered(forme), [&](std::string_view tag) {
        r_.tab_balises_item.push_back(tag);
        found = true;
    });
    if (!found && left_out_of_index(forme)) left_out_.emplace_back(typed);
}

const KeyEntry* Query::typed_lemma(std::string& lemme) const {
    if (const KeyEntry* entry = find_lemma(t_, lemme)) return entry;
    std::string spelt = spell_ligatures_as_tagged(lemme);
    const KeyEntry* entry = spelt == lemme ? nullptr : find_lemma(t_, spelt);
    if (entry) lemme = std::move(spelt);
    return entry;
}

// A form with "*" at its start, its end or both: every form that ends with, begins with or holds the
// rest, with the case option as for a form (the same spelling, or the same letters lower-cased).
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
            if (panel_.casse || folds) {
                keep = fits(key, panel_.casse ? std::string_view(x) : std::string_view(folded_x));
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

template <class Each>
void Query::each_item_tag(const Item& item, Each each) const {
    switch (item.kind) {
        case 'f':
            each_form_tag(item.text, item.folded, [&](std::string_view tag) { each(tag, find_tag(t_, tag)); });
            return;
        case 'l':
            if (const KeyEntry* entry = find_lemma(t_, item.text))
                for_each_tag(entry->balises, [&](std::string_view tag) { each(tag, find_tag(t_, tag)); });
            return;
        default:
            each_category_tag(item, [&](std::string_view tag) { each(tag, find_tag(t_, tag)); });
    }
}

// A sequence starts from the rarest item all of whose tags have their places in the index: at each
// place of a tag of it, the other items are checked on the token pages, frequent forms included, so
// that none of its occurrences is missed. Only when no item has all its places is the count partial,
// and the message names the forms whose occurrences it leaves out.
void Query::start_sequence(bool mixed, const std::vector<std::string_view>& pieces) {
    sequence_ = true;
    mixed_ = mixed;
    for (const std::string_view text : pieces) {
        items_.push_back(make_item(text, mixed));
        if (Item& item = items_.back(); item.kind == 'l') {
            typed_lemma(item.text);
            item.needle = "l=" + item.text + " ";
        }
        if (mixed) {
            r_.tab_items_requete.emplace_back(text);
            r_.tab_types_items.emplace_back(1, items_.back().kind);
        }
    }
    r_.nb_items = static_cast<std::int32_t>(items_.size());
    if (!t_.holds_lemmas() && std::any_of(items_.begin(), items_.end(), [](const Item& i) { return i.kind != 'f'; })) {
        r_.messages.emplace_back(no_lemma_message());
        r_.not_in_index = true;
        return;
    }
    if (by_record()) return start_sequence_by_record();
    std::vector<HeldItem> held(items_.size());
    for (std::size_t k = 0; k < items_.size(); ++k)
        each_item_tag(items_[k], [&](std::string_view tag, const TagEntry* e) { held[k].add(tag, e); });

    std::size_t start = held.size();
    for (std::size_t k = 0; k < held.size(); ++k)
        if (held[k].whole() && (start == held.size() || held[k].frequence < held[start].frequence)) start = k;

    // Why no item can start the sequence whole: not in the corpus, left out of the index by its kind,
    // or some of its forms too frequent for the index to record their places.
    std::vector<std::string> absents, left_out;
    bool frequent = false, placed = false;
    for (std::size_t k = 0; k < held.size(); ++k) {
        const Item& item = items_[k];
        if (held[k].tags.empty())
            (item.kind == 'f' && left_out_of_index(item.text) ? left_out : absents).push_back(item.text);
        frequent = frequent || !held[k].frequent.empty();
        placed = placed || held[k].placed > 0;
    }
    if (start == held.size() && placed && absents.empty()) {
        // A partial count: from the item that leaves out the fewest occurrences.
        for (std::size_t k = 0; k < held.size(); ++k) {
            if (held[k].placed == 0) continue;
            const auto missed = [&](std::size_t i) { return held[i].frequence - held[i].placed; };
            if (start == held.size() || missed(k) < missed(start) ||
                (missed(k) == missed(start) && held[k].frequence < held[start].frequence))
                start = k;
        }
        r_.messages.push_back(partial_sequence_message(items_[start].text, held[start].frequent));
    }
    if (start < held.size()) {
        r_.item_rare = static_cast<std::int32_t>(start + 1);
        for (const std::string_view tag : held[start].tags) r_.tab_balises_item.push_back(tag);
        start_entries_ = std::move(held[start].entries);
        return;
    }
    if (absents.size() == items_.size()) {
        r_.messages.emplace_back("Saisie incorrecte ou items absents du corpus");
    } else if (!absents.empty()) {
        // An item absent from the corpus: the sequence is not there. Said when no other item is indexed,
        // where the query would otherwise say nothing of why.
        if (!placed) r_.messages.push_back(absent_items_message(absents));
    } else {
        r_.messages.push_back(sequence_not_indexed_message(left_out, frequent));
        r_.not_in_index = true;
    }
}

std::vector<std::uint32_t> Query::walked_order(const std::vector<std::uint32_t>& numbers) const {
    // The record's tags that the index holds come first: where they end is found by halving (the index
    // may list tags that no text shows, so it is not the count of the index's tags).
    const RecordTable tags = corpus_.record.table();
    std::uint32_t low = 0, high = static_cast<std::uint32_t>(tags.size());
    while (low < high) {
        const std::uint32_t middle = low + (high - low) / 2;
        const RecordTag t = tags[middle];
        if (find_tag(t_, t.balise, t.forme)) low = middle + 1;
        else high = middle;
    }
    const auto first_other = std::lower_bound(numbers.begin(), numbers.end(), low);
    const std::vector<std::uint32_t> listed(numbers.begin(), first_other);
    std::vector<std::uint32_t> order;
    order.reserve(numbers.size());
    for (const std::uint32_t i : in_bucket_order(listed)) order.push_back(listed[i]);
    order.insert(order.end(), first_other, numbers.end());
    return order;
}

RecordSettled& Query::settled() {
    if (settled_) return *settled_;
    const auto make = [&] { return std::make_shared<RecordSettled>(t_); };
    settled_ = std::static_pointer_cast<RecordSettled>(corpus_.record.companion(make));
    // A copy of the open corpus shares the record of the corpus it copies, not its tables.
    if (settled_->tables() != &t_) settled_ = make();
    return *settled_;
}

template <class Each>
void Query::each_category_tag(const Item& item, Each each) const {
    if (item.categorie.empty() && item.flexion.empty()) return;
    if (!item.categorie.empty()) {
        // The key of a whole category lists every tag of that category (and of the longer ones it
        // begins): those the item test accepts are its tags, whatever inflection keys were filed.
        if (const KeyEntry* entry = find_category(t_, item.categorie))
            for_each_tag(entry->balises, [&](std::string_view tag) {
                if (item_matches(item, tag, panel_.casse)) each(tag);
            });
        return;
    }
    // An inflection alone ($p, $fp) may stand anywhere in a code: every tag is tested.
    for (const BucketKey b : all_buckets()) {
        const auto tags = t_.lexindex.keys(b);
        for (std::size_t e = 0; e < tags.size(); ++e)
            if (item_matches(item, tags[e], panel_.casse)) each(std::string_view(tags[e]));
    }
}

std::vector<std::uint32_t> Query::in_bucket_order(const std::vector<std::uint32_t>& numbers) const {
    const RecordTable tags = corpus_.record.table();
    const bool folds = t_.folds_case();
    // Counted into the few hundred buckets rather than sorted: tens of thousands of tags for an
    // inflection alone.
    std::vector<std::uint16_t> slot(numbers.size());
    std::vector<std::uint32_t> next(static_cast<std::size_t>(nb_length_classes * nb_letter_classes) + 1);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const std::string_view forme = tags[numbers[i]].forme;
        slot[i] = static_cast<std::uint16_t>(bucket_slot(folds ? CASIER_MOT(lowered(forme)) : CASIER_MOT(forme)));
        ++next[slot[i] + 1];
    }
    std::partial_sum(next.begin(), next.end(), next.begin());
    std::vector<std::uint32_t> order(numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) order[next[slot[i]]++] = static_cast<std::uint32_t>(i);
    return order;
}

// A category's key among those settled: its code and its inflection.
std::string category_key(const Item& item) {
    std::string key = item.categorie;
    key += '\t';
    key += item.flexion;
    return key;
}

std::shared_ptr<const RecordCategory> Query::record_category(const Item& item) {
    const UnitRecord& record = corpus_.record;
    return settled().category(category_key(item), [&] {
        const RecordTable tags = record.table();
        RecordCategory c;
        for (std::uint32_t n = 0; n < tags.size(); ++n) {
            const RecordTag& t = tags[n];
            if (!record_matches(item, t, false)) continue;
            c.numbers.push_back(n);
            c.frequence += t.frequence;
        }
        // The order of the index's entry, then the others (numbers, post-clitics); an inflection alone
        // lists the tags of every bucket of the index in turn, each bucket's in the index's order. A record
        // that keeps places numbers the tags the index holds first, in the index's order, which is also
        // that of a category entry's tags and of each bucket's: the order is then found from the numbers,
        // with no tag of the index read.
        if (record.has_places()) {
            c.listed_order = item.categorie.empty() ? walked_order(c.numbers) : c.numbers;
        } else {
            c.listed_order = listed_order(record, c.numbers, [&](const auto& take) { each_category_tag(item, take); },
                                          item.categorie.empty() ? in_bucket_order(c.numbers) : std::vector<std::uint32_t>{});
        }
        return c;
    });
}

std::shared_ptr<const CategoryPlacement> Query::category_placement(const Item& item) {
    const std::shared_ptr<const RecordCategory> category = record_category(item);
    return settled().placement(category_key(item), [&] {
        const RecordCategory& c = *category;
        const RecordTable tags = corpus_.record.table();
        CategoryPlacement placement;
        bool& placed = placement.placed;
        placed = c.frequence > 0;
        // Each tag is looked up in the index, but one whose form the index leaves out by its kind, which
        // has no places there: the first few in the order listed, the index's, which holds the frequent
        // forms first (a short frequent one, whose places the index does not keep, settles it), then
        // bucket by bucket, each bucket's tags in number order, so that the look-ups read the index's
        // tables in step rather than at random (ten thousand tags for a frequent category).
        constexpr std::size_t first_listed = 256;
        placement.entries.resize(c.listed_order.size());
        const auto look_up = [&](std::size_t i) {
            const RecordTag& t = tags[c.listed_order[i]];
            if (t.forme.empty() || left_out_of_index(t.forme)) return false;
            const TagEntry* e = find_tag(t_, t.balise, t.forme);
            if (!placed_whole(e, t.frequence)) return false;
            placement.entries[i] = e;
            return true;
        };
        // An inflection alone is listed bucket by bucket already.
        const std::size_t head = item.categorie.empty() ? c.listed_order.size() : std::min(first_listed, c.listed_order.size());
        for (std::size_t i = 0; i < head && placed; ++i) placed = look_up(i);
        if (placed) {
            const std::vector<std::uint32_t> rest(c.listed_order.begin() + static_cast<std::ptrdiff_t>(head), c.listed_order.end());
            const std::vector<std::uint32_t> order = in_bucket_order(rest);
            for (std::size_t k = 0; k < order.size() && placed; ++k) placed = look_up(head + order[k]);
        }
        if (!placed) placement.entries.clear();
        return placement;
    });
}

bool Query::few_places(std::int64_t places) const {
    return places * (corpus_.record.has_places() ? 256 : 16) < corpus_.taille_corpus;
}

std::vector<std::uint32_t> Query::record_numbers(const Item& item, std::int64_t& frequence) {
    const UnitRecord& record = corpus_.record;
    const RecordTable tags = record.table();
    std::vector<std::uint32_t> numbers;
    frequence = 0;
    if (item.kind == 'c') {
        const std::shared_ptr<const RecordCategory> c = record_category(item);
        frequence = c->frequence;
        return c->numbers;
    }
    std::string key(1, item.kind);
    key += panel_.casse ? "1\t" : "0\t";
    key += item.kind == 'f' && !panel_.casse ? item.folded : item.text;
    const auto item_tags = settled().item_tags(key, [&] {
        ItemTags found;
        for (std::uint32_t n = 0; n < tags.size(); ++n) {
            const RecordTag t = tags[n];
            if (!record_matches(item, t, panel_.casse)) continue;
            found.matching.push_back(n);
            if (t.ponctuation || !placed_whole(find_tag(t_, t.balise, t.forme), t.frequence)) found.unplaced.push_back(n);
        }
        return found;
    });
    // The tags the index lists for the item, among those it matches in the record.
    const RecordTagIndex matcher(tags, item_tags->matching);
    const auto take = [&](std::string_view tag) {
        if (const std::optional<std::size_t> i = matcher.place(tag)) numbers.push_back(item_tags->matching[*i]);
    };
    if (item.kind == 'l') {
        if (const KeyEntry* entry = find_lemma(t_, item.text)) for_each_tag(entry->balises, take);
    } else {
        each_form_tag(item.text, item.folded, take);
    }
    numbers.insert(numbers.end(), item_tags->unplaced.begin(), item_tags->unplaced.end());
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    for (const std::uint32_t n : numbers) frequence += tags[n].frequence;
    return numbers;
}

bool Query::record_placed(const std::vector<std::uint32_t>& numbers) const {
    const RecordTable tags = corpus_.record.table();
    return !numbers.empty() && std::all_of(numbers.begin(), numbers.end(), [&](std::uint32_t n) {
        const RecordTag& t = tags[n];
        return placed_whole(find_tag(t_, t.balise, t.forme), t.frequence);
    });
}

void Query::add_start(std::uint32_t number, const TagEntry* entry) {
    start_numbers_.push_back(number);
    start_tag_entries_.push_back(entry);
    r_.tab_balises_item.push_back(corpus_.record.table()[number].balise);
}

void Query::start_lemmas(const std::vector<std::string>& lemmes) {
    record_query_ = true;
    for (const std::string& lemme : lemmes) {
        Item item;
        item.kind = 'l';
        item.text = lemme;
        std::int64_t frequence = 0;
        const KeyEntry* entry = find_lemma(t_, lemme);
        add_starts(record_numbers(item, frequence), [&](const auto& take) {
            if (entry) for_each_tag(entry->balises, take);
        });
    }
}

template <class Listed>
void Query::add_starts(const std::vector<std::uint32_t>& numbers, Listed listed_tags) {
    for (const std::uint32_t n : listed_order(corpus_.record, numbers, listed_tags)) add_start(n);
}

// Every item is tested through the record, so any can start the sequence: the rarest of those whose
// places the index holds all (the item a sequence always started from, so that its occurrences come
// in the same order; the first of the rarest), else the rarest. Whether the rarest is placed matters
// only when another is: the others are asked first, the less frequent first, up to the first placed.
void Query::start_sequence_by_record() {
    std::vector<std::vector<std::uint32_t>> numbers(items_.size());
    std::vector<std::int64_t> frequences(items_.size());
    std::size_t absents = 0, rarest = 0;
    for (std::size_t k = 0; k < items_.size(); ++k) {
        numbers[k] = record_numbers(items_[k], frequences[k]);
        if (frequences[k] == 0) ++absents;
        if (frequences[k] < frequences[rarest]) rarest = k;
    }
    const auto placed = [&](std::size_t k) {
        return items_[k].kind == 'c' ? category_placement(items_[k])->placed : record_placed(numbers[k]);
    };
    std::vector<std::size_t> others;
    for (std::size_t k = 0; k < items_.size(); ++k)
        if (k != rarest) others.push_back(k);
    std::stable_sort(others.begin(), others.end(), [&](std::size_t a, std::size_t b) { return frequences[a] < frequences[b]; });
    const auto other = std::find_if(others.begin(), others.end(), placed);
    const std::size_t start = other == others.end() || placed(rarest) ? rarest : *other;
    if (absents == items_.size()) {
        r_.messages.emplace_back("Saisie incorrecte ou items absents du corpus");
        return;
    }
    record_query_ = true;
    r_.item_rare = static_cast<std::int32_t>(start + 1);
    // The other items are tested at each place by a flag a position, set from the places of their tags,
    // or by a flag a tag number, tested against the numbers around each place (a record without places).
    unit_sets_.resize(items_.size());
    by_position_ = tested_by_position(start, frequences);
    if (items_.size() > 1)
        for (std::size_t k = 0; k < items_.size(); ++k) {
            if (k == start) continue;
            // The numbers read around each place are checked before they are read.
            if (!by_position_[k] && corpus_.record.has_places()) corpus_.record.check();
            if (by_position_[k]) {
                unit_sets_[k] = TagBits(static_cast<std::size_t>(corpus_.taille_corpus) + 1);
                corpus_.record.places(numbers[k], [&](std::size_t, std::span<const std::uint32_t> places) {
                    for (const std::uint32_t p : places) unit_sets_[k].insert(p);
                });
                continue;
            }
            unit_sets_[k] = TagBits(corpus_.record.table().size());
            for (const std::uint32_t n : numbers[k]) unit_sets_[k].insert(n);
        }
    // An item absent from the corpus: the sequence is not there, and each start tag is listed with its 0.
    if (items_[start].kind == 'c') {
        const std::shared_ptr<const RecordCategory> c = record_category(items_[start]);
        // Its placement decides only for an item alone, or a start few enough to be read from the
        // index's places (collect_by_record).
        std::shared_ptr<const CategoryPlacement> placement;
        if (items_.size() == 1 || few_places(c->frequence)) placement = category_placement(items_[start]);
        // A frequent category starts from tens of thousands of tags: room for them at once.
        start_numbers_.reserve(c->listed_order.size());
        start_tag_entries_.reserve(c->listed_order.size());
        r_.tab_balises_item.reserve(c->listed_order.size());
        const RecordTable tags = corpus_.record.table();
        for (std::size_t i = 0; i < c->listed_order.size(); ++i) {
            prefetch_listed(tags, c->listed_order, i);
            add_start(c->listed_order[i], placement && placement->placed ? placement->entries[i] : nullptr);
        }
        if (placement) starts_placed_ = placement->placed;
        return;
    }
    add_starts(numbers[start], [&](const auto& take) {
        each_item_tag(items_[start], [&](std::string_view tag, const TagEntry*) { take(tag); });
    });
}

// Reading the neighbours' numbers costs a look-up at each start place, once the numbers are checked
// (a pass over them all, once per opened index); a set of positions costs the places of the item's tags
// and a bit a corpus position. Estimated in nanoseconds on ten million units: a check 25 ms, a
// neighbour 40 ns, a place 4 ns, a set 0.6 ms. The sets a session builds where the checked numbers
// would have cost less add up, and once they have cost as much as the check, the numbers are checked:
// a first query does not pay the check for a saving of a millisecond, and a session that asks many
// such sequences pays it once.
std::vector<std::uint8_t> Query::tested_by_position(std::size_t start, const std::vector<std::int64_t>& frequences) {
    const UnitRecord& record = corpus_.record;
    std::vector<std::uint8_t> by_position(items_.size(), 0);
    if (!record.has_places()) return by_position;
    const std::int64_t taille = corpus_.taille_corpus;
    const std::int64_t neighbour = 40 * frequences[start];
    const std::int64_t check = record.checked() ? 0 : std::max<std::int64_t>(0, 3 * taille - settled().sets_overpaid());
    std::int64_t all_by_places = 0, best = 0;
    for (std::size_t k = 0; k < items_.size(); ++k) {
        if (k == start) continue;
        const std::int64_t set = 4 * frequences[k] + taille / 16;
        all_by_places += set;
        best += std::min(set, neighbour);
        by_position[k] = set <= neighbour;
    }
    // Checking the numbers pays only when it saves more than it costs.
    if (all_by_places <= best + check) {
        for (std::size_t k = 0; k < items_.size(); ++k) by_position[k] = k != start;
        settled().overpay_sets(all_by_places - best);
    }
    return by_position;
}

bool Query::record_sequence_at(std::int64_t p, std::int64_t run_first, std::span<const std::uint32_t> run) const {
    const auto n = static_cast<std::int64_t>(unit_sets_.size());
    if (n <= 1) return true;
    const std::int64_t first = p - (r_.item_rare - 1), last = first + n - 1;
    if (first < 1 || last > corpus_.taille_corpus) return false;
    const auto run_end = run_first + static_cast<std::int64_t>(run.size());
    for (std::int64_t k = 0; k < n; ++k) {
        if (k == r_.item_rare - 1) continue;
        // A scan has checked the numbers of its runs so far, not those of the next: a number past the
        // tags, which the scan will refuse, matches nothing meanwhile. Within the run being scanned the
        // number is read from it, not from the record's mapping.
        const std::int64_t q = first + k;
        const std::uint32_t key = by_position_[static_cast<std::size_t>(k)] ? static_cast<std::uint32_t>(q)
                                  : q >= run_first && q < run_end ? run[static_cast<std::size_t>(q - run_first)]
                                                                  : corpus_.record.number_at(q);
        if (!unit_sets_[static_cast<std::size_t>(k)].contains(key)) return false;
    }
    // No occurrence spans the end of one text and the start of the next.
    return text_of_(first) == text_of_(last);
}

std::vector<std::uint32_t> Query::first_listings() const {
    const std::size_t count = start_numbers_.size();
    std::vector<std::uint32_t> first(count);
    std::iota(first.begin(), first.end(), std::uint32_t{0});
    TagBits seen(corpus_.record.table().size());
    bool repeated = false;
    for (const std::uint32_t n : start_numbers_) {
        repeated = repeated || seen.contains(n);
        seen.insert(n);
    }
    if (!repeated) return first;
    // By tag number, then listing: each group's first key is its first listing.
    std::vector<std::uint64_t> keys(count);
    for (std::size_t i = 0; i < count; ++i) keys[i] = (std::uint64_t{start_numbers_[i]} << 32) | i;
    std::sort(keys.begin(), keys.end());
    for (std::size_t k = 0; k < count;) {
        const std::uint64_t group = keys[k] >> 32;
        const auto listed_first = static_cast<std::uint32_t>(keys[k] & 0xFFFFFFFF);
        for (; k < count && keys[k] >> 32 == group; ++k) first[keys[k] & 0xFFFFFFFF] = listed_first;
    }
    return first;
}

void Query::collect_by_record() {
    const UnitRecord& unit_record = corpus_.record;
    const RecordTable tags = unit_record.table();
    const std::int64_t taille = corpus_.taille_corpus;
    const std::int64_t units = std::max<std::int64_t>(1, static_cast<std::int64_t>(unit_sets_.size()));
    // From the index's places when it records every one of the start tags and they are few beside the
    // corpus; otherwise one pass over the record. Whether it records them all is asked only where it
    // decides (an item alone, a start of few places); the start tags' entries are looked up where the
    // start did not settle them.
    std::int64_t places = 0;
    for (const std::uint32_t n : start_numbers_) places += tags[n].frequence;
    bool all_placed = (units == 1 || few_places(places)) && starts_placed_.value_or(true);
    for (std::size_t i = 0; i < start_numbers_.size() && all_placed; ++i) {
        const RecordTag& t = tags[start_numbers_[i]];
        if (!start_tag_entries_[i]) start_tag_entries_[i] = find_tag(t_, t.balise, t.forme);
        all_placed = placed_whole(start_tag_entries_[i], t.frequence);
    }
    if (units == 1 && all_placed) return collect_placed();
    // A single item: every place of a start tag is an occurrence.
    if (units == 1 && !panel_.micro_distribution && !(panel_.concordance && places <= max_concordance))
        return collect_single(places);
    // The distinct start tags, each with the places where the query is found from it; each listing's.
    const std::vector<std::uint32_t> first = first_listings();
    std::vector<std::uint32_t> distinct, slot(start_numbers_.size());
    std::vector<const TagEntry*> entries;
    for (std::size_t i = 0; i < start_numbers_.size(); ++i) {
        if (first[i] != i) {
            slot[i] = slot[first[i]];
            continue;
        }
        slot[i] = static_cast<std::uint32_t>(distinct.size());
        distinct.push_back(start_numbers_[i]);
        entries.push_back(start_tag_entries_[i]);
    }
    std::vector<std::vector<std::int32_t>> found(distinct.size());
    // A rare start item the index places whole starts from the index's places, already in memory, each
    // checked against the record's number there; a frequent one from the record's places of its tags
    // (a few megabytes of the record's forty even for a frequent category) where the record has them.
    const bool from_index = all_placed && few_places(places);
    if (from_index) {
        std::vector<std::int32_t> positions;
        for (std::size_t d = 0; d < distinct.size(); ++d) {
            positions.clear();
            DECODER_POSITIONS(entries[d]->positions, positions);
            for (const std::int32_t p : positions) {
                if (p < 1 || p > taille || unit_record.number_at(p) != distinct[d])
                    throw Failure(std::string(damaged_index_message()), lexindex_file(tags[distinct[d]].balise));
                if (record_sequence_at(p)) found[d].push_back(p);
            }
        }
    } else if (unit_record.has_places()) {
        unit_record.places(distinct, [&](std::size_t d, std::span<const std::uint32_t> at) {
            std::vector<std::int32_t>& places_of = found[d];
            if (units == 1) places_of.reserve(at.size());
            for (const std::uint32_t p : at)
                if (record_sequence_at(p)) places_of.push_back(static_cast<std::int32_t>(p));
        });
    } else {
        TagBits starts(tags.size());
        std::vector<std::uint32_t> slot_of(tags.size());
        for (std::size_t d = 0; d < distinct.size(); ++d) {
            starts.insert(distinct[d]);
            slot_of[distinct[d]] = static_cast<std::uint32_t>(d);
        }
        unit_record.scan([&](std::int64_t run_first, std::span<const std::uint32_t> numbers) {
            for (std::size_t i = 0; i < numbers.size(); ++i)
                if (starts.contains(numbers[i])) {
                    const std::int64_t p = run_first + static_cast<std::int64_t>(i);
                    if (record_sequence_at(p, run_first, numbers)) found[slot_of[numbers[i]]].push_back(static_cast<std::int32_t>(p));
                }
        });
    }

    std::int64_t total = 0;
    for (std::size_t i = 0; i < start_numbers_.size(); ++i) total += static_cast<std::int64_t>(found[slot[i]].size());
    // The count is known before anything is recorded: the limits of the concordance and of the offsets
    // go by it, and pages are read only for what is shown. What a sequence expects stays the places of
    // its start tags, its bound.
    r_.nb_occurrences_prevu = total;
    if (unit_sets_.size() > 1) {
        r_.nb_occurrences_prevu = 0;
        for (const std::uint32_t n : start_numbers_) r_.nb_occurrences_prevu += tags[n].frequence;
    }
    settle_limits(total);

    const std::int64_t before = r_.item_rare > 0 ? r_.item_rare - 1 : 0;
    if (reads_pages_) {
        std::vector<std::int32_t> pages;
        for (const auto& places_of : found)
            for (const std::int32_t p : places_of)
                for (std::int64_t q = p - before; q < p - before + units; ++q)
                    pages.push_back(static_cast<std::int32_t>((q - 1) / positions_per_page + 1));
        std::sort(pages.begin(), pages.end());
        grid_.load_pages(pages);
    }
    for (std::size_t i = 0; i < start_numbers_.size(); ++i) {
        const std::string_view forme = tags[start_numbers_[i]].forme;
        r_.repartition_occ += forme;
        r_.repartition_occ += ' ';
        const std::vector<std::int32_t>& places_of = found[slot[i]];
        for (const std::int32_t p : places_of) {
            const std::int64_t first = p - before;
            const std::int32_t texte = text_of_(first);
            if (!reads_pages_ || !r_.offsets_recorded) {
                record(first, texte, forme, 0, 0);
            } else {
                const OccurrenceSpan span = span_at(grid_, first, units, mixed_);
                record(first, texte, forme, span.longueur, span.k);
            }
            walk(first, texte);
        }
        r_.repartition_occ += std::to_string(places_of.size());
        r_.repartition_occ += "\r\n";
    }
    say_if_too_many();
}

void Query::settle_limits(std::int64_t total, bool every_position) {
    r_.offsets_recorded = total <= max_ordered;
    r_.contexts_recorded = panel_.concordance && total <= max_concordance;
    // Offsets and lengths are read from the pages only with the contexts; otherwise occurrence_span
    // reads them when a view shows an occurrence. The walk around each occurrence reads the record.
    reads_pages_ = r_.contexts_recorded;
    r_.offsets_deferred = r_.offsets_recorded && !reads_pages_;
    positions_kept_ = every_position || r_.offsets_recorded;
    const auto room = static_cast<std::size_t>(total) + 1;
    // A frequent category fills megabytes here: on huge pages, a page fault each two megabytes.
    reserve_large(r_.tab_texte_occ, room);
    if (positions_kept_) reserve_large(r_.tab_corpus_occ, room);
    if (r_.offsets_recorded)
        for (auto* v : {&r_.tab_position_occ, &r_.tab_longueur_occ}) v->reserve(room);
    if (r_.offsets_recorded) r_.tab_forme_occ.reserve(room);
    if (r_.contexts_recorded)
        for (auto* v : {&r_.tab_contexte_gauche, &r_.tab_contexte_droit}) v->reserve(room);
}

void Query::say_if_too_many() {
    if (panel_.concordance && r_.nb_occurrences > max_concordance)
        r_.messages.push_back(std::string("Votre requête recense "_w) + std::to_string(r_.nb_occurrences) +
                              std::string(" occurrences. C'est trop pour afficher une concordance."_w));
}

// A single item whose start tags the index places all: its occurrences are the places of those tags,
// taken from their position codes as a query without the record takes them (a category's hundred
// thousand places are not looked up one by one in the record).
void Query::collect_placed() {
    const RecordTable tags = corpus_.record.table();
    std::int64_t total = 0;
    const std::vector<const TagEntry*>& entries = start_tag_entries_;
    for (const std::uint32_t n : start_numbers_) total += tags[n].frequence;
    r_.nb_occurrences_prevu = total;
    settle_limits(total, panel_.micro_distribution);
    if (reads_pages_) read_pages_of(entries, true);

    const std::int64_t taille = corpus_.taille_corpus;
    std::vector<std::int32_t> positions;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const RecordTag& t = tags[start_numbers_[i]];
        r_.repartition_occ += t.forme;
        r_.repartition_occ += ' ';
        const std::int32_t before = r_.nb_occurrences;
        if (!reads_pages_ && !panel_.micro_distribution) {
            record_places(entries[i]->positions, t.forme, t.balise);
        } else {
            positions.clear();
            DECODER_POSITIONS(entries[i]->positions, positions);
            for (const std::int32_t p : positions) {
                if (p < 1 || p > taille) throw Failure(std::string(damaged_index_message()), lexindex_file(t.balise));
                const std::int32_t texte = text_of_(p);
                if (r_.offsets_recorded && reads_pages_) {
                    const GridCell c = grid_.unit(p);
                    record(p, texte, t.forme, static_cast<std::int32_t>(c.forme.size()), c.k);
                } else {
                    record(p, texte, t.forme, 0, 0);
                }
                walk(p, texte);
            }
        }
        r_.repartition_occ += std::to_string(r_.nb_occurrences - before);
        r_.repartition_occ += "\r\n";
    }
    say_if_too_many();
}

// A single item some of whose start tags the index does not place, no page being read: the places of
// each start tag (or one pass over a record without them) go straight into their slots of the results,
// the start tags in the order their counts are listed, each tag's places in corpus order (no list of
// places per tag in fresh memory). The corpus positions are kept only within the display order's limit.
void Query::collect_single(std::int64_t total) {
    const RecordTable tags = corpus_.record.table();
    r_.nb_occurrences_prevu = total;
    settle_limits(total, false);
    // Each listing's first slot among the occurrences (from 1). A tag listed twice fills the slots of
    // its first listing, copied to the later ones.
    const std::vector<std::uint32_t> first = first_listings();
    std::vector<std::uint32_t> begin_of(start_numbers_.size());
    std::uint32_t at = 1;
    for (std::size_t i = 0; i < start_numbers_.size(); ++i) {
        begin_of[i] = at;
        at += static_cast<std::uint32_t>(tags[start_numbers_[i]].frequence);
    }
    if (positions_kept_) r_.tab_corpus_occ.resize(static_cast<std::size_t>(total) + 1);
    r_.tab_texte_occ.resize(static_cast<std::size_t>(total) + 1);
    // Each place's text is counted in in_text; the partition values take the texts' counts once all are
    // placed.
    std::vector<std::int32_t> in_text(corpus_.tab_fins_textes.size());
    if (corpus_.record.has_places()) {
        // Each tag's places fill the slots of its first listing, whose count they are.
        std::vector<std::uint32_t> firsts, listing;
        for (std::size_t i = 0; i < start_numbers_.size(); ++i)
            if (first[i] == i) {
                firsts.push_back(start_numbers_[i]);
                listing.push_back(static_cast<std::uint32_t>(i));
            }
        corpus_.record.places(firsts, [&](std::size_t j, std::span<const std::uint32_t> at) {
            const std::uint32_t o = begin_of[listing[j]];
            // A corpus position fits the results' 32 bits.
            if (positions_kept_) std::memcpy(r_.tab_corpus_occ.data() + o, at.data(), at.size() * sizeof(std::uint32_t));
            std::int32_t* texte_occ = r_.tab_texte_occ.data() + o;
            // Each place's text looked up on its own: the places of most tags lie far apart, many texts
            // between them.
            for (std::size_t i = 0; i < at.size(); ++i) {
                const std::int32_t texte = text_of_(at[i]);
                texte_occ[i] = texte;
                if (texte >= 1 && static_cast<std::size_t>(texte) < in_text.size()) ++in_text[static_cast<std::size_t>(texte)];
                else count_in_text(texte);
            }
        });
    } else {
        scan_single(first, begin_of, in_text);
    }
    finish_single(total, first, begin_of, in_text);
}

// collect_single through a record without places: one pass over its numbers.
void Query::scan_single(const std::vector<std::uint32_t>& first, const std::vector<std::uint32_t>& begin_of,
                        std::vector<std::int32_t>& in_text) {
    const RecordTable tags = corpus_.record.table();
    TagBits starts(tags.size());
    // Where the next place of each start tag goes, by tag number.
    std::vector<std::uint32_t> next(tags.size());
    for (std::size_t i = 0; i < start_numbers_.size(); ++i)
        if (first[i] == i) {
            starts.insert(start_numbers_[i]);
            next[start_numbers_[i]] = begin_of[i];
        }
    std::vector<std::int32_t>& corpus_occ = r_.tab_corpus_occ;
    std::vector<std::int32_t>& texte_occ = r_.tab_texte_occ;
    const std::vector<std::int64_t>& fins = corpus_.tab_fins_textes;
    std::size_t texte = 1;
    // Each run in two loops: the places of a start tag picked out without a branch (a frequent category
    // holds one unit in seven, too many to guess), then put in their slots.
    std::vector<std::uint32_t> picked;
    // The scan checks a run's numbers before it is visited: no tag fills more than the slots its count
    // gave it.
    corpus_.record.scan([&](std::int64_t first, std::span<const std::uint32_t> numbers) {
        picked.resize(numbers.size() + 1);
        std::size_t count = 0;
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            picked[count] = static_cast<std::uint32_t>(i);
            count += starts.contains(numbers[i]) ? 1 : 0;
        }
        for (std::size_t j = 0; j < count; ++j) {
            const std::uint32_t i = picked[j];
            const std::int64_t p = first + i;
            const std::uint32_t o = next[numbers[i]]++;
            if (positions_kept_) corpus_occ[o] = static_cast<std::int32_t>(p);
            while (texte < fins.size() && fins[texte] < p) ++texte;
            if (texte < fins.size()) {
                texte_occ[o] = static_cast<std::int32_t>(texte);
                ++in_text[texte];
            } else {
                texte_occ[o] = text_of_(p);
                count_in_text(texte_occ[o]);
            }
        }
    });
}

// The end of collect_single: the texts' counts, the count box and what goes with every occurrence.
void Query::finish_single(std::int64_t total, const std::vector<std::uint32_t>& first,
                          const std::vector<std::uint32_t>& begin_of, const std::vector<std::int32_t>& in_text) {
    const RecordTable tags = corpus_.record.table();
    std::vector<std::int32_t>& corpus_occ = r_.tab_corpus_occ;
    std::vector<std::int32_t>& texte_occ = r_.tab_texte_occ;
    for (std::size_t t = 1; t < in_text.size(); ++t)
        if (in_text[t] > 0) count_in_text(static_cast<std::int32_t>(t), in_text[t]);
    // The count box's lines, tens of thousands for a frequent category: room for them at once, more than
    // most lines take (the room left untouched takes no memory), rather than a pass over their tags.
    reserve_large(r_.repartition_occ, r_.repartition_occ.size() + 32 * start_numbers_.size());
    for (std::size_t i = 0; i < start_numbers_.size(); ++i) {
        prefetch_listed(tags, start_numbers_, i);
        const RecordTag& t = tags[start_numbers_[i]];
        const std::size_t from = begin_of[first[i]], begin = begin_of[i];
        if (from != begin) {
            const auto copy = [&](std::vector<std::int32_t>& v) {
                std::copy_n(v.begin() + static_cast<std::ptrdiff_t>(from), t.frequence, v.begin() + static_cast<std::ptrdiff_t>(begin));
            };
            copy(texte_occ);
            if (positions_kept_) copy(corpus_occ);
            for (std::size_t o = begin; o < begin + static_cast<std::size_t>(t.frequence); ++o) count_in_text(texte_occ[o]);
        }
        r_.repartition_occ += t.forme;
        r_.repartition_occ += ' ';
        r_.repartition_occ += std::to_string(t.frequence);
        r_.repartition_occ += "\r\n";
        if (r_.offsets_recorded) r_.tab_forme_occ.resize(r_.tab_forme_occ.size() + static_cast<std::size_t>(t.frequence), std::string(t.forme));
    }
    // The offsets and lengths stay 0: deferred to occurrence_span, or not recorded.
    if (r_.offsets_recorded) {
        r_.tab_position_occ.resize(texte_occ.size());
        r_.tab_longueur_occ.resize(texte_occ.size());
    }
    r_.nb_occurrences = static_cast<std::int32_t>(total);
    say_if_too_many();
}

// An index made before the texts were unit_record holds no lemma: a lemma query there would find nothing
// and say that the corpus has none.
bool Query::refuse_without_lemmas() {
    if (t_.holds_lemmas()) return false;
    r_.messages.emplace_back(no_lemma_message());
    r_.not_in_index = true;
    return true;
}

void Query::resolve() {
    const std::string& texte = panel_.texte;
    StringSplit pieces;
    std::string lemme;
    switch (panel_.mode) {
        case 0: {
            r_.libelle_requete = texte;
            const std::size_t star = texte.find('*', 1);
            const bool misplaced = texte.size() > 2 && star != std::string::npos && star < texte.size() - 1;
            if (misplaced)
                r_.messages.emplace_back("Il ne doit pas figurer d'astérisque ailleurs qu'en début ou en fin de saisie"_w);
            if (contains(texte, " ")) {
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
            DECOUPER_SANS_VIDES(texte, "\r\n", pieces);
            r_.libelle_requete = std::string(pieces[0]) + "_LISTE";
            r_.nb_items = 1;
            for (const std::string_view line : pieces) append_form(line);
            return;
        }
        case 2:
            r_.libelle_requete = texte;
            if (contains(texte, " ") || texte.starts_with('$')) {
                DECOUPER_SANS_VIDES(texte, " ", pieces);
                start_sequence(true, pieces.pieces());
                return;
            }
            r_.nb_items = 1;
            if (refuse_without_lemmas()) return;
            if (by_record()) {
                typed_lemma(lemme.assign(texte));
                start_lemmas({lemme});
                return;
            }
            append_tags(typed_lemma(lemme.assign(texte)));
            return;
        case 3:
            DECOUPER_SANS_VIDES(texte, "\r\n", pieces);
            r_.libelle_requete = std::string(pieces[0]) + "_LISTE";
            r_.nb_items = 1;
            if (refuse_without_lemmas()) return;
            if (by_record()) {
                std::vector<std::string> lemmes;
                for (const std::string_view line : pieces)
                    if (contains(line, "_")) typed_lemma(lemmes.emplace_back(line));
                start_lemmas(lemmes);
                return;
            }
            for (const std::string_view line : pieces)
                if (contains(line, "_")) append_tags(typed_lemma(lemme.assign(line)));
            return;
        default: return;
    }
}

// Whether the sequence whose start item stands at p is there: every unit within one text, each other
// item matching its unit. The start item matches at p by the tag found there.
bool Query::sequence_at(std::int64_t p, std::int32_t& longueur) {
    const std::int64_t first = p - (r_.item_rare - 1);
    const auto n = static_cast<std::int64_t>(items_.size());
    const std::int64_t last = first + n - 1;
    if (first < 1 || last > corpus_.taille_corpus) return false;
    // No occurrence spans the end of one text and the start of the next.
    if (n > 1 && text_of_(first) != text_of_(last)) return false;
    for (std::int64_t k = 0; k < n; ++k)
        if (k != r_.item_rare - 1 && !item_matches(items_[static_cast<std::size_t>(k)], grid_.tag(first + k), panel_.casse))
            return false;
    longueur = span_at(grid_, first, n, mixed_).longueur;
    return true;
}

void Query::collect() {
    if (record_query_) return collect_by_record();
    // Tags whose forms are too frequent for the per-text indexer to record their places have a
    // frequency and no positions: they count for nothing here, and the query says so.
    std::vector<const TagEntry*> entries;
    entries.reserve(r_.tab_balises_item.size());
    std::vector<std::string> non_indexees;
    std::vector<std::size_t> unlisted;  // tags whose places the index does not hold: no count to list
    for (std::size_t i = 0; i < r_.tab_balises_item.size(); ++i) {
        const std::string_view tag = r_.tab_balises_item[i];
        const std::string_view form = form_of(tag);
        // A sequence has looked its start tags up already.
        const TagEntry* e = sequence_ ? start_entries_[i] : find_tag(t_, tag, form);
        if (e && e->frequence > 0 && e->positions.empty()) {
            const std::string forme(form);
            if (std::find(non_indexees.begin(), non_indexees.end(), forme) == non_indexees.end()) non_indexees.push_back(forme);
            entries.push_back(nullptr);
            unlisted.push_back(i);
            continue;
        }
        entries.push_back(e);
        if (e) r_.nb_occurrences_prevu += e->frequence;
    }
    // A sequence has said which forms its count leaves out.
    if (!non_indexees.empty() && !sequence_) r_.messages.push_back(not_indexed_message(non_indexees));
    if (!left_out_.empty()) r_.messages.push_back(not_recorded_message(left_out_));
    // The limits of the concordance and of the recorded offsets go by the occurrences found. Every place
    // of a single query's tags is an occurrence, so the expected count is the count found; a sequence
    // may find far fewer than the places of its rarest item: it records as it finds, and what it
    // recorded goes once its count passes a limit (drop_past_limits).
    r_.offsets_recorded = r_.nb_occurrences_prevu <= max_ordered || sequence_;
    r_.contexts_recorded = panel_.concordance && (r_.nb_occurrences_prevu <= max_concordance || sequence_);
    // Pages are read only for what needs the text around an occurrence.
    const bool single = !sequence_ || items_.size() == 1;
    // With the per-position record, the cooccurrent windows read no page.
    reads_pages_ = !single || r_.contexts_recorded || (panel_.micro_distribution && !by_record());
    r_.offsets_deferred = r_.offsets_recorded && !reads_pages_;

    // The expected count bounds the occurrences: room for them all at once, rather than vectors that
    // grow by copies into fresh memory (a category query records over 100,000 occurrences).
    const auto room = static_cast<std::size_t>(r_.nb_occurrences_prevu) + 1;
    r_.tab_texte_occ.reserve(room);
    if (r_.offsets_recorded) {
        for (auto* v : {&r_.tab_position_occ, &r_.tab_longueur_occ}) v->reserve(std::min<std::size_t>(room, max_ordered + 2));
        r_.tab_forme_occ.reserve(std::min<std::size_t>(room, max_ordered + 2));
    }
    if (r_.contexts_recorded)
        for (auto* v : {&r_.tab_contexte_gauche, &r_.tab_contexte_droit})
            v->reserve(std::min<std::size_t>(room, max_concordance + 2));
    r_.tab_corpus_occ.reserve(room);

    if (reads_pages_) read_pages_of(entries, single);
    const std::int64_t taille = corpus_.taille_corpus;
    std::vector<std::int32_t> positions;
    for (std::size_t i = 0; i < r_.tab_balises_item.size(); ++i) {
        const std::string_view tag = r_.tab_balises_item[i];
        const std::string_view forme = form_of(tag);
        if (std::find(unlisted.begin(), unlisted.end(), i) != unlisted.end()) continue;
        r_.repartition_occ += forme;
        r_.repartition_occ += ' ';
        const std::int32_t before = r_.nb_occurrences;
        positions.clear();
        // Occurrences that need no walk are recorded straight from their codes.
        if (single && !reads_pages_ && !panel_.micro_distribution) {
            if (entries[i]) record_places(entries[i]->positions, forme, tag);
        } else {
            if (entries[i]) DECODER_POSITIONS(entries[i]->positions, positions);
            if (std::any_of(positions.begin(), positions.end(), [taille](std::int32_t p) { return p < 1 || p > taille; }))
                throw Failure(std::string(damaged_index_message()), lexindex_file(tag));
        }
        for (const std::int32_t p : positions) {
            if (single) {
                const std::int32_t texte = text_of_(p);
                if (!reads_pages_) {
                    record(p, texte, forme, 0, 0);
                    walk(p, texte);
                    continue;
                }
                const GridCell c = grid_.unit(p);
                record(p, texte, forme, static_cast<std::int32_t>(c.forme.size()), c.k);
                walk(p, texte);
                continue;
            }
            std::int32_t longueur = 0;
            if (sequence_at(p, longueur)) {
                const std::int64_t first = p - (r_.item_rare - 1);
                const GridCell c = grid_.unit(first);
                const std::int32_t texte_first = c.texte ? c.texte : text_of_(first);
                record(first, texte_first, forme, longueur, c.k);
                walk(first, texte_first);
            }
        }
        r_.repartition_occ += std::to_string(r_.nb_occurrences - before);
        r_.repartition_occ += "\r\n";
    }
    say_if_too_many();
    if ((!non_indexees.empty() || !left_out_.empty()) && r_.nb_occurrences == 0) r_.not_in_index = true;
}

void Query::drop_past_limits() {
    if (r_.contexts_recorded && r_.nb_occurrences > max_concordance) {
        r_.contexts_recorded = false;
        for (auto* v : {&r_.tab_contexte_gauche, &r_.tab_contexte_droit}) {
            v->assign(1, {});
            v->shrink_to_fit();
        }
    }
    if (r_.offsets_recorded && r_.nb_occurrences > max_ordered) {
        r_.offsets_recorded = false;
        r_.offsets_deferred = false;
        r_.tab_forme_occ.assign(1, {});
        r_.tab_forme_occ.shrink_to_fit();
        for (auto* v : {&r_.tab_position_occ, &r_.tab_longueur_occ}) {
            v->assign(1, 0);
            v->shrink_to_fit();
        }
    }
}

// The pages that the occurrences of the query's tags (their LEXINDEX entries `entries`) bring into play,
// read all at once before the occurrences are looked at: the page of each place, or for a sequence the
// pages of its units, the rarest item at its place among them.
void Query::read_pages_of(const std::vector<const TagEntry*>& entries, bool single) {
    const std::int64_t units = single ? 1 : static_cast<std::int64_t>(items_.size());
    const std::int64_t before = single ? 0 : r_.item_rare - 1;
    std::vector<std::int32_t> positions, pages;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i]) continue;
        positions.clear();
        DECODER_POSITIONS(entries[i]->positions, positions);
        for (const std::int32_t p : positions) {
            const std::int64_t first = p - before;
            if (first < 1) continue;
            const std::int64_t last = first + units - 1;
            for (std::int64_t page = (first - 1) / positions_per_page + 1; page <= (last - 1) / positions_per_page + 1; ++page)
                if (pages.empty() || pages.back() != page) pages.push_back(static_cast<std::int32_t>(page));
        }
    }
    grid_.load_pages(pages);
}

std::string Query::lexindex_file(std::string_view tag) const {
    std::string form(ANALYSER_BALISE(tag).forme_balise);
    if (t_.lexindex.find(CASIER_MOT(form), tag) == BucketTable<TagEntry>::npos) MINUSCULISER(form);
    return corpus_.dossier_index + "/LEXINDEX/" + FICHIER_SEAU(CASIER_MOT(form));
}

void Query::record(std::int64_t first, std::int32_t texte, std::string_view forme_balise, std::int32_t longueur,
                   std::int32_t k) {
    ++r_.nb_occurrences;
    if (positions_kept_) r_.tab_corpus_occ.push_back(static_cast<std::int32_t>(first));
    r_.tab_texte_occ.push_back(texte);
    // Offsets, lengths, forms and contexts only where they are recorded: a category query of a million
    // occurrences would otherwise fill megabytes of fresh memory with zeros and empty strings.
    if (r_.offsets_recorded) {
        r_.tab_longueur_occ.push_back(longueur);
        r_.tab_position_occ.push_back(k);
        r_.tab_forme_occ.emplace_back(forme_balise);
    }
    if (r_.contexts_recorded) {
        r_.tab_contexte_gauche.emplace_back();
        r_.tab_contexte_droit.emplace_back();
    }
    count_in_text(texte);
    if (sequence_) drop_past_limits();
}

void Query::count_in_text(std::int32_t texte, std::int32_t more) {
    const auto t = static_cast<std::size_t>(texte);
    if (texte < 1 || t >= r_.tab_occ_par_texte.size()) return;
    r_.tab_occ_par_texte[t] += more;
    const auto& valeurs = corpus_.tab_valeur_texte;
    const std::int32_t v = t < valeurs.size() ? valeurs[t] : 0;
    if (v >= 0 && static_cast<std::size_t>(v) < r_.tab_occ_par_valeur.size()) r_.tab_occ_par_valeur[static_cast<std::size_t>(v)] += more;
}

// Occurrences that are the places of tag `tag` (their codes `codes`) and no more, no page being read for
// them: decoded, checked and appended in one pass, a category query recording a hundred thousand.
void Query::record_places(std::string_view codes, std::string_view forme, std::string_view tag) {
    const std::size_t n = codes.size() / 3, at = r_.tab_texte_occ.size();
    // The offsets and lengths stay 0: deferred to occurrence_span, or not recorded.
    if (r_.offsets_recorded) {
        r_.tab_longueur_occ.resize(at + n);
        r_.tab_position_occ.resize(at + n);
        r_.tab_forme_occ.resize(at + n, std::string(forme));
    }
    const std::int64_t taille = corpus_.taille_corpus;
    const auto* byte = reinterpret_cast<const unsigned char*>(codes.data());
    for (std::size_t i = 0; i < n; ++i, byte += 3) {
        const std::int32_t p = position_at(byte);
        if (p < 1 || p > taille) throw Failure(std::string(damaged_index_message()), lexindex_file(tag));
        const std::int32_t texte = text_of_(p);
        if (positions_kept_) r_.tab_corpus_occ.push_back(p);
        r_.tab_texte_occ.push_back(texte);
        count_in_text(texte);
    }
    r_.nb_occurrences += static_cast<std::int32_t>(n);
    if (sequence_) drop_past_limits();
}

void Query::walk(std::int64_t p, std::int32_t texte) {
    if (!by_record() && !reads_pages_) return;
    const bool fed = panel_.micro_distribution;
    const bool build = r_.contexts_recorded;
    if (!fed && !build) return;
    std::string gauche, droit;
    // Through the record, the cooccurrents are counted by tag number: only contexts need the forms.
    units_.bare(!build);
    walk_occurrence(r_, corpus_.tab_fins_textes, units_, p, texte, fed,
                    [this](std::int64_t, const WalkUnit& u) {
                        ++r_.nb_unites_contextes;
                        add_cooccurrent(u);
                    },
                    build, gauche, droit);
    if (build) {
        r_.tab_contexte_gauche.back() = std::move(gauche);
        r_.tab_contexte_droit.back() = std::move(droit);
    }
}

// The entries of unit `u` in the two cooccurrent tables: its form lower-cased, and its lemma when it is
// one lemma (neither unknown nor a list of analyses). An entry is made the first time it is met.
Query::CoocEntries Query::cooc_entries(const WalkUnit& u) {
    CoocEntries found;
    if (!u.forme.empty()) {
        const std::string key = lowered(u.forme);
        found.forme_bucket = CASIER_MOT(key);
        found.forme = r_.cooc_formes.find_or_append(found.forme_bucket, key).entry;
    }
    if (!is_one_lemma(u.lemme)) return found;
    found.lemme_bucket = CASIER_MOT(before_last_underscore(u.lemme));
    found.lemme = r_.cooc_lemmes.find_or_append(found.lemme_bucket, u.lemme).entry;
    return found;
}

void Query::add_cooccurrent(const WalkUnit& u) {
    if (u.number >= 0) {
        if (met_by_tag_.empty()) met_by_tag_.resize(corpus_.record.table().size());
        if (met_by_tag_[static_cast<std::size_t>(u.number)]++ == 0) met_order_.push_back(static_cast<std::uint32_t>(u.number));
        return;
    }
    const CoocEntries entries = cooc_entries(u);
    if (entries.forme != CoocEntries::none) ++r_.cooc_formes.value(entries.forme_bucket, entries.forme).nb;
    if (entries.lemme != CoocEntries::none) ++r_.cooc_lemmes.value(entries.lemme_bucket, entries.lemme).nb;
}

void Query::add_met_tags() {
    // A query that met no unit through the record (a form typed alone) never reads the tag table.
    if (met_order_.empty()) return;
    const RecordTable tags = corpus_.record.table();
    for (const std::uint32_t n : met_order_) {
        const RecordTag t = tags[n];
        const CoocEntries entries = cooc_entries({t.forme, t.lemme, n, t.ponctuation, false});
        const std::int32_t met = met_by_tag_[n];
        if (entries.forme != CoocEntries::none) r_.cooc_formes.value(entries.forme_bucket, entries.forme).nb += met;
        if (entries.lemme != CoocEntries::none) r_.cooc_lemmes.value(entries.lemme_bucket, entries.lemme).nb += met;
    }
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
    resolve();
    r_.counts_without_record = !by_record() && (panel_.mode >= 2 || sequence_);
    collect();
    add_met_tags();
    // Through a record without places, the paths that read no run of its numbers (the places of the
    // index, neighbours looked up) check them before the answer goes out; after a scan this costs
    // nothing. With places, what a query reads is checked as it is read, and the numbers are checked
    // before their neighbours are looked up (start places taken from the index are only compared with
    // them).
    if (record_query_ && !corpus_.record.has_places()) corpus_.record.check();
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

QueryResults EXECUTER_REQUETE(const OpenCorpus& corpus, PageGrid& grid, const QueryPanel& panel) {
    QueryResults results;
    Query(corpus, grid, panel, results).run();
    return results;
}

OccurrenceSpan occurrence_span(const QueryResults& r, PageGrid& grid, std::int32_t o) {
    if (o < 1 || o > r.nb_occurrences || !r.offsets_recorded) return {};
    const auto i = static_cast<std::size_t>(o);
    if (!r.offsets_deferred) return {r.tab_position_occ[i], r.tab_longueur_occ[i]};
    return span_at(grid, r.tab_corpus_occ[i], std::max(r.nb_items, 1), !r.tab_items_requete.empty());
}

}  // namespace vd
