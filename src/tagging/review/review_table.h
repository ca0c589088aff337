#pragma once
// The review token table and its save: the tags of every text of the list in list order, each
// followed by the text after it, as the review sessions change them, and the rewrite of the tagged
// texts with the session's summary and status files.
//
// Token numbers (the position numbers of the review reports) count from 1 over the whole list;
// token number p is element p - 1 of the flat vectors. A row of the table is 100 consecutive tokens,
// so token p lies in row (p - 1) / 100; cells past the last token of the last row read as empty.

#include "members/form2_members.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

inline constexpr std::size_t tokens_per_row = 100;

struct ReviewTable {
    // Parallel vectors: `balises_table[t]` is token t's tag and `intervalles_table[t]` the text after
    // it; `premier_jeton_fichier[f]` is the position of the first token of text f, and
    // `tab_textes[f]` the text that stands before its first token.
    std::vector<std::string> balises_table;
    std::vector<std::string> intervalles_table;
    std::vector<std::size_t> premier_jeton_fichier;
    std::vector<std::string> tab_textes;
    // Lines count from 0 over the whole list: `premiere_ligne_fichier[f]` is the first line of text f,
    // with one more entry, the number of lines; `premier_jeton_ligne[l]` the position that the first
    // token of line l has, or would have when the line holds none.
    std::vector<std::size_t> premiere_ligne_fichier;
    std::vector<std::size_t> premier_jeton_ligne;

    std::string dossier_session;          // folder of the session's report and status files
    std::string texte_bilan;              // the session summary
    std::vector<std::string> statuts_cas;  // status of each case ("0" pending, "1" reviewed)
    long cas_courant = 0;                 // the case in hand, from 1

    // The cases, from the reports of the automatic pass: case k (from 0) is the ambiguous tag
    // `cles_cas[k]` whose occurrences are the token numbers `positions_cas[k]` joined by "-"; lemma
    // line j is a LEMMA_CAT and the case keys in which it is a reading, joined by "-".
    std::vector<std::string> cles_cas;
    std::vector<std::string> positions_cas;
    std::vector<std::string> lemmes_index;
    std::vector<std::string> cles_par_lemme;

    // Per text: whether the session may have changed its tokens since the text was read or last saved.
    // A table that was not loaded from the texts (shorter than the list) has every text checked.
    std::vector<std::uint8_t> texts_to_check;
    // Notes that the tag or the gap of token t changed.
    void note_changed_token(std::size_t t) {
        const auto after = std::upper_bound(premier_jeton_fichier.begin(), premier_jeton_fichier.end(), t);
        if (after == premier_jeton_fichier.begin()) return;
        const auto f = static_cast<std::size_t>(after - premier_jeton_fichier.begin()) - 1;
        if (f < texts_to_check.size()) texts_to_check[f] = 1;
    }

    // The number of cells of the rows in use: the token count rounded up to a whole row.
    std::size_t cell_count() const {
        return (balises_table.size() + tokens_per_row - 1) / tokens_per_row * tokens_per_row;
    }
    // The tag of cell t, empty past the last token.
    std::string_view tag(std::size_t t) const {
        return t < balises_table.size() ? std::string_view(balises_table[t]) : std::string_view{};
    }
};

// The session folder the save writes into: dossier_session, or for the compound review when it is
// unset, dossier_liste & "/SORVEN_TT/CONTROLE_COMPOSES"; empty when there is none.
std::string session_folder(const Form2Members& form, const ReviewTable& table);

// Writes the review back: the tagged texts of the list rebuilt from the token table, the summary and
// the mode's status file in the session folder, as one set (see FileSetCommit): a process killed during
// the save leaves the files as they were before it or as it makes them, and the next start of a
// session completes a save that had decided its set. Only files whose bytes change are written.
// Throws Failure, before writing anything, when the table does not describe every text of the list or
// a list name is not a plain file name. Changes nothing the session reads, so that it goes on after a
// save; the texts it rewrote are no longer to check.
void ENREGISTRER_CORPUS_REVISE(Form2Members& form, ReviewTable& table);

}  // namespace vd
