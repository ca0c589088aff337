#pragma once
// The record's engine: lemma, category and sequence queries answered through the per-position record,
// where every unit counts, frequent forms and numbers included. Its start (query_record_start.cpp)
// settles the record tags of each item, in the order the index lists them; its collection
// (query_record_collect.cpp) finds the occurrences from the index's places where they are few and all
// there, else from the record's places of the start tags.
// Not for use outside the query engine's own files
// (query_engine.cpp, query_items.*, query_pages.*, query_record*, query_run.*, query_walk.*).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exploration/index/query_run.h"
#include "exploration/index/record_settled.h"
#include "exploration/index/unit_record.h"

namespace vd::query {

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

// Whether the index holds every place of the tag whose entry is `e` and whose count is `frequence`.
inline bool placed_whole(const TagEntry* e, std::int64_t frequence) {
    return e && static_cast<std::int64_t>(e->positions.size() / 3) == frequence;
}

// Before tag numbers[i] is read, in a loop over tens of thousands of tags in an order of their own (a
// category's listed order: an inflection alone lists them bucket by bucket, all over the table): the
// entry of a tag sixteen ahead and the bytes of one eight ahead, whose entry has come in meanwhile, are
// brought toward the caches. Halves the count box and the start tags of "$s".
inline void prefetch_listed(const RecordTable& tags, const std::vector<std::uint32_t>& numbers, std::size_t i) {
    if (i + 16 < numbers.size()) tags.prefetch_entry(numbers[i + 16]);
    if (i + 8 < numbers.size()) tags.prefetch_tag(numbers[i + 8]);
}

class RecordEngine : QueryPart {
public:
    explicit RecordEngine(QueryRun& q) : QueryPart(q) {}

    // The start tags of a lemma or list of lemmas (`lemmes`, as typed): for each, the tags the lemma
    // index lists under every spelling of its ligatures (lemma_item), then the record's other tags of
    // that lemma, in number order.
    void start_lemmas(const std::vector<std::string>& lemmes);
    // The start of the sequence of q.items, every item tested through the record.
    void start_sequence();
    // The occurrences, from the places of the start tags when the index holds them all and that is
    // cheaper, else through the record. None when no start was settled (no item in the corpus, an index
    // without lemmas).
    void collect();

private:
    // What this engine settles once per index (see RecordSettled).
    RecordSettled& settled();
    // The places in `numbers` (record tag numbers, in number order) by the bucket of each tag's form in
    // the index, then by number.
    std::vector<std::uint32_t> in_bucket_order(const std::vector<std::uint32_t>& numbers) const;
    // `numbers` (in number order) in the order the walk of every bucket of the index lists their tags,
    // then those the index does not hold, in number order.
    std::vector<std::uint32_t> walked_order(const std::vector<std::uint32_t>& numbers) const;
    // Whether the index holds every place of each of the record tags `numbers` (and there are some).
    bool index_places_all(const std::vector<std::uint32_t>& numbers) const;
    // The record's tags that `item` matches, in number order; their total count in `frequence`. A
    // category's are settled once per index; a form's or a lemma's are those the index lists for it and
    // those of the tags the index does not place that match it.
    std::vector<std::uint32_t> item_numbers(const Item& item, std::int64_t& frequence);
    // The tags of category item `item`, settled once per index.
    std::shared_ptr<const RecordCategory> category_of(const Item& item);
    // Whether the index places every tag of category item `item`, settled once per index.
    std::shared_ptr<const CategoryPlacement> category_placement(const Item& item);
    // Whether a start of `places` places may be read from the index's places (where it holds them all)
    // rather than from the record: only when they are few beside the corpus.
    bool few_places(std::int64_t places) const;
    // Appends record tag `number` (its LEXINDEX entry `entry` when known) to the start tags, and its tag
    // to tab_balises_item.
    void add_start(std::uint32_t number, const TagEntry* entry = nullptr);
    // The start tags of `numbers` (in number order): first those of the tags listed_tags(take) hands to
    // take, in that order (the index's order), then the others in number order (numbers, post-clitics).
    template <class Listed>
    void add_starts(const std::vector<std::uint32_t>& numbers, Listed listed_tags);
    // For each item of a sequence that starts from item `start` (frequences: each item's count), whether
    // it is tested by a set of positions rather than by its tag numbers: whichever costs less.
    std::vector<std::uint8_t> tested_by_position(std::size_t start, const std::vector<std::int64_t>& frequences);

    // Whether the sequence whose start unit is at p, a unit of a start tag, is there.
    bool sequence_at(std::int64_t p) const;
    // For each start listing, the first listing of the same tag: itself but where a list names a lemma
    // twice. Found with a bit a record tag, the repeated ones by a sort: no slot a tag of the record.
    std::vector<std::uint32_t> first_listings() const;
    // Whether the index records every place of each start tag, where that decides (an item alone, or a
    // start of few places beside the corpus), the start tags' entries looked up where still unknown.
    bool starts_placed_whole(std::int64_t units, std::int64_t places);
    // The places where the query is found from each start tag, found before anything is recorded: from
    // the index's places (`from_index`, each checked against the record's number there) or from the
    // record's places of the start tags.
    struct FoundPlaces {
        std::vector<std::vector<std::int32_t>> of_tag;  // by distinct start tag
        std::vector<std::uint32_t> slot;                // each start listing's distinct tag
        bool from_index = false;
    };
    FoundPlaces find_places(bool from_index);
    // Records the occurrences found, start listing after start listing: the limits settled by their
    // count, the pages read for what is shown, each occurrence added and walked around.
    void add_found(const FoundPlaces& found);
    // The limits of a query whose `total` occurrences are known before any is added: offsets up to
    // max_ordered, contexts for a concordance up to max_concordance, pages read only for the contexts and
    // the micro-distribution; room made for the occurrences.
    // `every_position`: the corpus position of every occurrence is kept, not only within the display
    // order's limit (offsets_recorded). Past it no view reads the positions of a single item asked without
    // cooccurrents, and a frequent category's would be megabytes of fresh memory.
    void settle_limits(std::int64_t total, bool every_position = true);
    // collect for a single item whose start tags the index places all.
    void collect_placed();
    // collect for a single item some of whose `total` places the index does not hold, when no page is to
    // be read.
    void collect_single(std::int64_t total);
    // Its end, once the slots of each tag's first listing (first: first_listings(); begin_of: each
    // listing's first slot) are filled, their texts counted in in_text.
    void finish_single(std::int64_t total, const std::vector<std::uint32_t>& first, const std::vector<std::uint32_t>& begin_of,
                       const std::vector<std::int32_t>& in_text);

    bool started_ = false;  // by start_lemmas, or by start_sequence for a sequence with an item in the corpus
    std::shared_ptr<RecordSettled> settled_;
    // The flags of each unit's tags (a sequence), and by item whether they flag positions (from the
    // places) rather than tag numbers.
    std::vector<TagBits> unit_sets_;
    std::vector<std::uint8_t> by_position_;
    // The start tags by record number in the order their counts are listed (a list may name a lemma
    // twice), their LEXINDEX entries (null: not looked up), and whether the index places every start tag,
    // when known.
    std::vector<std::uint32_t> start_numbers_;
    std::vector<const TagEntry*> start_tag_entries_;
    std::optional<bool> starts_placed_;
};

}  // namespace vd::query
