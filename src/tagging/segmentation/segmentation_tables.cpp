#include "tagging/segmentation/segmentation_tables.h"

#include "platform/files.h"

namespace vd {

void WordList::add(std::string_view word) {
    const std::uint32_t h = FirstEntryIndex::hash(word);
    const bool known = index_.find(word, h, words_) != FirstEntryIndex::npos;
    words_.emplace_back(word);
    if (!known) index_.add_last(h, words_);
}

std::string utilities_folder(std::string_view lettre_lecteur) {
    std::string folder(lettre_lecteur);
    folder += ":/KELMORAN/kelmo_res/utilitaires/";
    return folder;
}

namespace {

template <class Visit>
void for_each_line(const FileSystem& fs, const std::string& path, Visit visit) {
    const std::string text = fs.read_file(path);
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    for (std::string_view line : lines) visit(line);
}

std::string resource_path(std::string_view lettre_lecteur, std::string_view rest) {
    std::string path(lettre_lecteur);
    path += rest;
    return path;
}

// Abbreviations: one a line, empty lines skipped, each under its key.
void load_abbreviations(const FileSystem& fs, std::string_view lettre_lecteur, SegmentationTables& tables) {
    for_each_line(fs, utilities_folder(lettre_lecteur) + "ABREVIATIONS.txt", [&](std::string_view line) {
        if (!line.empty()) tables.abreviations.append(CLE_ALPHA_LONGUEUR(line), line);
    });
}

// Prefixes: one a line, empty lines skipped.
void load_prefixes(const FileSystem& fs, std::string_view lettre_lecteur, SegmentationTables& tables) {
    for_each_line(fs, utilities_folder(lettre_lecteur) + "PREFIXES.txt", [&](std::string_view line) {
        if (!line.empty()) tables.prefixes.add(line);
    });
}

// The simple-form dictionary: the 300 bucket files, each form (the text before the first ",") in the
// bucket of its file.
void load_known_forms(const FileSystem& fs, std::string_view lettre_lecteur, SegmentationTables& tables) {
    const std::string folder = resource_path(lettre_lecteur, ":\\KELMORAN/kelmo_res/dico/sorven/");
    for (std::int32_t length = 1; length < nb_length_classes; ++length) {
        for (std::int32_t letter = 1; letter < nb_letter_classes; ++letter) {
            const BucketKey key{length, letter};
            for_each_line(fs, folder + FICHIER_SEAU(key), [&](std::string_view line) {
                if (line.empty()) return;
                tables.formes_connues.append(key, line.substr(0, line.find(',')), "DICO");
            });
        }
    }
}

}  // namespace

void CHARGER_LISTES_SEGMENTATION(const FileSystem& fs, std::string_view lettre_lecteur,
                                 SegmentationTables& tables) {
    const std::string folder = utilities_folder(lettre_lecteur);
    tables.formes_elidees.clear();
    for_each_line(fs, folder + "elide.txt", [&](std::string_view line) { tables.formes_elidees.add(line); });
    tables.postclitiques.clear();
    for_each_line(fs, folder + "postclit.txt", [&](std::string_view line) { tables.postclitiques.add(line); });
}

void load_domain_extensions(const FileSystem& fs, std::string_view lettre_lecteur, SegmentationTables& tables) {
    for (WordList& list : tables.domaines) list.clear();
    for_each_line(fs, utilities_folder(lettre_lecteur) + "domaines_extensions.txt", [&](std::string_view line) {
        if (line.empty()) return;
        tables.domaines[static_cast<std::size_t>(CLE_ALPHA_LONGUEUR(line).classe_lettre)].add(line);
    });
}

void load_segmentation_tables(const FileSystem& fs, std::string_view lettre_lecteur, SegmentationTables& tables) {
    tables.abreviations.clear();
    tables.prefixes.clear();
    tables.formes_connues.clear();
    load_abbreviations(fs, lettre_lecteur, tables);
    CHARGER_LISTES_SEGMENTATION(fs, lettre_lecteur, tables);
    load_prefixes(fs, lettre_lecteur, tables);
    load_known_forms(fs, lettre_lecteur, tables);
    load_domain_extensions(fs, lettre_lecteur, tables);
}

}  // namespace vd
