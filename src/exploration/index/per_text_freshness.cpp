/*
 * Finds the texts whose index files were written before their tagged file, and words the question
 * that names them. Each of the three folders gives a vector of entries aligned with `tab_liste`,
 * so position i stands for the same text in all three. The texts found keep the order of the list.
 */
#include "exploration/index/per_text_freshness.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "platform/text.h"
#include "toolkit/ordered_pool.h"

namespace vd {

namespace {

constexpr std::size_t names_shown = 5;

std::vector<std::optional<FolderEntry>> entries_in(const FileSystem& files, const std::string& folder,
                                                   const std::vector<std::string>& tab_liste) {
    // A missing folder gives one empty entry per name, so the three vectors keep equal lengths and
    // can share an index.
    if (!files.folder_exists(folder)) return std::vector<std::optional<FolderEntry>>(tab_liste.size());
    return listed_text_entries(files, folder, tab_liste);
}

}  // namespace

std::vector<std::string> texts_indexed_before_tagging(const FileSystem& files, std::string_view dossier_liste,
                                                      const std::vector<std::string>& tab_liste) {
    const auto tagged = entries_in(files, path_in(dossier_liste, "SORVEN_TT"), tab_liste);
    const auto etiq = entries_in(files, path_in(dossier_liste, "SORVEN_TT/TEXTE_ETIQ"), tab_liste);
    const auto lexindex = entries_in(files, path_in(dossier_liste, "SORVEN_TT/LEXINDEX"), tab_liste);
    std::vector<std::string> stale;
    std::unordered_set<std::string> seen;  // a list may name a text twice
    for (std::size_t i = 0; i < tab_liste.size(); ++i) {
        if (!tagged[i]) continue;
        const std::int64_t tagged_at = tagged[i]->modified_ns;
        // One older file is enough, and a missing one has no say: with the tagged text at 200,
        // index files at 250 and 150 list the text.
        const bool older = (etiq[i] && etiq[i]->modified_ns < tagged_at) ||
                           (lexindex[i] && lexindex[i]->modified_ns < tagged_at);
        if (!older) continue;
        // Keyed by folded name: spellings that fold alike count once, under the first one met.
        if (seen.insert(folded_name(tab_liste[i])).second) stale.push_back(tab_liste[i]);
    }
    return stale;
}

std::string stale_index_question(const std::vector<std::string>& names) {
    std::string question;
    if (names.size() == 1) {
        question = "Les fichiers d'index du texte "_w;
        question += names.front();
        question += " sont plus anciens que son texte étiqueté"_w;
    } else {
        question = "Les fichiers d'index de "_w;
        question += std::to_string(names.size());
        question += " textes sont plus anciens que leur texte étiqueté ("_w;
        // Of seven names, five are written and ", ..." follows, while the count above still says
        // 7.
        for (std::size_t i = 0; i < std::min(names.size(), names_shown); ++i) {
            if (i > 0) question += ", ";
            question += names[i];
        }
        if (names.size() > names_shown) question += ", ...";
        question += ")";
    }
    question += " : l'index ne correspondrait pas à l'étiquetage. Lancez « Réindexer » d'abord. "_w
                "Continuer quand même (O/N) ?"_w;
    return question;
}

}  // namespace vd
