#pragma once
// Upkeep of the compound dictionary beside its integration: a corpus compound dictionary built from a
// file of new sequences, the deletion of listed lines from one half, the removal from amb of the lines
// of AMBIGUS.txt, and the list of compound components.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionaries/compound_dictionary.h"
#include "dictionaries/dictionary_backup.h"

namespace vd {

class FileSystem;

// A copy of `composes` with the lines of `sequences` (lines "SEQUENCE,ANALYSIS", TAB, code 0 to 2) that
// neither half holds, each at its sorted place in the half its code names, as written (no lemma join).
// Lines that no bucket file can hold (a single word, an initial of letter class 0, code 0) are left out;
// a line that the compound loader refuses (toolkit/formats/compound_files.h) is left out into `refused`, with TAB
// and the loader's message. A line that read_new_sequence_line refuses (no TAB, a code other than 0, 1 or
// 2, no ",", more than eight words) throws vd::Failure naming `name` and the line.
CompoundTables corpus_compound_tables(const CompoundTables& composes, std::string_view sequences,
                                      std::string_view name, std::string& refused);

// The entries of a bucket of the tables, each followed by CR LF.
std::string compound_bucket_text(const CompoundTables& tables, CompoundHalf half, std::int32_t n, std::int32_t c);

struct CompoundDeletionResult {
    CompoundHalfTexts buckets;          // the half rewritten
    std::string lignes_refusees;        // LIGNES_REFUSEES.txt
    std::int64_t suppressions = 0;
    std::int64_t demandees = 0;         // every line of the list, empty ones included
};

// Deletes from the half `half` (its bucket texts) the first line equal to each line of `list`, found in
// the bucket of its word count and initial. Empty lines of the half are dropped, and so are the lines
// that the compound loader refuses, into `lignes_refusees`. `composes` is left holding the half as
// rewritten.
CompoundDeletionResult delete_compound_lines(const CompoundHalfTexts& half_texts, CompoundHalf half,
                                             std::string_view list, CompoundTables& composes);

struct AmbiguousRemovalResult {
    CompoundHalfTexts buckets;    // amb rewritten, without a line break after a bucket's last line
    std::string controle;         // CONTROLE.txt: the lines left out
    std::string lignes_refusees;  // LIGNES_REFUSEES.txt
};

// Leaves out of every amb bucket the lines equal to a line of `ambigus` with the bucket's number of
// pieces cut at blanks (the whole line counted); drops empty lines, and the lines that the compound loader
// refuses, into `lignes_refusees`.
AmbiguousRemovalResult remove_ambiguous_lines(const CompoundHalfTexts& amb, std::string_view ambigus);

// COMPOSANTS.txt: the words of the sequences of amb, then namb, lower-cased, that are no lower-cased form
// of the simple-form dictionary `dico`, each once, by bucket key (length class 1 to 15, letter class 1 to
// 20) in order of first occurrence. A dictionary line without "," throws vd::Failure naming its file.
std::string compound_components(const BucketTexts& dico, std::string_view dico_folder, const CompoundHalfTexts& amb,
                                const CompoundHalfTexts& namb);

}  // namespace vd
