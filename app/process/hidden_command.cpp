/*
 * Runs a removal job in place of the windows when the first argument asks for it, and leaves any
 * other start alone.
 */
#include "hidden_command.h"

#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "exploration/index/index_replacement.h"

namespace vd {

std::string own_program_path() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::optional<int> run_hidden_command(int argc, char** argv) {
    if (argc < 2 || std::string_view(argv[1]) != remove_set_aside_argument) return std::nullopt;
    if (argc < 3) return 2;
    // With no names after the folder, both iterators are equal and the list is empty.
    return remove_set_aside_folders(argv[2], std::vector<std::string>(argv + 3, argv + argc));
}

}  // namespace vd
