/*
 * Counts the items of several per-text index files into one lexicon and writes it, with a memo of
 * its totals, to the corpus's LEXIQUES folder. RELEVE_LEXIQUE first checks that the index folder
 * exists and, for lemmas, that no entry lacks them; a refusal returns before anything is written.
 * Each text then passes through CUMULER_LEXIQUE_TEXTE, which adds to the same buckets. Sorting,
 * the choice of a free stamp and the staging of the files follow, and one commit ends the run.
 */
#include "statistics/collections/lexicon_releve.h"

#include "platform/numbers.h"
#include "statistics/collections/index_lines.h"
#include "statistics/collections/sorted_lexicon.h"
#include "toolkit/list_choice.h"
#include "toolkit/result_folder.h"
#include "toolkit/stamped_names.h"
#include "toolkit/formats/per_text_folders.h"

namespace vd {

namespace {

// The stamp is joined straight onto this prefix. The last return serves a value outside the
// enumeration, which the switch lets through.
std::string_view lexicon_prefix(NiveauReleve niveau) {
    switch (niveau) {
        case NiveauReleve::lower_forms: return "FORMES_MIN_";
        case NiveauReleve::written_forms: return "FORMES_TYP_";
        case NiveauReleve::lemmas: return "LEMMES_";
        case NiveauReleve::proper_nouns: return "NP";
    }
    return "";
}

}  // namespace

// Adds to `lexicon` without clearing it, so successive calls accumulate texts, while the returned
// counts start from zero at each call and cover this text alone.
LexiconCounts CUMULER_LEXIQUE_TEXTE(std::string_view nom_fichier, std::string_view contents, NiveauReleve niveau,
                                    const PostClitics* postclitiques, LexiqueSeaux& lexicon) {
    LexiconCounts counts;
    std::string key;
    for_each_index_line(contents, nom_fichier, [&](const IndexLine& line) {
        lexicon_key(ANALYSER_BALISE_FORME_LEMME(line.tag), niveau, postclitiques, AmbiguousLemmas::apart, key);
        // A tag that gives no item leaves before its count is read and adds nothing to N. At the
        // proper-noun level, N therefore covers only forms with a capital initial.
        if (key.empty()) return;
        const std::int32_t count = index_count(line, nom_fichier);
        counts.nb_occurrences += count;
        if (count_item(lexicon, key, count, nom_fichier, line.number)) ++counts.nb_vocables;
    });
    return counts;
}

ReleveLexiqueResult RELEVE_LEXIQUE(const FileSystem& files, const ReleveLexiqueInput& input,
                                   ReleveProgress& progress) {
    require_list_names(input.tab_liste, input.dossier_corpus);
    const std::string corpus(input.dossier_corpus);
    const std::string dossier_resultats = corpus + "/LEXIQUES";
    const std::string dossier_travail = per_text::in_corpus(corpus, per_text::lexicon) + "/";
    // A relevé that writes nothing (a corpus not indexed, a full disk) leaves no empty LEXIQUES.
    ReleveLexiqueResult result;
    if (!files.folder_exists(dossier_travail)) {
        result.outcome = ReleveOutcome::not_indexed;
        return result;
    }
    std::vector<std::string> paths;
    paths.reserve(input.tab_liste.size());
    // One path per entry, in list order, so that lemma_gaps can be given both lists together.
    for (const std::string& entry : input.tab_liste) paths.push_back(dossier_travail + entry + ".txt");
    const bool lemmes = input.niveau == NiveauReleve::lemmas;
    if (lemmes) {
        result.sans_lemmes = lemma_gaps(files, input.tab_liste, paths);
        if (!result.sans_lemmes.empty()) {
            result.outcome = ReleveOutcome::no_lemmas;
            return result;
        }
    }
    progress.show();
    LexiqueSeaux lexicon;
    std::string contents;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        progress.entry(i + 1, paths.size());
        // One buffer serves all the texts and is overwritten at each turn; a view into it is good
        // only until the next read.
        files.read_file_into(paths[i], contents);
        const LexiconCounts counts =
            CUMULER_LEXIQUE_TEXTE(paths[i], contents, input.niveau, input.postclitiques, lexicon);
        // Ambiguous lemmas are included in N, because they are set apart only when the lexicon is
        // sorted.
        result.nb_occurrences += counts.nb_occurrences;
    }

    SortedLexicon sorted;
    write_sorted_lexicon(lexicon, corpus_lexicon_top, true, sorted);
    // The memo and the lexicon of a run share one stamp: a run of the same minute (at any level,
    // since the memo's name is the same at every level) takes the next free one.
    const std::string lexique = dossier_resultats + "/" + std::string(lexicon_prefix(input.niveau));
    const std::string ambigus = dossier_resultats + "/LEMMES_AMB";
    const std::string memo_name = dossier_resultats + "/MEMO_";
    std::vector<StampedName> names = {{lexique, ".txt"}, {memo_name, ".txt"}};
    // The stamp must also be free for the file of ambiguous lemmas, which exists at this level
    // only.
    if (lemmes) names.push_back({ambigus, ".txt"});
    const std::string stamp = unused_stamp(files, input.texte_horodatage, names);
    // The lexicon and its memo go as one set: a full disk or a kill never leaves one without the other.
    ResultFolder set(files, dossier_resultats);
    const auto stage = [&](std::string path, std::string_view bytes) {
        // The name is taken from `path` before the move on the next line empties it.
        set.write(name_of(path), bytes);
        result.fichiers.push_back(std::move(path));
    };
    result.dossier = dossier_resultats;
    stage(lexique + stamp + ".txt", sorted.texte);
    if (lemmes) {
        stage(ambigus + stamp + ".txt", sorted.held_back);
        result.nb_vocables = sorted.counts.nb_vocables;
        result.nb_ambigus = sorted.nb_held_back;
    } else {
        // With 1200 sorted items and 5 held back, V is 1205 here; at the lemma level V is 1200 and
        // the 5 are given apart as V2.
        result.nb_vocables = sorted.counts.nb_vocables + sorted.nb_held_back;
    }

    std::string memo = "N = ";
    append_whole(memo, result.nb_occurrences);
    memo += "\r\nV = ";
    append_whole(memo, result.nb_vocables);
    if (lemmes) {
        memo += "\r\nV2 = ";
        append_whole(memo, result.nb_ambigus);
    }
    memo += "\r\n";
    stage(memo_name + stamp + ".txt", memo);
    // Each stage call has to come before this, since the commit puts the files in place as one
    // set.
    set.commit();
    return result;
}

}  // namespace vd
