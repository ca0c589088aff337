#include "tagging/segmentation/per_text_index.h"

#include "platform/failure.h"
#include "tagging/segmentation/text_indexer.h"
#include "toolkit/list_choice.h"
#include "toolkit/list_run.h"
#include "toolkit/ordered_pool.h"
#include "toolkit/formats/resource_loaders.h"

namespace vd {

StagedIndexFiles stage_index_files(const FileStaging& staging, std::string_view dossier_sortie, std::string_view name,
                                   const IndexFiles& files) {
    const std::string* contents[] = {&files.texte_nu,   &files.texte_min,     &files.lexindex,   &files.repere_lignes,
                                     &files.texte_etiq, &files.nb_partitions, &files.metadonnees};
    static_assert(std::size(contents) == std::size(index_folders));
    StagedIndexFiles staged;
    std::string path;
    for (std::size_t f = 0; f < std::size(index_folders); ++f) {
        path.assign(dossier_sortie);
        path += '/';
        path += index_folders[f];
        path += '\\';
        path += name;
        path += ".txt";
        staged.files[f] = staging.stage(path, *contents[f]);
    }
    return staged;
}

void commit_index_files(const FileStaging& staging, StagedIndexFiles& staged) {
    for (StagedFile& file : staged.files) staging.commit(file);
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
    for (const std::string_view folder : index_folders) {
        const std::string path = dossier_sortie + "/" + std::string(folder);
        if (!fs.folder_exists(path)) fs.create_folder(path);
    }

    const auto total = static_cast<std::int64_t>(tab_liste.size());
    // The buffers of texts done serve the next ones: a long list does not map and fault in fresh pages
    // for every text. Each thread writes its text's files aside; they take their names in list order.
    SpareBuffers<std::string> texts;
    SpareBuffers<IndexFiles> outputs;
    const FileStaging staging(fs, dossier_sortie);
    for_each_listed_text_on_pool(
        tab_liste, static_cast<unsigned>(indexers.size()), listed_text_sizes(fs, dossier_sortie, tab_liste),
       
        [&](unsigned worker, std::size_t i) {
            const std::string source = dossier_sortie + "\\" + tab_liste[i] + ".txt";
            std::string text = texts.take();
            fs.read_file_into(source, text);
            IndexFiles files = outputs.take();
            indexers[worker].index(text, source, files);
            texts.give(std::move(text));
            StagedIndexFiles staged = stage_index_files(staging, dossier_sortie, tab_liste[i], files);
            outputs.give(std::move(files));
            return staged;
        },
        [&](std::size_t i) {
            // The indexer names its progress as the segmentation does.
            draw_file_progress(services.progress, "Segmentation.", static_cast<std::int64_t>(i) + 1, total);
        },
        [&](std::size_t, StagedIndexFiles&& staged) { commit_index_files(staging, staged); });
}

}  // namespace vd
