#pragma once
// The command line of facmap: nine result paths given as --name=path, in any order, each once, and
// the path of the matrix file. Every argument is one element; nothing is interpreted by a shell.
//   --eigenvalues= --rcoor= --rcontrib= --rcos2= --rdisto= --ccoor= --ccontrib= --ccos2= --cdisto=

#include "facmap/result_files.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vd::facmap {

struct CommandLine {
    ResultPaths results;
    std::filesystem::path matrix;
};

struct CommandLineReading {
    std::optional<CommandLine> command;
    std::string error;  // French, Windows-1252, when `command` is empty
    // The folder of --eigenvalues when it was given, even on an error: where the error file goes.
    std::optional<std::filesystem::path> result_folder;
};

CommandLineReading read_command_line(const std::vector<std::string>& arguments);

// The folder part of a path: what stands before its last "/" or "\", or "." when there is none.
std::filesystem::path folder_of_path(const std::string& path);

}  // namespace vd::facmap
