#include "exploration/index/index_builder.h"

#include <exception>
#include <optional>
#include <utility>

#include "exploration/index/corpus_pass.h"
#include "exploration/index/index_survey.h"
#include "platform/failure.h"
#include "platform/text.h"
#include "toolkit/list_run.h"

// "Indexer" in its steps: the survey of the corpus files (index_survey.h), the corpus pass and the files
// written from its tables (corpus_pass.h), the folder built aside and put in place (index_replacement.h).

namespace vd {

std::string index_folder_of(std::string_view chemin_fichier) {
    std::string folder(chemin_fichier.substr(0, chemin_fichier.size() - std::min<std::size_t>(4, chemin_fichier.size())));
    folder += index_folder_suffix;
    return folder;
}

std::vector<std::string> build_index_folder(const FileSystem& files, const CorpusList& list, std::string_view dossier_index,
                                            bool sans_casse, ExplorationTables& tables, const IndexProgress& progress,
                                            unsigned threads) {
    // The corpus's state before anything of it is read: texts changed while the index is made make it older
    // than its corpus, as it is.
    CorpusState corpus = corpus_state(files, list.dossier_liste, list.tab_liste, threads);
    const std::vector<indexing::FileSurvey> surveys = indexing::survey_corpus(files, list, threads);
    files.create_folder(dossier_index);
    for (const std::string_view sub : index_sub_folders) files.create_folder(path_in(dossier_index, sub));
    indexing::CorpusPass pass(files, dossier_index, sans_casse, tables, threads);
    pass.run(list, surveys, progress, std::move(corpus));
    return pass.names().left_out();
}

std::vector<std::string> build_exploration_index(const FileSystem& files, const CorpusList& list,
                                                 std::string_view dossier_index, bool sans_casse, FolderRemoval& removal,
                                                 const IndexProgress& progress, unsigned threads) {
    std::vector<std::string> left_out;
    // An index folder that is a link (kept on another disk) is refused before anything moves: the saves
    // of the folder it points to would come into the new index, and the link would go aside under a
    // hidden name that every later opening refuses.
    files.own_folder_exists(dossier_index);
    settle_before_opening(files, dossier_index, removal);
    const std::string partial = partial_index_folder(dossier_index);
    const bool replacing = files.folder_exists(dossier_index);
    try {
        ExplorationTables tables;
        left_out = build_index_folder(files, list, partial, sans_casse, tables, progress, threads);
        // Moving the saves is the last step that can fail here: a failure leaves them in the old index.
        carry_saves(files, dossier_index, partial);
    } catch (const Failure& f) {
        remove_failed_build(files, dossier_index, removal);
        // Whatever stopped the build (a full disk, a damaged per-text file), the index in place is the
        // one there was: the user is told so.
        throw Failure(f.what_failed() + (replacing ? std::string(" ; l'index précédent est intact"_w)
                                                   : std::string(" ; aucun index n'a été créé"_w)),
                      index_path_shown(dossier_index, f.file()), f.line());
    } catch (...) {
        remove_failed_build(files, dossier_index, removal);
        throw;
    }
    std::optional<std::string> old;
    try {
        old = put_index_in_place(files, partial, dossier_index);
    } catch (const Failure&) {
        // The index in place would be left without its saves until the next start settles them.
        bool saves_back = true;
        try {
            hand_back_saves(files, dossier_index);
        } catch (const Failure&) {
            saves_back = false;  // the failure of the swap is the one to report
        }
        // The index built goes, but not while it holds the saves: the next start hands them back.
        if (saves_back) remove_failed_build(files, dossier_index, removal);
        throw;
    }
    try {
        forget_carried_saves(files, dossier_index);
    } catch (const Failure&) {
        // The index is in place with its saves; the next start drops the note.
    }
    if (old) removal.remove({std::move(*old)});
    return left_out;
}

std::vector<std::string> build_exploration_index(const FileSystem& files, const CorpusList& list,
                                                 std::string_view dossier_index, bool sans_casse,
                                                 const IndexProgress& progress, unsigned threads) {
    FolderRemoval removal(files);
    std::vector<std::string> left_out;
    try {
        left_out = build_exploration_index(files, list, dossier_index, sans_casse, removal, progress, threads);
    } catch (...) {
        removal.wait();
        throw;
    }
    removal.wait();
    return left_out;
}

}  // namespace vd
