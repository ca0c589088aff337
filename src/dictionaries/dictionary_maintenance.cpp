#include "dictionaries/dictionary_maintenance.h"

#include "dictionaries/compound_integration.h"
#include "dictionaries/inflector.h"
#include "dictionaries/simple_form_integration.h"
#include "platform/failure.h"
#include "platform/text.h"
#include "members/form2_members.h"
#include "toolkit/dictionary_set.h"
#include "toolkit/file_set_commit.h"
#include "toolkit/result_folder.h"
#include "toolkit/shown_path.h"
#include "toolkit/time_texts.h"
#include "toolkit/user_text.h"

namespace vd {

namespace {

constexpr std::string_view text_filter = "Text files (*.TXT)|*.TXT";

// The report box of the tagging window, in its disambiguation panel.
ControlRef report_box(Window& window) { return window.control("Picture4"); }

}  // namespace

DictionaryMaintenance::DictionaryMaintenance(Form2Members& form) : form_(form) {
    form.bind_menu("smn_flx", [this] { smn_flx_Click(); });
    form.bind_menu("smn_ifs", [this] { smn_ifs_Click(); });
    form.bind_menu("smn_icp", [this] { smn_icp_Click(); });
    form.on_load([this] { settle_resource_folder(); });
}

void DictionaryMaintenance::settle_resource_folder() {
    try {
        finish_file_set(form_.services.files, form_.resource_path());
    } catch (const Failure& failure) {
        // The start goes on: the dictionary commands refuse to write over what is left, with the same message.
        form_.services.dialogs.message(failure_text(form_.services.files, failure));
    }
    // The corpus dictionaries that a kill left half written, wherever they lie, completed the same way.
    try {
        for (const std::string& said : settle_noted_sets(form_.services.files, form_.resource_path()))
            form_.services.dialogs.message(said);
    } catch (const Failure& failure) {
        form_.services.dialogs.message(failure_text(form_.services.files, failure));
    }
}

void DictionaryMaintenance::smn_flx_Click() {
    Services& services = form_.services;
    const FileSystem& files = services.files;
    ControlRef box = report_box(form_.window);
    box.hide();
    box.clear();
    const InflectionTables tables =
        load_inflection_tables(files, resource_file(form_.resource_path(), resource_paths::inflection_tables));
    const auto chosen = services.dialogs.open_file("Localiser la liste", text_filter);
    if (!chosen) return;
    form_.chemin_fichier = *chosen;
    const InflectorOutput out = inflect_list(tables, read_user_items(files, *chosen), *chosen);

    // The pair is one result beside the list: a later run writes its own pair beside it under one suffix
    // ("_2" ...), never over it, and both files appear together or neither does. A pair that a killed run
    // had decided is completed first, so that the suffix is chosen among the pairs that stand.
    ResultFolder result(files, std::string(folder_of(*chosen)));
    // The killed run was this one when its pair holds what this run makes: that pair is the result (the
    // box names it, and the completion), and an identical pair beside it would only be in the way.
    std::optional<InflectorPaths> paths = completed_inflector_pair(files, *chosen, result.completed_files(), out);
    if (!paths) {
        paths = unused_inflector_paths(files, *chosen);
        result.write(name_of(paths->flex), out.flex);
        result.write(name_of(paths->flexma), out.flexma);
        result.commit();
    }
    box.print("TERMINE");
    box.show();
    services.dialogs.message(std::string("Terminé"_w) + "\r\n" +
                             written_in_folder(files, folder_of(*chosen),
                                               {std::string(name_of(paths->flex)), std::string(name_of(paths->flexma))}));
}

void DictionaryMaintenance::smn_ifs_Click() {
    Services& services = form_.services;
    ControlRef box = report_box(form_.window);
    box.hide();
    box.clear();
    const std::string texte_horodatage = HORODATAGE(services.clock);

    const auto chosen = services.dialogs.open_file("Localiser le fichier d'apports", text_filter);
    if (!chosen) return;
    const auto heure_debut = services.clock.monotonic();
    form_.chemin_fichier = *chosen;
    const std::string contributions = read_user_items(services.files, *chosen);
    DictionaryWritten written;
    const IntegrationCounts counts = integrate_into_resource_dictionary(services.files, form_.resource_path(),
                                                                        texte_horodatage, contributions, written);

    box.print(std::string("Terminé en "_w) + DUREE_ECOULEE(services.clock, heure_debut));
    box.print(integration_counts_line(counts));
    box.show();
    services.dialogs.message(std::string("Terminé"_w) + "\r\n" + written_text(services.files, written));
}

void DictionaryMaintenance::smn_icp_Click() {
    Services& services = form_.services;
    const std::string texte_horodatage = HORODATAGE(services.clock);
    const auto chosen = services.dialogs.open_file("Fichier de séquences nouvelles"_w, text_filter);
    if (!chosen) return;
    form_.chemin_fichier = *chosen;
    const std::string sequences = read_user_items(services.files, *chosen);
    const CompoundIntegrationResult result =
        integrate_compounds(services.files, form_.resource_path(), texte_horodatage, *chosen, sequences, composes);

    ControlRef box = report_box(form_.window);
    box.print(compound_report_amb(result.counts));
    box.print(compound_report_namb(result.counts));
    box.show();
    services.dialogs.message(std::string("Terminé"_w) + "\r\n" +
                             compound_integration_written(services.files, form_.resource_path(), result));
}

}  // namespace vd
