#pragma once
// The in-memory tables of an exploration index: the full-tag, form and lemma indexes in buckets of
// the home window's key (CASIER_MOT), and the category index. "Indexer" fills them from the per-text
// index files and writes them out; loading an indexed corpus fills them from the index files.
//
// Entries keep their order of first appearance in the corpus; a look-up returns the first equal
// entry through the hash index beside each bucket, as a scan of the bucket would.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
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

// The category index: keys in order of first appearance, with a hash index.
class CategoryTable {
public:
    std::size_t size() const { return keys_.size(); }
    const std::string& key(std::size_t i) const { return keys_.at(i); }
    KeyEntry& entry(std::size_t i) { return entries_.at(i); }
    const KeyEntry& entry(std::size_t i) const { return entries_.at(i); }

    // The first entry of `key`, or FirstEntryIndex::npos.
    std::size_t find(std::string_view key) const;
    // The entry of `key`, appended when new.
    std::size_t find_or_append(std::string_view key);
    // Appends an entry even when the key is there already (a file may repeat a key).
    std::size_t append(std::string_view key, KeyEntry entry);
    void clear();

private:
    std::vector<std::string> keys_;
    std::vector<KeyEntry> entries_;
    FirstEntryIndex index_;
};

struct ExplorationTables {
    BucketTable<TagEntry> lexindex;  // full tags
    BucketTable<KeyEntry> formes;    // forms (lower-cased when the index folds case)
    BucketTable<KeyEntry> lemmes;    // whole l= values, in the bucket of the lemma before its last "_"
    CategoryTable categories;

    // Whether any tag carries a lemma: an index made before the texts were tagged holds none.
    bool holds_lemmas() const;
    void clear();
};

}  // namespace vd
