/*
 * Computes three distances between two texts with nothing but nested loops. The two lexicon
 * distances parse lines of item, TAB, frequency through load, while kzn takes its forms from
 * tagged lines through word_forms. All of them keep their entries in Buckets, keyed by the item's
 * length and first-letter classes, so equal strings land in the same bucket of both tables and
 * only matching buckets need comparing. Each call builds its own tables; labbe also rescales one
 * of them in place.
 */
#pragma once
// A plain transcription of the distance computations, bucket by bucket with linear scans, window by
// window for kzn: what the fast paths must reproduce to the bit.

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/numbers.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/tagged_line_split.h"
#include "toolkit/token_tags.h"

namespace vd::reference {

template <class Value>
struct Buckets {
    std::vector<std::pair<std::string, Value>> b[nb_length_classes][nb_letter_classes];
    auto& at(std::string_view w) {
        const BucketKey k = CLE_INITIALE_LONGUEUR(w);
        return b[k.classe_longueur][k.classe_lettre];
    }
    // Position of the first equal item of its bucket, or -1.
    long find(std::string_view w) {
        auto& bucket = at(w);
        for (std::size_t i = 0; i < bucket.size(); ++i)
            if (bucket[i].first == w) return static_cast<long>(i);
        return -1;
    }
};

struct Lexicon {
    Buckets<float> items;
    long long v = 0;
    long long n = 0;
};

// Expects well-formed lines, since the parsed values are dereferenced unchecked. An item that
// occurs on two lines stays as two entries, and v counts both.
inline Lexicon load(std::string_view text) {
    Lexicon lex;
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    for (std::string_view line : lines) {
        if (line.empty()) continue;
        const std::size_t tab = line.find('\t');
        const std::string_view item = line.substr(0, tab);
        const float f = static_cast<float>(*parse_number(line.substr(tab + 1)));
        // The total is rounded after each line, not once at the end: 1.4 and 1.4 give 1, then 2,
        // where a single final rounding would give 3.
        lex.n = *round_to_whole(static_cast<double>(lex.n) + static_cast<double>(f));
        ++lex.v;
        lex.items.at(item).push_back({std::string(item), f});
    }
    return lex;
}

inline double jaccard(std::string_view text1, std::string_view text2) {
    Lexicon t1 = load(text1);
    Lexicon t2 = load(text2);
    long long c = 0;
    // Length class 0 is left out: the empty item counts in v but is never matched.
    for (int l = 1; l < nb_length_classes; ++l)
        for (int k = 0; k < nb_letter_classes; ++k)
            for (const auto& item : t1.items.b[l][k])
                for (const auto& other : t2.items.b[l][k])
                    if (other.first == item.first) {
                        ++c;
                        // Stops at the first match, so a duplicate in t2 cannot count the same t1
                        // entry twice.
                        break;
                    }
    const double v1 = static_cast<double>(t1.v), v2 = static_cast<double>(t2.v), cc = static_cast<double>(c);
    return round_half_even((v2 - cc) / v2 + (v1 - cc) / v1, 3);
}

inline double labbe(std::string_view text1, std::string_view text2) {
    Lexicon t1 = load(text1);
    Lexicon t2 = load(text2);
    // On equal totals text1 is taken as the smaller, and u is 1.
    Lexicon& s = t1.n <= t2.n ? t1 : t2;
    Lexicon& big = t1.n <= t2.n ? t2 : t1;
    const double u = static_cast<double>(s.n) / static_cast<double>(big.n);
    // Must run before both passes below, which read the scaled values. The product is formed in
    // double, then narrowed to float.
    for (int l = 0; l < nb_length_classes; ++l)
        for (int k = 0; k < nb_letter_classes; ++k)
            for (auto& item : big.items.b[l][k]) item.second = static_cast<float>(item.second * u);
    // Being a float, the sum depends on the order of the additions, so the bucket order is part of
    // the result.
    float d = 0.0f;
    for (int l = 1; l < nb_length_classes; ++l)
        for (int k = 0; k < nb_letter_classes; ++k)
            for (const auto& item : s.items.b[l][k]) {
                const long at = big.items.find(item.first);
                if (at >= 0) {
                    const float diff = std::fabs(item.second - big.items.b[l][k][static_cast<std::size_t>(at)].second);
                    // With u = 0.25, 3 against 13 gives |3 - 3.25| = 0.25, which is ignored.
                    if (diff > 0.5f) d = d + diff;
                } else {
                    d = d + item.second;
                }
            }
    long long n_large = 0;
    for (int l = 1; l < nb_length_classes; ++l)
        for (int k = 0; k < nb_letter_classes; ++k)
            for (const auto& item : big.items.b[l][k]) {
                // An item scaled below 1 enters neither d nor n_large; the negated test also skips
                // NaN.
                if (!(item.second >= 1.0f)) continue;
                n_large = *round_to_whole(static_cast<double>(n_large) + static_cast<double>(item.second));
                if (s.items.find(item.first) < 0) d = d + item.second;
            }
    return round_half_even(static_cast<double>(d) / static_cast<double>(s.n + n_large), 3);
}

inline std::vector<std::string> word_forms(std::string_view text) {
    std::vector<std::string> forms;
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    LineSplit split;
    for (std::string_view line : lines) {
        DECOUPER_BALISES(line, split);
        // The prefix also accepts "<MC" tags, while "<PC" is left out.
        for (std::string_view tag : split.tags)
            if (tag.starts_with("<M")) forms.emplace_back(ANALYSER_BALISE_FORME_LEMME(tag).forme_balise);
    }
    return forms;
}

struct Kzn {
    double distance;
    long long vm1, vm2;
};

inline Kzn kzn(std::string_view text1, std::string_view text2) {
    const std::vector<std::string> f1 = word_forms(text1), f2 = word_forms(text2);
    const long long n1 = static_cast<long long>(f1.size()), n2 = static_cast<long long>(f2.size());
    // Each text needs at least 251 forms: 250 / 500 rounds to 0 windows, and b1 and b2 are
    // divisors at the end.
    const long long b1 = *round_to_whole(static_cast<double>(n1) / 500.0);
    const long long b2 = *round_to_whole(static_cast<double>(n2) / 500.0);
    long long vm1 = 0, vm2 = 0;
    double s = 0.0;
    for (long long b = 1; b <= b1; ++b) {
        Buckets<long long> p1;
        for (long long t = 1; t <= 1000; ++t) {
            // Windows of 1000 forms advance by 500, so neighbours overlap by half. Those of text 1
            // start 250 forms in, and the modulo wraps past the end: with n1 = 1000, window 2
            // reads 750 to 999, then 0 to 749.
            const long long p = (500 * (b - 1) + 250 + t - 1) % n1;
            const std::string& w = f1[static_cast<std::size_t>(p)];
            const long at = p1.find(w);
            if (at >= 0) ++p1.at(w)[static_cast<std::size_t>(at)].second;
            else p1.at(w).push_back({w, 1}), ++vm1;
        }
        for (long long c = 1; c <= b2; ++c) {
            Buckets<long long> p2;
            for (long long t = 1; t <= 1000; ++t) {
                const long long p = (500 * (c - 1) + t - 1) % n2;
                const std::string& w = f2[static_cast<std::size_t>(p)];
                const long at = p2.find(w);
                // The windows of text 2 are rebuilt for each b, so new forms are added to vm2 only
                // on the first round.
                if (at >= 0) ++p2.at(w)[static_cast<std::size_t>(at)].second;
                else p2.at(w).push_back({w, 1}), vm2 += b == 1 ? 1 : 0;
            }
            long long d = 0;
            for (int l = 1; l < nb_length_classes; ++l)
                for (int k = 0; k < nb_letter_classes; ++k) {
                    for (const auto& item : p1.b[l][k]) {
                        const long at = p2.find(item.first);
                        d += at >= 0 ? std::llabs(item.second - p2.b[l][k][static_cast<std::size_t>(at)].second) : item.second;
                    }
                    for (const auto& item : p2.b[l][k])
                        if (p1.find(item.first) < 0) d += item.second;
                }
            // Both windows hold 1000 forms, so a mismatch shows up on both sides; halving makes
            // two disjoint windows 1000 apart, not 2000.
            s = s + static_cast<double>(d) / 2.0;
        }
    }
    return {s / static_cast<double>(b1 * b2), *round_to_whole(static_cast<double>(vm1) / static_cast<double>(b1)),
            *round_to_whole(static_cast<double>(vm2) / static_cast<double>(b2))};
}

}  // namespace vd::reference
