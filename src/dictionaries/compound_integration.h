#pragma once
// Integration of a file of new sequences into the compound dictionary (dico/comp/amb and dico/comp/namb
// of the resource folder), and the list of compound components (utilitaires/COMPOSANTS.txt): the words
// of the compounds that are not forms of the simple-form dictionary.
//
// A line of a file of new sequences is "SEQUENCE,LEMMA.CAT[:FLEX]", TAB, and a code: 1 for the ambiguous
// half, 2 for the non-ambiguous one. Its lemma may hold blanks, which the integration joins with "_".

#include <cstdint>
#include <string>
#include <string_view>

#include "dictionaries/compound_dictionary.h"

namespace vd {

class FileSystem;

struct CompoundIntegrationCounts {
    std::int64_t chargees_amb = 0;   // lines loaded from amb
    std::int64_t chargees_namb = 0;  // lines loaded from namb
    std::int64_t apports_amb = 0;    // lines added to amb
    std::int64_t apports_namb = 0;   // lines added to namb
    std::int64_t rejetees = 0;       // lines written to the file of rejected contributions
};

// The whole run on the resource folder `kelmo_res`, with the file of new sequences `sequences` (its bytes)
// read from `sequences_path` (named in failures).
//
// Everything is read and checked before anything is written: a line of the file without TAB, without ","
// or without "." after its last ",", a code other than a whole number from 0 to 2, a sequence of more
// than eight words, a missing bucket file or a malformed dictionary line throws vd::Failure naming the
// file and the line. Then dico/comp/apports_rejetés.txt receives the lines that no bucket file can hold
// (code 0, a single word, an initial of letter class 0), each followed by TAB and the reason, and
// dico/comp/LIGNES_REFUSEES.txt, when there are any, the lines that the compound loader refuses
// (toolkit/formats/compound_files.h), new or already in a half, each followed by TAB and the loader's message:
// none of them is written. The
// backup folder dico/comp/svg receives both halves as loaded; the new lines that neither half holds go to
// their sorted place; the 280 bucket files and COMPOSANTS.txt are rewritten. These files and the two logs
// change as one set (see DictionarySet). `composes` ends holding the dictionary as written.
CompoundIntegrationCounts integrate_compounds(const FileSystem& files, std::string_view kelmo_res,
                                              std::string_view sequences_path, std::string_view sequences,
                                              CompoundTables& composes);

// The two report lines: "A ambigus dont a apports" and "B non-ambigus dont b apports", A and B counting
// the lines loaded and added.
std::string compound_report_amb(const CompoundIntegrationCounts& counts);
std::string compound_report_namb(const CompoundIntegrationCounts& counts);

}  // namespace vd
