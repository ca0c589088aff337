#include "exploration/index/index_commands.h"

#include <array>
#include <optional>
#include <vector>

#include "exploration/index/corpus_loading.h"
#include "exploration/index/index_builder.h"
#include "exploration/index/index_dictionaries.h"
#include "exploration/index/index_files.h"
#include "exploration/index/index_mark.h"
#include "exploration/index/metadata_header.h"
#include "toolkit/closed_question.h"
#include "toolkit/per_text_freshness.h"
#include "exploration/index/query_engine.h"
#include "platform/controls/design_table.h"
#include "platform/dispatcher.h"
#include "platform/services.h"
#include "platform/failure.h"
#include "platform/text.h"
#include "toolkit/list_run.h"
#include "toolkit/shown_path.h"
#include "toolkit/list_choice.h"
#include "toolkit/ordered_pool.h"
#include "toolkit/progress_bar.h"
#include "toolkit/time_texts.h"

namespace vd {

namespace {

using enum ControlKind;

// Rows 1 to 9 of the metadata panel take option buttons 1 to 9 and tick boxes 1 to 9; button 10 is
// "aucun critère"; a tenth name takes tick box 10 and button 11, one row below the ninth.
constexpr int max_rows = 10;
constexpr int none_option = 10;
constexpr int row_option(int row) { return row < max_rows ? row : 11; }
constexpr double row_top(int row) { return 2280 + 240.0 * row; }

constexpr auto metadata_panel = [] {
    std::array<DesignRow, 2 + 2 * max_rows + 3> rows{};
    std::size_t n = 0;
    rows[n++] = {label, "PART_CRIT_LB", 1, "NIVEAU_DIA", 240, 300, 8400, 1500, "", true};
    for (int row = 0; row < max_rows; ++row)
        rows[n++] = {option_button, "PART_CRIT_OPT", row, "NIVEAU_DIA", 600, row_top(row), 2775, 255, "", false};
    rows[n++] = {option_button, "PART_CRIT_OPT", none_option, "NIVEAU_DIA", 600, 2040, 2775, 255, "aucun critère"_w, false};
    rows[n++] = {option_button, "PART_CRIT_OPT", row_option(max_rows), "NIVEAU_DIA", 600, row_top(max_rows), 2775, 255, "", false};
    for (int row = 0; row <= max_rows; ++row)
        rows[n++] = {check_box, "PART_CRIT_CK2", row, "NIVEAU_DIA", 240, row_top(row), 375, 255, "", false};
    rows[n++] = {label, "NIVEAU_VAL_NEW", -1, "NIVEAU_DIA", 4200, 2040, 1500, 300, "VALIDATION", true};
    return rows;
}();

// The progress of "Indexer": a bar that grows with the corpus files done and the file in hand.
constexpr DesignRow progress_design[] = {
    {label, "TACHE_LAB", -1, "", 500, 600, 6800, 300, "", false},
    {picture_box, "BARRE_TEMPS", -1, "", 500, 1000, 6800, 300, "", false},
};

}  // namespace

IndexCommands::IndexCommands(Form1Members& form)
    : form_(form), removal_(form.services.files, form.services.own_program) {
    build_design(form_.window, metadata_panel);
    build_design(form_.window, progress_design);
    // A label that acts as the panel's button: framed and centred so that it reads as one.
    ControlRef validation = form_.window.control("NIVEAU_VAL_NEW");
    validation.set_border_style(1);
    validation.set_alignment(2);
    form_.bind_menu("smn_idx", [this] { smn_idx_Click(); });
    form_.bind_menu("smn_op", [this] { smn_op_Click(); });
    form_.window.on("NIVEAU_VAL_NEW", EventKind::click, [this](Event&) { NIVEAU_VAL_NEW_Click(); });
    form_.corpus_notice = [this] { return corpus_notice(); };
}

std::string IndexCommands::corpus_notice() const {
    const std::shared_ptr<CorpusWatch>& watch = corpus_.corpus_watch;
    if (!watch) return {};
    watch->check(form_.services.files);
    return watch->notice();
}

void IndexCommands::smn_idx_Click() {
    const Services& services = form_.services;
    const auto casse =
        ask_closed(services.dialogs, {"Discriminer les majuscules (O/N) ? Exemple API, Phnong, etc ?", {}, "N", answers_o_n});
    if (!casse) return;
    const bool sans_casse = *casse == "N";

    std::optional<ChosenList> list = CHARGER_LISTE(services.dialogs, services.files);
    if (!list) return;

    const std::string dossier_index = index_folder_of(list->chemin_fichier);
    settle_before_opening(services.files, dossier_index, removal_);
    // An index folder that is a link is refused here, before the question (see build_exploration_index).
    if (services.files.own_folder_exists(dossier_index)) {
        const auto answer = ask_closed(
            services.dialogs,
            {"Il existe déjà un dossier d'indexation au nom de ce corpus. Si vous souhaitez créer un nouvel index, "_w
             "l'existant sera détruit."_w
             " Les résultats sauvegardés (concordances, distributions, marques de la carte) seront conservés "_w
             "dans le nouvel index. Continuer (O/N) ?"_w,
             "INDEXATION EXISTANTE !", "N", answers_o_n});
        // "N" keeps the index as it is: the command stops, and the window keeps the list of the corpus
        // it has open.
        if (!answer || *answer != "O") return;
    }
    form_.chemin_fichier = std::move(list->chemin_fichier);
    form_.dossier_liste = std::move(list->dossier_liste);
    form_.tab_liste = std::move(list->tab_liste);
    // The tagging passes rewrite the tagged texts, not their per-text index files: built from index
    // files older than their texts, the index would hold the texts' tokens without their tagging.
    // Answered "O", the index is made all the same, and names itself older than its corpus (its mark calls
    // those texts stale) until "Réindexer" and "Indexer" are run.
    if (!stale_index_accepted(services.files, services.dialogs, form_.dossier_liste, form_.tab_liste,
                              {std::begin(tagging_folders), std::end(tagging_folders)},
                              "l'index ne correspondrait pas à l'étiquetage"_w))
        return;
    // The work is timed from the last answer.
    const auto heure_debut = services.clock.monotonic();

    Window& window = form_.window;
    ControlRef bar = window.control("BARRE_TEMPS");
    ControlRef task = window.control("TACHE_LAB");
    bar.clear();
    bar.show();
    task.show();
    const auto progress = [&](std::size_t indice, std::size_t total) {
        draw_progress_bar(bar, static_cast<std::int64_t>(indice), static_cast<std::int64_t>(total));
        task.set_caption("Indexation. Fichier " + std::to_string(indice) + " de " + std::to_string(total));
        window.refresh();
    };
    std::vector<std::string> left_out;
    try {
        left_out = build_exploration_index(services.files, {form_.dossier_liste, form_.tab_liste}, dossier_index,
                                           sans_casse, removal_, progress, computing_threads(services.settings));
    } catch (...) {
        bar.hide();
        task.hide();
        throw;
    }
    bar.hide();
    task.hide();
    // The last box names the index folder written, as every command's does.
    const std::string written = "\r\n" + written_in_folder(services.files, dossier_index);
    std::string done("Indexation terminée en "_w);
    done += DUREE_ECOULEE(services.clock, heure_debut);
    if (left_out.empty()) done += written;
    services.dialogs.message(done);
    // The names past the tenth have no file in the index: said, rather than lost without a word.
    if (!left_out.empty()) services.dialogs.message(left_out_names_message(left_out) + written);
    throw ApplicationEnd{};
}

void IndexCommands::smn_op_Click() {
    const Services& services = form_.services;
    const auto chosen = services.dialogs.open_file("Ouvrir le répertoire"_w, "Text files (*.TXT)|*.TXT");
    if (!chosen) return;
    form_.chemin_fichier = *chosen;
    dossier_index = index_folder_of(*chosen);
    // A run of "Indexer" stopped between moving the saves and the swap left the index in place without
    // its SAUVEGARDES folder: handed back here, the index opens.
    settle_before_opening(services.files, dossier_index, removal_);
    // "Réindexer" writes the per-text files, not this index: the box names the folder missing and the
    // command that makes the index, so that the cure it sends the user to is the right one.
    std::string missing;
    if (!services.files.folder_exists(dossier_index)) missing = dossier_index;
    for (const std::string_view folder : index_files::required_folders())
        if (missing.empty() && !services.files.folder_exists(path_in(dossier_index, folder)))
            missing = path_in(dossier_index, folder);
    if (!missing.empty()) {
        std::string message("Un dossier d'indexation manque dans 'SORVEN_TT'. Réindexez et recommencez."_w);
        message += "\r\nDossier absent : ";
        message += shown_path(services.files, missing);
        message += ". L'index se fait par « Indexer » (menu « Corpus »), puis « Ouvrir »."_w;
        stop_command(services.dialogs, message);
    }
    // An index of another version is named, with what mends it, before anything of it is shown.
    const IndexMark mark = index_mark_of(services.files, dossier_index);
    const std::string refusal = index_version_refusal(services.files, dossier_index, mark);
    if (!refusal.empty()) stop_command(services.dialogs, refusal);
    // An index whose corpus has changed opens, and says so: its answers are those of the corpus it was made
    // from. The watch goes on with the corpus loaded, and looks again before each answer.
    watch_ = corpus_watch_of(form_.chemin_fichier, dossier_index, mark);
    if (watch_->check(services.files)) services.dialogs.message(watch_->notice());

    Window& window = form_.window;
    window.menu("smn_op").set_enabled(false);
    window.menu("smn_cl").set_enabled(true);
    window.control("PART_CRIT_LB", 1)
        .set_caption("  Cochez à gauche les variables que vous souhaitez voir affichées\r\n"_w
                     "dans la barre de titre de navigation pour chaque section.\r\n"
                     "  Sélectionnez à droite\r\n"_w
                     "une seule variable à retenir\r\n"_w
                     "pour la mise en contraste de partitions."_w);

    const std::string names = services.files.read_file(path_in(dossier_index, std::string(index_files::metadata) + "/" + std::string(index_files::metadata_names)));
    std::vector<std::string_view> lines;
    split_lines(names, lines);
    for (std::size_t i = 1; i <= std::min<std::size_t>(lines.size(), max_rows); ++i) {
        const int row = static_cast<int>(i);
        ControlRef option = window.control("PART_CRIT_OPT", row_option(row));
        option.set_caption(lines[i - 1]);
        option.show();
        window.control("PART_CRIT_CK2", row).show();
        if (is_date_name(lines[i - 1])) {
            const std::string values = services.files.read_file(
                path_in(dossier_index, std::string(index_files::metadata) + "/" + metadata_file_name(lines[i - 1])));
            std::vector<std::string_view> dates;
            split_lines(values, dates);
            exemple_date.assign(dates.empty() ? std::string_view{} : dates.front());
        }
    }
    window.control("PART_CRIT_OPT", none_option).show();
    ControlRef panel = window.control("NIVEAU_DIA");
    panel.set_left(500);
    panel.set_height(5400);
    panel.show();
}

void refuse_damaged_index(const Services& services, const Failure& failure) {
    if (failure.what_failed() != damaged_index_message()) throw failure;
    stop_command(services.dialogs, failure_text(services.files, failure) + "\r\n" +
                                       std::string("Un seul corpus s'ouvre par session : pour en ouvrir un autre, "_w
                                                   "quittez VIRDALON puis relancez-le."_w));
}

void IndexCommands::NIVEAU_VAL_NEW_Click() {
    std::optional<LoadedCorpus> loaded;
    try {
        loaded = load_corpus(form_.services.files, dossier_index, exemple_date, panel_choice(),
                             [this](std::string_view dates) { return ask_date_cut(dates); },
                             watch_);
    } catch (const Failure& failure) {
        refuse_damaged_index(form_.services, failure);
    }
    if (!loaded) return;
    show_loaded(*loaded);
    corpus_ = std::move(loaded->corpus);
    form_.nb_textes = corpus_.nb_textes;
}

std::optional<DateCut> IndexCommands::ask_date_cut(std::string_view dates) {
    const Services& services = form_.services;
    const auto answer = services.dialogs.input(date_cut_question(exemple_date), {}, "1-4");
    if (!answer) return std::nullopt;
    const DateCutAnswer date = read_date_cut(*answer, DateCutForm::home);
    if (!date.cut) stop_command(services.dialogs, date.refusal);
    // A cut past a date's end would put every text of that date in one empty value, as the statistics
    // window refuses it.
    if (const auto past = date_past_cut(*date.cut, dates))
        stop_command(services.dialogs, date_cut_refusal(*date.cut, *past, ". Recommencez"));
    return date.cut;
}

MetadataChoice IndexCommands::panel_choice() {
    Window& window = form_.window;
    MetadataChoice choice;
    for (int row = 1; row <= max_rows; ++row) {
        ControlRef option = window.control("PART_CRIT_OPT", row_option(row));
        if (!option.visible()) continue;
        if (window.control("PART_CRIT_CK2", row).value() == 1) choice.ticked.push_back(option.caption());
        if (!choice.criterion && option.value() == 1) choice.criterion = option.caption();
    }
    return choice;
}

void IndexCommands::show_loaded(const LoadedCorpus& loaded) {
    Window& window = form_.window;
    window.control("NIVEAU_DIA").hide();
    window.menu("mn_xp").set_enabled(true);
    window.menu("mn_ls").set_enabled(true);
    window.menu("mn_afc").set_enabled(true);
    for (std::size_t i = 0; i <= dictionary_letters; ++i) {
        const auto pane = static_cast<int>(i);
        window.control("RTBDIC_F", pane).set_text(loaded.forms[i]);
        window.control("RTBDIC_L", pane).set_text(loaded.lemmas[i]);
        if (i == 0) continue;
        if (loaded.forms[i].empty()) window.control("DICLAB_F", pane).set_enabled(false);
        if (loaded.lemmas[i].empty()) window.control("DICLAB_L", pane).set_enabled(false);
    }
    ControlRef chooser = window.control("OPT_Combo1");
    chooser.clear_items();
    for (const std::string& entry : loaded.corpus.liste_textes) chooser.add_item(entry);
    ControlRef text1 = window.control("Text1");
    text1.set_text(text1.text() + "\r\n");
}

}  // namespace vd
