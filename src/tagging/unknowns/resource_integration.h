#pragma once
// The merging of an identification session's decisions into the resource folder: in-corrections into
// the incor list, correction pairs into the rescor table.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "toolkit/user_text.h"

namespace vd {

enum class CorrectionResource { incor, rescor };

// What an integration did.
struct ResourceIntegration {
    CorrectionResource resource = CorrectionResource::incor;
    std::int64_t left_out = 0;         // forms left out (see integrate_resource)
    std::string live;                  // the live folder R/R
    bool created = false;              // made by this run, with its 300 files
    std::vector<std::string> changed;  // the names of the bucket files rewritten, in bucket order
    std::string backup;                // the folder that keeps them as they were; empty when none was made
};

// Merges the lines of `chosen_file` (its empty lines skipped) into the live folder R/R. The live files
// and the chosen file are read and checked first: a fault stops the run with nothing written. A form left
// out is counted, never written: a key of letter class 0, a form that a tag cannot carry (a control
// character, a blank, "<", ">", "=" or a quote: tag_can_carry), a rescor line with an empty correction
// or one whose words a tag cannot carry, or a second, different correction of a wrong form (the stored
// one stays). A live folder that does not exist is made with its 300 bucket files. Otherwise only the
// bucket files that take new lines are rewritten, and only they are kept as they were in
// R/R_<texte_horodatage> ("_2", "_3" ... beside a backup of the same second); a file that adds nothing
// writes nothing. The backup and the new files appear as one set (see DictionarySet). `chosen_file` is
// read as saved (UTF-8 or Windows-1252) and counted in `read` when given.
ResourceIntegration integrate_resource(const FileSystem& files, std::string_view kelmo_res, CorrectionResource resource,
                                       std::string_view chosen_file, std::string_view texte_horodatage,
                                       CharsetTally* read = nullptr);

// "Terminé", followed when forms were left out by CR LF, their number and " formes non intégrées", then
// CR LF and what was written ("Fichiers écrits dans ~/… : rescor/6f.txt, rescor_<stamp>") or that the
// resource did not change and nothing was written ("La table rescor n'a pas changé : rien n'a été écrit.").
std::string integration_message(const FileSystem& files, const ResourceIntegration& result);

}  // namespace vd
