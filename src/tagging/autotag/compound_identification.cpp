/*
 * Drives the session in which a user classes candidate compounds one by one. The menu command
 * reads the candidates, prepares the session files and starts the session; the click handlers then
 * turn each answer into addition lines or a rejection and pass them to record_answer. That method
 * lets the session object decide when a batch is due, and confirm_batch writes the batch once the
 * user agrees. The same confirmation serves when the application is about to end, so answers still
 * pending can hold the end back.
 */
#include "tagging/autotag/compound_identification.h"

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "tagging/autotag/compound_identification_panel.h"
#include "toolkit/closed_question.h"
#include "toolkit/string_split.h"

#include <optional>

namespace vd {

namespace {

// The message about a cut list in smn_mcid_Click spells this number out, so the two must change
// together.
constexpr std::size_t max_cases = 5000;
constexpr std::string_view batch_question = "Corrigez éventuellement la saisie de 10 cas et confirmez par 'OUI'."_w;

}  // namespace

// The panel is built first, because the click handlers are then bound to its controls.
CompoundIdentification::CompoundIdentification(Form2Members& form) : form_(form) {
    build_design(form.window, compound_identification_panel());
    form.bind_menu("smn_mcid", [this] { smn_mcid_Click(); });
    Window& w = form_.window;
    w.on("ONGLET_COMP_LB", EventKind::click, [this](Event& e) { ONGLET_COMP_LB_Click(e.index); });
    w.on("ONGLET_COMP_OPT", EventKind::click, [this](Event& e) { ONGLET_COMP_OPT_Click(e.index); });
    w.on("ONGLET_COMP_VAL", EventKind::click, [this](Event& e) { ONGLET_COMP_VAL_Click(e.index); });
    form_.dispatcher.add_pending_save([this] { return end_question(); });
}

ControlRef CompoundIdentification::control(std::string_view name) { return form_.window.control(name); }
ControlRef CompoundIdentification::control(std::string_view name, int index) {
    return form_.window.control(name, index);
}

void CompoundIdentification::smn_mcid_Click() {
    if (form_.refuse_during_session()) return;
    Services& services = form_.services;
    const FileSystem& fs = services.files;
    control("Text1").move(8500, 500);
    control("ONGLET_COMP").move(0, 0);

    const auto chosen = services.dialogs.open_file("Localiser la liste", "Text files (*.TXT)|*.TXT");
    if (!chosen) return;
    CandidateList list = read_candidates(fs, *chosen, max_cases);

    const CompoundSessionFiles session_files = files();
    // A save cut short is completed before the files are looked at, so the existence test and the
    // saved case number below see its finished state.
    session_files.finish_interrupted_save(fs);
    std::int32_t cas = 0;
    if (session_files.exists(fs)) {
        // Leaving the question unanswered starts nothing. Only "O" reads the saved case number;
        // "N" begins at case 0, and create is not called on this path.
        const auto answer = ask_closed(
            services.dialogs, {"Vous avez déjà un fichier d'ajouts. Voulez-vous reprendre ce fichier (O/N) ?"_w, "", "O", answers_o_n});
        if (!answer) return;
        session_files.require_all(fs);
        if (*answer == "O") cas = session_files.saved_case(fs);
    } else {
        session_files.create(fs);
    }

    form_.mode_revision = "idcomp";
    // When the resumed position leaves no case to show, the panel stays hidden and session_open is
    // not set, so the click handlers return at once.
    const bool case_left = session.start(std::move(list.candidates), cas);
    if (list.cut)
        services.dialogs.message(
            "La liste compte plus de 5000 lignes : seuls les 5000 premiers candidats sont présentés."_w);
    if (case_left) {
        control("ONGLET_COMP").show();
        form_.session_open = true;
    }
    display_case();
}

void CompoundIdentification::display_case() {
    control("ONGLET_COMP_AT").set_text(session.candidate());
    control("ONGLET_COMP_LB2").set_caption(session.case_label());
}

// Answers 0 to 6 take their analysis from one_click_analyses, 7 asks for a category and 8 rejects
// the candidate. With 7, candidate "abc" and category "N" give the line "abc,.N", a tab, "2" and
// CR LF. An early return records nothing and keeps the case on screen.
void CompoundIdentification::ONGLET_COMP_LB_Click(int index) {
    if (!form_.session_open || index < 0 || index > 8) return;
    Dialogs& dialogs = form_.services.dialogs;
    // Blanks typed around the candidate or its category would become part of a dictionary line.
    const std::string candidate(trim_typed_blanks(control("ONGLET_COMP_AT").text()));
    std::string addition;
    std::string rejection;
    if (index == 8) {
        // A rejection is a bare line without fields, so it skips the check for commas and tabs,
        // which separate the fields of an addition.
        rejection = candidate;
        rejection += crlf;
    } else {
        if (!fits_addition_line(candidate)) {
            dialogs.message("Le candidat ne doit contenir ni virgule ni tabulation."_w);
            return;
        }
        addition = candidate;
        addition += ',';
        if (index < 7) {
            addition += one_click_analyses[static_cast<std::size_t>(index)];
        } else {
            const auto typed = dialogs.input("Catégorie ?"_w);
            if (!typed) return;
            const std::optional<std::string> category(trim_typed_blanks(*typed));
            if (!fits_addition_line(*category)) {
                dialogs.message("La catégorie ne doit contenir ni virgule ni tabulation."_w);
                return;
            }
            addition += '.';
            addition += *category;
        }
        addition += "\t2\r\n";
    }
    control("ONGLET_COMP_RTB").set_text("");
    record_answer(addition, rejection, false);
}

// Options 0 and 1 give two copies and options 2 and 3 give four, one per inflected form for the
// user to edit. The line end goes between copies only: four copies hold three CR LF, so no empty
// piece follows the last when the pane is split.
void CompoundIdentification::ONGLET_COMP_OPT_Click(int index) {
    if (!form_.session_open || index < 0 || index > 3) return;
    const std::string candidate = control("ONGLET_COMP_AT").text();
    const int copies = index <= 1 ? 2 : 4;
    std::string forms;
    for (int i = 0; i < copies; ++i) {
        if (i > 0) forms += crlf;
        forms += candidate;
    }
    control("ONGLET_COMP_RTB").set_text(forms);
    // Clearing the other three leaves at most one option set for the scan in
    // ONGLET_COMP_VAL_Click.
    for (int i = 0; i < 4; ++i)
        if (i != index) control("ONGLET_COMP_OPT", i).set_value(0);
}

void CompoundIdentification::ONGLET_COMP_VAL_Click(int index) {
    if (!form_.session_open || index < 0 || index > 1) return;
    Dialogs& dialogs = form_.services.dialogs;
    std::optional<MorphologyOption> option;
    for (const MorphologyOption o : {MorphologyOption::sm, MorphologyOption::sf, MorphologyOption::r,
                                     MorphologyOption::j}) {
        // The enumerator's value serves as the control index, so MorphologyOption must keep the
        // numbering of the option buttons.
        if (control("ONGLET_COMP_OPT", static_cast<int>(o)).value() == 1) {
            option = o;
            break;
        }
    }
    if (!option) {
        dialogs.message("Vous devez valider une option");
        return;
    }
    const std::string pane = control("ONGLET_COMP_RTB").text();
    StringSplit split;
    DECOUPER_CHAINE(pane, crlf, split);
    const std::optional<std::string> lines = addition_lines(morphology_additions(*option, split.pieces()));
    // The pane is emptied only after this check, so the user can correct the forms and validate
    // again.
    if (!lines) {
        dialogs.message("Le candidat ne doit contenir ni virgule ni tabulation."_w);
        return;
    }
    control("ONGLET_COMP_RTB").set_text("");
    record_answer(*lines, {}, index == 1);
}

// A true result from the session means a batch must be confirmed now. If the confirmation or the
// save throws, the answer is undone before the exception goes on, so the case can be answered
// again.
void CompoundIdentification::record_answer(std::string_view additions, std::string_view rejection, bool save_now) {
    if (session.record_answer(additions, rejection, save_now)) {
        BatchAnswer answer;
        try {
            answer = confirm_batch();
        } catch (...) {
            session.undo_answer();
            throw;
        }
        if (answer == BatchAnswer::refused) session.batch_refused();
        if (session.finished()) {
            // Cleared before ApplicationEnd is thrown, so end_question finds no open session and
            // lets the end proceed.
            form_.session_open = false;
            control("ONGLET_COMP").hide();
            // The session ends only once a save has written its last answers: the box names where.
            form_.services.dialogs.message(std::string("Session terminée"_w) + "\r\n" +
                                           files().written(form_.services.files));
            throw ApplicationEnd{};
        }
    }
    display_case();
    for (int i = 0; i < 4; ++i) control("ONGLET_COMP_OPT", i).set_value(0);
}

CompoundIdentification::BatchAnswer CompoundIdentification::confirm_batch() {
    ControlRef text1 = control("Text1");
    text1.set_text(session.texte_sortie);
    text1.show();
    // The destructor hides the box on every way out, including a save that throws.
    struct HideAfter {
        ControlRef& box;
        ~HideAfter() { box.hide(); }
    } hide_after{text1};
    const auto answer = ask_closed(form_.services.dialogs, {batch_question, "CONFIRMER", "OUI", answers_oui_non});
    // A question left without an answer counts as a refusal, and nothing is written.
    if (!answer || *answer != "OUI") return BatchAnswer::refused;
    files().append_batch(form_.services.files, text1.text(), session.rejets_en_attente, session.cas_session - 1);
    // Reached only when append_batch has returned, so a failed write never marks the batch as
    // saved.
    session.batch_saved();
    return BatchAnswer::saved;
}

// Without an open session or pending answers the end goes ahead with no question.
EndVote CompoundIdentification::end_question() {
    if (!form_.session_open || !session.pending()) return EndVote::proceed;
    // The end is kept back until the user confirms the answers not yet saved.
    return confirm_batch() == BatchAnswer::saved ? EndVote::proceed : EndVote::cancel;
}

}  // namespace vd
