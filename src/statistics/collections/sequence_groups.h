#pragma once
// The month-by-month sequence search, three commands run in turn on one list: "séquences_1" (a
// lexicon and a memo per group of consecutive texts), "seq_provi" (the sequences of each group's
// frequent words) and "séquences_2" (the total of chosen group sequence files).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "statistics/collections/index_lines.h"
#include "statistics/collections/lexicon_keys.h"
#include "statistics/collections/sequence_lists.h"
#include "toolkit/bucket_lexicon.h"
#include "toolkit/tagged_line_split.h"

namespace vd {

// The two keys of an entry named with "_"-separated parts (at least three): the first key is part 1
// followed by "_" and each part from 2 to n - 3; the second key is parts n - 2 and n - 1 joined by
// "_". Throws Failure naming the entry when it has fewer than three parts.
struct GroupKeys {
    std::string premiere;
    std::string seconde;
    std::string name() const { return premiere + "_" + seconde; }
    friend bool operator==(const GroupKeys&, const GroupKeys&) = default;
};
GroupKeys group_keys(std::string_view entry);

// A run of consecutive entries with equal keys: entries [first, last) of the list.
struct EntryGroup {
    std::string name;
    std::size_t first = 0;
    std::size_t last = 0;
};
std::vector<EntryGroup> entry_groups(const std::vector<std::string>& tab_liste);

// The first group folder of a list: dossier_corpus/LEXIQUES/PARMOIS_<list name>; the later ones take
// "_2", "_3" ... (see write_group_lexicons).
std::string group_folder(std::string_view dossier_corpus, std::string_view nom_liste);
// The group folder that the last run of "séquences_1" wrote, the one "seq_provi" goes on with: the
// last of the row of names that a folder takes before the first free one (the first name when none).
std::string latest_group_folder(const FileSystem& files, std::string_view dossier_corpus, std::string_view nom_liste);

// "séquences_1": writes for each group its lexicon (LEXIQUES/<group>.txt, without a final line end) and
// its memo (MEMOS/MEMO_<group>.txt: N, CR LF, V) from the per-text index files of its entries at
// `niveau`, as one set (see ResultFolder): whole or absent, and no sub-folder left empty by a run that
// stops. They go into the latest group folder when none of them stands there (a folder holding only
// the user's own files, a list of SEQ_ names, is taken as it is), otherwise into the next name of the
// row, so that no earlier run's files are replaced; when the very same files stand already in the
// latest one, nothing is written (`unchanged`). SEQUENCES is left to "seq_provi". At level 2,
// when the words of some entry's index file carry no lemma, makes and writes nothing (`no_lemmas`).
ReleveResult write_group_lexicons(const FileSystem& files, std::string_view dossier_corpus, std::string_view nom_liste,
                         const std::vector<std::string>& tab_liste, NiveauReleve niveau,
                         const PostClitics* postclitiques);

// The sequences of one group, counted over its tagged texts.
class GroupSequences {
public:
    // `lexique` is the group lexicon's text (`lexicon_file` for failures); its items of frequency at
    // least `seuil` are the frequent words.
    GroupSequences(const SequenceExclusions& lists, std::int32_t seuil, std::string_view lexique,
                   std::string_view lexicon_file);

    // Counts the runs of one line of a TEXTE_ETIQ file.
    void count_line(std::string_view line);

    // The sequence file: each sequence counted more than seuil / 2 times, by bucket (length class
    // 1 to 15, letter class 1 to 20), each line ended by CR LF.
    std::string write() const;

private:
    bool frequent(std::string_view w) const { return !w.empty() && frequent_words_.find(w) != frequent_words_.end(); }

    const SequenceExclusions& lists_;
    std::int32_t seuil;
    WordSet frequent_words_;
    LexiqueSeaux sequences_provisoires;
    LineSplit split_;
    std::vector<std::string_view> mots_ligne;
    std::vector<std::size_t> starts_;
    std::string lowered_;
    std::string mot;
    std::string run_;
    std::string pattern_;
    std::vector<std::size_t> word_ends_;
};

// "seq_provi": for each group of the list, reads its lexicon in the latest group folder, counts the
// runs of its entries' TEXTE_ETIQ files and writes SEQUENCES/SEQ_<group>.txt there, the files of all
// groups as one set (see ResultFolder), with SEQUENCES when missing. When one of those names is taken
// (an earlier run), every file of the set takes the one suffix ("_2", "_3" ...) under which none is
// taken, SEQ_<group>_2.txt; when the very same files stand already, nothing is written (`unchanged`).
struct GroupSequencesWritten {
    std::string dossier;             // the SEQUENCES folder
    std::vector<std::string> names;  // the names of the files written in it
    bool suffixed = false;           // the names took a suffix
    bool unchanged = false;          // the same files stood already: nothing written
};
GroupSequencesWritten write_group_sequences(const FileSystem& files, std::string_view dossier_corpus, std::string_view nom_liste,
                          const std::vector<std::string>& tab_liste, const SequenceExclusions& lists,
                          std::int32_t seuil);

struct SequenceTotal {
    std::string texte;            // the A_TOTAL.txt text, without a final line end
    std::int64_t nb_occurrences;  // the sum of the totals
};

// "séquences_2": the total of the files SEQUENCES/<entry>.txt of the list's folder `dossier_liste`.
SequenceTotal total_sequences(const FileSystem& files, std::string_view dossier_liste,
                              const std::vector<std::string>& tab_liste);

}  // namespace vd
