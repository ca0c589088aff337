#pragma once
// Runs a driver script against the application: scripted dialogs, a drive table of the script's
// own, a frozen clock and a recorded process start, so that a run is the same on every machine.
// Events go to `out` one a line, in UTF-8.

#include "script_lines.h"

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace vd::script {

class ScriptRunner {
public:
    // Relative folders of "drive" lines are taken from `script_folder`. `own_program`: this program's
    // file (Services::own_program), which the windows start apart for what must outlive them.
    ScriptRunner(std::ostream& out, std::filesystem::path script_folder, std::string own_program = {});
    ~ScriptRunner();

    // Runs the lines until the end of the script or of the application. Throws ScriptError for a
    // line that cannot run: an unknown action or target, a dialog with no scripted answer, an unmet
    // expectation.
    void run(const std::vector<ScriptLine>& lines);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace vd::script
