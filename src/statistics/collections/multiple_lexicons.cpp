/*
 * Builds one sorted frequency lexicon per list entry from that entry's partition files.
 * RELEVE_LEXIQUES_MULTIPLES first makes sure that the index folder exists and, for lemmas, that
 * the words carry them, and otherwise returns an outcome that says which is lacking. It then sums
 * the counts per key, sorts them and hands each lexicon to a ResultFolder, which is committed
 * after the last entry.
 */
#include "statistics/collections/multiple_lexicons.h"

#include "platform/failure.h"
#include "platform/numbers.h"
#include "statistics/collections/index_lines.h"
#include "statistics/collections/sorted_lexicon.h"
#include "toolkit/formats/partition_files.h"
#include "toolkit/list_choice.h"
#include "toolkit/result_folder.h"
#include "toolkit/formats/per_text_folders.h"

namespace vd {

std::string_view multiple_lexicon_suffix(NiveauReleve niveau) {
    switch (niveau) {
        case NiveauReleve::lower_forms: return "_FORMIN.txt";
        case NiveauReleve::written_forms: return "_FORMES_TYP.txt";
        case NiveauReleve::lemmas: return "_LEMMES.txt";
        case NiveauReleve::proper_nouns: return "_NP.txt";
    }
    // Reached just by a value that is none of the enumerators listed above.
    return "";
}

ReleveResult RELEVE_LEXIQUES_MULTIPLES(const FileSystem& files, std::string_view dossier_corpus,
                                        const std::vector<std::string>& tab_liste, NiveauReleve niveau,
                                        ReleveProgress& progress) {
    require_list_names(tab_liste, dossier_corpus);
    const std::string corpus(dossier_corpus);
    const std::string dossier_resultats = corpus + "/LEXIQUES_MULTIPLES";
    const std::string dossier_travail = per_text::in_corpus(corpus, per_text::lexicon) + "/";
    ReleveResult result;
    if (!files.folder_exists(dossier_travail)) {
        result.outcome = ReleveOutcome::not_indexed;
        return result;
    }
    // The partition files of each entry, all named before the first is read.
    std::vector<std::vector<std::string>> partitions(tab_liste.size());
    for (std::size_t i = 0; i < tab_liste.size(); ++i) partitions[i] = partition_files(files, dossier_travail + tab_liste[i]);
    // Checked ahead of the ResultFolder, so a refused run leaves the lexicons of an earlier one as
    // they were.
    if (niveau == NiveauReleve::lemmas) {
        result.sans_lemmes = lemma_gaps(files, tab_liste, partitions);
        if (!result.sans_lemmes.empty()) {
            result.outcome = ReleveOutcome::no_lemmas;
            return result;
        }
    }
    // The lexicons of the run replace those of an earlier one all together or not at all: the distances
    // never read some entries of each. LEXIQUES_MULTIPLES is made with them.
    ResultFolder folder(files, dossier_resultats);
    progress.show();
    LexiqueSeaux lexicon;
    SortedLexicon sorted;
    std::string key;
    std::string contents;
    for (std::size_t i = 0; i < tab_liste.size(); ++i) {
        // Emptied for each entry but not between its partitions: a key counted 3 in one file and 4
        // in the next ends at 7.
        lexicon.clear();
        progress.entry(i + 1, tab_liste.size());
        for (const std::string& nom_fichier : partitions[i]) {
            files.read_file_into(nom_fichier, contents);
            for_each_partition_line(contents, nom_fichier, [&](const LexindexLine& line, long number) {
                const IndexLine index_entry{line, number};
                // The count is read before the key is tested, so a malformed count is met even on
                // a line that yields no key.
                const std::int32_t count = index_count(index_entry, nom_fichier);
                lexicon_key(ANALYSER_BALISE_FORME_LEMME(index_entry.tag), niveau, nullptr, AmbiguousLemmas::ordinary, key);
                if (key.empty()) return;
                count_item(lexicon, key, count, nom_fichier, number);
            });
        }
        write_sorted_lexicon(lexicon, entry_lexicon_top, false, sorted);
        folder.write(tab_liste[i] + std::string(multiple_lexicon_suffix(niveau)), sorted.texte);
    }
    // A failure thrown in the loop skips this call and leaves the set uncommitted; dossier is
    // filled in afterwards, so it names a finished set.
    folder.commit();
    result.dossier = dossier_resultats;
    return result;
}

}  // namespace vd
