#pragma once
// The compound dictionary in memory (its files and lines: toolkit/formats/compound_files.h): lines
// "SEQUENCE,LEMMA.CAT[:FLEX]" in two halves, amb (ambiguous compounds) and namb (non-ambiguous ones), each
// in buckets by the word count of the sequence (2 to 8) and the letter class of its first character.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/text.h"
#include "toolkit/formats/compound_files.h"

namespace vd {

// Rewrites a compound line, or a line of a file of new sequences, so that its lemma (the text between
// the last "," and the last ".") holds no blank: its pieces cut at every blank are joined with "_" (two
// blanks in a row give "__"). Returns false, leaving `out` unspecified, when no "." follows the last ",".
bool JOINDRE_LEMME_COMPOSE(std::string_view mot, std::string& out);

// The compound tables of the tagging window, one bucket per half (0 to 2), word count (0 to 8) and letter
// class (0 to 20), each an ordered list of lines with a hash set beside it for the look-up of a whole
// line. Buckets have no size limit.
class CompoundTables {
public:
    CompoundTables();

    std::span<const std::string> entries(CompoundHalf half, std::int32_t n, std::int32_t c) const {
        return bucket(half, n, c).entries;
    }
    std::size_t size(CompoundHalf half) const;
    bool holds(CompoundHalf half, std::int32_t n, std::int32_t c, std::string_view line) const;

    void append(CompoundHalf half, std::int32_t n, std::int32_t c, std::string_view line);
    // Inserts `line` before the first entry greater than it (code-point order, a text before the longer
    // texts it begins), or at the end when none is.
    void insert_sorted(CompoundHalf half, std::int32_t n, std::int32_t c, std::string_view line);

    void clear_half(CompoundHalf half);
    void clear();

private:
    struct Bucket {
        std::vector<std::string> entries;
        std::unordered_set<std::string, TextHash, std::equal_to<>> lines;
        // Whether the entries stand in ascending order, so that the first greater entry is found by a
        // binary search; a bucket written by hand may not, and is then scanned.
        bool ascending = true;
    };
    static std::size_t slot(CompoundHalf half, std::int32_t n, std::int32_t c);
    Bucket& bucket(CompoundHalf half, std::int32_t n, std::int32_t c) { return buckets_[slot(half, n, c)]; }
    const Bucket& bucket(CompoundHalf half, std::int32_t n, std::int32_t c) const {
        return buckets_[slot(half, n, c)];
    }

    std::vector<Bucket> buckets_;
};

}  // namespace vd
