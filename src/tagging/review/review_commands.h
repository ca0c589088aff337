#pragma once
// The review of the tagging window: "Levée simples ambigus", which loads the review token table
// from the reports of the automatic pass, the case panel it drives, and the save question that a
// compound review in progress asks before the application ends. The state of a session lives in
// `ReviewTable` (the corpus) and `ReviewSession` (the case on screen); this class holds the handlers.

#include "members/form2_members.h"
#include "platform/text.h"
#include "tagging/review/proper_noun_session.h"
#include "tagging/review/review_session.h"
#include "tagging/review/review_table.h"
#include "toolkit/list_choice.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace vd {

// The question of "INTERROMPRE", also asked when the application ends during a session with unsaved
// cases.
// clang-format off
inline constexpr std::string_view interrupt_question = "Voulez-vous vraiment (O/N) interrompre cette session après avoir sauvegardé vos données ?"_w;
// clang-format on

class ReviewCommands {
public:
    // Builds the review controls, binds "Levée simples ambigus", and registers the compound-review
    // save question with the application's end, at the window's load.
    explicit ReviewCommands(Form2Members& form);
    ReviewCommands(const ReviewCommands&) = delete;
    ReviewCommands& operator=(const ReviewCommands&) = delete;

    // "Levée simples ambigus": chooses the list, completes a save that a killed session left half
    // done, checks the reports of the automatic pass (a missing one stops the command after its
    // message; a malformed one, or a position outside the texts, stops with the failure, writing
    // nothing), loads the token table, backs the tagged texts up into SORVEN_TT/AVANT_LEVCON/<stamp>
    // and shows the frame AF3. Refused while a session is open.
    void smn_lev_Click();

    // "Levée composés ambigus": chooses the list; without SORVEN_TT/CONTROLE_COMPOSES stops after
    // its message; completes a save left half done; reads and checks #ETAT.txt (the
    // last case reviewed), #BILAN.txt and #INDEX_MK.txt, loads the token table (building the index
    // when none could be read) and checks the index against it, then backs the texts up into
    // SORVEN_TT/AVANT_LCA/<stamp>, writes a built index and shows the case panel in mode
    // "levcon_comp". A malformed file stops the start with the failure, writing nothing. Refused while
    // a session is open.
    void smn_lca_Click();

    // "Identification inconnus" of the proper nouns: chooses the list, reads the session of its
    // folder RECHNP (the candidates of REPERE.txt, the lists and ETAT.txt) and shows the candidate to
    // file in mode "valide_np"; with every candidate filed already (or none) it says so and opens no
    // session. Refused while a session is open.
    void smn_iip_Click();
    // Shows candidate `noms_propres.cas_courant`: the choice reset to "Dictionnaire général", the name,
    // its context rows by their right end, the counter.
    void A_CONCORDANCE_NOMPR();

    // "VALIDE" of the frame AF3: the order of the cases, every pending case in index order ("tous,
    // par types d'ambiguïtés") or the cases of the lemmas ticked first ("choix de lemmes
    // prioritaires": the lemma rows are shown).
    void AF3VAL_Click();
    // "PROCHAIN CAS": builds the priority queue (lemma choice), or applies the case on screen and
    // presents the next, saving every tenth case and, after the last, ending the application.
    void B_CX_Click();
    // "INTERROMPRE": on "O", saves and ends the application; the case on screen is not applied.
    void B_CONC_Click();
    // "REVISER": takes the last applied case back; the next press presents it again.
    void B_CORR_Click();
    // The sort toggle: the rows by right context, or back by left context.
    void B_TRB_Click();
    // The check boxes: column 0 to 4 (BCheck1 .. BCheck5), screen row 1 to 40.
    void BCheck_Click(std::size_t column, int row);
    void BCheck_MouseUp(std::size_t column, int row, int button);
    // The lemma boxes BCheck6, screen row 1 to 40.
    void BCheck6_Click(int row);
    // A reading head: ticks or clears its whole column.
    void B_Label1_Click(int index);
    // The scroll bar: the 40 rows from its value.
    void B_VSC3_Change();

    // Shows the case that the session presents: the reading heads, the first 40 rows of the pane with
    // the case's form in red bold, their check boxes, the sort button and the scroll bar.
    void show_case();

    ReviewTable table;
    ReviewSession session;
    ProperNounSession noms_propres;

private:
    // "Localiser le répertoire": the list chosen becomes the window's; false when cancelled.
    bool take_list();
    void adopt_list(ChosenList&& list);
    ControlRef control(std::string_view name) { return form_.window.control(name); }
    ControlRef control(std::string_view name, int index) { return form_.window.control(name, index); }
    // Draws the rows of the places from `first_place` in the pane and binds the boxes of the 40 screen
    // rows to the occurrences shown there. Boxes 2 to 5 of rows left empty are hidden only when
    // `hide_other_columns` (the simple-ambiguity modes).
    void show_rows(std::size_t first_place, bool hide_other_columns = true);
    // The ticks of the occurrences shown, into the boxes of the screen rows.
    void show_ticks();
    // The lemma rows of the priority choice from `first`, with their boxes BCheck6.
    void show_lemma_rows(std::size_t first);
    // "VALIDER ET PASSER AU SUIVANT": files the candidate shown as the option chosen, saves every ten
    // and after the last (which ends the application), and shows the next.
    void file_candidate();
    // ENREGISTRER_CANDIDATS with `etat` the candidate the next session shows first.
    void save_candidates(long etat);
    // The frame AF1 of the exploration aids goes when a session starts.
    void hide_exploration_aids();
    // The save of the review; the work is then saved.
    void save();
    // Closes the session and ends the application, with nothing left to ask.
    [[noreturn]] void end_session();
    // The occurrence shown on screen row `row` (1 to 40), if any.
    std::optional<std::size_t> occurrence_on_row(int row) const;
    // While a compound review is in progress: "O" saves and lets the application end; any other
    // answer, or a cancel, keeps it going.
    EndVote compound_review_question();

    Form2Members& form_;
    std::size_t first_place_ = 0;  // the place shown on the first screen row
    bool drawing_ = false;          // boxes set by the drawing raise clicks that are no user's
};

}  // namespace vd
