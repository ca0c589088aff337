#pragma once
// The simple-form dictionary as the automatic pass applies it: for every form of the 300 bucket files of
// dico/sorven, what its tag receives.
//
// An entry with one analysis keeps its decoded lemma, its category and its inflection code. An entry with
// several keeps, in its lemma field, either the analyses as written ("0.SF:s/1r.V:3a"), or a one-reading
// code when none of its analyses is a noun, adjective, verb or sentence word: the form and "_O" ("_O*" for
// tu, la, lui and plus). Each line of a bucket file takes the next entry of the file's bucket, an empty
// line an entry that matches nothing; a look-up returns the first entry equal to the word, in constant
// time.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/text_arena.h"
#include "toolkit/bucket_keys.h"

namespace vd {

class FileSystem;

struct DictionaryEntry {
    std::string_view lemma_field;
    std::string_view category;     // empty for an entry with several analyses
    std::string_view inflection;   // empty when the analysis has no inflection code
    bool holds_slash = false;      // the lemma field holds "/": the word stays ambiguous
    bool holds_proper = false;     // the lemma field holds ".N": one analysis is a proper noun
};

class DictionaryTable {
public:
    DictionaryTable() = default;
    DictionaryTable(const DictionaryTable&) = delete;
    DictionaryTable& operator=(const DictionaryTable&) = delete;

    // Replaces the table by the dictionary of the resource folder on drive `lettre_lecteur`: the files
    // 1a.txt to 15t.txt of its folder dico/sorven, each read whole. Throws vd::Failure for a missing file,
    // for a file of more lines than a bucket holds, and for a malformed line (naming the file and the line,
    // with the messages of toolkit/formats/dictionary_line.h): no ",", a control character in the form, an analysis
    // without ".", or a cut count longer than the form: the first missing file, else the first malformed
    // line, in file order. The files are read and decoded on up to `threads` threads.
    void load(const FileSystem& files, std::string_view lettre_lecteur, unsigned threads = 1);

    // Appends the lines of one bucket file, `text` read whole, to bucket `key`; `file` names it in
    // failures. A text of more lines than the bucket has room for is refused whole.
    void add_bucket_text(const BucketKey& key, std::string text, std::string_view file);

    // The first entry equal to `mot` in the bucket of its key; nullptr when there is none.
    const DictionaryEntry* find(std::string_view mot) const;

    // Entries held, empty lines included.
    std::size_t size() const;
    // Entries held in bucket `key`, empty lines included.
    std::size_t count(const BucketKey& key) const { return buckets_[bucket_slot(key)].records.size(); }

    void clear();

private:
    struct Record {
        DictionaryEntry entry;
        std::string_view form;  // in the file read, beside most of the entry's fields
    };
    // A slot of a bucket's index, open addressing with linear probing: for each form its first entry.
    // A short form is copied into its slot, so that a probe compares bytes it has already fetched and
    // goes to the entry only when it is found; the slots stay small, so that the index of the whole
    // dictionary stays compact in memory.
    struct Slot {
        static constexpr std::size_t inline_size = 7;
        static constexpr std::uint8_t long_form = 255;
        std::uint32_t hash = 0;
        std::uint32_t record_plus_one = 0;  // 0: free
        std::uint8_t length = 0;            // of the form held in `form`, or long_form
        char form[inline_size] = {};
    };
    static_assert(sizeof(Slot) == 16);
    // Each bucket file fills one bucket, its entries and their index, on its own: a load builds the
    // buckets on several threads at once.
    struct Bucket {
        std::vector<Record> records;
        std::vector<Slot> slots;  // a power of two, at most half used, or empty

        // Makes room for `more` entries beyond those held without the index growing.
        void reserve(std::size_t more);
        // Enters the last record in the index, unless an earlier record holds its form.
        void index_last(std::uint32_t hash);
        bool holds(const Slot& slot, std::string_view form) const;
        const DictionaryEntry* find(std::string_view form, std::uint32_t hash) const;
        // Appends the entries of the lines of one file; what is wrong with the first malformed line
        // (with its number in `error_line`), or empty text.
        std::string_view add_lines(const std::vector<std::string_view>& lines, TextArena& arena, std::string& scratch,
                                   long& error_line);
    };

    static std::uint32_t hash_of(std::string_view form);

    std::deque<std::string> buffers_;  // the files read; entries and forms view into them
    TextArena arena_;                  // lemmas and codes that the files do not hold as such
    std::vector<TextArena> load_arenas_;  // the same, made by each thread of a load
    std::array<Bucket, nb_length_classes * nb_letter_classes> buckets_;
    std::string scratch_;
};

// Decodes one dictionary line into `entry` (views into `line` or into `arena`); empty text for a
// well-formed line, otherwise what is wrong with it. The form is the text before the first ",".
std::string_view decode_dictionary_entry(std::string_view line, TextArena& arena, std::string& scratch,
                                        DictionaryEntry& entry, std::string_view& form);

}  // namespace vd
