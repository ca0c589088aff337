#pragma once
// The in-memory tables of an exploration index: the full-tag, form and lemma indexes in buckets of
// the home window's key (CASIER_MOT), and the category index. "Indexer" fills them from the per-text
// index files and writes them out; loading an indexed corpus fills them from the index files.
//
// Entries keep their order of first appearance in the corpus; a look-up returns the first equal
// entry through the hash index beside each bucket, as a scan of the bucket would. Loaded tables point
// into the index files' texts, which they keep.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_arena.h"
#include "toolkit/bucket_table.h"
#include "toolkit/first_entry_index.h"

namespace vd {

// A field of an index line: a tag's positions, or the tags of a key. While an index is built the field
// holds its own bytes and grows; loaded from an index file, it points into the file's text, which the
// tables keep (ExplorationTables::keep_file): opening an index then makes no string and copies nothing
// for each of its hundreds of thousands of entries. Reads go through the view it converts to.
class IndexField {
public:
    IndexField() = default;
    // A field holding a copy of `bytes`.
    explicit IndexField(std::string_view bytes) : owned_(bytes) {}
    // A field pointing into `bytes`, which must outlive it.
    static IndexField pointing_into(std::string_view bytes) {
        IndexField field;
        field.kept_ = bytes;
        field.pointing_ = true;
        return field;
    }

    std::string_view view() const { return pointing_ ? kept_ : std::string_view(owned_); }
    operator std::string_view() const { return view(); }
    bool empty() const { return view().empty(); }
    std::size_t size() const { return view().size(); }
    const char* data() const { return view().data(); }
    template <class... Args>
    std::size_t find(Args&&... args) const { return view().find(std::forward<Args>(args)...); }
    std::string_view substr(std::size_t pos, std::size_t count = std::string_view::npos) const {
        return view().substr(pos, count);
    }

    // Changes make the field hold its own bytes (a field pointing into a file gets a copy first).
    IndexField& append(std::string_view bytes) {
        own() += bytes;
        return *this;
    }
    IndexField& append(const std::string& bytes, std::size_t pos, std::size_t count) {
        own().append(bytes, pos, count);
        return *this;
    }
    IndexField& operator+=(std::string_view bytes) { return append(bytes); }
    void assign(std::string_view bytes) {
        pointing_ = false;
        kept_ = {};
        owned_.assign(bytes);
    }
    void clear() { assign({}); }

    friend bool operator==(const IndexField& a, std::string_view b) { return a.view() == b; }

private:
    std::string& own() {
        if (pointing_) assign(std::string(kept_));
        return owned_;
    }

    std::string owned_;
    std::string_view kept_;
    bool pointing_ = false;
};

// An entry of the full-tag index (key: the tag without its k= attribute).
struct TagEntry {
    std::int64_t frequence = 0;
    IndexField positions;  // the CODE_POSITION of every recorded occurrence, in corpus order
    std::uint32_t rang = 0;  // the tag's number, from 0, in order of first appearance over the corpus
};

// An entry of the form, lemma or category index.
struct KeyEntry {
    std::int64_t frequence = 0;
    // The distinct tags that carry the key, concatenated in order of first appearance, as the index
    // files hold them.
    IndexField balises;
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
    const KeyEntry& entry(std::size_t i) const { return entries_.at(i); }
    KeyEntry& entry(std::size_t i) { return entries_.at(i); }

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

// A table of the index: its keys are views, into the index files the tables keep when loaded, into bytes
// of its own when built.
template <class Value>
using IndexTable = BucketTable<Value, std::string_view>;

struct ExplorationTables {
    IndexTable<TagEntry> lexindex;  // full tags
    IndexTable<KeyEntry> formes;    // forms (lower-cased when the index folds case)
    IndexTable<KeyEntry> lemmes;    // whole l= values, in the bucket of the lemma before its last "_"
    CategoryTable categories;

    // Keeps the text of an index file that entries loaded from it point into (IndexField::pointing_into),
    // for as long as the tables: the text's bytes stay where they are. Returns the kept text.
    std::string_view keep_file(std::string text);
    // Keeps the files read into `arena` in the same way.
    void keep_files(std::shared_ptr<const FileArena> arena);

    // Has each form bucket of tables loaded from the index folder `dossier_index` checked by check_forms
    // the first time a reader asks for it, rather than all of them at the opening.
    void check_forms_when_read(std::string dossier_index);
    // Checks form bucket `bucket` of loaded tables, once: every form stands for the tags its entry lists,
    // filed under it in the full-tag index, and counts their occurrences (a form whose bytes were damaged
    // would otherwise find nothing without a word). Throws vd::Failure(damaged_index_message(),
    // "<index>/LEXINDEX_F/<bucket file>") when it does not, at every ask. Nothing for tables that were
    // not loaded. Safe on several threads. Every reader of `formes` asks before it answers.
    void check_forms(const BucketKey& bucket) const;
    // The same for every form bucket.
    void check_all_forms() const;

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
    struct FormChecks;
    std::shared_ptr<FormChecks> form_checks_;  // shared by copies, which hold the same forms
    // Each text or arena on its own: a kept text never moves, whatever is kept after it; copies of the
    // tables share them.
    std::vector<std::shared_ptr<const void>> kept_files_;
};

}  // namespace vd
