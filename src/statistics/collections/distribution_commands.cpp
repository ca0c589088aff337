// The distributions of the relevé panel: "Macro-distribution" and "Micro-distribution", started by
// "VALIDATION", with their questions, item files and result folders.

#include "statistics/collections/releve_commands.h"

#include "platform/dispatcher.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/repeated_items.h"
#include "statistics/collections/macro_distribution.h"
#include "statistics/collections/micro_distribution.h"
#include "statistics/collections/releve_panel.h"
#include "toolkit/case_rules.h"
#include "toolkit/closed_question.h"
#include "toolkit/date_cut.h"
#include "toolkit/list_choice.h"
#include "toolkit/result_folder.h"
#include "toolkit/shown_path.h"
#include "toolkit/stamped_names.h"
#include "toolkit/formats/tab_pair.h"
#include "toolkit/time_texts.h"
#include "toolkit/typed_key.h"

namespace vd {

namespace {

constexpr std::string_view text_filter = "Text files (*.TXT)|*.TXT";

// An answer the command reads as a number; an answer that is none stops the command.
double number_answer(const std::string& answer) {
    const auto value = parse_number(answer);
    if (!value) throw Failure(std::string("valeur non numérique : "_w) + answer);
    return *value;
}
long long whole_answer(const std::string& answer) {
    const auto value = parse_whole(answer);
    if (!value) throw Failure("nombre entier attendu : " + answer);
    return *value;
}
// The exclusion's answer: a number, or the word "ZERO" that its question proposes for none.
long long exclusion_answer(const std::string& answer) {
    std::string word(trim_typed_blanks(answer));
    MINUSCULISER(word);
    return word == "zero" ? 0 : whole_answer(answer);
}

std::string missing_corpus_folder(const FileSystem& files, std::string_view dossier_corpus) {
    return "Le sous-dossier " + shown_path(files, std::string(dossier_corpus) + "/SORVEN_TT") + " n'existe pas. Recommencez.";
}

}  // namespace

std::vector<std::string> ReleveCommands::read_items(const std::string& path, CharsetTally& read) {
    std::vector<std::string> items = read_user_lines(form_.services.files, path, &read);
    // An item is its word: blanks typed around it (a no-break space after "Žalec") would make it a word
    // no text holds.
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i] = trim_typed_blanks(checked_tab_pair(items[i], path, static_cast<long>(i + 1)).cle);
    return items;
}

void ReleveCommands::show_end(std::chrono::steady_clock::time_point heure_debut, bool releve_termine,
                              std::string_view dossier, const CharsetTally& read, std::string_view remarque) {
    Services& services = form_.services;
    const std::string texte_duree = DUREE_ECOULEE(services.clock, heure_debut);
    const std::string affichee = DUREE_ECOULEE_AFFICHEE(texte_duree);
    if (releve_termine) show_result_lines(form_.window, {"Relevé terminé en"_w, affichee});
    else show_result_lines(form_.window, {affichee});
    // Built by appends: Debian's clang 14 crashes on this initialiser written as one sum of strings.
    std::string message("Terminé en "_w);
    message.append(texte_duree).append("\r\n");
    if (!remarque.empty()) message.append(remarque).append("\r\n");
    services.dialogs.message(message + written_in_folder(services.files, dossier) + read.note(SourceCharset::windows_1252));
}

void ReleveCommands::MACRO_DISTRIBUTION() {
    Services& services = form_.services;
    Dialogs& dialogs = services.dialogs;
    const std::string stamp = HORODATAGE_COURT(services.clock);
    const auto c = dialogs.input("Valeur d'écart-réduit pour écretage ?"_w, "", "2");
    if (!c) return;
    const double seuil_ecretage = number_answer(*c);
    const auto s = dialogs.input("Valeur seuil pour prise en compte spécificité"_w, "", "3");
    if (!s) return;
    const auto seuil_specificite = static_cast<float>(number_answer(*s));
    const auto row_file = dialogs.open_file("items en lignes", text_filter);
    if (!row_file) return;
    // Read as soon as it is chosen: a file that cannot be read (saved in UTF-16, a line without TAB) is
    // refused before the questions that follow.
    CharsetTally read;
    const DistinctItems rows = distinct_items(read_items(*row_file, read), macro_item_key);
    if (!form_.choose_list()) return;
    const std::string& corpus = form_.dossier_corpus;
    if (!services.files.folder_exists(corpus + "/SORVEN_TT")) stop_command(dialogs, missing_corpus_folder(services.files, corpus));
    const auto typed_cle = ask_key(dialogs, "Clé de variable colonnes ?"_w, "CLE ?");
    if (!typed_cle) return;
    // An attribute name: blanks typed around it are no part of it.
    const std::optional<std::string> cle(std::string(trim_typed_blanks(*typed_cle)));
    std::optional<DateCut> date;
    if (is_date_name(*cle)) {
        // The corpus's first date, for the user to count its characters on, as the home window shows its own.
        const std::string exemple_date = first_key_value(services.files, corpus, form_.tab_liste, *cle);
        const auto range = dialogs.input(date_cut_question(exemple_date), "", "1-4");
        if (!range) return;
        const DateCutAnswer checked = read_date_cut(*range, DateCutForm::statistics);
        if (!checked.cut) stop_command(dialogs, checked.refusal);
        date = checked.cut;
    }
    const auto heure_debut = services.clock.monotonic();
    const std::vector<std::string>& items_lignes = rows.items;
    const MacroInput input{corpus, form_.tab_liste, items_lignes, *cle, date, seuil_ecretage, seuil_specificite};
    const MacroCounts counts = count_macro_distribution(services.files, input);
    if (const auto refusal = macro_refusal(counts, *cle)) {
        dialogs.message(*refusal);
        return;
    }
    // The result folder appears with its results, all of them or none; a run of the same minute takes
    // its own.
    const std::string macro = corpus + "/AFC_MACRO/";
    ResultFolder dossier(services.files, unused_stamped_path(services.files, macro, stamp, ""));
    write_macro_distribution(dossier, input, counts);
    dossier.commit();
    show_end(heure_debut, false, dossier.path(), read, repeated_items_message(rows.repris));
}

void ReleveCommands::MICRO_DISTRIBUTION() {
    Services& services = form_.services;
    Dialogs& dialogs = services.dialogs;
    const std::string stamp = HORODATAGE_COURT(services.clock);
    const auto seuil = dialogs.input("Seuil pour les forts écarts-réduits (de 15 à 50) ?"_w, "", "15");
    if (!seuil) return;
    const long long seuil_forts = whole_answer(*seuil);
    const auto selection = ask_closed(
        dialogs, {"Souhaitez-vous sélectionner selon une métadonnée à l'intérieur de votre corpus -O/N- ?"_w, "", "N", answers_o_n});
    if (!selection) return;
    std::string critere;
    if (*selection == "O") {
        const auto answer = ask_key(dialogs, "Entrez le libellé du critère de sélection (type LOC=X)."_w);
        if (!answer) return;
        critere = trim_typed_blanks(*answer);
    }
    if (!form_.choose_list()) return;
    const std::string& corpus = form_.dossier_corpus;
    if (!services.files.folder_exists(corpus + "/SORVEN_TT")) stop_command(dialogs, missing_corpus_folder(services.files, corpus));
    const auto exclus = dialogs.input(
        "Exclure les cooccurrents les plus proches ? Si oui, entrez le nombre. Si non, entrez ZERO", "EXCLUSION ?", "0");
    if (!exclus) return;
    const long long nb_exclus = exclusion_answer(*exclus);
    const auto c = dialogs.input("Fixez un seuil d'écart-réduit pour l'ecrétage (un nombre entier de 2 à 5)."_w, "", "2");
    if (!c) return;
    const double seuil_ecretage = number_answer(*c);
    // Each item file is read as soon as it is chosen: one that cannot be read is refused before the
    // questions that follow.
    CharsetTally read;
    const auto key_of = [this](std::string_view item) { return micro_item_key(item, niveau_releve_); };
    const auto pivot_file = dialogs.open_file("items en lignes", text_filter);
    if (!pivot_file) return;
    const DistinctItems pivots = distinct_items(read_items(*pivot_file, read), key_of);
    const auto column_file = dialogs.open_file("items en colonnes", text_filter);
    if (!column_file) return;
    const DistinctItems columns = distinct_items(read_items(*column_file, read), key_of);
    const auto typed = dialogs.input("Nommez votre matrice - sinon elle sera nommée automatiquement"_w);
    if (!typed) return;

    const std::vector<std::string>& items_lignes = pivots.items;
    const std::vector<std::string>& items_colonnes = columns.items;
    std::vector<std::string> repris = pivots.repris;
    repris.insert(repris.end(), columns.repris.begin(), columns.repris.end());
    // A name of blanks is no name: the matrix is named automatically then.
    const std::string_view typed_name = trim_typed_blanks(*typed);
    const std::string nom_matrice =
        typed_name.empty() ? micro_matrix_name(limite_phrase_ == 1, limite_empan_ == 1, empan_, items_lignes.size(), stamp)
                           : as_file_name(typed_name);
    if (nom_matrice == "." || nom_matrice == "..") throw Failure(std::string("nom de matrice refusé"_w), *typed);
    // Said before the counts rather than by a folder that cannot be made after them.
    if (!name_fits(dialogs, nom_matrice, stamp_number_room)) return;

    const auto heure_debut = services.clock.monotonic();
    ControlRef progress_box = form_.window.control("BO1_P1");
    progress_box.show();
    form_.window.refresh();
    const MicroInput input{corpus,         form_.tab_liste, items_lignes, items_colonnes, niveau_releve_,
                           limite_phrase_ == 1, empan_,      nb_exclus,    critere,        seuil_ecretage,
                           seuil_forts};
    MicroCounts counts = count_micro_distribution(services.files, input);
    progress_box.hide();
    if (const auto refusal = micro_refusal(counts, critere)) {
        dialogs.message(*refusal);
        return;
    }
    // The result folder appears with its results, all of them or none. A name already taken, by a run of
    // the same minute or by a typed name given before, gets "_2", "_3" ...: the earlier results stay.
    const std::string micro = corpus + "/AFC_MICRO/";
    ResultFolder dossier(services.files, unused_stamped_path(services.files, micro, nom_matrice, ""));
    write_micro_distribution(dossier, input, counts);
    dossier.commit();
    show_end(heure_debut, true, dossier.path(), read, repeated_items_message(repris));
}

}  // namespace vd
