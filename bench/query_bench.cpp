// The query engine on an indexed corpus, in process, single thread, no view attached.
//
//   query_bench <corpus folder> [google benchmark flags]
//
// The corpus folder holds REPERTOIRE.txt and SORVEN_TT with its per-text index files (indexing_bench
// <corpus> <scratch> leaves such a folder in <scratch>/corpus). Its exploration index is built beside
// the list file when missing, then loaded as "VALIDATION" loads it. The first run of each query (pages
// read from their files) is timed and printed apart; the benchmark iterations find their pages loaded.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "exploration/index/index_builder.h"
#include "exploration/index/open_corpus.h"
#include "exploration/index/query_engine.h"
#include "platform/files.h"
#include "platform/text.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

std::string read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Bench {
    std::unique_ptr<FileSystem> files;
    OpenCorpus corpus;
    std::unique_ptr<PageGrid> grid;
    std::string frequent_form;  // a form of about 1,000 occurrences
};

Bench& bench() {
    static Bench b;
    return b;
}

void prepare(const fs::path& folder) {
    static DriveTable drives;
    Bench& b = bench();
    b.files = std::make_unique<FileSystem>(drives);
    const fs::path list = folder / "REPERTOIRE.txt";
    const std::string dossier = index_folder_of(list.string());
    if (!fs::is_directory(dossier)) {
        std::vector<std::string> names;
        std::vector<std::string_view> lines;
        const std::string text = read_bytes(list);
        split_lines(text, lines);
        for (const std::string_view line : lines)
            if (!line.empty()) names.emplace_back(line);
        const auto start = std::chrono::steady_clock::now();
        build_exploration_index(*b.files, {folder.string(), names}, dossier, true);
        std::printf("index built in %.1f s\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    b.corpus.dossier_index = dossier;
    read_sizes(read_bytes(fs::path(dossier) / "LONPARTS_M.txt"), "LONPARTS_M.txt", b.corpus);
    load_index_tables(*b.files, dossier, b.corpus.tables);
    b.grid = std::make_unique<PageGrid>(page_grid_of(*b.files, b.corpus));
    // The form whose frequency is nearest to 1,000.
    std::int64_t best = -1;
    for (std::int32_t l = 1; l < nb_length_classes; ++l)
        for (std::int32_t c = 1; c < nb_letter_classes; ++c) {
            const auto keys = b.corpus.tables.formes.keys({l, c});
            for (std::size_t e = 0; e < keys.size(); ++e) {
                const std::int64_t f = b.corpus.tables.formes.value({l, c}, e).frequence;
                if (best < 0 || std::llabs(f - 1000) < std::llabs(best - 1000)) {
                    best = f;
                    b.frequent_form = keys[e];
                }
            }
        }
    std::printf("%d texts, %lld tokens; form of about 1,000 occurrences: %s (%lld)\n", b.corpus.nb_textes,
                static_cast<long long>(b.corpus.taille_corpus), b.frequent_form.c_str(), static_cast<long long>(best));
}

QueryPanel form_query(std::string texte) {
    QueryPanel q;
    q.mode = 0;
    q.texte = std::move(texte);
    return q;
}

QueryPanel contexts_query() {
    QueryPanel q = form_query(bench().frequent_form);
    q.concordance = true;
    q.micro_distribution = true;
    return q;
}

void first_run(const char* name, const QueryPanel& q) {
    const auto start = std::chrono::steady_clock::now();
    const QueryResults r = EXECUTER_REQUETE(bench().corpus, *bench().grid, q);
    std::printf("first run, %s: %.3f ms, %d occurrences\n", name,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
                r.nb_occurrences);
}

void run(benchmark::State& state, const QueryPanel& q) {
    std::int32_t n = 0;
    for (auto _ : state) {
        QueryResults r = EXECUTER_REQUETE(bench().corpus, *bench().grid, q);
        n = r.nb_occurrences;
        benchmark::DoNotOptimize(r);
    }
    state.counters["occurrences"] = n;
}

void BM_form_maison(benchmark::State& state) { run(state, form_query("maison")); }
void BM_sequence_le_roi(benchmark::State& state) { run(state, form_query("le roi")); }
void BM_contexts_1000(benchmark::State& state) { run(state, contexts_query()); }

}  // namespace

BENCHMARK(BM_form_maison)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_sequence_le_roi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_contexts_1000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (argc < 2 || std::string_view(argv[1]).starts_with("--")) {
        std::fprintf(stderr, "usage: query_bench <corpus folder> [benchmark flags]\n");
        return 2;
    }
    prepare(argv[1]);
    first_run("maison", form_query("maison"));
    first_run("le roi", form_query("le roi"));
    first_run("contexts", contexts_query());
    argv[1] = argv[0];
    int rest = argc - 1;
    benchmark::Initialize(&rest, argv + 1);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
