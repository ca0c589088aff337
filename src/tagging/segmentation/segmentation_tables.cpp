#include "tagging/segmentation/segmentation_tables.h"

#include "platform/files.h"

namespace vd {

void WordList::add(std::string_view word) {
    const std::uint32_t h = FirstEntryIndex::hash(word);
    const bool known = index_.find(word, h, words_) != FirstEntryIndex::npos;
    words_.emplace_back(word);
    if (!known) index_.add_last(h, words_);
}

std::string dossier_utilitaires(std::string_view lettre_lecteur) {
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

}  // namespace

void CHARGER_LISTES_SEGMENTATION(const FileSystem& fs, std::string_view lettre_lecteur,
                                 SegmentationTables& tables) {
    const std::string folder = dossier_utilitaires(lettre_lecteur);
    tables.formes_elidees.clear();
    for_each_line(fs, folder + "elide.txt", [&](std::string_view line) { tables.formes_elidees.add(line); });
    tables.postclitiques.clear();
    for_each_line(fs, folder + "postclit.txt", [&](std::string_view line) { tables.postclitiques.add(line); });
}

void charger_domaines(const FileSystem& fs, std::string_view lettre_lecteur, SegmentationTables& tables) {
    for (WordList& list : tables.domaines) list.clear();
    for_each_line(fs, dossier_utilitaires(lettre_lecteur) + "domaines_extensions.txt", [&](std::string_view line) {
        if (line.empty()) return;
        tables.domaines[static_cast<std::size_t>(CLE_ALPHA_LONGUEUR(line).classe_lettre)].add(line);
    });
}

}  // namespace vd
