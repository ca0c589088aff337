#pragma once
// Resource folders for the dictionary commands: every bucket file the commands open, empty, with the files
// of a fixture folder laid over them; and the comparison of a written folder with an expected one.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/bytes.h"

namespace vd::testing {

namespace fs = std::filesystem;

inline const fs::path dicos_fixtures = fs::path(VIRDALON_FIXTURES) / "dicos";

inline std::vector<std::string> simple_bucket_names() {
    std::vector<std::string> names;
    for (int length = 1; length <= 15; ++length)
        for (int letter = 1; letter <= 20; ++letter)
            names.push_back(std::to_string(length) + static_cast<char>(96 + letter) + ".txt");
    return names;
}

inline std::vector<std::string> compound_bucket_names() {
    std::vector<std::string> names;
    for (int n = 2; n <= 8; ++n)
        for (int letter = 1; letter <= 20; ++letter) names.push_back(std::to_string(n) + static_cast<char>(96 + letter) + ".txt");
    return names;
}

inline void touch(const fs::path& folder, const std::vector<std::string>& names) {
    fs::create_directories(folder);
    for (const std::string& name : names) std::ofstream(folder / name, std::ios::binary);
}

// Lays out `kelmo_res` with empty buckets (dico/sorven, dico/comp/amb, dico/comp/namb) and an empty
// utilitaires/COMPOSANTS.txt, then copies the files of `overlay` over them.
inline void make_resource_folder(const fs::path& kelmo_res, const fs::path& overlay) {
    touch(kelmo_res / "dico" / "sorven", simple_bucket_names());
    touch(kelmo_res / "dico" / "comp" / "amb", compound_bucket_names());
    touch(kelmo_res / "dico" / "comp" / "namb", compound_bucket_names());
    touch(kelmo_res / "utilitaires", {"COMPOSANTS.txt"});
    fs::copy(overlay, kelmo_res, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// Checks that each file `names` of `folder` holds, byte for byte, the file of the same name in `expected`,
// or nothing when `expected` has none.
inline void expect_folder(const fs::path& folder, const fs::path& expected, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        SCOPED_TRACE((folder / name).string());
        ASSERT_TRUE(fs::exists(folder / name));
        const fs::path want = expected / name;
        EXPECT_EQ(read_bytes(folder / name), fs::exists(want) ? read_bytes(want) : std::string());
    }
}

}  // namespace vd::testing
