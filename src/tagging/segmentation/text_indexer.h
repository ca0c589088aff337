#pragma once
// The per-text index of one tagged text file: from its lines, the seven files that the exploration
// indexer, the statistics window and the unknown-form detection read.
//
// A text runs from a header line ("<VRDN_ATTR " and at least one more byte) to the next header or the
// end of the file; lines before the first header belong to no text. Each text's block in TEXTE_NU,
// TEXTE_MIN, TEXTE_ETIQ, LEXINDEX and REPERE_LIGNES stands after a separator line "<---------->", so
// that cutting a file at the separators and dropping the empty first piece gives one piece per text.
//
// Offsets (k=) count bytes from 1 in the text's TEXTE_NU block, each line end counting two.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "tagging/segmentation/partition_codes.h"
#include "tagging/segmentation/per_text_lexicon.h"
#include "toolkit/tagged_line_split.h"
#include "toolkit/formats/text_header.h"
#include "toolkit/formats/per_text_folders.h"

namespace vd {

inline constexpr std::string_view SEPARATEUR_TEXTES = "<---------->";

// The seven files of one tagged text, whole, lines ended by CR LF except the last number of
// nb_partitions.
struct IndexFiles {
    std::string texte_nu;       // per written line: the forms, one blank where the source had one
    std::string texte_min;      // texte_nu lower-cased line by line (MINUSCULISER), same lengths
    std::string lexindex;       // per text: its lexicon, TAG TAB FREQ TAB CODES
    std::string repere_lignes;  // per written line: the text's counted tokens after it
    std::string texte_etiq;     // lines before the first header, headers, token lines with k=
    std::string nb_partitions;  // per text: its counted tokens; no separator
    std::string metadonnees;    // the header lines; no separator

    void clear();
    // Room for the files of a tagged text of `tagged_bytes` bytes, so that they seldom grow while being
    // built (each growth copies a file and faults in fresh pages). Pages are touched only when written.
    void reserve_for(std::size_t tagged_bytes);
    // The same for the tagged text that the segmentation makes of a raw text of `raw_bytes` bytes.
    void reserve_for_raw(std::size_t raw_bytes);
};

// The index folders below SORVEN_TT, in the order in which a run creates them.
inline constexpr const auto& index_folders = per_text::all;

class TextIndexer {
public:
    // `token_limit`: the most counted tokens a text may hold (see PartitionCounter).
    explicit TextIndexer(std::int64_t token_limit = max_counted_tokens) : partitions_(token_limit) {}

    // The lexicon's short frequent forms (see PerTextLexicon).
    PerTextLexicon& lexicon() { return lexicon_; }

    // Indexes the tagged text `tagged` (its bytes; lines end at CR LF, a lone CR or a lone LF) into
    // `out`, cleared first. `path` names the file in a failure. Throws vd::Failure, naming the file
    // and the line, when a text passes the token limit (max_counted_tokens: its partition codes would
    // not fit in three bytes), an offset passes the 32-bit range, or a line holds SEPARATEUR_TEXTES
    // or a word tag holds a tab (which no segmented line does: a tagged text edited by hand).
    void index(std::string_view tagged, std::string_view path, IndexFiles& out);

    // The same line by line, for a writer that indexes the lines of a tagged text as it makes them:
    // begin(), add_line() for each line (without its line end), then end() give what index() gives
    // for the text of those lines.
    void begin(std::string_view path, IndexFiles& out);
    void add_line(std::string_view line, IndexFiles& out);
    // The same for a line whose cut by split_tagged_line (line_split_tagging) the caller knows already.
    void add_line(std::string_view line, const LineSplit& split, IndexFiles& out);
    void end(IndexFiles& out);

private:
    void index_line(std::string_view line, const LineSplit& split, IndexFiles& out);
    void end_text(IndexFiles& out, bool separator);
    // Fails for a line that holds SEPARATEUR_TEXTES.
    void refuse_separator(std::string_view line) const;
    [[noreturn]] void fail(std::string what) const;

    PerTextLexicon lexicon_;
    PartitionCounter partitions_;
    LineSplit split_;
    std::string lower_line_;
    std::string replaced_tag_;

    // The file and line in hand, and the counters of the text in hand.
    std::string_view path_;
    long line_number_ = 0;
    std::int32_t nb_mots_texte = 0;
    std::int64_t k_ = 1;
    bool started_ = false;  // a header line has been seen
};

}  // namespace vd
