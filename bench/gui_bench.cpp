// The front end on Qt's offscreen platform: the start-up of the workbench (the application's load,
// the first layout of the three windows, each window shown through its switching item and painted),
// and ten thousand labels loaded at run time and painted, as the statistics window holds them.
// Reports the peak resident memory of the process.

#include "gui/desktop.h"
#include "platform/scripted_dialogs.h"

#include <QAction>
#include <QApplication>

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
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

// A home folder holding the resource folder, so that the start-up finds it.
fs::path home_with_resources() {
    const fs::path home = fs::temp_directory_path() / ("virdalon-gui-bench-" + std::to_string(getpid()));
    fs::create_directories(home / "KELMORAN" / "kelmo_res");
    return home;
}

void show_and_paint(WindowView& from, std::string_view entry) {
    from.action_of(*from.model().find_menu(entry))->trigger();
    QCoreApplication::processEvents();
}

void BM_StartThreeWindows(benchmark::State& state) {
    const fs::path home = home_with_resources();
    for (auto _ : state) {
        DriveTable drives;
        drives.map('c', home);
        Desktop desktop(std::move(drives), Settings());
        if (desktop.start() != Outcome::completed) {
            state.SkipWithError("start-up failed");
            break;
        }
        QCoreApplication::processEvents();
        FrontEnd& front = desktop.front_end();
        show_and_paint(*front.view("Form1"), "smn_svn");  // the tagging window
        show_and_paint(*front.view("Form2"), "smn_stt");  // the statistics window
        show_and_paint(*front.view("Form3"), "smn_xpl");  // home again
        benchmark::DoNotOptimize(front.views().size());
    }
    fs::remove_all(home);
    state.counters["peak_rss_mb"] = peak_rss_mb();
}
BENCHMARK(BM_StartThreeWindows)->Unit(benchmark::kMillisecond);

void BM_LoadAndPaintLabels(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        ScriptedDialogs dialogs;
        Dispatcher dispatcher(dialogs);
        Window window("Form3");
        window.set_width(19000);
        window.set_height(11500);
        ControlRef screen = window.add(ControlKind::frame, "O3_F_VISUECRAN");
        screen.move(0, 0, 18500, 11000);
        window.add_element(ControlKind::label, "O3_VISU_LB1", 0, screen.id()).move(0, 0, 300, 200);
        FrontEnd front(dispatcher, {&window});
        window.show();
        front.run_input([&] {
            for (int i = 1; i <= count; ++i) {
                ControlRef label = window.load("O3_VISU_LB1", i);
                label.move(250.0 + (i * 37) % 18000, 200.0 + (i * 53) % 10500);
                label.set_caption(".");
                label.show();
            }
        });
        QCoreApplication::processEvents();
    }
    state.counters["labels"] = count;
    state.counters["peak_rss_mb"] = peak_rss_mb();
}
BENCHMARK(BM_LoadAndPaintLabels)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    char platform_option[] = "-platform";
    char offscreen[] = "offscreen";
    if (!std::getenv("QT_QPA_PLATFORM")) {
        args.push_back(platform_option);
        args.push_back(offscreen);
    }
    int qt_argc = static_cast<int>(args.size());
    args.push_back(nullptr);
    QApplication app(qt_argc, args.data());
    QApplication::setQuitOnLastWindowClosed(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
