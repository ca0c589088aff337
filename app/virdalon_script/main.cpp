// virdalon-script [OPTIONS] SCRIPT: runs the workbench without a screen, driven by a script, and prints
// what happens one event a line. Exit status 0 when the script ran to its end (or to the end of the
// application, or to a full disk asked for), 1 when a line could not run, 2 when the script cannot be
// read or an option is wrong; a run killed as asked ends by SIGKILL. The options serve the sweeps of tests/e2e (see ScriptRunner's RunOptions):
//   --lenient             go on past an expect that differs; cancel a question the script did not answer
//   --full-disk-at N      the N-th write of the file system, and every later one, fails as on a full disk
//   --kill-at N           the process kills itself (SIGKILL) as the file system is about to make its N-th write
//   --line-marks          prints `LINE N` before the events of each script line
//   --write-log FILE      every write the file system counts, one a line
//   --states FILE         the files of the script's folder that changed, after each line
//   --box-log FILE        every box, prompt and file dialog shown, with its script line
//   --kept-log FILE       appends which kept spellings of drive paths the run met (drive_path_boxes.h)

#include "hidden_command.h"
#include "platform/text.h"
#include "process_setup.h"
#include "script_lines.h"
#include "script_runner.h"

#include <fstream>
#include <cstdint>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

namespace {

// A count of writes from 1, as typed; 0 for anything else.
std::uint64_t write_count(std::string_view value) {
    std::uint64_t n = 0;
    for (char c : value) {
        if (c < '0' || c > '9' || n > 100000000) return 0;
        n = n * 10 + static_cast<unsigned>(c - '0');
    }
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    vd::prepare_process();
    if (const auto status = vd::run_hidden_command(argc, argv)) return *status;
    constexpr const char* usage =
        "usage: virdalon-script [--lenient] [--line-marks] [--full-disk-at N] [--kill-at N] [--write-log FILE] "
        "[--states FILE] [--box-log FILE] [--kept-log FILE] SCRIPT\n";
    vd::script::RunOptions options;
    int at = 1;
    for (; at < argc - 1; ++at) {
        const std::string_view option = argv[at];
        if (option == "--lenient") {
            options.lenient = true;
            continue;
        }
        if (option == "--line-marks") {
            options.line_marks = true;
            continue;
        }
        if (at + 1 >= argc - 1) break;
        const std::string value = argv[++at];
        if (option == "--full-disk-at" || option == "--kill-at") {
            const std::uint64_t n = write_count(value);
            if (n == 0) {
                std::cerr << "virdalon-script: " << option << " takes a count from 1\n";
                return 2;
            }
            (option == "--full-disk-at" ? options.full_disk_at : options.kill_at) = n;
        } else if (option == "--write-log") {
            options.write_log = value;
        } else if (option == "--states") {
            options.states = value;
        } else if (option == "--box-log") {
            options.box_log = value;
        } else if (option == "--kept-log") {
            options.kept_log = value;
        } else {
            break;
        }
    }
    if (at != argc - 1 || std::string_view(argv[at]).starts_with("--")) {
        std::cerr << usage;
        return 2;
    }
    const std::filesystem::path path(argv[at]);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "virdalon-script: cannot read " << path.string() << "\n";
        return 2;
    }
    const std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        const auto lines = vd::script::parse_script(vd::from_typed_utf8(utf8));
        vd::script::ScriptRunner runner(std::cout, path.parent_path(), vd::own_program_path(), options);
        runner.run(lines);
    } catch (const vd::script::ScriptError& e) {
        std::cout.flush();
        std::cerr << path.string() << ":" << e.line() << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
