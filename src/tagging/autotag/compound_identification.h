#pragma once
// The compound identification session of the tagging window: the user goes through a list of candidate
// compounds one case at a time and says what each is (a one-click answer, or a morphology with its
// inflected forms typed in the forms pane). The answers become additions for the compound dictionary,
// saved in batches after a confirmation into three files of the folder dico/comp of the resource folder:
// AJOUTS.txt (the additions), AJOUTS_ETAT.txt (the number of the last case saved) and ANTIDICO.txt (the
// rejected candidates). A session can be interrupted and resumed from the state file.
//
// An addition line is "form,analysis", TAB, "2", CR LF, the analysis in the dictionary's own form (an
// optional lemma, ".", the category, optionally ":" and the inflection code), so that the compound
// integration and compound marking read it as any dictionary line.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls/window.h"
#include "platform/dispatcher.h"

namespace vd {

struct Form2Members;

// The options of the frame "Morphologie", by their index in ONGLET_COMP_OPT.
enum class MorphologyOption { sf = 0, sm = 1, r = 2, j = 3 };

// The analyses of the one-click answers 0 to 6 ("SFS" ... "EXPRESS"); "DIVERS" (7) takes "." and the
// category typed, "PASSER" (8) rejects the candidate.
inline constexpr std::array<std::string_view, 7> one_click_analyses = {".SF:s", ".SF:p", ".SM:s", ".SM:p",
                                                                       ".N",    ".A",    ".M"};

// One addition: the form and its analysis. `forme` points into the forms handed in.
struct Addition {
    std::string_view forme;
    std::string analyse;
};

// The additions of a validated morphology from the lines of the forms pane (F1 .. Fn, at least one):
// SM and SF give F1 ",.SM:x" for one line, else F1 ".SM:s" and F2 with the lemma F1 ".SM:p"; R and J give
// ".R:x" for one line, ".R:xs" / ".R:xp" for two, and ".R:ms" ".R:mp" ".R:fs" ".R:fp" on F1 to F4 for
// three or more (F4 empty with three lines). Lines beyond those used are ignored.
std::vector<Addition> morphology_additions(MorphologyOption option, const std::vector<std::string_view>& forms);

// Whether a text can stand as the form or the category of an addition line: it holds no ",", TAB, CR
// or LF, which separate the fields and the lines of the file.
bool fits_addition_line(std::string_view text);

class CompoundIdentification {
public:
    // Binds the events of the session panel's controls and registers the session's save question with
    // the application's end. The controls that the window's layout does not hold are created when the
    // first session starts, once the window's design is complete.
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

    std::int32_t nb_cas_session() const { return static_cast<std::int32_t>(formes_session.size()); }

    std::vector<std::string> formes_session;  // the candidates, case 1 first
    std::int32_t cas_session = 0;             // the case on screen, from 1
    std::string texte_sortie;                 // additions not yet saved, each ended by CR LF
    std::string rejets_en_attente;            // rejected candidates not yet saved, each ended by CR LF
    std::int32_t dernier_cas_sauve = 0;       // the number the state file holds

private:
    enum class BatchAnswer { saved, refused };

    std::string session_file(std::string_view name) const;
    ControlRef control(std::string_view name);
    ControlRef control(std::string_view name, int index);
    void ensure_panel();
    void display_case();
    // Records the answer of the case on screen and moves to the next case, saving the batch after cases
    // 9, 19, 29 ..., after the last case, and at once when `save_now`. A save that fails leaves the
    // session as it was before the answer.
    void record_answer(std::string_view additions, std::string_view rejection, bool save_now);
    // Shows the pending additions in Text1 and asks the confirmation; on "OUI", appends Text1's text as it
    // then stands and the pending rejections to the files and writes `last_case` as the state.
    BatchAnswer confirm_batch(std::int32_t last_case);
    void write_batch(std::string_view additions, std::int32_t last_case);
    EndVote end_question();

    Form2Members& form_;
};

}  // namespace vd
