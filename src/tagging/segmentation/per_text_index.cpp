#include "tagging/segmentation/per_text_index.h"

#include "platform/failure.h"
#include "tagging/segmentation/text_indexer.h"
#include "toolkit/list_choice.h"
#include "toolkit/list_run.h"
#include "toolkit/ordered_pool.h"
#include "toolkit/resource_loaders.h"

namespace vd {

void write_index_files(const FileSystem& fs, std::string_view dossier_sortie, std::string_view name,
                       const IndexFiles& files) {
    const std::string* contents[] = {&files.texte_nu,   &files.texte_min,     &files.lexindex,   &files.repere_lignes,
                                     &files.texte_etiq, &files.nb_partitions, &files.metadonnees};
    std::string path;
    for (std::size_t f = 0; f < std::size(index_folders); ++f) {
        path.assign(dossier_sortie);
        path += '/';
        path += index_folders[f];
        path += '\\';
        path += name;
        path += ".txt";
        fs.write_file(path, *contents[f]);
    }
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
    struct Tagged {
        std::string source;
        std::string text;
    };
    // The buffers of texts done serve the next ones: a long list does not map and fault in fresh pages
    // for every text. There are never more of them than texts in flight.
    SpareBuffers<std::string> texts;
    SpareBuffers<IndexFiles> outputs;
    for_each_listed_text_on_pool(
        tab_liste, static_cast<unsigned>(indexers.size()),
        [&](std::size_t i) {
            Tagged tagged{dossier_sortie + "\\" + tab_liste[i] + ".txt", texts.take()};
            fs.read_file_into(tagged.source, tagged.text);
            return tagged;
        },
        [&](unsigned worker, Tagged& tagged) {
            IndexFiles files = outputs.take();
            indexers[worker].index(tagged.text, tagged.source, files);
            texts.give(std::move(tagged.text));
            return files;
        },
        [&](std::size_t i) {
            // The indexer names its progress as the segmentation does.
            draw_file_progress(services.progress, "Segmentation.", static_cast<std::int64_t>(i) + 1, total);
        },
        [&](std::size_t i, IndexFiles&& files) {
            write_index_files(fs, dossier_sortie, tab_liste[i], files);
            outputs.give(std::move(files));
        });
}

}  // namespace vd
