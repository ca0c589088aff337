#pragma once
// The pages' engine: a query answered from the index's places and the token pages, as an index without
// the per-position record answers every query, and as any index answers forms, lists of forms and
// truncations. A form too frequent for the per-text indexer to keep its places counts for nothing
// here, and the query says so. Not for use outside the query engine's own files
// (query_engine.cpp, query_items.*, query_pages.*, query_record*, query_run.*, query_walk.*).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "exploration/index/index_tables.h"
#include "exploration/index/query_run.h"

namespace vd::query {

class PagesEngine : QueryPart {
public:
    explicit PagesEngine(QueryRun& q) : QueryPart(q) {}

    // The start of the sequence of q.items: its rarest item whose places the index holds all, its tags
    // in results.tab_balises_item; or the message that says why no item can start it.
    void start_sequence();
    // The occurrences of the tags of results.tab_balises_item (the start tags of a sequence): their
    // entries looked up, the limits settled, the pages they need read at once, then each tag's occurrences.
    void collect();

private:
    // The index entries of the tags asked for, in their order: none for a tag whose places the index does
    // not keep (too frequent), listed in `unlisted` and its form in `non_indexees`, which the messages say.
    struct Entries {
        std::vector<const TagEntry*> entries;
        std::vector<std::string> non_indexees;
        std::vector<std::size_t> unlisted;
    };
    Entries look_up_entries();
    // What the answer records (offsets, contexts) by the expected count, whether pages are read, and the
    // room the occurrences take.
    void settle_limits(bool single);
    // The occurrences of tag `tag` (its entry `entry`), walked; `positions` is scratch.
    void collect_tag(std::string_view tag, const TagEntry* entry, bool single, std::vector<std::int32_t>& positions);
    // Whether the sequence whose start item stands at p is there, its length in `longueur`.
    bool sequence_at(std::int64_t p, std::int32_t& longueur);

    std::vector<const TagEntry*> start_entries_;  // a sequence: the entries of the tags it starts from
};

}  // namespace vd::query
