#pragma once
// Shared by the resource and list tests: the fixture resource folder, a fresh scratch folder per test,
// and a plain reader of fixture lines that does not go through the code under test.

#include <gtest/gtest.h>

#include "support/bytes.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace vd::test {

inline const std::string fixture_kelmo_res = std::string(VIRDALON_FIXTURES) + "/kelmo_res";

// An empty folder of the build tree's scratch space, named after the running test (tests of one
// executable may run side by side).
inline std::filesystem::path fresh_scratch(std::string_view group) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path root = std::filesystem::path(VIRDALON_SCRATCH) / std::string(group) /
                                       (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    return root;
}

using vd::testing::read_bytes;
using vd::testing::write_bytes;

// The lines of a file whose lines all end with CR LF, as written.
inline std::vector<std::string> crlf_lines(const std::filesystem::path& path) {
    const std::string bytes = read_bytes(path);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    EXPECT_EQ(start, bytes.size()) << path << " does not end with CR LF";
    return lines;
}

}  // namespace vd::test
