// A scratch folder of the running test's own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace vd::testing {

// VIRDALON_SCRATCH/<suite>.<test>, emptied: what an earlier run of the same test left is gone.
inline std::filesystem::path test_scratch_folder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto folder =
        std::filesystem::path(VIRDALON_SCRATCH) / (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace vd::testing
