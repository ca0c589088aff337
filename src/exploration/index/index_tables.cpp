#include "exploration/index/index_tables.h"

#include <algorithm>
#include <array>
#include <atomic>

#include "exploration/index/page_grid.h"
#include "platform/failure.h"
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
    form_checks_.reset();
    kept_files_.clear();
}

}  // namespace vd
