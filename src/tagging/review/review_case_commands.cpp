// The handlers of the case panel ONGLET_B and of the frame AF3: the session flow, the check boxes, the
// sort toggle, the scroll and the revision.
#include "tagging/review/review_commands.h"

#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "tagging/review/review_panel.h"
#include "toolkit/closed_question.h"
#include "toolkit/shown_path.h"

namespace vd {

namespace {

// The colour of the case's form within each pane row.
constexpr Color highlight = rgb(255, 0, 0);
constexpr double pane_width = 14885;
constexpr double narrowed_pane_width = 2860;
constexpr double lemma_box_left = 3500;

// True for "levcon_s1" or "levcon_comp", false for "valide_np"; left_click is told the answer.
bool levcon_mode(std::string_view mode) { return mode.starts_with("levcon_"); }

// Sets a flag for the time of a drawing.
class Drawing {
public:
    // Keeps the former value, so that drawings can nest: show_rows calls show_ticks, and the flag
    // stays set until the outer one ends. While it is set, the click handlers of the boxes return
    // at once, and a value set by the program is not taken for a user's tick.
    explicit Drawing(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~Drawing() { flag_ = was_; }
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

private:
    bool& flag_;
    bool was_;
};

}  // namespace

// Leaves the waiting mode "levcon_simp" that smn_lev_Click sets. The first option leads to
// "levcon_s1x", where lemmas are ticked for priority; otherwise the mode becomes "levcon_s2" and
// the next click on B_CX brings a case.
void ReviewCommands::AF3VAL_Click() {
    if (!form_.session_open || form_.mode_revision != "levcon_simp") return;
    if (control("AF3O1", 0).value() != 1) {
        form_.mode_revision = "levcon_s2";
    } else {
        form_.mode_revision = "levcon_s1x";
        Drawing drawing(drawing_);
        ControlRef pane = control("B_RTB");
        pane.set_width(narrowed_pane_width);
        std::string text;
        for (const std::string& lemme : table.lemmes_index) {
            text += lemma_row(lemme);
            text += crlf;
        }
        pane.set_text(text);
        // One tick per lemma, at the same index as in table.lemmes_index; BCheck6_Click and
        // show_lemma_rows rely on the two matching.
        session.coches_lemmes.assign(table.lemmes_index.size(), 0);
        control("B_CX").set_caption("VALIDER VOTRE CHOIX");
        ControlRef heading = control("Picture2");
        heading.clear();
        heading.print("Sélectionnez les lemmes que "_w);
        heading.print("vous souhaitez traiter en priorité."_w);
        for (std::size_t s = 0; s < rows_shown; ++s) control("BCheck6", static_cast<int>(s + 1)).set_left(lemma_box_left);
        first_place_ = 0;
        for (std::size_t s = 0; s < rows_shown; ++s) {
            ControlRef box = control("BCheck6", static_cast<int>(s + 1));
            box.set_value(0);
            box.set_visible(s < session.coches_lemmes.size());
        }
        // The scroll value is the first lemma shown, so its maximum leaves a full screen: with 100
        // lemmas and 40 rows it is 60, and the last screen holds lemmas 60 to 99.
        if (session.coches_lemmes.size() > rows_shown) {
            ControlRef scroll = control("B_VSC3");
            scroll.set_max(static_cast<int>(session.coches_lemmes.size() - rows_shown));
            scroll.set_value(0);
            scroll.show();
        }
    }
    control("ONGLET_B").show();
}

// One button drives several steps, told apart by the mode. In "levcon_s1x" a click closes the
// choice of lemmas and shows no case yet; in "valide_np" it files the candidate; in the three case
// modes it applies the case on screen and presents the next.
void ReviewCommands::B_CX_Click() {
    if (!form_.session_open) return;
    std::string& mode = form_.mode_revision;
    if (mode == "levcon_s1x") {
        // The queue is built before the lemma ticks are cleared on the next line; the other order
        // would leave it no choice to work from.
        session.build_priority_queue(table);
        session.coches_lemmes.clear();
        for (std::size_t s = 0; s < rows_shown; ++s) control("BCheck6", static_cast<int>(s + 1)).hide();
        control("B_VSC3").hide();
        control("B_RTB").set_width(pane_width);
        control("Picture2").clear();
        control("B_CX").set_caption("PROCHAIN CAS");
        mode = "levcon_s1";
        return;
    }
    if (mode == "valide_np") {
        file_candidate();
        return;
    }
    if (mode != "levcon_s1" && mode != "levcon_s2" && mode != "levcon_comp") return;

    session.choose_next_case(table, mode);
    const std::size_t bilan = table.texte_bilan.size();
    // Taken before APPLIQUER_ET_PRESENTER_CAS, which replaces the case. The session counts as
    // modified only if rows were on screen, no revision was asked for and the summary text changed
    // length: from 500 to 540 characters sets the flag, 500 to 500 leaves it as it was.
    const bool applying = session.nb_occurrences_cas() > 0 && !session.revision_demandee;
    session.APPLIQUER_ET_PRESENTER_CAS(table, mode);
    if (applying && table.texte_bilan.size() != bilan) session.modifie_depuis_sauvegarde = true;
    control("B_CX").set_caption("CAS SUIVANT");
    show_case();
    const long nb_cas = static_cast<long>(table.cles_cas.size());
    // Past the last case, end_session throws, so the heading below is not reached. With 12 cases
    // and cas_courant at 13, it would read cles_cas[12], beyond the end.
    if (table.cas_courant > nb_cas) {
        save();
        // The texts the review rewrote, and their backup of its opening, lie in SORVEN_TT.
        form_.services.dialogs.message(std::string("Opération terminée"_w) + "\r\n" +
                                       written_in_folder(form_.services.files, form_.dossier_liste + "/SORVEN_TT"));
        end_session();
    }
    ControlRef heading = control("Picture2");
    heading.clear();
    heading.print(std::string("CAS n°"_w) + format_whole(table.cas_courant) + " sur " + format_whole(nb_cas) + " : " +
                  table.cles_cas[static_cast<std::size_t>(table.cas_courant - 1)]);
    heading.print(format_whole(static_cast<long long>(session.nb_occurrences_cas())) + " occurrence(s).");
    if (session.count_presented_case()) save();
    // Comes after show_case, which gives this label the caption of the first reading and would
    // overwrite the instruction.
    if (mode == "levcon_comp") {
        ControlRef first = control("B_Label1", 0);
        first.set_caption("Si l'occurrence sur une ligne est un mot composé, cochez la case en face."_w);
        first.show();
    }
    control("B_CONC").show();
    control("B_CORR").show();
}

// A cancel, or an answer other than "O", leaves the session open and saves nothing.
void ReviewCommands::B_CONC_Click() {
    if (!form_.session_open) return;
    const auto answer = ask_closed(form_.services.dialogs, {interrupt_question, "INTERROMPRE ?", "O", answers_o_n});
    if (!answer || *answer != "O") return;
    // The proper-noun session saves its own files, the candidate on screen coming first next time;
    // the others save the review.
    if (form_.mode_revision == "valide_np")
        save_candidates(noms_propres.cas_courant);
    else
        save();
    end_session();
}

// Prepares the return to the former case without redrawing anything. The next click on B_CX
// presents it and sets the caption back to "CAS SUIVANT".
void ReviewCommands::B_CORR_Click() {
    if (!form_.session_open) return;
    session.revise(table);
    control("B_CX").set_caption("CAS PRECEDENT");
    // The box only points the user at the button: its answer, a cancel included, changes nothing.
    form_.services.dialogs.input("Cliquez sur 'CAS PRECEDENT' ci-dessus", "POUR REVISER LE CAS PRECEDENT",
                                 std::string(70, '*'));
}

// Switches the order of the rows and goes back to the first one. The caption names the order that
// the next click will give, not the current one. Ticks are stored by occurrence and not by place,
// so they follow their rows.
void ReviewCommands::B_TRB_Click() {
    if (!form_.session_open) return;
    session.tri_droit_actif = !session.tri_droit_actif;
    ControlRef sort = control("B_TRB");
    sort.set_caption(session.tri_droit_actif ? "TRI GAUCHE" : "TRI DROIT");
    sort.set_left(session.tri_droit_actif ? 500 : 12000);
    show_rows(0);
    control("B_VAL1").hide();
    ControlRef scroll = control("B_VSC3");
    if (session.nb_occurrences_cas() <= rows_shown)
        scroll.hide();
    else
        scroll.set_value(0);
}

// Translates a box index, from 1, into an occurrence through the place in the current order: with
// first_place_ at 40, row 3 is place 42. Box 0, the design box, and rows below the last occurrence
// give nothing.
std::optional<std::size_t> ReviewCommands::occurrence_on_row(int row) const {
    if (row < 1 || row > static_cast<int>(rows_shown)) return std::nullopt;
    const std::size_t place = first_place_ + static_cast<std::size_t>(row - 1);
    if (place >= session.nb_occurrences_cas()) return std::nullopt;
    return session.occurrence_at(place);
}

// Passes the box's new state to the session, then redraws the ticks from it, so that the boxes
// show what the session holds.
void ReviewCommands::BCheck_Click(std::size_t column, int row) {
    if (drawing_ || !form_.session_open) return;
    const auto occurrence = occurrence_on_row(row);
    if (!occurrence) return;
    session.left_click(*occurrence, column, control(box_columns[column], row).value() == 1,
                       levcon_mode(form_.mode_revision));
    show_ticks();
}

void ReviewCommands::BCheck_MouseUp(std::size_t column, int row, int button) {
    if (!form_.session_open || button != mouse_buttons::right || row < 1 || row > static_cast<int>(rows_shown)) return;
    // right_click takes the place in the current order, while left_click takes the occurrence
    // found at that place; the two numbers differ once the rows are sorted.
    session.right_click(first_place_ + static_cast<std::size_t>(row - 1), column);
    show_ticks();
}

void ReviewCommands::BCheck6_Click(int row) {
    if (drawing_ || !form_.session_open || row < 1) return;
    const std::size_t lemma = first_place_ + static_cast<std::size_t>(row - 1);
    // Outside the choice of lemmas coches_lemmes is empty, so this test also drops clicks that
    // come in another mode.
    if (lemma >= session.coches_lemmes.size()) return;
    session.coches_lemmes[lemma] = control("BCheck6", row).value() == 1 ? 1 : 0;
}

void ReviewCommands::B_Label1_Click(int index) {
    if (!form_.session_open || index < 0 || index >= static_cast<int>(reading_columns)) return;
    session.toggle_column(static_cast<std::size_t>(index));
    show_ticks();
}

// The same scroll bar serves the lemmas and the occurrences; the mode tells which to redraw.
void ReviewCommands::B_VSC3_Change() {
    if (!form_.session_open) return;
    // Clamped before the cast, since a negative value would become a huge unsigned place.
    const auto start = static_cast<std::size_t>(std::max(0, control("B_VSC3").value()));
    if (form_.mode_revision == "levcon_s1x")
        show_lemma_rows(start);
    else
        show_rows(start, simple_review_mode(form_.mode_revision));
}

// Redraws the panel for the case just presented. The headings are all hidden first, because the
// former case may have had more readings than this one.
void ReviewCommands::show_case() {
    control("B_RTB").set_text("");
    for (int k = 0; k < static_cast<int>(reading_columns); ++k) control("B_Label1", k).hide();
    const std::size_t n = session.nb_occurrences_cas();
    // Without occurrences there is nothing to sort or scroll, so only the button that leads on is
    // shown.
    if (n == 0) {
        show_rows(0);
        control("B_CX").show();
        return;
    }
    for (std::size_t k = 0; k < session.columns_in_use(); ++k) {
        ControlRef head = control("B_Label1", static_cast<int>(k));
        head.set_caption(session.lectures[k]);
        head.show();
    }
    show_rows(0);
    ControlRef sort = control("B_TRB");
    sort.set_caption("TRI DROIT");
    sort.set_left(12000);
    control("B_VAL1").hide();
    ControlRef scroll = control("B_VSC3");
    if (n <= rows_shown) {
        scroll.hide();
    } else {
        // With 41 occurrences and 40 rows the maximum is 1, which brings the last occurrence onto
        // the bottom row.
        scroll.set_max(static_cast<int>(n - rows_shown));
        scroll.set_value(0);
        scroll.show();
    }
    sort.show();
    control("B_CX").show();
}

// Draws one screen of occurrences from first_place, which it stores so that later clicks find the
// right occurrence.
void ReviewCommands::show_rows(std::size_t first_place, bool hide_other_columns) {
    Drawing drawing(drawing_);
    first_place_ = first_place;
    ControlRef pane = control("B_RTB");
    const std::string text = session.pane_text(first_place);
    pane.set_text(text);
    // Each row takes exactly pane_row_length characters, line end included, so a division counts
    // the rows and row r starts at r * pane_row_length. A change to the row layout must keep that
    // length fixed, or the highlight drifts off the form.
    const std::size_t shown = text.size() / pane_row_length;
    for (std::size_t r = 0; r < shown; ++r) {
        pane.select(r * pane_row_length + left_part_length, session.forme_cas.size());
        pane.set_sel_color(highlight);
        pane.set_sel_bold(true);
    }
    pane.select(0, 0);
    // At least one column, so that rows keep their first box even when the case has no reading in
    // use.
    const std::size_t columns = std::max<std::size_t>(session.columns_in_use(), 1);
    for (std::size_t s = 0; s < rows_shown; ++s) {
        for (std::size_t k = 0; k < box_columns.size(); ++k) {
            ControlRef box = control(box_columns[k], static_cast<int>(s + 1));
            if (s < shown && k < columns)
                box.show();
            else if (k == 0 || hide_other_columns)
                box.hide();
        }
    }
    show_ticks();
}

// Copies the session's ticks to every box, one way only; a row without an occurrence is set to 0.
void ReviewCommands::show_ticks() {
    Drawing drawing(drawing_);
    for (int row = 1; row <= static_cast<int>(rows_shown); ++row) {
        const auto occurrence = occurrence_on_row(row);
        for (std::size_t k = 0; k < box_columns.size(); ++k)
            control(box_columns[k], row).set_value(occurrence ? session.coches[*occurrence][k] : 0);
    }
}

// Writes only the lemmas on screen into the pane, so that its lines stay level with the boxes.
// From lemma 10 of 45, 35 rows are filled and the last five boxes are hidden.
void ReviewCommands::show_lemma_rows(std::size_t first) {
    Drawing drawing(drawing_);
    first_place_ = first;
    std::string text;
    const std::size_t count = session.coches_lemmes.size();
    for (std::size_t s = 0; s < rows_shown; ++s) {
        ControlRef box = control("BCheck6", static_cast<int>(s + 1));
        const std::size_t lemma = first + s;
        if (lemma >= count) {
            box.hide();
            continue;
        }
        text += lemma_row(table.lemmes_index[lemma]);
        text += crlf;
        box.set_value(session.coches_lemmes[lemma]);
        box.show();
    }
    control("B_RTB").set_text(text);
}

// The flag is cleared only after the write has returned; if that throws, the review still counts
// as unsaved.
void ReviewCommands::save() {
    ENREGISTRER_CORPUS_REVISE(form_, table);
    session.modifie_depuis_sauvegarde = false;
}

// Does not return: the exception ends the application, and callers such as B_CX_Click rely on it
// to skip their remaining lines. The mode is cleared first, so compound_review_question finds no
// proper-noun or compound review left to ask about.
void ReviewCommands::end_session() {
    form_.session_open = false;
    form_.mode_revision.clear();
    throw ApplicationEnd{};
}

}  // namespace vd
