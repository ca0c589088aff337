#include "statistics/analyses/angulation_commands.h"

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "statistics/analyses/angulation.h"
#include "statistics/analyses/colour_files.h"
#include "statistics/analyses/result_names.h"
#include "toolkit/closed_question.h"
#include "toolkit/list_choice.h"
#include "toolkit/result_folder.h"
#include "toolkit/shown_path.h"
#include "toolkit/stamped_names.h"
#include "toolkit/time_texts.h"
#include "toolkit/typed_key.h"

namespace vd {

namespace {

constexpr std::string_view text_filter = "Text files (*.TXT)|*.TXT";

int degrees_answer(const std::string& answer) {
    const std::optional<long long> value = parse_whole(answer);
    if (!value || *value < -32768 || *value > 32767)
        throw Failure(std::string("angle en degrés entiers attendu : "_w) + answer);
    return static_cast<int>(*value);
}

}  // namespace

AngulationCommands::AngulationCommands(Form3Members& form) : form_(form) {
    form_.bind_menu("smn_angP3", [this] { smn_angP3_Click(); });
    form_.bind_menu("smn_cpag", [this] { smn_cpag_Click(); });
    form_.bind_menu("smn_spc", [this] { smn_spc_Click(); });
    form_.bind_menu("smn_zag", [this] { smn_zag_Click(); });
}

std::optional<std::string> AngulationCommands::choose_file(std::string_view title) {
    return form_.services.dialogs.open_file(title, text_filter);
}

void AngulationCommands::smn_angP3_Click() {
    const FileSystem& files = form_.services.files;
    const auto path = choose_file("Projection ?");
    if (!path) return;
    const std::string folder(folder_of(*path));
    const std::string texte = ANGULATIONS_3(files.read_file(*path), *path);
    if (!files.folder_exists(folder)) files.create_folder(folder);
    // The angulations of a second projection of the same analysis go beside the first ones ("_2"),
    // so that "Comparer angulations" can compare the two.
    const std::string written = unused_path(files, folder + "/ANGULATIONS_3.txt");
    files.write_file(written, texte);
    form_.services.dialogs.message(std::string("Terminé"_w) + "\r\n" + written_file(files, written));
}

void AngulationCommands::smn_cpag_Click() {
    const FileSystem& files = form_.services.files;
    Dialogs& dialogs = form_.services.dialogs;
    dialogs.message("Attention, les fichiers doivent avoir exactement la même forme, mêmes lignes et colonnes"_w);
    const auto list = choose_file("Liste ?");
    if (!list) return;
    const auto n = static_cast<long long>(files.read_lines(*list).size());
    const auto first = choose_file("Fichier d'angulation 1");
    if (!first) return;
    const std::string file1 = files.read_file(*first);
    const auto second = choose_file("Fichier d'angulation 2");
    if (!second) return;
    const AngulationComparison result = compare_angulations(n, file1, *first, files.read_file(*second), *second);
    if (result.refusal) {
        dialogs.message(*result.refusal);
        return;
    }
    // The two files of one comparison share their number ("_2", "_3" ... when an earlier comparison of
    // the same file took the names) and appear together or not at all.
    const std::string base(path_without_txt(*first));
    const std::string number = unused_stamp(files, "", {{base + "_COMPAR", ".txt"}, {base + "_COMPARSYNTHESE", ".txt"}});
    const std::string compar = base + "_COMPAR" + number + ".txt";
    const std::string synthese = base + "_COMPARSYNTHESE" + number + ".txt";
    const std::string folder(folder_of(*first));
    ResultFolder written(files, folder);
    written.write(compar.substr(folder.size() + 1), result.compar);
    written.write(synthese.substr(folder.size() + 1), result.synthese);
    written.commit();
    dialogs.message(result.message + "\r\n" +
                    written_in_folder(files, folder, {compar.substr(folder.size() + 1), synthese.substr(folder.size() + 1)}));
}

void AngulationCommands::smn_spc_Click() {
    Services& services = form_.services;
    Dialogs& dialogs = services.dialogs;
    static constexpr std::string_view colour_counts[] = {"1", "2", "3", "4"};
    const auto answer = ask_closed(dialogs, {"Nombre de couleurs, de 1 à 4"_w, {}, {}, colour_counts});
    if (!answer) return;
    const long long k = answer->front() - '0';
    std::vector<std::string> labels;
    for (long long c = 1; c <= k; ++c) {
        std::string prompt("Colonne sélectionnée n°"_w);
        append_whole(prompt, c);
        prompt += " ?";
        const auto label = dialogs.input(prompt);
        if (!label) return;
        // A column label typed with a blank after it names the same column.
        labels.emplace_back(trim_typed_blanks(*label));
    }
    const auto seuil_answer = dialogs.input("Seuil d'écart-réduit?"_w);
    if (!seuil_answer) return;
    const std::optional<double> seuil = parse_number(*seuil_answer);
    if (!seuil) throw Failure(std::string("seuil non numérique : "_w) + *seuil_answer);
    const std::string texte_horodatage = HORODATAGE_COURT(services.clock);
    const auto path = choose_file("Fichier d'écarts-réduits ?"_w);
    if (!path) return;
    const ColourFile result =
        specif_coloration(services.files.read_file(*path), *path, labels, static_cast<float>(*seuil));
    if (result.refusal) {
        dialogs.message(*result.refusal);
        return;
    }
    const std::string colour = std::string(folder_of(*path)) + "/COLOR_";
    const std::string written = unused_stamped_path(services.files, colour, texte_horodatage, ".txt");
    services.files.write_file(written, result.texte);
    dialogs.message(std::string("Terminé"_w) + "\r\n" + written_file(services.files, written));
}

void AngulationCommands::smn_zag_Click() {
    const FileSystem& files = form_.services.files;
    Dialogs& dialogs = form_.services.dialogs;
    // A pivot of blanks would name no item: the command says so and writes nothing.
    const auto pivot_answer = ask_key(dialogs, "Pivot ?");
    if (!pivot_answer) return;
    // The pivot as typed but for the blanks at its ends; the labels of the angulation file end with a
    // blank, which the search adds.
    const std::string_view typed_pivot = trim_typed_blanks(*pivot_answer);
    const std::string pivot = std::string(typed_pivot) + " ";
    constexpr std::string_view zone_prompt = "Angulation zone proche, en degrés entiers ?"_w;
    const auto z1_answer = dialogs.input(zone_prompt);
    if (!z1_answer) return;
    const int z1 = degrees_answer(*z1_answer);
    const auto second = ask_closed(dialogs, {"Souhaitez-vous colorer une deuxième zone (O/N) ?"_w, {}, "N", answers_o_n});
    if (!second) return;
    int z2 = 0;
    if (*second == "O") {
        // The second bound is asked with the first one's prompt, as the window always has.
        const auto z2_answer = dialogs.input(zone_prompt);
        if (!z2_answer) return;
        z2 = degrees_answer(*z2_answer);
    }
    const auto path = choose_file("Fichier d'angles ?");
    if (!path) return;
    const std::string texte = zone_angulation(files.read_file(*path), *path, pivot, z1, z2);
    // The pivot, typed, becomes part of one file name, without the blanks around it.
    const std::string written =
        unused_path(files, std::string(folder_of(*path)) + "/COLOR_" + as_file_name(typed_pivot) + ".txt");
    files.write_file(written, texte);
    dialogs.message(std::string("Terminé"_w) + "\r\n" + written_file(files, written));
}

}  // namespace vd
