/*
 * Loads the word tables that segmentation consults, reading each list file whole and adding its
 * lines to hash-indexed lists. load_segmentation_tables runs the loaders in a fixed order on one
 * shared set of tables. Tables are emptied before they are refilled, so a failed read can leave
 * some empty or partly loaded; a later full load starts again from empty.
 */
#include "tagging/segmentation/segmentation_tables.h"

#include "platform/files.h"
#include "toolkit/formats/resource_loaders.h"
#include "toolkit/formats/resource_paths.h"

namespace vd {

void WordList::add(std::string_view word) {
    const std::uint32_t h = FirstEntryIndex::hash(word);
    // Looked up before the word is appended, and indexed only when new: a repeat grows the list
    // but the index keeps pointing at the first entry. add_last needs the word already at the end
    // of words_.
    const bool known = index_.find(word, h, words_) != FirstEntryIndex::npos;
    words_.emplace_back(word);
    if (!known) index_.add_last(h, words_);
}

std::string utilities_folder(std::string_view lettre_lecteur) {
    return resource_file(resource_prefix(lettre_lecteur), resource_paths::utilities) + "/";
}

namespace {

// The lines are views into the local text, so a visitor must copy what it keeps, as WordList::add
// does.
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
    const std::string folder = utilities_folder(lettre_lecteur);
    tables.formes_elidees.clear();
    for_each_line(fs, folder + "elide.txt", [&](std::string_view line) { tables.formes_elidees.add(line); });
    tables.postclitiques.clear();
    for_each_line(fs, folder + "postclit.txt", [&](std::string_view line) { tables.postclitiques.add(line); });
}

void load_domain_extensions(const FileSystem& fs, std::string_view lettre_lecteur, SegmentationTables& tables) {
    // Every class is emptied, since the new file may hold no word for a class filled earlier.
    for (WordList& list : tables.domaines) list.clear();
    for_each_line(fs, utilities_folder(lettre_lecteur) + "domaines_extensions.txt", [&](std::string_view line) {
        if (line.empty()) return;
        // Filed by the same key that is_domain computes, so a look-up searches one class list
        // only.
        tables.domaines[static_cast<std::size_t>(CLE_ALPHA_LONGUEUR(line).classe_lettre)].add(line);
    });
}

void load_segmentation_tables(const FileSystem& fs, std::string_view lettre_lecteur, SegmentationTables& tables,
                              unsigned threads) {
    const std::string kelmo_res = resource_prefix(lettre_lecteur);
    // Only these three are emptied here; the loaders of the other lists empty their own.
    tables.abreviations.clear();
    tables.prefixes.clear();
    tables.formes_connues.clear();
    CHARGER_TABLE_ABREVIATIONS(fs, kelmo_res, tables.abreviations);
    CHARGER_LISTES_SEGMENTATION(fs, lettre_lecteur, tables);
    std::vector<std::string> prefixes;
    CHARGER_PREFIXES(fs, kelmo_res, prefixes);
    for (const std::string& p : prefixes) tables.prefixes.add(p);
    CHARGER_DICO_FORMES_SIMPLES(fs, kelmo_res, tables.formes_connues, threads);
    load_domain_extensions(fs, lettre_lecteur, tables);
}

}  // namespace vd
