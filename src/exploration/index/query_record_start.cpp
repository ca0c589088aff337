#include "exploration/index/query_record.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "toolkit/bucket_keys.h"

// The start of a query through the per-position record: the record tags of each item, in the order
// the index lists them.

namespace vd::query {

namespace {

// `numbers` (record tag numbers, in number order) in the order listed_tags(take) gives their tags, each
// once, then the others in number order: a count box lists first what the index lists.
template <class Listed>
std::vector<std::uint32_t> listed_order(const UnitRecord& record, const std::vector<std::uint32_t>& numbers, Listed listed_tags) {
    const RecordTable tags = record.table();
    // "Indexer" numbers the tags in the order the index lists them: the next tag listed is then most
    // often the one after the last found, and only the others are looked up, in a table made at the
    // first of them.
    std::optional<RecordTagIndex> matcher;
    std::size_t after = 0;  // in `numbers`, after the last tag found
    std::vector<std::uint32_t> order;
    order.reserve(numbers.size());
    std::vector<std::uint8_t> listed(numbers.size());
    listed_tags([&](std::string_view tag) {
        std::optional<std::size_t> i;
        if (after < numbers.size() && tags[numbers[after]].balise == tag) {
            i = after;
        } else {
            if (!matcher) matcher.emplace(tags, numbers);
            i = matcher->place(tag);
        }
        if (!i || listed[*i]) return;
        listed[*i] = 1;
        order.push_back(numbers[*i]);
        after = *i + 1;
    });
    for (std::size_t i = 0; i < numbers.size(); ++i)
        if (!listed[i]) order.push_back(numbers[i]);
    return order;
}

// A category's key among those settled: its code and its inflection.
std::string category_key(const Item& item) {
    std::string key = item.categorie;
    key += '\t';
    key += item.flexion;
    return key;
}

}  // namespace

std::vector<std::uint32_t> RecordEngine::walked_order(const std::vector<std::uint32_t>& numbers) const {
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

RecordSettled& RecordEngine::settled() {
    if (settled_) return *settled_;
    const auto make = [&] { return std::make_shared<RecordSettled>(t_); };
    settled_ = std::static_pointer_cast<RecordSettled>(corpus_.record.companion(make));
    // A copy of the open corpus shares the record of the corpus it copies, not its tables.
    if (settled_->tables() != &t_) settled_ = make();
    return *settled_;
}

std::vector<std::uint32_t> RecordEngine::in_bucket_order(const std::vector<std::uint32_t>& numbers) const {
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

std::shared_ptr<const RecordCategory> RecordEngine::category_of(const Item& item) {
    const UnitRecord& record = corpus_.record;
    std::shared_ptr<const RecordCategory> category = settled().category(category_key(item), [&] {
        const RecordTable tags = record.table();
        RecordCategory c;
        for (std::uint32_t n = 0; n < tags.size(); ++n) {
            const RecordTag& t = tags[n];
            if (!record_matches(item, t, false)) continue;
            c.numbers.push_back(n);
            c.frequence += t.frequence;
        }
        // The order of the index's entry, then the others (numbers, post-clitics); an inflection alone
        // lists the tags of every bucket of the index in turn, each bucket's in the index's order. The
        // record numbers the tags the index holds first, in the index's order, which is also that of a
        // category entry's tags and of each bucket's: the order is found from the numbers, with no tag of
        // the index read.
        c.listed_order = item.categorie.empty() ? walked_order(c.numbers) : c.numbers;
        return c;
    });
    // Its tags and counts are the index's before anything is answered from them.
    q_.prove_tags(category->numbers);
    return category;
}

std::shared_ptr<const CategoryPlacement> RecordEngine::category_placement(const Item& item) {
    const std::shared_ptr<const RecordCategory> category = category_of(item);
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

bool RecordEngine::few_places(std::int64_t places) const {
    return places * 256 < corpus_.taille_corpus;
}

std::vector<std::uint32_t> RecordEngine::item_numbers(const Item& item, std::int64_t& frequence) {
    const UnitRecord& record = corpus_.record;
    const RecordTable tags = record.table();
    std::vector<std::uint32_t> numbers;
    frequence = 0;
    if (item.kind == 'c') {
        const std::shared_ptr<const RecordCategory> c = category_of(item);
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
        q_.each_lemma_entry(item, [&](const KeyEntry& entry) { for_each_tag(entry.balises, take); });
    } else {
        q_.each_form_tag(item.text, item.folded, take);
    }
    numbers.insert(numbers.end(), item_tags->unplaced.begin(), item_tags->unplaced.end());
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    q_.prove_tags(numbers);
    for (const std::uint32_t n : numbers) frequence += tags[n].frequence;
    return numbers;
}

bool RecordEngine::index_places_all(const std::vector<std::uint32_t>& numbers) const {
    const RecordTable tags = corpus_.record.table();
    return !numbers.empty() && std::all_of(numbers.begin(), numbers.end(), [&](std::uint32_t n) {
        const RecordTag& t = tags[n];
        return placed_whole(find_tag(t_, t.balise, t.forme), t.frequence);
    });
}

void RecordEngine::add_start(std::uint32_t number, const TagEntry* entry) {
    start_numbers_.push_back(number);
    start_tag_entries_.push_back(entry);
    r_.tab_balises_item.push_back(corpus_.record.table()[number].balise);
}

void RecordEngine::start_lemmas(const std::vector<std::string>& lemmes) {
    started_ = true;
    for (const std::string& lemme : lemmes) {
        const Item item = lemma_item(lemme, t_);
        std::int64_t frequence = 0;
        add_starts(item_numbers(item, frequence), [&](const auto& take) {
            q_.each_lemma_entry(item, [&](const KeyEntry& entry) { for_each_tag(entry.balises, take); });
        });
    }
}

template <class Listed>
void RecordEngine::add_starts(const std::vector<std::uint32_t>& numbers, Listed listed_tags) {
    for (const std::uint32_t n : listed_order(corpus_.record, numbers, listed_tags)) add_start(n);
}

// Every item is tested through the record, so any can start the sequence: the rarest of those whose
// places the index holds all (the item a sequence always started from, so that its occurrences come
// in the same order; the first of the rarest), else the rarest. Whether the rarest is placed matters
// only when another is: the others are asked first, the less frequent first, up to the first placed.
void RecordEngine::start_sequence() {
    std::vector<std::vector<std::uint32_t>> numbers(q_.items.size());
    std::vector<std::int64_t> frequences(q_.items.size());
    std::size_t absents = 0, rarest = 0;
    for (std::size_t k = 0; k < q_.items.size(); ++k) {
        numbers[k] = item_numbers(q_.items[k], frequences[k]);
        if (frequences[k] == 0) ++absents;
        if (frequences[k] < frequences[rarest]) rarest = k;
    }
    const auto placed = [&](std::size_t k) {
        return q_.items[k].kind == 'c' ? category_placement(q_.items[k])->placed : index_places_all(numbers[k]);
    };
    std::vector<std::size_t> others;
    for (std::size_t k = 0; k < q_.items.size(); ++k)
        if (k != rarest) others.push_back(k);
    std::stable_sort(others.begin(), others.end(), [&](std::size_t a, std::size_t b) { return frequences[a] < frequences[b]; });
    const auto other = std::find_if(others.begin(), others.end(), placed);
    const std::size_t start = other == others.end() || placed(rarest) ? rarest : *other;
    if (absents == q_.items.size()) {
        r_.messages.emplace_back("Saisie incorrecte ou items absents du corpus");
        return;
    }
    started_ = true;
    r_.item_rare = static_cast<std::int32_t>(start + 1);
    // The other items are tested at each place by a flag a position, set from the places of their tags,
    // or by a flag a tag number, tested against the numbers around each place.
    unit_sets_.resize(q_.items.size());
    by_position_ = tested_by_position(start, frequences);
    if (q_.items.size() > 1)
        for (std::size_t k = 0; k < q_.items.size(); ++k) {
            if (k == start) continue;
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
    if (q_.items[start].kind == 'c') {
        const std::shared_ptr<const RecordCategory> c = category_of(q_.items[start]);
        // Its placement decides only for an item alone, or a start few enough to be read from the
        // index's places (collect).
        std::shared_ptr<const CategoryPlacement> placement;
        if (q_.items.size() == 1 || few_places(c->frequence)) placement = category_placement(q_.items[start]);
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
        q_.each_item_tag(q_.items[start], [&](std::string_view tag, const TagEntry*) { take(tag); });
    });
}

// Reading the neighbours' numbers costs a look-up at each start place, and the proof of each block of
// the numbers it meets for the first time (once per opened index); a set of positions costs the places of
// the item's tags and a bit a corpus position. Estimated in nanoseconds on ten million units: a block's
// proof 20 µs (the 610 blocks of the whole record 12 ms), a neighbour 40 ns, a place 4 ns, a set 0.6 ms.
// The sets a session builds where the proven numbers would have cost less add up, and once they have
// cost as much as the proofs, the numbers are read: a first query does not pay the proofs for a saving
// of a millisecond, and a session that asks many such sequences pays them once.
std::vector<std::uint8_t> RecordEngine::tested_by_position(std::size_t start, const std::vector<std::int64_t>& frequences) {
    const UnitRecord& record = corpus_.record;
    std::vector<std::uint8_t> by_position(q_.items.size(), 0);
    if (q_.sequence_test != SequenceTest::cheaper) {
        for (std::size_t k = 0; k < q_.items.size(); ++k) by_position[k] = k != start && q_.sequence_test == SequenceTest::by_positions;
        return by_position;
    }
    const std::int64_t taille = corpus_.taille_corpus;
    const std::int64_t neighbour = 40 * frequences[start];
    const auto unproven = static_cast<std::int64_t>(record.numbers_left_to_prove());
    const std::int64_t proofs = std::min(frequences[start], unproven) * 20'000;
    const std::int64_t check = std::max<std::int64_t>(0, proofs - settled().sets_overpaid());
    std::int64_t all_by_places = 0, best = 0;
    for (std::size_t k = 0; k < q_.items.size(); ++k) {
        if (k == start) continue;
        const std::int64_t set = 4 * frequences[k] + taille / 16;
        all_by_places += set;
        best += std::min(set, neighbour);
        by_position[k] = set <= neighbour;
    }
    // Proving the numbers pays only when it saves more than it costs.
    if (all_by_places <= best + check) {
        for (std::size_t k = 0; k < q_.items.size(); ++k) by_position[k] = k != start;
        settled().overpay_sets(all_by_places - best);
    }
    return by_position;
}

}  // namespace vd::query
