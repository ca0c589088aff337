#include "exploration/index/corpus_loading.h"

#include <algorithm>

#include "exploration/index/index_files.h"
#include "exploration/index/index_mark.h"
#include "exploration/index/metadata_header.h"
#include "exploration/index/page_grid.h"
#include "exploration/index/page_sums.h"
#include "platform/failure.h"
#include "toolkit/list_run.h"
#include "toolkit/user_text.h"

namespace vd {

std::optional<LoadedCorpus> load_corpus(const FileSystem& files, std::string_view dossier_index,
                                        std::string_view exemple_date, const MetadataChoice& choice,
                                        const DateCutQuestion& ask_date_cut, std::shared_ptr<CorpusWatch> watch) {
    const auto metadata_path = [&](std::string_view name) {
        return path_in(dossier_index, std::string(index_files::metadata) + "/" + metadata_file_name(name));
    };
    // The files are read as this version writes them only when the index is of this version.
    const IndexMark mark = index_mark_of(files, dossier_index);
    if (const std::string refusal = index_version_refusal(files, dossier_index, mark); !refusal.empty())
        throw Failure(refusal, path_in(dossier_index, index_mark_file));
    LoadedCorpus loaded;
    OpenCorpus& corpus = loaded.corpus;
    corpus.dossier_index = dossier_index;
    corpus.exemple_date = exemple_date;
    // The sums of every file of the index's identity, taken as each is read, for the identity recomputed.
    IdentitySums sums;
    const std::string lonparts_path = path_in(dossier_index, index_files::running_sizes);
    const std::string lonparts = files.read_file(lonparts_path);
    sums.add(index_files::running_sizes, lonparts);
    read_sizes(lonparts, lonparts_path, corpus);

    // The metadata, whole: the identity covers them (dates swapped between two texts would answer another
    // corpus's distributions), and so does the numbered list of their names.
    const IndexMetadata metadata = read_index_metadata(files, dossier_index);
    sums.add(metadata_names_path(), metadata.names);
    for (const auto& [path, bytes] : metadata.columns) sums.add(path, bytes);
    sums.add(index_files::metadata_numbers, files.read_file(path_in(dossier_index, index_files::metadata_numbers)));
    const auto column = [&](const std::string& name) {
        const std::string* bytes = metadata.column(name);
        return bytes ? *bytes : files.read_file(metadata_path(name));
    };
    std::vector<std::string> ticked_contents;
    for (const std::string& name : choice.ticked) ticked_contents.push_back(column(name));
    std::string criterion_content;
    if (choice.criterion) {
        criterion_content = column(*choice.criterion);
        if (is_date_name(*choice.criterion)) {
            const std::optional<DateCut> cut = ask_date_cut(criterion_content);
            if (!cut) return std::nullopt;
            corpus.debut_date = cut->debut;
            corpus.longueur_date = cut->longueur;
        }
    }
    const std::string short_titles_path = metadata_path("TITRE_COURT");
    std::optional<std::string> short_titles;
    // The user writes this file: it is read as saved, UTF-8 or Windows-1252.
    if (files.file_exists(short_titles_path)) short_titles = read_user_text(files, short_titles_path);
    load_index_tables(files, dossier_index, corpus.tables, &sums, mark.folds_case);
    // The 48 dictionary files and the page sums, megabytes in all, read into one arena rather than a fresh
    // string each.
    auto dictionaries = std::make_shared<FileArena>();
    const auto dictionary = [&](const std::string& name) {
        const std::string path = path_in(dossier_index, std::string(index_files::dictionaries) + "/" + name);
        const auto native = files.resolve(path);
        const auto bytes = native ? dictionaries->read(*native, path) : std::nullopt;
        if (!bytes) throw Failure("fichier absent", path);
        sums.add(std::string(index_files::dictionaries) + "/" + name, *bytes);
        return *bytes;
    };
    const std::vector<std::string> names = dictionary_file_names();
    loaded.forms[0] = dictionary(names[0]);
    loaded.lemmas[0] = dictionary(names[1]);
    for (std::size_t i = 1; i <= dictionary_letters; ++i) {
        loaded.forms[i] = dictionary(names[2 * i]);
        loaded.lemmas[i] = dictionary(names[2 * i + 1]);
    }
    load_page_sums(files, corpus, &sums, dictionaries);
    loaded.dictionaries = std::move(dictionaries);
    // Files of another index (LEXINDEX folders restored from another index's backup, the mark of another
    // index put beside these files) would answer another corpus's counts without a word: the identity the
    // mark holds must be the one these files make.
    const std::optional<std::uint64_t> files_identity = sums.identity();
    if (!files_identity || marked_identity(*files_identity, mark.folds_case) != mark.identity)
        throw Failure(std::string(damaged_index_message()), path_in(dossier_index, index_mark_file));
    check_index(files, corpus, &metadata);
    corpus.record = UnitRecord::load(files, dossier_index, corpus.taille_corpus, mark.identity);
    if (!watch) {
        const std::string_view folder(dossier_index);
        std::string list(folder.substr(0, folder.size() - std::min(folder.size(), index_files::folder_suffix.size())));
        list += ".txt";
        watch = corpus_watch_of(list, dossier_index, mark);
    }
    watch->check(files);
    corpus.corpus_watch = std::move(watch);

    describe_texts({choice.ticked.begin(), choice.ticked.end()}, {ticked_contents.begin(), ticked_contents.end()},
                   corpus);
    if (choice.criterion) {
        build_partition(*choice.criterion, criterion_content, corpus);
    } else {
        corpus.tab_valeur_texte.assign(static_cast<std::size_t>(corpus.nb_textes) + 1, 0);
    }
    set_short_titles(short_titles ? &*short_titles : nullptr, corpus);
    return loaded;
}

std::shared_ptr<CorpusWatch> corpus_watch_of(std::string_view chemin_fichier, std::string_view dossier_index,
                                             const IndexMark& mark) {
    return std::make_shared<CorpusWatch>(std::string(chemin_fichier), path_in(dossier_index, index_mark_file), mark);
}

}  // namespace vd
