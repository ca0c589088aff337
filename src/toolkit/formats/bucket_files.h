#pragma once
// Folders of bucket files: a word list kept as one file per bucket, each named by FICHIER_SEAU. A folder of
// single words (the dictionary, the corrections, the filtering buckets, an index's lexicons) holds the 300
// files 1a.txt to 15t.txt, all present, an empty bucket an empty file; the halves of the compound
// dictionary name theirs by a word count in place of the length class (compound_files.h).
//
// Every command reads and writes such a folder in file order: length class (or word count) first, and
// inside it letter class 1 to 20. The walks below are ranges of keys, written as a range-for:
//     for (const BucketKey key : file_buckets()) ...
//     for (const auto [length, letter] : file_buckets()) ...

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "toolkit/bucket_keys.h"

namespace vd {

class FileSetCommit;

// The keys (number, letter class) of a walk: the number from `first` to `last` (downwards when `first` is
// the greater), and for each number the letter classes `first_letter` to `last_letter`. The number is a
// length class, or a word count for the compound dictionary.
class BucketWalk {
public:
    constexpr BucketWalk(std::int32_t first, std::int32_t last, std::int32_t first_letter,
                         std::int32_t last_letter = nb_letter_classes - 1)
        : first_(first), last_(last), first_letter_(first_letter), last_letter_(last_letter) {}

    class iterator {
    public:
        using value_type = BucketKey;
        using difference_type = std::ptrdiff_t;
        constexpr iterator() = default;
        constexpr iterator(const BucketWalk* walk, BucketKey at) : walk_(walk), at_(at) {}
        constexpr BucketKey operator*() const { return at_; }
        constexpr iterator& operator++() {
            if (++at_.classe_lettre <= walk_->last_letter_) return *this;
            at_.classe_lettre = walk_->first_letter_;
            at_.classe_longueur += walk_->step();
            return *this;
        }
        constexpr iterator operator++(int) {
            iterator before = *this;
            ++*this;
            return before;
        }
        constexpr bool operator==(const iterator& other) const { return at_ == other.at_; }

    private:
        const BucketWalk* walk_ = nullptr;
        BucketKey at_;
    };

    constexpr iterator begin() const { return {this, {first_, first_letter_}}; }
    constexpr iterator end() const { return {this, {last_ + step(), first_letter_}}; }
    constexpr std::size_t size() const {
        const std::int32_t numbers = (last_ - first_) * step() + 1;
        return static_cast<std::size_t>(numbers * (last_letter_ - first_letter_ + 1));
    }

private:
    constexpr std::int32_t step() const { return first_ <= last_ ? 1 : -1; }

    std::int32_t first_, last_, first_letter_, last_letter_;
};

// The 300 buckets that have a file, in file order: 1a, 1b .. 1t, 2a .. 15t.
constexpr BucketWalk file_buckets() { return {1, nb_length_classes - 1, 1}; }
// The buckets of one length class (or word count) `number` that have a file: letter class 1 to 20.
constexpr BucketWalk file_buckets_of(std::int32_t number) { return {number, number, 1}; }
// The buckets of length class 1 to 15 with letter class 0 first in each: the order in which a table whose
// words of letter class 0 count too (the statistics window's lexicons) is written out.
constexpr BucketWalk lettered_and_class_0_buckets() { return {1, nb_length_classes - 1, 0}; }

// Every bucket of a table in memory, those that no file holds (length or letter class 0) included.
constexpr BucketWalk all_buckets() { return {0, nb_length_classes - 1, 0}; }

inline constexpr std::size_t nb_bucket_files = file_buckets().size();

// The bucket of file i (from 0) of the file order, and the reverse: the place of a key of length class 1
// to 15 and letter class 1 to 20 in that order.
constexpr BucketKey bucket_of_file(std::size_t i) {
    const auto letters = static_cast<std::size_t>(nb_letter_classes - 1);
    return {static_cast<std::int32_t>(i / letters) + 1, static_cast<std::int32_t>(i % letters) + 1};
}
constexpr std::size_t bucket_file_index(const BucketKey& key) {
    return static_cast<std::size_t>((key.classe_longueur - 1) * (nb_letter_classes - 1) + (key.classe_lettre - 1));
}

// Whether a key names a bucket file (length class 1 to 15, letter class 1 to 20).
constexpr bool has_bucket_file(const BucketKey& key) {
    return key.classe_longueur >= 1 && key.classe_longueur < nb_length_classes && key.classe_lettre >= 1 &&
           key.classe_lettre < nb_letter_classes;
}

// `folder` & "/" & the bucket file of `key` ("c:/KELMORAN/kelmo_res/dico/sorven/7c.txt"). Throws
// vd::Failure for a key that names no file.
std::string bucket_path(std::string_view folder, const BucketKey& key);

// The texts of the 300 files of a folder, index bucket_file_index(key).
using BucketTexts = std::vector<std::string>;

// Reads the 300 files of `folder` whole; a missing one throws vd::Failure naming it.
BucketTexts read_bucket_folder(const FileReader& files, std::string_view folder);
// Stages `texts` (300 of them) into `set` as the files of `folder`, which stands under the set's root: they
// take their bytes with the set's other files.
void stage_bucket_folder(FileSetCommit& set, std::string_view folder, const BucketTexts& texts);

// Calls f(key, number, line) for each non-empty line of the 300 texts, in file order, with its number
// from 1 in its file.
template <class F>
void for_each_bucket_line(const BucketTexts& texts, F&& f) {
    std::vector<std::string_view> lines;
    for (const BucketKey key : file_buckets()) {
        split_lines(texts.at(bucket_file_index(key)), lines);
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (!lines[i].empty()) f(key, static_cast<long>(i + 1), lines[i]);
    }
}

}  // namespace vd
