#include "exploration/index/index_tables.h"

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

// read_index_lines in one pass over the bytes, the lines cut as split_lines cuts them (at LF, CR LF or a
// lone CR) and their fields as DECOUPER_SANS_VIDES at TAB, with no list of lines or fields made: a bucket
// is read when a query first asks for it, and its lines are most of what a rare form's query costs.
template <class Reserve, class Add>
void each_index_line(std::string_view content, const std::string& path, const Reserve& reserve, const Add& add) {
    reserve(counted_lines(content));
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
        if (line.empty()) continue;
        std::size_t at = 0;
        const std::string_view key = next_piece(line, at);
        const std::string_view count = next_piece(line, at);
        const auto frequence = parse_whole(count);
        if (!frequence) throw Failure(std::string("ligne d'index sans fréquence"_w), path, number);
        if (*frequence < 0) throw Failure(std::string("ligne d'index de fréquence négative"_w), path, number);
        add(key, *frequence, next_piece(line, at));
    }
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
    pending_->sources[slot] = {text, std::move(path), true};
    pending_->read[slot].store(false, std::memory_order_release);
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
            if (any_key_in(pending_->sources[slot].text, wanted)) return true;
            continue;
        }
        for (const std::string_view key : table_.keys(k))
            if (wanted(key)) return true;
    }
    return false;
}

template <class Value>
void IndexTable<Value>::read_bucket(const BucketKey& k) const {
    Pending& pending = *pending_;
    const std::size_t slot = bucket_slot(k);
    const std::lock_guard lock(pending.mutex);
    if (pending.read[slot].load(std::memory_order_acquire)) return;
    const typename Pending::Source& source = pending.sources[slot];
    if (source.waiting) {
        try {
            each_index_line(
                source.text, source.path, [&](std::size_t lines) { table_.reserve(k, lines); },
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

template class IndexTable<TagEntry>;
template class IndexTable<KeyEntry>;

std::string_view ExplorationTables::keep_file(std::string text) {
    auto kept = std::make_shared<const std::string>(std::move(text));
    const std::string_view bytes = *kept;
    kept_files_.push_back(std::move(kept));
    return bytes;
}

void ExplorationTables::keep_files(std::shared_ptr<const FileArena> arena) { kept_files_.push_back(std::move(arena)); }

struct ExplorationTables::FormChecks {
    std::string dossier_index;
    std::array<std::atomic<bool>, nb_length_classes * nb_letter_classes> checked{};
};

void ExplorationTables::check_forms_when_read(std::string dossier_index) {
    form_checks_ = std::make_shared<FormChecks>();
    form_checks_->dossier_index = std::move(dossier_index);
}

void ExplorationTables::check_forms(const BucketKey& bucket) const {
    if (!form_checks_) return;
    std::atomic<bool>& checked = form_checks_->checked[bucket_slot(bucket)];
    if (checked.load(std::memory_order_acquire)) return;
    // Two threads may check the same bucket at once: each finds the same.
    std::string lowered;
    const auto keys = formes.keys(bucket);
    const auto entries = formes.values(bucket);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string_view key = keys[i];
        std::string_view balises = entries[i].balises;
        std::int64_t counted = 0;
        bool agrees = CASIER_MOT(key) == bucket;
        while (agrees && !balises.empty()) {
            const std::size_t end = balises.find('>');
            const std::string_view tag = balises.substr(0, end == std::string_view::npos ? end : end + 1);
            balises.remove_prefix(tag.size());
            const std::size_t at = lexindex.find(bucket, tag);
            PlainTag plain;
            const std::string_view forme = read_plain_tag(tag, plain) ? plain.forme : ANALYSER_BALISE(tag).forme_balise;
            // An index without case distinction files a form under its lower-cased spelling.
            if (forme != key) {
                lowered.assign(forme);
                MINUSCULISER(lowered);
            }
            agrees = at != IndexTable<TagEntry>::npos && (forme == key || lowered == key);
            if (agrees) counted += lexindex.value(bucket, at).frequence;
        }
        if (!agrees || counted != entries[i].frequence)
            throw Failure(std::string(damaged_index_message()),
                          form_checks_->dossier_index + "/LEXINDEX_F/" + FICHIER_SEAU(bucket));
    }
    checked.store(true, std::memory_order_release);
}

void ExplorationTables::check_all_forms() const {
    for (const BucketKey bucket : all_buckets()) check_forms(bucket);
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
