#pragma once
// Lines of a key and its value joined by a TAB, the layout of the correction table (wrong form, TAB, right
// form), the accent corrections (form, TAB, accented form), the filtering buckets and the reference
// lexicons (form, TAB, frequency). The first TAB ends the key; the value is the rest of the line, further
// TABs included. Results are views into the line handed in.

#include <optional>
#include <string_view>

#include "toolkit/formats/bucket_files.h"

namespace vd {

struct TabPair {
    std::string_view cle;
    std::string_view valeur;
};

// The text before the first TAB of a line, the whole line when it holds none.
constexpr std::string_view before_tab(std::string_view line) { return line.substr(0, line.find('\t')); }

// The key and value of a line; nothing when it holds no TAB.
std::optional<TabPair> split_tab_pair(std::string_view line);
// The same for a line read from line `number` (from 1) of `file`: no TAB throws vd::Failure("ligne sans
// tabulation") naming them.
TabPair checked_tab_pair(std::string_view line, std::string_view file, long number);
[[noreturn]] void throw_line_without_tab(std::string_view file, long number);

// Calls f(key, number, pair) for each non-empty line of the 300 texts of the bucket folder `folder`, in
// file order, with its bucket and its number from 1 in its file. A line without TAB throws vd::Failure
// naming its bucket file and line.
template <class F>
void for_each_tab_pair(const BucketTexts& texts, std::string_view folder, F&& f) {
    for_each_bucket_line(texts, [&](const BucketKey& key, long number, std::string_view line) {
        const std::optional<TabPair> pair = split_tab_pair(line);
        if (!pair) throw_line_without_tab(bucket_path(folder, key), number);
        f(key, number, *pair);
    });
}

}  // namespace vd
