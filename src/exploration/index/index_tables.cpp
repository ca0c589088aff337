#include "exploration/index/index_tables.h"

#include "exploration/index/index_files.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <type_traits>

#include "exploration/index/page_grid.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/case_rules.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/token_tags.h"

namespace vd {

std::size_t CategoryTable::find(std::string_view key) const {
    return index_.find(key, FirstEntryIndex::hash(key), keys_);
}

std::size_t CategoryTable::find_or_append(std::string_view key) {
    const std::uint32_t h = FirstEntryIndex::hash(key);
    if (const std::size_t at = index_.find(key, h, keys_); at != FirstEntryIndex::npos) return at;
    keys_.emplace_back(key);
    entries_.emplace_back();
    index_.add_last(h, keys_);
    return keys_.size() - 1;
}

std::size_t CategoryTable::append(std::string_view key, KeyEntry entry) {
    const std::uint32_t h = FirstEntryIndex::hash(key);
    const bool known = index_.find(key, h, keys_) != FirstEntryIndex::npos;
    keys_.emplace_back(key);
    entries_.push_back(std::move(entry));
    if (!known) index_.add_last(h, keys_);
    return keys_.size() - 1;
}

void CategoryTable::clear() {
    keys_.clear();
    entries_.clear();
    index_.clear();
}

namespace {

// Lines of an index file ending in LF (CR LF included), and a last line without one: what read_index_lines
// reserves for (a file whose lines end at lone CRs holds more, and grows the table as it goes).
std::size_t counted_lines(std::string_view content) {
    std::size_t lines = 0;
    for (std::size_t at = 0; at < content.size(); ++at, ++lines) {
        const void* lf = std::memchr(content.data() + at, '\n', content.size() - at);
        if (!lf) return lines + 1;
        at = static_cast<std::size_t>(static_cast<const char*>(lf) - content.data());
    }
    return lines;
}

// The next piece of `line` from `at` that holds no TAB and is not empty, as a cut at TAB dropping the empty
// pieces gives them in turn; empty when none is left. Moves `at` past it.
std::string_view next_piece(std::string_view line, std::size_t& at) {
    while (at < line.size() && line[at] == '\t') ++at;
    const std::size_t start = at;
    const void* tab = std::memchr(line.data() + at, '\t', line.size() - at);
    at = tab ? static_cast<std::size_t>(static_cast<const char*>(tab) - line.data()) : line.size();
    return line.substr(start, at - start);
}

// Calls `each(line, number)` for every line of `content` that is not empty, cut as split_lines cuts them
// (at LF, CR LF or a lone CR), numbered from 1 with the empty ones, until `each` returns false; in one
// pass over the bytes, no list of lines made.
template <class Each>
void each_line(std::string_view content, const Each& each) {
    const char* const text = content.data();
    const std::size_t size = content.size();
    std::size_t start = 0;
    std::size_t lf = 0;  // the next LF at or after `start`, or `size`; searched again once passed
    bool lf_known = false;
    long number = 0;
    while (start < size) {
        if (!lf_known || lf < start) {
            const void* found = std::memchr(text + start, '\n', size - start);
            lf = found ? static_cast<std::size_t>(static_cast<const char*>(found) - text) : size;
            lf_known = true;
        }
        std::size_t end = lf;
        std::size_t next = lf + 1;
        if (const void* cr = std::memchr(text + start, '\r', lf - start)) {
            end = static_cast<std::size_t>(static_cast<const char*>(cr) - text);
            next = end + 1 == lf ? lf + 1 : end + 1;  // CR LF ends one line
        }
        ++number;
        const std::string_view line(text + start, end - start);
        start = next;
        if (!line.empty() && !each(line, number)) return;
    }
}

// The key of a line that is not empty, as the cut at TAB dropping the empty pieces gives it.
std::string_view key_of(std::string_view line) {
    std::size_t at = 0;
    return next_piece(line, at);
}

struct IndexLine {
    std::string_view key;
    long long frequence = 0;
    std::string_view third;
};

// The fields of line `number` of the index file `path`, `line` (not empty), cut at TAB with the empty
// pieces dropped. Throws vd::Failure naming the file and line for a line without a whole frequency, or
// with a negative one.
IndexLine index_line(std::string_view line, const std::string& path, long number) {
    std::size_t at = 0;
    const std::string_view key = next_piece(line, at);
    const auto frequence = parse_whole(next_piece(line, at));
    if (!frequence) throw Failure(std::string("ligne d'index sans fréquence"_w), path, number);
    if (*frequence < 0) throw Failure(std::string("ligne d'index de fréquence négative"_w), path, number);
    return {key, *frequence, next_piece(line, at)};
}

// read_index_lines with no list of lines or fields made: a bucket is read when a query first asks for
// it, and its lines are most of what a rare form's query costs.
template <class Reserve, class Add>
void each_index_line(std::string_view content, const std::string& path, const Reserve& reserve, const Add& add) {
    reserve(counted_lines(content));
    each_line(content, [&](std::string_view line, long number) {
        const IndexLine read = index_line(line, path, number);
        add(read.key, read.frequence, read.third);
        return true;
    });
}

}  // namespace

void read_index_lines(std::string_view content, const std::string& path, const std::function<void(std::size_t)>& reserve,
                      const std::function<void(std::string_view, long long, std::string_view)>& add) {
    each_index_line(content, path, reserve, add);
}

namespace {

template <class Value>
Value entry_of(long long frequence, std::string_view third) {
    if constexpr (std::is_same_v<Value, TagEntry>) return TagEntry{frequence, IndexField::pointing_into(third), 0};
    else return KeyEntry{frequence, IndexField::pointing_into(third), {}};
}

// Whether the key of any line of the index file `text` satisfies `wanted`: the key as read_index_lines
// cuts it (the first piece between TABs that is not empty), lines ending at CR LF, a lone CR or a lone LF.
bool any_key_in(std::string_view text, const std::function<bool(std::string_view)>& wanted) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        while (line.starts_with('\t')) line.remove_prefix(1);
        const std::string_view key = line.substr(0, line.find('\t'));
        if (!key.empty() && wanted(key)) return true;
    }
    return false;
}

}  // namespace

template <class Value>
void IndexTable<Value>::read_when_asked(const BucketKey& k, std::string_view text, std::string path) {
    if (!pending_) pending_ = std::make_unique<Pending>();
    const std::size_t slot = bucket_slot(k);
    table_.clear_bucket(k);
    pending_->sources[slot] = {text, std::move(path), true, {}};
    std::erase_if(pending_->alone, [slot](const typename Pending::Alone& alone) { return alone.slot == slot; });
    pending_->scans[slot] = 0;
    pending_->read[slot].store(false, std::memory_order_release);
}

template <class Value>
void IndexTable<Value>::read_when_asked(const BucketKey& k, TextLoad load, std::string path) {
    read_when_asked(k, std::string_view{}, std::move(path));
    pending_->sources[bucket_slot(k)].load = std::move(load);
}

template <class Value>
std::string_view IndexTable<Value>::source_text_locked(std::size_t slot) const {
    typename Pending::Source& source = pending_->sources[slot];
    if (source.load) {
        source.text = source.load();
        source.load = nullptr;
    }
    return source.text;
}

template <class Value>
std::string_view IndexTable<Value>::source_text(std::size_t slot) const {
    const std::lock_guard lock(pending_->mutex);
    return source_text_locked(slot);
}

template <class Value>
void IndexTable<Value>::check_when_read(BucketCheck check) const {
    for (const BucketKey k : file_buckets())
        if (!pending_ || pending_->read[bucket_slot(k)].load(std::memory_order_acquire))
            check(k, std::as_const(table_).values(k));
    if (pending_) pending_->check = std::move(check);
}

template <class Value>
bool IndexTable<Value>::any_key(const std::function<bool(std::string_view)>& wanted) const {
    for (const BucketKey k : all_buckets()) {
        const std::size_t slot = bucket_slot(k);
        if (pending_ && has_bucket_file(k) && !pending_->read[slot].load(std::memory_order_acquire)) {
            if (any_key_in(source_text(slot), wanted)) return true;
            continue;
        }
        for (const std::string_view key : table_.keys(k))
            if (wanted(key)) return true;
    }
    return false;
}

template <class Value>
void IndexTable<Value>::read_bucket(const BucketKey& k) const {
    const std::lock_guard lock(pending_->mutex);
    read_bucket_locked(k);
}

template <class Value>
void IndexTable<Value>::read_bucket_locked(const BucketKey& k) const {
    Pending& pending = *pending_;
    const std::size_t slot = bucket_slot(k);
    if (pending.read[slot].load(std::memory_order_acquire)) return;
    const typename Pending::Source& source = pending.sources[slot];
    if (source.waiting) {
        try {
            each_index_line(
                source_text_locked(slot), source.path, [&](std::size_t lines) { table_.reserve(k, lines); },
                [&](std::string_view key, long long frequence, std::string_view third) {
                    table_.append_kept(k, key, entry_of<Value>(frequence, third));
                });
            if (pending.check) pending.check(k, std::as_const(table_).values(k));
        } catch (...) {
            // Asked again, the bucket fails again: nothing of it is answered from.
            table_.clear_bucket(k);
            throw;
        }
    }
    pending.read[slot].store(true, std::memory_order_release);
}

template <class Value>
const Value* IndexTable<Value>::find_entry(const BucketKey& k, std::string_view word) const {
    const auto in_table = [&]() -> const Value* {
        const std::size_t at = std::as_const(table_).find(k, word);
        return at == npos ? nullptr : &std::as_const(table_).value(k, at);
    };
    const std::size_t slot = bucket_slot(k);
    if (!pending_ || !has_bucket_file(k) || pending_->read[slot].load(std::memory_order_acquire)) return in_table();
    Pending& pending = *pending_;
    const std::lock_guard lock(pending.mutex);
    if (pending.read[slot].load(std::memory_order_acquire)) return in_table();
    for (const typename Pending::Alone& alone : pending.alone)
        if (alone.slot == slot && alone.key == word) return alone.value.get();
    const typename Pending::Source& source = pending.sources[slot];
    if (!source.waiting) return nullptr;
    // A reader asking for many keys (a sequence's tags, a search among a category's) would go through a
    // file once a key: past a few, the buckets are read whole.
    if (++pending.scans[slot] > alone_reads || ++pending.all_scans > alone_reads_in_all) {
        read_bucket_locked(k);
        return in_table();
    }
    // The first line of that key, read on its own: the key is the first piece of a line, as a whole read
    // cuts it, so a line that starts with TABs is met as well.
    std::unique_ptr<Value> found;
    std::string_view found_key;
    each_line(source_text_locked(slot), [&](std::string_view line, long number) {
        if (key_of(line) != word) return true;
        const IndexLine read = index_line(line, source.path, number);
        found = std::make_unique<Value>(entry_of<Value>(read.frequence, read.third));
        found_key = read.key;
        return false;
    });
    if (!found) return nullptr;
    if (pending.check) pending.check(k, std::span<const Value>(found.get(), 1));
    const Value* entry = found.get();
    pending.alone.push_back({slot, found_key, std::move(found)});
    return entry;
}

template <class Value>
void IndexTable<Value>::each_entry(const BucketKey& k,
                                   const std::function<void(std::string_view, const Value&)>& each) const {
    if (bucket_read(k)) {
        const auto keys = table_.keys(k);
        const auto values = std::as_const(table_).values(k);
        for (std::size_t i = 0; i < keys.size(); ++i) each(keys[i], values[i]);
        return;
    }
    // The sources do not change once the index is open and their texts read: read without the lock.
    const std::size_t slot = bucket_slot(k);
    const typename Pending::Source& source = pending_->sources[slot];
    if (!source.waiting) return;
    each_line(source_text(slot), [&](std::string_view line, long number) {
        const IndexLine read = index_line(line, source.path, number);
        each(read.key, entry_of<Value>(read.frequence, read.third));
        return true;
    });
}

template <class Value>
bool IndexTable<Value>::bucket_read(const BucketKey& k) const {
    return !pending_ || !has_bucket_file(k) || pending_->read[bucket_slot(k)].load(std::memory_order_acquire);
}

template class IndexTable<TagEntry>;
template class IndexTable<KeyEntry>;

SpellingBuckets spelling_buckets(std::string_view lowered_form) {
    SpellingBuckets buckets{CASIER_MOT(lowered_form), std::nullopt};
    const BucketKey e_bucket{buckets.own.classe_longueur, CASIER_MOT("e").classe_lettre};
    const char first = lowered_form.front();
    if ((first == "é"_w.front() || first == "ê"_w.front()) && !(e_bucket == buckets.own)) buckets.initial_e = e_bucket;
    return buckets;
}

std::string_view ExplorationTables::keep_file(std::string text) {
    auto kept = std::make_shared<const std::string>(std::move(text));
    const std::string_view bytes = *kept;
    kept_files_.push_back(std::move(kept));
    return bytes;
}

void ExplorationTables::keep_files(std::shared_ptr<const void> owner) { kept_files_.push_back(std::move(owner)); }

struct ExplorationTables::FormChecks {
    std::string dossier_index;
    std::array<std::atomic<bool>, nb_length_classes * nb_letter_classes> checked{};
};

void ExplorationTables::check_forms_when_read(std::string dossier_index) {
    form_checks_ = std::make_shared<FormChecks>();
    form_checks_->dossier_index = std::move(dossier_index);
}

namespace {

// Whether the form entry `entry` of key `key` in bucket `bucket` agrees with the full-tag index: every tag
// it lists filed under it there, spelt as the key (lower-cased in an index without case distinction),
// and their occurrences its count. `tag_entry(tag)` finds a tag's entry in the bucket, or nullptr.
template <class TagEntryOf>
bool form_agrees(const BucketKey& bucket, std::string_view key, const KeyEntry& entry, const TagEntryOf& tag_entry,
                 std::string& lowered) {
    std::string_view balises = entry.balises;
    std::int64_t counted = 0;
    if (!(CASIER_MOT(key) == bucket)) return false;
    while (!balises.empty()) {
        const std::size_t end = balises.find('>');
        const std::string_view tag = balises.substr(0, end == std::string_view::npos ? end : end + 1);
        balises.remove_prefix(tag.size());
        const TagEntry* found = tag_entry(tag);
        PlainTag plain;
        const std::string_view forme = read_plain_tag(tag, plain) ? plain.forme : ANALYSER_BALISE(tag).forme_balise;
        // An index without case distinction files a form under its lower-cased spelling.
        if (forme != key) {
            lowered.assign(forme);
            MINUSCULISER(lowered);
        }
        if (!found || (forme != key && lowered != key)) return false;
        counted += found->frequence;
    }
    return counted == entry.frequence;
}

}  // namespace

std::string ExplorationTables::form_bucket_path(const BucketKey& bucket) const {
    return form_checks_->dossier_index + "/" + std::string(index_files::forms) + "/" + FICHIER_SEAU(bucket);
}

void ExplorationTables::check_forms(const BucketKey& bucket) const {
    // Its readers read the bucket next: read into the table first, its lines are cut once.
    formes.count(bucket);
    check_form_lines(bucket);
}

void ExplorationTables::check_form_lines(const BucketKey& bucket) const {
    if (!form_checks_) return;
    std::atomic<bool>& checked = form_checks_->checked[bucket_slot(bucket)];
    if (checked.load(std::memory_order_acquire)) return;
    // Two threads may check the same bucket at once: each finds the same.
    std::string lowered;
    lexindex.count(bucket);  // the bucket read whole, then every tag found in it
    const auto tag_entry = [&](std::string_view tag) { return lexindex.find_entry(bucket, tag); };
    // The form bucket's entries as its lines make them when it is not read yet: a form its file lacks is
    // answered without the table.
    formes.each_entry(bucket, [&](std::string_view key, const KeyEntry& entry) {
        if (!form_agrees(bucket, key, entry, tag_entry, lowered))
            throw Failure(std::string(damaged_index_message()), form_bucket_path(bucket));
    });
    checked.store(true, std::memory_order_release);
}

const KeyEntry* ExplorationTables::find_form(std::string_view key) const {
    if (key.empty()) return nullptr;
    const BucketKey b = CASIER_MOT(key);
    if (!formes.bucket_read(b)) {
        // Its line read alone, with the entries of its tags, and checked as check_forms checks each entry.
        if (const KeyEntry* entry = formes.find_entry(b, key)) {
            std::string lowered;
            const auto tag_entry = [&](std::string_view tag) { return lexindex.find_entry(b, tag); };
            if (form_checks_ && !form_checks_->checked[bucket_slot(b)].load(std::memory_order_acquire) &&
                !form_agrees(b, key, *entry, tag_entry, lowered))
                throw Failure(std::string(damaged_index_message()), form_bucket_path(b));
            return entry;
        }
        // No line of its file holds it: so the whole bucket's lines say, checked, and the table is not
        // made (unless another reader read the bucket meanwhile).
        if (!formes.bucket_read(b)) {
            check_form_lines(b);
            return nullptr;
        }
    }
    check_forms(b);
    const std::size_t at = formes.find(b, key);
    return at == IndexTable<KeyEntry>::npos ? nullptr : &formes.value(b, at);
}

bool ExplorationTables::holds_lemmas() const {
    return lemmes.any_key([](std::string_view) { return true; });
}

bool ExplorationTables::folds_case() const {
    if (!folds_case_) folds_case_ = !formes.any_key([](std::string_view key) {
        return std::any_of(key.begin(), key.end(), [](char c) { return is_capital(static_cast<unsigned char>(c)); });
    });
    return *folds_case_;
}

void ExplorationTables::clear() {
    lexindex.clear();
    formes.clear();
    lemmes.clear();
    categories.clear();
    folds_case_.reset();
    form_checks_.reset();
    kept_files_.clear();
}

}  // namespace vd
