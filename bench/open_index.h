#pragma once
// The exploration index of a benchmark corpus loaded as "VALIDATION" loads it (sizes and tables,
// no partition), for the query and view benchmarks.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <optional>
#include <string>
#include <thread>

#include "exploration/index/index_mark.h"
#include "exploration/index/open_corpus.h"
#include "exploration/index/page_sums.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "toolkit/ordered_pool.h"

namespace vd::bench_support {

inline std::string read_bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Loads the index folder `index` into `corpus` (empty).
inline void load_index(const FileSystem& files, const std::filesystem::path& index, OpenCorpus& corpus) {
    corpus.dossier_index = index.string();
    read_sizes(read_bytes(index / "LONPARTS_M.txt"), "LONPARTS_M.txt", corpus);
    // Each page read proven against its sums, as the workbench reads them.
    load_page_sums(files, corpus);
    // As "VALIDATION" does: an index of this version only, with its per-position record, its forms filed as
    // its mark says.
    const IndexMark mark = index_mark_of(files, corpus.dossier_index);
    if (const std::string refusal = index_version_refusal(files, corpus.dossier_index, mark); !refusal.empty())
        throw Failure(refusal, corpus.dossier_index);
    load_index_tables(files, corpus.dossier_index, corpus.tables, nullptr, mark.folds_case);
    corpus.record = UnitRecord::load(files, corpus.dossier_index, corpus.taille_corpus, mark.identity);
    corpus.tab_valeur_texte.assign(static_cast<std::size_t>(corpus.nb_textes) + 1, 0);
}

// The threads reading a query's pages: as the workbench without a "fils_de_calcul" setting (the
// machine's cores), or the number in the environment variable QUERY_THREADS.
inline unsigned query_threads() {
    const char* value = std::getenv("QUERY_THREADS");
    return threads_from_setting(value ? std::optional<std::string>(value) : std::nullopt, std::thread::hardware_concurrency());
}

}  // namespace vd::bench_support
