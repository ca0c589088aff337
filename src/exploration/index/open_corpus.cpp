#include "exploration/index/open_corpus.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <mutex>

#include "exploration/index/index_files.h"
#include "exploration/index/index_mark.h"
#include "exploration/index/page_grid.h"
#include "platform/failure.h"
#include "platform/file_arena.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "toolkit/list_run.h"
#include "toolkit/formats/bucket_files.h"
#include "toolkit/string_split.h"

namespace vd {

namespace {

// The value of line k (from 1), empty past the last line.
std::string_view line_of(const std::vector<std::string_view>& lines, std::int32_t k) {
    return static_cast<std::size_t>(k) <= lines.size() ? lines[static_cast<std::size_t>(k - 1)] : std::string_view{};
}

// The four folders of the index tables, in the order the loaders name them.
constexpr std::string_view table_folders[] = {index_files::full_tags, index_files::forms, index_files::lemmas,
                                              index_files::categories};

// A bucket file as the opening reads it: its sums, for the index's identity, and its text, given now or
// read when its bucket is first asked for.
struct BucketFile {
    FileSum sum;
    std::string_view text;
    IndexTable<KeyEntry>::TextLoad load;  // when the text is read later
};

// The index files read through a FileReader (on disk, or texts held in memory), each read whole and
// kept by the tables.
class ReadFiles {
public:
    ReadFiles(const FileReader& files, std::string_view dossier_index) {
        for (const std::string_view sub : table_folders) {
            const std::string path = path_in(dossier_index, sub);
            std::optional<FileReader::Folder> reader = files.folder(path);
            if (!reader) throw Failure("dossier absent", path);
            folders_.push_back(std::move(*reader));
        }
    }
    // The text of file `name` of table folder `sub` (`path`), kept by `tables`.
    std::string_view operator()(std::size_t sub, std::string_view name, const std::string& path,
                                ExplorationTables& tables) const {
        std::string content;
        if (!folders_[sub].read(name, content)) throw Failure("fichier absent", path);
        return tables.keep_file(std::move(content));
    }
    BucketFile bucket(std::size_t sub, std::string_view name, const std::string& path, ExplorationTables& tables) const {
        const std::string_view text = (*this)(sub, name, path, tables);
        return {file_sum(text), text, {}};
    }

private:
    std::vector<FileReader::Folder> folders_;
};

// The index files of a disk. A bucket file is read at the opening through one buffer, for its sums (the
// identity covers every byte), and read again, into memory the tables keep, only when a reader first asks
// for its bucket, then proven to hold the bytes the opening summed (a file changed or gone meanwhile is a
// damaged index): a session asks for few of the hundreds of files, and the opening puts none of their tens
// of megabytes in fresh memory, which the system would first have to clear. The category file, parsed at
// the opening, goes into an arena that the tables keep (mapped, a file of megabytes). A folder is opened
// once, and a file looked for without regard to case only when the name the index writes is missing.
class DiskFiles {
public:
    DiskFiles(const FileSystem& files, std::string_view dossier_index, ExplorationTables& tables) : files_(files) {
        for (const std::string_view sub : table_folders) {
            const std::string path = path_in(dossier_index, sub);
            std::optional<FolderReader> reader = files.folder_reader(path);
            if (!reader) throw Failure("dossier absent", path);
            later_->folders.push_back(std::move(*reader));
        }
        tables.keep_files(arena_);
        tables.keep_files(later_);
    }
    std::string_view operator()(std::size_t, std::string_view, const std::string& path, ExplorationTables&) const {
        const auto native = files_.resolve(path);
        const std::optional<std::string_view> bytes = native ? arena_->read(*native, path) : std::nullopt;
        if (!bytes) throw Failure("fichier absent", path);
        return *bytes;
    }
    BucketFile bucket(std::size_t sub, std::string_view name, const std::string& path, ExplorationTables&) const {
        if (!later_->folders[sub].read(name, buffer_)) throw Failure("fichier absent", path);
        const FileSum sum = file_sum(buffer_);
        return {sum, {}, [later = later_, sub, name = std::string(name), path, sum] { return later->read(sub, name, path, sum); }};
    }

private:
    // The bucket files read when asked, kept for as long as the tables.
    struct Later {
        std::vector<FolderReader> folders;
        std::mutex mutex;  // the tables of the three folders read on several threads
        std::deque<std::string> texts;

        std::string_view read(std::size_t sub, std::string_view name, const std::string& path, FileSum sum) {
            const std::lock_guard lock(mutex);
            std::string& text = texts.emplace_back();
            if (!folders[sub].read(name, text) || text.size() != sum.size || file_sum(text).checksum != sum.checksum) {
                texts.pop_back();
                throw Failure(std::string(damaged_index_message()), path);
            }
            return text;
        }
    };

    const FileSystem& files_;
    std::shared_ptr<FileArena> arena_ = std::make_shared<FileArena>();
    std::shared_ptr<Later> later_ = std::make_shared<Later>();
    mutable std::string buffer_;  // each bucket file in turn, at the opening
};

// Fills `tables` from the index files that `files` gives (see load_index_tables).
template <class Files>
void load_tables(const Files& files, std::string_view dossier_index, ExplorationTables& tables, IdentitySums* sums,
                 std::optional<bool> folds_case) {
    const auto file_path = [&](std::size_t sub, std::string_view name) {
        return path_in(dossier_index, std::string(table_folders[sub]) + "/" + std::string(name));
    };
    // Every file is read (the identity covers every byte), but a bucket's lines are read into its table
    // only when a reader first asks for the bucket: a session reads the few buckets its queries touch.
    for (const BucketKey bucket : file_buckets()) {
        const std::string file = FICHIER_SEAU(bucket);
        const auto read = [&](auto& table, std::size_t sub) {
            const std::string path = file_path(sub, file);
            BucketFile read = files.bucket(sub, file, path, tables);
            if (sums) sums->add(std::string(table_folders[sub]) + "/" + file, read.sum);
            if (read.load) table.read_when_asked(bucket, std::move(read.load), path);
            else table.read_when_asked(bucket, read.text, path);
        };
        read(tables.lexindex, 0);
        read(tables.formes, 1);
        read(tables.lemmes, 2);
    }
    const std::string categ = file_path(3, index_files::categories_file);
    const std::string_view categ_bytes = files(3, index_files::categories_file, categ, tables);
    if (sums) sums->add(std::string(index_files::categories) + "/" + std::string(index_files::categories_file), categ_bytes);
    read_index_lines(
        categ_bytes, categ, [](std::size_t) {},
        [&](std::string_view key, long long frequence, std::string_view balises) {
            tables.categories.append(key, KeyEntry{frequence, IndexField::pointing_into(balises), {}});
        });
    // Every query asks whether the index folds case: settled here, with the loading, rather than by the
    // first query; as the mark says it, else by a scan of the form files' keys (nothing read into the tables).
    if (folds_case) tables.set_folds_case(*folds_case);
    else tables.folds_case();
    tables.check_forms_when_read(std::string(dossier_index));
}

bool is_title_name(std::string_view name) { return name == "TITRE" || name == "Titre" || name == "titre"; }

}  // namespace

void IndexDamage::refuse_if_named() const {
    const std::lock_guard lock(mutex_);
    if (named_) throw *named_;
}

void IndexDamage::note(const Failure& failure) {
    if (failure.what_failed() != damaged_index_message()) return;
    const std::lock_guard lock(mutex_);
    if (!named_) named_.emplace(failure);
}

bool IndexDamage::named() const {
    const std::lock_guard lock(mutex_);
    return named_.has_value();
}

void read_sizes(std::string_view lonparts, std::string_view path, OpenCorpus& corpus) {
    std::vector<std::string_view> lines;
    split_lines(lonparts, lines);
    corpus.tab_fins_textes.assign(1, 0);
    corpus.tab_tailles_textes.assign(1, 0);
    for (std::size_t k = 1; k <= lines.size(); ++k) {
        const auto fin = parse_whole(lines[k - 1]);
        if (!fin || *fin < corpus.tab_fins_textes.back())
            throw Failure(std::string("taille cumulée illisible"_w), std::string(path), static_cast<long>(k));
        corpus.tab_tailles_textes.push_back(*fin - corpus.tab_fins_textes.back());
        corpus.tab_fins_textes.push_back(*fin);
    }
    corpus.nb_textes = static_cast<std::int32_t>(lines.size());
    corpus.taille_corpus = corpus.tab_fins_textes.back();
    if (corpus.taille_corpus == 0) throw Failure(std::string("corpus de 0 jeton : rien à explorer"_w), std::string(path));
    corpus.tab_parts_textes.assign(1, 0.0);
    for (std::int32_t k = 1; k <= corpus.nb_textes; ++k)
        corpus.tab_parts_textes.push_back(static_cast<double>(corpus.tab_tailles_textes[static_cast<std::size_t>(k)]) /
                                          static_cast<double>(corpus.taille_corpus));
}

void load_index_tables(const FileReader& files, std::string_view dossier_index, ExplorationTables& tables,
                       IdentitySums* sums, std::optional<bool> folds_case) {
    load_tables(ReadFiles(files, dossier_index), dossier_index, tables, sums, folds_case);
}

void load_index_tables(const FileSystem& files, std::string_view dossier_index, ExplorationTables& tables,
                       IdentitySums* sums, std::optional<bool> folds_case) {
    load_tables(DiskFiles(files, dossier_index, tables), dossier_index, tables, sums, folds_case);
}


void describe_texts(const std::vector<std::string_view>& names, const std::vector<std::string_view>& contents,
                    OpenCorpus& corpus) {
    const auto nb = static_cast<std::size_t>(corpus.nb_textes);
    corpus.tab_descriptions.assign(nb + 1, std::string{});
    std::vector<std::string_view> lines;
    for (std::size_t i = 0; i < names.size(); ++i) {
        split_lines(contents[i], lines);
        for (std::size_t k = 1; k <= std::min(nb, lines.size()); ++k) {
            std::string part(names[i]);
            part += '=';
            part += lines[k - 1].empty() ? std::string_view("?") : lines[k - 1];
            part += " ||| ";
            std::string& description = corpus.tab_descriptions[k];
            if (is_title_name(names[i])) description.insert(0, part);
            else description += part;
        }
    }
    for (std::size_t k = 1; k <= nb; ++k) {
        std::string described = std::to_string(k) + ". " + corpus.tab_descriptions[k];
        described.resize(described.size() - (described.ends_with("||| ") ? 5 : 1));
        corpus.tab_descriptions[k] = std::move(described);
    }
}

void build_partition(std::string_view name, std::string_view content, OpenCorpus& corpus) {
    std::vector<std::string_view> lines;
    split_lines(content, lines);
    std::vector<std::string> valeurs;
    std::vector<std::int64_t> tailles;
    std::vector<std::vector<std::int32_t>> textes;
    const std::size_t nb = std::min(lines.size(), static_cast<std::size_t>(corpus.nb_textes));
    for (std::size_t k = 1; k <= nb; ++k) {
        std::string_view valeur = lines[k - 1];
        if (corpus.debut_date > 0) {
            const auto debut = static_cast<std::size_t>(corpus.debut_date - 1);
            valeur = debut < valeur.size() ? valeur.substr(debut, static_cast<std::size_t>(corpus.longueur_date))
                                           : std::string_view{};
        }
        const auto found = std::find(valeurs.begin(), valeurs.end(), valeur);
        const auto j = static_cast<std::size_t>(found - valeurs.begin());
        if (found == valeurs.end()) {
            valeurs.emplace_back(valeur);
            tailles.push_back(0);
            textes.emplace_back();
        }
        tailles[j] += corpus.tab_tailles_textes[k];
        textes[j].push_back(static_cast<std::int32_t>(k));
    }

    std::vector<std::size_t> order(valeurs.size());
    for (std::size_t j = 0; j < order.size(); ++j) order[j] = j;
    if (name == "DATE")
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return compare_codes(valeurs[a], valeurs[b]) < 0; });

    corpus.tab_valeurs_partition.assign(1, std::string{});
    corpus.tab_tailles_valeurs.assign(1, 0);
    corpus.textes_valeurs.assign(1, {});
    corpus.tab_valeur_texte.assign(static_cast<std::size_t>(corpus.nb_textes) + 1, 0);
    for (const std::size_t j : order) {
        corpus.tab_valeurs_partition.push_back(std::move(valeurs[j]));
        corpus.tab_tailles_valeurs.push_back(tailles[j]);
        for (const std::int32_t k : textes[j])
            corpus.tab_valeur_texte[static_cast<std::size_t>(k)] = static_cast<std::int32_t>(corpus.tab_valeurs_partition.size() - 1);
        corpus.textes_valeurs.push_back(std::move(textes[j]));
    }
    corpus.tab_parts_valeurs.assign(1, 0.0);
    for (std::size_t j = 1; j < corpus.tab_tailles_valeurs.size(); ++j)
        corpus.tab_parts_valeurs.push_back(static_cast<double>(corpus.tab_tailles_valeurs[j]) /
                                           static_cast<double>(corpus.taille_corpus));
}

void set_short_titles(const std::string* content, OpenCorpus& corpus) {
    std::vector<std::string_view> lines;
    if (content) split_lines(*content, lines);
    corpus.tab_titres_courts.assign(1, std::string{});
    corpus.liste_textes.clear();
    for (std::int32_t k = 1; k <= corpus.nb_textes; ++k) {
        std::string titre = content ? std::string(line_of(lines, k)) : std::to_string(k);
        if (titre != corpus.tab_titres_courts.back()) corpus.liste_textes.push_back(titre);
        corpus.tab_titres_courts.push_back(std::move(titre));
    }
}

std::optional<std::string_view> date_past_cut(const DateCut& cut, std::string_view content) {
    std::vector<std::string_view> lines;
    split_lines(content, lines);
    for (const std::string_view date : lines)
        if (!date.empty() && passes_date_end(cut, date)) return date;
    return std::nullopt;
}

}  // namespace vd
