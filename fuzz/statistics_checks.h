#pragma once
// What the fuzz targets of the statistics window's readers share: the input cut into the files of a
// command, files written into a scratch folder, and the checks that every such reader owes (a
// failure names what failed and where; a number it writes is a number).

#include "fuzz/fuzz_support.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace vd::fuzz {

// The next piece of an input made of files cut at NUL bytes; the rest of the input goes on.
inline std::string_view next_piece(std::string_view& input) {
    const std::size_t nul = input.find('\0');
    const std::string_view piece = input.substr(0, nul);
    input = nul == std::string_view::npos ? std::string_view{} : input.substr(nul + 1);
    return piece;
}

inline std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    split_lines(text, lines);
    return lines;
}

// The TAB-separated fields of a line, empty ones kept.
inline std::vector<std::string_view> fields_of(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

// A failure of a file reader says what failed and names the file it read.
inline void check_failure(const Failure& failure) {
    check(!failure.what_failed().empty(), "a failure says what failed");
    check(!failure.file().empty(), "a failure names its file");
}

// A number the system wrote: French text of a finite value (no "1,#INF", no "-1,#IND").
inline bool written_number(std::string_view text) {
    const auto value = parse_number(text);
    return value && std::isfinite(*value) && text.find('#') == std::string_view::npos;
}

// Writes `bytes` as the file `path` (its folder must exist), as another program would have.
inline void put_file(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    check(out.good(), "a scratch file is written");
}

inline std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An empty folder `name` in the scratch folder, emptied first when it exists.
inline std::filesystem::path fresh_folder(const ScratchFolder& scratch, std::string_view name) {
    const std::filesystem::path folder = scratch.path() / std::string(name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace vd::fuzz
