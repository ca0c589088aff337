#pragma once
// The numbering of the per-position record's tags as "Indexer" meets them: each distinct tag (without
// its k=) numbered from 0 in the order it is first met, looked up at every corpus position.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/large_memory.h"
#include "toolkit/tag_hash.h"
#include "toolkit/text_list.h"

namespace vd {

// Distinct tags by number: tag n's bytes and its TagNumbering::hash_of.
struct TagList {
    TextList tags;
    std::vector<std::uint32_t> hashes;
    std::size_t size() const { return tags.size(); }
    std::string_view tag(std::size_t n) const { return tags[n]; }
    std::uint32_t hash(std::size_t n) const { return hashes[n]; }
};

// Distinct tags numbered from 0 in the order they are first met. A look-up, made for every corpus
// position, reads an entry of a small table of recent tags, which says where the tag's bytes are, and
// those bytes; failing that, one slot of an open-addressing table (a hash and a number) and the tag's
// bytes found from its number. Nothing is allocated once the table is warm.
class TagNumbering {
public:
    static std::uint32_t hash_of(std::string_view tag) noexcept { return tag_hash(tag); }

    // The number of `tag`, whose hash_of is `hash`: the next one when it is new.
    std::uint32_t number(std::string_view tag, std::uint32_t hash) {
        // Most positions carry one of a few hundred tags (punctuation, articles, prepositions): the
        // last tag met under each of a few thousand hashes answers them from the cache, where the
        // table of every tag, larger than the cache, would cost a memory read a position.
        // The entry says where the tag's bytes are: a hit reads them and nothing of the tables.
        Recent& recent = recent_[hash & (recent_.size() - 1)];
        if (recent.number_plus_one != 0 && recent.hash == hash && recent.size == tag.size() &&
            std::memcmp(list_.tags.data() + recent.begin, tag.data(), tag.size()) == 0)
            return recent.number_plus_one - 1;
        const std::uint32_t n = find_or_add(tag, hash);
        const std::size_t begin = list_.tags.begin_of(n);
        // A tag too long for the entry's size is always looked up in the table.
        if (tag.size() <= UINT32_MAX) recent = {hash, n + 1, static_cast<std::uint32_t>(tag.size()), begin};
        return n;
    }
    std::size_t size() const { return list_.size(); }
    std::string_view tag(std::size_t n) const { return list_.tag(n); }
    std::uint32_t hash(std::size_t n) const { return list_.hash(n); }
    // Numbers the next tags into the storage of `spare`, a list taken before, emptied: its memory is warm.
    void reuse(TagList&& spare) {
        if (list_.size() != 0) take();
        spare.tags.clear();
        spare.hashes.clear();
        list_ = std::move(spare);
    }
    // The tags numbered so far, handed over; the numbering starts again from none, with its look-up
    // tables kept warm for the next ones. Only the slots in use are emptied: a table grown for a large
    // file would otherwise be written whole for each small one after it.
    TagList take() {
        for (const std::uint32_t i : used_slots_) slots_[i] = Slot{};
        used_slots_.clear();
        std::fill(recent_.begin(), recent_.end(), Recent{});
        return std::exchange(list_, TagList{});
    }

private:
    // Eight bytes: the table is written whole at each growth and read at random, where its bytes
    // are the cost. The tag's bytes are found from its number.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t number_plus_one = 0;  // 0: free
    };
    struct Recent {
        std::uint32_t hash = 0;
        std::uint32_t number_plus_one = 0;  // 0: none
        std::uint32_t size = 0;
        std::size_t begin = 0;  // of the tag's bytes in list_.tags
    };

    std::uint32_t find_or_add(std::string_view tag, std::uint32_t hash) {
        if ((list_.size() + 1) * 2 > slots_.size()) grow();
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.number_plus_one == 0) {
                slot = {hash, static_cast<std::uint32_t>(list_.size() + 1)};
                // Fresh memory costs more in page faults than the look-ups themselves: the lists grow
                // on huge pages.
                reserve_large_growing(used_slots_, used_slots_.size() + 1);
                list_.tags.reserve_large_for_one_more(tag.size());
                reserve_large_growing(list_.hashes, list_.hashes.size() + 1);
                used_slots_.push_back(static_cast<std::uint32_t>(i));
                list_.tags.push_back(tag);
                list_.hashes.push_back(hash);
                return slot.number_plus_one - 1;
            }
            if (slot.hash == hash && this->tag(slot.number_plus_one - 1) == tag) return slot.number_plus_one - 1;
        }
    }
    // Load at most one half: probes stay short and a free slot always ends a search.
    void grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_ = {};
        const std::size_t size = old.empty() ? 1024 : old.size() * 2;
        reserve_large(slots_, size);
        slots_.assign(size, Slot{});
        const std::size_t mask = slots_.size() - 1;
        for (const std::uint32_t used : used_slots_) {
            const Slot& slot = old[used];
            std::size_t i = slot.hash & mask;
            while (slots_[i].number_plus_one != 0) i = (i + 1) & mask;
            slots_[i] = slot;
            // The used slots are listed by tag number: tag n's slot is the nth.
            used_slots_[slot.number_plus_one - 1] = static_cast<std::uint32_t>(i);
        }
    }

    std::vector<Slot> slots_;  // a power of two of them
    std::vector<std::uint32_t> used_slots_;  // the slot of each tag, by number
    // A power of two of them.
    std::vector<Recent> recent_ = std::vector<Recent>(4096);
    TagList list_;
};

}  // namespace vd
