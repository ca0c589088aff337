#pragma once
// The detection of unknown forms: the forms of a corpus lexicon (letter case kept, decreasing counts)
// that are long and frequent enough and that no loaded resource knows, in two lists (capital initial
// or not), each form with an optional concordance of about ten lines from the tagged corpus.
//
// Everything is computed in memory first and written afterwards, so a failure (a missing resource or
// index file, a malformed lexicon line) leaves the folder MANQUANTS as it was.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace vd {

struct DetectionOptions {
    bool concordances = false;   // the answer "O" to the concordance question
    bool all_resources = true;   // the resource answer 0: every list, not the dictionary alone
    std::int32_t seuil = 4;      // the lowest count listed
    std::int16_t longueur_minimale = 4;
};

// A listed form, in lexicon order.
struct ListedForm {
    std::string forme;        // as the lexicon spells it (letter case kept): what the concordance seeks
    std::string mot;          // lower-cased, as the list writes it
    std::string effectif;     // the count text of the lexicon line (everything after its first TAB)
    bool nom_propre = false;  // capital initial and a small letter: "LISTE_NP.txt", else "LISTE_FC.txt"
    std::string concordance;  // the concordance lines, each ended by CR LF
    std::int32_t nb_occurrences_cas = 0;  // lines in `concordance`
};

// The known forms: the Roman numerals and the dictionary forms, with `all_resources` also the foreign
// words, compound members, abbreviations, wrong forms of the correction table and unaccented forms of
// the accent table. Then the forms of `lexicon_path` that pass the tests, and, with concordances, the
// occurrences of each in the texts `tab_liste` of the corpus `dossier_liste`, gathered in one pass
// over their LEXINDEX and TEXTE_ETIQ files. Throws Failure for a missing file or a lexicon line
// without TAB or count.
std::vector<ListedForm> find_unknown_forms(const FileSystem& files, std::string_view kelmo_res,
                                         std::string_view dossier_liste, const std::vector<std::string>& tab_liste,
                                         std::string_view lexicon_path, const DetectionOptions& options);

// One concordance line of token `t` among the token forms `tokens` of one tagged line: a left part of
// exactly 50 characters ending with the form and a blank, then a right part of at most 50 characters,
// each ended by CR LF (appended to `out`).
void append_concordance_line(const std::vector<std::string_view>& tokens, std::size_t t, std::string& out);

// Writes the detection into `dossier_cible` (made with it when missing), as one set (see ResultFolder):
// for each list the trace file MNQVUS_TRX, the list and the state "0", and with concordances the files
// CONC_FC/n.txt and CONC_NP/n.txt. Without concordances the numbered files left in CONC_FC and CONC_NP
// by an earlier run are deleted once the new lists stand, since they would be shown beside other forms.
void write_detection(const FileSystem& files, std::string_view dossier_cible, const std::vector<ListedForm>& forms,
                     bool concordances);

}  // namespace vd
