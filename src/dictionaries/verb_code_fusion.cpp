/*
 * Folds the participle codes of a verb form into its finite analyses, one dictionary line at a
 * time. merge_verb_codes cuts a line into analyses, appends the codes and rebuilds the text.
 * FUSIONNER_CODES_VERBAUX runs it over the counting table bucket by bucket, puts the new keys back
 * with their values, and stages those keys as bucket texts beside the log of refused lines. The
 * last two procedures stand apart: one only reads the table, the other appends to a text file.
 */
#include "dictionaries/verb_code_fusion.h"

#include <optional>
#include <vector>

#include "dictionaries/dictionary_rewrite.h"
#include "dictionaries/upkeep_texts.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/dictionary_set.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/formats/dictionary_line.h"
#include "toolkit/formats/resource_paths.h"

namespace vd {

namespace {

constexpr std::size_t max_analyses = 10;

struct Analysis {
    std::string_view code_lemme, categorie, flexion;
    std::string ajouts;  // the participle codes appended to the flexion
    bool removed = false;
};

// Parts that are absent stay empty: "7" gives a lemma code alone, "7.V" adds the category,
// "7.V:3s" fills all three. The colon is looked for after the first dot, so one inside the lemma
// code does not cut it.
Analysis split_analysis(std::string_view a) {
    Analysis out;
    const std::size_t dot = a.find('.');
    out.code_lemme = a.substr(0, dot);
    if (dot == std::string_view::npos) return out;
    const std::string_view rest = a.substr(dot + 1);
    const std::size_t colon = rest.find(':');
    out.categorie = rest.substr(0, colon);
    if (colon != std::string_view::npos) out.flexion = rest.substr(colon + 1);
    return out;
}


}  // namespace

// For example "fait,7.V:3s/7.V:yms" becomes "fait,7.V:3s|yms".
std::string merge_verb_codes(std::string_view line) {
    const std::optional<DictionaryLine> parsed = parse_dictionary_line(line);
    if (!parsed || line.find(".V") == std::string_view::npos || line.find("V:y") == std::string_view::npos)
        return std::string(line);

    std::vector<Analysis> analyses;
    for_each_analysis(parsed->analyses, [&](std::string_view piece) {
        analyses.push_back(split_analysis(piece));
        return true;
    });
    // Lines returned above are not held to this limit; exactly ten analyses still pass.
    if (analyses.size() > max_analyses) throw Failure("plus de 10 analyses : " + std::string(line));

    // One shared lemma code, whatever the categories, opens the fusion for the whole line; the
    // pairs joined below are not compared by lemma again.
    bool shared = false;
    for (std::size_t i = 0; i < analyses.size() && !shared; ++i)
        for (std::size_t j = i + 1; j < analyses.size() && !shared; ++j)
            shared = analyses[i].code_lemme == analyses[j].code_lemme;
    if (!shared) return std::string(line);

    // The size stands for "no participle joined"; any smaller value is the index of one.
    std::size_t last_participle = analyses.size();
    for (Analysis& finite : analyses) {
        if (finite.categorie != "V" || !(finite.flexion.empty() || is_digit(finite.flexion.front()))) continue;
        for (std::size_t m = 0; m < analyses.size(); ++m) {
            const Analysis& participle = analyses[m];
            if (participle.categorie != "V" || !participle.flexion.starts_with('y')) continue;
            finite.ajouts.append("|").append(participle.flexion);
            last_participle = m;
        }
    }
    // Only the last participle goes: "7.V:3s/7.V:yms/7.V:yfs" gives "7.V:3s|yms|yfs/7.V:yms".
    // Without a finite analysis none goes, yet the line is still rebuilt.
    if (last_participle < analyses.size()) analyses[last_participle].removed = true;

    std::string out(parsed->forme);
    out += ',';
    bool first = true;
    for (const Analysis& a : analyses) {
        if (a.removed) continue;
        if (!first) out += '/';
        first = false;
        out.append(a.code_lemme).append(".").append(a.categorie).append(":").append(a.flexion).append(a.ajouts);
    }
    return out;
}

void FUSIONNER_CODES_VERBAUX(CountingTable& lexique, const FileSystem& files, std::string_view kelmo_res) {
    const std::string folder = resource_file(kelmo_res, resource_paths::fused_verb_codes);
    // Checked before the table is touched, since the loop below replaces its keys.
    if (!files.folder_exists(folder)) throw Failure("dossier absent", folder);
    BucketTexts texts;
    texts.reserve(nb_bucket_files);
    for (const BucketKey key : file_buckets()) {
        // Rebuilt in order, so that look-ups still find the first equal key.
        std::vector<std::string> keys;
        std::vector<LexiconCount> values;
        for (std::size_t i = 0; i < lexique.count(key); ++i) {
            keys.push_back(merge_verb_codes(lexique.key(key, i)));
            values.push_back(lexique.value(key, i));
        }
        // Cleared only once the whole bucket is merged and copied, so a Failure from
        // merge_verb_codes leaves this bucket as it was.
        lexique.clear_bucket(key);
        std::string& bytes = texts.emplace_back();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            lexique.append(key, keys[i], std::move(values[i]));
            bytes.append(keys[i]).append("\r\n");
        }
    }
    // The check comes after the fusion, so it judges the lines as they will be written. It changes
    // the texts alone: a refused key stays in the counting table.
    std::string refused;
    take_out_refused_dictionary_lines(texts, refused);
    RunRecords records(resource_file(kelmo_res, resource_paths::dictionaries));
    records.add_refused(std::move(refused));
    DictionarySet(files, std::string(kelmo_res)).commit([&](FileSetCommit& s) {
        records.stage(s, files, true);
        stage_bucket_folder(s, folder, texts);
    });
}

std::string EXAMINER_CODES_VERBAUX(const CountingTable& lexique) {
    std::string mot;
    for (const auto [length, letter] : file_buckets())
        for (const std::string& key : lexique.keys({length, letter})) mot = key;
    return mot;
}

void AJOUTER_AU_FLECHI(const FileSystem& files, std::string_view chemin_fichier, std::string& balise) {
    // "liste.txt" gives "liste_FLECHI.txt"; a name shorter than four characters gives
    // "_FLECHI.txt" alone.
    const std::string path =
        std::string(chemin_fichier.substr(0, chemin_fichier.size() < 4 ? 0 : chemin_fichier.size() - 4)) + "_FLECHI.txt";
    std::string content = files.read_file(path);  // a missing file is a vd::Failure naming it
    if (!content.empty()) content += "\r\n";
    content += balise;
    files.write_file(path, content);
    // Emptied last, so that an exception while reading or writing leaves the text with the caller.
    balise.clear();
}

}  // namespace vd
