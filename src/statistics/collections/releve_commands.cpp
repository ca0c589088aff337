/*
 * Runs the relevés that share the panel BO1_O1, from the menu entry to the end message. Their menu
 * entries only record a mode and show the panel; a click on CO1_O1_L1 then copies the panel's
 * options into the members and starts the command of that mode. Each run_ method has the user
 * choose a list, hands it with the level to a RELEVE_ function that reports through a
 * PanelProgress, and shows either the refusal or the results. The level and the post-clitics
 * outlive the run, because SequenceCommands reads them later. smn_tpd_Click works without the
 * panel.
 */
#include "statistics/collections/releve_commands.h"

#include <limits>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "statistics/collections/large_lexicon.h"
#include "statistics/collections/lexicon_releve.h"
#include "statistics/collections/multiple_lexicons.h"
#include "statistics/collections/partition_lengths.h"
#include "statistics/collections/releve_panel.h"
#include "statistics/collections/releve_progress.h"
#include "statistics/collections/sequence_expressions.h"
#include "statistics/collections/statistics_panels.h"
#include "toolkit/closed_question.h"
#include "toolkit/count_texts.h"
#include "toolkit/list_choice.h"
#include "toolkit/shown_path.h"
#include "toolkit/time_texts.h"

namespace vd {

namespace {

// Named here rather than inside the expressions that use them: Debian's clang 14 crashes on those.
constexpr auto lexicon_made = "Lexique établi en"_w;
constexpr auto set_aside = "Mis à part (lemmes ambigus, dans aucun fichier DEFI) : "_w;

}  // namespace

namespace {

// An empty text counts as digits only, so a field being cleared brings up no message.
bool only_digits(std::string_view text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

// The panel is built first because the handlers below name controls that it adds. The lambdas hold
// `this`, so the object must stay alive at its address as long as the window or the menu can call
// them.
ReleveCommands::ReleveCommands(Form3Members& form) : form_(form) {
    Window& window = form_.window;
    build_releve_panel(window);
    form_.bind_menu("smn_lx", [this] { smn_lx_Click(); });
    form_.bind_menu("smn_tgl", [this] { smn_tgl_Click(); });
    form_.bind_menu("smn_lexm", [this] { smn_lexm_Click(); });
    form_.bind_menu("smn_mac", [this] { smn_mac_Click(); });
    form_.bind_menu("smn_mic", [this] { smn_mic_Click(); });
    form_.bind_menu("smn_tpd", [this] { smn_tpd_Click(); });
    window.on("DO1_O1_O1_X3", EventKind::click, [this](Event& e) { DO1_O1_O1_X3_Click(e.index); });
    window.on("DO1_O1_O4_T1", EventKind::change, [this](Event&) { DO1_O1_O4_T1_Change(); });
    window.on("CO1_O1_L1", EventKind::click, [this](Event&) { CO1_O1_L1_Click(); });
}

// Sets the level frame's height and the fourth option's visibility on every call, both ways, so
// that opening another relevé undoes what "mac" shortened and hid. The mode recorded here is what
// CO1_O1_L1_Click later branches on.
void ReleveCommands::show_panel(double height, std::string_view mode) {
    Window& window = form_.window;
    const bool macro = mode == "mac";
    window.control("CO1_O1_O1").set_height(macro ? hauteur_niveaux_macro : hauteur_niveaux);
    window.control("DO1_O1_O1_X1", 3).set_visible(!macro);
    window.control("BO1_O1").set_height(height);
    open_panel(form_, "BO1_O1");
    mode_releve_ = mode;
}

void ReleveCommands::smn_lx_Click() { show_panel(hauteur_lexique, "lex"); }
void ReleveCommands::smn_tgl_Click() { show_panel(hauteur_grand_lexique, "tg_lex"); }
void ReleveCommands::smn_lexm_Click() { show_panel(hauteur_lexique, "lexmu"); }
void ReleveCommands::smn_mac_Click() { show_panel(hauteur_macro, "mac"); }
void ReleveCommands::smn_mic_Click() { show_panel(hauteur_complete, "mic"); }

// Either option uncovers the whole panel, since a relevé may have opened it at a height that hides
// the span field. Index 0 is "oui", the only answer that needs a length.
void ReleveCommands::DO1_O1_O1_X3_Click(int index) {
    form_.window.control("BO1_O1").set_height(hauteur_complete);
    if (index == 0) form_.window.control("DO1_O1_O4_T1").set_focus();
}

void ReleveCommands::DO1_O1_O4_T1_Change() {
    ControlRef field = form_.window.control("DO1_O1_O4_T1");
    // Blanks typed around the number are no part of it, as in the prompts.
    if (only_digits(trim_typed_blanks(field.text()))) return;
    form_.services.dialogs.message("Vous ne pouvez entrer que des valeurs numériques"_w);
    // If this raises the change event again, the empty text passes only_digits and the handler
    // stops there.
    field.set_text("");
}

// Copies the options into the members, runs the relevé of the recorded mode, then hides the panel.
// A blank span field returns early and a Failure passes straight through, so in both cases the
// panel stays up.
void ReleveCommands::CO1_O1_L1_Click() {
    Window& window = form_.window;
    // Proper nouns is the level when none of the first three options is set, which is why the loop
    // stops at index 2 and never asks the fourth.
    niveau_releve_ = NiveauReleve::proper_nouns;
    for (int i = 0; i <= 2; ++i)
        if (window.control("DO1_O1_O1_X1", i).value() != 0) {
            // The cast needs the first three values of NiveauReleve to keep the order of the
            // options DO1_O1_O1_X1: option 2, "lemmas" in the enumeration, is "lemmes" on the
            // panel.
            niveau_releve_ = static_cast<NiveauReleve>(i);
            break;
        }
    // Only these three modes read the sentence and span options; "lexmu" and "mac" leave the
    // values of an earlier validation in the members.
    if (mode_releve_ == "lex" || mode_releve_ == "tg_lex" || mode_releve_ == "mic") {
        limite_phrase_ = window.control("DO1_O1_O1_X2", 0).value() != 0 ? 1 : 0;
        limite_empan_ = window.control("DO1_O1_O1_X3", 0).value() != 0 ? 1 : 0;
        if (limite_empan_ == 1) {
            ControlRef field = window.control("DO1_O1_O4_T1");
            if (trim_typed_blanks(field.text()).empty()) {
                // The panel stays up for another try, the span field ready for typing.
                form_.services.dialogs.message("Vous devez renseigner le champ de longueur de l'empan");
                field.set_focus();
                return;
            }
            const auto value = parse_whole(field.text());
            // The value must fit the 32 bits of empan_: 2147483647 passes and 2147483648 is
            // refused. Only the upper bound is tested, as the field's change handler turns away a
            // minus sign.
            if (!value || *value > std::numeric_limits<std::int32_t>::max())
                throw Failure("longueur d'empan hors limites : " + field.text());
            empan_ = static_cast<std::int32_t>(*value);
        } else {
            // Without a span limit, empan_ still gets a definite value, so no length from an
            // earlier validation lingers.
            empan_ = 10000;
        }
        if (mode_releve_ == "lex") run_lexicon();
        else if (mode_releve_ == "tg_lex") run_large_lexicon();
        else MICRO_DISTRIBUTION();
    } else if (mode_releve_ == "lexmu") {
        run_multiple_lexicons();
    } else if (mode_releve_ == "mac") {
        MACRO_DISTRIBUTION();
    }
    // Reached as well when a command returned early, for instance because no list was chosen: the
    // user then reopens the panel from the menu.
    close_panel(form_, "BO1_O1");
}

// Asks about the post-clitics, then for the list, and shows the counts that suit the level. Each
// question left unanswered ends the command before any relevé starts.
void ReleveCommands::run_lexicon() {
    Services& services = form_.services;
    const auto answer =
        ask_closed(services.dialogs, {"Regrouper les post-clitiques avec les autres occurrences (O/N) ?", "", "O", answers_o_n});
    if (!answer) return;
    std::optional<PostClitics> postclitiques;
    if (*answer == "O") postclitiques = PostClitics::load(services.files, form_.resource_path());
    // Stored before the list is chosen, so lexicon_postclitics() follows the answer even if the
    // command stops further on; "N" empties it. smn_sqq_Click passes it to write_group_lexicons.
    lexicon_postclitics_ = postclitiques;
    if (!form_.choose_list()) return;
    // Only the lemma level asks about a stale index; the other levels skip the call through the
    // short circuit.
    if (niveau_releve_ == NiveauReleve::lemmas &&
        !stale_lemma_index_accepted(services.files, services.dialogs, form_.dossier_corpus, form_.tab_liste))
        return;
    const std::string stamp = HORODATAGE_COURT(services.clock);
    // The clock starts after the last question, so the duration leaves out the time the user took
    // to answer. A monotonic clock is not disturbed when the system time is changed.
    const auto heure_debut = services.clock.monotonic();
    PanelProgress progress(form_.window);
    const ReleveLexiqueResult result =
        RELEVE_LEXIQUE(services.files,
                       {form_.dossier_corpus, form_.tab_liste, niveau_releve_,
                        postclitiques ? &*postclitiques : nullptr, stamp},
                       progress);
    if (result.outcome != ReleveOutcome::written) {
        services.dialogs.message(releve_refusal(result));
        return;
    }
    const std::string n = "N = " + count_text(result.nb_occurrences, "occurrence.", "occurrences.");
    const std::string v = "V = " + (niveau_releve_ == NiveauReleve::lemmas
                                        ? count_text(result.nb_vocables, "lemme non ambigu.", "lemmes non ambigus.")
                                        : count_text(result.nb_vocables, "forme.", "formes."));
    const std::string v2 = "V2 = " + count_text(result.nb_ambigus, "lemme ambigu.", "lemmes ambigus.");
    const std::string texte_duree = DUREE_ECOULEE(services.clock, heure_debut);
    const std::string affichee = DUREE_ECOULEE_AFFICHEE(texte_duree);
    // Lower-case forms show N, V and the time; lemmas add V2 for the ambiguous ones; the other
    // levels show N and the time alone. The list holds views, so the strings must be named
    // variables that outlive the call.
    if (niveau_releve_ == NiveauReleve::lower_forms) show_result_lines(form_.window, {n, v, affichee});
    else if (niveau_releve_ == NiveauReleve::lemmas) show_result_lines(form_.window, {n, v, v2, affichee});
    else show_result_lines(form_.window, {n, affichee});
    std::vector<std::string> names;
    for (const std::string& path : result.fichiers) names.emplace_back(name_of(path));
    services.dialogs.message(std::string("Lexique établi en"_w) + "\r\n" + texte_duree + "\r\n" +
                             written_in_folder(services.files, result.dossier, names));
}

// Unlike run_lexicon, it always loads the post-clitics, without a question, and leaves
// lexicon_postclitics_ as it was.
void ReleveCommands::run_large_lexicon() {
    Services& services = form_.services;
    const PostClitics postclitiques = PostClitics::load(services.files, form_.resource_path());
    if (!form_.choose_list()) return;
    if (niveau_releve_ == NiveauReleve::lemmas &&
        !stale_lemma_index_accepted(services.files, services.dialogs, form_.dossier_corpus, form_.tab_liste))
        return;
    const std::string stamp = HORODATAGE_COURT(services.clock);
    const auto heure_debut = services.clock.monotonic();
    PanelProgress progress(form_.window);
    const ReleveResult result = RELEVE_GRAND_LEXIQUE(
        services.files, {form_.dossier_corpus, form_.tab_liste, niveau_releve_, postclitiques, stamp}, progress);
    // A refusal comes back as an outcome, not as an exception, and leaves the lines of the result
    // box untouched.
    if (result.outcome != ReleveOutcome::written) {
        services.dialogs.message(releve_refusal(result));
        return;
    }
    const std::string texte_duree = show_duration(form_.window, services.clock, heure_debut);
    std::string message(lexicon_made);
    message += "\r\n" + texte_duree + "\r\n";
    // "Lexique" counts the ambiguous lemmas in its N; here they are in no file, and the user is told
    // why the two N differ.
    if (niveau_releve_ == NiveauReleve::lemmas)
        message += std::string(set_aside) +
                   count_text(result.lemmes_ambigus, "lemme", "lemmes") + ", " +
                   count_text(result.occurrences_ambigues, "occurrence.", "occurrences.") + "\r\n";
    services.dialogs.message(message + written_in_folder(services.files, result.dossier));
}

// The level is the only panel choice this relevé takes.
void ReleveCommands::run_multiple_lexicons() {
    Services& services = form_.services;
    if (!form_.choose_list()) return;
    PanelProgress progress(form_.window);
    const auto heure_debut = services.clock.monotonic();
    const ReleveResult result =
        RELEVE_LEXIQUES_MULTIPLES(services.files, form_.dossier_corpus, form_.tab_liste, niveau_releve_, progress);
    if (result.outcome != ReleveOutcome::written) {
        services.dialogs.message(releve_refusal(result));
        return;
    }
    const std::string texte_duree = show_duration(form_.window, services.clock, heure_debut);
    services.dialogs.message(std::string("Lexique établi en"_w) + "\r\n" + texte_duree + "\r\n" +
                             written_in_folder(services.files, result.dossier));
}

// Runs straight from the menu: neither the recorded mode nor the panel's choices are read or
// changed.
void ReleveCommands::smn_tpd_Click() {
    if (!form_.choose_list()) return;
    // A name that gives no year is said with the name the command needs, before anything is read.
    if (const auto refusal = entries_without_year_refusal(form_.tab_liste)) {
        form_.services.dialogs.message(*refusal);
        return;
    }
    const PartitionLengths lengths = measure_partition_lengths(form_.services.files, form_.dossier_corpus, form_.tab_liste);
    form_.services.dialogs.message(partition_lengths_message(form_.services.files, lengths));
}

}  // namespace vd
