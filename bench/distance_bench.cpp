// The corpus mode of "Distance Jaccard", "Distance Labbé" and "Distance kzn" timed through their
// handlers, whole command, on a segmented corpus (default: the ELTeC copy that bench/statistics
// makes, build/bench-statistics). The multiple lexicons the first two read are made once by the
// bench: one partition per entry from the lines of its LEXINDEX file, then the "Lexiques_multiples"
// handler at the level of lower-cased forms.
//
//     distance_bench [--benchmark_filter=...] [SCRATCH_FOLDER]
//
// SCRATCH_FOLDER holds c/KELMORAN/kelmo_res and d/corpus (REPERTOIRE.txt, SORVEN_TT). Reports the
// pairs per second and the peak resident memory of the process after each command (run one command
// a process, with --benchmark_filter, for its own peak).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless_services.h"
#include "shell/application.h"

namespace fs = std::filesystem;
using namespace vd;

namespace {

fs::path scratch_folder = fs::path(VIRDALON_SOURCE_DIR) / "build" / "bench-statistics";

std::string read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> list_entries(const fs::path& list) {
    std::vector<std::string> entries;
    std::istringstream in(read_all(list));
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) entries.push_back(line);
    }
    return entries;
}

struct Workbench {
    HeadlessServices headless;
    std::unique_ptr<Application> app;
    std::size_t nb_entries = 0;

    Workbench() {
        headless.drives.map('c', scratch_folder / "c");
        headless.drives.map('d', scratch_folder / "d");
        app = std::make_unique<Application>(headless.make());
        app->start();
        const fs::path corpus = scratch_folder / "d" / "corpus";
        const std::vector<std::string> entries = list_entries(corpus / "REPERTOIRE.txt");
        nb_entries = entries.size();
        if (fs::exists(corpus / "LEXIQUES_MULTIPLES" / (entries.back() + "_FORMIN.txt"))) return;
        // One partition per entry: the lines of its per-text index, separators left out.
        for (const std::string& e : entries) {
            const fs::path folder = corpus / "SORVEN_TT" / "LEXINDEX" / e;
            fs::create_directories(folder);
            std::ofstream(folder / "NOMBRE_PARTITIONS.txt", std::ios::binary) << "1\r\n";
            std::istringstream in(read_all(corpus / "SORVEN_TT" / "LEXINDEX" / (e + ".txt")));
            std::ofstream out(folder / "1.txt", std::ios::binary);
            for (std::string line; std::getline(in, line);)
                if (!line.starts_with("<---------->")) out << line << '\n';
        }
        Form3& form = app->form3();
        headless.dialogs.choose_file("d:/corpus/REPERTOIRE.txt");
        app->run([&] {
            form.releves.smn_lexm_Click();
            form.releves.CO1_O1_L1_Click();
        });
    }
};

Workbench& workbench() {
    static Workbench w;
    return w;
}

void run_corpus_mode(benchmark::State& state, void (DistanceCommands::*handler)()) {
    Workbench& w = workbench();
    Form3& form = w.app->form3();
    for (auto _ : state) {
        w.headless.dialogs.answer("M");
        w.headless.dialogs.answer("F");
        w.headless.dialogs.choose_file("d:/corpus/REPERTOIRE.txt");
        w.app->run([&] { (form.distances.*handler)(); });
    }
    const std::string last = w.headless.dialogs.messages().back();
    if (!last.starts_with("Termin")) state.SkipWithError(("the command did not end: " + last).c_str());
    const double pairs = static_cast<double>(w.nb_entries * (w.nb_entries - 1) / 2);
    state.counters["pairs"] = pairs;
    state.counters["pairs/s"] = benchmark::Counter(pairs, benchmark::Counter::kIsIterationInvariantRate);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_DistanceJaccard(benchmark::State& state) { run_corpus_mode(state, &DistanceCommands::smn_disja_Click); }
void BM_DistanceLabbe(benchmark::State& state) { run_corpus_mode(state, &DistanceCommands::smn_lab_Click); }
void BM_DistanceKzn(benchmark::State& state) { run_corpus_mode(state, &DistanceCommands::smn_dkzn_Click); }

BENCHMARK(BM_DistanceJaccard)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_DistanceLabbe)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_DistanceKzn)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc > 1) scratch_folder = fs::path(argv[1]);
    if (!fs::exists(scratch_folder / "d" / "corpus" / "SORVEN_TT" / "LEXINDEX")) {
        std::fprintf(stderr, "distance_bench: no segmented corpus under %s (run bench/statistics once)\n",
                     scratch_folder.string().c_str());
        return 2;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
