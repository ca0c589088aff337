#pragma once
// The corpus dictionary: a simple-form dictionary of a corpus's own, in the folder DICO_SORVEN beside a
// contribution file, built or extended from contributions as the resource dictionary is, less the
// splitting of "PS" codes and the joining of participle readings, and with remarks on category
// conflicts only.

#include <string>
#include <string_view>

#include "dictionaries/dictionary_backup.h"
#include "dictionaries/simple_form_integration.h"

namespace vd {

struct CorpusDictionaryResult {
    BucketTexts buckets;
    std::string remarks;          // apports_remarques.txt
    std::string lignes_refusees;  // LIGNES_REFUSEES.txt
    IntegrationCounts counts;
};

// Merges the contributions into the corpus dictionary `dico` (its bucket texts, every line kept, empty
// ones included; an empty vector for a new dictionary). Remarks: a category remark as its code, TAB and
// the contribution's dictionary line (for a contribution of category SW: the contribution line, TAB,
// "2JR" and the code, TAB, the dictionary line); a form that no bucket file can hold, a line of fewer than
// two commas and an unreadable dictionary line are noted beside the contribution line and left out. A
// contribution whose dictionary line the loader refuses is left out into `lignes_refusees` with the
// loader's message, and so is a line of `dico` that the loader refuses: none is written.
CorpusDictionaryResult build_corpus_dictionary(const BucketTexts& dico, std::string_view contributions);

// The corpus dictionary folder of a contribution file: its folder, then "/DICO_SORVEN".
std::string corpus_dictionary_folder(std::string_view contribution_path);

}  // namespace vd
