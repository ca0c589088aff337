#pragma once
// The proper-noun validation session: the candidates of RECHNP/REPERE.txt shown one at a time, each
// filed into the names for the general dictionary, for the particular dictionary, the words with an
// emphasis capital, or passed; the three lists and the next candidate (ETAT.txt) saved every ten
// filings and at the end, from which a later session resumes.

#include "platform/files.h"
#include "tagging/review/review_session.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vd {

// Context rows are keyed for their order on this many last characters.
inline constexpr std::size_t candidate_key_length = 46;
inline constexpr long candidates_between_saves = 10;

struct Candidate {
    std::string nom;
    long long frequence = 0;
    std::string contextes;  // the context lines, each followed by CR LF
};

// The blocks of REPERE.txt: a header "name TAB frequency", then its non-empty context lines up to an
// empty line or the end; empty lines between blocks are skipped. Throws Failure naming `path` and the
// line for a header without TAB ("ligne sans tabulation") or whose frequency is not a whole number
// ("effectif illisible", count_lines.h).
std::vector<Candidate> read_candidates(std::string_view text, std::string_view path);

// The filing choices of NP_OPTDIC.
enum class Filing { general = 0, perso = 1, quasi = 2, passer = 3 };

struct ProperNounSession {
    std::string dossier_cible;  // the RECHNP folder
    std::vector<Candidate> candidats;
    std::string liste_candidats_general;  // names, each followed by CR LF
    std::string liste_candidats_perso;
    std::string liste_candidats_quasi;
    long cas_courant = 0;  // the candidate shown, from 1
    bool modifie_depuis_sauvegarde = false;

    long nb_cas_total() const { return static_cast<long>(candidats.size()); }
    // Appends `nom` and CR LF to the list the choice names ("Passer" files nothing).
    void file(Filing choice, std::string_view nom);
};

// Reads the session of the folder RECHNP `dossier_cible`: when ETAT.txt exists, the candidate to show
// (its content as a whole number, from 1) and the non-empty lines of the three lists that exist; else
// candidate 1 and empty lists; then the candidates of REPERE.txt. Throws Failure for a missing
// REPERE.txt, a malformed block header or an ETAT.txt that holds no candidate number.
ProperNounSession read_proper_noun_session(const FileSystem& files, std::string_view dossier_cible);

// Writes CANDIDATS.txt, CANDIDATS_perso.txt and CANDIDATS_quasi.txt (each list followed by CR LF) and
// ETAT.txt (`etat`, the next candidate to show, without line end) into the session's folder, as one
// set (see FileSetCommit).
void ENREGISTRER_CANDIDATS(const FileSystem& files, const ProperNounSession& session, long etat);

// Fills the rows of `session` from a candidate's context lines: the non-empty lines in
// `lignes_occurrences`, their last 46 characters in `contextes_droits`, and the order of those
// (TRIER_OCCURRENCES_DROITE). Returns the pane text: every row in that order, each followed by CR LF.
std::string present_candidate(std::string_view contextes, ReviewSession& session);

}  // namespace vd
