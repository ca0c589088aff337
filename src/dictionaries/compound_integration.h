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
#include <vector>

#include "dictionaries/compound_dictionary.h"
#include "dictionaries/dictionary_rewrite.h"

namespace vd {

class FileSystem;

struct CompoundIntegrationCounts {
    std::int64_t chargees_amb = 0;   // lines loaded from amb
    std::int64_t chargees_namb = 0;  // lines loaded from namb
    std::int64_t apports_amb = 0;    // lines added to amb
    std::int64_t apports_namb = 0;   // lines added to namb
    std::int64_t rejetees = 0;       // lines written to the file of rejected contributions
};

struct CompoundIntegrationResult {
    CompoundIntegrationCounts counts;
    DictionaryWritten dictionary;         // in dico/comp: the halves, their backup, the records
    std::vector<std::string> components;  // in utilitaires: COMPOSANTS.txt and its backup, when it changed
};

// The whole run on the resource folder `kelmo_res`, with the file of new sequences `sequences` (its bytes)
// read from `sequences_path` (named in failures).
//
// Everything is read and checked before anything is written: a line of the file without TAB, without ","
// or without "." after its last ",", a code other than a whole number from 0 to 2, a sequence of more
// than eight words, a missing bucket file or a malformed dictionary line throws vd::Failure naming the
// file and the line. The new lines that neither half holds go to their sorted place. When the halves
// then differ from their files, both are rewritten and kept as loaded (lemmas joined, TAB parts and
// empty lines dropped) in dico/comp/svg/amb_<texte_horodatage> and svg/namb_<texte_horodatage> ("_2"
// ... beside an earlier backup), with the records of the run (see RunRecords): apports_rejetés.txt, the
// lines that no bucket file can hold (code 0, a single word, an initial of letter class 0), each followed
// by TAB and the reason, and LIGNES_REFUSEES.txt, when there are any, the lines that the compound loader
// refuses (toolkit/formats/compound_files.h), new or already in a half, each followed by TAB and the
// loader's message: none of them is written in a half. COMPOSANTS.txt is rewritten when it changes,
// its old bytes kept beside it (stage_list_rewrite). These files change as one set (see DictionarySet).
// `composes` ends holding the dictionary as written.
CompoundIntegrationResult integrate_compounds(const FileSystem& files, std::string_view kelmo_res,
                                              std::string_view texte_horodatage, std::string_view sequences_path,
                                              std::string_view sequences, CompoundTables& composes);

// The line of the box that says what the integration wrote (written_text), and the list of components
// when it was written.
std::string compound_integration_written(const FileSystem& files, std::string_view kelmo_res,
                                         const CompoundIntegrationResult& result);

// The two report lines: "A ambigus dont a apports" and "B non-ambigus dont b apports", A and B counting
// the lines loaded and added.
std::string compound_report_amb(const CompoundIntegrationCounts& counts);
std::string compound_report_namb(const CompoundIntegrationCounts& counts);

}  // namespace vd
