#pragma once
// Runs a driver script against the application: scripted dialogs, a drive table of the script's
// own, a frozen clock and a recorded process start, so that a run is the same on every machine.
// Events go to `out` one a line, in UTF-8.

#include "script_lines.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace vd::script {

// How a run departs from a plain one, for the sweeps that run every script again under a rule.
struct RunOptions {
    // An `expect` that differs is reported (`EXPECT MISSED: ...`) and the run goes on; an input box or
    // open-file dialog with no scripted answer is cancelled and reported (`... [cancel] UNSCRIPTED`).
    bool lenient = false;
    // The file system's `full_disk_at`-th write and every later one fail as on a full disk
    // (FileSystem::fill_disk_at); the run stops after the line during which the disk filled, printing
    // `FULL DISK at write N`. None when 0.
    std::uint64_t full_disk_at = 0;
    // The process ends itself by SIGKILL as the file system is about to make its `kill_at`-th write
    // (counted as for full_disk_at, renames included), after writing `KILLED at write N` to the error
    // output: nothing is closed, flushed or removed, as when the user's machine stops. None when 0.
    std::uint64_t kill_at = 0;
    // `LINE N` is printed before the events of script line N, so that the sweeps tell which line showed
    // which box.
    bool line_marks = false;
    // When set, every write the file system counts goes to this file, one a line:
    // number TAB kind TAB path TAB script line (UTF-8).
    std::filesystem::path write_log;
    // When set, after `start` and after each later line, the files of the script's folder that changed
    // since the line before go to this file: `line N`, then one `relative path TAB checksum` a file
    // (`-` for one removed), then one `relative path/ TAB folder` a folder made or `-` removed. The
    // checksum is the 64-bit FNV-1a of the bytes, in hexadecimal.
    std::filesystem::path states;
    // When set, every message box, input box and open-file dialog shown goes to this file, one a line:
    // script line TAB kind (`message`, `prompt`, `file`) TAB its text as the output prints it (UTF-8),
    // so that a sweep tells which command showed which box.
    std::filesystem::path box_log;
    // When set, once the run is over (to its end or not), each kept spelling of drive_path_boxes.h goes
    // to this file, one a line: `met` or `unmet` TAB its marker (UTF-8), so that a check gathered over
    // every script run finds a spelling that no run needs.
    std::filesystem::path kept_log;
};

class ScriptRunner {
public:
    // Relative folders of "drive" lines are taken from `script_folder`. `own_program`: this program's
    // file (Services::own_program), which the windows start apart for what must outlive them.
    ScriptRunner(std::ostream& out, std::filesystem::path script_folder, std::string own_program = {},
                 RunOptions options = {});
    ~ScriptRunner();

    // Runs the lines until the end of the script or of the application. Throws ScriptError for a
    // line that cannot run: an unknown action or target, a dialog with no scripted answer, an unmet
    // expectation, a box or prompt that names a drive path (drive_path_boxes.h).
    void run(const std::vector<ScriptLine>& lines);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace vd::script
