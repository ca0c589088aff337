#include "dictionaries/upkeep_commands.h"

#include "dictionaries/compound_upkeep.h"
#include "dictionaries/corpus_dictionary.h"
#include "dictionaries/dictionary_backup.h"
#include "dictionaries/dictionary_reports.h"
#include "dictionaries/extractions.h"
#include "dictionaries/lemma_removal.h"
#include "dictionaries/upkeep_texts.h"
#include "dictionaries/simple_form_integration.h"
#include "dictionaries/whole_line_upkeep.h"
#include "members/form2_members.h"
#include "platform/dispatcher.h"
#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "toolkit/count_texts.h"
#include "toolkit/backup_folder.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/list_run.h"
#include "toolkit/formats/resource_paths.h"
#include "toolkit/time_texts.h"
#include "toolkit/typed_key.h"

namespace vd {

namespace {

constexpr std::string_view text_filter = "Text files (*.TXT)|*.TXT";
constexpr std::string_view contributions_title = "Localiser le fichier d'apports";
constexpr std::string_view removals_title = "Localiser le fichier de retraits";

ControlRef report_box(Window& window) { return window.control("Picture4"); }

std::string dico_folder(const Form2Members& form) { return resource_file(form.resource_path(), resource_paths::dictionaries); }
std::string sorven_folder(const Form2Members& form) { return resource_file(form.resource_path(), resource_paths::simple_forms); }
std::string comp_folder(const Form2Members& form) { return resource_file(form.resource_path(), resource_paths::compounds); }

// The start and end times glued together, as the upkeep commands print them first.
std::string glued_times(const std::string& heure_debut, const Clock& clock) { return heure_debut + time_of_day(clock); }

// Makes dico/comp/svg and its two halves, those that are missing (a half folder removed by hand
// would otherwise stop the backup half way).
void make_compound_backup_folders(const FileSystem& files, const std::string& comp) {
    const std::string svg = path_in(comp, "svg");
    files.create_folder(compound_half_folder(svg, CompoundHalf::namb));
    files.create_folder(compound_half_folder(svg, CompoundHalf::amb));
}

}  // namespace

DictionaryUpkeep::DictionaryUpkeep(Form2Members& form, CompoundTables& composes) : form_(form), composes(composes) {
    form.bind_menu("smn_dcf", [this] { smn_dcf_Click(); });
    form.bind_menu("smn_ilc", [this] { smn_ilc_Click(); });
    form.bind_menu("smn_fusdic", [this] { smn_fusdic_Click(); });
    form.bind_menu("smn_spd", [this] { smn_spd_Click(); });
    form.bind_menu("smn_spl", [this] { smn_spl_Click(); });
    form.bind_menu("smn_suppfl", [this] { smn_suppfl_Click(); });
    form.bind_menu("smn_std", [this] { smn_std_Click(); });
    form.bind_menu("smn_lmsocc", [this] { smn_lmsocc_Click(); });
    form.bind_menu("smn_cdc", [this] { smn_cdc_Click(); });
    form.bind_menu("smn_supcomp", [this] { smn_supcomp_Click(); });
    form.bind_menu("smn_pcan", [this] { smn_pcan_Click(); });
    form.bind_menu("smn_cps", [this] { smn_cps_Click(); });
    form.bind_menu("smn_exlf", [this] { smn_exlf_Click(); });
    form.bind_menu("smn_extracat", [this] { smn_extracat_Click(); });
    form.bind_menu("smn_catamb", [this] { smn_catamb_Click(); });
    form.bind_menu("smn_extrafo", [this] { smn_extrafo_Click(); });
}

void DictionaryUpkeep::smn_dcf_Click() {
    Services& services = form_.services;
    const FileSystem& files = services.files;
    const std::string heure_debut = time_of_day(services.clock);
    const auto chosen = services.dialogs.open_file(contributions_title, text_filter);
    if (!chosen) return;
    form_.chemin_fichier = *chosen;
    const std::string contributions = files.read_file(*chosen);
    const std::string folder = corpus_dictionary_folder(*chosen);
    const bool existed = files.folder_exists(folder);
    const BucketTexts dico = existed ? read_bucket_folder(files, folder) : BucketTexts{};
    const CorpusDictionaryResult result = build_corpus_dictionary(dico, contributions);

    if (existed)
        backup_dictionary(files, folder, HORODATAGE(services.clock), dico);
    else
        files.create_folder(folder);
    files.write_file(folder + "/apports_remarques.txt", result.remarks);
    write_refused_lines(files, folder, result.lignes_refusees);
    write_bucket_folder(files, folder, result.buckets);

    ControlRef box = report_box(form_.window);
    box.print(glued_times(heure_debut, services.clock));
    box.print(integration_counts_line(result.counts));
    box.show();
}

bool DictionaryUpkeep::rewrite_from_chosen_file(std::string_view title, const RewriteFromFile& rewrite) {
    Services& services = form_.services;
    const FileSystem& files = services.files;
    const std::string heure_debut = time_of_day(services.clock);
    const std::string stamp = HORODATAGE(services.clock);
    const auto chosen = services.dialogs.open_file(title, text_filter);
    if (!chosen) return false;
    form_.chemin_fichier = *chosen;
    const std::string input = files.read_file(*chosen);
    const BucketTexts dico = read_bucket_folder(files, sorven_folder(form_));
    const DictionaryRewrite result = rewrite(dico, input);

    backup_dictionary(files, sorven_folder(form_), stamp, dico);
    for (const auto& [name, text] : result.logs) files.write_file(dico_folder(form_) + "/" + std::string(name), text);
    write_refused_lines(files, dico_folder(form_), result.refused);
    write_bucket_folder(files, sorven_folder(form_), result.buckets);

    if (!result.message.empty()) {
        services.dialogs.message(result.message);
        return true;
    }
    ControlRef box = report_box(form_.window);
    box.print(glued_times(heure_debut, services.clock));
    for (const std::string& line : result.report) box.print(line);
    box.show();
    return true;
}

void DictionaryUpkeep::smn_ilc_Click() {
    const bool done = rewrite_from_chosen_file(contributions_title, [](const BucketTexts& dico, const std::string& input) {
        ReadyLinesResult r = integrate_ready_lines(dico, input);
        IntegrationCounts counts;
        counts.entrees_ajoutees = r.ajouts;
        counts.compteur_lignes = r.compteur_lignes;  // no interpretation is counted: 0 in the middle
        // LIGNES_REFUSEES.txt is this command's own log, written at every run.
        return DictionaryRewrite{std::move(r.buckets), {{refused_lines_file, std::move(r.lignes_refusees)}}, {},
                                 {integration_counts_line(counts)}, {}};
    });
    if (done) form_.services.files.create_folder(resource_file(form_.resource_path(), resource_paths::fused_verb_codes));
}

void DictionaryUpkeep::smn_fusdic_Click() {
    Services& services = form_.services;
    const FileSystem& files = services.files;
    const std::string stamp = HORODATAGE(services.clock);
    const BucketTexts dico = read_bucket_folder(files, sorven_folder(form_));
    const std::string second_folder = resource_file(form_.resource_path(), resource_paths::second_simple_forms);
    const BucketTexts second = read_bucket_folder(files, second_folder);
    const SecondDictionaryResult result = merge_second_dictionary(dico, second);

    backup_dictionary(files, sorven_folder(form_), stamp, dico);
    files.write_file(dico_folder(form_) + "/COMPLEMENT_PBS.txt", result.complement_pbs);
    write_refused_lines(files, dico_folder(form_), result.lignes_refusees);
    write_bucket_folder(files, sorven_folder(form_), result.buckets);
    services.dialogs.message("Terminé"_w);
}

void DictionaryUpkeep::smn_spd_Click() {
    rewrite_from_chosen_file(removals_title, [](const BucketTexts& dico, const std::string& list) {
        LineRemovalResult r = remove_listed_lines(dico, list);
        return DictionaryRewrite{std::move(r.buckets), {{"SUPPRESSIONS_2.txt", std::move(r.suppressions)}},
                                 std::move(r.lignes_refusees), {count_text(r.suppressions_faites, "suppression.", "suppressions.")},
                                 {}};
    });
}

void DictionaryUpkeep::smn_spl_Click() {
    rewrite_from_chosen_file(removals_title, [this](const BucketTexts& dico, const std::string& list) {
        LemmaRemovalResult r = remove_lemmas(dico, list, sorven_folder(form_));
        return DictionaryRewrite{std::move(r.buckets),
                                 {{"SUPPRESSIONS_FAITES.txt", std::move(r.suppressions_faites)},
                                  {"SIMPLIFICATIONS_FAITES.txt", std::move(r.simplifications_faites)}},
                                 std::move(r.lignes_refusees),
                                 {},
                                 std::string("Terminé. "_w) + count_text(r.suppressions, "suppression, ", "suppressions, ") +
                                     count_text(r.simplifications, "simplification.", "simplifications.")};
    });
}

void DictionaryUpkeep::smn_suppfl_Click() {
    rewrite_from_chosen_file(removals_title, [this](const BucketTexts& dico, const std::string& list) {
        ParticipleResult r = correct_participles(dico, list, sorven_folder(form_));
        return DictionaryRewrite{std::move(r.buckets), {{"SUPPRESSIONS_1.txt", std::move(r.suppressions_1)}},
                                 std::move(r.lignes_refusees),
                                 {count_text(r.suppressions, "suppression.", "suppressions."),
                                  count_text(r.simplifications, "simplification.", "simplifications.")},
                                 {}};
    });
}

void DictionaryUpkeep::smn_std_Click() {
    Services& services = form_.services;
    const FileSystem& files = services.files;
    const std::string stamp = HORODATAGE(services.clock);
    const DictionaryStatistics s = dictionary_statistics(read_bucket_folder(files, sorven_folder(form_)), sorven_folder(form_));
    files.write_file(dico_folder(form_) + "/STATISTIQUES_DICO_" + stamp + ".txt", statistics_text(s));
    ControlRef box = report_box(form_.window);
    box.print(count_text(s.formes, "forme.", "formes."));
    box.print(count_text(s.lemmes, "lemme.", "lemmes."));
    box.show();
}

void DictionaryUpkeep::smn_lmsocc_Click() {
    Services& services = form_.services;
    const FileSystem& files = services.files;
    const std::optional<std::string> filtrage = services.settings.value("fichier_filtrage");
    if (!filtrage || filtrage->empty()) {
        services.dialogs.message(missing_setting_message(services.settings, "le fichier de fréquences FILTRAGE.txt"_w, "fichier_filtrage"));
        return;
    }
    const std::string frequencies = files.read_file(*filtrage);
    const auto chosen = services.dialogs.open_file("Localiser le fichier liste", text_filter);
    if (!chosen) return;
    form_.chemin_fichier = *chosen;
    const auto heure_debut = services.clock.monotonic();
    const std::string orphans = orphan_lemmas(frequencies, *filtrage, files.read_file(*chosen), *chosen);
    files.write_file(orphan_file_path(*chosen), orphans);
    report_box(form_.window).print(std::string("Terminé en "_w) + DUREE_ECOULEE(services.clock, heure_debut));
}

void DictionaryUpkeep::smn_cdc_Click() {
    if (form_.refuse_during_session()) return;
    Services& services = form_.services;
    const FileSystem& files = services.files;
    const auto chosen = services.dialogs.open_file("Fichier de séquences nouvelles"_w, text_filter);
    if (!chosen) return;
    const std::string sequences = files.read_file(*chosen);
    // The corpus's sequences go into a copy: the window's tables keep the dictionary as it stands.
    std::string refused;
    const CompoundTables tables = corpus_compound_tables(composes, sequences, *chosen, refused);
    form_.chemin_fichier = *chosen;
    form_.dossier_liste = std::string(folder_of(*chosen));

    const std::string folder = form_.dossier_liste + "/DICOMP_CORPUS";
    if (files.folder_exists(folder)) {
        const std::string backup = unused_folder(files, folder + "_" + HORODATAGE(services.clock));
        const CompoundHalfTexts amb = read_compound_half(files, compound_half_folder(folder, CompoundHalf::amb));
        const CompoundHalfTexts namb = read_compound_half(files, compound_half_folder(folder, CompoundHalf::namb));
        files.create_folder(compound_half_folder(backup, CompoundHalf::amb));
        write_compound_half(files, compound_half_folder(backup, CompoundHalf::amb), amb);
        files.create_folder(compound_half_folder(backup, CompoundHalf::namb));
        write_compound_half(files, compound_half_folder(backup, CompoundHalf::namb), namb);
    } else {
        files.create_folder(folder);
    }
    write_refused_lines(files, folder, refused);
    for (const CompoundHalf half : {CompoundHalf::amb, CompoundHalf::namb}) {
        const std::string half_folder = compound_half_folder(folder, half);
        files.create_folder(half_folder);
        CompoundHalfTexts texts;
        for (const auto [n, c] : compound_buckets()) texts.push_back(compound_bucket_text(tables, half, n, c));
        write_compound_half(files, half_folder, texts);
    }
}

void DictionaryUpkeep::smn_supcomp_Click() {
    Services& services = form_.services;
    const FileSystem& files = services.files;
    const auto answer = services.dialogs.input("Ambigus ('amb') ou non-ambigus ('namb') ?", "", "amb");
    if (!answer) return;
    const CompoundHalf half = half_named(*answer);
    if (half == CompoundHalf::none) stop_command(services.dialogs, "Choixi mpossible : 'amb' ou 'namb'");
    const std::string comp = comp_folder(form_);
    const CompoundHalfTexts texts = read_compound_half(files, compound_half_folder(comp, half));
    const auto chosen = services.dialogs.open_file("Fichier", text_filter);
    if (!chosen) return;
    form_.chemin_fichier = *chosen;
    const std::string list = files.read_file(*chosen);

    make_compound_backup_folders(files, comp);
    write_compound_half(files, compound_half_folder(path_in(comp, "svg"), half), texts);
    const CompoundDeletionResult result = delete_compound_lines(texts, half, list, composes);
    write_refused_lines(files, comp, result.lignes_refusees);
    write_compound_half(files, compound_half_folder(comp, half), result.buckets);
    services.dialogs.message(std::string("Terminé. "_w) + count_text(result.suppressions, "suppression pour ", "suppressions pour ") +
                             count_text(result.demandees, "demandée."_w, "demandées."_w));
}

void DictionaryUpkeep::smn_pcan_Click() {
    Services& services = form_.services;
    const FileSystem& files = services.files;
    const std::string comp = comp_folder(form_);
    const std::string ambigus = files.read_file(comp + "/AMBIGUS.txt");
    const CompoundHalfTexts amb = read_compound_half(files, compound_half_folder(comp, CompoundHalf::amb));
    const AmbiguousRemovalResult result = remove_ambiguous_lines(amb, ambigus);

    // dico/comp/svg/amb holds the state before the last integration or deletion: this command keeps its
    // own backup beside it, in a folder that no backup holds yet.
    const std::string backup = unused_folder(files, comp + "/svg/amb_" + HORODATAGE(services.clock));
    files.create_folder(backup);
    write_compound_half(files, backup, amb);
    files.write_file(comp + "/CONTROLE.txt", result.controle);
    write_refused_lines(files, comp, result.lignes_refusees);
    write_compound_half(files, compound_half_folder(comp, CompoundHalf::amb), result.buckets);
    services.dialogs.message("Terminé"_w);
}

void DictionaryUpkeep::smn_cps_Click() {
    const FileSystem& files = form_.services.files;
    const std::string comp = comp_folder(form_);
    const std::string text = compound_components(read_bucket_folder(files, sorven_folder(form_)), sorven_folder(form_),
                                                 read_compound_half(files, compound_half_folder(comp, CompoundHalf::amb)),
                                                 read_compound_half(files, compound_half_folder(comp, CompoundHalf::namb)));
    files.write_file(resource_file(form_.resource_path(), resource_paths::compound_members), text);
}

void DictionaryUpkeep::smn_exlf_Click() {
    Services& services = form_.services;
    const auto heure_debut = services.clock.monotonic();
    const std::string stamp = HORODATAGE(services.clock);
    const std::string text = lemmas_and_forms(read_bucket_folder(services.files, sorven_folder(form_)), sorven_folder(form_));
    services.files.write_file(dico_folder(form_) + "/EXTRAIT_" + stamp + ".txt", text);
    report_box(form_.window).print(std::string("Terminé en "_w) + DUREE_ECOULEE(services.clock, heure_debut));
}

void DictionaryUpkeep::smn_extracat_Click() {
    Services& services = form_.services;
    const FileSystem& files = services.files;
    const auto compounds = services.dialogs.input("Inclure les composés ?"_w, "", "O");
    if (!compounds) return;
    const auto categorie = ask_key(services.dialogs, "Catégorie ?"_w);
    if (!categorie) return;
    const auto heure_debut = services.clock.monotonic();
    const BucketTexts dico = read_bucket_folder(files, sorven_folder(form_));
    std::string text;
    if (*compounds == "O") {
        const CompoundHalfTexts amb = read_compound_half(files, compound_half_folder(comp_folder(form_), CompoundHalf::amb));
        const CompoundHalfTexts namb = read_compound_half(files, compound_half_folder(comp_folder(form_), CompoundHalf::namb));
        text = category_lines(dico, *categorie, &amb, &namb);
    } else {
        text = category_lines(dico, *categorie, nullptr, nullptr);
    }
    files.write_file(dico_folder(form_) + "/" + category_file_name(*categorie), text);
    services.dialogs.message(std::string("Terminé en "_w) + DUREE_ECOULEE(services.clock, heure_debut));
}

void DictionaryUpkeep::smn_catamb_Click() {
    Services& services = form_.services;
    const auto heure_debut = services.clock.monotonic();
    const std::string stamp = HORODATAGE(services.clock);
    const std::string text = ambiguous_b_readings(read_bucket_folder(services.files, sorven_folder(form_)), sorven_folder(form_));
    services.files.write_file(dico_folder(form_) + "/CATAMB_" + stamp + ".txt", text);
    report_box(form_.window).print(std::string("Terminé en "_w) + DUREE_ECOULEE(services.clock, heure_debut));
}

void DictionaryUpkeep::smn_extrafo_Click() {
    Services& services = form_.services;
    ControlRef box = report_box(form_.window);
    box.hide();
    box.clear();
    const std::string stamp = HORODATAGE(services.clock);
    const auto chosen = services.dialogs.open_file("Localiser le fichier de filtrage", text_filter);
    if (!chosen) return;
    form_.chemin_fichier = *chosen;
    const std::string list = services.files.read_file(*chosen);
    const std::string text =
        analyses_of_forms(read_bucket_folder(services.files, sorven_folder(form_)), sorven_folder(form_), list);
    services.files.write_file(dico_folder(form_) + "/extrait_" + stamp + ".txt", text);
}

}  // namespace vd
