// The planisphere of the statistics window on the offscreen platform: "VALIDATION" of a
// three-factor projection file of 4,000 items and the opening of the detail view, each timed in
// the model alone and then with the front end painting the window. Prints wall seconds and the
// peak resident memory of the process.

#include "gui/front_end.h"
#include "platform/headless_services.h"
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
#include <functional>
#include <string>
#include <vector>

using namespace vd;

namespace {

namespace fs = std::filesystem;

double peak_rss_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // getrusage gives ru_maxrss in KiB on Linux, so the result is in MiB.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// 4,000 items spread over the sphere, 400 columns, ten inertia lines.
void write_projection(const fs::path& path, int items) {
    // The two counts of the header add up to items: 4,000 gives "&400/3600". items must stay above
    // 400.
    std::string bytes = "&400/" + std::to_string(items - 400) + "\r\n";
    // A fixed seed, so that repeated runs time the same data. The product wraps modulo 2^32, and
    // the shift drops the low bits, which repeat too soon in such a generator.
    unsigned seed = 7;
    const auto next = [&seed](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    // Numbers take a decimal comma. The second coordinate runs from -90 to 89: the cast to int
    // comes before the subtraction, since next gives an unsigned that would wrap below zero.
    for (int k = 1; k <= items; ++k)
        bytes += "item" + std::to_string(k) + "\t" + std::to_string(next(360)) + ",5\t" +
                 std::to_string(static_cast<int>(next(180)) - 90) + "\t" + std::to_string(1 + next(30)) +
                 "\t0,00" + std::to_string(next(10)) + "\t0,001\t0,002\r\n";
    // Falling values, from "***20,5" to "***11,5".
    for (int k = 0; k < 10; ++k) bytes += "***" + std::to_string(20 - k) + ",5\r\n";
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

struct Run {
    double display = 0;
    double detail = 0;
};

// Each run starts a new application, so nothing loaded or painted by the one before shortens its
// times.
Run run_once(const fs::path& home, bool painted) {
    HeadlessServices headless;
    headless.drives.map('c', home);
    Application app(headless.make());
    app.start();
    Form3& form = app.form3();
    Window& w = form.window;
    // Declared after app, so that it is destroyed first: it holds the dispatcher and the window of
    // app.
    std::unique_ptr<FrontEnd> front;
    if (painted) front = std::make_unique<FrontEnd>(app.dispatcher(), std::vector<Window*>{&w});
    const auto input = [&](const std::function<void()>& f) {
        if (front) front->run_input(f);
        else app.run(f);
    };
    // grab renders the widget at once, without waiting for an event loop, so the painting falls
    // inside the timed work.
    const auto paint = [&] {
        if (!front) return;
        front->sync();
        front->view("Form3")->grab();
    };
    input([&] { w.show(); });
    input([&] { w.user_choose(*w.find_menu("smn_v3")); });
    // The first painting of the window is done here, outside both measures.
    paint();
    Run run;
    headless.dialogs.choose_file("c:/afc/P_PLANISPH_123.txt");
    run.display = seconds([&] {
        input([&] { w.user_click(*w.find("PARAP_VAL_3")); });
        paint();
    });
    // A wrong count is only reported: the run goes on and its times are still printed.
    if (form.maps.planisphere.nb_points != 4915) std::fprintf(stderr, "display failed\n");
    run.detail = seconds([&] {
        input([&] { w.user_double_click(*w.find("O3_VISU_LB1", 916)); });
        paint();
    });
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    char platform_option[] = "-platform";
    char offscreen[] = "offscreen";
    if (!std::getenv("QT_QPA_PLATFORM")) {
        args.push_back(platform_option);
        args.push_back(offscreen);
    }
    // Counted before the closing null pointer is added. QApplication keeps references to this
    // count and to the array, so both must outlive it and args must not grow afterwards.
    int qt_argc = static_cast<int>(args.size());
    args.push_back(nullptr);
    QApplication qt(qt_argc, args.data());
    QApplication::setQuitOnLastWindowClosed(false);

    const fs::path home = fs::temp_directory_path() / ("virdalon-planisphere-bench-" + std::to_string(getpid()));
    fs::create_directories(home / "KELMORAN" / "kelmo_res");
    write_projection(home / "afc" / "P_PLANISPH_123.txt", 4000);
    for (const bool painted : {false, true}) {
        for (int repeat = 0; repeat < 3; ++repeat) {
            const Run r = run_once(home, painted);
            std::printf("%-8s VALIDATION 4000 items: %.3f s   detail view: %.3f s\n", painted ? "painted" : "model",
                        r.display, r.detail);
        }
    }
    // The peak is that of the whole process, over the model and painted runs together.
    std::printf("peak_rss_mb %.1f\n", peak_rss_mb());
    fs::remove_all(home);
    return 0;
}
