#include "dictionaries/verb_code_fusion.h"

#include <vector>

#include "platform/failure.h"
#include "platform/files.h"
#include "platform/text.h"
#include "toolkit/bucket_files.h"
#include "toolkit/resource_paths.h"

namespace vd {

namespace {

constexpr std::size_t max_analyses = 10;

struct Analysis {
    std::string_view code_lemme, categorie, flexion;
    std::string ajouts;  // the participle codes appended to the flexion
    bool removed = false;
};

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

std::string merge_verb_codes(std::string_view line) {
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos || line.find(".V") == std::string_view::npos ||
        line.find("V:y") == std::string_view::npos)
        return std::string(line);

    std::vector<Analysis> analyses;
    std::string_view rest = line.substr(comma + 1);
    for (;;) {
        const std::size_t slash = rest.find('/');
        analyses.push_back(split_analysis(rest.substr(0, slash)));
        if (slash == std::string_view::npos) break;
        rest = rest.substr(slash + 1);
    }
    if (analyses.size() > max_analyses) throw Failure("plus de 10 analyses : " + std::string(line));

    bool shared = false;
    for (std::size_t i = 0; i < analyses.size() && !shared; ++i)
        for (std::size_t j = i + 1; j < analyses.size() && !shared; ++j)
            shared = analyses[i].code_lemme == analyses[j].code_lemme;
    if (!shared) return std::string(line);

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
    if (last_participle < analyses.size()) analyses[last_participle].removed = true;

    std::string out(line.substr(0, comma + 1));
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
    if (!files.folder_exists(folder)) throw Failure("dossier absent", folder);
    std::string bytes;
    for (const BucketKey key : file_buckets()) {
        // Rebuilt in order, so that look-ups still find the first equal key.
        std::vector<std::string> keys;
        std::vector<LexiconCount> values;
        for (std::size_t i = 0; i < lexique.count(key); ++i) {
            keys.push_back(merge_verb_codes(lexique.key(key, i)));
            values.push_back(lexique.value(key, i));
        }
        lexique.clear_bucket(key);
        bytes.clear();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            lexique.append(key, keys[i], std::move(values[i]));
            bytes.append(keys[i]).append("\r\n");
        }
        files.write_file(bucket_path(folder, key), bytes);
    }
}

std::string EXAMINER_CODES_VERBAUX(const CountingTable& lexique) {
    std::string mot;
    for (const auto [length, letter] : file_buckets())
        for (const std::string& key : lexique.keys({length, letter})) mot = key;
    return mot;
}

void AJOUTER_AU_FLECHI(const FileSystem& files, std::string_view chemin_fichier, std::string& balise) {
    const std::string path =
        std::string(chemin_fichier.substr(0, chemin_fichier.size() < 4 ? 0 : chemin_fichier.size() - 4)) + "_FLECHI.txt";
    std::string content = files.read_file(path);  // a missing file is a vd::Failure naming it
    if (!content.empty()) content += "\r\n";
    content += balise;
    files.write_file(path, content);
    balise.clear();
}

}  // namespace vd
