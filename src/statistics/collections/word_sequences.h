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

#include "statistics/collections/sequence_lists.h"
#include "toolkit/first_entry_index.h"
#include "toolkit/tagged_line_split.h"

namespace vd {

// A simple lexicon: each item with the frequency of its first line.
using SimpleLexicon = std::unordered_map<std::string, std::int32_t, TextHash, std::equal_to<>>;

// Reads the lines item TAB frequency of `lexique` (the file `lexicon_file`); empty lines are skipped.
// Throws Failure naming the file and the line for a line without a TAB, or whose frequency is not a
// whole number above 0 within 32 bits (a frequency of 0 would divide by zero).
SimpleLexicon read_simple_lexicon(std::string_view lexique, std::string_view lexicon_file);

// The compounds of the compound dictionary, each in the bucket of its key word.
BucketTable<NoValue> read_compound_index(const FileSystem& files, std::string_view resource);

// The SEG_REP header line, CR LF included.
inline constexpr std::string_view seg_rep_header =
    "CODICO\tSEQUENCE\tNB_OCC\tPIVOT\tTAUX_PIVOT\tTAUX_1\tTAUX_2\tTAUX_3\tTAUX_4\tTAUX_5\tTAUX_6\r\n";

// A bucket holding more entries than this after an append purges the table.
inline constexpr std::size_t seuil_purge = 5000;

// The sequence table of one run, fed line by line.
class RepeatedSequences {
public:
    // `composes` is null when the compound filter is off.
    RepeatedSequences(const WordSet& outils_3, const WordSet& outils_2, const BucketTable<NoValue>* composes)
        : outils_3_(outils_3), outils_2_(outils_2), composes_(composes), buckets_(nb_length_classes * nb_letter_classes) {}

    // Counts the sequences of one tagged line.
    void count_line(std::string_view line);

    // The result file: the header, then each sequence of NB_OCC at least `seuil` in bucket order.
    std::string write(std::int32_t seuil, const SimpleLexicon& lexique) const;

    std::size_t nb_purges() const { return nb_purges_; }

private:
    struct Bucket {
        std::vector<std::string> sequences;
        std::vector<std::int32_t> nb_occ;
        std::vector<char> codico;
        FirstEntryIndex index;
    };
    // A token of the line in hand, every test done once.
    struct Token {
        bool word = false;       // a tag beginning "<M"
        bool has_form = false;   // an f= attribute
        bool head_initial = false;
        bool digit = false;
        bool outil_3 = false;
        bool outil_2 = false;
        bool m_point = false;    // the form "M." as written
        std::string_view lower;  // into lowered_
    };
    void count(std::string_view sequence, std::string_view longest);
    void purge();
    Bucket& bucket(const BucketKey& k) {
        return buckets_[static_cast<std::size_t>(k.classe_longueur * nb_letter_classes + k.classe_lettre)];
    }

    const WordSet& outils_3_;
    const WordSet& outils_2_;
    const BucketTable<NoValue>* composes_;
    std::vector<Bucket> buckets_;
    std::size_t nb_purges_ = 0;
    LineSplit split_;
    std::vector<Token> tokens_;
    std::vector<std::size_t> starts_;  // where each token's lower-cased form begins in lowered_
    std::string lowered_;
    std::string mot_;
    std::string sequence_;
};

struct SequencesInput {
    std::string_view dossier_travail;           // the corpus's "SORVEN_TT/", separator included
    const std::vector<std::string>& tab_liste;  // the entries, in list order
    std::int32_t seuil;
};

// Reads the tagged text of each entry; `on_entry(i)` is called before entry i (from 1) is read.
// Returns the result file's text. Throws Failure for a missing tagged text.
template <class OnEntry>
std::string SEQUENCES_REPETEES(const FileSystem& files, const SequencesInput& input, RepeatedSequences& table,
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
