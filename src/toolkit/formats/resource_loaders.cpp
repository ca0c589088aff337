#include "toolkit/formats/resource_loaders.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/parallel_jobs.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/case_rules.h"
#include "toolkit/formats/dictionary_line.h"
#include "toolkit/formats/foreign_word_files.h"
#include "toolkit/formats/tab_pair.h"

namespace vd {

namespace {

struct WholeFile {
    std::string path;
    std::string bytes;
};

WholeFile read_whole(const FileReader& files, std::string path) {
    std::string bytes = files.read_file(path);
    return {std::move(path), std::move(bytes)};
}

// Wrong forms and accent corrections: the text before the first TAB of each non-empty line. Every line
// is checked before the table changes.
void load_tab_keys(const FileReader& files, std::string_view kelmo_res, std::string_view place,
                   std::string_view marker, KnownForms& formes_connues) {
    const std::string folder = resource_file(kelmo_res, place);
    const BucketTexts texts = read_bucket_folder(files, folder);
    for_each_tab_pair(texts, folder, [](const BucketKey&, long, const TabPair&) {});
    const std::string tagged(marker);
    for_each_tab_pair(texts, folder,
                      [&](const BucketKey& key, long, const TabPair& pair) { formes_connues.append(key, pair.cle, tagged); });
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
    const std::string folder = resource_file(kelmo_res, resource_paths::simple_forms);
    std::vector<WholeFile> read(nb_bucket_files);
    std::vector<long> without_comma(nb_bucket_files, 0);
    run_jobs(nb_bucket_files, threads, [&](unsigned, std::size_t i) {
        read[i] = read_whole(files, bucket_path(folder, bucket_of_file(i)));
        std::vector<std::string_view> lines;
        split_lines(read[i].bytes, lines);
        for (std::size_t n = 0; n < lines.size(); ++n)
            if (!lines[n].empty() && !parse_dictionary_line(lines[n])) {
                without_comma[i] = static_cast<long>(n + 1);
                return;
            }
    });
    for (std::size_t i = 0; i < nb_bucket_files; ++i)
        if (without_comma[i] != 0) throw_dictionary_fault(DictionaryFault::no_comma, read[i].path, without_comma[i]);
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
            else formes_connues.append(key, parse_dictionary_line(line)->forme, dico);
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
    const std::string folder = resource_file(kelmo_res, resource_paths::corrections);
    const BucketTexts texts = read_bucket_folder(files, folder);
    for_each_tab_pair(texts, folder, [](const BucketKey&, long, const TabPair&) {});
    std::vector<std::string_view> lines;
    for (const BucketKey key : file_buckets()) {
        split_lines(texts[bucket_file_index(key)], lines);
        for (std::string_view line : lines) {
            if (line.empty()) {
                formes_annexes.append(key, {}, AnnexEntry{});
                continue;
            }
            const TabPair pair = *split_tab_pair(line);
            formes_annexes.append(key, pair.cle, AnnexEntry{std::string(pair.valeur), 0});
        }
    }
}

void CHARGER_ETRANGERS(const FileReader& files, std::string_view kelmo_res, KnownForms& formes_connues) {
    const std::vector<std::string> lists = read_foreign_lists(files, resource_file(kelmo_res, resource_paths::foreign_words));
    const std::string etr(marker_foreign);
    std::vector<std::string_view> lines;
    for (const auto [length, language] : foreign_lists()) {
        split_lines(lists[foreign_index(length, language)], lines);
        for (std::string_view line : lines) {
            // The file gives the length class; only the letter class comes from the word.
            const BucketKey key{length, CLE_ALPHA_LONGUEUR(line).classe_lettre};
            formes_connues.append(key, line, etr);
        }
    }
}

void CHARGER_COMPOSANTS(const FileReader& files, std::string_view kelmo_res, KnownForms& formes_connues) {
    const WholeFile file = read_whole(files, resource_file(kelmo_res, resource_paths::compound_members));
    load_once_each(file, marker_compound_member, false, 2, formes_connues);
}

void CHARGER_ABREVIATIONS(const FileReader& files, std::string_view kelmo_res, KnownForms& formes_connues) {
    const WholeFile file = read_whole(files, resource_file(kelmo_res, resource_paths::abbreviations));
    load_once_each(file, marker_abbreviation, false, 0, formes_connues);
}

void CHARGER_ROMAINS(const FileReader& files, std::string_view kelmo_res, KnownForms& formes_connues) {
    const WholeFile file = read_whole(files, resource_file(kelmo_res, resource_paths::roman_numerals));
    load_once_each(file, marker_roman_numeral, true, 0, formes_connues);
}

void CHARGER_PREFIXES(const FileReader& files, std::string_view kelmo_res, std::vector<std::string>& prefixes) {
    const WholeFile file = read_whole(files, resource_file(kelmo_res, resource_paths::prefixes));
    std::vector<std::string_view> lines;
    split_lines(file.bytes, lines);
    for (std::string_view line : lines)
        if (!line.empty()) prefixes.emplace_back(line);
}

void CHARGER_TABLE_ABREVIATIONS(const FileReader& files, std::string_view kelmo_res, AbbreviationTable& abreviations) {
    const WholeFile file = read_whole(files, resource_file(kelmo_res, resource_paths::abbreviations));
    std::vector<std::string_view> lines;
    split_lines(file.bytes, lines);
    for (std::string_view line : lines)
        if (!line.empty()) abreviations.append(CLE_ALPHA_LONGUEUR(line), line);
}

}  // namespace vd
