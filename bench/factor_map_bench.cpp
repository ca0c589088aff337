// The map tab of the home window on Qt's offscreen platform: "Charger une carte" on a map of 10,000
// items (the file read, the labels and overview dots made and placed, the front end kept in step),
// then the first drawing of the tab (the view brought in step and painted into an image), and a zoom
// in or out with its drawing. Prints the times per run and the peak resident memory. Usage: factor_map_bench [items] [runs]

#include "gui/front_end.h"
#include "gui/window_view.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/process_recording.h"
#include "platform/scripted_dialogs.h"
#include "shell/application.h"

#include <QApplication>
#include <QImage>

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

namespace {

namespace fs = std::filesystem;

double peak_rss_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Keeps a result alive, so that the drawing is not optimised away.
volatile int sink = 0;
void benchmark_sink(int v) { sink = v; }

double ms_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// 100 column items, then rows with words of the corpus's kind, spread over the whole map.
void write_map(const fs::path& path, int items) {
    const char* words[] = {"maison", "rue", "ville", "porte_avion", "chat_SM", "mer", "jardin", "ciel"};
    std::string map = "**1\xA4" "41,5\r\n**2\xA4" "22,25\r\n";
    unsigned seed = 7;
    const auto next = [&seed](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    for (int k = 1; k <= items; ++k) {
        map += (k <= 100 ? std::to_string(k) : std::string(words[k % 8]) + std::to_string(k)) + "\t" +
               std::to_string(100 + next(9800)) + "\t" + std::to_string(100 + next(9800)) + "\r\n";
    }
    std::ofstream(path, std::ios::binary) << map;
}

}  // namespace

int main(int argc, char** argv) {
    const int items = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    std::vector<char*> args(argv, argv + 1);
    char platform_option[] = "-platform";
    char offscreen[] = "offscreen";
    if (!std::getenv("QT_QPA_PLATFORM")) {
        args.push_back(platform_option);
        args.push_back(offscreen);
    }
    int qt_argc = static_cast<int>(args.size());
    args.push_back(nullptr);
    QApplication qt(qt_argc, args.data());
    QApplication::setQuitOnLastWindowClosed(false);

    const fs::path home = fs::temp_directory_path() / ("virdalon-map-bench-" + std::to_string(getpid()));
    fs::create_directories(home / "KELMORAN" / "kelmo_res");
    write_map(home / "carte.txt", items);
    for (int run = 1; run <= runs; ++run) {
        DriveTable drives;
        drives.map('c', home);
        FileSystem files(drives);
        ScriptedDialogs dialogs;
        FixedClock clock;
        MemoryClipboard clipboard;
        RecordingProcessStarter processes;
        Settings settings;
        Services services{files, dialogs, clock, clipboard, processes, settings};
        Application app(services);
        if (app.start() != Outcome::completed) return 1;
        Form1& form = app.form1();
        FrontEnd front(app.dispatcher(), {&form.window});
        form.window.show();
        front.sync();
        QCoreApplication::processEvents();

        dialogs.choose_file("c:/carte.txt");
        const auto load_start = std::chrono::steady_clock::now();
        front.run_input([&] { form.factor_map.smn_chg_Click(); });
        const double load_ms = ms_since(load_start);
        const auto paint_start = std::chrono::steady_clock::now();
        front.sync();
        const QImage image = front.view("Form1")->grab().toImage();
        const double paint_ms = ms_since(paint_start);
        // A right press zooms in, a second one back; each drawn.
        const auto zoom_start = std::chrono::steady_clock::now();
        for (int press = 0; press < 2; ++press) {
            front.run_input([&] { form.factor_map.AF_F1_MouseDown(2, 0, 5200, 3100); });
            front.sync();
            benchmark_sink(front.view("Form1")->grab().toImage().width());
        }
        const double zoom_ms = ms_since(zoom_start) / 2;
        std::printf("run %d: %d items, load %.1f ms, first drawing %.1f ms (%dx%d), zoom and drawing %.1f ms\n", run,
                    form.nb_items_carte, load_ms, paint_ms, image.width(), image.height(), zoom_ms);
    }
    std::printf("peak_rss_mb %.1f\n", peak_rss_mb());
    fs::remove_all(home);
    return 0;
}
