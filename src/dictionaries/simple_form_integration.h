#pragma once
// Integration of a contribution file into the resource simple-form dictionary (dico/sorven of the
// resource folder): a dated backup of the 300 bucket files, the merge of every contribution, a dated
// remarks file telling what became of each one, and the rewrite of every bucket file.

#include <cstdint>
#include <string>
#include <string_view>

#include "dictionaries/dictionary_rewrite.h"
#include "dictionaries/simple_form_dictionary.h"

namespace vd {

class FileSystem;

struct IntegrationCounts {
    std::int64_t entrees_ajoutees = 0;    // forms that had no line
    std::int64_t nb_interpretations = 0;  // analyses added: new interpretations and absent forms
    std::int64_t compteur_lignes = 0;     // propositions read: the non-empty contribution lines
};

// Merges every non-empty line of `contributions` (a contribution file's bytes) into `dico` and appends
// to `remarks` the remark lines of each, CR LF ended. A line with fewer than two commas, a form that no
// bucket file can hold (an empty form, or an initial of letter class 0) and a form whose line holds an
// analysis without "." are reported and left out; so is a contribution whose dictionary line the loader
// refuses (a control character in the form, an analysis that does not decode), which goes to `refused`
// (LIGNES_REFUSEES.txt) with the loader's message. They count as propositions only.
IntegrationCounts integrate_contributions(std::string_view contributions, SimpleFormDictionary& dico,
                                          std::string& remarks, std::string& refused);

// The whole run on the resource folder `kelmo_res` ("c:/KELMORAN/kelmo_res"), stamped `texte_horodatage`
// ("_2", "_3" ... appended when a backup or remarks file of an earlier run holds that stamp): every
// bucket file is read first, so that a missing one (vd::Failure) stops the run before anything is
// written; the contributions are merged; then, as one set (see DictionarySet), dico/apports_remarques_
// <stamp>.txt receives the remarks (when the buckets change, or when there are any) and, when the buckets
// change, the backup folder dico/sorven_<stamp> a
// copy of each file and the 300 bucket files their new bytes, with dico/LIGNES_REFUSEES.txt (a record of
// the run, see RunRecords) the refused lines when there are any (the refused contributions, then the
// lines of the dictionary that the loader refuses, taken out of it); dico/sorven_accents is made when
// missing. `written` receives what was written, named in dico.
IntegrationCounts integrate_into_resource_dictionary(const FileSystem& files, std::string_view kelmo_res,
                                                     std::string_view texte_horodatage,
                                                     std::string_view contributions, DictionaryWritten& written);

// "N ajouts, avec N interprétations, à partir de Npropositions" (no blank before "propositions").
std::string integration_counts_line(const IntegrationCounts& counts);

}  // namespace vd
