#pragma once
// "Identification inconnus" of the menu "&Vérification et correction": the identification session on
// the panel ONGLET_3, over one of the two lists of unknown forms that the detection wrote. The
// handlers show the session's state and pass the user's decisions to it; the end of the session, and
// the end of the application while it is open, save it.

#include <optional>
#include <string>

#include "members/form2_members.h"
#include "tagging/unknowns/decision_records.h"
#include "tagging/unknowns/identification_session.h"

namespace vd {

class IdentificationCommands {
public:
    // Adds the panel ONGLET_3 to the window, binds "Identification inconnus" and the panel's events,
    // and registers the session's question with the application's end.
    explicit IdentificationCommands(Form2Members& form);
    IdentificationCommands(const IdentificationCommands&) = delete;
    IdentificationCommands& operator=(const IdentificationCommands&) = delete;

    // Opens the session; refused while a session is open (a second opening included).
    void smn_iic_Click();

    // Case display, navigation and end.
    void C_LAB3_Click();     // "METTRE FIN A LA SESSION"
    void C_LAB4_Click();     // "REVISER LE CAS PRECEDENT": the review list
    void C_FR7_VAL_Click();  // back to the case chosen in the review list

    // Decisions.
    void CFR1_LOP_Click(int index);
    void C_FR2C_LB_Click(int index);
    void C_FR2C_Text_Change(int index);
    void C_RTB1_DblClick();  // takes the concordance line that holds the caret
    void C_CP_Click();
    void C_NP_Click();
    void C_FR2B_LB_Click(int index);
    void C_FR2_ENRANN_Click();

    // The new-entry editor.
    void Option3_Click(int index);
    void CFR2_SUP_CAR_Click(int index);
    void C_FR2_ENRVAL_Click(int index);

    const std::optional<IdentificationSession>& session() const { return session_; }

private:
    ControlRef control(std::string_view name);
    ControlRef control(std::string_view name, int index);
    void make_inflection_options(const std::vector<std::string>& adjectives, const std::vector<std::string>& verbs);
    void AFFICHER_CAS(bool replace_count);
    void AVANCER_SESSION();
    void save(std::int32_t n);
    [[noreturn]] void end_application();
    void open_correction();
    void open_editor(bool general);
    void show_inflection_frame(std::optional<int> category_index);
    std::optional<int> selected(std::string_view name, int count);
    void copy_selection(int box);
    void hide_language_and_correction();
    EndVote end_question();

    Form2Members& form_;
    std::optional<IdentificationSession> session_;
    SuggestionTable suggestions_;
    std::string dossier_cible;
    // The shared word of the decisions: the lower-cased form, or the concordance line last taken.
    std::string mot;
    bool options_made_ = false;  // Option5 and Option6 elements, made by the first opening of a run
    bool ending_ = false;        // the session was saved on its way to the application's end
};

}  // namespace vd
