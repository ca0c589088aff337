// Whole-command timings of the review of ambiguous words, as a user runs it on a corpus that
// "Passe automatique" has tagged: "Levée simples ambigus" (reports checked, the token table, backups),
// the press of "PROCHAIN CAS" that presents the case with the most occurrences, a scroll of its rows to
// the end, that case applied with its first reading ticked on every row, and the save of
// "INTERROMPRE", which rewrites the texts that case changed and the status files as one set. One
// thread, the headless windows; prints the tokens, the times, tokens per second and the peak resident
// memory.
//
//   review_bench CORPUS_FOLDER
//
// CORPUS_FOLDER holds REPERTOIRE.txt and SORVEN_TT/ after the automatic pass; the review writes its
// backups into SORVEN_TT/AVANT_LEVCON and rewrites texts: run it on a scratch copy.

#include "platform/headless_services.h"
#include "shell/application.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

using namespace vd;
namespace fs = std::filesystem;

namespace {

double seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double peak_rss_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path corpus = fs::absolute(argv[1]);
    const fs::path home = fs::temp_directory_path() / ("virdalon-review-bench-" + std::to_string(getpid()));
    fs::create_directories(home / "KELMORAN" / "kelmo_res");

    HeadlessServices headless;
    headless.drives.map('c', home);
    headless.drives.map('d', corpus.parent_path());
    Application app(headless.make());
    if (app.start() != Outcome::completed) return 1;
    Form2& form = app.form2();
    Window& w = form.window;
    w.show();
    const auto run = [&](const std::function<void()>& input) {
        if (app.run(input) == Outcome::failed) {
            std::fprintf(stderr, "failed: %s\n", headless.dialogs.records().back().text.c_str());
            std::exit(1);
        }
    };

    headless.dialogs.choose_file("d:/" + corpus.filename().string() + "/REPERTOIRE.txt");
    const double load = seconds([&] { run([&] { w.user_choose(*w.find_menu("smn_lev")); }); });
    if (!form.session_open) return 1;
    ReviewTable& table = form.review.table;
    const std::size_t tokens = table.balises_table.size();

    // The case with the most occurrences comes next in the order by types.
    std::size_t biggest = 0, most = 0;
    for (std::size_t k = 0; k < table.positions_cas.size(); ++k) {
        const auto n = static_cast<std::size_t>(std::count(table.positions_cas[k].begin(), table.positions_cas[k].end(), '-')) + 1;
        if (n > most) most = n, biggest = k;
    }
    run([&] {
        w.user_click(*w.find("AF3O1", 1));
        w.user_click(*w.find("AF3VAL"));
    });
    table.statuts_cas[biggest] = "0";
    table.cas_courant = static_cast<long>(biggest);
    const double present = seconds([&] { run([&] { w.user_click(*w.find("B_CX")); }); });
    const int last = std::max(0, w.control("B_VSC3").max());
    const double scroll = seconds([&] { run([&] { w.control("B_VSC3").set_value(last); }); });

    const std::size_t occurrences = form.review.session.nb_occurrences_cas();
    run([&] { w.user_click(*w.find("B_Label1", 0)); });
    table.cas_courant = static_cast<long>(table.cles_cas.size()) + 1;
    const double apply = seconds([&] { form.review.session.APPLIQUER_ET_PRESENTER_CAS(table, form.mode_revision); });
    const auto changed = static_cast<std::size_t>(std::count(table.texts_to_check.begin(), table.texts_to_check.end(), 1));

    headless.dialogs.answer("O");
    const double save = seconds([&] { run([&] { w.user_click(*w.find("B_CONC")); }); });
    fs::remove_all(home);

    std::printf("tokens %zu, cases %zu\n", tokens, table.cles_cas.size());
    std::printf("Levee simples ambigus (load): %.3f s, %.0f tokens/s\n", load, static_cast<double>(tokens) / load);
    std::printf("PROCHAIN CAS on the case of %zu occurrences (%s): %.3f s\n", occurrences,
                table.cles_cas[biggest].c_str(), present);
    std::printf("scroll to its last rows (to %d): %.6f s\n", w.control("B_VSC3").value(), scroll);
    std::printf("that case applied: %.3f s, %zu of %zu texts changed\n", apply, changed, table.tab_textes.size());
    std::printf("save (INTERROMPRE): %.3f s, %.0f tokens/s\n", save, static_cast<double>(tokens) / save);
    std::printf("peak resident memory: %.0f MB\n", peak_rss_mb());
    return 0;
}
