/*
 * Finds the list entries whose index files hold words but no lemma, and builds the refusal shown
 * to the user. lemma_gaps fills a LemmaGaps, the type a ReleveResult carries to releve_refusal,
 * which names the entries only if another one has lemmas. A separate question covers index files
 * older than their tagged text.
 */
#include "statistics/collections/index_lines.h"

#include <string>

#include "toolkit/formats/count_lines.h"
#include "toolkit/formats/per_text_folders.h"
#include "toolkit/per_text_freshness.h"
#include "toolkit/token_tags.h"

namespace vd {

std::int32_t index_count(const IndexLine& line, std::string_view file) {
    return checked_count32(line.count, file, line.number);
}

LemmaGaps lemma_gaps(const FileSystem& files, const std::vector<std::string>& tab_liste,
                     const std::vector<std::vector<std::string>>& paths) {
    LemmaGaps gaps;
    std::string contents;
    for (std::size_t i = 0; i < tab_liste.size(); ++i) {
        bool words = false, lemma = false;
        for (const std::string& path : paths[i]) {
            files.read_file_into(path, contents);
            for_each_index_line(contents, path, [&](const IndexLine& line) {
                // The walk cannot be stopped from here: after the first lemma the remaining lines
                // are still cut, and one short of a TAB still throws.
                if (lemma) return;
                words = true;
                lemma = !ANALYSER_BALISE_FORME_LEMME(line.tag).lemme_balise.empty();
            });
            // One lemma settles the entry, so its later files are not opened.
            if (lemma) break;
        }
        // If A has a lemma, B has words without one and C is empty, some_lemma is true and entries
        // is {B}.
        if (lemma) gaps.some_lemma = true;
        else if (words) gaps.entries.push_back(tab_liste[i]);
    }
    return gaps;
}

LemmaGaps lemma_gaps(const FileSystem& files, const std::vector<std::string>& tab_liste,
                     const std::vector<std::string>& paths) {
    std::vector<std::vector<std::string>> each;
    each.reserve(paths.size());
    for (const std::string& path : paths) each.push_back({path});
    return lemma_gaps(files, tab_liste, each);
}

std::string releve_refusal(const ReleveResult& result) {
    if (result.outcome == ReleveOutcome::not_indexed) return std::string(message_non_indexe);
    // Here the gaps are all the entries that have words, so none is singled out.
    if (!result.sans_lemmes.some_lemma) return std::string(message_sans_lemmes);
    std::string message = index_files_of(result.sans_lemmes.entries, "ne portent aucun lemme", "ne portent aucun lemme");
    message += " : lancez « Réindexer » puis « Indexer »."_w;
    return message;
}

bool stale_lemma_index_accepted(const FileSystem& files, Dialogs& dialogs, std::string_view dossier_corpus,
                                const std::vector<std::string>& tab_liste) {
    return stale_index_accepted(files, dialogs, dossier_corpus, tab_liste, {per_text::lexicon},
                                "le relevé des lemmes ne correspondrait pas à l'étiquetage"_w);
}

}  // namespace vd
