#pragma once
// The in-memory tables of an exploration index: the full-tag, form and lemma indexes in buckets of
// the home window's key (CASIER_MOT), and the category index. "Indexer" fills them from the per-text
// index files and writes them out; loading an indexed corpus fills them from the index files.
//
// Entries keep their order of first appearance in the corpus; a look-up returns the first equal
// entry through the hash index beside each bucket, as a scan of the bucket would. Loaded tables point
// into the index files' texts, which they keep.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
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
//
// Three words: a bucket read when a query first asks for it makes an entry for each of its lines in
// fresh memory, a page fault every few dozen entries, and a rare form's first query costs about what its
// buckets' entries weigh. Bytes of its own are a string apart, which the view points into.
class IndexField {
public:
    IndexField() = default;
    // A field holding a copy of `bytes`.
    explicit IndexField(std::string_view bytes) { assign(bytes); }
    // A field pointing into `bytes`, which must outlive it.
    static IndexField pointing_into(std::string_view bytes) {
        IndexField field;
        field.view_ = bytes;
        return field;
    }
    IndexField(const IndexField& other) : view_(other.view_) {
        if (other.owned_) assign(other.view_);
    }
    // A string apart stays where it is: the view moves with it. The field moved from is left empty.
    IndexField(IndexField&& other) noexcept : view_(std::exchange(other.view_, {})), owned_(std::move(other.owned_)) {}
    IndexField& operator=(const IndexField& other) {
        if (this != &other) *this = IndexField(other);
        return *this;
    }
    IndexField& operator=(IndexField&& other) noexcept {
        view_ = std::exchange(other.view_, {});
        owned_ = std::move(other.owned_);
        return *this;
    }
    ~IndexField() = default;

    std::string_view view() const { return view_; }
    operator std::string_view() const { return view_; }
    bool empty() const { return view_.empty(); }
    std::size_t size() const { return view_.size(); }
    const char* data() const { return view_.data(); }
    template <class... Args>
    std::size_t find(Args&&... args) const { return view_.find(std::forward<Args>(args)...); }
    std::string_view substr(std::size_t pos, std::size_t count = std::string_view::npos) const {
        return view_.substr(pos, count);
    }

    // Changes make the field hold its own bytes (a field pointing into a file gets a copy first).
    IndexField& append(std::string_view bytes) {
        own() += bytes;
        view_ = *owned_;
        return *this;
    }
    IndexField& append(const std::string& bytes, std::size_t pos, std::size_t count) {
        own().append(bytes, pos, count);
        view_ = *owned_;
        return *this;
    }
    IndexField& operator+=(std::string_view bytes) { return append(bytes); }
    void assign(std::string_view bytes) {
        if (owned_) owned_->assign(bytes);
        else owned_ = std::make_unique<std::string>(bytes);
        view_ = *owned_;
    }
    void clear() { assign({}); }

    friend bool operator==(const IndexField& a, std::string_view b) { return a.view_ == b; }

private:
    std::string& own() {
        if (!owned_) owned_ = std::make_unique<std::string>(view_);
        return *owned_;
    }

    std::string_view view_;  // into the kept file, or into owned_
    std::unique_ptr<std::string> owned_;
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
// of its own when built. Loaded, a bucket's lines are read into it the first time any reader asks for the
// bucket (read_when_asked), so that opening an index costs no parse of the hundreds of thousands of
// entries a session may never ask for. Every accessor asks first; asking is safe on several threads
// (each bucket is read once, under a lock, and a reader sees it whole). A bucket whose lines cannot be
// read throws vd::Failure naming its file and line at every ask, and stays empty.
template <class Value>
class IndexTable {
public:
    using Table = BucketTable<Value, std::string_view>;
    static constexpr std::size_t npos = Table::npos;
    using Found = typename Table::Found;
    // What a bucket read when asked is checked for once read (its entries): throws vd::Failure.
    using BucketCheck = std::function<void(const BucketKey&, std::span<const Value>)>;

    IndexTable() = default;
    // A copy takes the buckets read so far and reads the others itself when asked.
    IndexTable(const IndexTable& other) : table_(other.table_) {
        if (other.pending_) pending_ = std::make_unique<Pending>(*other.pending_);
    }
    IndexTable& operator=(const IndexTable& other) {
        if (this != &other) *this = IndexTable(other);
        return *this;
    }
    IndexTable(IndexTable&&) noexcept = default;
    IndexTable& operator=(IndexTable&&) noexcept = default;

    std::size_t count(const BucketKey& k) const { return ready(k).count(k); }
    const std::string_view& key(const BucketKey& k, std::size_t entry) const { return ready(k).key(k, entry); }
    Value& value(const BucketKey& k, std::size_t entry) { return ready(k).value(k, entry); }
    const Value& value(const BucketKey& k, std::size_t entry) const { return ready(k).value(k, entry); }
    std::span<const std::string_view> keys(const BucketKey& k) const { return ready(k).keys(k); }
    std::span<Value> values(const BucketKey& k) { return ready(k).values(k); }
    std::span<const Value> values(const BucketKey& k) const { return std::as_const(ready(k)).values(k); }
    std::size_t find(const BucketKey& k, std::string_view word) const { return ready(k).find(k, word); }
    std::size_t append(const BucketKey& k, std::string_view word, Value v = Value{}) {
        return ready(k).append(k, word, std::move(v));
    }
    std::size_t append_kept(const BucketKey& k, std::string_view word, Value v = Value{}) {
        return ready(k).append_kept(k, word, std::move(v));
    }
    Found find_or_append(const BucketKey& k, std::string_view word, Value v = Value{}) {
        return ready(k).find_or_append(k, word, std::move(v));
    }
    void reserve(const BucketKey& k, std::size_t entries) { ready(k).reserve(k, entries); }
    void clear() {
        pending_.reset();
        table_.clear();
    }

    // The first entry of bucket `k` whose key is `word`, or nullptr. A bucket not read yet is not read for
    // it: the first line of its file with that key is read alone (refused as a whole read refuses it,
    // naming the file and line, and checked by check_when_read's check as a bucket of that one entry),
    // kept apart from the table and found there when asked again. A rare form's first query reads so a
    // line or two of each bucket it touches instead of hundreds; a bucket read later is read whole, every
    // line checked.
    const Value* find_entry(const BucketKey& k, std::string_view word) const;
    // The keys of a bucket read alone before it is read whole, and of the whole table: a reader asking for
    // many keys (a sequence's tags, a category's through the record) reads whole buckets, each line once.
    static constexpr unsigned alone_reads = 4;
    static constexpr unsigned alone_reads_in_all = 16;
    // Whether bucket `k` is in the table: read, or with no file to read.
    bool bucket_read(const BucketKey& k) const;
    // Calls `each(key, entry)` for every entry of bucket `k` in order: those of the table once the bucket
    // is read, else those its file's lines make as it is read (each line refused as a whole read refuses
    // it), made for the call alone and put in no table.
    void each_entry(const BucketKey& k, const std::function<void(std::string_view, const Value&)>& each) const;

    // Has the bucket `k` (which has a file) read from `text`, the lines of the index file `path` (kept
    // by the tables), when it is first asked for: each line, cut at TAB, the next entry (key, frequency,
    // positions or tags).
    void read_when_asked(const BucketKey& k, std::string_view text, std::string path);
    // The same, the file's text given by `load` the first time a reader needs it (kept by the tables, or
    // throwing vd::Failure): a session reads only the files of the buckets it asks for. Called once, under
    // the table's lock; a call that throws is made again at the next ask.
    using TextLoad = std::function<std::string_view()>;
    void read_when_asked(const BucketKey& k, TextLoad load, std::string path);
    // Has `check` run on each bucket read when asked, as it is read; and at once on the buckets in hand.
    void check_when_read(BucketCheck check) const;
    // Whether any key of the table, read or not yet, satisfies `wanted`, without reading a bucket into
    // the table (a bucket not yet read is scanned in its file's text).
    bool any_key(const std::function<bool(std::string_view)>& wanted) const;

private:
    struct Pending {
        struct Source {
            std::string_view text;
            std::string path;
            bool waiting = false;
            TextLoad load;  // while `text` is not read yet
        };
        std::array<Source, nb_length_classes * nb_letter_classes> sources;
        std::array<std::atomic<bool>, nb_length_classes * nb_letter_classes> read{};
        BucketCheck check;
        // Entries read alone (find_entry) from buckets not read yet: a few a query.
        struct Alone {
            std::size_t slot = 0;
            std::string_view key;  // in the bucket's file
            std::unique_ptr<Value> value;
        };
        std::vector<Alone> alone;
        std::array<unsigned, nb_length_classes * nb_letter_classes> scans{};  // of each bucket's file, by find_entry
        unsigned all_scans = 0;
        mutable std::mutex mutex;

        Pending() = default;
        // A copy reads its own entries alone.
        Pending(const Pending& other) : sources(other.sources), check(other.check) {
            for (std::size_t i = 0; i < read.size(); ++i) read[i].store(other.read[i].load(std::memory_order_acquire));
        }
    };

    Table& ready(const BucketKey& k) const {
        if (pending_ && has_bucket_file(k) && !pending_->read[bucket_slot(k)].load(std::memory_order_acquire))
            read_bucket(k);
        return table_;
    }
    void read_bucket(const BucketKey& k) const;
    void read_bucket_locked(const BucketKey& k) const;  // pending_->mutex held
    // The text of the file of bucket slot `slot`, loaded first when it is not yet; the lock held or not.
    std::string_view source_text_locked(std::size_t slot) const;
    std::string_view source_text(std::size_t slot) const;

    mutable Table table_;
    std::unique_ptr<Pending> pending_;
};

// The buckets of the forms that lower-case (MINUSCULISER) to `lowered_form` (not empty): its own, which is
// that of each of its spellings with capitals, and for a form opening with "é" or "ê" that of "e" too, where
// a spelling opening with "E" lies (Etat, état).
struct SpellingBuckets {
    BucketKey own;
    std::optional<BucketKey> initial_e;
};
SpellingBuckets spelling_buckets(std::string_view lowered_form);

// Reads the lines of the index file `content` (`path` names it in a failure), cut at LF, CR LF or a lone
// CR: each line, cut at TAB with the empty pieces dropped (an empty third field reads as empty), goes to
// `add(key, frequency, third)`; `reserve(lines)` first, with the lines that end in LF and a last one
// without. Throws vd::Failure naming the file and line for a line without a whole frequency, or with a
// negative one.
void read_index_lines(std::string_view content, const std::string& path, const std::function<void(std::size_t)>& reserve,
                      const std::function<void(std::string_view, long long, std::string_view)>& add);

struct ExplorationTables {
    IndexTable<TagEntry> lexindex;  // full tags
    IndexTable<KeyEntry> formes;    // forms (lower-cased when the index folds case)
    IndexTable<KeyEntry> lemmes;    // whole l= values, in the bucket of the lemma before its last "_"
    CategoryTable categories;

    // Keeps the text of an index file that entries loaded from it point into (IndexField::pointing_into),
    // for as long as the tables: the text's bytes stay where they are. Returns the kept text.
    std::string_view keep_file(std::string text);
    // Keeps what holds the bytes of other files read (an arena, the files read when their bucket is asked
    // for) in the same way.
    void keep_files(std::shared_ptr<const void> owner);

    // Has each form bucket of tables loaded from the index folder `dossier_index` checked by check_forms
    // the first time a reader asks for it, rather than all of them at the opening.
    void check_forms_when_read(std::string dossier_index);
    // Checks form bucket `bucket` of loaded tables, once: every form stands for the tags its entry lists,
    // filed under it in the full-tag index, and counts their occurrences (a form whose bytes were damaged
    // would otherwise find nothing without a word). Throws vd::Failure(damaged_index_message(),
    // "<index>/LEXINDEX_F/<bucket file>") when it does not, at every ask. Nothing for tables that were
    // not loaded. Safe on several threads. Every reader of `formes` asks before it answers.
    void check_forms(const BucketKey& bucket) const;
    // The first entry of form `key` in its bucket, or nullptr, the bucket checked as check_forms checks it
    // before anything is answered from it. A bucket not read yet is not read for it: a form its file
    // holds is read alone (IndexTable::find_entry) with the entries of its tags, and checked as
    // check_forms checks each entry; one it lacks is settled by check_forms over the bucket's lines, which
    // go into no table (a form whose bytes were damaged is refused only so). Safe on several threads.
    const KeyEntry* find_form(std::string_view key) const;

    // Whether any tag carries a lemma: an index made before the texts were tagged holds none.
    bool holds_lemmas() const;
    // Whether the index was built without case distinction: no form key holds a capital. (An index of
    // a corpus without capitals reads the same either way.) As the index's mark says it (set_folds_case),
    // else settled by one scan of the forms the first time it is asked (load_index_tables asks); then kept
    // until clear(): the tables do not change once an index is opened, and every query asks.
    bool folds_case() const;
    // Takes folds_case from the index's mark, which "Indexer" wrote from the same forms.
    void set_folds_case(bool folds) { folds_case_ = folds; }
    void clear();

private:
    // check_forms over the bucket's entries, from its lines when the bucket is not read yet (no table made).
    void check_form_lines(const BucketKey& bucket) const;
    // "<index>/LEXINDEX_F/<bucket file>", which a damaged form bucket names.
    std::string form_bucket_path(const BucketKey& bucket) const;

    mutable std::optional<bool> folds_case_;
    struct FormChecks;
    std::shared_ptr<FormChecks> form_checks_;  // shared by copies, which hold the same forms
    // Each text or arena on its own: a kept text never moves, whatever is kept after it; copies of the
    // tables share them.
    std::vector<std::shared_ptr<const void>> kept_files_;
};

}  // namespace vd
