#pragma once
// The programs' own hidden commands: a program of the workbench started again by itself, apart, for work
// that must go on after its windows end. For the mains alone.

#include <optional>
#include <string>

namespace vd {

// The path of this program's file, as the system gives it (/proc/self/exe); empty when it does not. Read
// at start, before a rebuild can replace the file.
std::string own_program_path();

// When the arguments ask for a hidden command (the removal of folders that "Indexer" set aside,
// remove_set_aside_argument then the folder and the names), runs it and returns the program's exit
// status; nothing for any other arguments.
std::optional<int> run_hidden_command(int argc, char** argv);

}  // namespace vd
