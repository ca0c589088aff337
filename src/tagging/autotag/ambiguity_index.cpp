/*
 * Groups the occurrences of ambiguous words into keys and turns those keys into report texts.
 * AmbiguityIndex::enter makes or extends a key; make_reports sorts lists of key numbers, not the
 * keys themselves, so the index is unchanged and can take more entries. write_reports and
 * stage_reports share that path and differ in who commits the set. An AmbiguityLog holds
 * occurrences with positions local to one text until replay passes them to enter, so the order of
 * replays fixes the class numbers and the order of entry.
 */
#include "tagging/autotag/ambiguity_index.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/numbers.h"
#include "tagging/autotag/analysis_decoding.h"
#include "tagging/autotag/tag_attributes.h"
#include "toolkit/file_set_commit.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/case_rules.h"

namespace vd {

namespace {

// Rank of a bucket in the order the reports walk them; -1 for the buckets that name no file.
std::int32_t bucket_rank(std::string_view word) {
    const BucketKey key = CLE_ALPHA_LONGUEUR(word);
    // A key ranked -1 still enters the index and its l= value still takes a class number, so the
    // class numbers in the written report can have gaps.
    if (!has_bucket_file(key)) return -1;
    return static_cast<std::int32_t>(bucket_file_index(key));
}

// Counts above this one rank together in the lemma report.
constexpr std::int64_t rank_ceiling = 100'000;

}  // namespace

void AmbiguityIndex::enter(std::string_view form, std::string_view lvalue, std::int64_t position) {
    lower_.assign(form);
    MINUSCULISER(lower_);
    scratch_.assign("<M f=");
    scratch_.append(lower_);
    scratch_.append(" l=");
    scratch_.append(lvalue);
    scratch_.append(" >");

    auto class_at = classes_.find(lvalue);
    // The size is read before the insertion, so the first value met gets 0 + 1 and the third 2 +
    // 1.
    if (class_at == classes_.end())
        class_at = classes_.emplace(std::string(lvalue), static_cast<std::int64_t>(classes_.size()) + 1).first;

    // A key met at positions 4 and then 17 holds "4-17" and a count of 2; the first position,
    // added further down, goes in without a dash.
    if (const auto at = key_numbers_.find(std::string_view(scratch_)); at != key_numbers_.end()) {
        Key& key = keys_[at->second];
        key.classe = class_at->second;
        key.positions.push_back('-');
        append_whole(key.positions, position);
        ++key.nb_positions;
        return;
    }
    Key key{scratch_, lower_.size(), bucket_rank(lower_), class_at->second, 1, {}};
    append_whole(key.positions, position);
    key_numbers_.emplace(scratch_, keys_.size());
    keys_.push_back(std::move(key));
}

AmbiguityReports AmbiguityIndex::make_reports() const {
    AmbiguityReports reports;

    // Keys in bucket order; within a bucket, keys keep their order of entry.
    std::vector<std::size_t> by_bucket;
    by_bucket.reserve(keys_.size());
    for (std::size_t k = 0; k < keys_.size(); ++k)
        if (keys_[k].bucket_rank >= 0) by_bucket.push_back(k);
    std::stable_sort(by_bucket.begin(), by_bucket.end(),
                     [&](std::size_t a, std::size_t b) { return keys_[a].bucket_rank < keys_[b].bucket_rank; });

    std::vector<std::size_t> by_class = by_bucket;
    // Being stable, this sort keeps the bucket order inside each class and the order of entry
    // inside each bucket; std::sort could mix both.
    std::stable_sort(by_class.begin(), by_class.end(),
                     [&](std::size_t a, std::size_t b) { return keys_[a].classe < keys_[b].classe; });
    for (const std::size_t k : by_class) {
        const Key& key = keys_[k];
        reports.index_ms.append(key.text);
        reports.index_ms.push_back('\t');
        append_whole(reports.index_ms, key.classe);
        reports.index_ms.push_back('\t');
        reports.index_ms.append(key.positions);
        reports.index_ms.append("\r\n");
        // Written in the same loop as the index line, so that line n here is the state of line n
        // there.
        reports.f_etat.append("0\r\n");
    }

    // The candidate lemmas, entered key after key in bucket order.
    struct Lemma {
        std::string lemme_categorie;
        std::int32_t bucket_rank;
        std::int64_t count;
        std::string keys;
    };
    std::vector<Lemma> lemmas;
    TextMap<std::size_t> lemma_numbers;
    std::string lemme_categorie;
    for (const std::size_t k : by_bucket) {
        const Key& key = keys_[k];
        const std::string_view text = key.text;
        // The key is "<M f=" form " l=" value " >".
        const std::string_view form = text.substr(5, key.form_length);
        // In "<M f=est l=V >" the form length is 3, so the value starts at 5 + 3 + 3 = 11 and
        // takes 14 - 11 - 2 = 1 character.
        const std::size_t value_start = 5 + key.form_length + 3;
        const std::string_view lvalue = text.substr(value_start, text.size() - value_start - 2);
        for_each_analysis(lvalue, [&](std::string_view reading) {
            lemme_categorie.clear();
            std::string_view inflection;
            if (!append_lemma_category(lemme_categorie, form, reading, inflection))
                return true;
            if (const auto at = lemma_numbers.find(std::string_view(lemme_categorie)); at != lemma_numbers.end()) {
                Lemma& lemma = lemmas[at->second];
                lemma.count += key.nb_positions;
                lemma.keys.push_back('-');
                lemma.keys.append(key.text);
            } else {
                lemma_numbers.emplace(lemme_categorie, lemmas.size());
                // The bucket is that of the lemma with its category ("cheval_SM"), not that of the
                // inflected form, so a lemma can be left out of the report although its keys are
                // listed.
                lemmas.push_back({lemme_categorie, bucket_rank(lemme_categorie), key.nb_positions, key.text});
            }
            return true;
        });
    }

    std::vector<std::size_t> order;
    order.reserve(lemmas.size());
    for (std::size_t l = 0; l < lemmas.size(); ++l)
        if (lemmas[l].bucket_rank >= 0) order.push_back(l);
    // Counts of 250,000 and 100,000 tie here and are parted by bucket, whereas 99,999 comes after
    // both; the report still shows the uncapped count.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const std::int64_t ca = std::min(lemmas[a].count, rank_ceiling);
        const std::int64_t cb = std::min(lemmas[b].count, rank_ceiling);
        if (ca != cb) return ca > cb;
        return lemmas[a].bucket_rank < lemmas[b].bucket_rank;
    });
    for (const std::size_t l : order) {
        const Lemma& lemma = lemmas[l];
        reports.index_lemmes.append(lemma.lemme_categorie);
        reports.index_lemmes.push_back('\t');
        append_whole(reports.index_lemmes, lemma.count);
        reports.index_lemmes.push_back('\t');
        reports.index_lemmes.append(lemma.keys);
        reports.index_lemmes.append("\r\n");
    }
    return reports;
}

void AmbiguityIndex::write_reports(const FileSystem& files, std::string_view folder) const {
    // The review reads the four together (a state line per key of the index): a full disk or a kill
    // leaves the reports of the earlier pass whole, never half of each.
    FileSetCommit set(files, std::string(folder));
    stage_reports(set, folder);
    set.commit();
}

void AmbiguityIndex::stage_reports(FileSetCommit& set, std::string_view folder) const {
    const AmbiguityReports reports = make_reports();
    const std::string base = std::string(folder) + "/";
    set.stage(base + "#INDEX_ms.txt", reports.index_ms);
    set.stage(base + "#INDEX_LEMMES.txt", reports.index_lemmes);
    set.stage(base + "#F_ETAT.txt", reports.f_etat);
    set.stage(base + "#BILAN.txt", "");
}

void AmbiguityLog::enter(std::string_view form, std::string_view lvalue, std::int64_t position) {
    bytes_.append(form);
    bytes_.append(lvalue);
    entries_.push_back({form.size(), lvalue.size(), position});
}

void AmbiguityLog::replay(AmbiguityIndex& index, std::int64_t offset) const {
    std::size_t at = 0;
    const std::string_view bytes(bytes_);
    // Entries store lengths, not offsets, so `at` must move past each one in the order entered.
    // With an offset of 500, a local position 3 enters the index as 503.
    for (const Entry& e : entries_) {
        index.enter(bytes.substr(at, e.form_length), bytes.substr(at + e.form_length, e.lvalue_length),
                    offset + e.position);
        at += e.form_length + e.lvalue_length;
    }
}

void AmbiguityLog::clear() {
    // Both are emptied together, since replay cuts bytes_ from its start by the lengths in
    // entries_.
    bytes_.clear();
    entries_.clear();
}

}  // namespace vd
