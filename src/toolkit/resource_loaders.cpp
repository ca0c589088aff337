#include "toolkit/resource_loaders.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/failure.h"
#include "toolkit/case_rules.h"
#include "platform/parallel_jobs.h"

namespace vd {

std::string resource_prefix(std::string_view lettre_lecteur) {
    std::string prefix(lettre_lecteur);
    prefix += ":/KELMORAN/kelmo_res";
    return prefix;
}

namespace {

struct WholeFile {
    std::string path;
    std::string bytes;
};

std::string join(std::string_view a, std::string_view b, std::string_view c = {}) {
    std::string s;
    s.reserve(a.size() + b.size() + c.size());
    s += a;
    s += b;
    s += c;
    return s;
}

WholeFile read_whole(const FileReader& files, std::string path) {
    std::string bytes = files.read_file(path);
    return {std::move(path), std::move(bytes)};
}

// The 300 files of a bucket folder in load order (see bucket_of_file).
std::vector<WholeFile> read_bucket_folder(const FileReader& files, std::string_view kelmo_res,
                                          std::string_view folder) {
    std::vector<WholeFile> read;
    read.reserve(nb_bucket_files);
    for (std::size_t i = 0; i < nb_bucket_files; ++i)
        read.push_back(read_whole(files, join(kelmo_res, folder, FICHIER_SEAU(bucket_of_file(i)))));
    return read;
}

// Refuses the load when a non-empty line lacks `separator`: the loaders key every line by the text
// before it, and a line without one is a damaged file, not a word.
void require_separator(const std::vector<WholeFile>& read, char separator, std::string_view what,
                       std::vector<std::string_view>& lines) {
    for (const WholeFile& file : read) {
        split_lines(file.bytes, lines);
        for (std::size_t n = 0; n < lines.size(); ++n)
            if (!lines[n].empty() && lines[n].find(separator) == std::string_view::npos)
                throw Failure(std::string(what), file.path, static_cast<long>(n + 1));
    }
}

std::string_view before(std::string_view line, char separator) {
    return line.substr(0, line.find(separator));
}

// Wrong forms and accent corrections: the text before the first TAB of each non-empty line.
void load_tab_keys(const FileReader& files, std::string_view kelmo_res, std::string_view folder,
                   std::string_view marker, KnownForms& formes_connues) {
    const std::vector<WholeFile> read = read_bucket_folder(files, kelmo_res, folder);
    std::vector<std::string_view> lines;
    require_separator(read, '\t', "ligne sans tabulation", lines);
    for (std::size_t i = 0; i < read.size(); ++i) {
        const BucketKey key = bucket_of_file(i);
        split_lines(read[i].bytes, lines);
        for (std::string_view line : lines)
            if (!line.empty()) formes_connues.append(key, before(line, '\t'), std::string(marker));
    }
}

// Each whole line in its own bucket, unless that bucket holds it already.
void load_once_each(const WholeFile& file, std::string_view marker, bool lower_case, std::int32_t min_length_class,
                    KnownForms& formes_connues) {
    std::vector<std::string_view> lines;
    split_lines(file.bytes, lines);
    std::string mot;
    for (std::string_view line : lines) {
        mot.assign(line);
        if (lower_case) MINUSCULISER(mot);
        const BucketKey key = CLE_ALPHA_LONGUEUR(mot);
        if (key.classe_longueur < min_length_class) continue;
        formes_connues.find_or_append(key, mot, std::string(marker));
    }
}

}  // namespace

void CHARGER_DICO_FORMES_SIMPLES(const FileReader& files, std::string_view kelmo_res, KnownForms& formes_connues,
                                 unsigned threads) {
    // Each file fills a bucket of its own: the files are read, checked and entered on their own, the
    // first missing file and the first line without a comma in file order stopping the load before
    // anything is entered.
    // Each file is cut into lines twice, to check it and to enter it: keeping the lines of all the files
    // between the two would raise the segmentation's peak memory by a tenth.
    std::vector<WholeFile> read(nb_bucket_files);
    std::vector<long> without_comma(nb_bucket_files, 0);
    run_jobs(nb_bucket_files, threads, [&](unsigned, std::size_t i) {
        read[i] = read_whole(files, join(kelmo_res, resource_paths::simple_forms, FICHIER_SEAU(bucket_of_file(i))));
        std::vector<std::string_view> lines;
        split_lines(read[i].bytes, lines);
        for (std::size_t n = 0; n < lines.size(); ++n)
            if (!lines[n].empty() && lines[n].find(',') == std::string_view::npos) {
                without_comma[i] = static_cast<long>(n + 1);
                return;
            }
    });
    for (std::size_t i = 0; i < nb_bucket_files; ++i)
        if (without_comma[i] != 0) throw Failure("ligne de dictionnaire sans virgule", read[i].path, without_comma[i]);
    const std::string dico(marker_dictionary);
    run_jobs(nb_bucket_files, threads, [&](unsigned, std::size_t i) {
        const BucketKey key = bucket_of_file(i);
        std::vector<std::string_view> lines;
        split_lines(read[i].bytes, lines);
        formes_connues.reserve(key, lines.size());
        for (std::string_view line : lines) {
            // An empty line keeps its slot, so that commands rewriting the dictionary from the table
            // give it back in place; its form and marker are empty.
            if (line.empty()) formes_connues.append(key, {}, std::string{});
            else formes_connues.append(key, before(line, ','), dico);
        }
        // A file inserted is released at once: the allocator hands its memory to the growing buckets.
        std::string().swap(read[i].bytes);
    });
}

void CHARGER_RESCOR(const FileReader& files, std::string_view kelmo_res, KnownForms& formes_connues) {
    load_tab_keys(files, kelmo_res, resource_paths::corrections, marker_correction, formes_connues);
}

void CHARGER_DICO_ACCENTS(const FileReader& files, std::string_view kelmo_res, KnownForms& formes_connues) {
    load_tab_keys(files, kelmo_res, resource_paths::accent_corrections, marker_accent_correction, formes_connues);
}

void CHARGER_PAIRES_RESCOR(const FileReader& files, std::string_view kelmo_res, AnnexForms& formes_annexes) {
    const std::vector<WholeFile> read = read_bucket_folder(files, kelmo_res, resource_paths::corrections);
    std::vector<std::string_view> lines;
    require_separator(read, '\t', "ligne sans tabulation", lines);
    for (std::size_t i = 0; i < read.size(); ++i) {
        const BucketKey key = bucket_of_file(i);
        split_lines(read[i].bytes, lines);
        for (std::string_view line : lines) {
            if (line.empty()) {
                formes_annexes.append(key, {}, AnnexEntry{});
                continue;
            }
            const std::size_t tab = line.find('\t');
            formes_annexes.append(key, line.substr(0, tab), AnnexEntry{std::string(line.substr(tab + 1)), 0});
        }
    }
}

void CHARGER_ETRANGERS(const FileReader& files, std::string_view kelmo_res, KnownForms& formes_connues) {
    constexpr std::int32_t nb_languages = 11;
    std::vector<WholeFile> read;
    std::vector<std::int32_t> length_of_file;
    for (std::int32_t length = 1; length < nb_length_classes; ++length) {
        for (std::int32_t language = 1; language <= nb_languages; ++language) {
            std::string name = std::to_string(length);
            name += '_';
            if (language < 10) name += '0';
            name += std::to_string(language);
            name += ".txt";
            read.push_back(read_whole(files, join(kelmo_res, resource_paths::foreign_words, name)));
            length_of_file.push_back(length);
        }
    }
    const std::string etr(marker_foreign);
    std::vector<std::string_view> lines;
    for (std::size_t i = 0; i < read.size(); ++i) {
        split_lines(read[i].bytes, lines);
        for (std::string_view line : lines) {
            // The file gives the length class; only the letter class comes from the word.
            const BucketKey key{length_of_file[i], CLE_ALPHA_LONGUEUR(line).classe_lettre};
            formes_connues.append(key, line, etr);
        }
    }
}

void CHARGER_COMPOSANTS(const FileReader& files, std::string_view kelmo_res, KnownForms& formes_connues) {
    const WholeFile file = read_whole(files, join(kelmo_res, resource_paths::compound_members));
    load_once_each(file, marker_compound_member, false, 2, formes_connues);
}

void CHARGER_ABREVIATIONS(const FileReader& files, std::string_view kelmo_res, KnownForms& formes_connues) {
    const WholeFile file = read_whole(files, join(kelmo_res, resource_paths::abbreviations));
    load_once_each(file, marker_abbreviation, false, 0, formes_connues);
}

void CHARGER_ROMAINS(const FileReader& files, std::string_view kelmo_res, KnownForms& formes_connues) {
    const WholeFile file = read_whole(files, join(kelmo_res, resource_paths::roman_numerals));
    load_once_each(file, marker_roman_numeral, true, 0, formes_connues);
}

void CHARGER_PREFIXES(const FileReader& files, std::string_view kelmo_res, std::vector<std::string>& prefixes) {
    const WholeFile file = read_whole(files, join(kelmo_res, resource_paths::prefixes));
    std::vector<std::string_view> lines;
    split_lines(file.bytes, lines);
    for (std::string_view line : lines)
        if (!line.empty()) prefixes.emplace_back(line);
}

void CHARGER_TABLE_ABREVIATIONS(const FileReader& files, std::string_view kelmo_res, AbbreviationTable& abreviations) {
    const WholeFile file = read_whole(files, join(kelmo_res, resource_paths::abbreviations));
    std::vector<std::string_view> lines;
    split_lines(file.bytes, lines);
    for (std::string_view line : lines)
        if (!line.empty()) abreviations.append(CLE_ALPHA_LONGUEUR(line), line);
}

}  // namespace vd
