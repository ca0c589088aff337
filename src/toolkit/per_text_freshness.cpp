/*
 * Compares the write times of tagged texts and their index files, and turns the names found stale
 * into a French yes/no question. The last function drives the others: it collects the stale names,
 * returns at once when there are none, and otherwise builds the question and asks it. Nothing is
 * kept between calls, so each check looks at the folders again.
 */
#include "toolkit/per_text_freshness.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "platform/text.h"
#include "toolkit/closed_question.h"
#include "toolkit/formats/per_text_folders.h"
#include "toolkit/list_run.h"
#include "toolkit/ordered_pool.h"

namespace vd {

namespace {

constexpr std::size_t names_shown = 5;

// Callers read the result by position in `tab_liste`, so a missing folder still yields one empty
// slot per name; a shorter vector would be read past its end.
std::vector<std::optional<FolderEntry>> entries_in(const FileSystem& files, const std::string& folder,
                                                   const std::vector<std::string>& tab_liste) {
    if (!files.folder_exists(folder)) return std::vector<std::optional<FolderEntry>>(tab_liste.size());
    return listed_text_entries(files, folder, tab_liste);
}

}  // namespace

bool indexed_before_tagging(const std::optional<FolderEntry>& indexed, const FolderEntry& tagged) {
    return indexed && indexed->modified_ns < tagged.modified_ns;
}

std::vector<std::string> texts_indexed_before_tagging(const FileSystem& files, std::string_view dossier_liste,
                                                      const std::vector<std::string>& tab_liste,
                                                      const std::vector<std::string_view>& index_folders) {
    const auto tagged = entries_in(files, path_in(dossier_liste, per_text::root), tab_liste);
    std::vector<std::vector<std::optional<FolderEntry>>> indexed;
    for (std::string_view folder : index_folders)
        indexed.push_back(entries_in(files, per_text::in_corpus(dossier_liste, folder), tab_liste));
    std::vector<std::string> stale;
    std::unordered_set<std::string> seen;  // a list may name a text twice
    for (std::size_t i = 0; i < tab_liste.size(); ++i) {
        // This test has to come before the comparison below, which dereferences the tagged entry.
        if (!tagged[i]) continue;
        // One older file in one folder is enough. With no index folders the result is false, so no
        // text is listed.
        const bool older = std::any_of(indexed.begin(), indexed.end(), [&](const auto& entries) {
            return indexed_before_tagging(entries[i], *tagged[i]);
        });
        if (!older) continue;
        // Names are compared folded, so two spellings that fold alike are reported once, under the
        // first one found stale.
        if (seen.insert(folded_name(tab_liste[i])).second) stale.push_back(tab_liste[i]);
    }
    return stale;
}

std::string index_files_of(const std::vector<std::string>& names, std::string_view one, std::string_view many) {
    std::string text;
    // An empty list would take the plural branch and read "0 textes" with empty parentheses, so
    // callers check for it first.
    if (names.size() == 1) {
        text = "Les fichiers d'index du texte "_w;
        text += names.front();
        text += ' ';
        text += one;
    } else {
        text = "Les fichiers d'index de "_w;
        text += std::to_string(names.size());
        text += " textes ";
        text += many;
        text += " (";
        for (std::size_t i = 0; i < std::min(names.size(), names_shown); ++i) {
            if (i > 0) text += ", ";
            text += names[i];
        }
        // Seven names give five and then the ellipsis; exactly five give no ellipsis.
        if (names.size() > names_shown) text += ", ...";
        text += ")";
    }
    return text;
}

std::string stale_index_question(const std::vector<std::string>& names, std::string_view consequence) {
    std::string question = index_files_of(names, "sont plus anciens que son texte étiqueté"_w,
                                          "sont plus anciens que leur texte étiqueté"_w);
    question += " : ";
    question += consequence;
    question += ". Lancez « Réindexer » d'abord. Continuer quand même (O/N) ?"_w;
    return question;
}

bool stale_index_accepted(const FileSystem& files, Dialogs& dialogs, std::string_view dossier_liste,
                          const std::vector<std::string>& tab_liste,
                          const std::vector<std::string_view>& index_folders, std::string_view consequence) {
    const std::vector<std::string> stale = texts_indexed_before_tagging(files, dossier_liste, tab_liste, index_folders);
    if (stale.empty()) return true;
    const std::string question = stale_index_question(stale, consequence);
    const auto answer = ask_closed(dialogs, {question, "FICHIERS D'INDEX ANCIENS !", "N", answers_o_n});
    // A missing answer counts as a refusal, like any answer other than "O".
    return answer && *answer == "O";
}

}  // namespace vd
