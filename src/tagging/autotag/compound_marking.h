#pragma once
// Compound marking: in the tagged texts of a list, the word sequences that the dictionary of
// non-ambiguous compounds knows become one compound tag "<MC f=... l=... flex=... >" carrying the forms
// of the words, the lemma and category and the inflection code of the compound.
//
// At each word tag followed by another word tag, the shortest sequence of following word tags whose
// lower-cased forms the dictionary holds is the compound; a punctuation sign, a compound or any other
// token ends the sequence. A compound of category N is marked only where its first word begins with a
// capital (it is still counted as found). The visit goes on after the compound marked.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tagging/autotag/compound_table.h"
#include "toolkit/tagged_line_split.h"

namespace vd {

class FileSystem;
struct Form2Members;

struct MarkingCounts {
    std::int64_t positions_cherchees = 0;  // positions where a search was made
    std::int64_t composes_trouves = 0;     // compounds found, marked or not
};

// Rewrites tagged lines; counts accumulate over every line it is given. Scratch buffers are members, so a
// run over a corpus allocates nothing per token once they are warm.
class CompoundMarker {
public:
    explicit CompoundMarker(const CompoundTable& table) : table_(table) {}

    // Appends the rewritten line to `out` (without line end).
    void mark_line(std::string_view line, std::string& out);
    // Appends the rewritten text to `out`: each line that is not empty, rewritten and ended by CR LF;
    // empty lines are dropped.
    void mark_text(std::string_view text, std::string& out);

    const MarkingCounts& counts() const { return counts_; }
    void reset_counts() { counts_ = {}; }

private:
    struct Match {
        std::size_t last = 0;  // the last token of the compound
        const CompoundEntry* entry = nullptr;
    };
    Match search(std::size_t i) const;

    // words_[i]: the number of token i's lower-cased form in the table (CompoundTable::unknown_word for
    // a word no entry holds), or not_a_word for a token that is not a word tag "<M " or is written "#".
    static constexpr std::uint32_t not_a_word = 0xFFFFFFFFu;
    bool is_word(std::size_t i) const { return words_[i] != not_a_word; }

    const CompoundTable& table_;
    MarkingCounts counts_;
    LineSplit split_;
    std::vector<std::uint32_t> words_;
    std::vector<std::string_view> written_;  // forms as written, for the word tags
    std::string lowered_;
};

// Rewrites each text <name>.txt of the folder `dossier_tt`, in list order, keeping every one as it was
// in `dossier_sauvegarde` (a folder under `dossier_tt`, new or holding none of them; a name met again in
// the list is kept once, so the copy is always the text as it was before the run). The texts are marked
// on `threads` threads, counted in list order, and take their new bytes together at the end with their
// backup (a name met again is marked again from what its first turn gave): a full disk leaves every text
// as it was and no backup, and the failure says that nothing was written.
MarkingCounts mark_compounds_in_texts(const FileSystem& files, const CompoundTable& table,
                                      std::string_view dossier_tt, std::string_view dossier_sauvegarde,
                                      const std::vector<std::string>& tab_liste, unsigned threads = 1);

// The "Composés" command of the tagging window.
class CompoundMarking {
public:
    // Binds "Composés".
    explicit CompoundMarking(Form2Members& form);
    CompoundMarking(const CompoundMarking&) = delete;
    CompoundMarking& operator=(const CompoundMarking&) = delete;

    // Refused while a session is open; otherwise sets mode_revision to "automate_composes_1" and marks.
    void smn_cmp_Click();
    // Chooses the list, loads the dictionary, backs up and rewrites every text, then shows
    // "Terminé en <durée>. <positions> mots, <trouvés> composés N". Without a SORVEN_TT folder it shows
    // not_segmented_message (automatic_pass.h) and stops.
    void MARQUER_COMPOSES();

private:
    void show_status(std::string_view text);

    Form2Members& form_;
};

}  // namespace vd
