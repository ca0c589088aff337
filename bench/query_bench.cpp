// The query engine on an indexed corpus, in process, single thread, no view attached.
//
//   query_bench <corpus folder> [google benchmark flags]
//   query_bench --one <corpus folder> <mode> <text> [outputs]
//   query_bench --proof <corpus folder>
//
// With --one, the process opens the index, runs the one query typed in the query panel's field of
// `mode` (0 form(s), 1 form list, 2 lemma, 3 lemma list) on a fresh page grid, the outputs unticked
// but those `outputs` names ("c" the concordance, its two sorts included, "m" the macro- and "u" the
// micro-distribution), and prints its count, the query's CPU time, the process's CPU time and its peak
// memory: one
// process a query, so that the peak is the query's own (bench/query_pairs.sh pairs queries this way).
//
// With --proof, the process opens the index and reads its whole per-position record twice: the tag
// table, a number of every block of the numbers, the places of every tag. The first pass proves every
// block against the record's manifest, which no query does (each proves what it reads); the second
// reads what is proven already. It prints the CPU time of each part of each pass: their difference is
// what proving the whole record costs.
//
// The corpus folder holds REPERTOIRE.txt and SORVEN_TT with its per-text index files (indexing_bench
// <corpus> <scratch> leaves such a folder in <scratch>/corpus). Its exploration index is built beside
// the list file when missing, then loaded as "VALIDATION" loads it. Each query is first run on a page
// grid of its own (nothing read yet: the first query of a run of the workbench), timed and printed
// apart with its occurrences; then, once run on a shared grid, the benchmark iterations run it on that
// grid, which holds its pages (the later queries). The 1,000-line concordance includes its two sorts.
// Peak memory is given beyond the loaded corpus. The queries, on the ELTeC novels:
//   form "maison"; lemma "maison_SF"; category "$SFp" (a mixed sequence of one item, feminine plural
//   nouns); lemma + category "$DFS maison_SF" (a feminine determiner then the lemma); the sequence of
//   forms "le roi"; a concordance of the form nearest to 1,000 occurrences.

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <sys/resource.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "open_index.h"
#include "exploration/index/index_builder.h"
#include "exploration/index/open_corpus.h"
#include "exploration/index/query_engine.h"
#include "exploration/index/unit_record.h"
#include "exploration/views/concordance.h"
#include "platform/files.h"
#include "platform/text.h"
#include "process_setup.h"

using namespace vd;
namespace fs = std::filesystem;

namespace {

// The peak resident memory of the process so far, in MiB.
double peak_mib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024.0;
    return 0;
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
        const std::string text = bench_support::read_bytes(list);
        split_lines(text, lines);
        for (const std::string_view line : lines)
            if (!line.empty()) names.emplace_back(line);
        const auto start = std::chrono::steady_clock::now();
        build_exploration_index(*b.files, {folder.string(), names}, dossier, true);
        std::printf("index built in %.1f s\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    bench_support::load_index(*b.files, dossier, b.corpus);
    b.grid = std::make_unique<PageGrid>(page_grid_of(*b.files, b.corpus, bench_support::query_threads()));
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

QueryPanel query(std::int32_t mode, std::string texte) {
    QueryPanel q;
    q.mode = mode;
    q.texte = std::move(texte);
    return q;
}

QueryPanel concordance_query() {
    QueryPanel q = query(0, bench().frequent_form);
    q.concordance = true;
    return q;
}

// A query as the concordance tab shows it: the engine, then the two sorts of its lines.
std::int32_t run_once(PageGrid& grid, const QueryPanel& q) {
    const QueryResults r = EXECUTER_REQUETE(bench().corpus, grid, q);
    if (r.afficher_concordance) {
        const ConcordanceOrders orders = TRIER_CONCORDANCE(r.tab_contexte_gauche, r.tab_contexte_droit, r.nb_occurrences);
        benchmark::DoNotOptimize(orders);
    }
    return r.nb_occurrences;
}

// The CPU time of the process (the query's page-reading threads included), in ms: on a shared machine
// the wall time of one run says little.
double process_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void first_run(const char* name, const QueryPanel& q) {
    PageGrid grid = page_grid_of(*bench().files, bench().corpus, bench_support::query_threads());
    const auto start = std::chrono::steady_clock::now();
    const double cpu = process_cpu_ms();
    const std::int32_t n = run_once(grid, q);
    std::printf("first run, %s: %.3f ms (%.3f ms CPU), %d occurrences\n", name,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
                process_cpu_ms() - cpu, n);
}

void run(benchmark::State& state, const QueryPanel& q) {
    std::int32_t n = 0;
    for (auto _ : state) n = run_once(*bench().grid, q);
    state.counters["occurrences"] = n;
}

// The process's CPU time so far, all its threads, in ms.
double process_total_cpu_ms() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    return ms(use.ru_utime) + ms(use.ru_stime);
}

// The --one mode: one query in a process that has just opened the index.
int one_query(const fs::path& folder, std::string_view mode, std::string texte, std::string_view outputs) {
    static DriveTable drives;
    Bench& b = bench();
    b.files = std::make_unique<FileSystem>(drives);
    bench_support::load_index(*b.files, index_folder_of((folder / "REPERTOIRE.txt").string()), b.corpus);
    const double loaded = peak_mib();
    PageGrid grid = page_grid_of(*b.files, b.corpus, bench_support::query_threads());
    QueryPanel q = query(mode == "0" ? 0 : mode == "1" ? 1 : mode == "2" ? 2 : 3, std::move(texte));
    q.concordance = outputs.find('c') != std::string_view::npos;
    q.macro_distribution = outputs.find('m') != std::string_view::npos;
    q.micro_distribution = outputs.find('u') != std::string_view::npos;
    const double cpu = process_cpu_ms();
    const std::int32_t occurrences = run_once(grid, q);
    const double query_cpu = process_cpu_ms() - cpu;
    std::printf("%d occurrences; query %.2f ms CPU; process %.1f ms CPU, peak %.1f MiB (%.1f MiB with the index open)\n",
                occurrences, query_cpu, process_total_cpu_ms(), peak_mib(), loaded);
    return 0;
}

// The --proof mode.
int whole_proof(const fs::path& folder) {
    static DriveTable drives;
    Bench& b = bench();
    b.files = std::make_unique<FileSystem>(drives);
    bench_support::load_index(*b.files, index_folder_of((folder / "REPERTOIRE.txt").string()), b.corpus);
    const UnitRecord& record = b.corpus.record;
    if (!record.present()) {
        std::fprintf(stderr, "no per-position record proven by a manifest in this index\n");
        return 1;
    }
    for (const char* pass : {"proving", "proven"}) {
        double cpu = process_cpu_ms();
        const RecordTable table = record.table();
        const double table_ms = process_cpu_ms() - cpu;
        cpu = process_cpu_ms();
        std::uint64_t sum = 0;
        constexpr std::int64_t block_numbers = record_block / 4;
        for (std::int64_t p = 1; p <= b.corpus.taille_corpus; p += block_numbers) sum += record.number_at(p);
        const double numbers_ms = process_cpu_ms() - cpu;
        std::vector<std::uint32_t> every(table.size());
        for (std::uint32_t n = 0; n < every.size(); ++n) every[n] = n;
        cpu = process_cpu_ms();
        record.places(every, [&](std::size_t, std::span<const std::uint32_t> places) { sum += places.size(); });
        const double places_ms = process_cpu_ms() - cpu;
        benchmark::DoNotOptimize(sum);
        std::printf("%s: tag table %.1f ms, numbers %.1f ms, places %.1f ms CPU\n", pass, table_ms, numbers_ms, places_ms);
    }
    return 0;
}

void BM_form_maison(benchmark::State& state) { run(state, query(0, "maison")); }
void BM_lemma_maison_SF(benchmark::State& state) { run(state, query(2, "maison_SF")); }
void BM_category_SFp(benchmark::State& state) { run(state, query(2, "$SFp ")); }
void BM_lemma_category(benchmark::State& state) { run(state, query(2, "$DFS maison_SF")); }
void BM_sequence_le_roi(benchmark::State& state) { run(state, query(0, "le roi")); }
void BM_concordance_1000(benchmark::State& state) { run(state, concordance_query()); }

}  // namespace

BENCHMARK(BM_form_maison)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_lemma_maison_SF)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_category_SFp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_lemma_category)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_sequence_le_roi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_concordance_1000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // The engine is timed in a process set up as the workbench sets its own (the allocator's settings
    // decide whether a query's results land in fresh memory).
    prepare_process();
    if ((argc == 5 || argc == 6) && std::string_view(argv[1]) == "--one")
        return one_query(argv[2], argv[3], argv[4], argc == 6 ? argv[5] : "");
    if (argc == 3 && std::string_view(argv[1]) == "--proof") return whole_proof(argv[2]);
    if (argc < 2 || std::string_view(argv[1]).starts_with("--")) {
        std::fprintf(stderr, "usage: query_bench <corpus folder> [benchmark flags]\n       query_bench --one <corpus folder> <mode> <text> [outputs]\n"
                             "       query_bench --proof <corpus folder>\n");
        return 2;
    }
    prepare(argv[1]);
    const double loaded = peak_mib();
    first_run("form maison", query(0, "maison"));
    first_run("lemma maison_SF", query(2, "maison_SF"));
    first_run("category $SFp", query(2, "$SFp "));
    first_run("lemma + category $DFS maison_SF", query(2, "$DFS maison_SF"));
    first_run("sequence le roi", query(0, "le roi"));
    first_run("concordance of 1,000 lines", concordance_query());
    std::printf("peak memory: %.0f MiB with the corpus loaded, %.0f MiB more after the first runs\n", loaded,
                peak_mib() - loaded);
    // The later runs find the pages of their query read.
    for (const QueryPanel& q : {query(0, "maison"), query(2, "maison_SF"), query(2, "$SFp "), query(2, "$DFS maison_SF"),
                                query(0, "le roi"), concordance_query()})
        run_once(*bench().grid, q);
    argv[1] = argv[0];
    int rest = argc - 1;
    benchmark::Initialize(&rest, argv + 1);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("peak memory after the later runs: %.0f MiB beyond the loaded corpus\n", peak_mib() - loaded);
    return 0;
}
