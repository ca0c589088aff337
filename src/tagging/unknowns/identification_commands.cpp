/*
 * Runs the identification session on the panel: an opening reads the list's cases, then each case
 * is shown, decided and left for the next one. Decision handlers pass a record to session_ and
 * then call AVANCER_SESSION, which displays the next case and writes to disk when the session asks
 * for it. The order matters: a record is built from the form on screen, which advancing replaces.
 * Frames opened beside the decision list gather details first, and mot carries the working word
 * between clicks. Leaving by the panel, by the last case or by the application's own end goes
 * through save.
 */
#include "tagging/unknowns/identification_commands.h"

#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "tagging/unknowns/entry_editor.h"
#include "tagging/unknowns/identification_panel.h"
#include "tagging/unknowns/session_files.h"
#include "toolkit/closed_question.h"
#include "toolkit/count_texts.h"
#include "toolkit/case_rules.h"
#include "toolkit/list_choice.h"
#include "toolkit/list_run.h"
#include "toolkit/formats/resource_paths.h"

namespace vd {

namespace {

// The question writes its yes as the digit zero: the letter O and the digit 0 both answer yes.
constexpr std::string_view quit_answers[] = {"O", "N", "0"};
// A closed question without an answer counts as a refusal, so cancelling the box keeps the session
// open. Both "O" and "0" pass the test, which only excludes "N".
bool quit_confirmed(Dialogs& dialogs) {
    const auto answer = ask_closed(dialogs, {"Voulez-vous vraiment quitter (0/N) ?", "", "O", quit_answers});
    return answer && *answer != "N";
}
constexpr std::string_view capital_answers[] = {"NP", "FC"};
constexpr std::string_view editor_general = "NOUVELLE ENTREE DICTIONNAIRE GENERAL";
constexpr std::string_view editor_particular = "NOUVELLE ENTREE DICTIONNAIRE PARTICULIER";
constexpr std::string_view manual_option = "0  >  FLEXION MANUELLE";
constexpr std::size_t adjective_labels = 26;
constexpr std::size_t verb_labels = 73;
constexpr double verb_option_width = 2000;
// What the inside of the window leaves below the pane's top (7500 twips).
constexpr double concordance_pane_height = 3000;

std::string lower_form(std::string_view caption) {
    std::string mot(caption);
    MINUSCULISER(mot);
    return mot;
}

// Follows the captions of the design's own options: code 2 with the label "petit" gives "2  >
// petit".
std::string option_caption(std::size_t code, std::string_view label) {
    std::string caption = format_whole(static_cast<long long>(code));
    caption += "  > ";
    caption += label;
    return caption;
}

}  // namespace

// The panel is built before its controls are looked up or bound. The handlers capture this, so the
// object must stay at its address and live as long as the window can raise events; form is kept by
// reference under the same condition.
IdentificationCommands::IdentificationCommands(Form2Members& form) : form_(form) {
    Window& w = form_.window;
    build_identification_panel(w);
    form_.bind_menu("smn_iic", [this] { smn_iic_Click(); });
    // For control arrays: the handler receives the index of the element clicked. on_plain below
    // serves the handlers that need no index.
    const auto on_click = [&](std::string_view name, auto handler) {
        w.on(name, EventKind::click, [this, handler](Event& e) { (this->*handler)(e.index); });
    };
    const auto on_plain = [&](std::string_view name, EventKind kind, void (IdentificationCommands::*handler)()) {
        w.on(name, kind, [this, handler](Event&) { (this->*handler)(); });
    };
    on_plain("C_LAB3", EventKind::click, &IdentificationCommands::C_LAB3_Click);
    on_plain("C_LAB4", EventKind::click, &IdentificationCommands::C_LAB4_Click);
    on_plain("C_FR7_VAL", EventKind::click, &IdentificationCommands::C_FR7_VAL_Click);
    on_plain("C_RTB1", EventKind::double_click, &IdentificationCommands::C_RTB1_DblClick);
    on_plain("C_CP", EventKind::click, &IdentificationCommands::C_CP_Click);
    on_plain("C_NP", EventKind::click, &IdentificationCommands::C_NP_Click);
    on_plain("C_FR2_ENRANN", EventKind::click, &IdentificationCommands::C_FR2_ENRANN_Click);
    on_click("CFR1_LOP", &IdentificationCommands::CFR1_LOP_Click);
    on_click("C_FR2C_LB", &IdentificationCommands::C_FR2C_LB_Click);
    on_click("C_FR2B_LB", &IdentificationCommands::C_FR2B_LB_Click);
    on_click("Option3", &IdentificationCommands::Option3_Click);
    on_click("CFR2_SUP_CAR", &IdentificationCommands::CFR2_SUP_CAR_Click);
    on_click("C_FR2_ENRVAL", &IdentificationCommands::C_FR2_ENRVAL_Click);
    w.on("C_FR2C_Text", EventKind::change, [this](Event& e) { C_FR2C_Text_Change(e.index); });
    // Gives the session a say when the application ends by another way than the panel:
    // end_question can save, or cancel the end.
    form_.dispatcher.add_pending_save([this] { return end_question(); });
}

ControlRef IdentificationCommands::control(std::string_view name) { return form_.window.control(name); }
ControlRef IdentificationCommands::control(std::string_view name, int index) {
    return form_.window.control(name, index);
}

// Opens a session in stages that can each stop it: the kind of list, the list itself, then the
// saved state. The panel is shown and session_open set only at the end, so a cancelled box or a
// file that cannot be read leaves no half-open session.
void IdentificationCommands::smn_iic_Click() {
    if (form_.refuse_during_session()) return;
    Dialogs& dialogs = form_.services.dialogs;
    const FileSystem& files = form_.services.files;
    control("ONGLET_3").move(0, 0, 25000, 15000);
    // The hidden Frame1 still holds the two C_Text1 boxes: copied candidates gather there and save
    // reads them.
    control("Frame1").hide();
    // The concordance pane ends inside the window (7000 twips from 7500 would end 4000 twips below
    // it, its scroll bar with it).
    control("C_RTB1").move(100, 7500, 17000, concordance_pane_height);

    const auto answer = ask_closed(dialogs, {"Avec (NP) ou sans (FC) une majuscule initiale ?", "", "FC", capital_answers});
    if (!answer) return;
    const std::string list_name(*answer);
    std::optional<ChosenList> list = CHARGER_LISTE(dialogs, files);
    if (!list) return;
    form_.chemin_fichier = std::move(list->chemin_fichier);
    form_.dossier_liste = std::move(list->dossier_liste);
    form_.tab_liste = std::move(list->tab_liste);
    dossier_cible = form_.dossier_liste + "/MANQUANTS";

    // The suffix follows the answer, "_NP" or "_FC", and keeps the two lists of unknown forms
    // apart; session_ receives the same one below.
    SessionOpening opening = read_session(files, dossier_cible, "_" + list_name);
    if (opening.limit_reached) dialogs.message("5000 items atteints");
    // etat is the position to resume from. With 40 cases and etat 40 nothing is left to examine;
    // an empty list gives 0 >= 0 and ends here too, so that AFFICHER_CAS always has a current
    // case.
    if (opening.etat >= static_cast<std::int32_t>(opening.cases.size())) {
        dialogs.message("Tous les cas de cette liste ont été examinés."_w);
        return;
    }
    // Every file is read before anything is created.
    std::vector<std::string> adjectives, verbs;
    // The labels are read once per run. If either file fails, options_made_ stays false and the
    // next opening reads both again.
    if (!options_made_) {
        const std::string codes = resource_file(form_.resource_path(), resource_paths::inflection_tables);
        adjectives = read_inflection_labels(files, path_in(codes, "trad_adj.txt"), adjective_labels);
        verbs = read_inflection_labels(files, path_in(codes, "trad_vrb.txt"), verb_labels);
    }
    create_trace_files(files, dossier_cible);
    if (!options_made_) make_inflection_options(adjectives, verbs);

    // Replaces any earlier session. opening.cases is moved away here, so its size must be tested
    // before this line.
    session_.emplace("_" + list_name, std::move(opening.cases), opening.etat, std::move(opening.records));
    suggestions_ = std::move(opening.suggestions);
    ending_ = false;
    form_.session_open = true;
    control("ONGLET_3").show();
    AFFICHER_CAS(false);
}

// Completes the option arrays, whose element 0 comes from the design with code 1. Element i
// therefore carries code i + 1 and label i - 1 of the file: adjective element 1 shows code 2 with
// the first label, element 26 code 27 with the last. One more element closes each array with the
// manual option. Must run once only, since it loads new elements; options_made_ guards that.
void IdentificationCommands::make_inflection_options(const std::vector<std::string>& adjectives,
                                                     const std::vector<std::string>& verbs) {
    Window& w = form_.window;
    const double designed_left = control("Option5", 0).left();
    for (int i = 1; i <= static_cast<int>(adjective_labels) + 1; ++i) {
        ControlRef option = w.load("Option5", i);
        option.set_value(0);
        option.set_caption(i <= static_cast<int>(adjective_labels)
                               ? option_caption(static_cast<std::size_t>(i + 1), adjectives[static_cast<std::size_t>(i - 1)])
                               : std::string(manual_option));
        // Rows are 225 twips apart, starting under the designed element at 600. Element 17 ends
        // the first column at 4425, element 18 starts the second at 600, and the manual option,
        // element 27, falls at 2625.
        if (i <= 17) option.move(designed_left, 600 + 225 * i);
        else option.move(2400, 600 + 225 * (i - 18));
        option.show();
    }
    for (int i = 1; i <= static_cast<int>(verb_labels) + 1; ++i) {
        ControlRef option = w.load("Option6", i);
        option.set_value(0);
        option.set_caption(i <= static_cast<int>(verb_labels)
                               ? option_caption(static_cast<std::size_t>(i + 1), verbs[static_cast<std::size_t>(i - 1)])
                               : std::string(manual_option));
        // Four columns of 2100 twips: the fourth ends inside the 8600-twip frame.
        if (i <= 19) option.move(100, 600 + 225 * i, verb_option_width, option.height());
        else if (i <= 39) option.move(2200, 600 + 225 * (i - 20), verb_option_width, option.height());
        else if (i <= 59) option.move(4300, 600 + 225 * (i - 40), verb_option_width, option.height());
        else option.move(6400, 600 + 225 * (i - 60), verb_option_width, option.height());
        option.show();
    }
    // Set after both loops, so the flag stands for two complete arrays.
    options_made_ = true;
}

// Shows the current case: form, number of occurrences, position and concordance. replace_count is
// true when the session has just advanced, and then passes the new position to the session before
// anything is saved; an opening or a jump back leaves the count alone. Needs an open session.
void IdentificationCommands::AFFICHER_CAS(bool replace_count) {
    IdentificationSession& s = *session_;
    const std::int32_t n = s.cas_session();
    control("C_LAB1").set_caption(s.current().forme);
    control("C_LAB2").set_caption(count_text(s.current().occurrences, "occurrence.", "occurrences."));
    if (replace_count) s.replace_count(n);
    ControlRef picture = control("Picture5");
    picture.clear();
    std::string position = format_whole(n);
    position += "ème cas sur "_w;
    position += format_whole(s.nb_cas_session());
    position += " à examiner"_w;
    picture.print(position);
    control("C_FR1").show();
    ControlRef pane = control("C_RTB1");
    pane.set_text(s.current().concordance);
    pane.show();
    // Told last, once the whole case is on screen.
    s.case_shown();
}

// Writes the session with n as its count, together with the candidates gathered in the two boxes.
// The boxes are emptied only after the write, so a failed save keeps their text for the next one,
// and a successful save does not write the same candidates twice.
void IdentificationCommands::save(std::int32_t n) {
    ControlRef comp = control("C_Text1", 0);
    ControlRef nomp = control("C_Text1", 1);
    ENREGISTRER_SESSION(form_.services.files, dossier_cible, *session_, n, comp.text(), nomp.text());
    comp.set_text("");
    nomp.set_text("");
}

// Callers save first. The flag tells end_question that the session is already on disk, so the user
// is not asked a second time and nothing is saved again. The exception unwinds the handler: what
// follows the call there does not run.
void IdentificationCommands::end_application() {
    ending_ = true;
    throw ApplicationEnd{};
}

// Leaves the case just recorded. After the last one it saves and ends the application, so it may
// not return: callers put away their frame before calling it. A step that ends must carry a count
// in step.save, which is read there without a test.
void IdentificationCommands::AVANCER_SESSION() {
    const IdentificationSession::Step step = session_->advance();
    if (step.ends) {
        save(*step.save);
        end_application();
    }
    // The new case is on screen before the save, so that a failed save leaves the display right.
    AFFICHER_CAS(true);
    if (step.save) save(*step.save);
}

// Answers the application's end. Without an open session it lets the end proceed; otherwise a
// refusal cancels the end, and a confirmation saves before proceeding.
EndVote IdentificationCommands::end_question() {
    if (!session_ || !form_.session_open) return EndVote::proceed;
    if (ending_) {
        // Used up by one answer, so a later end asks again.
        ending_ = false;
        return EndVote::proceed;
    }
    if (!quit_confirmed(form_.services.dialogs)) return EndVote::cancel;
    save(session_->end_count());
    return EndVote::proceed;
}

void IdentificationCommands::C_LAB3_Click() {
    if (!session_) return;
    if (!quit_confirmed(form_.services.dialogs)) return;
    save(session_->end_count());
    end_application();
}

// Fills the review list from the session and hides the options that have no form. The first option
// is ticked beforehand, so VALIDER works without another click.
void IdentificationCommands::C_LAB4_Click() {
    if (!session_) return;
    const std::vector<std::string_view> forms = session_->review_forms();
    for (int k = 0; k < review_choices; ++k) {
        ControlRef option = control("C_FR7_Opt", k);
        if (k < static_cast<int>(forms.size())) {
            option.set_caption(forms[static_cast<std::size_t>(k)]);
            option.show();
        } else {
            option.hide();
        }
    }
    control("C_FR7_Opt", 0).set_value(1);
    control("C_FR7").show();
}

void IdentificationCommands::C_FR7_VAL_Click() {
    if (!session_) return;
    const std::optional<int> chosen = selected("C_FR7_Opt", review_choices);
    // With no earlier case there is nothing to go back to.
    const auto step = chosen ? session_->jump_back(*chosen + 1) : std::nullopt;
    if (!step) {
        control("C_FR7").hide();
        return;
    }
    ControlRef pane = control("C_RTB1");
    pane.set_text(session_->current().concordance);
    pane.show();
    AFFICHER_CAS(false);
    control("C_FR7").hide();
    // Saved after the display, as in AVANCER_SESSION: a failed save leaves the right case on
    // screen.
    if (step->save) save(*step->save);
}

// Answers 4, 5 and 6 need no detail: they record and advance at once. The others open a frame
// whose own handler records later. mot is taken afresh from the caption at each click, because a
// double click in the concordance may have put a whole line in it.
void IdentificationCommands::CFR1_LOP_Click(int index) {
    if (!session_) return;
    mot = lower_form(control("C_LAB1").caption());
    switch (index) {
        case 0: open_editor(true); break;
        case 2: open_editor(false); break;
        case 1: open_correction(); break;
        case 3: control("C_FR2B").show(); break;
        case 4:
            session_->record(record_nothing(mot));
            AVANCER_SESSION();
            break;
        case 5:
        case 6:
            session_->record(record_proper_noun(index == 5, mot));
            AVANCER_SESSION();
            break;
        default: break;
    }
}

// Proposes a correction of mot from the suggestions read at the opening, in red when the proposal
// asks for it. Text and colour are reset first, so nothing of the previous case remains in the
// box.
void IdentificationCommands::open_correction() {
    ControlRef box = control("C_FR2C_Text", 0);
    box.set_text("");
    box.set_fore_color(0);
    const CorrectionProposal proposal = correction_proposal(mot, suggestions_);
    box.set_text(proposal.text);
    box.set_fore_color(proposal.red ? 255 : 0);
    control("C_FR2C").show();
}

void IdentificationCommands::hide_language_and_correction() {
    control("C_FR2B").hide();
    control("C_FR2C").hide();
}

// Labels 0 and 1 are headings and do nothing. Label 2 validates the word-for-word box. Label 3
// adds a complex line and leaves the frame open for another; label 4 adds the line in the box in
// the same way, then closes the case.
void IdentificationCommands::C_FR2C_LB_Click(int index) {
    if (!session_) return;
    if (index == 2) {
        session_->record(record_word_correction(control("C_LAB1").caption(), control("C_FR2C_Text", 0).text(), true));
        control("C_FR2C").hide();
        AVANCER_SESSION();
        hide_language_and_correction();
    } else if (index == 3 || index == 4) {
        ControlRef box = control("C_FR2C_Text", 1);
        session_->add_complex_line(complex_line(mot, box.text()));
        box.set_text("");
        if (index == 4) {
            control("C_FR2C").hide();
            AVANCER_SESSION();
            hide_language_and_correction();
        }
    }
}

// Typing Enter in the word-for-word box validates it like the label VALIDER, except that the last
// argument of the record is false.
void IdentificationCommands::C_FR2C_Text_Change(int index) {
    // Only a line break typed in the word-for-word box validates it: a change of the complex box
    // (a line taken from the concordance) must not record what an earlier case left in box 0.
    if (!session_ || index != 0) return;
    const std::string text = control("C_FR2C_Text", 0).text();
    const std::size_t at = text.find("\r\n");
    if (at == std::string::npos) return;
    // The break is taken out wherever the caret stood: "chi", a break, then "en" gives "chien".
    const std::string correction = text.substr(0, at) + text.substr(at + 2);
    session_->record(record_word_correction(control("C_LAB1").caption(), correction, false));
    control("C_FR2C").hide();
    AVANCER_SESSION();
    hide_language_and_correction();
}

// Puts the line in the complex box, where it can be edited before a label validates it. mot keeps
// the line too, and the next complex_line call receives it.
void IdentificationCommands::C_RTB1_DblClick() {
    if (!session_) return;
    ControlRef pane = control("C_RTB1");
    mot = take_line(pane.text(), pane.sel_start());
    control("C_FR2C_Text", 1).set_text(mot);
}

// Adds the selection as a new line to box 0 (compound words) or box 1 (compound proper nouns).
// Nothing is recorded in the session: the text waits for the next save.
void IdentificationCommands::copy_selection(int box) {
    if (!session_) return;
    ControlRef candidates = control("C_Text1", box);
    candidates.set_text(candidates.text() + control("C_RTB1").sel_text() + "\r\n");
}

void IdentificationCommands::C_CP_Click() { copy_selection(0); }
void IdentificationCommands::C_NP_Click() { copy_selection(1); }

// The record takes the caption as displayed, capitals included, not the lower-cased mot.
void IdentificationCommands::C_FR2B_LB_Click(int index) {
    if (!session_ || index < 0 || index >= language_choices) return;
    session_->record(record_foreign(index, control("C_LAB1").caption()));
    control("C_FR2B").hide();
    AVANCER_SESSION();
    hide_language_and_correction();
}

void IdentificationCommands::C_FR2_ENRANN_Click() {
    if (!session_) return;
    control("C_FR1").show();
    control("C_FR2").hide();
    hide_language_and_correction();
}

// Index of the first ticked element, or nothing when none is. Elements not loaded are skipped
// through find, so count may exceed what exists.
std::optional<int> IdentificationCommands::selected(std::string_view name, int count) {
    Window& w = form_.window;
    for (int i = 0; i < count; ++i)
        if (const auto id = w.find(name, i); id && w.ref(*id).value() == 1) return i;
    return std::nullopt;
}

// The three frames share one place in the editor, so at most one is shown; without a category, or
// for one that does not inflect, all three are hidden.
void IdentificationCommands::show_inflection_frame(std::optional<int> category_index) {
    const InflectionList list = category_index ? category(*category_index).list : InflectionList::none;
    control("C_FR3").set_visible(list == InflectionList::nouns);
    control("C_FR4").set_visible(list == InflectionList::adjectives);
    control("C_FR5").set_visible(list == InflectionList::verbs);
}

// The caption is more than a title: C_FR2_ENRVAL_Click compares it with editor_general to choose
// the dictionary. The category ticked for an earlier entry stays ticked, so its inflection frame
// is shown again at once.
void IdentificationCommands::open_editor(bool general) {
    control("C_FR2").set_caption(general ? editor_general : editor_particular);
    show_inflection_frame(selected("Option3", category_choices));
    control("C_FR2_Text").set_text(mot);
    control("C_FR1").hide();
    control("C_FR2").show();
}

void IdentificationCommands::Option3_Click(int index) {
    if (!session_ || index < 0 || index >= category_choices) return;
    show_inflection_frame(index);
}

void IdentificationCommands::CFR2_SUP_CAR_Click(int index) {
    if (!session_) return;
    // The labels 0, 1, 3 and 4 cut 1, 2, 3 and 4 characters; there is no label 2.
    const std::size_t n = index <= 1 ? static_cast<std::size_t>(index + 1) : static_cast<std::size_t>(index);
    ControlRef lemma = control("C_FR2_Text");
    lemma.set_text(cut_lemma(lemma.text(), n));
}

// Builds the entry from the lemma box, the ticked category and the options of that category's list
// alone; ticks left in the other lists are ignored. Without a category nothing is recorded and the
// editor stays open.
void IdentificationCommands::C_FR2_ENRVAL_Click(int) {
    if (!session_) return;
    const std::optional<int> chosen = selected("Option3", category_choices);
    if (!chosen) {
        form_.services.dialogs.message("Cochez une catégorie."_w);
        return;
    }
    const Category& cat = category(*chosen);
    std::optional<int> option;
    bool infinitif_participe = false;
    switch (cat.list) {
        case InflectionList::nouns: option = selected("Option4", inflection_options(cat.list)); break;
        case InflectionList::adjectives: option = selected("Option5", inflection_options(cat.list)); break;
        case InflectionList::verbs: {
            option = selected("Option6", inflection_options(cat.list));
            ControlRef check = control("Check1");
            infinitif_participe = check.value() == 1;
            // Unticked once read, so the next verb does not inherit it.
            if (infinitif_participe) check.set_value(0);
            break;
        }
        case InflectionList::none: break;
    }
    const bool general = control("C_FR2").caption() == editor_general;
    session_->record(entry_record(general, control("C_FR2_Text").text(), cat.code,
                                  inflection_code(cat.list, option, infinitif_participe)));
    // The frames are put away before advancing, since AVANCER_SESSION may end the application. The
    // caption of C_FR2 has already been read above.
    for (const char* name : {"C_FR2", "C_FR3", "C_FR4", "C_FR5"}) control(name).hide();
    control("C_FR1").show();
    hide_language_and_correction();
    AVANCER_SESSION();
}

}  // namespace vd
