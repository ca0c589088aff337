// virdalon-script SCRIPT: runs the workbench without a screen, driven by a script, and prints what
// happens one event a line. Exit status 0 when the script ran to its end (or to the end of the
// application), 1 when a line could not run, 2 when the script cannot be read.

#include "hidden_command.h"
#include "platform/text.h"
#include "process_setup.h"
#include "script_lines.h"
#include "script_runner.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    vd::prepare_process();
    if (const auto status = vd::run_hidden_command(argc, argv)) return *status;
    if (argc != 2) {
        std::cerr << "usage: virdalon-script SCRIPT\n";
        return 2;
    }
    const std::filesystem::path path(argv[1]);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "virdalon-script: cannot read " << path.string() << "\n";
        return 2;
    }
    const std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        const auto lines = vd::script::parse_script(vd::from_typed_utf8(utf8));
        vd::script::ScriptRunner runner(std::cout, path.parent_path(), vd::own_program_path());
        runner.run(lines);
    } catch (const vd::script::ScriptError& e) {
        std::cout.flush();
        std::cerr << path.string() << ":" << e.line() << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
