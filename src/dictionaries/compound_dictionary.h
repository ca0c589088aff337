#pragma once
// The compound dictionary: lines "SEQUENCE,LEMMA.CAT[:FLEX]" in two halves, amb (ambiguous compounds)
// and namb (non-ambiguous ones), each in buckets by the word count of the sequence (2 to 8) and the
// letter class of its first character (1 to 20), one file per bucket ("3p.txt").

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace vd {

// Half 0 has no files; it exists so that a code read from a file of new sequences names a half.
enum class CompoundHalf : std::int32_t { none = 0, amb = 1, namb = 2 };

inline constexpr std::int32_t min_compound_words = 2;
inline constexpr std::int32_t max_compound_words = 8;

// Rewrites a compound line, or a line of a file of new sequences, so that its lemma (the text between
// the last "," and the last ".") holds no blank: its pieces cut at every blank are joined with "_" (two
// blanks in a row give "__"). Returns false, leaving `out` unspecified, when no "." follows the last ",".
bool JOINDRE_LEMME_COMPOSE(std::string_view mot, std::string& out);

// The word count of a compound line: the pieces of its sequence (the text before its first ",", the whole
// line when there is none) cut at every blank, empty pieces counted.
std::int32_t compound_word_count(std::string_view line);

// The bucket file name of word count `n` and letter class `c` ("3p.txt").
std::string compound_bucket_name(std::int32_t n, std::int32_t c);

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
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    struct Bucket {
        std::vector<std::string> entries;
        std::unordered_set<std::string, Hash, std::equal_to<>> lines;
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

// The 140 buckets of a half in file order: word count 2 to 8, and inside it letter class 1 to 20.
template <class F>
void for_each_compound_bucket(F&& f) {
    for (std::int32_t n = min_compound_words; n <= max_compound_words; ++n)
        for (std::int32_t c = 1; c <= 20; ++c) f(n, c);
}

}  // namespace vd
