/*
 * Builds the query panel, reads its controls into a QueryPanel, runs the engine on it and puts the
 * answer in the window's shared members, from which two hooks refresh the other views. Editing a
 * field selects its option, and the selected option decides which field's text is read. A run
 * reads the panel before hiding it, executes the query, hands over the results and only then
 * settles which tabs, labels and menus are shown. The menu handlers switch tabs and prepare fields
 * without running a query.
 */
#include "exploration/index/query_commands.h"

#include <algorithm>
#include <string>

#include "exploration/index/corpus_watch.h"
#include "exploration/index/index_commands.h"
#include "platform/controls/design_table.h"
#include "platform/failure.h"
#include "platform/text.h"
#include "toolkit/ordered_pool.h"

namespace vd {

namespace {

using enum ControlKind;

// The controls the query reads. Their places are the design's own, inside the panel.
constexpr DesignRow query_panel[] = {
    {option_button, "CFP_OPTX", 0, "CF_parametres", 240, 360, 3600, 255, "Graphie unique ou séquence"_w, true},
    {text_box, "CFP_simple", -1, "CF_parametres", 240, 660, 3600, 315, "", true},
    {option_button, "CFP_OPTX", 1, "CF_parametres", 240, 1080, 3600, 255, "Liste de formes à rechercher"_w, true},
    {text_box, "CFP_multiple", -1, "CF_parametres", 240, 1380, 3600, 1200, "", true},
    {option_button, "CFP_OPTX", 2, "CF_parametres", 240, 2700, 3600, 255, "Lemme unique ou expression régulière"_w, true},
    {text_box, "CFP_lemme", -1, "CF_parametres", 240, 3000, 3600, 315, "", true},
    {option_button, "CFP_OPTX", 3, "CF_parametres", 240, 3420, 3600, 255, "Liste de lemmes à rechercher"_w, true},
    {text_box, "CFP_lemlist", -1, "CF_parametres", 240, 3720, 3600, 1200, "", true},
    {frame, "CFP_MAJ", -1, "CF_parametres", 4200, 360, 3600, 600, "Tenir compte de la casse ?", true},
    {option_button, "CFP_MAJOPT", 0, "CFP_MAJ", 240, 280, 1200, 255, "oui", true},
    {option_button, "CFP_MAJOPT", 1, "CFP_MAJ", 1680, 280, 1200, 255, "non", true},
    {frame, "CFP_opera", -1, "CF_parametres", 4200, 1080, 3600, 1200, "Action", true},
    {check_box, "CFP_CB", 0, "CFP_opera", 240, 280, 3000, 255, "concordance", true},
    {check_box, "CFP_CB", 1, "CFP_opera", 240, 580, 3000, 255, "macro-distribution", true},
    {check_box, "CFP_CB", 2, "CFP_opera", 240, 880, 3000, 255, "micro-distribution", true},
    {check_box, "CFP_empex", -1, "CF_parametres", 4200, 2400, 3600, 255, "limité à un empan en nombre de mots"_w, true},
    {frame, "CFP_empan", -1, "CF_parametres", 4200, 2760, 3600, 1500, "définition de l'empan"_w, true},
    {option_button, "CFPE_option", 0, "CFP_empan", 240, 280, 2000, 255, "des deux côtés"_w, true},
    {option_button, "CFPE_option", 1, "CFP_empan", 240, 580, 2000, 255, "gauche seulement", true},
    {option_button, "CFPE_option", 2, "CFP_empan", 240, 880, 2000, 255, "droiteseulement", true},
    {text_box, "CFPE_long", -1, "CFP_empan", 2400, 580, 800, 315, "15", true},
    {frame, "CFP_phrase", -1, "CF_parametres", 4200, 4380, 3600, 900, "", true},
    {option_button, "CFPP_option", 0, "CFP_phrase", 240, 200, 3000, 255, "limité à la phrase"_w, true},
    {option_button, "CFPP_option", 1, "CFP_phrase", 240, 500, 3000, 255, "non limité à la phrase"_w, true},
    {label, "CFP_valide", -1, "CF_parametres", 3000, 5500, 1800, 300, " ---VALIDER---", true},
    {label, "ONGLET_CONC_LB1", -1, "ONGLET_CONC", 1000, 8000, 6000, 300, "", false},
};

bool selected(Window& window, std::string_view name, int index) { return window.control(name, index).value() == 1; }

}  // namespace

// Defaults are set before the handlers are bound, so setting them reaches none of these handlers.
// The handlers capture `this`: the object must outlive the events the window can raise.
QueryCommands::QueryCommands(Form1Members& form, const IndexCommands& index) : form_(form), index_(index) {
    build_design(form_.window, query_panel);
    Window& window = form_.window;
    // The single-form field is one line high but multi-line, so that Enter there types a line end.
    window.control("CFP_simple").set_multi_line(true);
    window.control("CFP_multiple").set_multi_line(true);
    window.control("CFP_lemlist").set_multi_line(true);
    // The starting query is a single form, case ignored, both sides of the span, within the
    // sentence, with the three actions checked; the span length of 15 comes from the design table.
    window.control("CFP_OPTX", 0).set_value(1);
    window.control("CFP_MAJOPT", 1).set_value(1);
    window.control("CFPE_option", 0).set_value(1);
    window.control("CFPP_option", 0).set_value(1);
    for (int i = 0; i <= 2; ++i) window.control("CFP_CB", i).set_value(1);
    window.control("CFP_empex").set_value(1);
    window.on("CFP_valide", EventKind::click, [this](Event&) { CFP_valide_Click(); });
    window.on("CFP_simple", EventKind::change, [this](Event&) { CFP_simple_Change(); });
    window.on("CFP_multiple", EventKind::change, [this](Event&) { CFP_multiple_Change(); });
    window.on("CFP_lemme", EventKind::change, [this](Event&) { CFP_lemme_Change(); });
    window.on("CFP_lemlist", EventKind::change, [this](Event&) { CFP_lemlist_Change(); });
    // A one-line box types no line end: Enter at the end of the lemma runs the query all the same.
    window.on("CFP_lemme", EventKind::key_press, [this](Event& e) {
        if (e.key_ascii != '\r') return;
        // Cleared before the caret is tested, so Enter in the middle of the lemma is dropped as
        // well, though no query runs there.
        e.key_ascii = 0;
        ControlRef field = form_.window.control("CFP_lemme");
        // In a text of seven characters, a caret at 7 or a selection of 4 from 3 reaches the end
        // and runs the query; a bare caret at 3 does not.
        if (field.sel_start() + field.sel_length() >= field.text().size()) CFP_valide_Click();
    });
    window.on("CFP_empex", EventKind::click, [this](Event&) { CFP_empex_Click(); });
    window.on("CFPE_long", EventKind::change, [this](Event&) { CFPE_long_Change(); });
    form_.bind_menu("smn_rq", [this] { smn_rq_Click(); });
    form_.bind_menu("smn_ccc", [this] { smn_ccc_Click(); });
    form_.bind_menu("smn_st", [this] { smn_st_Click(); });
}

namespace {

// The field of a single query: its option selected, and a line end typed at its end runs the query.
bool ends_with_enter(ControlRef field) {
    const std::string& text = field.text();
    // Only a line end that closes the text counts: "maison\r\n" becomes "maison" and returns true,
    // while one inside the text is left there.
    if (!text.ends_with("\r\n")) return false;
    field.set_text(std::string_view(text).substr(0, text.size() - 2));
    return true;
}

}  // namespace

// The option is selected before the query can start, because read_panel takes the text of the
// selected option's field.
void QueryCommands::CFP_simple_Change() {
    form_.window.control("CFP_OPTX", 0).set_value(1);
    if (ends_with_enter(form_.window.control("CFP_simple"))) CFP_valide_Click();
}

// Line ends separate the forms of a list, so Enter here goes on to the next form and runs nothing.
void QueryCommands::CFP_multiple_Change() { form_.window.control("CFP_OPTX", 1).set_value(1); }

// Catches a line end that arrives with the text itself; the key_press handler deals with Enter
// typed as a key.
void QueryCommands::CFP_lemme_Change() {
    form_.window.control("CFP_OPTX", 2).set_value(1);
    if (ends_with_enter(form_.window.control("CFP_lemme"))) CFP_valide_Click();
}

void QueryCommands::CFP_lemlist_Change() { form_.window.control("CFP_OPTX", 3).set_value(1); }

// Hiding the frame leaves its side and length as they were. read_panel still copies them, but the
// engine looks at them only when the box is checked.
void QueryCommands::CFP_empex_Click() {
    Window& window = form_.window;
    window.control("CFP_empan").set_visible(window.control("CFP_empex").value() == 1);
}

// The tests go from length to digits to value, so std::stoi gets one or two digits and can neither
// throw nor overflow. "120" stops at the first test, "5a" at the second and "0" at the third. An
// empty field passes, which lets the user clear it before typing another number. The message is
// the only effect: the text stays as typed.
void QueryCommands::CFPE_long_Change() {
    const std::string s = form_.window.control("CFPE_long").text();
    std::string_view refusal;
    if (s.size() > 2) {
        refusal = "0Ce champ ne peut contenir qu'un nombre de 1 à 50"_w;
    } else if (std::any_of(s.begin(), s.end(), [](char ch) { return ch < '0' || ch > '9'; })) {
        refusal = "1Ce champ ne peut contenir qu'un nombre de 1 à 50"_w;
    } else if (!s.empty()) {
        const int value = std::stoi(s);
        if (value < 1 || value > 50) refusal = "2Ce champ ne peut contenir qu'un nombre de 1 à 50"_w;
    }
    if (!refusal.empty()) form_.services.dialogs.message(refusal);
}

void QueryCommands::smn_rq_Click() {
    Window& window = form_.window;
    window.control("ONGLET_CONC_LB1").hide();
    window.menu("smn_st").set_enabled(true);
    for (const std::string_view tab :
         {"ONGLET_STAT", "ONGLET_AFC", "ONGLET_DICO", "ONGLET_PLEINTEXTE", "CF_affichage", "CF_info"})
        window.control(tab).hide();
    window.control("ONGLET_CONC").show();
    window.control("CF_parametres").show();

    ControlRef simple = window.control("CFP_simple");
    ControlRef multiple = window.control("CFP_multiple");
    ControlRef lemme = window.control("CFP_lemme");
    const auto select_all = [](ControlRef field) { field.select(0, field.text().size()); };
    // The current list of forms replaces whatever the list field held. Without one, the fields
    // keep their text and the single form takes the focus, even when it is the list's text that
    // gets selected.
    if (!form_.liste_formes_en_cours.empty()) {
        multiple.set_text(form_.liste_formes_en_cours);
        multiple.set_focus();
    } else {
        if (!simple.text().empty()) select_all(simple);
        else if (!multiple.text().empty()) select_all(multiple);
        simple.set_focus();
    }
    if (!form_.liste_lemmes_en_cours.empty()) {
        ControlRef lemlist = window.control("CFP_lemlist");
        lemlist.set_text(form_.liste_lemmes_en_cours);
        // Runs after the focus calls above and would override them, so the lemma list takes the
        // focus only when there are no forms to look for.
        if (multiple.text().empty()) lemlist.set_focus();
    } else {
        // Selects the first field that holds text, in the order single form, list of forms, lemma,
        // and stops there.
        for (ControlRef field : {simple, multiple, lemme}) {
            if (field.text().empty()) continue;
            select_all(field);
            break;
        }
    }
}

// The reverse of smn_rq_Click for the panes: CF_affichage and CF_info come up and the query panel
// goes.
void QueryCommands::smn_ccc_Click() {
    Window& window = form_.window;
    window.control("ONGLET_PLEINTEXTE").hide();
    window.menu("smn_st").set_enabled(true);
    for (const std::string_view tab : {"ONGLET_STAT", "ONGLET_AFC", "ONGLET_DICO"}) window.control(tab).hide();
    for (const std::string_view shown : {"ONGLET_CONC", "CF_affichage", "CF_info"}) window.control(shown).show();
    window.control("CF_parametres").hide();
}

// Only the tabs change here; CF_parametres, CF_affichage and CF_info keep their own visibility.
void QueryCommands::smn_st_Click() {
    Window& window = form_.window;
    for (const std::string_view tab : {"ONGLET_PLEINTEXTE", "ONGLET_AFC", "ONGLET_DICO", "ONGLET_CONC"})
        window.control(tab).hide();
    window.control("ONGLET_STAT").show();
}

QueryPanel QueryCommands::read_panel() {
    Window& window = form_.window;
    static constexpr std::string_view fields[] = {"CFP_simple", "CFP_multiple", "CFP_lemme", "CFP_lemlist"};
    QueryPanel panel;
    // Stays -1 when no option is selected. The text is then left empty and the engine refuses the
    // query as one with nothing typed.
    panel.mode = -1;
    for (int i = 0; i < 4 && panel.mode < 0; ++i)
        if (selected(window, "CFP_OPTX", i)) panel.mode = i;
    // The mode doubles as index into `fields`, whose order must match the CFP_OPTX indexes 0 to 3
    // and the cases of the engine's switches.
    if (panel.mode >= 0) panel.texte = window.control(fields[panel.mode]).text();
    panel.casse = selected(window, "CFP_MAJOPT", 0);
    panel.concordance = selected(window, "CFP_CB", 0);
    panel.macro_distribution = selected(window, "CFP_CB", 1);
    panel.micro_distribution = selected(window, "CFP_CB", 2);
    panel.empan_limite = window.control("CFP_empex").value() == 1;
    // 0 is both sides, 1 the left and 2 the right, which is also the result when none of the
    // options is selected.
    panel.cote_empan = selected(window, "CFPE_option", 0) ? 0 : selected(window, "CFPE_option", 1) ? 1 : 2;
    // Passed on as text: the engine parses it, and on failure refuses the query and names
    // CFPE_long as the field to focus.
    panel.longueur_empan = window.control("CFPE_long").text();
    panel.limite_phrase = selected(window, "CFPP_option", 0);
    return panel;
}

// The members are filled before the hook is called, since the concordance tab works from them.
// Refused queries come through here too, so that their empty results replace the earlier ones.
void QueryCommands::hand_over(const std::shared_ptr<QueryResults>& results) {
    form_.nb_occurrences = results->nb_occurrences;
    // The engine leaves this order empty when the occurrences number more than max_ordered.
    form_.ordre_occ = results->ordre_occ;
    // The occurrences' texts serve the display order alone: a query too large for one (a frequent
    // category's million occurrences) copies none.
    if (form_.ordre_occ.empty()) form_.tab_texte_occ.clear();
    else form_.tab_texte_occ = results->tab_texte_occ;
    // Occurrences are numbered from 1, so 0 designates none.
    form_.occ_courante = 0;
    // Shared ownership keeps the results alive after the click handler that made them has
    // returned.
    form_.resultats_requete = results;
    if (concordance_hook) concordance_hook();
}

void QueryCommands::CFP_valide_Click() {
    Window& window = form_.window;
    const OpenCorpus& corpus = index_.corpus();
    // Built at the first query and reused by the later ones, so it must go on matching the corpus
    // that `index_` holds.
    if (!grid_) grid_.emplace(page_grid_of(form_.services.files, corpus, computing_threads(form_.services.settings)));
    const QueryPanel panel = read_panel();

    ControlRef parametres = window.control("CF_parametres");
    ControlRef no_occurrence_label = window.control("ONGLET_CONC_LB1");
    // Remembered because the label is hidden before it is known whether the new query will replace
    // the earlier answer.
    const bool label_shown = no_occurrence_label.visible();
    parametres.hide();
    no_occurrence_label.hide();
    // The corpus looked at again, cheaply, before each answer: a command of the tagging window may have
    // rewritten it since the last one.
    if (corpus.corpus_watch) corpus.corpus_watch->check(form_.services.files);
    std::shared_ptr<QueryResults> results;
    try {
        results = std::make_shared<QueryResults>(EXECUTER_REQUETE(corpus, *grid_, panel));
    } catch (const Failure& failure) {
        // A damaged index: the panel stays at hand, and the views that showed the query before are emptied
        // as for any refused query: they would read as the answer to this one. The index answers nothing
        // more in this run, and the box says how to open another.
        auto refused = std::make_shared<QueryResults>();
        refused->valide = false;
        hand_over(refused);
        if (form_.query_views) form_.query_views();
        parametres.show();
        // `results` is still null here, so the code below relies on this call not returning. That
        // is also why the views are emptied and the panel shown before it.
        refuse_damaged_index(form_.services, failure);
    }
    // Messages do not imply refusal: a list of forms containing "_" gets a warning and is still
    // searched.
    for (const std::string& message : results->messages) form_.services.dialogs.message(message);
    // Set for a list of forms that contains "*". Returning before hand_over leaves the members
    // with the earlier results, and the label is put back to agree with them.
    if (results->requete_arretee) {
        // The user mends the list: the panel comes back, and the answer of the query before stays.
        parametres.show();
        no_occurrence_label.set_visible(label_shown);
        return;
    }

    // The concordance hook runs inside this call, so the visibility changes below have the last
    // word over what it shows.
    hand_over(results);

    // Not set for a refused query, nor when the index holds no lemmas: the message has then given
    // the reason, and "no occurrence" would be a false answer.
    if (results->aucune_occurrence) {
        ControlRef label = window.control("ONGLET_CONC_LB1");
        // The index older than its corpus says so above its "no occurrence", which stays on screen once
        // the box is closed; two lines then, as wide as the panel.
        if (results->notice.empty()) {
            label.set_caption(no_occurrence_caption());
            // The size is set again each time, because an earlier answer with a notice may have
            // left the label at 8200 by 600.
            label.move(1000, 8000, 6000, 300);
        } else {
            label.set_caption(results->notice + "\r\n" + std::string(no_occurrence_caption()));
            label.move(1000, 8000, 8200, 600);
        }
        label.show();
    }
    if (results->montrer_parametres) parametres.show();
    // Comes after the panel is shown, as the field to focus lies inside it.
    if (!results->focus.empty()) window.control(results->focus).set_focus();
    // Above max_ordered occurrences the menus are not enabled here, but neither are they disabled:
    // they keep the state they had.
    if (results->menus_resultats) {
        window.menu("smn_ccc").set_enabled(true);
        window.menu("smn_st").set_enabled(true);
    }
    // Statistics come to the front when the macro-distribution is asked for and there is no
    // concordance to show, either because it is unchecked or because the occurrences exceed
    // max_concordance.
    if (results->montrer_statistiques) {
        window.control("ONGLET_CONC").hide();
        window.control("ONGLET_STAT").show();
    }
    // Called last, once the members and the tabs are settled.
    if (form_.query_views) form_.query_views();
}

}  // namespace vd
