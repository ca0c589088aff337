/*
 * Accumulates item frequencies in a bucket lexicon and turns the result into sorted text.
 * count_item feeds the lexicon during counting; write_sorted_lexicon then walks its buckets, sets
 * barred items aside if asked, sorts the rest and totals the lines it writes.
 */
#include "statistics/collections/sorted_lexicon.h"

#include <algorithm>
#include <vector>

#include "platform/failure.h"
#include "platform/numbers.h"
#include "toolkit/formats/bucket_files.h"

namespace vd {

void append_lexicon_line(std::string& out, std::string_view item, std::int64_t frequency) {
    out.append(item);
    out.push_back('\t');
    append_whole(out, frequency);
    out.append("\r\n");
}

bool count_item(LexiqueSeaux& lexicon, std::string_view item, std::int32_t count, std::string_view file, long line) {
    const BucketKey key = CLE_INITIALE_LONGUEUR(item);
    // A new item enters with `count` as its frequency, so the addition below must run only for one
    // that was already there.
    const auto [entry, found] = lexicon.find_or_append(key, item, count);
    if (!found) return true;
    std::int32_t& frequency = lexicon.value(key, entry);
    if (__builtin_add_overflow(frequency, count, &frequency))
        throw Failure("effectif trop grand pour \"" + std::string(item) + "\"", std::string(file), line);
    return false;
}

void write_sorted_lexicon(const LexiqueSeaux& lexicon, std::int32_t top, bool hold_back_bars, SortedLexicon& out) {
    out = {};
    struct Line {
        // Points to the item in the lexicon, which must not change until the lines are written.
        const std::string* item;
        std::int32_t frequency;
    };
    std::vector<Line> lines;
    for (const BucketKey key : lettered_and_class_0_buckets()) {
        const auto items = lexicon.keys(key);
        const auto frequencies = lexicon.values(key);
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (hold_back_bars && items[i].find('|') != std::string::npos) {
                append_lexicon_line(out.held_back, items[i], frequencies[i]);
                ++out.nb_held_back;
                out.occurrences_held_back += frequencies[i];
            } else {
                lines.push_back({&items[i], frequencies[i]});
            }
        }
    }
    // Stability keeps ties in bucket order. With a top of 100000, 120000 and 250000 compare equal
    // and stay as collected, both ahead of 99999.
    std::stable_sort(lines.begin(), lines.end(), [top](const Line& a, const Line& b) {
        return std::min(a.frequency, top) > std::min(b.frequency, top);
    });
    for (const Line& line : lines) {
        append_lexicon_line(out.texte, *line.item, line.frequency);
        out.counts.nb_occurrences += line.frequency;
        ++out.counts.nb_vocables;
    }
}

}  // namespace vd
