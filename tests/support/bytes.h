#pragma once
// Files read and written as bytes by the tests, past the code under test.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

namespace vd::testing {

inline std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes `bytes` as the whole file, making its folder first; whether every byte was written.
inline bool write_bytes(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return out.good();
}

// Every file under `folder` by its path from there, with its bytes: what a test compares before and after.
inline std::map<std::string, std::string> files_under(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> found;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) found[e.path().lexically_relative(folder).generic_string()] = read_bytes(e.path());
    return found;
}

// Every entry under `folder` by its path from there: a file with its bytes, a link with its target
// (never followed), a folder as "/". What a test checks intact.
inline std::map<std::string, std::string> contents_under(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> found;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const std::string relative = it->path().lexically_relative(folder).generic_string();
        if (it->is_symlink()) found[relative] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_regular_file()) found[relative] = read_bytes(it->path());
        else found[relative] = "/";
    }
    return found;
}

// The empty bucket files <n>a.txt to <n>t.txt of a resource folder, for n from `first` to `last`.
inline void write_empty_bucket_files(const std::filesystem::path& folder, int first, int last) {
    std::filesystem::create_directories(folder);
    for (int n = first; n <= last; ++n)
        for (char c = 'a'; c <= 't'; ++c) std::ofstream(folder / (std::to_string(n) + c + ".txt"), std::ios::binary);
}

}  // namespace vd::testing
