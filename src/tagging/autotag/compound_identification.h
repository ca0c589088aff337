#pragma once
// The compound identification session of the tagging window: the user goes through a list of candidate
// compounds one case at a time and says what each is (a one-click answer, or a morphology with its
// inflected forms typed in the forms pane). The answers become additions for the compound dictionary,
// saved in batches after a confirmation into the session files of dico/comp (compound_session_files.h).
// A session can be interrupted and resumed from the state file. The state lives in `CompoundSession`;
// this class is the panel's handlers.

#include "members/form2_members.h"
#include "tagging/autotag/compound_session.h"
#include "tagging/autotag/compound_session_files.h"

#include <string_view>

namespace vd {

class CompoundIdentification {
public:
    // Builds the session panel, binds "Identification" and the panel's controls, and registers the
    // session's save question with the application's end.
    explicit CompoundIdentification(Form2Members& form);
    CompoundIdentification(const CompoundIdentification&) = delete;
    CompoundIdentification& operator=(const CompoundIdentification&) = delete;

    // "Identification": chooses the candidate list and starts a session, or resumes the one whose state
    // AJOUTS_ETAT.txt holds. Refused while a session is open.
    void smn_mcid_Click();
    // A one-click answer for the case on screen (0 "SFS" ... 8 "PASSER").
    void ONGLET_COMP_LB_Click(int index);
    // Fills the forms pane with the candidate, twice (SF, SM) or four times (R, J).
    void ONGLET_COMP_OPT_Click(int index);
    // 0 "VALIDER": the morphology answer of the case; 1 "INTERROMPRE": the same, saved at once.
    void ONGLET_COMP_VAL_Click(int index);

    CompoundSession session;

private:
    enum class BatchAnswer { saved, refused };

    ControlRef control(std::string_view name);
    ControlRef control(std::string_view name, int index);
    CompoundSessionFiles files() const { return CompoundSessionFiles(form_.resource_path()); }
    void display_case();
    // Records the answer of the case on screen and moves to the next case, confirming the batch when
    // the session says so. A save that fails leaves the session as it was before the answer.
    void record_answer(std::string_view additions, std::string_view rejection, bool save_now);
    // Shows the pending additions in Text1 and asks the confirmation; on "OUI", appends Text1's text as it
    // then stands and the pending rejections to the files.
    BatchAnswer confirm_batch();
    EndVote end_question();

    Form2Members& form_;
};

}  // namespace vd
