#pragma once
// What the fuzz targets of the statistics window's readers share: the input cut into the files of a
// command, files written into a scratch folder, and the checks that every such reader owes (a
// failure names what failed and where; a number it writes is a number).

#include "fuzz/fuzz_support.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "tests/support/bytes.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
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

// The line of `text` a failure names, once the failure is checked to name one of its lines.
inline std::string_view failed_line(const Failure& failure, std::string_view text) {
    const std::vector<std::string_view> lines = lines_of(text);
    check(failure.line() >= 1 && static_cast<std::size_t>(failure.line()) <= lines.size(),
          "a failure names a line of its file");
    return lines[static_cast<std::size_t>(failure.line() - 1)];
}

// A number the system wrote: French text of a finite value (no "1,#INF", no "-1,#IND").
inline bool written_number(std::string_view text) {
    const auto value = parse_number(text);
    return value && std::isfinite(*value) && text.find('#') == std::string_view::npos;
}

// A line of a per-text index or partition file: its tag (before the first TAB) and its count (between
// the first TAB and the second; the codes follow it).
struct CountedTag {
    std::string_view tag;
    long long count;
};

// Every line of an index file but the empty ones (and the separator line between texts, when
// `separators`); nothing when a line is short of its second TAB or its count is no 32-bit whole number,
// as the readers refuse it.
inline std::optional<std::vector<CountedTag>> counted_tags(std::string_view index, bool separators) {
    std::vector<CountedTag> out;
    for (const std::string_view line : lines_of(index)) {
        if (line.empty() || (separators && line == "<---------->")) continue;
        const std::vector<std::string_view> fields = fields_of(line);
        if (fields.size() < 3) return std::nullopt;
        const auto count = parse_whole(fields[1]);
        if (!count || *count < INT32_MIN || *count > INT32_MAX) return std::nullopt;
        out.push_back({fields[0], *count});
    }
    return out;
}

// Writes `bytes` as the file `path`, as another program would have.
inline void put_file(const std::filesystem::path& path, std::string_view bytes) {
    check(vd::testing::write_bytes(path, bytes), "a scratch file is written");
}

inline std::string file_bytes(const std::filesystem::path& path) { return vd::testing::read_bytes(path); }

// An empty folder `name` in the scratch folder, emptied first when it exists.
inline std::filesystem::path fresh_folder(const ScratchFolder& scratch, std::string_view name) {
    const std::filesystem::path folder = scratch.path() / std::string(name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace vd::fuzz
