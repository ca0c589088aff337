/*
 * Turns a table of cooccurrents into three texts: the frequent ones by deviation, then all of them
 * by alphabet and by count. One pass scores each entry, puts the frequent ones in deviation
 * buckets and collects a sort line for each; after a single sort, count buckets read from the top
 * give the third text. LoweredFormFrequencies supplies corpus frequencies of forms and caches its
 * sums by bucket, and find_cut_key leads from a shown item back to its key.
 */
#include "exploration/views/cooccurrent_lists.h"

#include <algorithm>
#include <cmath>

#include "platform/letter_case.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/case_rules.h"

namespace vd {

namespace {

// Counts above 10000 share the last bucket, where they stay in alphabetical order.
constexpr std::size_t count_buckets = 10'000;
constexpr std::int32_t deviation_buckets = 2'000;
constexpr std::size_t count_column = 28;

std::size_t digits(std::int64_t k) {
    std::size_t n = 1;
    for (k = k < 0 ? -k : k; k >= 10; k /= 10) ++n;
    return n;
}

}  // namespace

// With count 12, frequency 400 and part 0.02, e is 8 and s is 2.8, so z is 4 / 2.8, rounded to
// 1.43.
double cooccurrent_deviation(std::int64_t count, std::int64_t frequence, double part) {
    const double e = static_cast<double>(frequence) * part;
    const double s = std::sqrt(e * (1 - part));
    // Written as a negation so that a NaN, as from a part above 1, also gives 0.
    if (!(s > 0)) return 0;
    return std::nearbyint((static_cast<double>(count) - e) / s * 100) / 100;
}

std::string full_list_line(std::string_view w, std::int64_t k) {
    std::string line(w.substr(0, cooccurrent_cut));
    // Measured on the uncut item, so one of 30 characters gets a single blank after its cut. A
    // 5-letter item with count 12 gets 21 blanks.
    const std::size_t used = w.size() + digits(k);
    line.append(used < count_column ? count_column - used : 1, ' ');
    append_whole(line, k);
    return line;
}

CooccurrentListTexts LISTES_COOCCURRENTS(const BucketTable<Cooccurrent>& table, double part,
                                         const std::function<std::int64_t(std::string_view)>& frequence,
                                         const std::function<std::int32_t(std::string_view)>& map_item,
                                         std::vector<MapMark>* marks) {
    std::vector<std::string> frequent_buckets(static_cast<std::size_t>(deviation_buckets) + 1);
    // Sort lines: the unaccented lower-case key, TAB, the shown line; the key's length is kept to
    // strip it afterwards.
    struct SortLine {
        std::string line;
        std::size_t key_length;
        std::int64_t count;
    };
    std::vector<SortLine> sorted;
    for (const BucketKey b : file_buckets()) {
        const auto keys = table.keys(b);
        const auto values = table.values(b);
        for (std::size_t j = 0; j < keys.size(); ++j) {
            const std::string& w = keys[j];
            const std::int64_t k = values[j].nb;
            const std::int64_t f = frequence(w);
            const double e = static_cast<double>(f) * part;
            const double z = cooccurrent_deviation(k, f, part);
            // Independent of the frequency limit below: a rare form can mark the map without
            // entering the first list.
            if (z > 1.5 && map_item && marks) {
                if (const std::int32_t q = map_item(w); q > 0) marks->push_back({q, z > 2});
            }
            if (k >= 8 || e > 2) {
                // One bucket per 0.01 of deviation: 1.43 goes to 643. Values under -5 or over 15
                // fall in the end buckets, and entries of one bucket keep the table's order.
                const double at = std::clamp(round_half_even(500 + 100 * z), 0.0, double(deviation_buckets));
                std::string& bucket = frequent_buckets[static_cast<std::size_t>(at)];
                append_double(bucket, z);
                bucket += '\t';
                append_whole(bucket, k);
                bucket += '\t';
                bucket += w;
                bucket += "\r\n";
            }
            std::string key = w;
            MINUSCULES_SANS_ACCENTS(key);
            // The key length is taken from w, so the folding must keep the length, or the shown
            // part would start at the wrong place.
            SortLine s{std::move(key), w.size(), k};
            // TAB sorts before letters, so "loi" precedes "lois"; keys that fold alike are ordered
            // by the shown text.
            s.line += '\t';
            s.line += full_list_line(w, k);
            sorted.push_back(std::move(s));
        }
    }
    // One stable sort of whole lines by character codes, in place of inserting them one by one.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const SortLine& a, const SortLine& b) { return compare_codes(a.line, b.line) < 0; });

    CooccurrentListTexts out;
    std::vector<std::string> by_count(count_buckets + 1);
    for (const SortLine& s : sorted) {
        const std::string_view shown = std::string_view(s.line).substr(s.key_length + 1);
        out.alpha += shown;
        out.alpha += "\r\n";
        const auto c = static_cast<std::size_t>(std::clamp<std::int64_t>(s.count, 0, count_buckets));
        by_count[c] += shown;
        by_count[c] += "\r\n";
    }
    // Stops at 1: an entry whose count is 0 or less appears in alpha but not here.
    for (std::size_t c = count_buckets; c >= 1; --c) out.num += by_count[c];
    for (std::int32_t b = deviation_buckets; b >= 0; --b) out.frequentes += frequent_buckets[static_cast<std::size_t>(b)];
    return out;
}

LoweredFormFrequencies::LoweredFormFrequencies(const ExplorationTables& tables)
    : tables_(tables), capitals_(static_cast<std::size_t>(nb_length_classes * nb_letter_classes)) {}

std::int64_t LoweredFormFrequencies::operator()(std::string_view lowered_form) {
    if (lowered_form.empty()) return 0;
    const KeyEntry* own = tables_.find_form(lowered_form);
    std::int64_t sum = own ? own->frequence : 0;
    // No form of an index that folds case holds a capital.
    if (tables_.folds_case()) return sum;
    const SpellingBuckets buckets = spelling_buckets(lowered_form);
    for (const std::optional<BucketKey> b : {std::optional(buckets.own), buckets.initial_e}) {
        if (!b) continue;
        std::optional<Sums>& capitals = capitals_[bucket_slot(*b)];
        // An empty sum table still counts as filled, so a bucket without capitals is read once.
        // The slot is set only after the loop, so an exception midway leaves it unfilled.
        if (!capitals) {
            tables_.check_forms(*b);
            Sums sums;
            const auto keys = tables_.formes.keys(*b);
            const auto values = tables_.formes.values(*b);
            // Forms without a capital are skipped because find_form has already counted the own
            // spelling: "paris" 40, "Paris" 7 and "PARIS" 3 give 50.
            for (std::size_t j = 0; j < keys.size(); ++j)
                if (std::any_of(keys[j].begin(), keys[j].end(), [](char c) { return is_capital(static_cast<unsigned char>(c)); })) {
                    std::string key(keys[j]);
                    MINUSCULISER(key);
                    sums[std::move(key)] += values[j].frequence;
                }
            capitals = std::move(sums);
        }
        if (const auto it = capitals->find(lowered_form); it != capitals->end()) sum += it->second;
    }
    return sum;
}

const std::string* find_cut_key(const BucketTable<Cooccurrent>& table, const BucketKey& b, std::string_view item) {
    if (item.empty() || item.size() > cooccurrent_cut) return nullptr;
    const auto keys = table.keys(b);
    // An item below the limit cannot have been cut, so an exact lookup is enough.
    if (item.size() < cooccurrent_cut) {
        const std::size_t at = table.find(b, item);
        return at == BucketTable<Cooccurrent>::npos ? nullptr : &keys[at];
    }
    // A key of 25 characters may stand for a longer one that the lists cut: the first either way.
    for (const std::string& key : keys)
        if (std::string_view(key).substr(0, cooccurrent_cut) == item) return &key;
    return nullptr;
}

}  // namespace vd
