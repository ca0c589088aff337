#pragma once
// "Séquences de mots": the word sequences that recur in the tagged texts of a corpus, counted from
// head words over up to seven following words of a line, and written with the share of each word's
// occurrences that the sequence accounts for (the SEG_REP file).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/text.h"
#include "statistics/collections/sequence_lists.h"
#include "toolkit/tagged_line_split.h"

namespace vd {

// A simple lexicon: each item with the frequency of its first line.
using SimpleLexicon = std::unordered_map<std::string, std::int32_t, TextHash, std::equal_to<>>;

// Reads the lines item TAB frequency of `lexique` (the file `lexicon_file`); empty lines are skipped.
// Throws Failure naming the file and the line for a line without a TAB, or whose frequency is not a
// whole number above 0 within 32 bits (a frequency of 0 would divide by zero).
SimpleLexicon read_simple_lexicon(std::string_view lexique, std::string_view lexicon_file);

// A hash of text that can be continued as the text grows: FNV-1a over its bytes, mixed when read.
class RunningHash {
public:
    void add(std::string_view s) {
        for (char c : s) add(c);
    }
    void add(char c) {
        state_ ^= static_cast<unsigned char>(c);
        state_ *= 1099511628211ull;
    }
    std::uint32_t value() const {
        std::uint64_t h = state_ ^ (state_ >> 32);
        h *= 0x9E3779B97F4A7C15ull;
        return static_cast<std::uint32_t>(h >> 32);
    }
    static std::uint32_t of(std::string_view s) {
        RunningHash h;
        h.add(s);
        return h.value();
    }

private:
    std::uint64_t state_ = 14695981039346656037ull;
};

// Word sequences in buckets (length class 0 to 15, letter class 0 to 20 of a key word), each bucket
// in insertion order with a count and a mark per entry. The text of a bucket's entries is kept in one
// buffer; a hash index finds an entry (the sequences of a bucket are distinct) without a scan.
class SequenceTable {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    struct Entry {
        std::uint32_t offset;
        std::uint32_t length;
        std::uint32_t hash;
        std::int32_t nb_occ;
        char codico;
    };

    SequenceTable() : buckets_(nb_length_classes * nb_letter_classes) {}

    // The entry of bucket `k` equal to `s` (whose RunningHash value is `h`), or npos.
    std::size_t find(const BucketKey& k, std::string_view s, std::uint32_t h) const;
    // Appends `s`, which the bucket does not hold; returns the bucket's new entry count.
    std::size_t append(const BucketKey& k, std::string_view s, std::uint32_t h, std::int32_t nb_occ, char codico);
    std::size_t size(const BucketKey& k) const { return bucket(k).entries.size(); }
    Entry& entry(const BucketKey& k, std::size_t i) { return bucket(k).entries[i]; }
    const Entry& entry(const BucketKey& k, std::size_t i) const { return bucket(k).entries[i]; }
    std::string_view text(const BucketKey& k, std::size_t i) const {
        const Bucket& b = bucket(k);
        return std::string_view(b.text).substr(b.entries[i].offset, b.entries[i].length);
    }
    // Removes, in the buckets of length class 1 to 15, every entry whose count is 1; the others keep
    // their order.
    void remove_single_occurrences();

private:
    struct Bucket {
        std::string text;
        std::vector<Entry> entries;
        std::vector<std::uint64_t> slots;  // hash << 32 | entry + 1, 0 free; open addressing, size a power of two
    };
    static void index(Bucket& b, std::uint32_t entry);
    static void rebuild_index(Bucket& b);
    Bucket& bucket(const BucketKey& k) { return buckets_[bucket_slot(k)]; }
    const Bucket& bucket(const BucketKey& k) const { return buckets_[bucket_slot(k)]; }
    std::vector<Bucket> buckets_;
};

// The compounds of the compound dictionary, each in the bucket of its key word.
class SequenceCompounds {
public:
    void add(std::string_view compound);
    bool contains(const BucketKey& key, std::string_view sequence, std::uint32_t h) const {
        return table_.find(key, sequence, h) != SequenceTable::npos;
    }

private:
    SequenceTable table_;
};
SequenceCompounds read_compound_index(const FileSystem& files, std::string_view resource);

// A small word list looked up by the RunningHash value of a word.
class HashedWords {
public:
    explicit HashedWords(const WordSet& words);
    bool contains(std::string_view w, std::uint32_t h) const;

private:
    std::vector<std::string> words_;
    std::vector<std::uint32_t> hashes_;
    std::vector<std::uint32_t> slots_;
};

// The SEG_REP header line, CR LF included.
inline constexpr std::string_view seg_rep_header =
    "CODICO\tSEQUENCE\tNB_OCC\tPIVOT\tTAUX_PIVOT\tTAUX_1\tTAUX_2\tTAUX_3\tTAUX_4\tTAUX_5\tTAUX_6\r\n";

// A bucket holding more entries than this after an append purges the table.
inline constexpr std::size_t seuil_purge = 5000;

// The sequence table of one run, fed line by line.
class RepeatedSequences {
public:
    // `composes` is null when the compound filter is off.
    RepeatedSequences(const WordSet& outils_3, const WordSet& outils_2, const SequenceCompounds* composes)
        : stop_words_3_(outils_3), stop_words_2_(outils_2), composes(composes) {}

    // Counts the sequences of one tagged line.
    void count_line(std::string_view line);

    // The result file: the header, then each sequence of NB_OCC at least `seuil` in bucket order.
    std::string write(std::int32_t seuil, const SimpleLexicon& lexique) const;

    std::size_t nb_purges() const { return nb_purges_; }

private:
    // A token of the line in hand, every test done once.
    struct Token {
        bool word = false;       // a tag beginning "<M"
        bool has_form = false;   // an f= attribute with a value
        bool head_initial = false;
        bool digit = false;
        bool outil_3 = false;
        bool outil_2 = false;
        bool m_point = false;    // the form "M." as written
        std::string_view lower;  // into lowered_
    };
    void count(std::string_view sequence, std::uint32_t h, std::string_view longest);

    HashedWords stop_words_3_;
    HashedWords stop_words_2_;
    const SequenceCompounds* composes;
    SequenceTable table_;
    std::size_t nb_purges_ = 0;
    LineSplit split_;
    std::vector<Token> tokens_;
    std::vector<std::size_t> starts_;  // where each token's lower-cased form begins in lowered_
    std::string lowered_;
    std::string mot;
    std::string sequence_;
};

struct SequencesInput {
    std::string_view dossier_travail;           // the corpus's "SORVEN_TT/", separator included
    const std::vector<std::string>& tab_liste;  // the entries, in list order
    std::int32_t seuil;
};

// The two files of one run of "Séquences de mots" in the folder `dossier_resultats`: the result
// SEG_REP_<stamp>.txt and the trace SEG_REP_CONTROLE.txt, both with the one suffix ("", "_2", "_3" ...)
// under which neither names a file or folder that stands. Makes nothing.
struct SequenceRunFiles {
    std::string result;
    std::string trace;
};
SequenceRunFiles sequence_run_files(const FileSystem& files, std::string_view dossier_resultats, std::string_view stamp);

// Reads the tagged text of each entry; `on_entry(i)` is called before entry i (from 1) is read.
// Returns the result file's text. Throws Failure for a missing tagged text.
template <class OnEntry>
std::string find_repeated_sequences(const FileSystem& files, const SequencesInput& input, RepeatedSequences& table,
                               const SimpleLexicon& lexique, OnEntry&& on_entry) {
    std::string text;
    std::vector<std::string_view> lines;
    for (std::size_t i = 0; i < input.tab_liste.size(); ++i) {
        on_entry(i + 1);
        files.read_file_into(std::string(input.dossier_travail) + input.tab_liste[i] + ".txt", text);
        split_lines(text, lines);
        for (std::string_view line : lines)
            if (!line.empty()) table.count_line(line);
    }
    return table.write(input.seuil, lexique);
}

}  // namespace vd
