#pragma once
// The files of an identification session in the corpus's folder MANQUANTS (`dossier_cible`): what
// the opening reads, and the save.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "tagging/unknowns/decision_records.h"
#include "tagging/unknowns/identification_session.h"

namespace vd {

inline constexpr std::int32_t max_session_cases = 5000;

struct SessionOpening {
    std::vector<SessionCase> cases;   // at most max_session_cases
    bool limit_reached = false;       // the list reached max_session_cases lines
    std::int32_t etat = 0;            // the number of cases saved
    std::vector<std::string> records; // the records of cases 1 to etat saved by earlier sittings
    SuggestionTable suggestions;      // CORR_SUGGESTIONS.txt, when present
};

// Completes or drops what a save killed half-way left (see ENREGISTRER_SESSION), then reads "LISTE"
// suffix ".txt", its concordances "CONC" suffix "/n.txt", "ETAT" suffix ".txt", "DECISIONS" suffix
// ".txt" (when present) and "CORR_SUGGESTIONS.txt". Throws Failure for a missing list or state file, a
// count or a state that is not a whole number.
SessionOpening read_session(const FileSystem& files, std::string_view dossier_cible, std::string_view suffixe);

// Creates the empty files MNQVUS0.txt to MNQVUS5.txt that are missing, as one set (see FileSetCommit).
void create_trace_files(const FileSystem& files, std::string_view dossier_cible);

// The labels of an inflection list: lines 2 to `count` + 1 of `path`. Throws Failure naming the file
// when it is missing or shorter.
std::vector<std::string> read_inflection_labels(const FileSystem& files, const std::string& path, std::size_t count);

// The save of the cases 1 to n: the trace "MANQUANTS_TRX.txt" beside the folder, this session's
// records in "DECISIONS" suffix ".txt", the decision files from the saved records of both sessions
// (FC then NP; complex corrections in CORRECTIONS_COMPLEXES.txt), the state, then the candidate files
// with the texts of the two candidate boxes appended. The files take their new bytes as one set (see
// FileSetCommit, whose root is the corpus folder): a process killed during the save leaves the set of
// the save before or, once the next opening has completed it, the set of this one.
void ENREGISTRER_SESSION(const FileSystem& files, std::string_view dossier_cible, const IdentificationSession& session,
                         std::int32_t n, std::string_view candidats_comp, std::string_view candidats_nomp);

}  // namespace vd
