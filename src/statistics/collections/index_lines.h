#pragma once
// Reading the per-text index files (LEXINDEX) and the partition files of the statistics window:
// lines of tag, TAB, count, TAB, partition codes, with the separator line between texts.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/formats/count_lines.h"

namespace vd {

inline constexpr std::string_view separateur_textes = "<---------->";

// A line of a per-text index file or a partition file, cut by lexindex_line (count_lines.h), and its
// number in the file, from 1.
struct IndexLine : LexindexLine {
    long number = 0;
};

// Calls `on_line(const IndexLine&)` for each line of `contents`, the text of `file`, that is neither
// empty nor the separator line, in file order. A line short of a TAB throws vd::Failure naming `file`
// and the line; its count is read by index_count, if the reader takes it.
template <class OnLine>
void for_each_index_line(std::string_view contents, std::string_view file, OnLine&& on_line) {
    std::vector<std::string_view> lines;
    split_lines(contents, lines);
    long number = 0;
    for (std::string_view line : lines) {
        ++number;
        if (line.empty() || line == separateur_textes) continue;
        on_line(IndexLine{lexindex_line(line, file, number), number});
    }
}

// The count of an index line as the relevés take it: a 32-bit whole number. Throws Failure naming
// `file` and the line otherwise.
std::int32_t index_count(const IndexLine& line, std::string_view file);

// What a relevé that reads per-text index files found before it wrote anything.
enum class ReleveOutcome {
    written,      // the results are written
    not_indexed,  // no SORVEN_TT/LEXINDEX folder
    no_lemmas,    // a lemma level asked of index files some of whose words carry no lemma
};

// The entries of a lemma relevé whose index files hold word lines none of which carries an l= value, as
// the index files of a segmentation do until "Réindexer" rewrites them from the tagged texts: counted
// as they are, their words would be left out of the lemma counts without a word.
struct LemmaGaps {
    std::vector<std::string> entries;  // in list order
    bool some_lemma = false;           // the words of some other entry carry lemmas
    bool empty() const { return entries.empty(); }
};

// The gaps among the entries `tab_liste`, entry i being read from the files `paths[i]` (its index file,
// or its partition files). An entry whose files hold no word line (an empty text) is no gap. Throws
// Failure for a missing file.
LemmaGaps lemma_gaps(const FileSystem& files, const std::vector<std::string>& tab_liste,
                     const std::vector<std::vector<std::string>>& paths);
// The same when each entry is read from one file, `paths[i]`.
LemmaGaps lemma_gaps(const FileSystem& files, const std::vector<std::string>& tab_liste,
                     const std::vector<std::string>& paths);

// What a relevé over per-text index files did.
struct ReleveResult {
    ReleveOutcome outcome = ReleveOutcome::written;  // nothing is written unless `written`
    std::string dossier;    // `written`: the folder that received the results
    LemmaGaps sans_lemmes;  // `no_lemmas`: the entries whose words carry no lemma
    // `written`, by "séquences_1": the very same files stood already in `dossier`, byte for byte, and
    // nothing was written.
    bool unchanged = false;
    // `written`, by the relevés that set the ambiguous lemmas ("a|b") aside: how many, and their
    // occurrences, which no result counts.
    std::int64_t lemmes_ambigus = 0;
    std::int64_t occurrences_ambigues = 0;
};

// The message that a corpus without per-text index files gets.
inline constexpr std::string_view message_non_indexe = "Le dossier n'a pas été indexé. Vérifiez et recommencez."_w;

inline constexpr std::string_view message_sans_lemmes =
    "L'index ne porte aucun lemme : lancez « Réindexer » puis « Indexer »."_w;

// The message of a relevé that wrote nothing (`outcome` is not `written`): the corpus is not indexed, its
// index carries no lemma at all, or the entries whose index files carry none are named.
std::string releve_refusal(const ReleveResult& result);

// Before a lemma relevé of the entries `tab_liste` of the corpus folder `dossier_corpus`: when the index
// files of some were written before their tagged text (a tagging pass rewrote it since), asks whether to
// go on anyway, naming them; false, nothing done, unless the answer is "O".
bool stale_lemma_index_accepted(const FileSystem& files, Dialogs& dialogs, std::string_view dossier_corpus,
                                const std::vector<std::string>& tab_liste);

}  // namespace vd
