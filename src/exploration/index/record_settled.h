#pragma once
// What queries through the per-position record settle once per opened index and keep with the record:
// the record tags of each form, lemma and category asked for. Not for use outside the query engine's own
// files (query_engine.cpp, query_items.*, query_pages.*, query_record*, query_run.*, query_walk.*).

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "exploration/index/index_tables.h"
#include "platform/text.h"

namespace vd::query {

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

}  // namespace vd::query
