#pragma once
// The in-memory tables of an exploration index: the full-tag, form and lemma indexes in buckets of
// the home window's key (CASIER_MOT), and the category index. "Indexer" fills them from the per-text
// index files and writes them out; loading an indexed corpus fills them from the index files.
//
// Entries keep their order of first appearance in the corpus; a look-up returns the first equal
// entry through the hash index beside each bucket, as a scan of the bucket would.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/bucket_table.h"
#include "toolkit/first_entry_index.h"

namespace vd {

// An entry of the full-tag index (key: the tag without its k= attribute).
struct TagEntry {
    std::int64_t frequence = 0;
    std::string positions;  // the CODE_POSITION of every recorded occurrence, in corpus order
    std::uint32_t rang = 0;  // the tag's number, from 0, in order of first appearance over the corpus
};

// An entry of the form, lemma or category index.
struct KeyEntry {
    std::int64_t frequence = 0;
    // The distinct tags that carry the key, concatenated in order of first appearance, as the index
    // files hold them.
    std::string balises;
    // While an index is built: the same tags by their `rang`, the field being concatenated once, when
    // the index is written.
    std::vector<std::uint32_t> rangs_balises;

    // Records tag `rang` unless it is the last one recorded. A tag reaches the entries of its form,
    // lemma and categories only when it first appears (afterwards only its count is added), and its
    // repeated category keys come one after another, so this is "when the field does not hold it yet".
    void add_tag(std::uint32_t rang) {
        if (rangs_balises.empty() || rangs_balises.back() != rang) rangs_balises.push_back(rang);
    }
};

// The category index: keys in order of first appearance, with a hash index. Loaded from an index file,
// the table keeps the file's text and copies an entry's tags out of it when the entry is first asked
// for: the file runs to megabytes (every tag under each of its categories) and a query asks for one
// or two categories.
class CategoryTable {
public:
    std::size_t size() const { return keys_.size(); }
    const std::string& key(std::size_t i) const { return keys_.at(i); }
    // Inline: the index builder asks for an entry at every category of every lexicon line.
    const KeyEntry& entry(std::size_t i) const {
        const KeyEntry& e = entries_.at(i);
        if (ranges_[i].pending) fill(i);
        return e;
    }
    KeyEntry& entry(std::size_t i) { return const_cast<KeyEntry&>(std::as_const(*this).entry(i)); }

    // The first entry of `key`, or FirstEntryIndex::npos.
    std::size_t find(std::string_view key) const;
    // The entry of `key`, appended when new.
    std::size_t find_or_append(std::string_view key);
    // Appends an entry even when the key is there already (a file may repeat a key).
    std::size_t append(std::string_view key, KeyEntry entry);
    // The text of the file the table is loaded from (replacing any before); the tags of the entries
    // append_from_source appends are ranges of it.
    void keep_source(std::string text) { source_ = std::move(text); }
    std::string_view source() const { return source_; }
    // Appends an entry whose tags are `size` bytes of the kept text from `offset`.
    std::size_t append_from_source(std::string_view key, std::int64_t frequence, std::size_t offset, std::size_t size);
    void clear();

private:
    struct SourceRange {
        std::size_t offset = 0, size = 0;
        bool pending = false;  // the tags are still in the kept text only
    };
    // Copies entry i's tags out of the kept text.
    void fill(std::size_t i) const;

    std::vector<std::string> keys_;
    mutable std::vector<KeyEntry> entries_;
    mutable std::vector<SourceRange> ranges_;  // parallel to entries_
    std::string source_;
    FirstEntryIndex index_;
};

struct ExplorationTables {
    BucketTable<TagEntry> lexindex;  // full tags
    BucketTable<KeyEntry> formes;    // forms (lower-cased when the index folds case)
    BucketTable<KeyEntry> lemmes;    // whole l= values, in the bucket of the lemma before its last "_"
    CategoryTable categories;

    // Whether any tag carries a lemma: an index made before the texts were tagged holds none.
    bool holds_lemmas() const;
    // Whether the index was built without case distinction: no form key holds a capital. (An index of
    // a corpus without capitals reads the same either way.) Settled by one scan of the forms the first
    // time it is asked (load_index_tables asks), then kept until clear(): the tables do not change once
    // an index is opened, and every query asks.
    bool folds_case() const;
    void clear();

private:
    mutable std::optional<bool> folds_case_;
};

}  // namespace vd
