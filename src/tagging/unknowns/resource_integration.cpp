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
#include "toolkit/formats/dictionary_line.h"
#include "toolkit/formats/tab_pair.h"
#include "toolkit/shown_path.h"
#include "toolkit/token_tags.h"

namespace vd {

namespace {

// The bucket files named in a box: each when they are few, their number otherwise.
constexpr std::size_t files_named = 5;

}  // namespace

ResourceIntegration integrate_resource(const FileSystem& files, std::string_view kelmo_res, CorrectionResource resource,
                                       std::string_view chosen_file, std::string_view texte_horodatage,
                                       CharsetTally* read) {
    const bool rescor = resource == CorrectionResource::rescor;
    ResourceIntegration result;
    result.resource = resource;
    result.live = resource_file(kelmo_res, rescor ? resource_paths::corrections : resource_paths::incorrect_forms);
    const std::string& live = result.live;
    if (!files.file_exists(chosen_file)) throw Failure("fichier absent", std::string(chosen_file));
    DictionarySet set(files, std::string(kelmo_res));

    CountingTable table;
    result.created = !files.folder_exists(live);
    // Every live file is read, and the chosen file checked, before anything is written: a missing file
    // or a malformed line stops the run with nothing written, no backup either.
    const BucketTexts contents = result.created ? BucketTexts{} : read_bucket_folder(files, live);
    if (!result.created) {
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

    std::int64_t& left_out = result.left_out;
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
            // A form a tag cannot carry (a NUL, a blank, a ">" ...) would spoil every text it is looked up in.
            if (key.classe_lettre == 0 || form_fault(line) != DictionaryFault::none) {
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
        // The correction takes the wrong form's place in the tagged texts, a word to a tag.
        if (key.classe_lettre == 0 || correction.empty() || form_fault(mot) != DictionaryFault::none ||
            !tag_can_carry_words(correction)) {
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
    // A first run makes the folder with its files. Later runs rewrite the files that take new lines, and
    // keep those as they were in a backup (beside an earlier one of the same second, never in it), which
    // appears with them.
    if (result.created) {
        set.commit([&](FileSetCommit& s) { stage_bucket_folder(s, live, texts); });
        return result;
    }
    for (const BucketKey key : file_buckets())
        if (texts[bucket_file_index(key)] != contents[bucket_file_index(key)]) result.changed.push_back(FICHIER_SEAU(key));
    if (result.changed.empty()) return result;
    result.backup = unused_folder(files, live + "_" + std::string(texte_horodatage));
    set.commit([&](FileSetCommit& s) {
        for (const BucketKey key : file_buckets()) {
            const std::size_t i = bucket_file_index(key);
            if (texts[i] == contents[i]) continue;
            s.stage(bucket_path(result.backup, key), contents[i]);
            s.stage(bucket_path(live, key), texts[i]);
        }
    });
    return result;
}

std::string integration_message(const FileSystem& files, const ResourceIntegration& result) {
    std::string m("Terminé"_w);
    if (result.left_out > 0)
        m += "\r\n" + count_text(result.left_out, "forme non intégrée"_w, "formes non intégrées"_w);
    m += "\r\n";
    const std::string_view folder = folder_of(result.live);
    const std::string live(name_of(result.live));
    if (result.created) return m + written_in_folder(files, folder, {live});
    if (result.changed.empty())
        return m + (result.resource == CorrectionResource::rescor ? "La table " : "La liste ") + live +
               std::string(" n'a pas changé : rien n'a été écrit."_w);
    std::vector<std::string> names;
    if (result.changed.size() <= files_named) {
        for (const std::string& name : result.changed) names.push_back(live + "/" + name);
    } else {
        names.push_back(live + " (" + count_text(static_cast<long long>(result.changed.size()), "fichier", "fichiers") + ")");
    }
    names.emplace_back(name_of(result.backup));
    return m + written_in_folder(files, folder, names);
}

}  // namespace vd
