#include "statistics/collections/item_commands.h"

#include <algorithm>
#include <limits>

#include "platform/dispatcher.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "statistics/collections/descriptor_lists.h"
#include "statistics/collections/item_panel.h"
#include "statistics/collections/item_selection.h"
#include "statistics/collections/lexicon_sums.h"
#include "statistics/collections/list_counts.h"
#include "statistics/collections/pos_statistics.h"
#include "statistics/collections/proper_nouns.h"
#include "statistics/collections/releve_panel.h"
#include "statistics/collections/releve_progress.h"
#include "statistics/collections/statistics_panels.h"
#include "statistics/collections/table_extraction.h"
#include "toolkit/closed_question.h"
#include "toolkit/count_texts.h"
#include "toolkit/list_choice.h"
#include "toolkit/result_folder.h"
#include "toolkit/shown_path.h"
#include "toolkit/formats/resource_paths.h"
#include "toolkit/stamped_names.h"
#include "toolkit/string_split.h"
#include "toolkit/time_texts.h"
#include "toolkit/typed_key.h"
#include "toolkit/typed_number.h"
#include "toolkit/user_text.h"

namespace vd {

namespace {

// What the box of a missing DCP folder adds: no command writes it, so it says what the user puts there.
std::string dcp_tail() {
    std::string tail(" n'existe pas. Recommencez.\r\n");
    tail += "Aucune commande n'écrit ce dossier : placez-y vous-même, pour chaque entrée de la liste, "_w;
    tail += "<entrée>.txt, un texte dont la ligne d'en-tête « <VRDN_ATTR ... > » porte le descripteur "_w;
    tail += "(voir docs/files.md).";
    return tail;
}

constexpr std::string_view text_filter = "Text files (*.TXT)|*.TXT";

// The digits of the number field as a count; a number past the largest count keeps every line.
std::uint64_t typed_count(std::string_view digits) {
    std::uint64_t n = 0;
    for (char c : digits) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (n > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::numeric_limits<std::uint64_t>::max();
        n = n * 10 + digit;
    }
    return n;
}

}  // namespace

ItemCommands::ItemCommands(Form3Members& form) : form_(form) {
    Window& window = form_.window;
    build_item_panel(window);
    form_.bind_menu("smn_sl", [this] { smn_sl_Click(); });
    form_.bind_menu("smn_lds", [this] { smn_lds_Click(); });
    form_.bind_menu("smn_adlex", [this] { smn_adlex_Click(); });
    form_.bind_menu("smn_admat", [this] { smn_admat_Click(); });
    form_.bind_menu("smn_extra", [this] { smn_extra_Click(); });
    form_.bind_menu("smn_fillex", [this] { smn_fillex_Click(); });
    form_.bind_menu("smn_rdesl", [this] { smn_rdesl_Click(); });
    form_.bind_menu("smn_stapos", [this] { smn_stapos_Click(); });
    form_.bind_menu("smn_sqc", [this] { smn_sqc_Click(); });
    form_.bind_menu("smn_trin", [this] { smn_trin_Click(); });
    window.on("PARAX_OPT", EventKind::click, [this](Event& e) { PARAX_OPT_Click(e.index); });
    window.on("PARAL_DIM", EventKind::change, [this](Event&) { PARAL_DIM_Change(); });
    window.on("PARLISTE_VAL", EventKind::click, [this](Event&) { PARLISTE_VAL_Click(); });
}

void ItemCommands::smn_sl_Click() {
    open_panel(form_, "BO1_O2");
    form_.window.control("PARAL_DIM").set_focus();
}

void ItemCommands::PARAX_OPT_Click(int index) {
    for (int i = 0; i <= 4; ++i)
        if (i != index) form_.window.control("PARAX_OPT", i).set_value(0);
}

void ItemCommands::PARAL_DIM_Change() {
    ControlRef field = form_.window.control("PARAL_DIM");
    const std::string& text = field.text();
    if (!text.ends_with("\r\n")) return;
    field.set_text(std::string_view(text).substr(0, text.size() - 2));
    VALIDER_SELECTION();
}

void ItemCommands::PARLISTE_VAL_Click() {
    if (!VALIDER_SELECTION()) return;
    // Nothing is printed on the home window's own surface; the statistics window shows the end in
    // its result box.
    show_result_lines(form_.window, {"TERMINÉ"_w});
}

bool ItemCommands::VALIDER_SELECTION() {
    Window& window = form_.window;
    Dialogs& dialogs = form_.services.dialogs;
    const std::string& typed = window.control("PARAL_DIM").text();
    if (typed_field_empty(typed)) stop_command(dialogs, "Vous devez renseigner le champ 'nombre d'items à retenir'"_w);
    // The number without the blanks typed around it, as a prompt reads it; it names the result too.
    const std::optional<std::string_view> digits = typed_digits(typed);
    if (!digits) stop_command(dialogs, "Le champ 'nombre d'items à retenir' ne doit contenir qu'un nombre"_w);
    const std::string nb_items_a_retenir(*digits);
    SelectionItems selection;
    selection.nb_items = typed_count(nb_items_a_retenir);
    auto chosen = [&](int i) { return window.control("PARAX_OPT", i).value() != 0; };
    selection.mode_selection = chosen(0)   ? ModeSelection::standard
                               : chosen(1) ? ModeSelection::user_list
                               : chosen(4) ? ModeSelection::categories
                                           : ModeSelection::no_list;
    if (selection.mode_selection == ModeSelection::categories) {
        const auto answer = dialogs.input_at(
            100, 100, "Indiquez les catégories à retenir (modèle : SF ou SF/SM/J/R/V...)."_w, "CATEGORIES", "SF/SM/V/J/R");
        if (!answer) return false;
        StringSplit pieces;
        DECOUPER_CHAINE(*answer, "/", pieces);
        for (std::string_view piece : pieces) selection.categories.emplace_back(piece);
    }
    selection.exclure_nombres = window.control("PARANB_OPT", 0).value() == 0;

    std::string exclus;
    if (selection.mode_selection == ModeSelection::standard) {
        exclus = form_.services.files.read_file(resource_file(form_.resource_path(), resource_paths::utilities, "outils_1.txt"));
    } else if (selection.mode_selection == ModeSelection::user_list) {
        const auto list = dialogs.open_file("fichier de 'mots-outils' (à éliminer)"_w, text_filter);
        if (!list) return false;
        exclus = read_user_text(form_.services.files, *list);
    }
    const auto lexicon = dialogs.open_file("lexique à traiter"_w, text_filter);
    if (!lexicon) return false;
    form_.nom_fichier = *lexicon;
    const FileSystem& files = form_.services.files;
    const std::string kept = SELECTIONNER_ITEMS(selection, exclus, files.read_file(*lexicon), *lexicon);
    // A selection of the same number from the same lexicon goes beside the earlier one.
    const std::string path = unused_path(files, selection_path(*lexicon, nb_items_a_retenir));
    files.write_file(path, kept);
    close_panel(form_, "BO1_O2");
    // The end is said in a box, with what was kept (fewer lines than asked when the lexicon holds fewer
    // eligible items) and where.
    long long retenus = 0;
    for (std::size_t at = kept.find("\r\n"); at != std::string::npos; at = kept.find("\r\n", at + 2)) ++retenus;
    std::string message("Terminé : "_w);
    append_count(message, retenus, "item retenu", "items retenus");
    if (static_cast<std::uint64_t>(retenus) < selection.nb_items) {
        message += " sur ";
        // As typed, less its leading zeros ("007" asks for 7).
        const std::size_t first = std::min(nb_items_a_retenir.find_first_not_of('0'), nb_items_a_retenir.size() - 1);
        message += std::string_view(nb_items_a_retenir).substr(first);
        message += " demandés"_w;
    }
    message += ".\r\n";
    message += written_file(files, path);
    dialogs.message(message);
    return true;
}

void ItemCommands::smn_lds_Click() {
    Services& services = form_.services;
    const auto descripteur = ask_key(services.dialogs, "Nom du descripteur ?");
    if (!descripteur) return;
    const auto list = services.dialogs.open_file("REPERTOIRE", text_filter);
    if (!list) return;
    form_.nom_fichier = *list;
    std::vector<std::string> tab_liste = read_user_lines(services.files, *list);
    if (const auto refusal = check_list_names(tab_liste); refusal && !tab_liste.empty()) {
        services.dialogs.message(list_refusal_shown(services.files, *refusal, *list));
        return;
    }
    const std::string dossier(folder_of(*list));
    const std::string texte_horodatage = HORODATAGE_COURT(services.clock);
    const std::string dossier_travail = dossier + "/DCP";
    // No command writes DCP: the box says what the user puts there.
    if (!services.files.folder_exists(dossier_travail))
        stop_command(services.dialogs,
                     "Le sous-dossier " + shown_path(services.files, dossier_travail) + dcp_tail());
    PanelProgress progress(form_.window);
    progress.show();
    // An attribute name: blanks typed around it are no part of it.
    const DescriptorList result =
        LISTER_DESCRIPTEUR(services.files, dossier_travail, tab_liste, trim_typed_blanks(*descripteur));
    const std::string dossier_resultats = dossier + "/LISTES_DESCRIPTEURS";
    const std::string stamp = unused_stamp(services.files, texte_horodatage, {{dossier_resultats + "/", ".txt"}});
    const std::string path = dossier_resultats + "/" + stamp + ".txt";
    {
        // The folder appears with its list: a full disk leaves neither.
        ResultFolder listes(services.files, dossier_resultats);
        listes.write(stamp + ".txt", result.texte);
        listes.commit();
    }
    show_result_lines(form_.window, {"Liste établie"_w, count_text(result.nb_occurrences, "cas rempli.", "cas remplis."),
                                     count_text(result.nb_vocables, "type de ce descripteur.", "types de ce descripteur."),
                                     count_text(result.nb_textes, "article au total.", "articles au total.")});
    services.dialogs.message(std::string("Liste établie"_w) + "\r\n" + written_file(services.files, path));
}

void ItemCommands::smn_adlex_Click() {
    if (!form_.choose_list()) return;
    CharsetTally read;
    const FileSystem& files = form_.services.files;
    const LexiconSum sum = sum_lexicons(files, form_.dossier_corpus + "/PARTIELS", form_.tab_liste, &read);
    // A second sum goes beside the first, which may be of another list.
    const std::string path = unused_path(files, form_.dossier_corpus + "/LEXIQUE_TOTAL.txt");
    files.write_file(path, sum.texte);
    form_.services.dialogs.message(std::string("Terminé : N="_w) + format_whole(sum.nb_occurrences) + " V=" +
                                   format_whole(sum.nb_vocables) + "\r\n" + written_file(files, path) +
                                   read.note(SourceCharset::windows_1252));
}

void ItemCommands::smn_admat_Click() {
    Dialogs& dialogs = form_.services.dialogs;
    dialogs.message("Attention, les matrices doivent avoir exactement la même forme, mêmes lignes et colonnes"_w);
    const auto answer = dialogs.input("Nombre de matrices à additionner ?"_w);
    if (!answer) return;
    const auto n = parse_whole(*answer);
    if (!n || *n < 1) throw Failure("nombre de matrices incorrect : " + *answer);
    std::vector<std::string> paths;
    for (long long i = 1; i <= *n; ++i) {
        const auto path = dialogs.open_file(std::string("Matrice n° "_w) + format_whole(i) + " ?", text_filter);
        if (!path) return;
        paths.push_back(*path);
    }
    const FileSystem& files = form_.services.files;
    const std::string total = add_matrices(files, paths);
    form_.nom_fichier = paths.back();
    // A second sum in the same folder goes beside the first rather than over it.
    const std::string path = unused_path(files, std::string(folder_of(paths.back())) + "/MATRICE_TOTALE.txt");
    files.write_file(path, total);
    dialogs.message(std::string("Terminé"_w) + "\r\n" + written_file(files, path));
}

void ItemCommands::smn_extra_Click() {
    Services& services = form_.services;
    const auto answer = services.dialogs.input("seuil inférieur ?"_w);
    if (!answer) return;
    const auto seuil = parse_whole(*answer);
    if (!seuil || *seuil < std::numeric_limits<std::int32_t>::min() || *seuil > std::numeric_limits<std::int32_t>::max())
        throw Failure("seuil incorrect : " + *answer);
    const auto path = services.dialogs.open_file("matrice brute à analyser"_w, text_filter);
    if (!path) return;
    form_.nom_fichier = *path;
    const std::string extraction = extract_table(services.files, *path, *seuil);
    const std::string dossier_travail = extraction_folder(*path);
    const std::string written = unused_path(services.files, dossier_travail + "/EXTRACTION.txt");
    {
        // The folder appears with the extraction: a full disk leaves neither.
        ResultFolder extraction_folder(services.files, dossier_travail);
        extraction_folder.write(name_of(written), extraction);
        extraction_folder.commit();
    }
    services.dialogs.message(std::string("Terminé"_w) + "\r\n" + written_file(services.files, written));
}

void ItemCommands::smn_fillex_Click() {
    Services& services = form_.services;
    const auto chaine = ask_key(services.dialogs, "Partie de chaîne à retrouver"_w);
    if (!chaine) return;
    static constexpr std::string_view positions[] = {"I", "D", "F"};
    const auto code = ask_closed(services.dialogs, {"Position : indifférente (I); début de mot (D); fin de mot (F) ?"_w, "", "I",
                                                    positions, "Votre choix de position n'est pas correct : répondez par I, D ou F. Recommencez"_w});
    if (!code) return;
    const auto position = position_code(*code);
    const auto lexicon = services.dialogs.open_file("lexique à traiter"_w, text_filter);
    if (!lexicon) return;
    form_.nom_fichier = *lexicon;
    const std::string path = filter_path(*lexicon, *chaine, *code);
    if (!name_fits(services.dialogs, name_of(path), stamp_number_room)) return;
    const std::string kept = filter_lexicon_lines(services.files.read_file(*lexicon), *chaine, *position);
    // An empty table would pass for a result: a filter that keeps no line writes nothing, and says so.
    if (kept.empty()) {
        services.dialogs.message(no_filtered_line_message(*chaine, *position));
        return;
    }
    // Strings that differ in case alone ("ch", "CH") filter differently but name one file: the later
    // result goes beside the earlier.
    const std::string written = unused_path(services.files, path);
    services.files.write_file(written, kept);
    services.dialogs.message(std::string("Terminé"_w) + "\r\n" + written_file(services.files, written));
}

void ItemCommands::smn_rdesl_Click() {
    Services& services = form_.services;
    const auto lexicon = services.dialogs.open_file("LEXIQUE", text_filter);
    if (!lexicon) return;
    const auto list = services.dialogs.open_file("LISTE", text_filter);
    if (!list) return;
    // The lexicon is the workbench's own, read as written; the list is the user's.
    const std::string lexique = services.files.read_file(*lexicon);
    CharsetTally read;
    const std::string counted = frequencies_on_list(lexique, *lexicon, read_user_text(services.files, *list, &read));
    const std::string path = unused_path(services.files, quant_path(*list));
    services.files.write_file(path, counted);
    services.dialogs.message(std::string("Terminé"_w) + "\r\n" + written_file(services.files, path) +
                             read.note(SourceCharset::windows_1252));
}

void ItemCommands::smn_sqc_Click() {
    // The entry has no computation behind it; a click that did nothing would read as a failure.
    form_.services.dialogs.message("« Structure quant corpus » n'effectue aucun calcul : rien n'a été écrit."_w);
}

void ItemCommands::smn_stapos_Click() {
    Services& services = form_.services;
    const auto answer_critere = services.dialogs.input("Critère de partition ?"_w, "", "AUCUN");
    if (!answer_critere) return;
    // The criterion is an attribute name: blanks typed around it are no part of it, and none left
    // would match every attribute.
    const std::string_view critere = trim_typed_blanks(*answer_critere);
    if (critere.empty()) {
        services.dialogs.message(message_cle_vide);
        return;
    }
    PosStatistics options{std::string(critere), 0};
    if (critere == "DATE") {
        const auto answer = services.dialogs.input("Nombre de caractères à gauche de la date ?"_w);
        if (!answer) return;
        const auto width = parse_whole(*answer);
        if (!width || *width < 0) throw Failure(std::string("nombre de caractères incorrect : "_w) + *answer);
        options.largeur = static_cast<std::size_t>(*width);
    }
    if (!form_.choose_list()) return;
    PanelProgress progress(form_.window);
    const std::string flextra =
        statistics_by_pos(services.files, form_.dossier_corpus, form_.tab_liste, options, progress);
    // A run by another criterion goes beside the earlier one.
    const std::string path = unused_path(services.files, form_.dossier_corpus + "/FLEXTRA.txt");
    services.files.write_file(path, flextra);
    services.dialogs.message(std::string("Terminé"_w) + "\r\n" + written_file(services.files, path));
}

void ItemCommands::smn_trin_Click() {
    Services& services = form_.services;
    if (!form_.choose_list()) return;
    const auto lexicon = services.dialogs.open_file("Lexique ?", text_filter);
    if (!lexicon) return;
    const std::string texte_sortie = services.files.read_file(*lexicon);
    const std::string noms_propres = select_proper_nouns(texte_sortie, *lexicon);
    // An empty list is no result: the list of an earlier run stays, and the user learns why.
    if (noms_propres.empty()) {
        services.dialogs.message(message_sans_noms_propres);
        return;
    }
    const std::string path = unused_path(services.files, form_.dossier_corpus + "/LEXIQUES/NOMS_PROPRES.txt");
    services.files.write_file(path, noms_propres);
    services.dialogs.message(std::string("Terminé"_w) + "\r\n" + written_file(services.files, path));
}

}  // namespace vd
