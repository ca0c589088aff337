// facmap: correspondence analysis of a matrix file, started by the statistics window with the
// paths of its nine result files (see command_line.h).
#include "facmap/facmap_run.h"
#include "platform/text.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const vd::facmap::RunOutcome outcome = vd::facmap::run_facmap(arguments);
    if (outcome.exit_code != 0) std::fprintf(stderr, "facmap: %s\n", vd::to_utf8(outcome.message).c_str());
    return outcome.exit_code;
}
