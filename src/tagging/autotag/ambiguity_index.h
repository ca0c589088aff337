#pragma once
// The index of the words that the context pass leaves ambiguous, and the four reports it turns into for
// the review of ambiguous words.
//
// A key is "<M f=" & the lower-cased form & " l=" & the readings left & " >"; its ambiguity class numbers
// its l= value in the order values are first met; it keeps the corpus positions of its occurrences.
// "#INDEX_ms.txt" lists the keys by class, then by bucket of the lower-cased form (length class 1 to 15,
// letter class 1 to 20), then in order of entry; "#INDEX_LEMMES.txt" lists every candidate lemma of those
// keys by decreasing number of occurrences (any number above 100,000 ranking as 100,000), then by bucket
// and order of entry; "#F_ETAT.txt" holds one "0" per key; "#BILAN.txt" is empty. Words whose bucket has
// length or letter class 0 are not written.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tagging/autotag/text_map.h"

namespace vd {

class FileSetCommit;

class FileSystem;

struct AmbiguityReports {
    std::string index_ms;
    std::string index_lemmes;
    std::string f_etat;
};

class AmbiguityIndex {
public:
    // Enters one occurrence: the form as written, its l= value and its position in the corpus (from 1).
    void enter(std::string_view form, std::string_view lvalue, std::int64_t position);

    // The texts of the three reports that are not empty by design (every line ends with CR LF).
    AmbiguityReports make_reports() const;

    // Writes "#INDEX_ms.txt", "#INDEX_LEMMES.txt", "#F_ETAT.txt" and an empty "#BILAN.txt" into `folder`,
    // replacing any file of those names, the four as one set (FileSetCommit): a failure leaves all four
    // as they were.
    void write_reports(const FileSystem& files, std::string_view folder) const;
    // The same four staged into `set` (rooted at `folder`), which the caller commits with the texts.
    void stage_reports(FileSetCommit& set, std::string_view folder) const;

    std::size_t nb_keys() const { return keys_.size(); }
    std::size_t nb_classes() const { return classes_.size(); }

private:
    struct Key {
        std::string text;          // "<M f=... l=... >"
        std::size_t form_length;   // the lower-cased form stands at text[5, 5 + form_length)
        std::int32_t bucket_rank;  // rank of its bucket in the order of the reports; -1: not written
        std::int64_t classe;
        std::int64_t nb_positions;
        std::string positions;     // decimal positions joined by "-"
    };

    TextMap<std::size_t> key_numbers_;
    TextMap<std::int64_t> classes_;
    std::vector<Key> keys_;
    std::string lower_;
    std::string scratch_;
};

// The occurrences that a context pass over one text leaves ambiguous, kept to be entered into the index
// once the texts before it are entered, so that texts can be treated apart and indexed in list order.
class AmbiguityLog {
public:
    void enter(std::string_view form, std::string_view lvalue, std::int64_t position);
    // Enters every occurrence into `index`, in the order met, its position moved on by `offset`.
    void replay(AmbiguityIndex& index, std::int64_t offset) const;
    void clear();

private:
    struct Entry {
        std::size_t form_length;
        std::size_t lvalue_length;
        std::int64_t position;
    };
    std::string bytes_;  // each entry's form, then its l= value
    std::vector<Entry> entries_;
};

}  // namespace vd
