#pragma once
// A word table in buckets: one bucket per key (length class 0 to 15, letter class 0 to 20), each holding
// its entries in insertion order, a key string and a value each (the value stands for the parallel
// arrays that share an entry: a marker, a frequency...). Entries are numbered from 0 in their bucket.
//
// A look-up returns the first entry equal to the word (exact comparison), as a scan of the bucket from
// its first entry would, in constant time through a hash index kept beside each bucket. Entries are
// never removed one by one; emptying a bucket forgets all of them (none stays reachable). Buckets have
// no size limit.
//
// Keys are strings (Key = std::string), or views (Key = std::string_view) for a table loaded from files
// that it keeps: a word appended with append_kept is then pointed to where it lies (a table of hundreds
// of thousands of entries makes no string for each), and any other word appended is copied into bytes
// the table keeps. A copy of the table points into the same bytes, which stay as long as either.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/large_memory.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/first_entry_index.h"
#include "toolkit/text_arena.h"

namespace vd {

// The value of a table whose entries are words only.
struct NoValue {};

namespace bucket_table_detail {
// Where the words copied into a table of views lie: the bytes the table copies into now, and those its
// copies' words lie in, kept as long as the table.
struct ViewedBytes {
    std::shared_ptr<TextArena> own;
    std::vector<std::shared_ptr<const TextArena>> shared;

    ViewedBytes() = default;
    // A copy keeps the bytes of the table copied and copies its own words apart, so that two copies never
    // write into the same bytes.
    ViewedBytes(const ViewedBytes& other) : shared(other.shared) {
        if (other.own) shared.push_back(other.own);
    }
    ViewedBytes& operator=(const ViewedBytes& other) {
        if (this != &other) *this = ViewedBytes(other);
        return *this;
    }
    ViewedBytes(ViewedBytes&&) = default;
    ViewedBytes& operator=(ViewedBytes&&) = default;

    std::string_view copy(std::string_view word) {
        if (!own) own = std::make_shared<TextArena>();
        return own->store(word);
    }
};
// Nothing to keep for a table of strings.
struct NoBytes {};
}  // namespace bucket_table_detail

template <class Value, class Key = std::string>
class BucketTable {
    static_assert(std::is_same_v<Key, std::string> || std::is_same_v<Key, std::string_view>);
    static constexpr bool views = std::is_same_v<Key, std::string_view>;

public:
    static constexpr std::size_t npos = FirstEntryIndex::npos;

    struct Found {
        std::size_t entry;
        bool found;  // true: the word was there already; false: it has just been appended
    };

    BucketTable() : buckets_(nb_length_classes * nb_letter_classes) {}
    // A table that takes its buckets at its first write (tens of kilobytes of fresh memory, a page fault
    // a page): one that mostly stays empty, such as a query's cooccurrents when none are asked for. Its
    // first write must not run beside any other access on another thread (a table taken with its
    // buckets may be filled bucket by bucket on several threads).
    struct TakenWhenWritten {};
    explicit BucketTable(TakenWhenWritten) {}

    std::size_t count(const BucketKey& k) const { return bucket(k).keys.size(); }
    const Key& key(const BucketKey& k, std::size_t entry) const { return bucket(k).keys.at(entry); }
    Value& value(const BucketKey& k, std::size_t entry) { return bucket(k).values.at(entry); }
    const Value& value(const BucketKey& k, std::size_t entry) const { return bucket(k).values.at(entry); }
    std::span<const Key> keys(const BucketKey& k) const { return bucket(k).keys; }
    std::span<Value> values(const BucketKey& k) { return bucket(k).values; }
    std::span<const Value> values(const BucketKey& k) const { return bucket(k).values; }

    // The first entry of bucket `k` equal to `word`, or npos.
    std::size_t find(const BucketKey& k, std::string_view word) const {
        const Bucket& b = bucket(k);
        return b.index.find(word, FirstEntryIndex::hash(word), b.keys);
    }

    // Appends `word` to bucket `k` even when the bucket holds it already (a later equal entry is never
    // the one a look-up finds). Returns the new entry.
    std::size_t append(const BucketKey& k, std::string_view word, Value v = Value{}) {
        Bucket& b = bucket(k);
        const std::uint32_t h = FirstEntryIndex::hash(word);
        const bool known = b.index.find(word, h, b.keys) != npos;
        return push(b, word, h, std::move(v), !known);
    }

    // The same for a table of views, pointing to `word` where it lies: its bytes must stay as long as the
    // table (a file the table's owner keeps).
    std::size_t append_kept(const BucketKey& k, std::string_view word, Value v = Value{})
        requires views
    {
        Bucket& b = bucket(k);
        const std::uint32_t h = FirstEntryIndex::hash(word);
        const bool known = b.index.find(word, h, b.keys) != npos;
        b.keys.push_back(word);
        b.values.push_back(std::move(v));
        if (!known) b.index.add_last(h, b.keys);
        return b.keys.size() - 1;
    }

    // The first entry equal to `word`, or a new entry holding it and `v` when there is none.
    Found find_or_append(const BucketKey& k, std::string_view word, Value v = Value{}) {
        Bucket& b = bucket(k);
        const std::uint32_t h = FirstEntryIndex::hash(word);
        if (const std::size_t at = b.index.find(word, h, b.keys); at != npos) return {at, true};
        return {push(b, word, h, std::move(v), true), false};
    }

    // Room for `entries` more entries in bucket `k`, taken at once (with huge pages preferred for a
    // large bucket) instead of growing entry by entry into fresh memory, its hash index sized for them.
    void reserve(const BucketKey& k, std::size_t entries) {
        Bucket& b = bucket(k);
        reserve_large(b.keys, b.keys.size() + entries);
        reserve_large(b.values, b.values.size() + entries);
        b.index.reserve(b.keys.size() + entries);
    }

    void clear_bucket(const BucketKey& k) {
        if (buckets_.empty()) return;
        Bucket& b = bucket(k);
        b.keys.clear();
        b.values.clear();
        b.index.clear();
    }

    // Empties the buckets of length class 1 to 15 and letter class 1 to 20, the buckets that have files;
    // those of length or letter class 0 keep their entries.
    void clear_lettered_buckets() {
        for (const BucketKey key : file_buckets()) clear_bucket(key);
    }

    void clear() {
        for (const BucketKey key : all_buckets()) clear_bucket(key);
    }

private:
    struct Bucket {
        std::vector<Key> keys;
        std::vector<Value> values;
        FirstEntryIndex index;
    };

    Bucket& bucket(const BucketKey& k) {
        if (buckets_.empty()) buckets_.resize(nb_length_classes * nb_letter_classes);
        return buckets_[bucket_slot(k)];
    }
    // A table without its buckets yet reads as empty.
    const Bucket& bucket(const BucketKey& k) const {
        static const Bucket none;
        return buckets_.empty() ? none : buckets_[bucket_slot(k)];
    }

    std::size_t push(Bucket& b, std::string_view word, std::uint32_t h, Value v, bool first) {
        if constexpr (views) b.keys.push_back(bytes_.copy(word));
        else b.keys.emplace_back(word);
        b.values.push_back(std::move(v));
        if (first) b.index.add_last(h, b.keys);
        return b.keys.size() - 1;
    }

    std::vector<Bucket> buckets_;
    [[no_unique_address]] std::conditional_t<views, bucket_table_detail::ViewedBytes, bucket_table_detail::NoBytes> bytes_;
};

// Empties the tagging window's word tables as its compound marking does after the last text: the buckets
// of length class 1 to 15 and letter class 1 to 20 of each table passed; the others keep their entries.
template <class... Tables>
void RAZ_TABLES_ALPHA(Tables&... tables) {
    (tables.clear_lettered_buckets(), ...);
}

}  // namespace vd
