#pragma once
// Test folders and files for the facmap suites: each test gets a fresh folder of its own, since
// CTest runs the tests of one executable side by side.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "support/bytes.h"

namespace facmap_test {

inline std::filesystem::path fresh_folder() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    const std::filesystem::path folder = std::filesystem::path(VIRDALON_SCRATCH) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

using vd::testing::read_bytes;
using vd::testing::write_bytes;

// The nine result names, in the order of the command line.
inline const std::vector<std::string> result_file_names = {
    "eigen.txt", "corli.txt", "conli.txt", "cosli.txt", "disli.txt",
    "corco.txt", "conco.txt", "cosco.txt", "disco.txt"};

// The command line the statistics window gives: results in `folder`, then the matrix.
inline std::vector<std::string> standard_arguments(const std::filesystem::path& folder,
                                                   const std::filesystem::path& matrix) {
    const std::string r = folder.string() + "/";
    return {"--eigenvalues=" + r + "eigen.txt", "--rcoor=" + r + "corli.txt",
            "--rcontrib=" + r + "conli.txt",    "--rcos2=" + r + "cosli.txt",
            "--rdisto=" + r + "disli.txt",      "--ccoor=" + r + "corco.txt",
            "--ccontrib=" + r + "conco.txt",    "--ccos2=" + r + "cosco.txt",
            "--cdisto=" + r + "disco.txt",      matrix.string()};
}

// Names of the entries of a folder, sorted.
inline std::vector<std::string> entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace facmap_test
