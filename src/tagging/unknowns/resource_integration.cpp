#include "tagging/unknowns/resource_integration.h"

#include "platform/failure.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/count_texts.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/case_rules.h"
#include "toolkit/known_forms.h"
#include "toolkit/formats/resource_paths.h"
#include "toolkit/formats/tab_pair.h"

namespace vd {

std::int64_t integrate_resource(const FileSystem& files, std::string_view kelmo_res, CorrectionResource resource,
                                std::string_view chosen_file, std::string_view texte_horodatage) {
    const bool rescor = resource == CorrectionResource::rescor;
    const std::string live =
        resource_file(kelmo_res, rescor ? resource_paths::corrections : resource_paths::incorrect_forms);
    if (!files.file_exists(chosen_file)) throw Failure("fichier absent", std::string(chosen_file));

    CountingTable table;
    if (files.folder_exists(live)) {
        const std::string backup = live + "_" + std::string(texte_horodatage);
        if (files.folder_exists(backup)) throw Failure("dossier de sauvegarde existant", backup);
        // Every live file is read before the backup is made, so that a missing one stops the run with
        // nothing written.
        const BucketTexts contents = read_bucket_folder(files, live);
        std::vector<std::string_view> lines;
        for (const BucketKey key : file_buckets()) {
            const std::string path = bucket_path(live, key);
            split_lines(contents[bucket_file_index(key)], lines);
            long number = 0;
            for (const std::string_view line : lines) {
                ++number;
                if (!rescor) {
                    table.append(key, line, LexiconCount{1, ""});
                    continue;
                }
                const TabPair pair = checked_tab_pair(line, path, number);
                table.append(key, pair.cle, LexiconCount{1, std::string(pair.valeur)});
            }
        }
        files.create_folder(backup);
        write_bucket_folder(files, backup, contents);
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
        const TabPair pair = checked_tab_pair(line, chosen_file, number);
        mot = pair.cle;
        MINUSCULISER(mot);
        const std::string correction(pair.valeur);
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
    for (const BucketKey key : file_buckets()) {
        text.clear();
        for (std::size_t k = 0; k < table.count(key); ++k) {
            text += table.key(key, k);
            if (rescor) {
                text += '\t';
                text += table.value(key, k).lexique_infos;
            }
            text += "\r\n";
        }
        files.write_file(bucket_path(live, key), text);
    }
    return left_out;
}

std::string integration_message(std::int64_t left_out) {
    std::string m("Terminé"_w);
    if (left_out > 0) m += "\r\n" + count_text(left_out, "forme non intégrée"_w, "formes non intégrées"_w);
    return m;
}

}  // namespace vd
