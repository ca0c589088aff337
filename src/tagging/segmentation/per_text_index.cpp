/*
 * Indexes a list of tagged texts on several threads and gathers their index files in one
 * ResultFolder, committed at the end. Each task reads a text, indexes it with its thread's own
 * TextIndexer and writes the files aside if the name has not come up before, then marks the
 * outcome in WrittenTexts. When a text fails, those marks tell a failed write, which drops the
 * whole result, from other failures, after which the files of later texts are taken back before
 * the commit.
 */
#include "tagging/segmentation/per_text_index.h"

#include "platform/failure.h"
#include "tagging/segmentation/text_indexer.h"
#include "toolkit/list_choice.h"
#include "toolkit/list_run.h"
#include "toolkit/ordered_pool.h"
#include "toolkit/formats/resource_loaders.h"

namespace vd {

void write_index_files(ResultFolder& result, std::string_view name, const IndexFiles& files) {
    // Each content goes to the folder at the same position in index_folders. The assertion
    // compares only the counts, so the two orders must be changed together.
    const std::string* contents[] = {&files.texte_nu,   &files.texte_min,     &files.lexindex,   &files.repere_lignes,
                                     &files.texte_etiq, &files.nb_partitions, &files.metadonnees};
    static_assert(std::size(contents) == std::size(index_folders));
    std::string path;
    for (std::size_t f = 0; f < std::size(index_folders); ++f) {
        path.assign(index_folders[f]);
        path += '/';
        path += name;
        path += ".txt";
        result.write(path, *contents[f]);
    }
}

// Builds the same paths as write_index_files, so that what one writes the other can take back.
void discard_index_files(ResultFolder& result, std::string_view name) {
    for (const std::string_view folder : index_folders)
        result.discard(std::string(folder) + "/" + std::string(name) + ".txt");
}

void WrittenTexts::discard_after(std::size_t stopped, const std::vector<std::string>& tab_liste,
                                 ResultFolder& result, bool tagged) const {
    for (std::size_t j = stopped + 1; j < count_ && j < tab_liste.size(); ++j) {
        // A text not reached, or whose name another turn had already taken, still has the mark
        // none and is passed over.
        if (marks_[j].load() != written) continue;
        if (tagged) result.discard(tab_liste[j] + ".txt");
        discard_index_files(result, tab_liste[j]);
    }
}

void make_index_folders(ResultFolder& result) {
    for (const std::string_view folder : index_folders) result.make_folder(folder);
}

void INDEXER_TEXTES(const IndexingServices& services, std::string_view lettre_lecteur,
                    std::string_view dossier_liste, const std::vector<std::string>& tab_liste) {
    require_list_names(tab_liste, dossier_liste);

    const FileSystem& fs = services.files;
    // One indexer per thread, each with the short frequent forms.
    std::vector<TextIndexer> indexers(services.threads < 1 ? 1 : services.threads);
    for (TextIndexer& indexer : indexers) indexer.lexicon().load_short_forms(fs, resource_prefix(lettre_lecteur));

    services.progress.show_cleared();
    services.progress.print_status("Indexation.");

    const std::string dossier_sortie = std::string(dossier_liste) + "/SORVEN_TT";
    require_listed_texts(fs, dossier_sortie, tab_liste);
    ResultFolder result(fs, dossier_sortie);
    make_index_folders(result);

    const auto total = static_cast<std::int64_t>(tab_liste.size());
    // The buffers of texts done serve the next ones: a long list does not map and fault in fresh pages
    // for every text. Each thread writes its text's files aside, with the result's.
    SpareBuffers<std::string> texts;
    SpareBuffers<IndexFiles> outputs;
    // Counts the texts done; the handler below also uses it as the index of the text that failed.
    std::size_t finished = 0;
    FirstTurns first_turns;
    WrittenTexts written(tab_liste.size());
    try {
        for_each_listed_text_on_pool(
            tab_liste, static_cast<unsigned>(indexers.size()), listed_text_sizes(fs, dossier_sortie, tab_liste),
            [&](unsigned worker, std::size_t i) {
                const std::string source = dossier_sortie + "\\" + tab_liste[i] + ".txt";
                std::string text = texts.take();
                fs.read_file_into(source, text);
                IndexFiles files = outputs.take();
                indexers[worker].index(text, source, files);
                texts.give(std::move(text));
                // A repeated name is still read and indexed but writes nothing, since both turns
                // would write the same paths.
                if (first_turns.take(tab_liste[i])) {
                    try {
                        write_index_files(result, tab_liste[i], files);
                    } catch (const Failure&) {
                        // Marked before the rethrow, so that the handler can tell a failed write
                        // from a failed read or indexing.
                        written.mark(i, WrittenTexts::write_failed);
                        throw;
                    }
                    written.mark(i, WrittenTexts::written);
                }
                outputs.give(std::move(files));
                return i;
            },
            [&](std::size_t i) {
                // The indexer names its progress as the segmentation does.
                draw_file_progress(services.progress, "Segmentation.", static_cast<std::int64_t>(i) + 1, total);
            },
            [&](std::size_t, std::size_t) { ++finished; }, FailureReport::as_thrown);
    } catch (const Failure& f) {
        // A full disk drops the whole result: its failure says that nothing was written.
        if (written.failed_to_write(finished)) throw;
        // Other threads may have run ahead of the failure: if text 3 fails, texts 4 onwards lose
        // the files they wrote, and texts 0 to 2 keep theirs. The tagged texts are the input here,
        // hence false.
        written.discard_after(finished, tab_liste, result, false);
        result.commit();
        // Thrown only after the commit, so that the files of the texts done are in place when the
        // caller learns of the failure.
        throw failure_part_way(f, tab_liste, finished);
    }
    result.commit();
}

}  // namespace vd
