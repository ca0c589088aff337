// "VALIDATION" of the two-factor map on Qt's offscreen platform: a 10,000-item _PROJ file with
// "4 Couleurs" and a 2,000-entry coding file, from the dialogs' answers to the map painted by the front
// end. Prints, for a few runs, the display (files read, labels loaded and placed, lists, chart, the
// views brought in step), the first paint of the window, and the peak resident memory.
//
//   two_factor_map_bench [RUNS]

#include "gui/front_end.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/process_recording.h"
#include "platform/scripted_dialogs.h"
#include "shell/application.h"

#include <QApplication>
#include <QWidget>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace vd;
namespace fs = std::filesystem;

namespace {

// Linux gives ru_maxrss in kilobytes, hence the division by 1024. It is a high-water mark for the
// whole process and never comes down.
double peak_rss_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Binary mode keeps the "\r\n" endings exactly as given. The temporary stream closes at the end of
// the statement, so the file can be read as soon as this returns.
void put(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Words of French-like shape, so that the coding entries spread over the letter classes as real
// item texts do.
std::string word(unsigned n) {
    static const char* syllables[] = {"ma", "ri", "son", "pa", "le", "tou", "che", "vi", "de", "bra",
                                      "gu", "no", "fi", "sta", "ou", "ry", "en", "lo", "cu", "jo"};
    std::string w;
    // Writes n in base 20, lowest digit first, one syllable per digit: 25 gives digits 5 then 1,
    // "touri". The test comes after the body so that 0 still yields "ma".
    do {
        w += syllables[n % 20];
        n /= 20;
    } while (n > 0);
    return w;
}

}  // namespace

int main(int argc, char** argv) {
    // An argument that is not a number reads as 0 and is raised to one run; without an argument
    // there are three.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    // Qt receives the program name but not RUNS. The options are writable arrays because
    // QApplication takes char**, and a platform already set in the environment is left in charge.
    std::vector<char*> args(argv, argv + 1);
    char platform_option[] = "-platform";
    char offscreen[] = "offscreen";
    if (!std::getenv("QT_QPA_PLATFORM")) {
        args.push_back(platform_option);
        args.push_back(offscreen);
    }
    // Counted before the null terminator is added. QApplication keeps a reference to this count
    // and uses the argument array, so both must outlive it.
    int qt_argc = static_cast<int>(args.size());
    args.push_back(nullptr);
    QApplication qt(qt_argc, args.data());
    QApplication::setQuitOnLastWindowClosed(false);

    // The process id keeps two benches running at once out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("virdalon-two-factor-bench-" + std::to_string(getpid()));
    fs::create_directories(root / "KELMORAN" / "kelmo_res");
    std::string projection = "2000/8000\r\n";
    unsigned seed = 7;
    const auto next = [&seed](unsigned range) {
        // Unsigned arithmetic wraps, as this generator needs. The shift drops the low bits, whose
        // cycles are the shortest.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    // Coordinates fall between 200 and 9799. The last two columns run through the nine pairs of 0
    // to 2 in turn: i = 5 gives 2 and 1.
    for (unsigned i = 0; i < 10000; ++i)
        projection += word(i * 7919u) + "\t" + std::to_string(200 + next(9600)) + "\t" +
                      std::to_string(200 + next(9600)) + "\t" + std::to_string(i % 3) + "\t" +
                      std::to_string((i / 3) % 3) + "\r\n";
    for (const char* p : {"31,5", "20,25", "14", "9,5", "6", "3"}) projection += std::string("***") + p + "\r\n";
    std::string coding;
    for (unsigned i = 0; i < 2000; ++i) coding += word(i * 104729u) + "\t" + std::to_string(i % 5) + "\r\n";
    put(root / "afc" / "coli_PROJ12.txt", projection);
    put(root / "afc" / "COLOR_bench.txt", coding);

    DriveTable drives;
    // Paths under "c:/" now lead to the temporary folder, which is how the dialog answers below
    // reach the two files just written.
    drives.map('c', root);
    FileSystem files(drives);
    ScriptedDialogs dialogs;
    FixedClock clock;
    MemoryClipboard clipboard;
    RecordingProcessStarter processes;
    Settings settings;
    Services services{files, dialogs, clock, clipboard, processes, settings};
    Application app(services);
    if (app.start() != Outcome::completed) return 1;
    Form3& form = app.form3();
    Window& w = form.window;
    FrontEnd front(app.dispatcher(), {&w});
    w.show();
    // Lets Qt deal with the events of showing the window before anything is timed.
    QCoreApplication::processEvents();
    QWidget& view = *front.view("Form3");

    using clock_type = std::chrono::steady_clock;
    const auto ms = [](clock_type::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    for (int run = 1; run <= runs; ++run) {
        front.run_input([&] { w.user_choose(*w.find_menu("smn_v2")); });
        front.run_input([&] { w.user_click(*w.find("O2_FPC_OPT", 1)); });
        QCoreApplication::processEvents();
        // Both answers must be ready before the validation click, which has nobody to ask. They
        // are given outside the timed part, the coding file first.
        dialogs.choose_file("c:/afc/COLOR_bench.txt");
        dialogs.choose_file("c:/afc/coli_PROJ12.txt");
        const auto start = clock_type::now();
        front.run_input([&] { w.user_click(*w.find("PARAP_VAL_2")); });
        const auto displayed = clock_type::now();
        // Unlike update(), repaint() paints before it returns, so the next clock reading includes
        // the whole paint.
        view.repaint();
        const auto painted = clock_type::now();
        // Checked after the clock readings so that it costs nothing in them. A message or a
        // missing label ends the program before a misleading time is printed.
        if (!dialogs.messages().empty() || form.two_factor_map.nb_etiquettes_carte != 10000) {
            std::fprintf(stderr, "the map was not drawn\n");
            return 1;
        }
        std::printf("run %d: display %.1f ms, first paint %.1f ms, total %.1f ms\n", run, ms(displayed - start),
                    ms(painted - displayed), ms(painted - start));
    }
    // The same validation without a front end (headless text metrics): the model's share.
    {
        // This second application has its own dialogs, so answers and messages do not mix with
        // those of the first; the files, clock, clipboard, processes and settings are shared.
        ScriptedDialogs headless_dialogs;
        Services headless{files, headless_dialogs, clock, clipboard, processes, settings};
        Application model_only(headless);
        if (model_only.start() != Outcome::completed) return 1;
        Window& hw = model_only.form3().window;
        hw.show();
        for (int run = 1; run <= runs; ++run) {
            model_only.run([&] { hw.user_choose(*hw.find_menu("smn_v2")); });
            model_only.run([&] { hw.user_click(*hw.find("O2_FPC_OPT", 1)); });
            headless_dialogs.choose_file("c:/afc/COLOR_bench.txt");
            headless_dialogs.choose_file("c:/afc/coli_PROJ12.txt");
            const auto start = clock_type::now();
            model_only.run([&] { hw.user_click(*hw.find("PARAP_VAL_2")); });
            std::printf("model only, run %d: %.1f ms\n", run, ms(clock_type::now() - start));
        }
    }
    // Taken last, so the peak covers the runs with the front end and those of the model alone.
    std::printf("labels 10000, coding entries 2000, peak RSS %.1f MB\n", peak_rss_mb());
    fs::remove_all(root);
    return 0;
}
