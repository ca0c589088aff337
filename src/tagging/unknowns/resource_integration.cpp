#include "tagging/unknowns/resource_integration.h"

#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/bucket_keys.h"
#include "toolkit/case_rules.h"
#include "toolkit/known_forms.h"

namespace vd {

std::int64_t INTEGRER_RESSOURCE(const FileSystem& files, std::string_view kelmo_res, CorrectionResource resource,
                                std::string_view chosen_file, std::string_view texte_horodatage) {
    const bool rescor = resource == CorrectionResource::rescor;
    const std::string name = rescor ? "rescor" : "incor";
    const std::string live = std::string(kelmo_res) + "/" + name + "/" + name;
    if (!files.file_exists(chosen_file)) throw Failure("fichier absent", std::string(chosen_file));

    CountingTable table;
    if (files.folder_exists(live)) {
        const std::string backup = live + "_" + std::string(texte_horodatage);
        if (files.folder_exists(backup)) throw Failure("dossier de sauvegarde existant", backup);
        // Every live file is read before the backup is made, so that a missing one stops the run with
        // nothing written.
        std::vector<std::string> contents;
        for (std::int32_t length = 1; length < nb_length_classes; ++length)
            for (std::int32_t letter = 1; letter < nb_letter_classes; ++letter)
                contents.push_back(files.read_file(live + "/" + FICHIER_SEAU(length, letter)));
        std::size_t n = 0;
        std::vector<std::string_view> lines;
        for (std::int32_t length = 1; length < nb_length_classes; ++length)
            for (std::int32_t letter = 1; letter < nb_letter_classes; ++letter) {
                const std::string path = live + "/" + FICHIER_SEAU(length, letter);
                split_lines(contents[n++], lines);
                long number = 0;
                for (const std::string_view line : lines) {
                    ++number;
                    if (!rescor) {
                        table.append({length, letter}, line, LexiconCount{1, ""});
                        continue;
                    }
                    const std::size_t tab = line.find('\t');
                    if (tab == std::string_view::npos) throw Failure("ligne sans tabulation", path, number);
                    table.append({length, letter}, line.substr(0, tab), LexiconCount{1, std::string(line.substr(tab + 1))});
                }
            }
        files.create_folder(backup);
        n = 0;
        for (std::int32_t length = 1; length < nb_length_classes; ++length)
            for (std::int32_t letter = 1; letter < nb_letter_classes; ++letter)
                files.write_file(backup + "/" + FICHIER_SEAU(length, letter), contents[n++]);
    }

    std::int64_t left_out = 0;
    const std::vector<std::string> lines = files.read_lines(chosen_file);
    long number = 0;
    std::string mot;
    for (const std::string& line : lines) {
        ++number;
        if (line.empty()) continue;
        if (!rescor) {
            const BucketKey key = CLE_ALPHA_LONGUEUR(line);
            if (key.classe_lettre == 0) {
                ++left_out;
                continue;
            }
            table.find_or_append(key, line, LexiconCount{1, ""});
            continue;
        }
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) throw Failure("ligne sans tabulation", std::string(chosen_file), number);
        mot = line.substr(0, tab);
        MINUSCULISER(mot);
        const std::string correction = line.substr(tab + 1);
        const BucketKey key = CLE_ALPHA_LONGUEUR(mot);
        if (key.classe_lettre == 0 || correction.empty()) {
            ++left_out;
            continue;
        }
        const auto [entry, found] = table.find_or_append(key, mot, LexiconCount{1, correction});
        if (found && table.value(key, entry).lexique_infos != correction) ++left_out;
    }

    files.create_folder(live);
    std::string text;
    for (std::int32_t length = 1; length < nb_length_classes; ++length)
        for (std::int32_t letter = 1; letter < nb_letter_classes; ++letter) {
            const BucketKey key{length, letter};
            text.clear();
            for (std::size_t k = 0; k < table.count(key); ++k) {
                text += table.key(key, k);
                if (rescor) {
                    text += '\t';
                    text += table.value(key, k).lexique_infos;
                }
                text += "\r\n";
            }
            files.write_file(live + "/" + FICHIER_SEAU(length, letter), text);
        }
    return left_out;
}

std::string integration_message(std::int64_t left_out) {
    std::string m("Terminé"_w);
    if (left_out > 0) m += "\r\n" + format_whole(left_out) + std::string(" formes non intégrées"_w);
    return m;
}

}  // namespace vd
