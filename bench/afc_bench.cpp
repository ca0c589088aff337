// The correspondence analysis timed as a user runs it: "AFC" on a synthetic matrix (20,000 rows by
// 100 columns by default), facmap run to its end, then "FINALISATION DES FICHIERS". Prints the three
// times (wall, and the processor time of the process that did the work: on a machine shared with
// other work, the wall time says more of the machine than of the program), and the peak memory of the
// workbench and of facmap.
//
//     afc_bench FACMAP_EXECUTABLE [SCRATCH_FOLDER] [ROWS] [COLUMNS]

#include "platform/headless_services.h"
#include "shell/application.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using namespace vd;

namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// User and system seconds used so far by this process (RUSAGE_SELF) or its ended children.
double processor_seconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

int run_program(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: afc_bench FACMAP_EXECUTABLE [SCRATCH_FOLDER] [ROWS] [COLUMNS]\n");
        return 2;
    }
    const fs::path scratch = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "afc_bench";
    const int rows = argc > 3 ? std::stoi(argv[3]) : 20000;
    const int columns = argc > 4 ? std::stoi(argv[4]) : 100;
    fs::remove_all(scratch);
    fs::create_directories(scratch / "KELMORAN" / "kelmo_res");
    fs::create_directories(scratch / "KELMORAN" / "facmap");
    fs::copy_file(argv[1], scratch / "KELMORAN" / "facmap" / "facmap.exe");
    {
        // Counts drawn so that no row or column totals zero.
        std::mt19937 random(42);
        std::poisson_distribution<int> count(3.0);
        std::ofstream out(scratch / "M.txt", std::ios::binary);
        for (int j = 1; j <= columns; ++j) out << "\tc" << j;
        out << "\r\n";
        for (int i = 1; i <= rows; ++i) {
            out << "r" << i;
            for (int j = 1; j <= columns; ++j) out << '\t' << count(random) + (i % columns == j - 1 ? 1 : 0);
            out << "\r\n";
        }
    }

    HeadlessServices headless;
    headless.drives.map('c', scratch);
    Application app(headless.make());
    app.start();
    Form3& form = app.form3();

    headless.dialogs.choose_file("c:/M.txt");
    auto start = std::chrono::steady_clock::now();
    double cpu = processor_seconds(RUSAGE_SELF);
    app.run([&] { form.afc.smn_afc_Click(); });
    const double launch = seconds_since(start);
    const double launch_cpu = processor_seconds(RUSAGE_SELF) - cpu;
    if (headless.processes.starts().size() != 1) {
        std::fprintf(stderr, "facmap was not started\n");
        return 1;
    }
    const auto& started = headless.processes.starts().back();
    start = std::chrono::steady_clock::now();
    const int exit_code = run_program(started.program, started.arguments);
    const double facmap = seconds_since(start);
    const double facmap_cpu = processor_seconds(RUSAGE_CHILDREN);
    start = std::chrono::steady_clock::now();
    cpu = processor_seconds(RUSAGE_SELF);
    app.run([&] { form.afc.CO1_O3_L1_Click(); });
    const double finalisation = seconds_since(start);
    const double finalisation_cpu = processor_seconds(RUSAGE_SELF) - cpu;
    const bool finalised = form.window.control("CO1_O3_L1").caption() == "Masquer le graphique";

    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    std::printf("matrix %d x %d\n", rows, columns);
    std::printf("AFC (launch)      %.3f s, processor %.3f s\n", launch, launch_cpu);
    std::printf("facmap            %.3f s, processor %.3f s (exit %d)\n", facmap, facmap_cpu, exit_code);
    std::printf("finalisation      %.3f s, processor %.3f s (%s)\n", finalisation, finalisation_cpu,
                finalised ? "done" : "NOT DONE");
    std::printf("total             %.3f s, processor %.3f s\n", launch + facmap + finalisation,
                launch_cpu + facmap_cpu + finalisation_cpu);
    std::printf("peak memory       workbench %ld MB, facmap %ld MB\n", self.ru_maxrss / 1024, children.ru_maxrss / 1024);
    return finalised && exit_code == 0 ? 0 : 1;
}
