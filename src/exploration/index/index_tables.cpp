#include "exploration/index/index_tables.h"

#include <algorithm>

#include "toolkit/case_rules.h"
#include "toolkit/formats/bucket_files.h"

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

std::string_view ExplorationTables::keep_file(std::string text) {
    auto kept = std::make_shared<const std::string>(std::move(text));
    const std::string_view bytes = *kept;
    kept_files_.push_back(std::move(kept));
    return bytes;
}

void ExplorationTables::keep_files(std::shared_ptr<const FileArena> arena) { kept_files_.push_back(std::move(arena)); }

bool ExplorationTables::holds_lemmas() const {
    for (const BucketKey key : all_buckets())
        if (lemmes.count(key) > 0) return true;
    return false;
}

bool ExplorationTables::folds_case() const {
    if (folds_case_) return *folds_case_;
    folds_case_ = true;
    for (const BucketKey bucket : all_buckets())
        for (const std::string_view key : formes.keys(bucket))
            if (std::any_of(key.begin(), key.end(), [](char c) { return is_capital(static_cast<unsigned char>(c)); })) {
                folds_case_ = false;
                return false;
            }
    return true;
}

void ExplorationTables::clear() {
    lexindex.clear();
    formes.clear();
    lemmes.clear();
    categories.clear();
    folds_case_.reset();
    kept_files_.clear();
}

}  // namespace vd
