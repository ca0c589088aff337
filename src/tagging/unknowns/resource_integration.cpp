#include "tagging/unknowns/resource_integration.h"

#include "platform/failure.h"
#include "platform/text.h"
#include "toolkit/backup_folder.h"
#include "toolkit/dictionary_set.h"
#include "toolkit/count_texts.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/case_rules.h"
#include "toolkit/known_forms.h"
#include "toolkit/formats/resource_paths.h"
#include "toolkit/formats/tab_pair.h"

namespace vd {

std::int64_t integrate_resource(const FileSystem& files, std::string_view kelmo_res, CorrectionResource resource,
                                std::string_view chosen_file, std::string_view texte_horodatage, CharsetTally* read) {
    const bool rescor = resource == CorrectionResource::rescor;
    const std::string live =
        resource_file(kelmo_res, rescor ? resource_paths::corrections : resource_paths::incorrect_forms);
    if (!files.file_exists(chosen_file)) throw Failure("fichier absent", std::string(chosen_file));
    DictionarySet set(files, std::string(kelmo_res));

    CountingTable table;
    const bool existed = files.folder_exists(live);
    // Every live file is read, and the chosen file checked, before anything is written: a missing file
    // or a malformed line stops the run with nothing written, no backup either.
    const BucketTexts contents = existed ? read_bucket_folder(files, live) : BucketTexts{};
    if (existed) {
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
    }

    std::int64_t left_out = 0;
    const std::vector<std::string> lines = read_user_lines(files, chosen_file, read);
    long number = 0;
    std::string mot;
    for (const std::string& typed : lines) {
        ++number;
        // Blanks typed around a form or a correction are no part of it (a TAB between them is kept, so
        // that "forme TAB" still reads as a form without its correction).
        const std::string_view line = rescor ? std::string_view(typed) : trim_typed_blanks(typed);
        if (trim_typed_blanks(line).empty()) continue;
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
        mot = trim_typed_blanks(pair.cle);
        MINUSCULISER(mot);
        const std::string correction(trim_typed_blanks(pair.valeur));
        const BucketKey key = CLE_ALPHA_LONGUEUR(mot);
        if (key.classe_lettre == 0 || correction.empty()) {
            ++left_out;
            continue;
        }
        const auto [entry, found] = table.find_or_append(key, mot, LexiconCount{1, correction});
        if (found && table.value(key, entry).lexique_infos != correction) ++left_out;
    }

    BucketTexts texts;
    texts.reserve(nb_bucket_files);
    for (const BucketKey key : file_buckets()) {
        std::string& text = texts.emplace_back();
        for (std::size_t k = 0; k < table.count(key); ++k) {
            text += table.key(key, k);
            if (rescor) {
                text += '\t';
                text += table.value(key, k).lexique_infos;
            }
            text += "\r\n";
        }
    }
    // The backup (beside an earlier one of the same second, never in it) and the rewritten folder, made
    // with its files on a first run, appear together.
    set.commit([&](FileSetCommit& s) {
        if (existed) stage_bucket_folder(s, unused_folder(files, live + "_" + std::string(texte_horodatage)), contents);
        stage_bucket_folder(s, live, texts);
    });
    return left_out;
}

std::string integration_message(std::int64_t left_out) {
    std::string m("Terminé"_w);
    if (left_out > 0) m += "\r\n" + count_text(left_out, "forme non intégrée"_w, "formes non intégrées"_w);
    return m;
}

}  // namespace vd
